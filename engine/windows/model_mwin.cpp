/*
 * Shows a model's current frame and a fixed sprite, and turns input into notifications.
 * ModelMWinCallback receives the window's messages: pointer and focus events go on to the parent
 * under the window's own codes, while a timing message moves the animation through Advance.
 * Advance only invalidates; the picture appears when the window is next painted. Models come from
 * the shared manager in gModels, which has to be set before SetModel can succeed.
 */
#include "engine/windows/model_mwin.h"

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_edit_fields.h"

namespace {

// Sprites are drawn with their hot spot on the given point.
constexpr uint32_t kAtHotSpot = 1;

// Not owned here. While it is null, SetModel and SetSpriteByName fail and Paint falls back to the
// window's own sprite manager.
Model2DManager* gModels = nullptr;

MWin* CreateModelMWin(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                      const int16_t* states, MWinFieldDef* row, int16_t*) {
    auto* window = new ModelMWin(parent, sprites, id, 0, nullptr);
    // A negative entry means that the state has no sprite. With -1 for the size position and 4 for
    // the background, the window takes its size from sprite 4.
    int16_t sizing = states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG];
    // A missing sizing sprite is only logged; the field still gets its window.
    if (sizing < 0 || window->SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1) != 0)
        DebugMessageF("CreateModelMWin - Unable to find sprite sizing graphic for %s", row->graphic);
    if (states[kStateBG] >= 0)
        window->SetBackgroundSprite(book, static_cast<uint16_t>(states[kStateBG]));
    return window;
}
void UpdateNothing(MWin*, void*, MWinFieldDef*) {}
void MessageNothing(MWin*, uint32_t*, MWinValue*, uint32_t*, void*, MWinFieldDef*, int*, uint32_t*) {}

} // namespace

// ReleaseModel returns an instance to the manager set at that moment, so the same manager must
// stay set while a window holds a model.
void ModelMWinSetModelManager(Model2DManager* manager) {
    gModels = manager;
}
Model2DManager* ModelMWinQueryModelManager() {
    return gModels;
}

ModelMWin::ModelMWin(MWin* parent, SpriteManager* sprites, uint16_t id, uint32_t, MWinLink** list)
    : MWin(parent), link_(this) {
    SetID(id);
    SetSpriteManager(sprites);
    SetPaintCallback(ModelMWinPaint);
    SetMessageCallback(ModelMWinCallback);
    // With draw style 0, Invalidate also marks the parent, so the background under the old frame
    // is painted again before the new frame is drawn.
    SetDrawStyle(0);
    SetBroadcastList(list);
}

ModelMWin::~ModelMWin() {
    // The link is a member of this window, so it must leave the list before the window's memory
    // goes.
    SetBroadcastList(nullptr);
    ReleaseModel();
}

// The link can be in one list at a time, so it leaves the old one first. The address of the list
// head is kept and must stay valid until the window has left. Null only leaves.
void ModelMWin::SetBroadcastList(MWinLink** list) {
    if (list_)
        link_.RemoveFromList(list_);
    list_ = list;
    if (list_)
        link_.AddToList(list_);
}

// The old model goes first, so a null, empty or unknown name leaves the window without a model and
// returns 1.
int ModelMWin::SetModel(const char* name) {
    ReleaseModel();
    if (name && name[0] && gModels)
        model_ = gModels->CreateInstance(name);
    Invalidate();
    return model_ ? 0 : 1;
}

void ModelMWin::ReleaseModel() {
    if (model_ && gModels)
        gModels->ReleaseInstance(model_);
    model_ = nullptr;
}

int ModelMWin::PlayAnimation(const char* name, uint32_t flags) {
    return model_ ? model_->PlayAnimation(name, flags) : 1;
}

// The speed is stored and applied even if the animation cannot start; the result speaks for the
// animation alone.
int ModelMWin::PlayAnimationAtSpeed(const char* name, uint32_t flags, float speed) {
    const int result = PlayAnimation(name, flags);
    SetAnimationSpeed(speed);
    return result;
}

void ModelMWin::SetAnimationSpeed(float speed) {
    speed_ = speed;
    if (model_)
        model_->SetSpeed(speed);
}

void ModelMWin::SetFacing(float degrees) {
    facing_ = degrees;
    // The model takes whole degrees, cut toward zero: 45.9 arrives as 45, while facing_ keeps the
    // fraction.
    if (model_)
        model_->SetFacing(static_cast<int32_t>(degrees));
}

