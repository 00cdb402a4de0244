/*
 * Moves ships one at a time, a slice of time per frame. The mover remembers the serial of the ship
 * being animated and the serials finished in this pass; Reset clears both for a new pass. Frame
 * can be driven by the galaxy's mover thread, by the game's own frame or by MoveTurn, which runs
 * it until no more moves are used. The first two take the galaxy lock and the ship-move claim,
 * because they share one mover.
 */
#include "game/map/ship_mover.h"

#include <atomic>

#include "game/empire/galaxy.h"
#include "game/map/battle_display.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

// Trade ships may move while inactive; other ships must be active.
int ShipMover::CanMove(const classStarship* ship) {
    return ship && (ship->IsActive() || ship->IsTradeShip()) && !ship->IsDestroyed() && ship->QueryHitPoints() >= 0 &&
                   ship->QueryMovesLeft() > 0 && !ship->QuerySentry() && !ship->QueryGuard() &&
                   (ship->HasDestination() || ship->QueryPath())
               ? 1
               : 0;
}

void ShipMover::Reset() {
    current_ = -1;
    done_.clear();
}

int ShipMover::Frame(OVTileMap* map, float dt) {
    if (!map)
        return 0;
    // The ships wait while a battle is shown.
    if (QueryBattleDisplay().IsShowing())
        return 1;
    if (current_ != -1) {
        // Looked up by serial each frame, because the ship may have gone since the last one.
        classStarship* ship = map->FindShip(current_);
        if (ship && ship->AnimateStep(dt))
            return 1;
        if (ship)
            ship->SetMoving(0);
        // Finished for this pass. The search below goes on in the same frame, so no frame is lost
        // between ships.
        done_.insert(current_);
        current_ = -1;
    }
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (done_.count(ship->QuerySerial()) || !CanMove(ship))
            continue;
        // Marked before it tries, so a ship that gets nowhere is not tried again in this pass.
        done_.insert(ship->QuerySerial());
        if ((ship->QueryOwner() != 0 || ship->QueryAutoPilot()) && ship->RefreshDestination() && !ship->QueryPath())
            continue;
        if (ship->IsMoveWorthShowing() || ship->QuickMove()) {
            // The step goes on over the next frames, so the ship is unfinished again until its
            // animation ends above.
            done_.erase(ship->QuerySerial());
            current_ = ship->QuerySerial();
            return 1;
        }
        ship->SetMoving(0);
    }
    return 0;
}

int32_t ShipMover::MoveTurn(OVTileMap* map, float dt) {
    if (!map)
        return 0;
    auto movesLeft = [map] {
        // Negative moves count as 0, so one ship's debt does not hide the moves another has left.
        int64_t sum = 0;
        for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext())
            sum += ship->QueryMovesLeft() > 0 ? ship->QueryMovesLeft() : 0;
        return sum;
    };
    const int64_t before = movesLeft();
    // Each pass gives every ship a new chance, as one may have cleared another's way. If 5 moves
    // fall to 2 and the next pass leaves 2, the loop ends and 3 is returned.
    for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
        const int64_t start = movesLeft();
        Reset();
        // The limit matters while a battle is shown, as Frame then returns 1 without moving
        // anything.
        for (int32_t frame = 0; frame < kMaxFrames && Frame(map, dt); ++frame) {
        }
        if (movesLeft() == start)
            break;
    }
    Reset();
    return int32_t(before - movesLeft());
}

ShipMover& QueryShipMover() {
    static ShipMover mover;
    return mover;
}

namespace {

// Atomic, because the mover thread reads it while another thread may set it.
std::atomic<OVTileMap*> g_moverMap{nullptr};

} // namespace

void SetShipMoverMap(OVTileMap* map) {
    g_moverMap.store(map);
}

void MoveShipsOnMoverThread(classGalaxy* galaxy) {
    if (!galaxy)
        return;
    // The lock keeps the workers' steps and the user-interface thread's reads out; a stop request
    // ends the wait for it.
    GalaxyWorkerLock hold(*galaxy);
    // Once the claim succeeds, EndShipMoves must follow, or later claims could not be told from a
    // move still running.
    if (!hold.IsHeld() || !galaxy->TryBeginShipMoves())
        return;
    OVTileMap* map = g_moverMap.load();
    // Without a map set, the galaxy's game map is used.
    QueryShipMover().Frame(map ? map : QueryGalaxyMap().QueryGameMap(), ShipMover::kThreadFrameSeconds);
    galaxy->EndShipMoves();
}

int MoveShipsInFrame(classGalaxy& galaxy, OVTileMap* map, float dt) {
    // Does not wait for the lock: a frame that cannot get it moves nothing.
    GalaxyTryLock hold(galaxy);
    if (!hold.IsHeld())
        return 0;
    BattleDisplay& battle = QueryBattleDisplay();
    // The battle advances here, before the ship-move claim, since the ships stand still meanwhile.
    if (battle.IsShowing()) {
        battle.Step(dt);
        return 1;
    }
    if (!galaxy.TryBeginShipMoves())
        return 0;
    const int moving = QueryShipMover().Frame(map, dt);
    galaxy.EndShipMoves();
    return moving;
}

void InstallShipMover() {
    // Starts from the current steps and replaces one, so the other workers keep theirs.
    GalaxyWorkerSteps steps = classGalaxy::QueryWorkerSteps();
    steps.moveShips = &MoveShipsOnMoverThread;
    classGalaxy::SetWorkerSteps(steps);
}
