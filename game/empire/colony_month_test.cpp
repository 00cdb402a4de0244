/*
 * Checks the monthly figures of a colony: growth, tax, production, approval, unrest, upkeep, build
 * forecasts and the record colonies of its owner. Most tests set the inputs through setters on a
 * MonthFixture, call a Calc method and compare what it returns, often reading the stored figure
 * back through the matching Query method as well. Others run UpdateMonth and look at what the
 * whole month left behind. Inputs must be in place before the call, since the results are worked
 * out at that moment.
 */
#include <gtest/gtest.h>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// One colony on planet slot 7 of the given quality, owned by civilization `owner` (0 the human
// player, 1 a computer empire).
struct MonthFixture {
    // The civilization, planet and colony are created with the same owner and slot numbers, which
    // is how the colony finds them through the galaxy. Planet and colony are handed over as raw
    // pointers and the fixture does not delete them.
    explicit MonthFixture(uint32_t quality = 15, int32_t owner = 0) {
        civ = galaxy->CreatePlainCivilization(owner == 0 ? "Player" : "Rival", owner, nullptr);
        auto* planet = new classPlanet();
        planet->SetIndex(7);
        planet->SetQuality(static_cast<int32_t>(quality));
        galaxy->SetPlanet(7, planet);
        colony = new classColony();
        colony->SetIndex(7);
        colony->SetOwner(owner);
        colony->SetPlanet(7);
        galaxy->SetColony(7, colony);
        planet->SetColonized(1);
    }
    // The message queue is reached through a free function and outlives the fixture, so leftovers
    // would otherwise turn up in the next test.
    ~MonthFixture() { QueryEventMessages().Drain(); }

    TestGalaxy galaxy;
    classCivilization* civ = nullptr;
    classColony* colony = nullptr;
};

// With 10000 people the root is 100, so the rows read as 10 + 10, 30 + 10, 50 + 10 and 200 + 10 as
// approval drops through the bands. With no people only the flat 10 remains.
TEST(ColonyMonth, GrowthByApprovalTable) {
    struct Case {
        uint32_t population;
        int32_t approval;
        int32_t change;
    };
    // Below 40 the loss is a fraction of the root of the people, 10 more for the discontent.
    const Case cases[] = {
        {10000, 35, -20}, {10000, 25, -40}, {10000, 15, -60}, {10000, 5, -210}, {0, 35, -10},
    };
    for (const Case& c : cases) {
        // A new galaxy for each row keeps one case's figures from leaking into the next.
        MonthFixture f;
        f.colony->SetPopulation(c.population);
        f.colony->SetApproval(c.approval);
        EXPECT_EQ(f.colony->CalcGrowth(), c.change) << c.population << " at " << c.approval;
    }
}

TEST(ColonyMonth, HappyGrowthDoublesAtFullApprovalAndIsCapped) {
    MonthFixture f(25);
    f.colony->SetPopulation(1000);
    f.colony->SetApproval(100);
    const int32_t full = f.colony->CalcGrowth();
    EXPECT_GT(full, 0);
    EXPECT_LE(full, 200);
    // Doubling makes the gain even; the exact figure is left open here.
    EXPECT_EQ(full % 2, 0);
    // A big colony at full approval would gain far more than 200 a month.
    f.colony->SetPopulation(90000);
    // Quality 25 has room for 10 × 26^3 = 175760 people, so at 90000 it is the monthly cap that
    // decides and not the full planet.
    EXPECT_EQ(f.colony->CalcGrowth(), 200);
    // A full planet stops growing: 10 × (Q + 1)^3 people at most.
    MonthFixture small(2);
    // Quality 2 holds 10 × 27 = 270 people. The 300 here are already over that, and growth is then
    // 0 and not a loss.
    small.colony->SetPopulation(300);
    small.colony->SetApproval(100);
    EXPECT_EQ(small.colony->CalcGrowth(), 0);
}

// At approval 1 the loss is at least the flat 10, which would take 6 people below zero; the floor
// stops it at 5.
TEST(ColonyMonth, PopulationNeverFallsBelowFive) {
    MonthFixture f(0);
    f.colony->SetPopulation(6);
    f.colony->UpdateMonth();
    EXPECT_EQ(f.colony->QueryApproval(), 1);
    EXPECT_EQ(f.colony->QueryPopulation(), 5u);
}

// Fractions are cut and not rounded: a quarter of 6.2 is 1.55 and is booked as 1, where rounding
// would give 2.
TEST(ColonyMonth, TaxByPlanetQuality) {
    struct Case {
        uint32_t quality;
        int32_t tax;
    };
    // 1000 people at a tax rate of 33 owe about 6.2; poor worlds a quarter, the poorest nothing.
    const Case cases[] = {{12, 0}, {13, 1}, {14, 1}, {15, 6}, {16, 8}};
    for (const Case& c : cases) {
        MonthFixture f(c.quality);
        f.colony->SetPopulation(1000);
        f.colony->SetApproval(50);
        EXPECT_EQ(f.colony->CalcTaxIncome(), c.tax) << "quality " << c.quality;
        EXPECT_EQ(f.colony->QueryTaxIncome(), c.tax);
    }
}

