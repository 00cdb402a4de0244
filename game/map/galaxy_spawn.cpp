// New objects for a running game: a ship next to a star, a random ship and a random anomaly for
// the random events, and the texts that describe new civilizations.
#include "game/map/galaxy_spawn.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/anomaly.h"
#include "game/map/galaxy_map.h"
#include "game/map/ship_creation.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/anomaly_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"

namespace {

// Ships a random event may hand out: cheap, and none of the colony, trade, troop, survey,
// starbase, missile, bombard or detonate abilities.
constexpr int32_t kMostRandomShipCost = 120;
// The bits combine to 0xE67, and a type sharing a single one of them is rejected.
constexpr uint32_t kExcludedAbilities = 0x4 | 0x1 | 0x800 | 0x400 | 0x2 | 0x40 | 0x200 | 0x20;
// Random draws before the types are taken in list order.
constexpr int32_t kRandomShipDraws = 1000;

// The cost limit is inclusive: 120 passes and 121 does not. Null is accepted as input and
// rejected, so callers can pass a lookup result straight in. The model test is a case-sensitive
// prefix match on its first seven characters.
bool IsRandomShipType(const classShipType* type) {
    if (!type || type->QueryCost() > kMostRandomShipCost || type->QueryID() == classShipType::QueryStarbaseID())
        return false;
    uint32_t abilities = 0;
    type->QueryAbilities(&abilities);
    return (abilities & kExcludedAbilities) == 0 && std::strncmp(type->QueryModel(), "Monster", 7) != 0;
}

// Does no bounds check of its own, so the square must be known to lie inside the map.
int IsSquareMarked(const OVTileMap* map, int32_t x, int32_t y) {
    return (map->QuerySquare(x, y)[0] & TileMap::kMarkMask) ? 1 : 0;
}

} // namespace

// Tries up to eight neighbours column by column. For a star at (10, 10) the order is (9, 9), (9,
// 10), (9, 11), (10, 9), (10, 11), (11, 9), (11, 10), (11, 11). Without a ship, star or game map
// nothing happens.
void PlaceShipNearStar(classStarship* ship, classStar* star) {
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    if (!ship || !star || !map)
        return;
    const int32_t sx = star->QueryTileX();
    const int32_t sy = star->QueryTileY();
    for (int32_t x = sx - 1; x <= sx + 1; ++x) {
        for (int32_t y = sy - 1; y <= sy + 1; ++y) {
            // The order matters: the inside test has to come before the mark is read, because a
            // star at the map's edge has neighbours beyond it.
            if ((x == sx && y == sy) || !map->IsInside(x, y) || IsSquareMarked(map, x, y))
                continue;
            ship->PlaceAtSquare(x, y);
            ship->UpdateSectorIndex();
            // This mark is what the search above reads, so a second ship set down by the same star
            // moves on to another square.
            map->QuerySquare(x, y)[0] |= TileMap::kMarkMask;
            return;
        }
    }
    DebugTrace("Error. No available spaces around star.\n");
    DebugMessage("Error. No available spaces around star.");
    star->EnterOrbit(ship);
}

classStarship* CreateShipOfType(classGalaxy& galaxy, const char* typeName, int32_t civilization) {
    return CreateShip(galaxy, QueryGalaxyMap().Layers().QueryFirst(), typeName, civilization);
}

// Works in two stages: random draws first, then a walk through the type list. The walk makes the
// result certain, since a null choice after it means that no listed type is fit, not that the
// draws were unlucky.
classStarship* CreateRandomShip(classGalaxy& galaxy, int32_t civilization) {
    const TypeDatabase& types = galaxy.QueryTypes();
    const int32_t count = types.QueryShipTypeCount();
    if (count <= 0)
        return nullptr;
    const classShipType* chosen = nullptr;
    for (int32_t draw = 0; draw < kRandomShipDraws && !chosen; ++draw) {
        // The check for a positive count above keeps this modulo from dividing by zero. An id
        // without a type needs no separate test, as the filter turns null away.
        const classShipType* type = types.FindShipType(Random() % count);
        if (IsRandomShipType(type))
            chosen = type;
    }
    for (const classShipType* type = types.QueryFirstShipType(); type && !chosen; type = type->QueryNext()) {
        if (IsRandomShipType(type))
            chosen = type;
    }
    if (!chosen) {
        DebugMessage("No ship type is fit for a random ship");
        return nullptr;
    }
    return CreateShipOfType(galaxy, chosen->QueryRecordName(), civilization);
}

// Slot and square are both settled before anything is created, so a full table or a map without a
// free square leaves the galaxy unchanged.
void SpawnRandomAnomaly(classGalaxy& galaxy) {
    if (Random() % 10 != 5)
        return;
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    const int32_t typeCount = galaxy.QueryTypes().QueryAnomalyTypeCount();
    if (!map || typeCount <= 0)
        return;
    int32_t slot = 0;
    // Stops at the first empty slot; reaching the count means that the table is full.
    while (slot < galaxy.QueryAnomalyCount() && galaxy.QueryAnomaly(slot))
        ++slot;
    if (slot >= galaxy.QueryAnomalyCount())
        return;
    // Both coordinates are drawn from the width, so the map is taken to be square. The free-square
    // check receives them by address, and the values it leaves are the ones used for the position.
    int32_t x = Random() % galaxy.QueryMapSquareWidth();
    int32_t y = Random() % galaxy.QueryMapSquareWidth();
    if (!map->CheckSquareFree(&x, &y))
        return;
    classAnomaly* anomaly = map->CreateAnomaly("Anomaly01");
    galaxy.SetAnomaly(slot, anomaly);
    anomaly->SetIndex(slot);
    anomaly->SetType(galaxy.QueryTypes().QueryAnomalyType(Random() % typeCount));
    anomaly->PlayAnimation("Default", 34, 0);
    anomaly->SetPosition(float(x * kPixelsPerSquare + 32), float(y * kPixelsPerSquare + 32), 0.0f);
    map->IndexAnomaly(anomaly);
}

// Keys count from 0: civilization 1 reads "EnemyReport0" and 5 reads "EnemyReport4". Civilization
// 0 would wrap round in the unsigned cast, so it must not be passed.
std::string FormatEnemyReport(int32_t civilization) {
    const std::string key = FormatText("EnemyReport%u", {static_cast<unsigned>(civilization - 1)});
    return QueryGameText("SetupStrings", key.c_str());
}

// Picks one of "Report00" to "Report04" at random and uses that text as the format for the race
// name. Each call takes a draw from the shared random sequence.
std::string FormatMinorRaceReport(const char* raceName) {
    const std::string key = FormatText("Report%02lu", {static_cast<unsigned long>(Random() % 5)});
    return FormatText(QueryGameText("ForeignMinorRaces", key.c_str()), {raceName});
}
