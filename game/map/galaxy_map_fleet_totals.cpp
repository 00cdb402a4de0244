// The galaxy map's answers about whole fleets of an empire and the ships the empires' own rules
// act on: military strength, maintenance, the ships cleared from an orbit, destroyed on
// surrender or sent on their standing orders, and the starbases' share of a route's trade.
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

// A starbase whose TerrorStar modules add up to this is a battle station and counts as a fleet.
constexpr int32_t kTerrorStarTotal = 100;
constexpr int32_t kTerrorStarStrength = 25;

} // namespace

int32_t GalaxyMap::CalcMilitaryStrength(int32_t civilization) {
    const OVTileMap* map = QueryGameMap();
    int32_t strength = 0;
    for (const classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() != civilization || !ship->IsActive())
            continue;
        const classStarbase* base = ship->QueryStarbase();
        if (base && base->SumAbility("TerrorStar") == kTerrorStarTotal)
            strength += kTerrorStarStrength;
        else if (ship->HasAbility(kShipMissile))
            strength += ship->QueryDefense() / 10 + ship->QueryAttack() / 8;
        else
            strength += ship->QueryDefense() / 10 + ship->QueryAttack();
    }
    return strength;
}

int32_t GalaxyMap::CalcShipMaintenance(int32_t civilization) {
    const OVTileMap* map = QueryGameMap();
    int32_t sum = 0;
    for (const classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() == civilization && ship->IsActive() && !ship->IsDestroyed() && ship->QueryShipType())
            sum += ship->QueryShipType()->QueryMaintenance();
    }
    return sum;
}

void GalaxyMap::DestroyOrbitingShips(classStar* star, int32_t mission) {
    if (!star)
        return;
    for (int32_t slot = 0; slot < classStar::kOrbitSlots; ++slot) {
        classStarship* ship = star->QueryOrbitingShip(slot);
        if (ship && ship->QueryAIMission() == mission)
            ship->Destroy(0);
    }
}

void GalaxyMap::DestroyShip(classStarship* ship, int32_t orderCode) {
    if (!ship)
        return;
    if (orderCode != -1)
        ship->SetPlayerOrder(orderCode);
    ship->Destroy(0);
}

void GalaxyMap::RunStandingOrder(classStarship* ship) {
    if (ship)
        ship->RunStandingOrders();
}

int32_t GalaxyMap::QueryShipTradeAssist(const classStarship* ship, int32_t amount) {
    return ship ? ship->QueryTradeAssist(amount) : 0;
}

void GalaxyMap::ShowEventPicture(const char* picture, const char* text) {
    QueryStarViewLinks().ShowEventPicture(picture, text);
}
