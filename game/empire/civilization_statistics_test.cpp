/*
 * Checks ranks, shares, history, reputation, influence and tallies against sums worked out by
 * hand. Most cases set strengths, treasuries or relations on four major empires, run the
 * calculation and read the result through a query. The influence and defence cases place stars on
 * a test map instead. Where ranks are tested, all empires compute their rank values before any
 * computes its ranks, because ranking compares the stored values of all.
 */
#include <gtest/gtest.h>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/test_trade_map.h"

using testing_support::TestGalaxy;
using testing_support::TestMapLinks;

namespace {

// Puts four major empires in slots 0 to 3, which makes the factor of the scaled shares 4 + 1 = 5
// in the expectations below.
struct StatisticsFixture {
    StatisticsFixture() {
        for (int32_t i = 0; i < 4; ++i) {
            empire[i] = galaxy->CreatePlainCivilization("Empire", i, nullptr);
            empire[i]->SetClass(kCivMajorEmpire);
        }
    }
    TestGalaxy galaxy;
    TestMapLinks links;
    classCivilization* empire[4] = {};
};

TEST(Statistics, RanksShareTheWorseRankOnTies) {
    StatisticsFixture f;
    const int32_t strength[4] = {50, 50, 10, 90};
    for (int32_t i = 0; i < 4; ++i)
        f.links.strength[i] = strength[i];
    for (classCivilization* c : f.empire)
        c->CalcRankValues();
    for (classCivilization* c : f.empire)
        c->CalcRanks();
    EXPECT_EQ(f.empire[3]->QueryRank(0), 1);
    EXPECT_EQ(f.empire[0]->QueryRank(0), 3);
    EXPECT_EQ(f.empire[1]->QueryRank(0), 3);
    EXPECT_EQ(f.empire[2]->QueryRank(0), 4);
    // An eliminated empire leaves the count.
    f.empire[3]->SetEliminated(1);
    // Three empires are living now and one of them is weaker, so the rank is 3 - 1 = 2. The stored
    // rank values are still good, as only the count changed.
    f.empire[0]->CalcRanks();
    EXPECT_EQ(f.empire[0]->QueryRank(0), 2);
    // Showing the ranks again leaves the influence total alone.
    f.empire[0]->SetInfluenceTotal(77);
    f.empire[0]->CalcRankValues();
    f.empire[0]->CalcRankValues();
    EXPECT_EQ(f.empire[0]->QueryInfluenceTotal(), 77);
    EXPECT_EQ(f.empire[0]->QueryRankValue(6), 77);
}

TEST(Statistics, TreasuryAndDiplomacyShares) {
    StatisticsFixture f;
    f.empire[0]->SetTreasury(-400);
    f.empire[1]->SetTreasury(300);
    f.empire[2]->SetTreasury(99);
    EXPECT_EQ(f.empire[0]->QueryTreasuryShare(), 0u);
    // The sum is 300 + 99, and the added 1 makes it 400. The debt of empire 0 is left out.
    EXPECT_EQ(f.empire[1]->QueryTreasuryShare(), 5u * (300u * 100u / 400u));
    for (classCivilization* c : f.empire)
        c->CalcRankValues();
    for (classCivilization* c : f.empire)
        c->CalcRanks();
    // Nobody has a smaller treasury share than 0, so the rank is 4 - 0.
    EXPECT_EQ(f.empire[0]->QueryRank(5), 4);
    f.empire[1]->SetBaseAbility(11, 20);
    f.empire[1]->RecalcAbility(11);
    f.empire[2]->SetBaseAbility(11, -50);
    f.empire[2]->RecalcAbility(11);
    EXPECT_GT(f.empire[1]->QueryDiplomacyShare(), 0);
    // The product is negative for an ability of -50 and is raised to 0.
    EXPECT_EQ(f.empire[2]->QueryDiplomacyShare(), 0);
}

TEST(Statistics, HistoryEndsAtTenThousandMonths) {
    StatisticsFixture f;
    f.empire[0]->SetMilitaryStrength(12);
    f.empire[0]->RecordStatistics(9999);
    // Month 9999 is the last one the series holds.
    EXPECT_EQ(f.empire[0]->QueryMilitaryHistory(9999), 12);
    for (int32_t month : {10000, 10001, 123456, -1})
        f.empire[0]->RecordStatistics(month); // refused, no write outside the series
    EXPECT_EQ(f.empire[0]->QueryMilitaryHistory(10000), 0);
}

TEST(Statistics, ReputationAndStrongestEnemy) {
    StatisticsFixture f;
    // Relations towards empire 0: self 5, then 1 (war), 6, 2.
    f.empire[1]->SetRelation(0, 1);
    f.empire[2]->SetRelation(0, 6);
    f.empire[3]->SetRelation(0, 2);
    // The empire's own relation of 5 brings 20 points and war brings none, while the divisor still
    // counts 20 for each of the four.
    EXPECT_EQ(f.empire[0]->ReputationFactor(), (20 + 25 + 15) * 100 / 80);
    EXPECT_EQ(f.empire[0]->QueryPopularity(), 1 + 6 + 2);
    EXPECT_EQ(f.empire[0]->FindStrongestEnemy(), 1);
    f.empire[1]->SetRelation(0, 4);
    // Only relation 1 marks an enemy, so 4 leaves none.
    EXPECT_EQ(f.empire[0]->FindStrongestEnemy(), -1);
    for (classCivilization* c : f.empire)
        c->SetEliminated(1);
    // With no living empire the divisor is 0, and the factor is 0 instead of a division by zero.
    EXPECT_EQ(f.empire[0]->ReputationFactor(), 0);
}

TEST(Statistics, InfluenceOfOwnStarsWeighedByReputation) {
    testing_support::MapFixture f;
    f.AddStar(0, 100, 100, 1);
    f.AddStar(1, 900, 100, 1);
    f.AddStar(2, 1700, 100, 1);
    f.AddStar(3, 2500, 100, 2);
    f.map.stars[0].influence = 30;
    f.map.stars[1].influence = -10; // counts nothing
    f.map.stars[2].influence = 50;
    f.map.stars[2].active = 0; // off the map
    f.map.stars[3].influence = 90;
    f.rival->SetBaseAbility(9, 50);
    f.rival->RecalcAbility(9);
    f.rival->SetInfluenceTotal(100);
    const int32_t reputation = f.rival->ReputationFactor();
    ASSERT_GT(reputation, 0);
    // Only star 0 counts: 30 plus 50 percent is 45. Star 3 has another owner. The reputation is
    // read beforehand, so the expectation holds whatever relations the fixture sets.
    EXPECT_EQ(f.rival->UpdateInfluence(), 100 + reputation * 45 / 100);
    EXPECT_EQ(f.rival->QueryInfluence(), reputation * 45 / 100);
}

TEST(Statistics, BestDefendedStarIsTheFirstStrongest) {
    testing_support::MapFixture f;
    f.AddStar(0, 100, 100, 1);
    f.AddStar(1, 900, 100, 1);
    f.AddStar(2, 1700, 100, 1);
    f.AddStar(3, 2500, 100, 2);
    f.rival->UpdateTallies();
    EXPECT_EQ(f.rival->QueryRecords().bestDefendedStar, -1);
    f.map.stars[1].defence = 40;
    f.map.stars[2].defence = 40;
    f.map.stars[3].defence = 90; // another empire's
    f.rival->UpdateTallies();
    // Stars 1 and 2 tie at 40 and the lower slot stays.
    EXPECT_EQ(f.rival->QueryRecords().bestDefendedStar, 1);
}

} // namespace