// One setting doubles the 6.2 to 12.4, booked as 12; the other halves it to 3.1, booked as 3.
TEST(ColonyMonth, TaxFollowsTheGalaxyEconomy) {
    MonthFixture f(15);
    f.colony->SetPopulation(1000);
    f.colony->SetApproval(50);
    f.galaxy->SetGameSetting(1, 1);
    EXPECT_EQ(f.colony->CalcTaxIncome(), 12);
    // The first setting goes back to 0 so that the second is measured alone.
    f.galaxy->SetGameSetting(1, 0);
    f.galaxy->SetGameSetting(0, 1);
    EXPECT_EQ(f.colony->CalcTaxIncome(), 3);
}

TEST(ColonyMonth, DeepDebtStopsProduction) {
    struct Case {
        int32_t owner;
        int32_t treasury;
        int32_t production;
    };
    // The limit itself still produces: a treasury of -500 gives the full 8 and -501 gives nothing.
    // The stop holds for the human player and for a computer empire alike.
    const Case cases[] = {{0, 0, 8}, {0, -500, 8}, {0, -501, 0}, {1, -501, 0}, {1, -100000, 0}};
    for (const Case& c : cases) {
        MonthFixture f(15, c.owner);
        f.civ->SetTreasury(c.treasury);
        f.colony->SetPopulation(1000);
        f.colony->SetApproval(50);
        EXPECT_EQ(f.colony->CalcProduction(), c.production) << c.owner << " " << c.treasury;
        EXPECT_EQ(f.colony->QueryProduction(), c.production);
    }
}

// The same 1000 people at approval 50 on quality 15 yield 8 for the human player in the debt test;
// an intelligence of 50 lifts the computer empire to 13.
TEST(ColonyMonth, ComputerPlayersProduceByIntelligence) {
    MonthFixture f(15, 1);
    f.civ->SetIntelligence(50);
    f.colony->SetPopulation(1000);
    f.colony->SetApproval(50);
    EXPECT_EQ(f.colony->CalcProduction(), 13);
}

// The inputs push far past each end of the range, and both the returned and the stored approval
// must be held to 1 and 100.
TEST(ColonyMonth, ApprovalStaysWithinOneToHundred) {
    MonthFixture rich(30);
    rich.colony->SetPopulation(10);
    rich.civ->SetTaxRate(0);
    EXPECT_EQ(rich.colony->CalcApproval(), 100);
    EXPECT_EQ(rich.colony->QueryApproval(), 100);

    MonthFixture poor(0);
    poor.colony->SetPopulation(90000);
    poor.civ->SetTaxRate(100);
    poor.civ->SetMonthsInDebt(50);
    EXPECT_EQ(poor.colony->CalcApproval(), 1);
    EXPECT_EQ(poor.colony->QueryApproval(), 1);
}

// Working out approval also moves the unrest counter. From 4 months it goes to 5 for the computer
// empire and stays at 4 for the human player, while 30 is left as it is for both.
TEST(ColonyMonth, OnlyComputerColoniesGrowRestless) {
    for (int32_t owner : {0, 1}) {
        MonthFixture f(0, owner);
        f.civ->SetTreasury(5000);
        f.colony->SetPopulation(50000);
        f.colony->SetUnrestMonths(30);
        f.colony->CalcApproval();
        EXPECT_EQ(f.colony->QueryUnrestMonths(), 30u) << owner; // at most 30
        f.colony->SetUnrestMonths(4);
        f.colony->CalcApproval();
        EXPECT_EQ(f.colony->QueryUnrestMonths(), owner == 0 ? 4u : 5u) << owner;
        // The loss follows the months of unrest.
        EXPECT_GT(f.colony->CalcUnrestLoss(), 0);
    }
    MonthFixture calm(0);
    calm.colony->SetUnrestMonths(0);
    EXPECT_EQ(calm.colony->CalcUnrestLoss(), 0);
}

