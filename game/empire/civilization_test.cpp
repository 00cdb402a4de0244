/*
 * Pins down the state and the limits of a single civilization: its starting values, relations,
 * names, abilities, technologies, history, reset and strengths. Each case builds a civilization
 * directly and, where the code under test looks outside it, sets up a test galaxy or test map
 * links first. Many checks sit right at a bound, with the last valid index next to the first
 * invalid one. Several totals are stored, so a case has to call the recalculation before the query
 * shows a change.
 */
#include "game/empire/civilization.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/empire/planet.h"
#include "game/empire/senate.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;
using testing_support::TestMapLinks;

namespace {

TEST(Civilization, AFreshEmpire) {
    TestGalaxy galaxy;
    auto owned = std::make_unique<classCivilization>(3);
    classCivilization& civilization = *owned;
    EXPECT_EQ(civilization.QueryIndex(), 3);
    // Relations start at 0 for all 36 entries except the civilization's own, which is 5. The
    // reputation and popularity sums meet that entry when they run over the empires.
    for (int32_t other = 0; other < 36; ++other)
        EXPECT_EQ(civilization.QueryRelation(other), other == 3 ? 5 : 0);
    // The three parts have to add up to 100, so the last one takes the odd point: 33 + 33 + 34.
    EXPECT_EQ(civilization.QueryDistribution(0), 33);
    EXPECT_EQ(civilization.QueryDistribution(1), 33);
    EXPECT_EQ(civilization.QueryDistribution(2), 34);
    EXPECT_EQ(civilization.QueryTaxRate(), 33);
    EXPECT_EQ(civilization.QuerySpendingRate(), 50);
    EXPECT_EQ(civilization.QueryAlignment(), 50);
    // The party is checked only as a range, 0 to 6, not as a fixed value.
    EXPECT_GE(civilization.QueryParty(), 0);
    EXPECT_LE(civilization.QueryParty(), 6);
    EXPECT_EQ(civilization.QueryCurrentResearch(), -1);
    EXPECT_EQ(civilization.QueryNextElection(), -1);
    EXPECT_EQ(civilization.QueryRecords().bestDefendedStar, -1);
    EXPECT_EQ(civilization.QueryColour(1), 0x808080u);
    EXPECT_EQ(civilization.QueryColour(5), 0x808080u);
    EXPECT_EQ(civilization.QueryColour(6), 0u);
    EXPECT_NE(civilization.QuerySenate(), nullptr);
    EXPECT_NE(civilization.QueryTradeRoute(0), nullptr); // all ten always there
    EXPECT_NE(civilization.QueryTradeRoute(9), nullptr);
    // Each table answers null for the first index past its end: 10 for routes, 50 for trade goods
    // and 1000 for events.
    EXPECT_EQ(civilization.QueryTradeRoute(10), nullptr);
    EXPECT_STREQ(civilization.QueryTradeGood(49)->name, "empty");
    EXPECT_EQ(civilization.QueryTradeGood(50), nullptr);
    EXPECT_EQ(civilization.QueryEventEntry(999)->place, -1);
    EXPECT_EQ(civilization.QueryEventEntry(1000), nullptr);
}

// Covers three ways to change a relation: setting it outright, moving it one step with
// ImproveRelation and WorsenRelation, and the stricter StepRelation. SetRelation ignores values
// outside 0 to 9, so 10 and -1 leave the 7 in place.
TEST(Civilization, Relations) {
    auto owned = std::make_unique<classCivilization>(0);
    classCivilization& civilization = *owned;
    civilization.SetRelation(4, 7);
    civilization.SetRelation(4, 10);
    civilization.SetRelation(4, -1);
    EXPECT_EQ(civilization.QueryRelation(4), 7);
    // There are 36 entries, so index 36 is the first one past the end: the write is dropped and
    // the read gives 0.
    civilization.SetRelation(36, 3);
    EXPECT_EQ(civilization.QueryRelation(36), 0);
    // Improving stops at 8, so 9 is not reached from below but is kept where it already stands.
    // Worsening goes down to 0 and stays there.
    struct Case {
        int32_t from;
        int32_t improved;
        int32_t worsened;
    } cases[] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 1}, {7, 8, 6}, {8, 8, 7}, {9, 9, 8}};
    for (const Case& c : cases) {
        civilization.SetRelation(2, c.from);
        civilization.ImproveRelation(2);
        EXPECT_EQ(civilization.QueryRelation(2), c.improved) << c.from;
        // The starting relation is set again because ImproveRelation has just changed it.
        civilization.SetRelation(2, c.from);
        civilization.WorsenRelation(2);
        EXPECT_EQ(civilization.QueryRelation(2), c.worsened) << c.from;
    }
    // The computer players' direct steps never leave 0..9, never make or break contact, never
    // drift into an alliance, and never reach a war of their own beyond 1.
    struct Step {
        // Unlike the calls above, StepRelation leaves 0 alone in both directions and stops at 1 on
        // the way down, so 2 by -5 ends at 1. Going up it stops at 8, though 9 can still be
        // stepped down to 8.
        int32_t from;
        int32_t steps;
        int32_t to;
    } steps[] = {{0, 1, 0}, {0, -1, 0}, {1, -1, 1}, {2, -1, 1}, {2, -5, 1}, {7, 1, 8}, {8, 1, 8}, {9, 1, 9},
                 {9, -1, 8}, {5, 3, 8}};
    for (const Step& c : steps) {
        civilization.SetRelation(3, c.from);
        civilization.StepRelation(3, c.steps);
        EXPECT_EQ(civilization.QueryRelation(3), c.to) << c.from << " by " << c.steps;
    }
    // Nothing is expected of these beyond returning without harm for an index outside the table.
    civilization.StepRelation(36, 1);
    civilization.StepRelation(-1, 1);
}

