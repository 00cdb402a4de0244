/*
 * Shows a list of tile map layers through one shared view centre, drawing them onto a sub-canvas
 * cut from the window's canvas. The sub-canvas is made, replaced or moved on demand, so code that
 * draws or sets the view asks for it first. Painting goes through the layers in list order, later
 * ones on top, with a cover that lets painted-over squares be skipped. In edit mode, mouse
 * messages start a drag that holds the modal lock until a button is released; the drag either
 * scrolls the view or paints through the editor.
 */
#include "engine/windows/tmap.h"

#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/render/tile_map.h"
#include "engine/render/tm_outline_list.h"

namespace {

constexpr int16_t kDefaultWidth = 640, kDefaultHeight = 480;

} // namespace

TMap::TMap(MWin* parent, uint32_t windowFlags, int) : MWin(parent) {
    SetPaintCallback(TMapPaintCallback);
    SetMessageCallback(TMapCallback);
    SetDrawStyle(0);
    SetBackColour(0);
    SetID(0);
    SetFlags(QueryFlags() | windowFlags);
    SubCanvas();
    SetSize(kDefaultWidth, kDefaultHeight);
    SetPosition(0, 0);
    TMOutlineList::AddOutline(&outlines_, 3, 0, TileMap::kHidden, TileMap::kHidden, 0xFF2020);
    TMOutlineList::AddOutline(&outlines_, 2, 0, TileMap::kOpaque, TileMap::kOpaque, 0x2020FF);
    SetAlwaysRedraw(1);
}

TMap::~TMap() {
    // A drag still running holds the modal lock on this window; ending it here gives the lock back
    // before the window is gone.
    EndDrag();
    // The rules were the window's own; the maps are not.
    while (TMOutlineList* rule = outlines_) {
        // Unlinking moves the list head on; without it the loop would return to a deleted rule.
        rule->RemoveFromList(&outlines_);
        delete rule;
    }
}

Canvas* TMap::SubCanvas() {
    Canvas* canvas = QueryCanvas();
    if (!canvas) {
        subCanvas_.reset();
        return nullptr;
    }
    if (!subCanvas_ || subCanvas_->QueryParent() != canvas) {
        // Kept for comparison only, since the next line replaces the sub-canvas it points to.
        // Layers that had it, or had none, get the new one; a layer with some other canvas keeps
        // it.
        const Canvas* old = subCanvas_.get();
        subCanvas_ = Canvas::CreateSubCanvas(0, 0, kDefaultWidth, kDefaultHeight, canvas, 0);
        for (TileMap* map = maps_; map; map = map->QueryNext())
            if (!map->QueryCanvas() || map->QueryCanvas() == old)
                map->SetCanvas(subCanvas_.get());
        PlaceSubCanvas();
    } else if (canvas->QueryWidth() != parentWidth_ || canvas->QueryHeight() != parentHeight_) {
        // The display canvas is made again under the same object when the display mode changes
        // (a full-screen movie switches it to its own size and back). The sub-canvas was cut to
        // the old size, so it is placed again and the maps take the view for the new size.
        PlaceSubCanvas();
        // SetView calls SubCanvas again. PlaceSubCanvas has already stored the new parent size, so
        // that inner call finds nothing changed and the two do not recurse without end.
        SetView(viewX_, viewY_);
    }
    return subCanvas_.get();
}

void TMap::PlaceSubCanvas() {
    if (!subCanvas_)
        return;
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    subCanvas_->MoveSubCanvas(sx, sy, QueryWidth(), QueryHeight());
    parentWidth_ = subCanvas_->QueryParent()->QueryWidth();
    parentHeight_ = subCanvas_->QueryParent()->QueryHeight();
}

void TMap::SetPosition(int16_t x, int16_t y) {
    MWin::SetPosition(x, y);
    if (SubCanvas())
        PlaceSubCanvas();
}

void TMap::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    if (SubCanvas())
        PlaceSubCanvas();
}

void TMap::SetMapList(TileMap* first) {
    maps_ = first;
    Canvas* canvas = SubCanvas();
    for (TileMap* map = maps_; map; map = map->QueryNext())
        map->SetCanvas(canvas);
}