uint32_t ModelMWin::Advance(float elapsed) {
    const uint32_t result = model_ ? model_->UpdateAnimation(elapsed) : Model2DInstance::kStatusNothing;
    Invalidate();
    return result;
}

int ModelMWin::SetSpriteByName(const char* book, const char* tag) {
    SpriteManager* sprites = gModels ? gModels->QuerySpriteManager() : nullptr;
    uint16_t slot = 0xFFFF, item = 0;
    if (!sprites || sprites->RequestBook(book, &slot, 0) != ERRORSTATUS_OK)
        return 1;
    uint8_t* tags = nullptr;
    uint32_t size = 0;
    if (sprites->LoadBookTags(book, &tags, &size) != ERRORSTATUS_OK)
        return 1;
    const int found = sprites->FindTag(slot, tag, &item, 0) == ERRORSTATUS_OK;
    // Released before the result is looked at, so that the tags are given back whether or not the
    // tag was found. The shown sprite changes only on success.
    sprites->ReleaseTagBlock(&tags);
    if (!found)
        return 1;
    SetSprite(slot, item);
    return 0;
}

void ModelMWin::Paint() {
    DefaultPaint(this);
    SpriteManager* sprites = gModels ? gModels->QuerySpriteManager() : QuerySpriteManager();
    if (!sprites || !QueryCanvas())
        return;
    int16_t sx = 0, sy = 0;
    // QueryScreenPosition adds the offsets of the ancestors only, so the window's own position is
    // passed in.
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    // A window 21 wide at screen x 50 has its centre at 50 + 20 / 2 = 60. The model is drawn first
    // and the fixed sprite over it.
    const int32_t cx = sx + (QueryWidth() - 1) / 2, cy = sy + (QueryHeight() - 1) / 2;
    Canvas* previous = sprites->AssociateCanvas(QueryCanvas());
    if (model_ && model_->QueryFrameSlot() != Model2DInstance::kNoSlot)
        sprites->DrawSprite(cx, cy, model_->QuerySpriteBook(), model_->QueryFrameSlot(), kAtHotSpot);
    if (book_ != kNoSprite && sprite_ != kNoSprite)
        sprites->DrawSprite(cx, cy, book_, sprite_, kAtHotSpot);
    sprites->AssociateCanvas(previous);
}

void ModelMWinPaint(MWin* window) {
    static_cast<ModelMWin*>(window)->Paint();
}

// Returns 1 for a handled message and 0 for others. Most cases only pick a code, sent after the
// switch without the original arguments; hover is passed on with them.
uint32_t ModelMWinCallback(void* w, uint32_t message, MWinValue p1, uint32_t p2) {
    auto* window = static_cast<ModelMWin*>(w);
    uint16_t notify = 0;
    switch (MessageCode(message)) {
    case kEventEnter:
        notify = ModelMWin::kEntered;
        break;
    case kEventLeave:
        notify = ModelMWin::kLeft;
        break;
    case kEventMouseMove:
        window->SetFocus();
        return 1;
    case kEventLeftClick:
        notify = ModelMWin::kClicked;
        break;
    case kEventLeftDoubleClick:
        notify = ModelMWin::kDoubleClicked;
        break;
    case kEventRightClick:
        notify = ModelMWin::kRightClicked;
        break;
    case kEventRightDoubleClick:
        notify = ModelMWin::kRightDoubleClicked;
        break;
    case kEventFocusGained:
        notify = ModelMWin::kFocusGained;
        break;
    case kEventFocusLost:
        notify = ModelMWin::kFocusLost;
        break;
    case 0x8037:
        // Here p1 carries the elapsed time as an unsigned integer, which Advance takes as a float
        // in the same unit.
        if (window->QueryModel())
            window->Advance(static_cast<float>(static_cast<uint32_t>(p1)));
        return 1;
    case kEventHover:
        window->SendToParent(kEventHover, p1, p2);
        return 1;
    default:
        return 0;
    }
    window->SendToParent(notify, 0, 0);
    return 1;
}

int RegisterModelMWinType(MWinEditFields* fields) {
    return fields ? fields->RegisterFieldType(static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W')), CreateModelMWin,
                                              UpdateNothing, MessageNothing)
                  : 1;
}
