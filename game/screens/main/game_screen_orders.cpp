// The orders the game screen's keys give the selected ship: giving up its moves, Sentry and
// Guard, disbanding, centring, starbases, fleets and the standing orders. Only the player's own
// ships take orders.
#include "engine/core/debug_log.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/troop_loading_win.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

using C = GameScreenCommand;

constexpr uint32_t kConstructor = 0x40, kSurvey = 0x20, kAttacker = 0x100;

} // namespace

classStarship* classGameScreen::QueryOwnSelectedShip() const {
    classStarship* ship = QuerySelectedShip();
    return ship && ship->QueryOwner() == 0 ? ship : nullptr;
}

// Space and the Skip button: the selected ship (its whole fleet) gives up its moves and the next
// ship that waits for orders comes up.
void classGameScreen::SkipSelectedShip() {
    TurnSequence& turn = QueryTurnSequence();
    if (!GameScreenMap() || turn.QueryTurnMode() != TurnMode::ModePlayer)
        return;
    classStarship* ship = QueryOwnSelectedShip();
    if (ship) {
        if (ship->QueryFleet() != -1)
            GameScreenMap()->SetFleetMoves(ship->QueryFleet(), 0);
        else
            ship->SetMovesLeft(0);
    }
    const bool requested = turn.QueryTurnRequested() || !ship;
    ShowSkipButton(0);
    FindNextShipWithMoves(0);
    KeepSelectedShipInView(1);
    if (!requested || !QuerySelectedShip())
        turn.SetAutoPilotRequest(1);
    UpdateStackedShips();
}

void classGameScreen::SentrySelectedShip(int guard) {
    OVTileMap* map = GameScreenMap();
    classStarship* ship = QueryOwnSelectedShip();
    if (!map || !ship)
        return;
    if (ship->QueryFleet() == -1) {
        ship->CancelDestination();
        if (guard)
            ship->SetGuard(1);
        else
            ship->SetSentry(1);
    } else if (guard) {
        map->SetFleetGuard(1, ship->QueryFleet());
    } else {
        map->SetFleetSentry(1, ship->QueryFleet());
    }
    DebugMessageF("Game screen: %s stands on %s.", ship->QueryName(), guard ? "Guard" : "Sentry");
    QueryTurnSequence().SetAutoPilotRequest(1);
    FindNextShipWithMoves(0);
    KeepSelectedShipInView(1);
}

// The message dialog's answer to the D key: the ship, still the player's and alive, is destroyed.
void classGameScreen::DisbandShip(classStarship* ship) {
    if (!GameScreenMap() || !ship || ship->QueryOwner() != 0 || ship->QueryHitPoints() < 1)
        return;
    if (ship == QuerySelectedShip())
        FindNextShipWithMoves(0);
    ship->Destroy(0);
    if (QuerySelectedShip() == ship)
        SelectShip(nullptr, 0);
    KeepSelectedShipInView(1);
    QueryTurnSequence().SetAutoPilotRequest(1);
}

// B: a constructor upgrades the starbase on its square or builds one, asking first when the
// options say so.
void classGameScreen::BuildOrUpgradeStarbase() {
    OVTileMap* map = GameScreenMap();
    classStarship* ship = QueryOwnSelectedShip();
    if (map && ship && ship->QueryStarbase()) {
        OpenFromGameScreen(QueryGameScreenOpeners().starbaseUpgrade, "The starbase upgrade window");
        return;
    }
    if (!map || !ship || !(ship->QueryAbilities() & kConstructor))
        return;
    int32_t n = 1;
    classStarship* starbase = map->FindStarbaseAt(ship->QueryPosition(), &n, 0, OVObject::kInterfaceSearch);
    const GameOptions& options = QueryGameOptions();
    if (starbase) {
        if (options.promptToUpgradeStarbase)
            DialogUpgradeStarbase(ship, starbase);
        else
            starbase->UpgradeStarbase(ship);
    } else if (options.promptToBuildStarbase) {
        DialogBuildStarbase(ship);
    } else {
        ship->BuildStarbase(nullptr);
    }
}

// A, T, W and R: the standing orders, carried out at once; a ship that got a destination but no
// path plans it again.
void classGameScreen::GiveStandingOrder(uint32_t command) {
    classStarship* ship = QueryOwnSelectedShip();
    if (!ship)
        return;
    switch (command) {
    case C::kAutoSurvey:
        if (!(ship->QueryAbilities() & kSurvey))
            return;
        ship->SetAutoSurvey(1);
        ship->SetAutoAttack(0);
        ship->SetSectorSweep(0);
        ship->SetGuard(0);
        ship->SetSentry(0);
        break;
    case C::kAutoAttack:
        if (!(ship->QueryAbilities() & kAttacker))
            return;
        ship->SetAutoAttack(1);
        ship->SetAutoSurvey(0);
        ship->SetSectorSweep(0);
        ship->SetGuard(0);
        ship->SetSentry(0);
        break;
    case C::kSectorSweep:
        ship->StartSectorSweep(ship->QuerySectorKey());
        ship->SetAutoSurvey(0);
        ship->SetAutoAttack(0);
        ship->SetGuard(0);
        ship->SetSentry(0);
        break;
    case C::kAutoRetreat:
        ship->SetAutoRetreat(1);
        break;
    default:
        return;
    }
    ship->RunStandingOrders();
    if (ship->HasDestination() && !ship->QueryPath())
        ship->ReplotDestination(1);
}

// The key map "GameScr": its commands while the screen shows.
void classGameScreen::KeyCommand(uint32_t command, int down) {
    if (down != 1 || QueryHidden())
        return;
    switch (command) {
    case C::kTurn: {
        // Enter loads the troop panel's ship, not the turn's end.
        if (modes_.panel == classTroopLoadingWin::kPanelMode)
            break;
        const ShipUpdateMode mode = QueryTurnSequence().QueryShipUpdateMode();
        if (mode == ShipUpdateMode::Manual || mode == ShipUpdateMode::AutoPilot || !QueryGameOptions().autoTurn)
            TurnButtonPressed();
        break;
    }
    case C::kFind:
        FindNextShip();
        break;
    case C::kSkip:
        SkipSelectedShip();
        break;
    case C::kDisband:
        if (classStarship* ship = QueryOwnSelectedShip())
            DialogDeleteShip(ship);
        break;
    case C::kSentry:
        SentrySelectedShip(0);
        break;
    case C::kGuard:
        SentrySelectedShip(1);
        break;
    case C::kCentre:
        CentreOnSelectedShip();
        break;
    case C::kStarbase:
        BuildOrUpgradeStarbase();
        break;
    case C::kFleet:
        JoinFleet();
        break;
    case C::kBreakFleet:
        BreakFleet();
        break;
    case C::kAutoSurvey:
    case C::kAutoAttack:
    case C::kSectorSweep:
    case C::kAutoRetreat:
        GiveStandingOrder(command);
        break;
    default:
        break;
    }
}