TileMap* TMap::FindMap(const char* name) const {
    return TileMap::FindMap(maps_, name);
}

void TMap::SetView(int32_t x, int32_t y) {
    // Stored before SubCanvas is asked for, because that may itself call SetView with these
    // members after a size change; the loop below then goes on from whatever centre that call
    // settled on.
    viewX_ = x;
    viewY_ = y;
    Canvas* canvas = SubCanvas();
    const int32_t w = canvas ? canvas->QueryWidth() : QueryWidth();
    const int32_t h = canvas ? canvas->QueryHeight() : QueryHeight();
    // The first 1:1 layer bounds the shared view. A layer whose size differs from its base size
    // can report clamping again after taking its own centre, so the restarts are bounded; after
    // the last one the maps keep the centres of the final pass.
    int restarts = 0;
    for (TileMap* map = maps_; map;) {
        const int clamped = map->SetViewCentre(viewX_, viewY_, w, h);
        if (clamped && map->QueryZoom() == 100 && restarts < kMaxViewRestarts &&
            (viewX_ != map->QueryViewCentreX() || viewY_ != map->QueryViewCentreY())) {
            // Layers passed earlier took the old centre, so the pass starts over with the clamped
            // one. If 10 is asked for and a 1:1 layer holds it at 320, the next pass asks for 320
            // from the first layer on.
            viewX_ = map->QueryViewCentreX();
            viewY_ = map->QueryViewCentreY();
            ++restarts;
            map = maps_;
            continue;
        }
        map = map->QueryNext();
    }
}

