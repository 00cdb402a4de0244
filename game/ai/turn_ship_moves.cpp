// The ship mover of a turn: in the player's part it animates the selected ship and moves his ships
// on auto pilot one after the other; in the computer players' part it moves their ships, those
// coming for the player first. A ship the player can watch is animated frame by frame, the others
// move through all their moves at once.
#include "engine/core/debug_log.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/galaxy.h"
#include "game/map/battle_display.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_mover.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "platform/clock.h"

classStarship* TurnSequence::FindPlayerShipAwaitingOrders() const {
    const OVTileMap* map = Map();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() == 0 && ship->IsAwaitingOrders() && !ship->QueryAutoPilot() && !ship->IsTradeShip() &&
            ship->QueryHitPoints() > 0)
            return ship;
    }
    return nullptr;
}

classStarship* TurnSequence::FindNextMover(bool computer) {
    const OVTileMap* map = Map();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        const bool ours = computer ? ship->QueryOwner() != 0 : ship->QueryOwner() == 0 && ship->QueryAutoPilot();
        if (!ours || !ShipMover::CanMove(ship))
            continue;
        auto seen = handled_.find(ship->QuerySerial());
        if (seen != handled_.end() && ship->QueryMovesLeft() >= seen->second)
            continue;
        if (!IsShipSound(ship)) {
            handled_[ship->QuerySerial()] = ship->QueryMovesLeft();
            continue;
        }
        return ship;
    }
    return nullptr;
}

classStarship* TurnSequence::PickNextShipToMove() {
    OVTileMap* map = Map();
    if (!map)
        return nullptr;
    classStarship* ship = nullptr;
    switch (QueryShipUpdateMode()) {
    case ShipUpdateMode::Manual: {
        classStarship* selected = QuerySelectedShip();
        auto seen = selected ? handled_.find(selected->QuerySerial()) : handled_.end();
        if (selected && ShipMover::CanMove(selected) &&
            (seen == handled_.end() || selected->QueryMovesLeft() < seen->second))
            ship = selected;
        break;
    }
    case ShipUpdateMode::AutoPilot:
        ship = FindNextMover(false);
        break;
    case ShipUpdateMode::AIShips:
        while (!ship && !computerQueue_.empty()) {
            classStarship* queued = map->FindShip(computerQueue_.back());
            computerQueue_.pop_back();
            if (queued && ShipMover::CanMove(queued) && !handled_.count(queued->QuerySerial()) && IsShipSound(queued))
                ship = queued;
        }
        if (!ship)
            ship = FindNextMover(true);
        break;
    default:
        break;
    }
    if (ship && !IsShipSound(ship))
        ship = nullptr;
    if (ship) {
        handled_[ship->QuerySerial()] = ship->QueryMovesLeft();
        if (QueryShipUpdateMode() != ShipUpdateMode::Manual && ship->IsMoveWorthShowing()) {
            if (hooks_.watchMovingShip)
                hooks_.watchMovingShip(ship);
            else
                SelectShip(ship);
        }
    }
    return ship;
}

int TurnSequence::MoveCurrentShip(float frameSeconds) {
    OVTileMap* map = Map();
    classStarship* ship = map && currentShip_ != -1 ? map->FindShip(currentShip_) : nullptr;
    if (ship && ship->AnimateStep(frameSeconds)) {
        if (hooks_.followSelectedShip && ship == QuerySelectedShip())
            hooks_.followSelectedShip();
        return 1;
    }
    if (ship)
        ship->SetMoving(0);
    currentTakenUp_ = 0;
    // The player's own selected ship stays the current ship between its moves.
    const classStarship* selected = QuerySelectedShip();
    currentShip_ = selected && selected->QueryOwner() == 0 && QueryShipUpdateMode() != ShipUpdateMode::AIShips
                       ? selected->QuerySerial()
                       : -1;
    return 0;
}

int TurnSequence::SettleRemainingMoves() {
    for (classStarship* ship = FindPlayerShipAwaitingOrders(); ship; ship = FindPlayerShipAwaitingOrders()) {
        if (!options_.loseRemainingMoves) {
            // The player moves the ship or skips it; the turn goes on after that.
            if (QuerySelectedShip() != ship)
                SelectShip(ship);
            ShowSkipButton(1);
            return 0;
        }
        ship->SetMovesLeft(0);
        ship->SyncFleetMovesLeft();
    }
    return 1;
}

