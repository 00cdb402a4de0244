/*
 * Paints the tactical map into the canvas mini_ and turns mouse events into scrolling, zooming and
 * orders on the sector map. PaintTactical locks the canvas, lays down the picture and then, if it
 * gets the galaxy, draws layer over layer, so a later layer covers an earlier one. Messages don't
 * use the window pointer: they go to the map held in g_tactical, which the create function sets
 * and the destructor clears. Positions are converted with MapToMini for drawing and MiniToMap for
 * the mouse.
 */
#include "game/screens/main/tactical_mini_map.h"

#include "engine/graphics/canvas.h"
#include "engine/shell/shell.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"
#include "game/shell/ui_layer.h"

namespace {

// Set by CreateTacticalMiniMap and not by the constructor, so a map built directly gets no
// messages through the callback. The last one created takes the place of an earlier one.
TacticalMiniMap* g_tactical = nullptr;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kShipColour = 2;

void TacticalMiniMapPaint(MWin* window) {
    static_cast<TacticalMiniMap*>(window)->PaintTactical();
}

uint32_t TacticalMiniMapCallback(void*, uint32_t message, MWinValue, uint32_t p2) {
    return g_tactical ? g_tactical->HandleTacticalMessage(message, p2) : 0;
}

} // namespace

TacticalMiniMap* QueryTacticalMiniMap() {
    return g_tactical;
}

TacticalMiniMap::TacticalMiniMap(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites,
                                 uint32_t windowFlags)
    : MiniMap(parent, canvas, pool, sprites, windowFlags) {
    // Set in the body, after the MiniMap part is built, so these two callbacks are the ones in
    // force.
    SetPaintCallback(TacticalMiniMapPaint);
    SetMessageCallback(TacticalMiniMapCallback);
    ships_ = 1;
    routes_ = 0;
    LoadBackground(kPicture);
}

TacticalMiniMap::~TacticalMiniMap() {
    // An older map that is destroyed after a newer one was created must not clear the newer one's
    // pointer.
    if (g_tactical == this)
        g_tactical = nullptr;
}

MWin* CreateTacticalMiniMap(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                            const int16_t* states, MWinFieldDef* row, int16_t*) {
    auto* map = new TacticalMiniMap(parent, parent && parent->QueryCanvas() ? parent->QueryCanvas() : QueryMainCanvas(),
                                    &QueryUIGamePool(), sprites, 0);
    // Set before the ID and the size, so a message raised by those calls already finds this map.
    g_tactical = map;
    map->SetID(id);
    SizeMapWindow(map, sprites, book, states, "TacticalMiniMap", row);
    return map;
}

void TacticalMiniMap::SetPosition(int16_t x, int16_t y) {
    MiniMap::SetPosition(x, y);
    // If the base class has left another picture loaded, the tactical one is put back; the test
    // avoids loading it again when nothing changed.
    if (backgroundPath_ != kPicture)
        LoadBackground(kPicture);
    Invalidate();
}

// The higher the scale, the smaller the symbols, and a selected one is larger than its plain form.
// The steps include their limits: scale 5 gives a star size of 7, scale 6 and scale 12 both give
// 4, and scale 13 gives 2. The values must stay in the order of the fields of Sizes.
TacticalMiniMap::Sizes TacticalMiniMap::QuerySizes() const {
    const int32_t scale = QueryScale();
    if (scale <= 5)
        return {7, 12, 10, 15, 18, 24, 7};
    if (scale <= 12)
        return {4, 9, 7, 12, 12, 18, 5};
    return {2, 4, 5, 8, 6, 12, 2};
}

// Draws an X along both diagonals: a size of 2 runs i from -2 to 2 and spans 5 by 5 pixels. It
// sets no colour, so the caller must have set one.
void TacticalMiniMap::DrawResourceMark(int32_t x, int32_t y) {
    const int32_t h = QuerySizes().resource;
    for (int32_t i = -h; i <= h; ++i) {
        mini_->PutPixel(x + i, y + i);
        mini_->PutPixel(x + i, y - i);
    }
}

