/*
 * Feeds the sector grids with made-up star influence and fog, and checks the sums, the leader, the
 * owner and the explored sectors. InfluenceLinks takes the place of the map: the tests fill its
 * tables, and the galaxy's calculations read them back through the links. Some tests also write
 * influence straight into the grid, to see what a calculation overwrites or to test ownership
 * without one.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "game/empire/civilization.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// Star influence by (civilization, x, y); everything else adds nothing.
class InfluenceLinks : public testing_support::TestMapLinks {
public:
    // An entry for the exact sector wins over the civilization's general value; a civilization
    // with neither gets 0, because the map's operator[] creates a zero entry.
    int32_t SumStarInfluenceInSector(int32_t c, int32_t x, int32_t y) override {
        auto found = influence.find({c, x, y});
        return found == influence.end() ? everywhere[c] : found->second;
    }
    // A listed square answers 0, which counts as seen; the others answer 255, never explored.
    uint8_t QueryFogByte(int32_t x, int32_t y) override { return seen.count({x, y}) ? 0 : 255; }
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> influence;
    std::map<int32_t, int32_t> everywhere;
    std::map<std::pair<int32_t, int32_t>, int> seen;
};

classCivilization* MakeEmpire(classGalaxy& galaxy, int32_t index) {
    classCivilization* c = galaxy.CreatePlainCivilization("Empire", index, "");
    // Without this class CalcSectorInfluence might pass the civilization over, since it counts
    // just major empires and event races.
    c->SetClass(kCivMajorEmpire);
    return c;
}

TEST(SectorInfluence, SumsTheSectorSixTimesAndOnlyNeighboursInsideTheGalaxy) {
    TestGalaxy galaxy;
    InfluenceLinks links;
    ASSERT_EQ(galaxy->SetGalaxySize(4), 0);
    MakeEmpire(*galaxy, 0);
    links.everywhere[0] = 1;
    galaxy->CalcSectorInfluence(0, 0);
    EXPECT_EQ(galaxy->QuerySectorInfluence(0, 0, 0), 6u + 3u); // a corner has three neighbours
    galaxy->CalcSectorInfluence(3, 1);
    EXPECT_EQ(galaxy->QuerySectorInfluence(3, 1, 0), 6u + 5u); // an edge has five
    galaxy->CalcSectorInfluence(1, 2);
    EXPECT_EQ(galaxy->QuerySectorInfluence(1, 2, 0), 6u + 8u);
    EXPECT_EQ(galaxy->QuerySectorInfluenceLeader(1, 2), 0);
}

TEST(SectorInfluence, OnlyLivingEmpiresCountAndTiesGoToTheLowerSlot) {
    TestGalaxy galaxy;
    InfluenceLinks links;
    ASSERT_EQ(galaxy->SetGalaxySize(4), 0);
    MakeEmpire(*galaxy, 0);
    MakeEmpire(*galaxy, 1);
    classCivilization* fallen = MakeEmpire(*galaxy, 2);
    classCivilization* minor = galaxy->CreatePlainCivilization("Minor", 6, "");
    minor->SetClass(kCivMinorRace);
    // An inner sector multiplies these values by 14, so both living empires reach 6 * 5 + 8 * 5 =
    // 70.
    links.everywhere = {{0, 5}, {1, 5}, {2, 9}, {6, 9}};
    fallen->SetEliminated(1);
    // Both slots start from 77, so the checks can tell a value that was overwritten from one that
    // was left alone.
    galaxy->SetSectorInfluence(2, 2, 6, 77);
    galaxy->SetSectorInfluence(2, 2, 2, 77);
    galaxy->CalcSectorInfluence(2, 2);
    EXPECT_EQ(galaxy->QuerySectorInfluence(2, 2, 0), 70u);
    EXPECT_EQ(galaxy->QuerySectorInfluence(2, 2, 1), 70u);
    EXPECT_EQ(galaxy->QuerySectorInfluence(2, 2, 2), 0u);  // eliminated: cleared
    EXPECT_EQ(galaxy->QuerySectorInfluence(2, 2, 6), 77u); // a minor race is left alone
    EXPECT_EQ(galaxy->QuerySectorInfluenceLeader(2, 2), 0);
    // The owner is slot 6, whose untouched 77 beats the two 70s, although slot 0 is the leader.
    EXPECT_EQ(galaxy->FindSectorOwner(2, 2), 6);

    // Nobody with influence: the leader stays what it was.
    links.everywhere = {};
    galaxy->CalcSectorInfluence(2, 2);
    EXPECT_EQ(galaxy->QuerySectorInfluenceLeader(2, 2), 0);
}

TEST(SectorInfluence, OwnerNeedsThirtyAndTheStrictlyLargest) {
    TestGalaxy galaxy;
    ASSERT_EQ(galaxy->SetGalaxySize(5), 0);
    struct Case {
        uint32_t a, b;
        int32_t owner;
    };
    // The pairs go into slots 3 and 7. They cover both sides of the threshold, the tie at 30 that
    // the lower slot wins, and a higher slot winning by a single point.
    const Case cases[] = {{0, 0, -1}, {29, 0, -1}, {29, 29, -1}, {30, 0, 3}, {30, 30, 3}, {29, 31, 7}, {40, 41, 7}};
    for (const Case& c : cases) {
        galaxy->SetSectorInfluence(4, 0, 3, c.a);
        galaxy->SetSectorInfluence(4, 0, 7, c.b);
        EXPECT_EQ(galaxy->FindSectorOwner(4, 0), c.owner) << c.a << " " << c.b;
    }
    EXPECT_EQ(galaxy->FindSectorOwner(-1, 0), -1);
    // The grid is 5 sectors a side, so row 24 lies outside and has no owner.
    EXPECT_EQ(galaxy->FindSectorOwner(0, 24), -1);
}

TEST(SectorExploration, SeenSquaresExploreTheirSectorAndTheFrontierDoesNotSpread) {
    TestGalaxy galaxy;
    InfluenceLinks links;
    ASSERT_EQ(galaxy->SetGalaxySize(4), 0);
    // The far corner square shows that the search covers the whole sector and that squares are
    // matched to the right one: 23 / 12 is 1 in both directions.
    links.seen[{12 + 11, 12 + 11}] = 1; // the last square of sector (1, 1)
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
            galaxy->UpdateSectorExploration(x, y);
    EXPECT_EQ(galaxy->QuerySectorExploration(1, 1), 1);
    EXPECT_EQ(galaxy->QuerySectorExploration(2, 2), 0);
    galaxy->MarkExplorationFrontier();
    // Indexed [x][y] like the grid. The four side neighbours of (1, 1) become 3, while the
    // diagonals and the sectors behind the frontier stay 0.
    const int32_t expected[4][4] = {{0, 3, 0, 0}, {3, 1, 3, 0}, {0, 3, 0, 0}, {0, 0, 0, 0}};
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
            EXPECT_EQ(galaxy->QuerySectorExploration(x, y), expected[x][y]) << x << "," << y;
}

} // namespace
