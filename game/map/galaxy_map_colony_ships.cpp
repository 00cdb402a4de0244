// The galaxy map's answers about the ships the colonies build and the ship counts of the
// computer players.
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

int32_t GalaxyMap::QueryNumFreeOrbitSlots(const classStar* star) {
    return star ? star->QueryNumFreeOrbitSlots() : 0;
}

// Makes a ship of the named design at the star, but not yet in its orbit: it stays inactive until
// it is placed, so IsShipPlaced answers 0 for it. Null, with nothing created, when the galaxy,
// map, star or design is missing.
classStarship* GalaxyMap::BuildColonyShip(const char* design, int32_t owner, classColony* colony, classStar* star) {
    classGalaxy* galaxy = QueryGalaxy();
    OVTileMap* map = QueryGameMap();
    classShipType* type = galaxy ? galaxy->FindShipTypeByName(design) : nullptr;
    if (!map || !star || !type)
        return nullptr;
    classStarship* ship = map->CreateShipObject(type->model);
    ship->CreateFromType(type, owner);
    // The ship gets its type and position before it is indexed on the map.
    ship->MoveTo(star->QueryPosition());
    map->IndexShip(ship);
    ship->SetActive(0);
    ship->SetBuildingColony(colony);
    ship->SetHomeStar(star);
    // A computer player's new ship is one it manages: its missions follow from its role.
    ship->SetAIControlled(owner != 0 ? 1 : 0);
    return ship;
}

// Without a star the answer is 1, where most lookups here give 0 or -1.
int32_t GalaxyMap::EnterOrbit(classStar* star, classStarship* ship) {
    return star ? star->EnterOrbit(ship) : 1;
}

// Being in orbit is enough, even for an inactive ship. No ship counts as not placed.
int32_t GalaxyMap::IsShipPlaced(const classStarship* ship) {
    return ship && (ship->IsInOrbit() || ship->IsActive()) ? 1 : 0;
}

// No ship gives an empty string, not null, so the result can be compared or printed directly.
const char* GalaxyMap::QueryShipClassName(const classStarship* ship) {
    return ship ? ship->QueryTypeName() : "";
}

const char* GalaxyMap::QueryShipTypeName(const classStarship* ship) {
    return ship ? ship->QueryTypeName() : "";
}

void GalaxyMap::DestroyFreighter(classStarship* ship) {
    if (!ship)
        return;
    // Has to come before Destroy, which would otherwise find the counter below its limit.
    ship->SetResetCounter(9);
    ship->Destroy(0);
}

const char* GalaxyMap::QueryShipName(const classStarship* ship) {
    return ship ? ship->QueryName() : "";
}

int32_t GalaxyMap::QueryShipTypeId(const classStarship* ship) {
    return ship ? ship->QueryTypeID() : -1;
}

void GalaxyMap::SetShipAIRole(classStarship* ship, int32_t role) {
    if (ship)
        ship->SetAIRole(role);
}

void GalaxyMap::UpdateStarIcons(classStar* star) {
    if (star)
        star->UpdateIcons();
}

// Ships do not have to be active to count, so those in orbit or still waiting for a slot are
// included. Wrecks without hit points are not. Without a map the loop does not start and the count
// is 0.
int32_t GalaxyMap::CountTroopShips(int32_t civilization) {
    const OVTileMap* map = QueryGameMap();
    int32_t count = 0;
    for (const classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() == civilization && ship->QueryHitPoints() > 0 && ship->HasAbility(kShipTroops))
            ++count;
    }
    return count;
}

// Fleet records are updated before the sensors are collected from the same map, and the fog is
// then rebuilt from those sensors. Without a map the fog stays as it is.
void GalaxyMap::RebuildPlayerSight() {
    OVTileMap* map = QueryGameMap();
    if (!map)
        return;
    map->UpdateFleetRecords();
    FogOfWar().Rebuild(CollectPlayerSensors(map));
}
