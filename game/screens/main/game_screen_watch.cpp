// Ships seen moving on the map: the ship mover's ships are selected and followed when the player's
// options watch them ("ShowEnemyShips" for the computers' ships, "ShowHumanShips" for the
// player's own ships on AutoPilot), and a ship steered with the keys keeps the view with it.
#include "engine/core/debug_log.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/event_message.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"
#include "game/shell/game_options.h"

int classGameScreen::IsShipWatched(const classStarship* ship) const {
    if (!ship || !IsMainMapShown())
        return 0;
    const GameOptions& options = QueryGameOptions();
    if (ship->QueryOwner() != 0)
        return options.watchEnemyShips && !ship->QueryHiddenByFog() ? 1 : 0;
    // The player's own orders always show; AutoPilot only when he watches it.
    return !ship->QueryAutoPilot() || options.watchAutoPilot ? 1 : 0;
}

void classGameScreen::WatchMovingShip(classStarship* ship) {
    if (!IsShipWatched(ship))
        return;
    QueryTurnSequence().SelectShip(ship);
    KeepSelectedShipInView(1);
}

void classGameScreen::FollowMovingShip() {
    KeepSelectedShipInView(0);
}

void classGameScreen::FollowSteeredShip() {
    if (!IsInterfaceThread())
        return;
    if (SectorMap* map = QuerySectorMap())
        map->FollowSelectedShip();
}
