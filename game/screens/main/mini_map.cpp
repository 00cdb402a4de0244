// The mini map's construction, its canvases, the shown block of sectors, the transforms, the
// zoom steps, the view box and the mouse.
#include "game/screens/main/mini_map.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"
#include "engine/shell/shell.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/mini_map_layers.h"
#include "game/screens/main/sector_map.h"
#include "game/shell/ui_layer.h"

namespace {

// CreateMiniMap alone sets this and the destructor clears it. A MiniMap built directly through the
// constructor, such as a derived one, therefore does not replace the game screen's map.
MiniMap* g_miniMap = nullptr;

void MiniMapPaint(MWin* window) {
    static_cast<MiniMap*>(window)->Paint();
}

// The void pointer has to carry an MWin address, so it goes back through MWin before the downcast.
// Casting it straight to MiniMap would skip any base adjustment. A null window answers 0.
uint32_t MiniMapCallback(void* window, uint32_t message, MWinValue, uint32_t p2) {
    return window ? static_cast<MiniMap*>(static_cast<MWin*>(window))->HandleMessage(message, p2) : 0;
}

// Depths of 8 and 32 are matched to the given canvas, and any other depth becomes 16. An invalid
// canvas comes back as null, which Decode accepts and the paint code tests for.
std::unique_ptr<Canvas> OffscreenLike(const Canvas& like, int32_t width, int32_t height) {
    const uint32_t depth = like.QueryDepth() == 8    ? Canvas::kDepth8
                           : like.QueryDepth() == 32 ? Canvas::kDepth32
                                                     : Canvas::kDepth16;
    auto canvas = std::make_unique<Canvas>(uint32_t(width), uint32_t(height), 1, Canvas::kOwnBuffer | depth);
    return canvas->IsValid() ? std::move(canvas) : nullptr;
}

// A picture decoded once onto its own canvas; the canvas keeps black where the file is missing.
void Decode(Canvas* canvas, const char* path) {
    if (!canvas || canvas->Lock(nullptr) != ERRORSTATUS_OK)
        return;
    // Cleared before loading, so a missing picture, or one smaller than the canvas, leaves black
    // rather than leftover memory.
    canvas->Clear(0);
    BitmapPainter painter;
    painter.SetCanvas(canvas);
    if (painter.Load(path, 0) == ERRORSTATUS_OK)
        painter.Draw(0, 0);
    else
        DebugMessageF("Mini map: the picture \"%s\" is missing.", path);
    painter.ReleaseImage();
    canvas->Unlock();
}

} // namespace

MiniMap* QueryMiniMap() {
    return g_miniMap;
}

void SizeMapWindow(MWin* window, SpriteManager* sprites, uint16_t book, const int16_t* states, const char* logName,
                   const MWinFieldDef* row) {
    // The size-position state wins when it is set (zero or above), otherwise the background state
    // gives the size. A null state table yields -1, which skips the sizing call and goes straight
    // to the log line.
    const int16_t sizing = states ? (states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG]) : -1;
    if (sizing < 0 || window->SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1) != 0)
        DebugMessageF("%s - Unable to find sprite sizing graphic for %s", logName, row ? row->graphic : "");
}

// PlaceCanvases does nothing while the window has no width or height, so a map built without a
// size gets its canvases from a later SetSize or SetPosition. The timer settings come first
// because DragScrollTo reads the tick count.
MiniMap::MiniMap(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, uint32_t windowFlags)
    : MWin(parent), pool_(pool), sprites_(sprites) {
    SetID(kWindowId);
    SetCanvas(canvas);
    SetPaintCallback(MiniMapPaint);
    SetMessageCallback(MiniMapCallback);
    SetDrawStyle(0);
    SetFlags(QueryFlags() | windowFlags | kOpaqueToParent);
    SetAlwaysRedraw(0);
    followTimer_.SetEventMode(0);
    followTimer_.SetSecondsPerTick(kFollowSeconds);
    followTimer_.Restart();
    PlaceCanvases();
    Invalidate();
}

MiniMap::~MiniMap() {
    if (g_miniMap == this)
        g_miniMap = nullptr;
}

// Draws on the parent's canvas, or on the main canvas when there is no parent or it has none. The
// id from the field table replaces kWindowId set by the constructor. The map is registered last,
// so QueryMiniMap returns it only once it has been sized.
MWin* CreateMiniMap(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                    const int16_t* states, MWinFieldDef* row, int16_t*) {
    auto* map = new MiniMap(parent, parent && parent->QueryCanvas() ? parent->QueryCanvas() : QueryMainCanvas(),
                            &QueryUIGamePool(), sprites, 0);
    map->SetID(id);
    SizeMapWindow(map, sprites, book, states, "CreateMiniMap", row);
    g_miniMap = map;
    return map;
}

