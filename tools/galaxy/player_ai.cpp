#include "tools/galaxy/player_ai.h"

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/arrival_hooks.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace galaxy_tool {

namespace {

constexpr int32_t kPlayer = 0;

struct PlayerAI {
    const char* name;
    int32_t raceCode;
};

constexpr PlayerAI kPlayerAIs[] = {{"AIP1", 1}, {"AIVorlash", 7}, {"AIQuorin", 8}, {"AISelvarin", 9}, {"AIBrelith", 10}};

classCivilization* ComputerPlayedPlayer(const classGalaxy& galaxy) {
    classCivilization* player = galaxy.FindCivilization(kPlayer);
    return player && player->QueryRaceCode() != 0 ? player : nullptr;
}

// The planet the computer player sent the ship to, as its own empires' ships settle.
void SettleTargetPlanet(classStarship* ship, classStar*) {
    classGalaxy* galaxy = QueryGalaxy();
    if (galaxy && ship && ship->QueryTargetPlanet())
        FoundColonyFromShip(*galaxy, ship->QueryTargetPlanet(), ship);
}

// The player's ships, which the program leaves to his orders, are given to the computer player.
void HandShipsToComputer() {
    const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext())
        if (ship->QueryOwner() == kPlayer && !ship->IsDestroyed())
            ship->SetAIControlled(1);
}

// The player's ships move by themselves, in the program's autopilot, and leave the orbit for the
// destinations their computer player gave them, as the turn releases the computer players' ships.
void PutShipsOnAutopilot() {
    const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() != kPlayer || ship->IsDestroyed())
            continue;
        ship->SetAutoPilot(1);
        if (!ship->IsInOrbit())
            continue;
        if (ship->QueryTargetStar() == ship->QueryOrbitStar() ? ship->HasAbility(kShipColonize) != 0
                                                               : ship->HasDestination() && ship->IsDestinationInRange())
            ship->LeaveOrbit();
    }
}

} // namespace

int32_t PlayerAIRaceCode(const std::string& name) {
    for (const PlayerAI& ai : kPlayerAIs)
        if (name == ai.name)
            return ai.raceCode;
    return 0;
}

bool PlanComputerPlayedPlayer(classGalaxy& galaxy) {
    classCivilization* player = ComputerPlayedPlayer(galaxy);
    if (!player)
        return false;
    if (player->QueryEliminated())
        return true;
    player->PlanDiplomacy();
    if (player->QueryEliminated())
        return true;
    player->PlanEmpire();
    HandShipsToComputer();
    player->DirectShips();
    PutShipsOnAutopilot();
    player->PlanProduction();
    return true;
}

void InstallComputerPlayedPlayer(const classGalaxy& galaxy) {
    ArrivalHooks arrival = QueryArrivalHooks();
    if (ComputerPlayedPlayer(galaxy))
        arrival.choosePlanet = &SettleTargetPlanet;
    else if (arrival.choosePlanet == &SettleTargetPlanet)
        arrival.choosePlanet = nullptr;
    SetArrivalHooks(arrival);
}

} // namespace galaxy_tool
