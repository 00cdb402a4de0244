/*
 * Pins the monthly money rules of a civilization: leases, tributes, income and dues from laws,
 * covert budgets, debt and level messages, and population shared among colonies. A test builds a
 * small galaxy, sets tributes, laws or shares directly, then calls a single calculation or the
 * whole UpdateEconomy step and reads the result back. Event messages go through one queue reached
 * by QueryEventMessages, so it is drained around each fixture, and the tests that read messages
 * hold an EventMessageCapture first. Expected figures are whole numbers, so rounding down is part
 * of what is checked.
 */
#include <gtest/gtest.h>

#include "game/empire/event_message_capture.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/test_trade_map.h"
#include "game/empire/trade_route.h"

using testing_support::TestGalaxy;

namespace {

// Civilization 0 is the player and 1 the rival; tests use these numbers as tribute partners, law
// flags and relation slots. The pointers come from the galaxy and the fixture does not delete
// them.
struct TreasuryFixture {
    TreasuryFixture() {
        player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
        rival = galaxy->CreatePlainCivilization("Rival", 1, nullptr);
        // Drops whatever is queued by now, so a test counts just the messages it causes itself.
        QueryEventMessages().Drain();
    }
    // The body runs before the members are destroyed, so the queue is emptied while the galaxy
    // still exists.
    ~TreasuryFixture() { QueryEventMessages().Drain(); }