// The sub-canvas is placed in screen coordinates, so it has to be placed again whenever the window
// moves; otherwise the map would still paint at the old spot.
void MiniMap::SetPosition(int16_t x, int16_t y) {
    MWin::SetPosition(x, y);
    PlaceCanvases();
    Invalidate();
}

void MiniMap::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    PlaceCanvases();
    Invalidate();
}

// Keeps three canvases in step with the window: mini_ is a view into the window's canvas, while
// space_ and background_ are separate buffers of the window's size. It does nothing without a
// canvas or with an empty size.
void MiniMap::PlaceCanvases() {
    Canvas* canvas = QueryCanvas();
    if (!canvas || QueryWidth() <= 0 || QueryHeight() <= 0)
        return;
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    // A sub-canvas belongs to one parent, so it is made anew when the window's canvas has changed
    // and merely moved otherwise.
    if (!mini_ || mini_->QueryParent() != canvas)
        mini_ = Canvas::CreateSubCanvas(sx, sy, QueryWidth(), QueryHeight(), canvas, 0);
    else
        mini_->MoveSubCanvas(sx, sy, QueryWidth(), QueryHeight());
    if (!mini_)
        return;
    miniWidth_ = mini_->QueryWidth();
    miniHeight_ = mini_->QueryHeight();
    // Decoding is tied to a change of size, so a plain move keeps both pictures. The new size is
    // stored first because LoadBackground reads it when it makes its canvas.
    if (backgroundWidth_ != QueryWidth() || backgroundHeight_ != QueryHeight()) {
        backgroundWidth_ = QueryWidth();
        backgroundHeight_ = QueryHeight();
        space_ = OffscreenLike(*canvas, QueryWidth(), QueryHeight());
        Decode(space_.get(), kSpace);
        LoadBackground(backgroundPath_);
    }
}

void MiniMap::LoadBackground(const char* path) {
    // Stored before the checks, so a path given while the window has no size is decoded later by
    // PlaceCanvases. Only the pointer is kept, so the string must outlive the map.
    backgroundPath_ = path;
    if (!QueryCanvas() || backgroundWidth_ <= 0 || backgroundHeight_ <= 0)
        return;
    background_ = OffscreenLike(*QueryCanvas(), backgroundWidth_, backgroundHeight_);
    Decode(background_.get(), path);
}

OVTileMap* MiniMap::GameMap() const {
    SectorMap* sector = QuerySectorMap();
    return sector ? sector->QueryGameMap() : nullptr;
}

// Answers 0 without a galaxy, so callers must not divide by it unchecked.
int32_t MiniMap::SectorsPerSide() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QuerySectorsPerSide() : 0;
}

// An index outside the table falls back to 0, the closest view. Only the block of sectors is
// updated here; shownWidth_, shownHeight_ and the box size change in RecalcScale.
void MiniMap::SetZoomIndex(int32_t index) {
    zoomIndex_ = index >= 0 && index < kZoomSteps ? index : 0;
    ComputeVisibleSectors(1);
}

// The count must match a table entry exactly: 12 selects index 3, while 10 matches nothing and
// leaves index 0.
void MiniMap::SetZoomForSectors(int32_t count) {
    zoomIndex_ = 0;
    for (int32_t i = 0; i < kZoomSteps; ++i)
        if (kZoomTable[i] == count) {
            zoomIndex_ = i;
            ComputeVisibleSectors(1);
        }
}

// A higher index shows more sectors. The step is refused when the next entry is wider than the
// galaxy: with 15 sectors a side the map stops at 12, since 16 would not fit. Returns 1 when the
// zoom changed.
int MiniMap::ZoomOut() {
    const int32_t next = zoomIndex_ + 1;
    if (next >= kZoomSteps || kZoomTable[next] > SectorsPerSide())
        return 0;
    zoomIndex_ = next;
    ComputeVisibleSectors(1);
    RecalcScale();
    ShowZoomFactor();
    return 1;
}

// Moves towards index 0, where the fewest sectors show. Returns 0 when already there.
int MiniMap::ZoomIn() {
    const int32_t next = zoomIndex_ - 1;
    if (next < 0)
        return 0;
    zoomIndex_ = next;
    ComputeVisibleSectors(1);
    RecalcScale();
    ShowZoomFactor();
    return 1;
}

