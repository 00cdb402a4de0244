// The game screen's selection: the one selected ship (the turn sequence keeps it by serial, so a
// purged wreck is never touched), the cycling through the player's ships that wait for orders,
// and keeping the selected ship in view.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/windows/key_map.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/main/ship_data_window.h"
#include "game/screens/main/troop_loading_win.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using K = GameScreenKey;
using M = GameScreenMode;

// How near the view's edge a selected ship may come before the view follows it.
constexpr int32_t kViewMargin = 64;

// The key map "Ship01" steers the selected ship, whichever it is when the key comes.
void ShipKeyCallback(void*, uint32_t command, uintptr_t down) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    // The order changes the ship's path, which the ship mover walks and frees.
    GalaxyLock hold(*galaxy);
    classStarship* ship = QueryTurnSequence().QuerySelectedShip();
    if (ship && command != 0xFFFFFFFFu) {
        ship->KeyCallback(static_cast<int32_t>(command), down == 1 ? 1 : 0);
        // The view keeps up with a ship steered with the keys.
        if (classGameScreen* screen = QueryGameScreen(); screen && down == 1)
            screen->FollowSteeredShip();
    }
}

} // namespace

OVTileMap* GameScreenMap() {
    return HasGalaxyMap() ? QueryGalaxyMap().QueryGameMap() : nullptr;
}

int IsTradeShip(const classStarship* ship) {
    const char* type = ship ? ship->QueryTypeName() : nullptr;
    return type && std::strcmp(type, "Decoration") == 0 ? 1 : 0;
}

classStarship* classGameScreen::QuerySelectedShip() const {
    return QueryTurnSequence().QuerySelectedShip();
}

int classGameScreen::IsSelectedShipOwn() const {
    const classStarship* ship = QuerySelectedShip();
    return ship && ship->QueryOwner() == 0 ? 1 : 0;
}

void classGameScreen::SelectShip(classStarship* ship, int centre) {
    if (ship && (ship->IsDestroyed() || IsTradeShip(ship)))
        return;
    // The turn sequence keeps the selection and tells the screen through its hook. An own ship is
    // the current ship from now on, except while the computers' ships move: what asks for the
    // current ship finds the one the player works on. (The mover still takes it up itself, with
    // its own checks of the move, before it walks it.)
    TurnSequence& turn = QueryTurnSequence();
    turn.SelectShip(ship);
    if (ship && ship->QueryOwner() == 0 && turn.QueryShipUpdateMode() != ShipUpdateMode::AIShips)
        turn.SetCurrentShip(ship);
    if (ship && centre)
        KeepSelectedShipInView(1);
}

// The turn sequence's hook: every change of the selection, wherever it came from. The ships'
// selected flags follow at once; off the user-interface thread (the ship-mover thread) the key
// maps and the strip are only marked, and the next refresh brings them up to date.
void classGameScreen::ShipSelected(classStarship* ship) {
    OVTileMap* map = GameScreenMap();
    if (classStarship* previous = map && flaggedShip_ != -1 ? map->FindShip(flaggedShip_) : nullptr;
        previous && previous != ship)
        previous->SetSelected(0);
    flaggedShip_ = ship ? ship->QuerySerial() : -1;
    if (ship)
        ship->SetSelected(1);
    SelectionChanged();
}

void classGameScreen::SelectionChanged() {
    if (!IsInterfaceThread()) {
        selectionDirty_ = 1;
        return;
    }
    selectionDirty_ = 0;
    classStarship* ship = QuerySelectedShip();
    // "Ship01" steers the selected ship; "GameScr" stays on whatever is selected (nothing, or a
    // rival's ship), so Enter ends the turn and Tab finds a ship on every screen.
    if (KeyMapList* keys = QueryKeyMapList()) {
        if (ship) {
            KeyMapActivate(keys, "Ship01", 1);
            KeyMapSetCallback(keys, "Ship01", nullptr, ShipKeyCallback);
        } else {
            KeyMapDeactivateAll(keys);
        }
        KeyMapActivate(keys, "GameScr", 0);
    }
    UpdateStackedShips();
    RefreshBrackets();
    UpdateShipRange();
    if (classShipDataWindow* panel = QueryShipDataWindow())
        panel->SetShip(ship);
}

void classGameScreen::ApplyPendingSelection() {
    if (selectionDirty_ && IsInterfaceThread())
        SelectionChanged();
}

// A ship leaves play (destroyed, or a starbase now): when the mover worked on it, the ship it
// works on next becomes the current ship, and when the ship was selected that one is selected in
// its place when the player watches such ships.
void classGameScreen::ReleaseShip(classStarship* ship) {
    if (!ship)
        return;
    TurnSequence& turn = QueryTurnSequence();
    classStarship* next = ship == turn.QueryCurrentShip() ? turn.ReplaceCurrentShip() : nullptr;
    if (ship != QuerySelectedShip())
        return;
    SelectShip(nullptr, 0);
    if (!next)
        return;
    const GameOptions& options = QueryGameOptions();
    if (next->QueryOwner() != 0 && !options.watchEnemyShips)
        return;
    if (next->QueryOwner() == 0 && next->QueryAutoPilot() && !options.watchAutoPilot)
        return;
    SelectShip(next, 1);
}

