/*
 * Builds the advisor panel from a field table and keeps its text and animation going. The advice
 * lives in one member buffer bound to the text field; the setters rewrite that buffer and then
 * call Update, which brings the fields up to date and redraws. Timer messages reach the window
 * through the broadcast list it joins on construction, and its callback uses them to advance the
 * picture. The destructor undoes both the list link and the global pointer to the panel.
 */
#include "game/screens/main/advisor_win.h"

#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

// Points to the panel constructed last. The destructor clears it only when it still points to the
// dying panel, so a newer one is not lost.
classAdvisorWin* g_advisor = nullptr;

constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));

const MWinFieldDef kRows[] = {
    FieldRow(kFieldFormattedText, "SuggestionBox", classAdvisorWin::kTextKey, "", kFieldAddress, 0, 0, 255),
    FieldRow(kModel, "StaticImage", classAdvisorWin::kPictureKey),
    FieldRow(kFieldGroup, "StaticImage", 8, "", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kModel, "Background", classAdvisorWin::kBackgroundKey),
    FieldRow(kFieldEnd, "", 0),
};

// Places the panel on the rectangle of the row that made it.
void PlaceFromStates(MWin* window, SpriteManager* sprites, uint16_t book, const int16_t* states, const char* name) {
    // The size sprite wins when it is set, otherwise the background sprite serves: with -1 and 12
    // the result is 12. Null states give -1, which ends in the debug message and not in a failure.
    const int16_t sizing = states ? (states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG]) : -1;
    if (sizing < 0 || window->SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1) != 0)
        DebugMessageF("%s - Unable to find sprite sizing graphic", name);
}

} // namespace

classAdvisorWin* QueryAdvisorWin() {
    return g_advisor;
}

// Modes are matched as whole values, not as bits: 8 gives the domestic section, but 24 gives null.
const char* AdvisorSectionOfMode(int32_t screenMode) {
    switch (screenMode) {
    case 2:
        return "AdvisorPlanetScr";
    case 8:
        return "AdvisorDomestic";
    case 16:
        return "AdvisorForeign";
    case 32:
        return "AdvisorTechnology";
    case 64:
        return "AdvisorPlanetDet";
    case 128:
        return "AdvisorTactical";
    default:
        return nullptr;
    }
}

classAdvisorWin::classAdvisorWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites,
                                 FTDataManager* fonts, MWinLink** timerList, uint16_t book, const int16_t* states)
    : MWin(parent), pool_(pool), timerList_(timerList), link_(this), fields_(sprites) {
    fields_.SetDataManager(fonts);
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetSpriteManager(sprites);
    if (timerList_)
        link_.AddToList(timerList_);
    PlaceFromStates(this, sprites, book, states, "classAdvisorWin");
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kRows;
    // The types must be registered before Create, because the table's rows refer to them by type
    // id.
    RegisterGameWindowTypes(&fields_);
    SetName("AdvisorWin");
    int16_t y = 0, next = 1;
    fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0);
    g_advisor = this;
    // A control the layout does not provide makes the cast null and its setup is skipped. SetModel
    // returns 0 on success, and only then is an animation started.
    if (auto* background = dynamic_cast<ModelMWin*>(QueryControl(kBackgroundKey))) {
        background->SetDrawStyle(0);
        background->SetBroadcastList(timerList_);
        if (background->SetModel("ShipData01") == 0) {
            background->SetFacing(30.0f);
            background->PlayAnimation("Closed01", 2);
        }
    }
    if (auto* picture = dynamic_cast<ModelMWin*>(QueryControl(kPictureKey))) {
        picture->SetDrawStyle(0);
        picture->SetBroadcastList(timerList_);
        if (picture->SetModel("AdvisorFlicker01") == 0)
            picture->PlayAnimation("Default", 2);
    }
    if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(kTextKey))) {
        text->SetDataManager(fonts);
        text->SetDefaultColour("LIGHT_BLUE");
        text->SetDefaultFont("Arial10B");
        text->ResetColour();
        text->ResetFont();
        text->SetAlwaysRedraw(0);
        text->SetDrawStyle(0);
    }
    // The field is bound to the member buffer itself, so later changes need only a write to it and
    // an Update. Until then the panel reads "N/A".
    fields_.BindField(kTextKey, advice_, &group_);
    Update();
}

classAdvisorWin::~classAdvisorWin() {
    if (g_advisor == this)
        g_advisor = nullptr;
    if (timerList_)
        link_.RemoveFromList(timerList_);
    // The children go while the fields and the advice buffer still exist, since members are
    // destroyed only after this body.
    DeleteAllChildren();
}

MWin* classAdvisorWin::QueryControl(uint16_t key) {
    return fields_.QueryFieldWindow(key, &group_);
}

void classAdvisorWin::Update() {
    fields_.Update(&group_);
    Invalidate();
}

// Null clears the text. Anything longer than 509 characters is cut, as the buffer's last byte is
// the terminator.
void classAdvisorWin::SetAdviceText(const char* text) {
    std::snprintf(advice_, sizeof advice_, "%s", text ? text : "");
    Update();
}

// A mode without a section leaves the buffer as it was, but the panel is still updated.
void classAdvisorWin::ShowScreenAdvice(int32_t screenMode) {
    if (const char* section = AdvisorSectionOfMode(screenMode))
        std::snprintf(advice_, sizeof advice_, "%s", QueryUIString(section, "Default"));
    Update();
}

uint32_t classAdvisorWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    auto* advisor = static_cast<classAdvisorWin*>(static_cast<MWin*>(window));
    // The fields see the message first and get pointers to it and its values, so they may change
    // what the code below reads. A nonzero result ends the handling here.
    if (uint32_t result = advisor->fields_.ProcessMessage(&advisor->group_, &message, &value, &value2))
        return result;
    // The timer value is divided by 1000 before it advances the picture, so 50 becomes 0.05. The
    // result stays 0, which leaves the message unclaimed.
    if (MessageCode(message) == kEventGameTimer)
        if (auto* picture = dynamic_cast<ModelMWin*>(advisor->QueryControl(kPictureKey)))
            picture->Advance(static_cast<float>(static_cast<uint32_t>(value)) / 1000.0f);
    return 0;
}

MWin* CreateAdvisorWin(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                       const int16_t* states, MWinFieldDef*, int16_t*) {
    // A parent without a canvas, or no parent, falls back to the main canvas. The row and ID
    // counter arguments are not used, because the panel fills its own field group.
    auto* advisor =
        new classAdvisorWin(parent, parent && parent->QueryCanvas() ? parent->QueryCanvas() : QueryMainCanvas(), pool,
                            sprites, MWinQueryDataManager(), &ShellState().timerBroadcastList, book, states);
    advisor->SetID(id);
    return advisor;
}