void MiniMap::ShowZoomFactor() {
    classGameScreen* screen = QueryGameScreen();
    if (!screen)
        return;
    const int32_t scale = QueryScale();
    // The percentage compares the galaxy's side with the shown side: 16 sectors with 4 shown give
    // 400, and the whole galaxy gives 100.
    screen->SetZoomText(scale ? float(SectorsPerSide()) / float(scale) * 100.0f : 100.0f);
}

// Must run after each zoom change, because the transforms divide by shownWidth_ and shownHeight_.
// Four sectors of 768 make 3072 map pixels; with a window 192 wide, a sector map view of 1024
// gives a box 1024 * 192 / 3072 = 64 wide. UpdateViewBox comes last since it uses these values.
void MiniMap::RecalcScale() {
    shownWidth_ = shownHeight_ = QueryScale() * kSectorPixels;
    miniWidth_ = mini_ ? mini_->QueryWidth() : QueryWidth();
    miniHeight_ = mini_ ? mini_->QueryHeight() : QueryHeight();
    const SectorMap* sector = QuerySectorMap();
    const int32_t viewWidth = sector ? sector->QueryWidth() : classGameScreen::kDefaultViewWidth;
    const int32_t viewHeight = sector ? sector->QueryHeight() : classGameScreen::kDefaultViewHeight;
    boxWidth_ = shownWidth_ ? viewWidth * QueryWidth() / shownWidth_ : 0;
    boxHeight_ = shownHeight_ ? viewHeight * QueryHeight() / shownHeight_ : 0;
    // The extent is the distance from the first to the last pixel of the box, so a width of 64
    // gives 63.
    boxExtentX_ = boxWidth_ - 1;
    boxExtentY_ = boxHeight_ - 1;
    UpdateViewBox();
}

void MiniMap::UpdateViewBox() {
    // A game map is reached through the sector map, so passing this test also proves that the
    // sector pointer used below is not null.
    if (!GameMap())
        return;
    // Has to precede the transforms below, which subtract the first shown column and row.
    FollowViewCentre();
    const SectorMap* sector = QuerySectorMap();
    if (classGameScreen* screen = QueryGameScreen())
        screen->UpdateSectorText();
    // The view position is taken as the centre, so half the box is subtracted: a centre at mini
    // pixel 100 and a width of 64 put the left edge at 100 - 31 = 69.
    boxX_ = MapToMiniX(sector->QueryViewX()) - (boxWidth_ - 1) / 2;
    boxY_ = MapToMiniY(sector->QueryViewY()) - (boxHeight_ - 1) / 2;
    Invalidate();
}

// Chooses the block of whole sectors to show. With recentre 1 the centre comes from the sector
// map's view; any other value keeps the stored centre and only fits the block to the current scale
// and galaxy.
void MiniMap::ComputeVisibleSectors(int recentre) {
    const int32_t sectors = SectorsPerSide();
    if (recentre == 1 && sectors > 0) {
        previousColumn_ = centreColumn_;
        previousRow_ = centreRow_;
        const SectorMap* sector = QuerySectorMap();
        classGalaxy* galaxy = QueryGalaxy();
        // The sector size comes from the galaxy's own map width, with kSectorPixels as fallback
        // when there is no galaxy or the quotient is zero, so the divisions below cannot divide by
        // zero.
        const int32_t perSector = galaxy && galaxy->QueryMapPixelWidth() / sectors > 0
                                      ? galaxy->QueryMapPixelWidth() / sectors
                                      : kSectorPixels;
        // A negative view position counts as 0 before the unsigned division, which would otherwise
        // turn it into a huge column.
        centreColumn_ = sector ? int32_t(uint32_t(std::max(0, sector->QueryViewX())) / uint32_t(perSector)) : 0;
        centreRow_ = sector ? int32_t(uint32_t(std::max(0, sector->QueryViewY())) / uint32_t(perSector)) : 0;
    }
    const int32_t scale = QueryScale(), half = scale / 2;
    // Fits one axis. With 16 sectors and scale 4, centre 6 starts as 4 to 8 and is trimmed to 4 to
    // 7; centre 0 starts as -2 to 2, shifts to 0 to 4 and becomes 0 to 3; centre 15 ends as 12 to
    // 15. A galaxy smaller than the scale ends as 0 to its last sector, and no sectors at all give
    // the empty range 0 to -1.
    auto axis = [&](int32_t centre, int32_t* first, int32_t* last) {
        *first = centre - half;
        *last = centre + half;
        if (*first < 0) {
            *last += -*first;
            *first = 0;
        }
        // An even scale yields one sector too many, because half is taken on both sides of the
        // centre. An odd scale such as 5 already fits.
        if (*last >= *first + scale)
            *last = *first + scale - 1;
        if (*last > sectors - 1) {
            *last = sectors - 1;
            *first = *last - scale + 1;
        }
        *first = std::max(*first, 0);
        *last = std::min(*last, sectors - 1);
    };
    axis(centreColumn_, &firstColumn_, &lastColumn_);
    axis(centreRow_, &firstRow_, &lastRow_);
}