classStarship* classGameScreen::SelectNextShip(int32_t owner, int mark) {
    OVTileMap* map = GameScreenMap();
    if (!map)
        return nullptr;
    classStarship* selected = QuerySelectedShip();
    classStarship* next = nullptr;
    if (selected) {
        next = map->FindNearestTarget(selected, owner, mark);
    } else {
        map->ClearStackMarks(nullptr);
        for (classStarship* ship = map->QueryFirstShip(); ship && !next;
             ship = static_cast<classStarship*>(ship->QueryNext()))
            if (ship->QueryOwner() == owner && ship->IsAwaitingOrders() && !ship->QueryAutoPilot() &&
                !IsTradeShip(ship))
                next = ship;
    }
    if (!next && selected) {
        map->ClearStackMarks(nullptr);
        next = map->FindNearestTarget(selected, owner, mark);
    }
    if (next)
        SelectShip(next, 1);
    return next;
}

classStarship* classGameScreen::FindNextShipWithMoves(int32_t owner) {
    classStarship* previous = QuerySelectedShip();
    classStarship* next = SelectNextShip(owner, 0);
    if (previous && previous->QueryHitPoints() > 0)
        previous->SetMovesLeft(0);
    TurnSequence& turn = QueryTurnSequence();
    if (!next || next == previous) {
        SelectShip(nullptr, 0);
        if (turn.QueryShipUpdateMode() == ShipUpdateMode::Manual) {
            DebugTrace("FindNextShipWithMoves: Set Turn Mode - Auto Pilot \n ");
            turn.SetShipUpdateMode(ShipUpdateMode::AutoPilot);
        } else if (turn.QueryShipUpdateMode() == ShipUpdateMode::AutoPilot) {
            // The mover takes up the auto-pilot ships itself; the player sees the next one.
            SelectNextAutoPilotShip(0);
        }
        next = nullptr;
    } else if (turn.QueryShipUpdateMode() != ShipUpdateMode::Manual && !turn.QueryTurnRequested()) {
        DebugTrace("FindNextShipWithMoves: Set Turn Mode - Manual \n ");
        turn.SetShipUpdateMode(ShipUpdateMode::Manual);
    }
    SetFrameMode(M::kFrameContext);
    return next;
}

// The Find button and Tab: the next own ship that waits for orders, brought into view.
void classGameScreen::FindNextShip() {
    classStarship* previous = QuerySelectedShip();
    classStarship* next = SelectNextShip(0, 1);
    PlayClick(next && next != previous ? "click2" : "Ship_Targeted");
    CentreOnSelectedShip();
    // Where the ship now stands on the screen (the view may stop at the galaxy's edge).
    const classStarship* ship = QuerySelectedShip();
    MWin* map = QuerySectorMap();
    if (ship && map) {
        int16_t sx = 0, sy = 0;
        map->QueryScreenPosition(map->QueryX(), map->QueryY(), &sx, &sy);
        const int32_t x = sx + static_cast<int32_t>(ship->QueryX()) - (viewX_ - QueryViewWidth() / 2);
        const int32_t y = sy + static_cast<int32_t>(ship->QueryY()) - (viewY_ - QueryViewHeight() / 2);
        DebugMessageF("Game screen: Find shows %s at (%d, %d).", ship->QueryName(), int(x), int(y));
    }
}

classStarship* classGameScreen::SelectNextAutoPilotShip(int) {
    OVTileMap* map = GameScreenMap();
    if (!map)
        return nullptr;
    const bool watched = QueryGameOptions().watchAutoPilot && IsMainMapShown();
    classStarship* current = QueryTurnSequence().QueryCurrentShip();
    classStarship* next = nullptr;
    if (!current || current->QueryOwner() != 0) {
        for (classStarship* ship = map->QueryFirstShip(); ship && !next;
             ship = static_cast<classStarship*>(ship->QueryNext()))
            if (ship->QueryOwner() == 0 && ship->QueryAutoPilot() && ship->IsAwaitingOrders() && !IsTradeShip(ship))
                next = ship;
    } else if (!current->QueryAutoPilot() || !current->IsAwaitingOrders()) {
        next = map->FindNearestShipNeedingOrders(current);
    } else {
        next = current;
    }
    if (next && watched) {
        if (next != QuerySelectedShip())
            SelectShip(next, 1);
        else
            KeepSelectedShipInView(1);
    }
    return next;
}