void TacticalMiniMap::PaintTactical() {
    // A failed lock leaves the canvas as it was; past this point every path reaches the Unlock at
    // the end.
    if (!mini_ || mini_->Lock(nullptr) != ERRORSTATUS_OK)
        return;
    if (background_ && background_->Lock(nullptr) == ERRORSTATUS_OK) {
        background_->Blit(0, 0, 0, 0, miniWidth_, miniHeight_, mini_.get(), Canvas::kClipDestination);
        background_->Unlock();
    } else {
        mini_->Clear(0);
    }
    classGalaxy* galaxy = QueryGalaxy();
    OVTileMap* map = GameMap();
    if (galaxy && map && galaxy->QueryStarCount() > 0 && SectorsPerSide() > 0) {
        // When the galaxy is held elsewhere this doesn't draw from it, and the frame shows the
        // background alone.
        GalaxyTryLock hold(*galaxy);
        if (hold.IsHeld()) {
            DrawOwnership(*galaxy);
            DrawGrid();
            if (QueryGameScreen() && QueryGameScreen()->QuerySelectedShip())
                DrawInRange(*galaxy);
            DrawTacticalStars(*galaxy);
            DrawResources(*map);
            DrawTacticalShips(*galaxy, *map);
            if (routes_)
                DrawRoutes(*galaxy, *map);
            DrawViewBox();
        }
    }
    mini_->Unlock();
}

void TacticalMiniMap::DrawTacticalStars(classGalaxy& galaxy) {
    const Sizes sizes = QuerySizes();
    for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot) {
        const classStar* star = galaxy.QueryStar(slot);
        // IsSectorShownOrKnown wants sectors, so the star's pixel position is divided by
        // kSectorPixels. An empty slot gives null and is skipped.
        if (!star || !star->IsActive() || star->IsDestroyed() ||
            !IsSectorShownOrKnown(int32_t(star->QueryX()) / kSectorPixels, int32_t(star->QueryY()) / kSectorPixels, 1))
            continue;
        const int32_t x = MapToMiniX(int32_t(star->QueryX())), y = MapToMiniY(int32_t(star->QueryY()));
        // Only there to receive StarColour's second result; no rim is drawn on this map.
        uint32_t rim = 0;
        if (star->IsSelected())
            mini_->FillCircle(x, y, sizes.selectedStar, kWhite);
        else
            mini_->FillCircle(x, y, sizes.star, StarColour(galaxy, *star, &rim));
    }
}

// Two bars, each a third as thick as it is long, centred on x, y. With c = 18 the upright starts
// at x - 3, y - 9 and is 6 by 18, and the crossbar is 18 by 6. The bars take the colour the caller
// set.
void TacticalMiniMap::DrawStarbaseCross(int32_t x, int32_t y, int32_t c, int onResource) {
    auto box = [this](int32_t left, int32_t top, int32_t w, int32_t h) {
        // FillRect is given the last pixel inside the box, hence the - 1. Boxes thinner than 2 are
        // left out; the smallest starbase size, 6, still gives bars of 2.
        if (w >= 2 && h >= 2)
            mini_->FillRect(left, top, left + w - 1, top + h - 1);
    };
    box(x - c / 6, y - c / 2, c / 3, c);
    box(x - c / 2, y - c / 6, c, c / 3);
    if (!onResource)
        return;
    // White squares fill the four corners between the bars. At c = 18 each is 6 by 6 and the whole
    // becomes an 18 by 18 block, entirely white when the base is selected.
    mini_->SetRGBColor(kWhite);
    const int32_t s = c / 3;
    box(x - c / 2, y - c / 2, s, s);
    box(x + c / 2 - s, y - c / 2, s, s);
    box(x - c / 2, y + c / 2 - s, s, s);
    box(x + c / 2 - s, y + c / 2 - s, s, s);
}