TEST(Civilization, NamesAreBounded) {
    auto owned = std::make_unique<classCivilization>(0);
    classCivilization& civilization = *owned;
    const std::string longName(100, 'n');
    civilization.SetName(longName.c_str());
    // 31 characters are kept of the 100 given; longer names are cut, not refused.
    EXPECT_EQ(std::string(civilization.QueryName()), longName.substr(0, 31));
    civilization.SetLeaderName(longName.c_str());
    EXPECT_EQ(std::string(civilization.QueryLeaderName()), longName.substr(0, 31));
    civilization.SetDescription(std::string(6000, 'd').c_str());
    EXPECT_EQ(std::string(civilization.QueryDescription()).size(), 4999u);
    // A null description clears the text rather than keeping the old one.
    civilization.SetDescription(nullptr);
    EXPECT_STREQ(civilization.QueryDescription(), "");
    char small[8];
    civilization.SetDescription("A long description");
    // The buffer of 8 receives 7 characters and the terminator.
    civilization.CopyDescription(small, sizeof small);
    EXPECT_STREQ(small, "A long ");
}

// Abilities are held as base values plus a stored total, and QueryAbility returns the total, so
// changes to the base or to trade goods show only after a recalculation.
TEST(Civilization, AbilityTotals) {
    TestGalaxy galaxy;
    TestMapLinks links;
    auto owned = std::make_unique<classCivilization>(1);
    classCivilization& civilization = *owned;
    civilization.SetBaseAbility(10, 5);
    civilization.AddBaseAbility(10, 2);
    civilization.AddBaseAbility(28, 50); // ignored
    TradeGoodRecord* spice = civilization.QueryTradeGood(0);
    *spice = TradeGoodRecord{TradeGoodRecord::kHeld, 1, 10, 4, 0, "Spice"};
    // The first and the last trade good slot are both used, so a recalculation that missed either
    // end would fail the sum.
    TradeGoodRecord* silk = civilization.QueryTradeGood(49);
    *silk = TradeGoodRecord{TradeGoodRecord::kHeld, 2, 10, 6, 0, "Silk"};
    TradeGoodRecord* lost = civilization.QueryTradeGood(7);
    *lost = TradeGoodRecord{0, 2, 10, 100, 0, "Lost"}; // not held
    EXPECT_EQ(civilization.QueryAbility(10), 0);       // stored total, not yet recomputed
    civilization.RecalcAbilities();
    // The base gives 5 + 2 and the two held goods add 4 and 6, which makes 17. The 100 of the good
    // that is not held stays out.
    EXPECT_EQ(civilization.QueryAbility(10), 5 + 2 + 4 + 6);
    EXPECT_EQ(civilization.QueryAbility(28), 0);
    EXPECT_EQ(civilization.RecalcAbility(-1), 0);

    classTechType tech;
    tech.abilities[3] = 10;
    civilization.AddTechAbilities(&tech);
    civilization.AddTechAbilities(nullptr);
    // The technology's 10 survives a recalculation, so it went into what the total is built from
    // and not just into the total. The null technology adds nothing.
    EXPECT_EQ(civilization.RecalcAbility(3), 10);
}

