/*
 * Builds small galaxies with chosen production or income and checks the ranks that come out, for
 * colonies and for civilizations. Colony tests must follow the order the code needs: place the
 * colonies, update their rank values, then rank them. Both tests also cover ties and the cases
 * that give rank 0.
 */
#include <gtest/gtest.h>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;
using testing_support::TestMapLinks;

namespace {

classColony* AddColony(classGalaxy& galaxy, int32_t slot, int32_t owner, int32_t production) {
    auto* colony = new classColony();
    colony->SetOwner(owner);
    colony->SetProduction(production);
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // this function returns a pointer.
    EXPECT_EQ(galaxy.SetColony(slot, colony), 0);
    return colony;
}

TEST(Rankings, EqualColoniesShareARankAndSlotsFromAThousandOnAreNotRanked) {
    TestGalaxy galaxy;
    TestMapLinks links;
    galaxy->CreatePlainCivilization("Red", 1, nullptr);
    galaxy->CreatePlainCivilization("Blue", 2, nullptr);
    // Rank values: production + population / 100 + (approval ^ 2); approval and population 0.
    AddColony(*galaxy, 3, 1, 40);
    AddColony(*galaxy, 7, 2, 40);
    AddColony(*galaxy, 8, 1, 10);
    AddColony(*galaxy, 999, 2, 5);
    // The highest production of all: were this slot ranked, every other colony would drop one
    // place.
    AddColony(*galaxy, 1500, 1, 1000);
    galaxy->UpdateColonyRankValues();
    // 40 + 0 / 100 + (0 ^ 2) = 42, where ^ is the bitwise exclusive or, so approval 0 adds 2.
    EXPECT_EQ(galaxy->QueryColony(3)->QueryRankValue(), 42);
    EXPECT_EQ(galaxy->QueryColony(1500)->QueryRankValue(), 0) << "slot 1500 gets no rank value";
    galaxy->RankAllColonies();
    EXPECT_EQ(galaxy->QueryColonyRank(3), 1);
    EXPECT_EQ(galaxy->QueryColonyRank(7), 1);
    // Its value is 12, below the two colonies at 42, so rank 2 is left out.
    EXPECT_EQ(galaxy->QueryColonyRank(8), 3);
    // Value 7, with three colonies above it; 999 is still inside the table.
    EXPECT_EQ(galaxy->QueryColonyRank(999), 4);
    EXPECT_EQ(galaxy->QueryColonyRank(0), 0) << "an empty slot";
    EXPECT_EQ(galaxy->QueryColonyRank(1500), 0);

    galaxy->RankColoniesOf(1);
    classCivilization* red = galaxy->FindCivilization(1);
    EXPECT_EQ(red->QueryColonyRating(3), 1);
    // Third in the galaxy but second among Red's own, as Blue's colony in slot 7 does not count.
    EXPECT_EQ(red->QueryColonyRating(8), 2);
    EXPECT_EQ(red->QueryColonyRating(7), 0) << "another empire's colony";
    // An eliminated empire's ratings stay as they were.
    red->SetColonyRating(8, 9);
    red->SetEliminated(1);
    galaxy->RankColoniesOf(1);
    // Ranking again would have given 2, and clearing alone 0, so 9 shows that neither happened.
    EXPECT_EQ(red->QueryColonyRating(8), 9);
}

TEST(Rankings, CivilizationsByFinalScoreWithTiesAndTheEliminatedAtZero) {
    TestGalaxy galaxy;
    TestMapLinks links;
    ASSERT_EQ(galaxy->SetGalaxySize(4), 0);
    ASSERT_EQ(galaxy->SetDate(2299, 1), 0);
    for (int32_t i = 0; i < 4; ++i)
        galaxy->CreatePlainCivilization("Empire", i, nullptr)->SetColonyIncome(5000);
    galaxy->CalcRankings();
    // Alike empires score alike: all first.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(galaxy->QueryCivilizationRank(i), 1) << i;
    EXPECT_EQ(galaxy->QueryCivilizationRank(4), 0) << "a missing civilization";
    // The richer one scores more; the others share the next rank.
    galaxy->FindCivilization(2)->SetColonyIncome(999999);
    // Alive in the first ranking with rank 1, so the 0 below also shows that an old rank is
    // overwritten.
    galaxy->FindCivilization(3)->SetEliminated(1);
    galaxy->CalcRankings();
    const uint32_t leader = galaxy->CalcFinalScore(2, 0, nullptr);
    // Makes sure the income really raised the score; otherwise the ranks below would prove
    // nothing.
    ASSERT_GT(leader, galaxy->CalcFinalScore(0, 0, nullptr)) << "the fixture must lift empire 2";
    EXPECT_EQ(galaxy->QueryCivilizationRank(2), 1);
    // Only empire 2 is above empires 0 and 1, which tie, so both get 1 + 1 = 2.
    EXPECT_EQ(galaxy->QueryCivilizationRank(0), 2);
    EXPECT_EQ(galaxy->QueryCivilizationRank(1), 2);
    EXPECT_EQ(galaxy->QueryCivilizationRank(3), 0);
}

} // namespace
