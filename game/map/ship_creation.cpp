// Making ships of a type and the starbase ability codes.
#include "game/map/ship_creation.h"

#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/render/model2d_instance.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

// The ship is made before its model is known to exist, because its sprite is what shows whether
// the model was found.
classStarship* CreateShipFromTypeList(classShipType* types, const char* typeName, OVTileMap* map, int32_t serial,
                                      int32_t owner) {
    classShipType* type = types && typeName ? types->FindInList(typeName) : nullptr;
    if (!type)
        return nullptr;
    // The 16 extra bytes hold the owner number, at most ten digits for 32 bits.
    char model[classStarship::kNameSize + 16];
    // Owner 3 with model "Probe" gives "3Probe". The owner is printed unsigned, so -1 would give
    // "4294967295Probe".
    std::snprintf(model, sizeof(model), "%lu%s", static_cast<unsigned long>(uint32_t(owner)), type->QueryModel());
    classStarship* ship = nullptr;
    if (map) {
        ship = map->CreateShipObject(model);
    } else {
        ship = new classStarship;
        ship->SetModel(model, 0);
    }
    ship->SetIndex(serial);
    ship->CreateFromType(type, owner);
    ship->SetActive(0);
    // No sprite means the owner has no model of its own, so the generic one is tried.
    if (!ship->QuerySprite(0)) {
        char generic[classStarship::kNameSize + 16];
        std::snprintf(generic, sizeof(generic), "35%s", type->QueryModel());
        ship->SetModel(generic, 0);
    }
    // A data set without this ship's pictures still plays: the ship is made and shows nothing.
    if (!ship->QuerySprite(0))
        DebugMessageF("Unable to find ship model named %s", model);
    else if (!ship->IsTradeShip())
        ship->PlayAnimation("Default", Model2DInstance::kLoop, 0);
    // A long type name is cut to fit, losing the number first. The number runs from 0 to 999 and
    // can repeat, so the serial, not the name, identifies a ship.
    char name[classStarship::kNameSize];
    std::snprintf(name, sizeof(name), owner == 0 ? "USS %s %d" : "%s %d", typeName, int(Random() % 1000));
    ship->SetName(name);
    return ship;
}

classStarship* CreateShip(TileMap* mapList, const char* typeName, int32_t civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? CreateShip(*galaxy, mapList, typeName, civilization) : nullptr;
}

classStarship* CreateShip(classGalaxy& galaxy, TileMap* mapList, const char* typeName, int32_t civilization) {
    // The cast gives null both for a missing layer and for one that is not an OVTileMap.
    OVTileMap* map = dynamic_cast<OVTileMap*>(TileMap::FindMap(mapList, "GameLayer"));
    if (!map)
        return nullptr;
    // Taken before the type is looked up, so an unknown type uses up a serial, while a missing
    // layer returns before this and does not.
    const int32_t serial = galaxy.QueryNextShipSerial();
    classStarship* ship = CreateShipFromTypeList(galaxy.QueryFirstShipType(), typeName, map, serial, civilization);
    if (!ship)
        return nullptr;
    AssignHomeStar(galaxy, ship);
    DebugTrace("%s created.\n", ship->QueryName());
    const classCivilization* owner = galaxy.FindCivilization(civilization);
    // Returns before the filling up below, so an unowned ship keeps the values its type gave it.
    if (!owner) {
        ship->SetColour(classStarship::kUnownedColour);
        return ship;
    }
    // Civilization bonuses can lift the maximum above the type's value, as from 10 to 15. Values
    // are only raised here, not lowered.
    const int32_t maxHitPoints = ship->QueryMaxHitPoints();
    if (ship->QueryHitPoints() < maxHitPoints)
        ship->SetHitPoints(maxHitPoints);
    const int32_t speed = ship->QuerySpeed();
    if (ship->QueryMovesLeft() < speed)
        ship->SetMovesLeft(speed);
    ship->SetColour(owner->QueryColour(1));
    return ship;
}

// The code is the name's place in the table plus one, so "Mining" at index 4 gives 5. Reordering
// the table would change the codes; new names belong at the end. The comparison is case-sensitive.
int32_t QueryStarbaseAbility(const char* name) {
    static const char* const kNames[] = {"StarbaseDefense", "AttackAssist",     "Trade",       "Culture",
                                         "Mining",          "ProductionAssist", "ShipDocking", "RepairAssist",
                                         "TerrorStar",      "DefenseAssist",    "SpeedAssist", "SlowEnemies"};
    if (!name)
        return 0;
    for (int32_t i = 0; i < int32_t(sizeof(kNames) / sizeof(kNames[0])); ++i)
        if (std::strcmp(name, kNames[i]) == 0)
            return i + 1;
    return 0;
}