TEST(ColonyMonth, MonthFeedsProjectsAndResearch) {
    MonthFixture f(15);
    f.colony->SetPopulation(5000);
    f.colony->SetApproval(60);
    // This overload takes the cost directly, so neither a registered design nor a free orbit slot
    // is needed.
    f.colony->SetMilitaryProject("Frigate", 500, 0);
    f.civ->SetDistribution(0, 20);
    f.civ->SetDistribution(1, 40);
    f.civ->SetDistribution(2, 40);
    f.colony->UpdateMonth();
    EXPECT_GT(f.colony->QueryProduction(), 0);
    // Progress and research total both start at zero, so after one month they equal that month's
    // output.
    EXPECT_EQ(f.colony->QueryMilitaryProgress(), f.colony->QueryMilitaryProduction());
    EXPECT_EQ(f.colony->QueryResearchTotal(), f.colony->QueryResearchProduction());
    EXPECT_EQ(f.civ->QueryRecords().happiestColony, 7);
    EXPECT_EQ(f.civ->QueryRecords().mostPopulousColony, 7);
    EXPECT_EQ(f.civ->QueryRecords().bestResearchColony, 7);
    // Twelve months of this pace pay the frigate in the forecast's number of months.
    const int32_t months = f.colony->QueryMilitaryTurnsLeft();
    ASSERT_GT(months, 0);
    // The forecast drops the fraction of a month. The assertion before it also guards this
    // division, because a colony without output forecasts -1.
    EXPECT_EQ(months, (500 - f.colony->QueryMilitaryProgress()) / f.colony->QueryMilitaryProduction());
}

TEST(ColonyMonth, BuildForecasts) {
    MonthFixture f(15);
    // A project kind the forecast does not know answers 10000, apart from the -1 that means no
    // output or no project.
    EXPECT_EQ(f.colony->QueryTurnsToBuild(3, 100), 10000);
    EXPECT_EQ(f.colony->QueryTurnsToBuild(1, 100), -1); // nothing produced yet
    EXPECT_EQ(f.colony->QueryMilitaryTurnsLeft(), -1);
    EXPECT_EQ(f.colony->QuerySocialTurnsLeft(), -1);
    f.colony->SetMilitaryProject("Frigate", 0, 0);
    EXPECT_EQ(f.colony->QueryMilitaryTurnsLeft(), 0); // paid
    EXPECT_EQ(f.colony->QueryProductionDisplayBonus(), 0);
}

TEST(ColonyMonth, UpkeepAndSpending) {
    MonthFixture poor(8);
    poor.civ->SetGovernment(2);
    EXPECT_EQ(poor.colony->CalcUpkeep(), 5 + 30);
    MonthFixture fair(14);
    EXPECT_EQ(fair.colony->CalcUpkeep(), 0);
    fair.colony->SetProduction(100);
    EXPECT_EQ(fair.colony->CalcColonySpending(), 33 + 33 + 34);
    // The stored upkeep reads 100 once the spending is worked out, so CalcColonySpending leaves
    // its result in that figure.
    EXPECT_EQ(fair.colony->QueryUpkeep(), 100);
}

// The colony is never given an owner or a slot, though a galaxy exists. Each calculation then
// returns 0 and the month leaves the population alone.
TEST(ColonyMonth, NoOwnerComputesNothing) {
    TestGalaxy galaxy;
    classColony colony;
    colony.SetPopulation(1000);
    EXPECT_EQ(colony.CalcProduction(), 0);
    EXPECT_EQ(colony.CalcTaxIncome(), 0);
    EXPECT_EQ(colony.CalcStarbaseAssist(100), 0);
    colony.UpdateMonth();
    EXPECT_EQ(colony.QueryPopulation(), 1000u);
}

} // namespace

namespace {

// The home world often holds colony slot 0: the records keep it as the most populous colony when
// a smaller colony updates after it.
TEST(ColonyMonth, TheRecordsKeepTheColonyOfSlotZeroWhenItLeads) {
    MonthFixture f(15);
    auto* homePlanet = new classPlanet();
    homePlanet->SetIndex(0);
    homePlanet->SetQuality(15);
    f.galaxy->SetPlanet(0, homePlanet);
    homePlanet->SetColonized(1);
    auto* home = new classColony();
    home->SetIndex(0);
    home->SetOwner(0);
    home->SetPlanet(0);
    f.galaxy->SetColony(0, home);
    home->SetPopulation(5000);
    home->SetApproval(90);
    f.colony->SetPopulation(100);
    f.colony->SetApproval(20);
    // The larger colony must update first: it takes the record, and the smaller one then has to
    // leave it in place.
    home->UpdateMonth();
    f.colony->UpdateMonth();
    EXPECT_EQ(f.civ->QueryRecords().mostPopulousColony, 0);
    // A record naming another owner's colony is no record of this empire's: it is taken over.
    home->SetOwner(1);
    // Only the owner number of the home colony changes. The record still names slot 0 until this
    // update finds that the colony belongs to someone else.
    f.colony->UpdateMonth();
    EXPECT_EQ(f.civ->QueryRecords().mostPopulousColony, 7);
    EXPECT_EQ(f.civ->QueryRecords().happiestColony, 7);
}

} // namespace
