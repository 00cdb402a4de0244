// The sector map's clicks: a left press selects what lies under the pointer or starts a drag or a
// box, a double click opens what it names, a right click gives the selected ship its order, and a
// release closes the box over the player's ships inside it.
#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "engine/render/gfx_manager.h"
#include "engine/shell/shell.h"
#include "game/empire/event_message.h"
#include "game/map/anomaly.h"
#include "game/map/map_kinds.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/anomaly_type.h"
#include "game/rules/resource_type.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"
#include "game/shell/game_shell_state.h"

namespace {

constexpr uint16_t kCtrl = 0x4000, kShift = 0x8000;

bool Modified() {
    return (QueryMouseKeyFlags() & (kCtrl | kShift)) != 0;
}

// The star under a trade ship (which stands in for its route's end).
OVObject* StarUnder(OVTileMap* map, const classStarship* ship) {
    int32_t n = 1;
    return map->FindStarAt(ship->QueryPosition(), &n, 0, OVObject::kInterfaceSearch);
}

} // namespace

int32_t SectorMap::ViewToMapX(int32_t x) const {
    OVTileMap* game = QueryGameMap();
    // Without a game layer the window pixel comes back unchanged, so callers that need a real map
    // position must sync the map list first.
    return game ? game->ViewToMapX(x) : x;
}

int32_t SectorMap::ViewToMapY(int32_t y) const {
    OVTileMap* game = QueryGameMap();
    return game ? game->ViewToMapY(y) : y;
}

void SectorMap::QueryBox(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) const {
    *x0 = boxX0_;
    *y0 = boxY0_;
    *x1 = boxX1_;
    *y1 = boxY1_;
}

void SectorMap::PlayShipClickSound(int32_t owner) {
    SoundSystem* sound = ShellState().sound;
    if (owner != 0) {
        if (sound)
            sound->PlaySound("CompShip_Clicked", 0);
        return;
    }
    // Marking the map as moved makes the next Tick that gets the galaxy redraw at once, instead of
    // waiting for its step count to run out.
    if (classGameScreen* screen = QueryGameScreen())
        screen->SetMapMoved(1);
    if (sound)
        sound->PlaySound("PlayerShip_Clicked", 0);
}

// What the player clicked: the drawn object under the pointer, else an object on the square (a
// model still loading draws nothing, yet its object is there). Off the map nothing is hit.
OVObject* SectorMap::HitObject(int16_t x, int16_t y) {
    OVTileMap* game = SyncMapList();
    if (!game)
        return nullptr;
    const int32_t mx = game->ViewToMapX(x), my = game->ViewToMapY(y);
    if (!game->IsPixelOnMap(mx, my))
        return nullptr;
    // A drawn hit that carries no object does not end the search; it goes on to the lookup by
    // square below.
    if (GfxDrawRequest* hit = game->HitTest(mx, my, 0); hit && hit->userData)
        return static_cast<OVObject*>(hit->userData);
    int32_t n = 1;
    return game->FindObjectAtSquare(game->PixelToColumn(mx), game->PixelToRow(my), &n, 0, OVObject::kInterfaceSearch);
}

void SectorMap::OpenOrExtendBox(int16_t x, int16_t y) {
    boxX1_ = ViewToMapX(x);
    boxY1_ = ViewToMapY(y);
    // The first corner is set only while the box is closed. A press at map pixel (100, 100) opens
    // it there, and a second at (300, 200) moves just the far corner.
    if (boxX0_ == -1) {
        boxX0_ = boxX1_;
        boxY0_ = boxY1_;
    }
    Invalidate();
}