void TacticalMiniMap::DrawTacticalShips(classGalaxy& galaxy, OVTileMap& map) {
    const Sizes sizes = QuerySizes();
    for (classStarship* ship = map.QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (!ship->IsActive() || ship->QueryHitPoints() <= 0 || !IsPixelShown(ship->QueryX(), ship->QueryY()))
            continue;
        // Owner 0's ships are exempt from the fog test.
        if (ship->QueryOwner() != 0 && ship->QueryHiddenByFog())
            continue;
        uint32_t colour = kWhite;
        // The owner's colour needs an exploration value of 1 for the sector; otherwise, or with a
        // negative owner or an empty slot, the ship stays white.
        if (galaxy.QuerySectorExploration(ship->QuerySectorX(), ship->QuerySectorY()) == 1)
            if (const classCivilization* owner =
                    ship->QueryOwner() >= 0 ? galaxy.QueryCivilizationSlot(ship->QueryOwner()) : nullptr)
                colour = owner->QueryColour(kShipColour);
        const int selected = ship->IsSelected();
        mini_->SetRGBColor(selected ? kWhite : colour);
        const int32_t x = MapToMiniX(int32_t(ship->QueryX())), y = MapToMiniY(int32_t(ship->QueryY()));
        // A trade ship is one pixel at any scale, so selection changes its colour but not its
        // size.
        if (IsTradeShip(ship))
            mini_->PutPixel(x, y);
        else if (const classStarbase* base = ship->QueryStarbase())
            DrawStarbaseCross(x, y, selected ? sizes.selectedStarbase : sizes.starbase, base->QueryResource() ? 1 : 0);
        else
            mini_->FillLeftTriangle(selected ? sizes.selectedShip : sizes.ship, x, y);
    }
}

uint32_t TacticalMiniMap::HandleTacticalMessage(uint32_t message, uint32_t p2) {
    const uint16_t code = MessageCode(message);
    // Handled ahead of the galaxy test, so a drag ends even when there is no galaxy.
    if (code == kEventOutsideModal) {
        EndDrag();
        return 1;
    }
    // Relies on the mouse event codes lying in one run from move to wheel; other messages leave
    // before the galaxy is locked.
    if (code < kEventMouseMove || code > kEventWheel)
        return 0;
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    GalaxyLock hold(*galaxy);
    classGameScreen* screen = QueryGameScreen();
    SectorMap* sector = QuerySectorMap();
    const int16_t x = PositionX(p2), y = PositionY(p2);
    switch (code) {
    case kEventMouseMove:
        if (!dragging_)
            return 0;
        if (screen)
            screen->SetMapMoved(1);
        DragScrollTo(x, y);
        return 1;
    case kEventRightClick:
        if (screen)
            screen->SetMapMoved(1);
        // The group order comes first; the plain right click is made only when OrderGroupTo
        // returns 0.
        if (sector && sector->OrderGroupTo(MiniToMapX(x), MiniToMapY(y)) == 0)
            sector->RightClickAt(MiniToMapX(x), MiniToMapY(y));
        Invalidate();
        return 0;
    case kEventLeftUp:
    case kEventLeftUp + 1:
        EndDrag();
        return 0;
    case kEventLeftDown:
        if (screen)
            screen->SetMapMoved(1);
        // Only the first press stores LockFocus's result. A second press during the drag would
        // overwrite previousModal_, which was saved before the drag began.
        if (!dragging_) {
            previousModal_ = LockFocus();
            dragging_ = 1;
        }
        if (sector)
            sector->ScrollTo(MiniToMapX(x), MiniToMapY(y));
        Invalidate();
        return 0;
    case kEventWheel:
        // A wheel turn outside the map zooms nothing but still counts as handled.
        if (x >= 0 && y >= 0 && x < QueryWidth() && y < QueryHeight()) {
            if (screen)
                screen->SetMapMoved(1);
            // A delta of 120 gives 1 and zooms in; -120 gives -1 and zooms out.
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