// A technology state holds either research points or kTechKnown. Technology 0 counts as known even
// while its state is still 0, before ResetTechs has run.
TEST(Civilization, TechnologyStatesFollowTheGalaxy) {
    TestGalaxy galaxy;
    galaxy->QueryTypes().AddTechType("Fusion", 4);
    galaxy->QueryTypes().AddTechType("Warp", 9);
    ASSERT_EQ(galaxy->QueryHighestTechID(), 9);
    galaxy->QueryTech(4)->researchCost = 1000; // 120 points are short of it
    auto owned = std::make_unique<classCivilization>(0);
    classCivilization& civilization = *owned;
    EXPECT_EQ(civilization.HasTech(0), 1);
    EXPECT_EQ(civilization.QueryTechState(0), 0u);
    // The highest id becomes the bound, here 9, and states beyond it are refused further down.
    civilization.ResetTechs(galaxy->QueryHighestTechID());
    EXPECT_EQ(civilization.QueryTechBound(), 9);
    EXPECT_EQ(civilization.QueryTechState(0), kTechKnown);
    civilization.SetTechState(9, kTechKnown);
    civilization.SetTechState(4, 120);
    EXPECT_EQ(civilization.HasTech(9), 1);
    EXPECT_EQ(civilization.HasTech(4), 0);
    EXPECT_EQ(civilization.QueryTechState(4), 120u);
    // 10 is the first id past the bound; the others lie far outside. Writes to them are dropped
    // and HasTech answers 0.
    for (int32_t bad : {10, -1, 4096, INT32_MAX}) {
        civilization.SetTechState(bad, kTechKnown);
        EXPECT_EQ(civilization.HasTech(bad), 0) << bad;
    }
    // A reset with bound 0 clears even the state of technology 0, yet HasTech still answers 1 for
    // it.
    civilization.ResetTechs(0);
    EXPECT_EQ(civilization.QueryTechState(0), 0u);
    EXPECT_EQ(civilization.HasTech(0), 1);
}

// SetHistory returns 0 when the value is stored and 1 when it is refused. Reads outside the series
// give 0, so a caller cannot tell them from an empty month.
TEST(Civilization, HistoryIsBounded) {
    auto owned = std::make_unique<classCivilization>(0);
    classCivilization& civilization = *owned;
    EXPECT_EQ(civilization.SetHistory(kHistoryPopulation, 9999, 77), 0);
    EXPECT_EQ(civilization.QueryPopulationHistory(9999), 77);
    for (int32_t month : {10000, -1, INT32_MAX}) {
        EXPECT_EQ(civilization.SetHistory(kHistoryPopulation, month, 5), 1);
        EXPECT_EQ(civilization.QueryPopulationHistory(month), 0);
    }
    // The series index is checked as well as the month.
    EXPECT_EQ(civilization.SetHistory(11, 0, 5), 1);
    EXPECT_EQ(civilization.QueryHistory(11, 0), 0);
}