void SectorMap::OnLeftPress(int16_t x, int16_t y) {
    OVTileMap* game = SyncMapList();
    if (!game)
        return;
    classGameScreen* screen = QueryGameScreen();
    OVObject* object = HitObject(x, y);
    if (!object) {
        // On empty map a held Ctrl or Shift works on the box; a plain press starts a drag instead.
        if (Modified()) {
            OpenOrExtendBox(x, y);
            return;
        }
        if (screen)
            screen->SetFrameMode(GameScreenMode::kFrameContext);
        StartDragAt(x, y);
        return;
    }
    DebugTrace("Left clicked on graphic object.\n");
    switch (object->QueryKind()) {
    case map_kind::kShip: {
        auto* ship = static_cast<classStarship*>(object);
        // Ctrl toggles membership. A selected ship leaves the group and the click ends there,
        // while another one is offered to the group and then handled like a plain click.
        if (QueryMouseKeyFlags() & kCtrl) {
            if (ship->IsSelected()) {
                RemoveFromGroup(ship);
                return;
            }
            AddToGroup(ship, 1);
        }
        if (IsTradeShip(ship)) {
            // A trade ship passes the click to the star under it. If there is no star, it is
            // treated like any other ship.
            if (OVObject* star = StarUnder(game, ship)) {
                if (screen)
                    screen->ClickStar(static_cast<classStar*>(star));
                return;
            }
        }
        PlayShipClickSound(ship->QueryOwner());
        if (screen)
            screen->ClickShip(ship);
        // With an empty group this does nothing. Otherwise it marks the members as selected and
        // asks for their brackets; asking again for one already there is harmless.
        ShowGroupBrackets();
        return;
    }
    case map_kind::kStar:
        ClearGroup();
        if (screen)
            screen->ClickStar(static_cast<classStar*>(object));
        return;
    case map_kind::kAnomaly: {
        ClearGroup();
        const auto* anomaly = static_cast<classAnomaly*>(object);
        // An anomaly without a type opens the dialog with graphic class 0 instead of following a
        // null pointer.
        DialogAnomalyDescription(anomaly->QueryType() ? anomaly->QueryType()->QueryGraphicClass() : 0, -1, -1);
        return;
    }
    case map_kind::kResource: {
        ClearGroup();
        const classResourceType* type = static_cast<classResource*>(object)->QueryType();
        if (type)
            PostEventMessage(type->QueryImage(), type->QueryDescription(), "", -1, -1, 0, -1);
        return;
    }
    default:
        return;
    }
}

void SectorMap::OnLeftDoubleClick(int16_t x, int16_t y) {
    if (!SyncMapList())
        return;
    classGameScreen* screen = QueryGameScreen();
    OVObject* object = HitObject(x, y);
    if (!object) {
        if (Modified()) {
            OpenOrExtendBox(x, y);
            return;
        }
        // OnLeftPress does not clear the group on empty map, so a single press there can drag the
        // view without this call letting the ships go.
        ClearGroup();
        if (screen)
            screen->SetFrameMode(GameScreenMode::kFrameContext);
        StartDragAt(x, y);
        return;
    }
    DebugTrace("Left clicked on graphic object.\n");
    // A trade ship fails this test and is no star either, so a double click on it does nothing.
    if (object->QueryKind() == map_kind::kShip && !IsTradeShip(static_cast<classStarship*>(object))) {
        if (screen)
            screen->ShowShipData(static_cast<classStarship*>(object));
    } else if (object->QueryKind() == map_kind::kStar) {
        ClearGroup();
        if (screen)
            screen->OpenStarColony(static_cast<classStar*>(object));
    }
}

