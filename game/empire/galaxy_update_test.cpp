#include <gtest/gtest.h>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// Planet and colony share index 3, which is how the colony refers to its planet. Population 1000
// is the starting value the first test compares against.
struct UpdateFixture {
    UpdateFixture() {
        player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
        auto* planet = new classPlanet();
        planet->SetIndex(3);
        planet->SetQuality(15);
        galaxy->SetPlanet(3, planet);
        colony = new classColony();
        colony->SetIndex(3);
        colony->SetOwner(0);
        colony->SetPlanet(3);
        colony->SetPopulation(1000);
        colony->SetApproval(60);
        galaxy->SetColony(3, colony);
    }
    // The message queue is reached through a global accessor, so it is emptied here to keep one
    // test's messages out of the next.
    ~UpdateFixture() { QueryEventMessages().Drain(); }

    // One month as the planning thread and the user-interface thread take it.
    void Month() {
        // The order matters: the first half copies the first-month flag, and the second half goes
        // by that copy, so both halves treat the month alike even though the advance runs between
        // them.
        galaxy->UpdateGalaxyBeforeAdvance();
        galaxy->AdvanceMonth();
        galaxy->UpdateGalaxyAfterAdvance();
    }

    TestGalaxy galaxy;
    classCivilization* player = nullptr;
    classColony* colony = nullptr;
};

TEST(GalaxyUpdate, TheFirstUpdateOnlyBringsTotalsUpToDate) {
    UpdateFixture f;
    f.Month();
    EXPECT_EQ(f.galaxy->QueryYear(), 2178);
    EXPECT_EQ(f.galaxy->QueryMonth(), 1);
    // The expenses already count the colony's production; it grows only in a normal month.
    EXPECT_GT(f.colony->QueryProduction(), 0);
    EXPECT_EQ(f.colony->QueryPopulation(), 1000u);
    EXPECT_EQ(f.player->QueryPopulation(), 1000);
    // The second pass takes the normal branch, so the colony is updated and the calendar moves
    // from month 1 to month 2.
    f.Month();
    EXPECT_EQ(f.galaxy->QueryMonth(), 2);
    EXPECT_NE(f.colony->QueryPopulation(), 1000u);
}

// The month's money as the treasury settles it: the colony's tax from its own formula, its
// spending (upkeep, unrest and the three outputs) and the ships' maintenance.
TEST(GalaxyUpdate, TheMonthChargesColonySpendingAndShipsAndCreditsTax) {
    UpdateFixture f;
    testing_support::TestMapLinks links;
    // Index 0 is the player, so 7 is the ship maintenance expected in the spending below.
    links.maintenance[0] = 7;
    f.player->SetTaxRate(40);
    // Without this the month would count as the first, and UpdateEconomy would not run in the
    // second half.
    f.galaxy->SetFirstMonth(0);
    f.Month();
    const int32_t tax = f.colony->CalcTaxIncome();
    const int32_t spending = f.colony->CalcColonySpending();
    EXPECT_GT(tax, 0);
    EXPECT_GT(spending, 0) << "the outputs are paid for";
    EXPECT_EQ(f.player->QueryColonyIncome(), tax);
    EXPECT_EQ(f.player->QueryColonyUpkeep(), f.colony->CalcUpkeep() + f.colony->CalcUnrestLoss());

    // Settling once more by hand isolates a single change of the treasury, with no colony update
    // in between.
    const int32_t before = f.player->QueryTreasury();
    f.player->UpdateEconomy();
    EXPECT_EQ(f.player->QuerySpending(), spending + 7 + f.player->QueryPayments());
    EXPECT_EQ(f.player->QueryTreasury() - before, f.player->QueryNetIncome());
}

// Enemy strength: the military strength of the living empires at war with it, monsters left out.
TEST(GalaxyUpdate, EnemyStrengthSumsTheEmpiresAtWarWithIt) {
    UpdateFixture f;
    testing_support::TestMapLinks links;
    classCivilization* enemy = f.galaxy->CreatePlainCivilization("Enemy", 1, nullptr);
    classCivilization* friendly = f.galaxy->CreatePlainCivilization("Friend", 2, nullptr);
    classCivilization* monster = f.galaxy->CreatePlainCivilization("Monster", 17, nullptr);
    monster->SetClass(kCivMonster);
    // The player's enemies sum to 40: the empire of 25 is not set at war, and the monster's 90 is
    // left out by its class although it is at war.
    links.strength = {{1, 40}, {2, 25}, {17, 90}};
    enemy->SetRelation(0, kRelationWar);
    monster->SetRelation(0, kRelationWar);
    for (classCivilization* c : {enemy, friendly, monster})
        c->CalcMilitaryStrength();
    EXPECT_EQ(f.player->CalcEnemyStrength(), 40);
    EXPECT_EQ(f.player->QueryEnemyStrength(), 40);
    // An eliminated empire no longer counts even though its relation is still war, so the sum
    // drops from 40 to 0.
    enemy->SetEliminated(1);
    EXPECT_EQ(f.player->CalcEnemyStrength(), 0);
}