void TurnSequence::MoveShipsOneByOne(float frameSeconds) {
    classGalaxy* galaxy = Galaxy();
    OVTileMap* map = Map();
    // The ships wait while a battle is shown, and a new turn begun on the ship-mover thread waits
    // for its autosave and the workers' wake-up.
    if (!galaxy || !map || wakePending_.load() || IsBlockingWindowOpen() || QueryBattleDisplay().IsShowing())
        return;
    // After the game's end nothing moves any more.
    if (galaxy->QueryGameOutcome() != kOutcomeNone && QueryTurnMode() == TurnMode::ModePlayerDone)
        return;
    struct InsideMover {
        int& flag;
        explicit InsideMover(int& f) : flag(f) { flag = 1; }
        ~InsideMover() { flag = 0; }
    } inside(insideMover_);
    if (waitingForWorkers_) {
        if (galaxy->QueryAIPlanningDone() && galaxy->QueryAIThreadDone()) {
            FinishTurn();
        } else if (!waitWarned_ && platform::CurrentClock().QueryTickCount() - waitStart_ >= kWorkerWaitWarningMs) {
            waitWarned_ = 1;
            DebugMessageF("EndTurn: the worker threads have not reported for %u s; the turn waits for them",
                          kWorkerWaitWarningMs / 1000);
        }
        return;
    }
    const ShipUpdateMode mode = QueryShipUpdateMode();
    switch (mode) {
    case ShipUpdateMode::Manual:
        ShowTurnButton(1);
        break;
    case ShipUpdateMode::AutoPilot:
    case ShipUpdateMode::AIShips:
        break;
    case ShipUpdateMode::Done:
        if (!galaxy->QueryAIPlanningDone())
            return;
        if (QueryTurnMode() == TurnMode::ModePlayerDone) {
            DebugTrace("MoveShipsOneByOne: Set Turn Mode - Wait");
            SetShipUpdateMode(ShipUpdateMode::Wait);
            StartTurnEnding();
        } else if ((autoPilotRequest_ && options_.autoTurn) || turnRequested_) {
            RequestNextTurn();
        }
        return;
    default:
        return;
    }
    shipSwitches_ = 0;
    for (;;) {
        if (currentShip_ != -1 && currentTakenUp_) {
            if (MoveCurrentShip(frameSeconds))
                return;
            if (QueryShipUpdateMode() == ShipUpdateMode::Manual)
                return;
        }
        // Let the frame be drawn now and then while many ships move at once. (Counted before the
        // pick: a ship picked and then left would count as handled and miss its moves.)
        if (++shipSwitches_ > kMaxShipSwitches)
            return;
        classStarship* ship = PickNextShipToMove();
        if (!ship)
            break;
        if ((ship->QueryOwner() != 0 || ship->QueryAutoPilot()) && ship->RefreshDestination() && !ship->QueryPath())
            continue;
        if (ship->IsMoveWorthShowing() || ship->QuickMove()) {
            currentShip_ = ship->QuerySerial();
            currentTakenUp_ = 1;
            continue;
        }
        ship->SetMoving(0);
    }
    // No ship is left to move in this mode.
    switch (QueryShipUpdateMode()) {
    case ShipUpdateMode::AIShips:
        DebugTrace("Time to end the turn.\n");
        EndTurn();
        break;
    case ShipUpdateMode::Manual: {
        const classStarship* selected = QuerySelectedShip();
        if (autoPilotRequest_ && (!selected || selected->QueryMovesLeft() <= 0)) {
            DebugTrace("Move Ships: Set Mode Auto Pilot");
            SetShipUpdateMode(ShipUpdateMode::AutoPilot);
        }
        break;
    }
    case ShipUpdateMode::AutoPilot:
        if (QueryTurnMode() != TurnMode::ModePlayer)
            break;
        if (turnRequested_) {
            if (SettleRemainingMoves()) {
                DebugTrace("MoveShipsOneByOne Part 2: Set Turn Mode - Done \n ");
                SetShipUpdateMode(ShipUpdateMode::Done);
            }
        } else if (autoPilotRequest_ && options_.autoTurn) {
            // The ordered ships have moved: the turn ends by itself unless a ship still waits for
            // the player's orders.
            if (FindPlayerShipAwaitingOrders()) {
                SetShipUpdateMode(ShipUpdateMode::Manual);
            } else {
                DebugTrace("MoveShipsOneByOne Part 2: Set Turn Mode - Done \n ");
                SetShipUpdateMode(ShipUpdateMode::Done);
            }
        }
        break;
    default:
        break;
    }
}

void TurnSequence::QueueApproachingComputerShips(int32_t civ) {
    computerQueue_.clear();
    const OVTileMap* map = Map();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() == civ || ship->IsDestroyed() || ship->QueryAttack() == 0 || !ship->IsMarkerOnMap())
            continue;
        const classStarship* targetShip = ship->QueryTargetShip();
        const classStar* targetStar = ship->QueryTargetStar();
        const bool aimsAtCiv =
            (targetShip && targetShip->QueryOwner() == civ) || (targetStar && targetStar->QueryOwner() == civ);
        if (aimsAtCiv && ship->IsWithinMoves(ship->QueryMarkerX(), ship->QueryMarkerY()))
            computerQueue_.push_back(ship->QuerySerial());
    }
}

void TurnSequence::ReleaseComputerShipsFromOrbit() {
    const OVTileMap* map = Map();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() == 0 || !ship->IsInOrbit() || ship->IsDestroyed())
            continue;
        if (ship->QueryTargetStar() == ship->QueryOrbitStar()) {
            if (ship->HasAbility(kShipColonize)) {
                ship->LeaveOrbit();
            } else {
                DebugTrace("AI Ships not cancelling destination when going into orbit.");
                ship->CancelDestination();
            }
        } else if (ship->HasDestination() && ship->IsDestinationInRange()) {
            ship->LeaveOrbit();
        }
    }
}

void MoveTurnShipsInFrame(classGalaxy& galaxy, float frameSeconds) {
    // What the ship-mover thread asked of the screens comes first, after a worker's step if need be.
    if (QueryTurnSequence().QueryPostedScreenCalls() > 0) {
        GalaxyLock hold(galaxy);
        QueryTurnSequence().RunPostedScreenCalls();
    }
    GalaxyTryLock hold(galaxy);
    if (!hold.IsHeld())
        return;
    // A battle being shown is this thread's to advance, whoever moves the ships.
    if (BattleDisplay& battle = QueryBattleDisplay(); battle.IsShowing()) {
        battle.Step(frameSeconds);
        return;
    }
    // With the ship-mover thread running the ships are its alone.
    if (galaxy.QueryShipMoverEnabled() || !galaxy.TryBeginShipMoves())
        return;
    QueryTurnSequence().MoveShipsOneByOne(frameSeconds);
    galaxy.EndShipMoves();
}