int MiniMap::FollowViewCentre() {
    ComputeVisibleSectors(1);
    const int32_t sectors = SectorsPerSide();
    int moved = 0;
    auto axis = [&](int32_t centre, int32_t* first, int32_t* last) {
        while (centre<*first&& * first> 0) {
            --*first;
            --*last;
            moved = 1;
        }
        if (centre == *first && *first > 0) {
            --*first;
            --*last;
            moved = 1;
        }
        while (centre > *last && *last < sectors - 1) {
            ++*first;
            ++*last;
            moved = 1;
        }
        if (centre == *last && *last < sectors - 1) {
            ++*first;
            ++*last;
            moved = 1;
        }
    };
    axis(centreColumn_, &firstColumn_, &lastColumn_);
    axis(centreRow_, &firstRow_, &lastRow_);
    if (moved)
        followTimer_.Restart();
    return moved;
}

// Both ends of the block are inclusive, so the empty range 0 to -1 contains no sector.
int MiniMap::IsSectorShown(int32_t column, int32_t row) const {
    return column >= firstColumn_ && column <= lastColumn_ && row >= firstRow_ && row <= lastRow_ ? 1 : 0;
}

// Outside the block the answer is 1 only if the caller passes anyWithTech as 1 and the
// civilization in slot 0, the player, has tech 141.
int MiniMap::IsSectorShownOrKnown(int32_t column, int32_t row, int anyWithTech) const {
    if (IsSectorShown(column, row))
        return 1;
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->QueryCivilizationSlot(0) : nullptr;
    return anyWithTech == 1 && player && player->HasTech(141) ? 1 : 0;
}

// Takes map pixels, not mini pixels, and divides by the fixed sector size: x 1600 lies in column
// 2.
int MiniMap::IsPixelShown(float x, float y) const {
    return IsSectorShown(int32_t(x) / kSectorPixels, int32_t(y) / kSectorPixels);
}

void MiniMap::QueryShownSectors(int32_t* firstColumn, int32_t* lastColumn, int32_t* firstRow, int32_t* lastRow) const {
    *firstColumn = firstColumn_;
    *lastColumn = lastColumn_;
    *firstRow = firstRow_;
    *lastRow = lastRow_;
}