void SectorMap::RightClickAt(int32_t x, int32_t y) {
    OVTileMap* game = SyncMapList();
    if (!game)
        return;
    game->ClearSquareMarks();
    DebugTrace("Right click detected\n");
    classGameScreen* screen = QueryGameScreen();
    if (!screen)
        return;
    screen->LaunchFromOrbit();
    // The old destination is cancelled before the target is known. A click that ends below without
    // a new order therefore still leaves the ship without its old one.
    if (classStarship* own = screen->QueryOwnSelectedShip())
        own->CancelDestination();
    // A point off the map has no square to search, so it goes straight to the move order.
    if (!game->IsPixelOnMap(x, y)) {
        screen->MoveSelectedShipTo(x, y);
        return;
    }
    // The search uses the centre of the clicked square, so a click anywhere in it finds the object
    // there. With 64-pixel squares, (70, 10) is tested at (96, 32), while a move order still gets
    // the exact point.
    const int32_t cx = game->PixelToSquareCentreX(x), cy = game->PixelToSquareCentreY(y);
    OVObject* object = nullptr;
    if (GfxDrawRequest* hit = game->HitTest(cx, cy, 0); hit) {
        DebugTrace("Clicked on a graphic object\n");
        object = static_cast<OVObject*>(hit->userData);
        // Something drawn that carries no object ends the click here, without a lookup by square
        // and without a move order.
        if (!object)
            return;
    } else {
        int32_t n = 1;
        object =
            game->FindObjectAtSquare(game->PixelToColumn(cx), game->PixelToRow(cy), &n, 0, OVObject::kInterfaceSearch);
    }
    if (!object) {
        screen->MoveSelectedShipTo(x, y);
        return;
    }
    switch (object->QueryKind()) {
    case map_kind::kShip: {
        auto* ship = static_cast<classStarship*>(object);
        // The star under a trade ship becomes the target in its place; with no star there, the
        // trade ship itself is targeted below.
        if (IsTradeShip(ship))
            if (OVObject* star = StarUnder(game, ship)) {
                screen->TargetStar(static_cast<classStar*>(star));
                return;
            }
        PlayShipClickSound(ship->QueryOwner());
        screen->TargetShip(ship);
        return;
    }
    case map_kind::kStar:
        screen->TargetStar(static_cast<classStar*>(object));
        return;
    case map_kind::kAnomaly:
        screen->TargetObject(object);
        return;
    case map_kind::kResource:
        // A resource is not targeted as an object; the ship is just sent to the clicked point.
        screen->MoveSelectedShipTo(x, y);
        return;
    default:
        DebugTrace("Unknown graphic type clicked on");
        screen->MoveSelectedShipTo(x, y);
        return;
    }
}

void SectorMap::UpdateBoxCorner(int16_t x, int16_t y) {
    if (!IsBoxOpen())
        return;
    boxX1_ = ViewToMapX(x);
    boxY1_ = ViewToMapY(y);
    Invalidate();
}

void SectorMap::FinishBoxSelect(int16_t x, int16_t y) {
    // A release with no box open ends here, so the caller need not check first.
    if (boxX0_ < 0)
        return;
    OVTileMap* game = SyncMapList();
    if (!game)
        return;
    boxX1_ = game->ViewToMapX(x);
    boxY1_ = game->ViewToMapY(y);
    // A release off the map leaves the box open for the next press to extend.
    if (!game->IsPixelOnMap(boxX1_, boxY1_))
        return;
    // The release may lie on any side of the first corner, so the edges are sorted. Corners at x
    // 300 and 100 give left 100 and right 300, and ships exactly on an edge count as inside.
    const int32_t left = std::min(boxX0_, boxX1_), right = std::max(boxX0_, boxX1_);
    const int32_t top = std::min(boxY0_, boxY1_), bottom = std::max(boxY0_, boxY1_);
    for (classStarship* ship = game->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        const int32_t sx = static_cast<int32_t>(ship->QueryX()), sy = static_cast<int32_t>(ship->QueryY());
        // AddToGroup turns away trade ships and ships of other owners, so they need no test here.
        // If the group is still empty, the player's selected ship joins as well, even from outside
        // the box.
        if (ship->IsActive() && !ship->IsDead() && sx >= left && sx <= right && sy >= top && sy <= bottom)
            AddToGroup(ship, 1);
    }
    ShowGroupBrackets();
    // Resetting the first corner is enough to close the box, since IsBoxOpen looks at nothing
    // else. The far corner keeps its old value until the next press sets it.
    boxX0_ = boxY0_ = -1;
    Invalidate();
}