TEST(Civilization, InitStatisticsResetsInPlace) {
    TestGalaxy galaxy;
    auto* planet = new classPlanet();
    planet->SetClaim(4, 9);
    galaxy->SetPlanet(17, planet);
    auto owned = std::make_unique<classCivilization>(2);
    classCivilization& civilization = *owned;
    // Each series gets its own value, so a wrong one after the reset shows which series it came
    // from.
    for (int32_t series = 0; series < kCivHistorySeries; ++series)
        civilization.SetHistory(series, 12, 100 + series);
    civilization.SetBaseAbility(4, 9);
    civilization.SetRelation(7, 9);
    civilization.SetAchievement(3, 1);
    civilization.QueryRecords().alienShipsDestroyed = 12;
    civilization.QueryTradeGood(3)->kind = TradeGoodRecord::kHeld;
    // The civilization takes these records over: the test deletes none of them and expects both
    // lists to be empty after the reset.
    civilization.AddLease(new LeaseRecord());
    civilization.AddLease(new LeaseRecord());
    civilization.AddTribute(new LeaseRecord());

    // Repeating the reset shows that it also works on a civilization already reset, whose lists
    // are empty by then.
    for (int round = 0; round < 3; ++round) {
        civilization.InitStatistics();
        for (int32_t series = 0; series <= 4; ++series)
            EXPECT_EQ(civilization.QueryHistory(series, 12), 0) << series;
        // Only series 0 to 4 are cleared. The later ones keep their values through every round.
        for (int32_t series = 5; series < kCivHistorySeries; ++series)
            EXPECT_EQ(civilization.QueryHistory(series, 12), 100 + series) << series;
        EXPECT_EQ(civilization.QueryBaseAbility(4), 0);
        EXPECT_EQ(civilization.QueryRelation(7), 0);
        // The civilization's own relation returns to 5, not to 0 like the others.
        EXPECT_EQ(civilization.QueryRelation(2), 5);
        EXPECT_EQ(civilization.QueryAchievement(3), 0);
        EXPECT_EQ(civilization.QueryRecords().alienShipsDestroyed, 0);
        EXPECT_EQ(civilization.QueryRecords().bestDefendedStar, -1);
        EXPECT_EQ(civilization.QueryTradeGood(3)->kind, 0);
        EXPECT_STREQ(civilization.QueryTradeGood(3)->name, "empty");
        EXPECT_EQ(civilization.QueryFirstLease(), nullptr); // freed, not dropped
        EXPECT_EQ(civilization.QueryFirstTribute(), nullptr);
        EXPECT_EQ(civilization.QueryIntelligence(), 1);
        EXPECT_FLOAT_EQ(civilization.QueryGrudge(0), 1.0f);
        // The reset reaches beyond the civilization itself: claim 4 on a planet of the galaxy is
        // cleared although this is civilization 2.
        EXPECT_EQ(planet->QueryClaim(4), 0);
    }
}

// Economic strength is colony income plus trade income, 120 + 30, while military strength comes
// from the map links under the civilization's index. Both Calc methods store what they return, and
// the Query methods read that stored value.
TEST(Civilization, Strengths) {
    TestGalaxy galaxy;
    TestMapLinks links;
    links.strength[2] = 345;
    auto owned = std::make_unique<classCivilization>(2);
    classCivilization& civilization = *owned;
    civilization.SetColonyIncome(120);
    civilization.SetTradeIncome(30);
    EXPECT_EQ(civilization.CalcEconomicStrength(), 150);
    EXPECT_EQ(civilization.QueryEconomicStrength(), 150);
    EXPECT_EQ(civilization.CalcMilitaryStrength(), 345);
    EXPECT_EQ(civilization.QueryMilitaryStrength(), 345);
}

} // namespace