// The update sets the pending mark but does not clear it, so the test resets it between steps.
// Elapsed months 0 and 12 save, month 1 does not. An interval of 0 is raised to 1 before it is
// used as a divisor, so month 16 saves as well.
TEST(GalaxyUpdate, AutosaveEveryTwelveMonthsOrEveryMonth) {
    UpdateFixture f;
    f.galaxy->SetFirstMonth(0);
    f.galaxy->UpdateGalaxyBeforeAdvance(); // month 0
    EXPECT_EQ(f.galaxy->QueryPendingAutosave(), 1);
    f.galaxy->SetPendingAutosave(0);
    f.galaxy->SetDate(2178, 2);
    f.galaxy->UpdateGalaxyBeforeAdvance();
    EXPECT_EQ(f.galaxy->QueryPendingAutosave(), 0);
    f.galaxy->SetDate(2179, 1);
    f.galaxy->UpdateGalaxyBeforeAdvance();
    EXPECT_EQ(f.galaxy->QueryPendingAutosave(), 1);
    f.galaxy->SetPendingAutosave(0);
    f.galaxy->SetTurnsBeforeAutoSaving(0);
    f.galaxy->SetDate(2179, 5);
    f.galaxy->UpdateGalaxyBeforeAdvance();
    EXPECT_EQ(f.galaxy->QueryPendingAutosave(), 1);
    EXPECT_EQ(f.galaxy->QueryTurnsBeforeAutoSaving(), 1);
}

// In 2190 law 9 ends because the year equals its expiry year, while law 6 needs a later year and
// ends in 2191. Expiry clears the force, year and parameter but leaves the per-empire flags as
// they were.
TEST(GalaxyUpdate, LawsExpireInTheirYearAndLawSixAfterIt) {
    UpdateFixture f;
    f.galaxy->SetFirstMonth(0);
    for (int32_t kind : {6, 9}) {
        UPResolution* law = f.galaxy->QueryLaw(kind);
        law->inForce = 1;
        law->expiryYear = 2190;
        law->parameter = 4;
        law->empireFlag[2] = 1;
    }
    f.galaxy->SetDate(2190, 3);
    f.galaxy->UpdateGalaxyBeforeAdvance();
    EXPECT_EQ(f.galaxy->QueryLaw(6)->inForce, 1);
    EXPECT_EQ(f.galaxy->QueryLaw(9)->inForce, 0);
    EXPECT_EQ(f.galaxy->QueryLaw(9)->parameter, 0);
    EXPECT_EQ(f.galaxy->QueryLaw(9)->empireFlag[2], 1);
    f.galaxy->SetDate(2191, 1);
    f.galaxy->UpdateGalaxyBeforeAdvance();
    EXPECT_EQ(f.galaxy->QueryLaw(6)->inForce, 0);
}

TEST(GalaxyUpdate, DebtCounterFollowsTheTreasury) {
    UpdateFixture f;
    f.galaxy->SetFirstMonth(0);
    // With the colony gone, its income and spending cannot lift the treasury above zero before the
    // debt counter reads it.
    f.galaxy->SetColony(3, nullptr);
    for (int month = 0; month < 3; ++month) {
        f.player->SetTreasury(-100);
        f.galaxy->UpdateGalaxyAfterAdvance();
    }
    EXPECT_EQ(f.player->QueryMonthsInDebt(), 3);
    // A month out of debt takes one off the counter instead of clearing it, so 3 becomes 2.
    f.player->SetTreasury(100);
    f.galaxy->UpdateGalaxyAfterAdvance();
    EXPECT_EQ(f.player->QueryMonthsInDebt(), 2);
}

TEST(GalaxyUpdate, ARichStartMarksTheScore) {
    UpdateFixture f;
    // One above the limit of 10000, since the comparison is strict. The check comes before the
    // first-month branch, so it works on a new game too.
    f.player->SetTreasury(10001);
    f.galaxy->UpdateGalaxyBeforeAdvance();
    EXPECT_EQ(f.galaxy->QueryAnomalousScore(), 1);
}

} // namespace
