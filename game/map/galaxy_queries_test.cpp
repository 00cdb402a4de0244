/*
 * Tests the galaxy queries on a small hand-built galaxy. StarWorld holds the galaxy and its map,
 * and AddStar takes a slot, a square and the qualities of the star's planets, which get planet
 * slots from 1 on in the order they are added. FakeShips supplies the ships the range and troop
 * queries walk over. Expected values are small enough to be worked out by hand from squares,
 * sectors and slots.
 */
#include "game/map/galaxy_queries.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/empire/colony.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/star_test_support.h"

namespace {

using star_test::FakeShip;
using star_test::FakeShips;
using star_test::StarWorld;

// The colony makes the first star owned, which rules out its planet of quality 5 although the
// quality fits. Between 4 and 6 that leaves one planet, so twenty draws must agree whatever the
// seed.
TEST(GalaxyQueriesTest, ARandomPlanetIsFreeAndInsideTheQualityWindow) {
    StarWorld world;
    classStar* owned = world.AddStar(0, 5, 5, {5});
    classStar* free = world.AddStar(1, 20, 5, {5, 20});
    FoundColony(*world.galaxy, owned->QueryPlanet(0), 1, 10);
    SeedRandom(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(PickRandomPlanet(*world.galaxy, 4, 6), free->QueryPlanet(0));
    EXPECT_EQ(PickRandomPlanet(*world.galaxy, 5, 20), nullptr); // both bounds are excluded
    // None can qualify: the draws end and the answer is none.
    EXPECT_EQ(PickRandomPlanet(*world.galaxy, 30, 40), nullptr);
}

// Slot 0 and slot 4999 hold equally suitable planets of the same unowned star, so the answer shows
// which slots are looked at. Should the random draws miss slot 4999, the scan after them still
// finds it, so the result does not hang on the seed.
TEST(GalaxyQueriesTest, TheLastPlanetSlotCanBePickedAndSlotZeroNever) {
    StarWorld world;
    classStar* star = world.AddStar(0, 5, 5, {});
    for (int32_t slot : {0, kMaxPlanets - 1}) {
        auto* planet = new classPlanet;
        planet->SetIndex(slot);
        planet->SetStarIndex(0);
        planet->SetQuality(10);
        world.galaxy->SetPlanet(slot, planet);
        star->AddPlanet(slot);
    }
    SeedRandom(11);
    EXPECT_EQ(PickRandomPlanet(*world.galaxy, 0, 100), world.galaxy->QueryPlanet(kMaxPlanets - 1));
}

// Civilization 1 holds planets 1 and 4 at star slots 0 and 4, civilization 2 holds planet 3 at
// star slot 1. Star slots 2 and 3 are empty, and the walks have to pass over them.
TEST(GalaxyQueriesTest, WalkingAnOwnersColoniesAndStarsWraps) {
    StarWorld world;
    classStar* a = world.AddStar(0, 5, 5, {10, 10}); // planets 1, 2
    classStar* b = world.AddStar(1, 20, 5, {10});    // planet 3
    classStar* c = world.AddStar(4, 40, 40, {10});   // planet 4
    classGalaxy& galaxy = *world.galaxy;
    FoundColony(galaxy, a->QueryPlanet(0), 1, 10);
    FoundColony(galaxy, b->QueryPlanet(0), 2, 10);
    FoundColony(galaxy, c->QueryPlanet(0), 1, 10);
    classPlanet* p1 = galaxy.QueryPlanet(1);
    classPlanet* p3 = galaxy.QueryPlanet(3);
    classPlanet* p4 = galaxy.QueryPlanet(4);
    EXPECT_EQ(FindNextColonyPlanet(galaxy, p1), p4);
    EXPECT_EQ(FindNextColonyPlanet(galaxy, p4), p1); // wraps past the planet count
    EXPECT_EQ(FindPreviousColonyPlanet(galaxy, p1), p4);
    EXPECT_EQ(FindPreviousColonyPlanet(galaxy, p4), p1);
    EXPECT_EQ(FindNextColonyPlanet(galaxy, p3), p3); // its owner's only colony
    // Planet 2 has no colony, so there is no owner to look for.
    EXPECT_EQ(FindNextColonyPlanet(galaxy, galaxy.QueryPlanet(2)), nullptr);
    EXPECT_EQ(FindNextColonyPlanet(galaxy, nullptr), nullptr);

    // From slot 4 down: 3 and 2 are empty, 1 has another owner, 0 is the match.
    EXPECT_EQ(FindPreviousOwnedStar(galaxy, p4), a);
    EXPECT_EQ(FindPreviousOwnedStar(galaxy, p1), c); // wraps below slot 0
    // With no other star of its owner the star walk gives null, where the colony walk above gave
    // the planet itself.
    EXPECT_EQ(FindPreviousOwnedStar(galaxy, p3), nullptr);
}

// Measured from sector (3, 2), the star at (0, 0) is max(3, 2) = 3 away and the starbase at (4, 4)
// is max(1, 2) = 2. The wreck stands in (3, 2) itself, so counting it would give 0.
TEST(GalaxyQueriesTest, RangeDistancesToStarsAndStarbases) {
    StarWorld world;
    FakeShips ships;
    classGalaxy& galaxy = *world.galaxy;
    classStar* star = world.AddStar(0, 5, 5, {10}); // sector (0, 0)
    FoundColony(galaxy, star->QueryPlanet(0), 1, 10);
    FakeShip base;
    base.owner = 1;
    base.starbase = 1;
    base.sectorX = 4;
    base.sectorY = 4;
    classStarship* starbase = ships.Add(base);
    FakeShip other = base;
    other.owner = 2;
    ships.Add(other);
    // A starbase destroyed this month waits on the map for the purge; a save keeps no wreck, so
    // a range it gave would be lost by a load.
    FakeShip wreck = base;
    wreck.hitPoints = -1;
    wreck.sectorX = 3;
    wreck.sectorY = 2;
    ships.Add(wreck);

    EXPECT_EQ(CalcRangeDistance(galaxy, 1, 3, 2, nullptr), 2);
    EXPECT_EQ(galaxy.QueryStarRangeDistance(1, 3, 2), 3);
    EXPECT_EQ(galaxy.QueryRangeDistance(1, 3, 2), 2);
    // Without its starbase the civilization falls back on the star, 3 sectors away.
    EXPECT_EQ(CalcRangeDistance(galaxy, 1, 3, 2, starbase), 3);
    // Civilization 0 owns nothing here, so the starbases of 1 and 2 must not count for it. Unlike
    // the eliminated case below, the -1 is stored in both grids.
    EXPECT_EQ(CalcRangeDistance(galaxy, 0, 1, 1, nullptr), -1); // neither stars nor starbases
    EXPECT_EQ(galaxy.QueryRangeDistance(0, 1, 1), -1);
    EXPECT_EQ(galaxy.QueryStarRangeDistance(0, 1, 1), -1);
    // The 9 is a mark: it must survive, since an eliminated civilization is turned away before
    // anything is written.
    galaxy.SetRangeDistance(7, 2, 2, 9);
    world.Civ(7)->SetEliminated(1);
    EXPECT_EQ(CalcRangeDistance(galaxy, 7, 2, 2, nullptr), -1);
    EXPECT_EQ(galaxy.QueryRangeDistance(7, 2, 2), 9); // nothing stored
    EXPECT_EQ(CalcRangeDistance(galaxy, 30, 2, 2, nullptr), -1);
    world.Civ(2)->SetClass(5);
    // The 4 is stored, yet reading gives 0 for this class, so the rule is applied on reading.
    galaxy.SetRangeDistance(2, 2, 2, 4);
    EXPECT_EQ(galaxy.QueryRangeDistance(2, 2, 2), 0); // monsters and pirates are never out of range
    EXPECT_EQ(galaxy.QueryStarRangeDistance(2, 2, 2), 0);
}

// The pass the computer players run after a change of owner, and a load: every civilization's
// grids in every sector, the stars' and the starbases' alike.
TEST(GalaxyQueriesTest, RangeGridsAreFilledForEveryCivilizationAndSector) {
    StarWorld world;
    FakeShips ships;
    classGalaxy& galaxy = *world.galaxy;
    // Five sectors a side, so the recalculation covers sectors 0 to 4, the same ones filled with
    // 99 below.
    ASSERT_EQ(galaxy.SetGalaxySize(5), 0);
    classStar* star = world.AddStar(0, 5, 5, {10}); // sector (0, 0)
    FoundColony(galaxy, star->QueryPlanet(0), 1, 10);
    FakeShip base;
    base.owner = 7;
    base.starbase = 1;
    base.sectorX = 4;
    base.sectorY = 0;
    ships.Add(base);
    // Marks the range grid with 99, a distance too large for this galaxy, so that a sector the
    // pass skipped would show.
    for (int32_t c : {0, 1, 7})
        for (int32_t x = 0; x < 5; ++x)
            for (int32_t y = 0; y < 5; ++y)
                galaxy.SetRangeDistance(c, x, y, 99);
    RecalcRangeGrids(galaxy);
    const struct {
        int32_t civilization, x, y, range, starRange;
    } cases[] = {
        {1, 0, 0, 0, 0},   {1, 4, 4, 4, 4}, {1, 3, 1, 3, 3}, // the star's owner
        {7, 4, 0, 0, -1},  {7, 0, 4, 4, -1},                 // a starbase only: the star grid is empty
        {0, 2, 2, -1, -1},                                   // neither
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "civilization " << c.civilization << " sector " << c.x << "," << c.y);
        EXPECT_EQ(galaxy.QueryRangeDistance(c.civilization, c.x, c.y), c.range);
        EXPECT_EQ(galaxy.QueryStarRangeDistance(c.civilization, c.x, c.y), c.starRange);
    }
}

// Populations 100 + 20 + 3 make 123. The third star sits in the slot equal to the star count, the
// first one the sum leaves out.
TEST(GalaxyQueriesTest, TotalsOverStarsAndShips) {
    StarWorld world;
    FakeShips ships;
    classGalaxy& galaxy = *world.galaxy;
    classStar* a = world.AddStar(0, 5, 5, {10, 10});
    classStar* b = world.AddStar(3, 20, 5, {10});
    classStar* beyond = world.AddStar(galaxy.QueryStarCount(), 40, 40, {10});
    FoundColony(galaxy, a->QueryPlanet(0), 1, 100);
    FoundColony(galaxy, a->QueryPlanet(1), 1, 20);
    FoundColony(galaxy, b->QueryPlanet(0), 2, 3);
    FoundColony(galaxy, beyond->QueryPlanet(0), 2, 1000); // above the star count: not counted
    EXPECT_EQ(SumStarPopulation(galaxy), 123u);

    const uint32_t key = OVTileMap::MakeSectorKey(1, 2);
    FakeShip troops;
    troops.owner = 1;
    // 4 carries the troops ability; the 1 given to the unarmed ship does not.
    troops.abilities = 4;
    troops.sectorKey = key;
    ships.Add(troops);
    ships.Add(troops);
    FakeShip unarmed = troops;
    unarmed.abilities = 1;
    ships.Add(unarmed);
    FakeShip elsewhere = troops;
    // The same two numbers the other way round, so a key that mixed up x and y would count this
    // ship as well.
    elsewhere.sectorKey = OVTileMap::MakeSectorKey(2, 1);
    ships.Add(elsewhere);
    EXPECT_EQ(CountTroopShipsInSector(1, key), 2);
    // The sector holds troop ships, but none of civilization 2.
    EXPECT_EQ(CountTroopShipsInSector(2, key), 0);

    EXPECT_EQ(IsTileOccupied(&world.map, 5, 5), 1);
    EXPECT_EQ(IsTileOccupied(&world.map, 6, 5), 0);
    EXPECT_EQ(IsTileOccupied(nullptr, 5, 5), 0);
}

} // namespace