    TestGalaxy galaxy;
    classCivilization* player = nullptr;
    classCivilization* rival = nullptr;
};

TEST(Treasury, LeaseOffersByKindBaseAndAdvantageLevel) {
    struct Case {
        int32_t kind, base, advantageLevel, financing;
        // Expected offer: the sum due at once, the monthly sum and the number of months.
        int32_t first, amount, months;
    };
    // Kind 1 on a base of 100 costs 1264 now and 33 a month for 67 months. Financing 50 halves the
    // term to 33, while -500 gives 133, about double, and not the six times a plain percentage
    // would give.
    const Case cases[] = {
        {0, 100, 0, 0, 1580, 0, 0},
        {1, 100, 0, 0, 1264, 33, 67},
        {2, 100, 0, 0, 416, 14, 117},
        {3, 100, 0, 0, 258, 7, 289},
        {2, 100, 4, 0, 416, 14, 118},
        {3, 100, 4, 0, 258, 7, 308},
        {1, 1, 0, 0, 8, 2, 11},
        {2, 1, 0, 0, 102, 3, 32},
        {3, 1, 4, 0, 101, 2, 72},
        {1, 2500, 0, 0, 43728, 1095, 987},
        {3, 2500, 4, 0, 5566, 37, 5848},
        // A better financing ability shortens the term; at 100 there is none.
        {1, 100, 0, 50, 1264, 33, 33},
        {1, 100, 0, 100, 1264, 33, 0},
        {2, 100, 0, 100, 416, 14, 0},
        {3, 100, 4, 100, 258, 7, 0},
        {1, 100, 0, -500, 1264, 33, 133},
    };
    for (const Case& c : cases) {
        // A fresh galaxy for each row keeps one row's ability and levels out of the next.
        TreasuryFixture f;
        // The game's advantage level, never the computer players' difficulty, sets the terms.
        f.galaxy->SetAdvantageLevel(c.advantageLevel);
        f.galaxy->SetDifficulty(50);
        f.rival->SetBaseAbility(17, c.financing);
        // The base value has to be in place before the recalculation, and both before the offer is
        // asked for.
        f.rival->RecalcAbility(17);
        LeaseRecord lease;
        ASSERT_EQ(f.rival->CalcLeaseOffer(c.base, c.kind, &lease), 0);
        EXPECT_EQ(lease.firstAmount, c.first) << c.kind << " " << c.base << " " << c.advantageLevel;
        EXPECT_EQ(lease.amount, c.amount) << c.kind << " " << c.base << " " << c.advantageLevel;
        EXPECT_EQ(lease.months, c.months) << c.kind << " " << c.base << " " << c.advantageLevel << " " << c.financing;
    }
    TreasuryFixture f;
    LeaseRecord untouched;
    // Kinds run from 0 to 3. Kind 4 returns 1 and must not write to the record, which the 9 set
    // here shows.
    untouched.months = 9;
    EXPECT_EQ(f.rival->CalcLeaseOffer(100, 4, &untouched), 1);
    EXPECT_EQ(untouched.months, 9);
}

TEST(Treasury, LeasesArePaidCountedDownAndRemoved) {
    TreasuryFixture f;
    classCivilization& c = *f.rival;
    c.SetTreasury(5000);
    // TakeLease counts its choices from one above the kinds of CalcLeaseOffer, so 2 gives the
    // terms of kind 1.
    c.TakeLease(2, 100); // kind 1: 1264 now, 33 a month for 67 months
    c.TakeLease(1, 100); // kind 0: 1580 now, gone at the next step
    EXPECT_EQ(c.QueryTreasury(), 5000 - 1264 - 1580);
    // The record holds the whole commitment, not just what was paid today: 2211 + 1264 + 1580 =
    // 5055.
    EXPECT_EQ(c.QueryRecords().leaseTotal, 33 * 67 + 1264 + 1580);
    c.UpdateLeases();
    // One step charges the 33, counts 67 down to 66 and removes the lease with no months left, so
    // a single entry remains in the list.
    EXPECT_EQ(c.QueryLeasePayments(), 33);
    ASSERT_NE(c.QueryFirstLease(), nullptr);
    EXPECT_EQ(c.QueryFirstLease()->months, 66);
    EXPECT_EQ(c.QueryFirstLease()->QueryNextLease(), nullptr);
    // The 66 remaining steps bring the count to 0, and the step that reaches 0 also unlinks the
    // lease.
    for (int32_t month = 0; month < 66; ++month)
        c.UpdateLeases();
    EXPECT_EQ(c.QueryFirstLease(), nullptr);
}

TEST(Treasury, TributeAndLawFeeAddUpInPayments) {
    TreasuryFixture f;
    classCivilization& c = *f.rival;
    // A negative amount is paid by this civilization and a positive one is received: -40 + 25 =
    // -15.
    c.AddTribute(0, 3, -40);
    c.AddTribute(2, 3, 25);
    EXPECT_EQ(c.SumTributeAmounts(), -15);
    UPResolution* dues = f.galaxy->QueryLaw(31);
    dues->inForce = 1;
    dues->parameter = 10;
    // The flag slot is the civilization's number, so only the rival owes these dues.
    dues->empireFlag[1] = 1;
    // The 10 percent is taken from the 25 received, not from the net -15: 25 * 10 / 100 = 2, so 42
    // in all.
    EXPECT_EQ(c.CalcPayments(), 40 + 25 * 10 / 100);
    EXPECT_EQ(c.QueryOtherIncome(), 25);
    // The others receive a quarter of the dues of the highest flagged empire.
    EXPECT_EQ(f.player->CalcRuleIncome(), (25 * 10 / 100) / 4);
    // Both tributes were made for three months, so the third step must empty the list.
    for (int32_t month = 0; month < 3; ++month)
        c.UpdateTributes();
    EXPECT_EQ(c.QueryFirstTribute(), nullptr);
}

TEST(Treasury, SubsidyIsPaidInItsExpiryYearAndStopsAfter) {
    TreasuryFixture f;
    UPResolution* subsidy = f.galaxy->QueryLaw(6);
    subsidy->inForce = 1;
    subsidy->expiryYear = 2190;
    subsidy->empireFlag[0] = 1;
    // December of the expiry year is the last month that pays; January 2191 gives 0 although
    // inForce is still 1.
    f.galaxy->SetDate(2190, 12);
    EXPECT_EQ(f.player->CalcRuleIncome(), 20);
    EXPECT_EQ(f.rival->CalcRuleIncome(), 0);
    f.galaxy->SetDate(2191, 1);
    EXPECT_EQ(f.player->CalcRuleIncome(), 0);
    // The date goes back into the paid period, so the 0 that follows comes from trade being
    // switched off.
    f.galaxy->SetDate(2190, 1);
    f.player->SetTradeEnabled(0);
    EXPECT_EQ(f.player->CalcRuleIncome(), 0);
}

TEST(Treasury, WarLevyForEachMajorEnemy) {
    TreasuryFixture f;
    // The third empire must exist for relation slot 2 to count as a major enemy.
    f.galaxy->CreatePlainCivilization("Third", 2, nullptr);
    UPResolution* levy = f.galaxy->QueryLaw(3);
    levy->inForce = 1;
    levy->parameter = 10;
    f.player->SetRelation(1, 1);
    f.player->SetRelation(2, 1);
    f.player->SetRelation(7, 1); // not a major empire
    f.player->AddTribute(1, 5, 300);
    f.player->CalcIncome();
    // Ten percent of the 300 income is 30 for each enemy. Counting civilization 7 as well would
    // give 90.
    EXPECT_EQ(f.player->CalcPayments(), 2 * 30);
}

TEST(Treasury, EspionageBudgets) {
    TreasuryFixture f;
    classCivilization& c = *f.player;
    c.AddTribute(1, 5, 200);
    c.CalcIncome();
    c.SetEspionageShare(1, 10);
    c.SetEspionageShare(3, 10); // nobody there
    c.SetDestabilizeShare(1, 5);
    c.SetDestabilizeShare(3, 5);
    EXPECT_EQ(c.EspionageSpendingOn(0), 0);
    EXPECT_EQ(c.EspionageSpendingOn(1), 20);
    // Civilization 3 adds nothing, so the total is 20 and not 40. By now its espionage share has
    // been reset to 0, while the destabilisation share checked below keeps its 5.
    EXPECT_EQ(c.EspionageSpendingOn(kAllCivilizations), 20);
    EXPECT_EQ(c.QueryEspionageShare(3), 0);
    EXPECT_EQ(c.DestabilizeSpendingOn(kAllCivilizations), 10);
    EXPECT_EQ(c.QueryDestabilizeShare(3), 5);
    // Eliminated: its espionage share goes at the next budget, the destabilisation share stays.
    f.rival->SetEliminated(1);
    EXPECT_EQ(c.EspionageSpendingOn(1), 0);
    EXPECT_EQ(c.QueryEspionageShare(1), 0);
    EXPECT_EQ(c.QueryDestabilizeShare(1), 5);
    // A negative income spends nothing, whatever the shares.
    f.rival->SetEliminated(0);
    // The share was wiped while the rival was eliminated. It is set again so that a 0 below can
    // come only from the income.
    c.SetEspionageShare(1, 50);
    // A route whose starbases take more than it brings: -500 a month.
    testing_support::TradeMapLinks map;
    classTradeRoute* route = c.QueryTradeRoute(0);
    route->Start(map.PlaceShip(0, map.PlaceStar(0, 0, 0, 0), 0), map.Star(0));
    route->SetPartnerStar(map.PlaceStar(1, 640, 0, 1));
    map.ships[0].destination = 1;
    map.ships[0].assist = -500;
    // The tribute of 200 less the route's 500 leaves -300.
    EXPECT_EQ(c.CalcIncome(), -300);
    EXPECT_EQ(c.EspionageSpendingOn(1), 0);
    EXPECT_EQ(c.EspionageSpendingOn(kAllCivilizations), 0);
    // The rival still has a destabilisation share of 5 here, so this 0 too is due to the negative
    // income.
    EXPECT_EQ(c.DestabilizeSpendingOn(kAllCivilizations), 0);
}

TEST(Treasury, EspionageLevelShowsTheFirstThresholdCrossed) {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture;
    struct Case {
        int32_t before, spent;
        const char* key;
    };
    // The row 250 + 700 = 950 passes the medium mark and the high one at 900, yet only the medium
    // message is expected. A total of 99 falls just short of the low mark, and 301 + 500 = 801
    // stays between two marks.
    const Case cases[] = {
        {250, 700, "MediumLevelReached"}, {0, 100, "LowLevelReached"}, {899, 1, "HighLevelReached"},
        {1000, 900, "SuperLevelReached"}, {301, 500, nullptr},         {0, 99, nullptr},
    };
    for (const Case& c : cases) {
        TreasuryFixture f;
        f.player->AddTribute(1, 5, c.spent);
        // With a share of 100 the whole tribute is spent, so the points grow by exactly the row's
        // amount.
        f.player->SetEspionageShare(1, 100);
        f.player->SetEspionagePoints(1, c.before);
        f.player->UpdateEconomy();
        EXPECT_EQ(f.player->QueryEspionagePoints(1), c.before + c.spent);
        // Draining hands over the messages and empties the queue, so the result is kept for all
        // the checks below.
        const std::vector<EventMessage> messages = QueryEventMessages().Drain();
        if (!c.key) {
            EXPECT_TRUE(messages.empty()) << c.before;
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << c.before;
        EXPECT_EQ(messages[0].text, c.key); // no string table: the key stands for its text
        EXPECT_EQ(messages[0].picture, "Gfx\\SpyEye01.pcx");
        EXPECT_EQ(messages[0].immediate, 1);
    }
}

TEST(Treasury, FirstDebtIsShownOnceAndOnlyToThePlayer) {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture;
    TreasuryFixture f;
    f.player->AddTribute(1, 50, -300);
    f.rival->AddTribute(0, 50, -300);
    f.player->SetTreasury(0);
    // This step takes the treasury from 0 to -300 without a message. The next one starts in debt
    // and queues it.
    f.player->UpdateEconomy();
    EXPECT_EQ(f.player->QueryTreasury(), -300);
    EXPECT_TRUE(QueryEventMessages().Drain().empty());
    f.player->UpdateEconomy();
    f.rival->SetTreasury(-1000);
    // The rival goes through the same step in debt before the queue is read, so a count of 1 shows
    // that it adds nothing.
    f.rival->UpdateEconomy();
    std::vector<EventMessage> messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "FirstDebt");
    EXPECT_EQ(messages[0].picture, "gfx/Message_RobotNeutral.pcx");
    f.player->UpdateEconomy();
    // Being in debt again stays silent, because the galaxy remembers that the message was shown.
    f.player->SetTreasury(-300);
    f.player->UpdateEconomy();
    EXPECT_TRUE(QueryEventMessages().Drain().empty());
    EXPECT_EQ(f.galaxy->QueryFirstDebtShown(), 1);
}

TEST(Treasury, SpreadPopulationWithAndWithoutColonies) {
    TreasuryFixture f;
    classCivilization& c = *f.rival;
    c.SetColonyCount(0);
    c.SpreadPopulation(90); // nothing to divide among: no fault, no change
    auto* first = new classColony();
    first->SetOwner(1);
    first->SetPopulation(10);
    auto* second = new classColony();
    second->SetOwner(1);
    second->SetPopulation(100);
    ASSERT_EQ(f.galaxy->SetColony(0, first), 0);
    ASSERT_EQ(f.galaxy->SetColony(1, second), 0);
    // The count is what the amount is divided by, so it must match the two colonies: 90 / 2 = 45
    // for each.
    c.SetColonyCount(2);
    c.SpreadPopulation(90);
    EXPECT_EQ(first->QueryPopulation(), 55u);
    EXPECT_EQ(second->QueryPopulation(), 145u);
    // Each colony loses 60. The first has only 55 and stops at 0, and the missing 5 are not taken
    // from the second: 145 - 60 = 85.
    c.SpreadPopulation(-120);
    EXPECT_EQ(first->QueryPopulation(), 0u);
    EXPECT_EQ(second->QueryPopulation(), 85u);
}

TEST(Treasury, StarbaseFeesUnderLaw28) {
    testing_support::MapFixture f;
    f.galaxy->SetSectorOwner(0, 0, 1);
    f.galaxy->SetSectorOwner(1, 0, 2);
    // Two of civilization 2's starbases in civilization 1's sector, one of 1's in 2's, one of 1's
    // in a sector nobody owns, and one of 1's at home.
    f.map.starbases = {{2, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 3, 3}, {1, 0, 0}};
    // The starbases are already in place, so the 0 shows that nothing is charged until the law is
    // in force.
    EXPECT_EQ(f.rival->CalcRuleIncome(), 0);
    UPResolution* law = f.galaxy->QueryLaw(28);
    law->inForce = 1;
    law->parameter = 7;
    EXPECT_EQ(f.rival->CalcRuleIncome(), 2 * 7);
    // Only the base in civilization 2's sector costs a fee; those at home and in the unowned
    // sector are free.
    EXPECT_EQ(f.rival->CalcPayments(), 7);
    // The mirror image: what one civilization pays, the other receives.
    EXPECT_EQ(f.third->CalcRuleIncome(), 7);
    EXPECT_EQ(f.third->CalcPayments(), 2 * 7);
}

} // namespace
