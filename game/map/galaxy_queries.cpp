/*
 * Answers questions about the galaxy by plain walks over its star, planet and ship slots;
 * CalcRangeDistance and RecalcRangeGrids also store their results in the galaxy's range grids. The
 * walks for a neighbouring star or colony go round the slots from a starting one and stop on
 * meeting it again. Ships are reached through QueryStarShipLinks, which must be set up before the
 * range and troop functions are called.
 */
#include "game/map/galaxy_queries.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/rules/ship_type.h"

namespace {

// Enough draws to find one of a handful of free planets among 5000 slots almost surely.
constexpr int32_t kRandomPlanetDraws = 20000;

// Gives -2 where there is no colony, a value apart from the -1 that marks an unowned star. A
// colony shares the slot number of its planet.
int32_t OwnerOfColonyOn(const classGalaxy& galaxy, int32_t slot) {
    const classColony* colony = galaxy.QueryColony(slot);
    return colony ? colony->QueryOwner() : -2;
}

// Steps through the slots by +1 or -1 until one holds a colony of the same owner. Adding count
// before the remainder keeps a backward step from going negative: from slot 0 of 5, (0 - 1 + 5) %
// 5 = 4. A start outside the count is refused, as the loop might then never meet it and never end.
classPlanet* WalkColonyPlanets(const classGalaxy& galaxy, const classPlanet* planet, int32_t step) {
    if (!planet)
        return nullptr;
    const int32_t start = planet->QueryIndex();
    const int32_t owner = OwnerOfColonyOn(galaxy, start);
    const int32_t count = galaxy.QueryPlanetCount();
    if (owner == -2 || count <= 0 || start < 0 || start >= count)
        return nullptr;
    for (int32_t slot = (start + step + count) % count; slot != start; slot = (slot + step + count) % count)
        if (OwnerOfColonyOn(galaxy, slot) == owner)
            return galaxy.QueryPlanet(slot);
    return galaxy.QueryPlanet(start);
}

// Compares in 64 bits because the quality is unsigned: a negative lo would otherwise turn into a
// huge bound.
bool IsFree(const classGalaxy& galaxy, const classPlanet* planet, int32_t lo, int32_t hi) {
    if (!planet)
        return false;
    const classStar* star = QueryPlanetStar(galaxy, planet);
    if (!star || star->QueryOwner() != -1)
        return false;
    const int64_t quality = planet->QueryQuality();
    return quality > lo && quality < hi;
}

// The larger of the two offsets, so a diagonal step costs one: (0, 0) to (4, 1) is 4. Unsigned, to
// be compared with the all-ones start value in CalcRangeDistance.
uint32_t SectorDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return uint32_t(std::max(std::abs(x1 - x2), std::abs(y1 - y2)));
}

} // namespace

// Walks down from the star before the planet's own, passing over empty slots. Unlike the colony
// walk it does not fall back on the start.
classStar* FindPreviousOwnedStar(const classGalaxy& galaxy, const classPlanet* planet) {
    const int32_t count = galaxy.QueryStarCount();
    const classStar* own = QueryPlanetStar(galaxy, planet);
    const int32_t start = planet ? planet->QueryStarIndex() : -1;
    if (!own || count <= 0 || start >= count)
        return nullptr;
    for (int32_t slot = (start - 1 + count) % count; slot != start; slot = (slot - 1 + count) % count) {
        classStar* star = galaxy.QueryStar(slot);
        if (star && star->QueryOwner() == own->QueryOwner())
            return star;
    }
    return nullptr;
}

classPlanet* FindNextColonyPlanet(const classGalaxy& galaxy, const classPlanet* planet) {
    return WalkColonyPlanets(galaxy, planet, 1);
}

classPlanet* FindPreviousColonyPlanet(const classGalaxy& galaxy, const classPlanet* planet) {
    return WalkColonyPlanets(galaxy, planet, -1);
}

