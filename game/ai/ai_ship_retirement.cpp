// The computer players' yearly clear-out: colony ships left without planets to settle, freighters
// beyond the routes the empire may run, and old warships far weaker than today's best attacker.
#include "game/ai/ai_draw.h"
#include "game/ai/ai_ship_support.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

using namespace ai_ships;

void AIP1::RetireObsoleteShips() {
    const classGalaxy* galaxy = QueryGalaxy();
    const OVTileMap* map = GameMap();
    if (!galaxy || !map)
        return;
    const int32_t self = QueryIndex();
    const int32_t routes = CountTradeRoutes();
    const int32_t allowedRoutes = QueryMaxTradeRoutes();
    const classShipType* attacker = nullptr;
    // Turns the cached design id for role 2 into its ship type. A negative id skips the search and
    // leaves attacker null, which spares the ships of the default case below.
    for (const classShipType* type = galaxy->QueryFirstShipType(); type && QueryBestDesign(2) >= 0;
         type = type->QueryNext())
        if (type->QueryID() == QueryBestDesign(2))
            attacker = type;
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() != self || ship->IsDestroyed())
            continue;
        switch (ship->QueryAIRole()) {
        // Ships in these roles are never retired here, however weak they are.
        case 1:
        case 2:
        case 3:
        case 5:
        case 10:
            break;
        case 7:
            // The draw is taken only when no planet waits for a colony ship, and a ship in orbit
            // is kept even when the draw is 2.
            if (QueryShipPlan(kShipPlanTargetPlanets) == 0 && DrawAIBelow(50) == 2 && !ship->IsInOrbit())
                ship->Destroy(0);
            break;
        case 8:
            if (routes > allowedRoutes)
                ship->Destroy(0);
            break;
        default:
            // Doubled attack must be strictly below the best attacker's: against 12, a ship with 5
            // may go and one with 6 stays. Even then it goes only on a draw of 1 from 0 to 4,
            // which spreads the losses over several runs.
            if (attacker && !IsDecoration(ship) && 2 * ship->QueryAttack() < attacker->QueryAttack() &&
                DrawAIBelow(5) == 1)
                ship->Destroy(0);
            break;
        }
    }
}