void classGameScreen::BeginPlayerTurn() {
    QueryTurnSequence().MarkStartOfTurn();
    // A troop panel left open over the turn's end closes: its ship may have moved on or be gone.
    if (modes_.panel == classTroopLoadingWin::kPanelMode)
        if (classTroopLoadingWin* panel = QueryTroopLoadingWin())
            panel->Cancel();
    if (!QuerySelectedShip())
        SelectNextShip(0, 0);
    const classStarship* ship = QuerySelectedShip();
    if (ship && ship->QueryOwner() == 0) {
        KeepSelectedShipInView(1);
    } else {
        SelectShip(nullptr, 1);
        if (HasGalaxyMap() && FogOfWar().IsFoggedAtPixel(viewX_, viewY_))
            CentreOnNearestOwnStar();
    }
    Refresh();
}

int classGameScreen::CheckAutoTurnEnd() {
    TurnSequence& turn = QueryTurnSequence();
    const classStarship* ship = QuerySelectedShip();
    // The turn ends by itself only when nothing is left for the player to do: no window in front
    // of the map, the next turn asked for while ships still moved, and the selected ship spent.
    if (!QueryGameOptions().autoTurn || !turn.QueryTurnRequested() || !turn.QueryAutoPilotRequest() || popup_ ||
        IsModalWindowOpen() || turn.QueryStartOfTurn() || !ship || ship->QueryOwner() != 0 || !ship->IsActive() ||
        ship->QueryMovesLeft() > 0)
        return 0;
    turn.SetAutoPilotRequest(0);
    DebugMessage("Game screen: the turn ends by itself.");
    turn.RequestNextTurn();
    return 1;
}

void classGameScreen::CentreOnNearestOwnStar() {
    OVTileMap* map = GameScreenMap();
    SectorMap* sector = QuerySectorMap();
    if (!map || !sector)
        return;
    const int32_t viewColumn = map->PixelToColumn(viewX_), viewRow = map->PixelToRow(viewY_);
    OVObject* nearest = nullptr;
    int32_t best = 0;
    for (OVObject* star = map->QueryFirstStar(); star; star = star->QueryNext()) {
        if (!star->IsActive() || star->QueryOwner() != 0)
            continue;
        const int32_t dx = map->PixelToColumn(static_cast<int32_t>(star->QueryX())) - viewColumn;
        const int32_t dy = map->PixelToRow(static_cast<int32_t>(star->QueryY())) - viewRow;
        const int32_t distance = std::max(std::abs(dx), std::abs(dy));
        if (!nearest || distance < best) {
            nearest = star;
            best = distance;
        }
    }
    if (nearest)
        sector->ScrollToIfNearEdge(static_cast<int32_t>(nearest->QueryX()), static_cast<int32_t>(nearest->QueryY()));
}

int classGameScreen::IsSelectedShipReady() {
    classStarship* ship = QuerySelectedShip();
    if (ship && ship->QueryHitPoints() > 0 && ship->IsActive() && !ship->QuerySentry() && !ship->QueryGuard())
        return 1;
    if (ship)
        SelectShip(nullptr, 1);
    return 0;
}

// The view moves on the user-interface thread only (the ship mover's own thread leaves it).
void classGameScreen::KeepSelectedShipInView(int) {
    const classStarship* ship = QuerySelectedShip();
    if (!ship || !GameScreenMap() || !IsInterfaceThread())
        return;
    const int32_t width = QueryViewWidth(), height = QueryViewHeight();
    const int32_t x = static_cast<int32_t>(ship->QueryX()) - (viewX_ - width / 2);
    const int32_t y = static_cast<int32_t>(ship->QueryY()) - (viewY_ - height / 2);
    if (x >= kViewMargin && x <= width - kViewMargin && y >= kViewMargin && y <= height - kViewMargin)
        return;
    CentreOnSelectedShip();
}

void classGameScreen::CentreOnSelectedShip() {
    if (IsModalWindowOpen() || centring_)
        return;
    // Selecting the next ship brings it into view, which comes back here; when the search hands
    // back a wreck again that would never end, so one round is all it gets.
    centring_ = true;
    const classStarship* ship = QuerySelectedShip();
    if (!ship || ship->QueryHitPoints() < 0)
        ship = SelectNextShip(0, 0);
    if (ship)
        BringIntoView(static_cast<int32_t>(ship->QueryX()), static_cast<int32_t>(ship->QueryY()));
    centring_ = false;
}

int32_t classGameScreen::QueryViewWidth() {
    MWin* map = QueryControl(K::kSectorMap);
    if (!map)
        map = QueryControl(K::kActionWin);
    return map && map->QueryWidth() > 0 ? map->QueryWidth() : kDefaultViewWidth;
}

int32_t classGameScreen::QueryViewHeight() {
    MWin* map = QueryControl(K::kSectorMap);
    if (!map)
        map = QueryControl(K::kActionWin);
    return map && map->QueryHeight() > 0 ? map->QueryHeight() : kDefaultViewHeight;
}