// The draws give suitable planets an equal chance but can miss: a single one among 4999 slots
// escapes 20000 draws about 2 times in 100. The scan after them visits each slot once, so null
// really means there is none.
classPlanet* PickRandomPlanet(const classGalaxy& galaxy, int32_t lo, int32_t hi) {
    constexpr int32_t kSlots = kMaxPlanets - 1; // slots 1..4999
    for (int32_t draw = 0; draw < kRandomPlanetDraws; ++draw) {
        classPlanet* planet = galaxy.QueryPlanet(Random() % kSlots + 1);
        if (IsFree(galaxy, planet, lo, hi))
            return planet;
    }
    const int32_t first = Random() % kSlots;
    for (int32_t i = 0; i < kSlots; ++i) {
        classPlanet* planet = galaxy.QueryPlanet((first + i) % kSlots + 1);
        if (IsFree(galaxy, planet, lo, hi))
            return planet;
    }
    return nullptr;
}

// Stars are measured first and their result stored, then starbases can lower the same d for the
// range grid. With leftOut the range grid is still overwritten, so it then holds the distance as
// if that starbase were gone.
int32_t CalcRangeDistance(classGalaxy& galaxy, int32_t civilization, int32_t x, int32_t y,
                          const classStarship* leftOut) {
    const classCivilization* owner = galaxy.FindCivilization(civilization);
    if (!owner || owner->QueryEliminated())
        return -1;
    // The largest unsigned value, so the first distance found replaces it; left untouched, it is
    // stored as -1.
    uint32_t d = 0xFFFFFFFFu;
    for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot) {
        const classStar* star = galaxy.QueryStar(slot);
        // A sector is 768 units wide, so a star at 2592 is in sector 3.
        if (star && star->QueryOwner() == civilization)
            d = std::min(d, SectorDistance(x, y, int32_t(star->QueryX()) / 768, int32_t(star->QueryY()) / 768));
    }
    galaxy.SetStarRangeDistance(civilization, x, y, int32_t(d));
    StarShipLinks& ships = QueryStarShipLinks();
    ships.ForEachShip([&](classStarship* ship) {
        // A starbase's wreck, on the map until the purge, holds no range.
        if (ship == leftOut || ships.QueryOwner(ship) != civilization || !ships.IsStarbase(ship) ||
            ships.QueryHitPoints(ship) <= 0)
            return;
        int32_t sx = 0, sy = 0;
        ships.QuerySector(ship, &sx, &sy);
        d = std::min(d, SectorDistance(x, y, sx, sy));
    });
    galaxy.SetRangeDistance(civilization, x, y, int32_t(d));
    return int32_t(d);
}

// Walks the stars and ships again for each sector and civilization, so its cost grows with the
// square of the side. Grids of eliminated civilizations keep their old values.
void RecalcRangeGrids(classGalaxy& galaxy) {
    const int32_t side = galaxy.QuerySectorsPerSide();
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y)
            for (int32_t c = 0; c < kMaxCivilizations; ++c)
                CalcRangeDistance(galaxy, c, x, y, nullptr);
}

uint32_t SumStarPopulation(const classGalaxy& galaxy) {
    uint32_t sum = 0;
    for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot)
        if (const classStar* star = galaxy.QueryStar(slot))
            sum += star->QueryPopulation();
    return sum;
}

int32_t CountTroopShipsInSector(int32_t civilization, uint32_t sectorKey) {
    StarShipLinks& ships = QueryStarShipLinks();
    int32_t n = 0;
    ships.ForEachShipInSector(sectorKey, [&](classStarship* ship) {
        if (ships.QueryOwner(ship) == civilization && ships.HasAbility(ship, kShipTroops))
            ++n;
    });
    return n;
}

// A null map counts as having nothing on it.
int IsTileOccupied(const OVTileMap* map, int32_t x, int32_t y) {
    if (!map)
        return 0;
    int32_t first = 1;
    return map->FindObjectAtSquare(x, y, &first, 0) ? 1 : 0;
}
