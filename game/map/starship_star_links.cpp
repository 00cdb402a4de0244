/*
 * Answers the star code's questions about ships by handing each one on to the ship, and carries
 * out the changes stars ask for in orbit, owner, home or destination. Queries take a null ship and
 * give a neutral value, while calls such as EnterOrbit, LeaveOrbit and ChangeOwner use the ship
 * unchecked. Fleet lookups and kills work on the ship's own map when it has one; the walks over
 * many ships start from the installed map or the galaxy map's game layer.
 */
#include "game/map/starship_star_links.h"

#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

// The one owner whose ships feed the sensor circles here.
constexpr int32_t kPlayer = 0;

} // namespace

StarshipStarLinks& QueryStarshipStarLinks() {
    static StarshipStarLinks links;
    return links;
}

// The ship's own map comes first, so its fleet is looked up where it stands. A null ship, or one
// on no map, falls back to map_ and then to the galaxy map. The result can be null, so callers
// test it.
OVTileMap* StarshipStarLinks::Map(const classStarship* ship) const {
    if (ship && ship->QueryOwnerMap())
        return ship->QueryOwnerMap();
    return map_ ? map_ : QueryGalaxyMap().QueryGameMap();
}

int32_t StarshipStarLinks::QueryHitPoints(const classStarship* ship) {
    return ship ? ship->QueryHitPoints() : 0;
}

float StarshipStarLinks::QueryAttack(const classStarship* ship) {
    return ship ? float(ship->QueryAttack()) : 0.0f;
}

float StarshipStarLinks::QueryDefense(const classStarship* ship) {
    return ship ? float(ship->QueryDefense()) : 0.0f;
}

int StarshipStarLinks::HasAbility(const classStarship* ship, uint32_t mask) {
    return ship ? ship->HasAbility(mask) : 0;
}

// No ship gives -1 rather than 0, since 0 would read as the player.
int32_t StarshipStarLinks::QueryOwner(const classStarship* ship) {
    return ship ? ship->QueryOwner() : -1;
}

int32_t StarshipStarLinks::QueryTroops(const classStarship* ship) {
    return ship ? ship->QueryTroops() : 0;
}

// A ship marked destroyed counts as inactive even while its active flag is still set.
int StarshipStarLinks::IsActive(const classStarship* ship) {
    return ship && ship->IsActive() && !ship->IsDestroyed() ? 1 : 0;
}

int StarshipStarLinks::IsSelected(const classStarship* ship) {
    return ship ? ship->IsSelected() : 0;
}

int StarshipStarLinks::IsStarbase(const classStarship* ship) {
    return ship ? ship->IsStarbase() : 0;
}

void StarshipStarLinks::QuerySector(const classStarship* ship, int32_t* x, int32_t* y) {
    *x = ship ? ship->QuerySectorX() : -1;
    *y = ship ? ship->QuerySectorY() : -1;
}

classStar* StarshipStarLinks::QueryDestinationStar(const classStarship* ship) {
    return ship ? ship->QueryTargetStar() : nullptr;
}

classStar* StarshipStarLinks::QueryHomeStar(const classStarship* ship) {
    return ship ? ship->QueryHomeStar() : nullptr;
}

void StarshipStarLinks::SetHomeStar(classStarship* ship, classStar* star) {
    if (ship)
        ship->SetHomeStar(star);
}

// Mates are found by fleet number in the map's index, leaving out the ship itself and wrecks. A
// fleet below 0 means none and gives an empty list.
std::vector<classStarship*> StarshipStarLinks::QueryFleetMates(classStarship* ship) {
    std::vector<classStarship*> mates;
    const OVTileMap* map = Map(ship);
    if (!ship || !map || ship->QueryFleet() < 0)
        return mates;
    auto [first, last] = map->QueryFleetIndex().equal_range(ship->QueryFleet());
    for (auto it = first; it != last; ++it)
        if (it->second != ship && !it->second->IsDestroyed())
            mates.push_back(it->second);
    return mates;
}

// The star and slot are recorded before the orbit is set, and troops unload last, once the ship no
// longer has a destination.
void StarshipStarLinks::EnterOrbit(classStarship* ship, classStar* star, int32_t slot) {
    ship->SetOrbitStar(star, slot);
    ship->SetOrbit(star);
    ship->CancelDestination();
    ship->UnloadTroops(star);
}

void StarshipStarLinks::LeaveOrbit(classStarship* ship, classStar* star) {
    // A ship being destroyed only lets go of the star.
    if (ship->IsDestroyed() || ship->QueryHitPoints() <= 0 || ship->QueryOrbitStar() != star) {
        // Only a living ship that records this very star goes on to SetOrbit.
        ship->SetOrbitStar(nullptr, -1);
        return;
    }
    ship->SetOrbit(nullptr);
}

void StarshipStarLinks::CancelDestination(classStarship* ship) {
    ship->CancelDestination();
}

void StarshipStarLinks::CancelFleetDestination(classStarship* ship) {
    // The mates' list never holds the ship itself, hence the separate call after the loop.
    for (classStarship* mate : QueryFleetMates(ship))
        mate->CancelDestination();
    ship->CancelDestination();
}

void StarshipStarLinks::ChangeOwner(classStarship* ship, int32_t owner) {
    ship->ChangeOwner(owner);
}

void StarshipStarLinks::Kill(classStarship* ship) {
    OVTileMap* map = Map(ship);
    if (!map)
        return;
    // A player's ship going down with its star takes its sensor circle along.
    if (ship->QueryOwner() == kPlayer)
        ship->UpdateSensorFog(1);
    map->KillShip(ship);
}

void StarshipStarLinks::Destroy(classStarship* ship) {
    if (ship)
        ship->Destroy(0);
}

// Entries are appended, so what the caller's list already holds stays. Each circle uses the
// fleet's sensor range.
void StarshipStarLinks::CollectPlayerSensors(std::vector<FogSensor>* sensors) {
    ForEachShip([&](classStarship* ship) {
        if (ship->QueryOwner() == kPlayer && ship->IsActive() && !ship->IsDestroyed())
            sensors->push_back({ship->QueryTileX(), ship->QueryTileY(), ship->QueryFleetSensorRange()});
    });
}

void StarshipStarLinks::ForgetBuildingColony(classStarship* ship, int32_t colony) {
    if (ship)
        ship->ForgetBuildingColony(colony);
}

void StarshipStarLinks::ForEachShip(const std::function<void(classStarship*)>& visit) {
    const OVTileMap* map = Map(nullptr);
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship;) {
        // The next ship is read before the visit, so the visitor may remove the ship it is given,
        // but not the one after it.
        classStarship* next = static_cast<classStarship*>(ship->QueryNext());
        visit(ship);
        ship = next;
    }
}

void StarshipStarLinks::ForEachShipInSector(uint32_t sectorKey, const std::function<void(classStarship*)>& visit) {
    const OVTileMap* map = Map(nullptr);
    if (!map)
        return;
    auto [first, last] = map->QueryShipIndex().equal_range(sectorKey);
    // The matches are copied first because a visitor may move a ship to another sector, and
    // changing the index would upset a walk over it. Ships still waiting in the copy must outlive
    // the earlier visits.
    std::vector<OVObject*> ships;
    for (auto it = first; it != last; ++it)
        ships.push_back(it->second);
    for (OVObject* object : ships)
        visit(static_cast<classStarship*>(object));
}