void TMap::CentreOnTarget() {
    float x = 0, y = 0;
    if (listOwner_ && listOwner_->QueryFocusPosition(&x, &y))
        SetView(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void TMap::Paint() {
    DefaultPaint(this);
    Canvas* canvas = SubCanvas();
    if (!canvas)
        return;
    if (!maps_) {
        if (canvas->Lock(nullptr) == ERRORSTATUS_OK) {
            canvas->Clear(kEmptyColour);
            canvas->Unlock();
        }
        return;
    }
    if (mapFlags_ & kCullCovered) {
        // All layers are revealed before any is hidden, or squares hidden for an earlier view
        // could stay so. Each is then tested against the layers above it: with three, 1 under 2, 1
        // under 3 and 2 under 3.
        for (TileMap* map = maps_; map; map = map->QueryNext())
            map->RevealView();
        for (TileMap* map = maps_; map; map = map->QueryNext())
            for (TileMap* upper = map->QueryNext(); upper; upper = upper->QueryNext())
                map->HideUnder(upper, 1);
    }
    // The layers draw onto this canvas; squares a later layer paints over are skipped.
    for (TileMap* map = maps_; map; map = map->QueryNext())
        map->SetCanvas(canvas);
    cover_.Build(maps_, canvas->QueryWidth(), canvas->QueryHeight());
    TileMap* edited = editor_ ? editor_->QuerySelectedMap() : nullptr;
    for (TileMap* map = maps_; map; map = map->QueryNext()) {
        TMOutlineList* rules = nullptr;
        // In edit mode the editor's outlines win for its selected layer; otherwise a layer gets
        // the window's own if kOwnOutlines is set, else none.
        if (editor_ && map == edited && (mapFlags_ & kEditMode))
            rules = editor_->QueryEditorOutlines();
        else if (mapFlags_ & kOwnOutlines)
            rules = outlines_;
        map->ResetDrawCounts();
        map->Draw(rules, &cover_);
        if (mapFlags_ & kLogCounts) {
            DebugMessageF("Map %s : %d tiles. %d spritetiles. %d masked.  ", map->QueryName(),
                          static_cast<int>(map->QueryTileCount()), static_cast<int>(map->QuerySpriteTileCount()),
                          static_cast<int>(map->QueryMaskedCount()));
            DebugTrace("Map %s : %d tiles. %d spritetiles. %d masked.  ", map->QueryName(),
                       static_cast<int>(map->QueryTileCount()), static_cast<int>(map->QuerySpriteTileCount()),
                       static_cast<int>(map->QueryMaskedCount()));
        }
    }
    if (mapFlags_ & kLogCounts)
        DebugTrace("\n");
}

int TMap::StartDrag(int16_t x, int16_t y) {
    if ((mapFlags_ & kDragging) || !(mapFlags_ & kDragsAllowed))
        return 0;
    SetFocus();
    previousModal_ = LockFocus();
    mapFlags_ |= kDragging;
    Invalidate();
    lastMouseX_ = x;
    lastMouseY_ = y;
    return 1;
}

void TMap::EndDrag() {
    if (!(mapFlags_ & kDragging))
        return;
    // This window lets go first, so that the one that was modal before the drag can take the lock
    // back.
    UnlockFocus();
    MWin* previous = previousModal_;
    previousModal_ = nullptr;
    if (previous && previous != this)
        previous->LockFocus();
    mapFlags_ &= ~(kDragging | kPaintDrag | kScrollDrag);
    Invalidate();
    lastMouseX_ = lastMouseY_ = -1;
}

void TMap::MouseMove(int16_t x, int16_t y) {
    if (mode_ == 1 && (mapFlags_ & kScrollDrag)) {
        // The view moves against the pointer, so the map follows it: from view 100, a drag from 50
        // to 47 gives 103.
        SetView(viewX_ + lastMouseX_ - x, viewY_ + lastMouseY_ - y);
        lastMouseX_ = x;
        lastMouseY_ = y;
    }
    if (mode_ == 1 && (mapFlags_ & kPaintDrag) && editor_)
        editor_->PaintAt(x, y);
    if (editor_)
        editor_->UpdateReadout(x, y);
}

uint32_t TMap::HandleMessage(uint32_t message, uint32_t p2) {
    const uint16_t code = MessageCode(message);
    // Outside edit mode every message is left unhandled, and so is a code beyond the range from
    // mouse move to right button down.
    if (!(mapFlags_ & kEditMode) || code < kEventMouseMove || code > kEventRightDown)
        return 0;
    const int16_t x = PositionX(p2), y = PositionY(p2);
    switch (code) {
    case kEventMouseMove:
        MouseMove(x, y);
        return 1;
    case kEventMouseMove + 1:
        if (mapFlags_ & kScrollDrag)
            MouseMove(x, y);
        return 1;
    case kEventLeftUp:
    case kEventLeftUp + 1:
    case kEventRightUp:
    case kEventRightUp + 1:
        EndDrag();
        return 1;
    case kEventLeftDown:
        if (StartDrag(x, y)) {
            mapFlags_ |= kPaintDrag;
            MouseMove(x, y);
        }
        return 1;
    case kEventRightDown:
        // StartDrag has stored this same point, so the MouseMove below scrolls by 0; later moves
        // are measured from here.
        if (StartDrag(x, y)) {
            mapFlags_ |= kScrollDrag;
            MouseMove(x, y);
        }
        return 1;
    default:
        return 0;
    }
}

void TMapPaintCallback(MWin* window) {
    static_cast<TMap*>(window)->Paint();
}

uint32_t TMapCallback(void* window, uint32_t message, MWinValue, uint32_t p2) {
    return window ? static_cast<TMap*>(static_cast<MWin*>(window))->HandleMessage(message, p2) : 0;
}

MWin* CreateTMap(MWin* parent, SpriteManager* sprites, uint16_t book, int, uint16_t controlId,
                 const int32_t* sizingSprites, const char* fieldName) {
    auto* map = new TMap(parent, 0, 0);
    map->SetID(controlId);
    const int32_t first = sizingSprites ? sizingSprites[0] : -1;
    const int32_t second = sizingSprites ? sizingSprites[1] : -1;
    // The first sprite wins when present: {7, 12} sizes by 7 and {-1, 12} by 12. With neither, the
    // window keeps its default 640 by 480.
    const int32_t sprite = first != -1 ? first : second;
    if (sprite == -1)
        DebugMessageF("CreateTMap - Unable to find sprite sizing graphic for %s", fieldName ? fieldName : "");
    else
        map->SizeToSprite(book, static_cast<uint16_t>(sprite), sprites, 1);
    return map;
}