void MiniMap::QueryViewBox(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const {
    *x = boxX_;
    *y = boxY_;
    *width = boxWidth_;
    *height = boxHeight_;
}

// Maps into the shown block. With first column 4, four sectors shown and a mini width of 200, x
// 3840 becomes 768 and then 768 * 200 / 3072 = 50. The product is 64-bit so that it cannot
// overflow before the division. The result is 0 until RecalcScale has set the shown width.
int32_t MiniMap::MapToMiniX(int32_t x) const {
    if (QueryScale() < SectorsPerSide())
        x -= firstColumn_ * kSectorPixels;
    return shownWidth_ ? int32_t(int64_t(x) * miniWidth_ / shownWidth_) : 0;
}

int32_t MiniMap::MapToMiniY(int32_t y) const {
    if (QueryScale() < SectorsPerSide())
        y -= firstRow_ * kSectorPixels;
    return shownHeight_ ? int32_t(int64_t(y) * miniHeight_ / shownHeight_) : 0;
}

// The inverse of MapToMiniX: 50 * 3072 / 200 = 768, plus 4 * 768, gives 3840 again. Both
// directions drop fractions, so a round trip is not exact for other values. Adding the first
// column needs no scale test, since a block covering the galaxy starts at 0.
int32_t MiniMap::MiniToMapX(int32_t x) const {
    return miniWidth_ ? int32_t(int64_t(x) * shownWidth_ / miniWidth_) + firstColumn_ * kSectorPixels : 0;
}

int32_t MiniMap::MiniToMapY(int32_t y) const {
    return miniHeight_ ? int32_t(int64_t(y) * shownHeight_ / miniHeight_) + firstRow_ * kSectorPixels : 0;
}

// The map counts as moved even when the timer holds the scroll back, because the screen is told
// before the tick test.
void MiniMap::DragScrollTo(int16_t x, int16_t y) {
    followTimer_.UpdateAll();
    classGameScreen* screen = QueryGameScreen();
    if (screen)
        screen->SetMapMoved(1);
    // Right after the shown block moved, the point under the pointer belongs to the old block.
    if (followTimer_.QueryTickCount() <= 0)
        return;
    SectorMap* sector = QuerySectorMap();
    if (!sector)
        return;
    sector->ScrollTo(MiniToMapX(x), MiniToMapY(y));
    Invalidate();
    sector->Invalidate();
}

void MiniMap::EndDrag() {
    // Releases arrive without a drag too, and must not unlock a focus this map does not hold.
    if (!dragging_)
        return;
    dragging_ = 0;
    UnlockFocus();
    // The drag flag and the stored window are cleared before the earlier holder is locked again,
    // so a nested call to EndDrag returns at once. The map itself is skipped, as locking it would
    // take the mouse straight back.
    MWin* previous = previousModal_;
    previousModal_ = nullptr;
    if (previous && previous != this)
        previous->LockFocus();
}

void MiniMap::SetLayers(const MiniMapLayers& layers) {
    stars_ = layers.stars;
    ownership_ = layers.ownership;
    ships_ = layers.ships;
    routes_ = layers.autoPilot;
    population_ = layers.population;
    production_ = layers.production;
    Invalidate();
}

uint32_t MiniMap::HandleMessage(uint32_t message, uint32_t p2) {
    const uint16_t code = MessageCode(message);
    // A press outside while the map holds the mouse: the drag ends and the window that held the
    // lock before gets it back.
    if (code == kEventOutsideModal) {
        EndDrag();
        return 1;
    }
    // The range test relies on the mouse codes being numbered from move to wheel. The outside
    // press is handled above it, so a drag can end even without a galaxy.
    if (code < kEventMouseMove || code > kEventWheel)
        return 0;
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    // Held until the function returns, so scrolling, orders and zooming all run with the galaxy
    // locked.
    GalaxyLock hold(*galaxy);
    classGameScreen* screen = QueryGameScreen();
    SectorMap* sector = QuerySectorMap();
    const int16_t x = PositionX(p2), y = PositionY(p2);
    switch (code) {
    case kEventMouseMove:
        if (!dragging_)
            return 0;
        DragScrollTo(x, y);
        if (sector)
            sector->Invalidate();
        return 1;
    case kEventRightClick:
        if (screen)
            screen->SetMapMoved(1);
        // The selected group gets the order first; only when OrderGroupTo answers 0 does the click
        // go on as an ordinary right click on the sector map.
        if (sector && sector->OrderGroupTo(MiniToMapX(x), MiniToMapY(y)) == 0)
            sector->RightClickAt(MiniToMapX(x), MiniToMapY(y));
        return 1;
    // The code following left-up is treated as a release as well. EndDrag ignores it when no drag
    // is running.
    case kEventLeftUp:
    case kEventLeftUp + 1:
        if (screen)
            screen->ClosePanels();
        EndDrag();
        return 1;
    case kEventLeftDown:
        if (screen) {
            screen->ClosePanels();
            screen->SetMapMoved(1);
        }
        // The focus is locked once per drag. A second press would otherwise store the map itself
        // as the previous holder, and EndDrag could no longer hand the focus back.
        if (!dragging_) {
            previousModal_ = LockFocus();
            dragging_ = 1;
        }
        // A press always scrolls, whatever the follow timer says.
        followTimer_.UpdateAll();
        if (sector) {
            sector->ScrollTo(MiniToMapX(x), MiniToMapY(y));
            sector->Invalidate();
        }
        Invalidate();
        return 1;
    case kEventWheel:
        // Only a wheel turn over the map zooms, but the message counts as handled either way.
        if (x >= 0 && y >= 0 && x < QueryWidth() && y < QueryHeight()) {
            if (screen)
                screen->SetMapMoved(1);
            // Windows reports 120 for each wheel notch, so one notch forward gives 1 and zooms in.
            if (QueryWheelDelta() / 120 > 0)
                ZoomIn();
            else
                ZoomOut();
        }
        return 1;
    default:
        return 0;
    }
}
