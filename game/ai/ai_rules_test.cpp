// The computer players' rules as tables of cases: a small state (ship types, technologies, one
// colony on its star, the treasury) and a scripted sequence of draws go in; the design, the role
// code, the research, the rates and the treasury that come out are compared. Every expected value
// was worked out by hand from the rule it names.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/ai_draw.h"
#include "game/ai/ai_rules_harness.h"
#include "game/ai/computer_player_planning.h"
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/map/star.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

using namespace ai_rules_harness;

namespace {

// --- Designs by role -----------------------------------------------------------------------

const std::vector<Design> kDesigns = {
    {"Settler", 0, 1, 12, 90, 2, 0, kShipColonize, 99},
    {"Ark", 0, 1, 30, 240, 2, 0, kShipColonize},
    {"Builder", 0, 2, 14, 110, 2, 0, kShipStarbase, 99},
    {"Lugger", 0, 1, 10, 100, 1, 4, kShipTroops},
    {"Hauler", 0, 3, 20, 80, 1, 0, kShipTrade},
    {"Guard", 2, 4, 20, 120, 2, 0, 0},
    {"Lancer", 4, 2, 15, 170, 3, 0, 0},
    {"Bulwark", 9, 8, 60, 380, 6, 0, 0},
    {"Striker", 12, 3, 30, 400, 5, 0, kShipMissile},
    {"Free", 50, 50, 50, 0, 0, 0, kShipColonize | kShipTroops},
};

struct RoleCase {
    const char* what;
    int32_t role;
    std::vector<int32_t> draws;
    const char* design; // nullptr: none
};

TEST(AIRulesTest, EachRoleGetsTheDesignItsScoreNames) {
    const RoleCase cases[] = {
        // (H + D^4 A) / (C^2 + M^3): Bulwark (60 + 4096 x 9) / 144616 = 0.26 beats Guard's 0.04.
        {"defender", 1, {}, "Bulwark"},
        // (R5 + A^3 + D^2 + H) / C: Striker (1728 + 9 + 30) / 400 = 4.4 beats Bulwark's 2.2.
        {"attacker, no luck", 2, {0, 0, 0, 0}, "Striker"},
        // Cheapest colonise type even with an unknown technology; the free type never counts.
        {"colony ship", 7, {}, "Settler"},
        {"constructor", 10, {}, "Builder"},
        {"troop ship", 3, {}, "Lugger"},
        {"freighter", 8, {}, "Hauler"},
        // (A^3 + D^3 + H) / C + 10 M: Bulwark 3.4 + 60 beats Striker 4.5 + 50.
        {"heavy warship", 5, {}, "Bulwark"},
        // Missile and attack above 10; (R + A^2 + D + H) / C.
        {"special weapon", 14, {19}, "Striker"},
        {"no such role", 6, {}, nullptr},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.AddDesigns(kDesigns);
        ScriptedDraws draws(c.draws);
        const char* design = h.civ_->ChooseProjectForRole(c.role);
        if (c.design)
            EXPECT_STREQ(design, c.design);
        else
            EXPECT_EQ(design, nullptr);
    }
}

TEST(AIRulesTest, TheAttackerDrawBreaksCloseScores) {
    Harness h;
    h.AddDesigns({{"Even", 3, 1, 10, 40, 1, 0, 0}, {"Odd", 3, 1, 10, 40, 1, 0, 0}});
    // Both score (R + 27 + 1 + 10) / 40; the second wins only with a strictly higher draw.
    ScriptedDraws draws({1, 4});
    EXPECT_STREQ(h.civ_->ChooseProjectForRole(2), "Odd");
    EXPECT_EQ(draws.Taken(), 2u);
}

TEST(AIRulesTest, WithoutAColonyNoDesignIsChosen) {
    Harness h;
    h.AddDesigns(kDesigns);
    h.colony_->SetOwner(4);
    EXPECT_EQ(h.civ_->ChooseProjectForRole(1), nullptr);
}

TEST(AIRulesTest, TheCacheHoldsTypeIdsOfTheCachedRoles) {
    Harness h;
    h.AddDesigns(kDesigns);
    h.civ_->CacheBestProjects();
    EXPECT_EQ(h.civ_->QueryBestDesign(7), h.DesignId("Settler"));
    EXPECT_EQ(h.civ_->QueryBestDesign(1), h.DesignId("Bulwark"));
    EXPECT_EQ(h.civ_->QueryBestDesign(6), -1);
}

// --- Ship projects -------------------------------------------------------------------------

struct ProjectCase {
    const char* what;
    int32_t treasury;
    int32_t targets;  // planets waiting for a colony ship
    int32_t defended; // ships guard the star
    int32_t enemy;    // strength of the enemies
    std::vector<int32_t> draws;
    const char* design; // "" none
    int32_t role;
    int32_t progress;
    int32_t treasuryAfter;
};

TEST(AIRulesTest, ShipProjectsFollowTheRuleList) {
    const ProjectCase cases[] = {
        // The early colony ship, bought at three times the cost: 1000 - 270.
        {"colony ship bought", 1000, 2, 1, 0, {50}, "Settler", 7, 90, 730},
        // Partly paid with a lease: 3 x 90 now, progress 60, the lease's 10 x 20^1.1 = 260 at once.
        {"colony ship leased", 1000, 2, 1, 0, {10, 30}, "Settler", 7, 60, 470},
        // Too poor for either purchase.
        {"colony ship ordered", 200, 2, 1, 0, {10, 30}, "Settler", 7, 0, 200},
        // An undefended star at war gets a defender first, bought for its remaining cost plus a
        // lease of 10 x 50^1.1 = 730.
        {"defender under threat", 5000, 2, 0, 10, {}, "Bulwark", 1, 380, 5000 - 380 - 730},
        // Undefended without a colony-ship demand: a defender at ten times its cost.
        {"defender bought", 5000, 0, 0, 0, {}, "Bulwark", 1, 380, 5000 - 3800},
        // Defended, no targets: the troop ship draw fails (0), the heavy warship's passes (4 is
        // at most 4), then the purchase draw 30 (21 or more): sqrt(120) x 380 = 4162 is paid.
        {"heavy warship bought", 10000, 0, 1, 0, {0, 4, 30}, "Bulwark", 2, 380, 10000 - 4162},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.AddDesigns(kDesigns);
        h.civ_->CacheBestProjects();
        h.civ_->SetTreasury(c.treasury);
        h.civ_->SetShipPlan(kShipPlanTargetPlanets, c.targets);
        h.links_.starDefended = c.defended;
        h.links_.strength[1] = 0;
        h.civ_->SetEnemyStrength(c.enemy);
        ScriptedDraws draws(c.draws);
        h.civ_->PlanMilitaryProjects();
        EXPECT_EQ(h.Project(), c.design);
        EXPECT_EQ(h.colony_->QueryMilitaryRole(), c.role);
        EXPECT_EQ(h.colony_->QueryMilitaryProgress(), c.progress);
        EXPECT_EQ(h.civ_->QueryTreasury(), c.treasuryAfter);
    }
}

TEST(AIRulesTest, AnEmptyCacheOrdersNothingAndPaysNothing) {
    Harness h;
    h.civ_->SetTreasury(1000);
    h.civ_->SetShipPlan(kShipPlanTargetPlanets, 3);
    h.links_.starDefended = 1;
    ScriptedDraws draws({50});
    h.civ_->PlanMilitaryProjects();
    EXPECT_EQ(h.Project(), "");
    EXPECT_EQ(h.civ_->QueryTreasury(), 1000);
    EXPECT_EQ(h.civ_->QueryShipPlan(kShipPlanTargetPlanets), 2);
}

// --- Research and government --------------------------------------------------------------

struct ResearchCase {
    const char* what;
    int32_t intelligence, alignment;
    std::vector<int32_t> known;
    std::vector<int32_t> draws;
    int32_t research;
};

TEST(AIRulesTest, ResearchFollowsTheFixedOrderOrTheWeightedDraw) {
    const ResearchCase cases[] = {
        {"clever: the first unknown of the fixed order", 60, 50, {}, {26}, 118},
        {"the fixed order skips what is known", 60, 50, {118, 119}, {26}, 120},
        // Weighted draw: floor(3^1.3) = 4 for each; the largest draw wins, the first on ties.
        {"the draw", 10, 50, {}, {0, 1, 3, 2, 3}, 119},
        // Technology 7 asks for alignment 70 or more: its draw is never taken.
        {"alignment bars the good technology", 10, 60, {118, 119, 120}, {0, 1}, 121},
    };
    for (const ResearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.AddTech(118, "Defense Theory");
        h.AddTech(119, "Communication Theory");
        h.AddTech(120, "Propulsion Theory");
        h.AddTech(7, "Good Works", 50, 70);
        h.AddTech(121, "Industrial Theory");
        h.ResetTechs();
        h.civ_->SetIntelligence(c.intelligence);
        h.civ_->SetAlignment(c.alignment);
        for (int32_t id : c.known)
            h.Know(id);
        ScriptedDraws draws(c.draws);
        h.civ_->ChooseResearch();
        EXPECT_EQ(h.civ_->QueryCurrentResearch(), c.research);
    }
}

TEST(AIRulesTest, AWeightThatRoundsToZeroNeverWinsAndNeverDivides) {
    Harness h;
    h.AddTech(5, "Idle", 0);
    h.AddTech(6, "Busy", 3);
    h.ResetTechs();
    h.civ_->SetIntelligence(10);
    ScriptedDraws draws({0, 32767, 3});
    h.civ_->ChooseResearch();
    EXPECT_EQ(h.civ_->QueryCurrentResearch(), 6);
}

// The month's plan never leaves an empire paying for research with nothing to research while a
// technology is open to it.
TEST(AIRulesTest, AChoiceOfNothingTakesTheCheapestOpenTechnology) {
    struct Case {
        const char* what;
        int32_t intelligence;
        std::vector<int32_t> draws;
    };
    const Case cases[] = {
        // Weights that round to zero never win the draw.
        {"no draw wins", 10, {}},
        // The fixed order's first unknown id is not in the rules: that branch sets nothing.
        {"the listed technology is missing", 60, {26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.AddTech(5, "Idle", 0);
        h.AddTech(6, "Cheap Idle", 1);
        h.AddTech(7, "Closed", 0);
        h.galaxy_->QueryTech(6)->researchCost = 40;
        h.galaxy_->QueryTech(7)->researchCost = 10;
        h.galaxy_->QueryTech(7)->requirements[0] = 5;
        h.ResetTechs();
        h.civ_->SetIntelligence(c.intelligence);
        ScriptedDraws draws(c.draws);
        h.civ_->PlanEmpire();
        EXPECT_EQ(h.civ_->QueryCurrentResearch(), 6);
    }
    // With everything known nothing is chosen.
    Harness h;
    h.AddTech(5, "Idle", 0);
    h.ResetTechs();
    h.Know(5);
    h.civ_->SetIntelligence(10);
    ScriptedDraws draws({});
    h.civ_->PlanEmpire();
    EXPECT_EQ(h.civ_->QueryCurrentResearch(), -1);
}

struct GovernmentCase {
    const char* what;
    int32_t government, approval;
    const char* known;
    int32_t after;
};

TEST(AIRulesTest, TheGovernmentMovesOneStepWhenItsTechnologyIsKnown) {
    const GovernmentCase cases[] = {
        {"diplomacy opens the first step", 0, 60, "Diplomacy", 1},
        {"unhappy colonies keep the government", 0, 29, "Diplomacy", 0},
        {"the next technology is missing", 1, 60, "Diplomacy", 1},
        {"democracy to federation", 2, 60, "StarFederation", 3},
        {"the last government stays", 3, 90, "StarFederation", 3},
    };
    for (const GovernmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.AddTech(9, c.known);
        h.ResetTechs();
        h.Know(9);
        h.civ_->SetGovernment(c.government);
        h.colony_->SetApproval(c.approval);
        h.civ_->ChooseGovernment();
        EXPECT_EQ(h.civ_->QueryGovernment(), c.after);
        if (c.government == 0 && c.after == 1) {
            EXPECT_EQ(h.civ_->QueryNextElection(), h.galaxy_->QueryElapsedMonths() + 1);
        }
    }
}

// --- Economy --------------------------------------------------------------------------------

struct EconomyCase {
    const char* what;
    int32_t treasury, intelligence, rate, threat, elapsedYear;
    int32_t rateAfter, military, social, research;
};

TEST(AIRulesTest, TheEconomyKeepsItsRatesInBounds) {
    const EconomyCase cases[] = {
        // Early: +1 a month on top, but never past 100.
        {"a rich early empire", 20000, 50, 100, 0, 2178, 100, 35, 25, 40},
        {"a poor early empire", 100, 50, 0, 0, 2178, 1, 35, 25, 40},
        // A threat larger than the social share moves only what the social share holds.
        {"threat above the social share", 100, 50, 10, 30, 2178, 10, 60, 0, 40},
        // Later, no enemies and a military share below 70: 40/25/35; a treasury above 1000: +1.
        {"later", 2000, 30, 50, 0, 2183, 51, 40, 25, 35},
    };
    for (const EconomyCase& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.galaxy_->SetDate(c.elapsedYear, 2);
        // No colony: no income and no expenses, so only the treasury rules move the rate.
        h.colony_->SetOwner(4);
        h.civ_->SetTreasury(c.treasury);
        h.civ_->SetIntelligence(c.intelligence);
        h.civ_->SetSpendingRate(c.rate);
        h.civ_->SetThreatLevel(c.threat);
        ScriptedDraws draws({});
        h.civ_->ManageEconomy();
        EXPECT_EQ(h.civ_->QuerySpendingRate(), c.rateAfter);
        EXPECT_EQ(h.civ_->QueryDistribution(1), c.military);
        EXPECT_EQ(h.civ_->QueryDistribution(0), c.social);
        EXPECT_EQ(h.civ_->QueryDistribution(2), c.research);
    }
}

// The yearly step, in the month of its own number: a grudge grows toward an empire that declared
// war on it, not toward the one it attacked itself.
TEST(AIRulesTest, TheGrudgeGrowsTowardTheEmpireThatDeclaredTheWar) {
    for (const bool declaredOnIt : {true, false}) {
        SCOPED_TRACE(declaredOnIt ? "the other declared" : "it declared");
        Harness h;
        h.galaxy_->SetDate(2180, 1); // month 1 is civilization 1's; month 24 of the game
        classCivilization* other = h.galaxy_->CreatePlainCivilization("Other", 2, "");
        other->SetClass(kCivMajorEmpire);
        other->SetRelation(1, 5);
        h.civ_->SetRelation(2, 5);
        ASSERT_EQ(declaredOnIt ? other->DeclareWar(1) : h.civ_->DeclareWar(2), 1);
        h.civ_->SetGrudge(2, 1.0f);
        ScriptedDraws draws({});
        h.civ_->ManageEconomy();
        EXPECT_NEAR(h.civ_->QueryGrudge(2), declaredOnIt ? 1.0025f : 1.0f, 1e-6f);
    }
}

// The tax follows the colonies' approval: up while they approve (71 and above) and the treasury
// is under 5000, down while they do not (under 50) from above 33, down in a treasury above 20000
// from 11 and above, else up toward 33.
TEST(AIRulesTest, TheTaxFollowsTheColoniesApproval) {
    const struct {
        const char* what;
        int32_t approval, tax, treasury, after;
    } cases[] = {
        {"approving colonies", 71, 20, 1000, 21},
        {"approving colonies at 39", 71, 39, 1000, 40},
        {"approving colonies at the cap of 40", 71, 40, 1000, 40},
        {"approving colonies, a treasury of 5000, above 33", 71, 35, 5000, 35},
        {"approving colonies, a treasury of 5000, under 33", 71, 20, 5000, 21},
        {"disapproving colonies above 33", 49, 35, 1000, 34},
        {"disapproving colonies at 33", 49, 33, 1000, 33},
        {"disapproving colonies under 33", 49, 20, 1000, 21},
        {"a rich treasury", 60, 20, 20001, 19},
        {"a rich treasury at 11", 60, 11, 20001, 10},
        {"a rich treasury at 10 rises again", 60, 10, 20001, 11},
        {"content colonies toward 33", 60, 32, 1000, 33},
        {"content colonies at 33", 60, 33, 1000, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.galaxy_->SetDate(2183, 2);
        h.colony_->SetApproval(c.approval);
        h.civ_->SetTaxRate(c.tax);
        h.civ_->SetTreasury(c.treasury);
        ScriptedDraws draws({});
        h.civ_->ManageEconomy();
        EXPECT_EQ(h.civ_->QueryTaxRate(), c.after);
    }
}

// Once a year, in the month of its number, the spies' effort against each other major empire
// grows by one on a draw below 10 I + 400 above 500 while the month's balance is positive and the
// treasury above 1000, unless that empire thinks well of it (above 4) or not at all (0); it falls
// by one while the balance is negative and the treasury under 1000. (The harness's colony, taxed
// at 30, brings 18 against 15 of expenses.)
TEST(AIRulesTest, TheSpiesEffortToUnsettleAnEmpireFollowsItsRegardAndTheBalance) {
    const struct {
        const char* what;
        int32_t month, theirRegard, effort, treasury, maintenance;
        std::vector<int32_t> draws; // with I = 60 the draw is below 1000
        int32_t after;
        size_t taken;
    } cases[] = {
        {"a hostile empire, the draw above 500", 1, 3, 2, 2000, 0, {501, 0}, 3, 2},
        {"a hostile empire, the draw at 500", 1, 3, 2, 2000, 0, {500}, 2, 1},
        {"a hostile empire, the draw wraps past 1000", 1, 3, 2, 2000, 0, {1501, 0}, 3, 2},
        {"the effort stays at most 100", 1, 1, 100, 2000, 0, {999, 0}, 100, 2},
        {"a friendly empire ends it", 1, 5, 7, 2000, 0, {999}, 0, 0},
        {"an empire that does not know it", 1, 0, 7, 2000, 0, {999}, 0, 0},
        {"a treasury of 1000 changes nothing", 1, 3, 2, 1000, 0, {999}, 2, 0},
        {"a negative balance and a small treasury", 1, 3, 2, 900, 500, {999}, 1, 0},
        {"a negative balance and a treasury of 1000", 1, 3, 2, 1000, 500, {999}, 2, 0},
        {"another month", 2, 3, 2, 2000, 0, {999}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.galaxy_->SetDate(2183, c.month);
        classCivilization* other = h.galaxy_->CreatePlainCivilization("Other", 2, "");
        other->SetClass(kCivMajorEmpire);
        other->SetRelation(1, c.theirRegard);
        h.civ_->SetRelation(2, 4);
        h.civ_->SetTaxRate(30);
        h.civ_->SetTreasury(c.treasury);
        h.civ_->SetDestabilizeShare(2, int16_t(c.effort));
        h.links_.maintenance = c.maintenance;
        ScriptedDraws draws(c.draws);
        h.civ_->ManageEconomy();
        EXPECT_EQ(h.civ_->QueryDestabilizeShare(2), c.after);
        EXPECT_EQ(draws.Taken(), c.taken);
    }
}

// The yearly step lets a grudge fade: by 0.003 toward an empire it thinks well of (above 6) while
// above 0.5, by 0.002 toward one above 2 while above 1.25, both at once where both hold. A grudge
// toward an empire at war grows no further from 1.8.
TEST(AIRulesTest, TheGrudgeFadesWithTheRelation) {
    const struct {
        const char* what;
        int32_t relation;
        float grudge, after;
    } cases[] = {
        {"well liked", 7, 1.0f, 0.997f},
        {"well liked, a deep grudge", 7, 1.5f, 1.495f},
        {"well liked, a grudge of 0.5", 7, 0.5f, 0.5f},
        {"at 3, a deep grudge", 3, 1.5f, 1.498f},
        {"at 3, a grudge of 1.25", 3, 1.25f, 1.25f},
        {"at 2", 2, 1.5f, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.galaxy_->SetDate(2180, 1);
        classCivilization* other = h.galaxy_->CreatePlainCivilization("Other", 2, "");
        other->SetClass(kCivMajorEmpire);
        other->SetRelation(1, 5);
        h.civ_->SetRelation(2, c.relation);
        h.civ_->SetGrudge(2, c.grudge);
        ScriptedDraws draws({});
        h.civ_->ManageEconomy();
        EXPECT_NEAR(h.civ_->QueryGrudge(2), c.after, 1e-6f);
    }
    Harness h;
    h.galaxy_->SetDate(2180, 1);
    classCivilization* other = h.galaxy_->CreatePlainCivilization("Other", 2, "");
    other->SetClass(kCivMajorEmpire);
    other->SetRelation(1, 5);
    h.civ_->SetRelation(2, 5);
    ASSERT_EQ(other->DeclareWar(1), 1);
    h.civ_->SetGrudge(2, 1.8f);
    ScriptedDraws draws({});
    h.civ_->ManageEconomy();
    EXPECT_FLOAT_EQ(h.civ_->QueryGrudge(2), 1.8f);
}

// A loaded game can hold an income of -1: the maintenance share divides by income + 1.
TEST(AIRulesTest, AnIncomeOfMinusOneGivesTheMaintenanceShareWithoutDividingByZero) {
    Harness h;
    h.links_.maintenance = 7;
    std::vector<int32_t> running = h.civ_->QueryRunningValues();
    running[5] = -1; // the month's income
    h.civ_->RestoreRunningValues(running);
    ASSERT_EQ(h.civ_->QueryIncome(), -1);
    EXPECT_EQ(h.civ_->QueryMaintenanceShare(), 700);
    running[5] = 99;
    h.civ_->RestoreRunningValues(running);
    EXPECT_EQ(h.civ_->QueryMaintenanceShare(), 7);
}

// --- Improvements ---------------------------------------------------------------------------

TEST(AIRulesTest, AUniqueImprovementIsStartedByOneColonyOnly) {
    Harness h;
    auto* wonder = static_cast<classImprovementType*>(h.galaxy_->QueryTypes().AddImprovementType("Spire"));
    wonder->kind = kImprovementWonder;
    wonder->wonderIndex = 4;
    wonder->cost = 100;
    wonder->aiValue = 5;
    h.ResetTechs();
    h.colony_->ResetImprovements(h.galaxy_->QueryImprovementTypeCount());
    {
        ScriptedDraws draws({7});
        h.civ_->PlanSocialProjects();
    }
    EXPECT_EQ(h.colony_->QuerySocialProject(), wonder->QueryID());
    // The colony gives it up; the mark stays, so nothing is chosen again.
    h.colony_->SetSocialProject(-1);
    ScriptedDraws draws({7});
    h.civ_->PlanSocialProjects();
    EXPECT_EQ(h.colony_->QuerySocialProject(), -1);
    EXPECT_EQ(draws.Taken(), 0u);
}

// A finished improvement holds -1 (all bits set): read as unsigned it is past any cost, so the
// colony is never set to build it again nor the treasury charged for it.
TEST(AIRulesTest, AFinishedImprovementIsNotChosenAgain) {
    Harness h;
    auto* dome = static_cast<classImprovementType*>(h.galaxy_->QueryTypes().AddImprovementType("Dome"));
    dome->cost = 100;
    dome->aiValue = 20; // worth buying: 3 x I + 100 draws above 120 and 8 x cost is below the treasury
    h.ResetTechs();
    h.colony_->ResetImprovements(h.galaxy_->QueryImprovementTypeCount());
    h.civ_->SetTreasury(5000);
    h.colony_->SetImprovementProgress(dome->QueryID(), -1);
    {
        ScriptedDraws draws({30, 200});
        h.civ_->PlanSocialProjects();
        EXPECT_EQ(draws.Taken(), 0u);
    }
    EXPECT_EQ(h.colony_->QuerySocialProject(), -1);
    EXPECT_EQ(h.civ_->QueryTreasury(), 5000);
    // Unfinished, the same improvement is chosen and bought, which finishes it at once.
    h.colony_->SetImprovementProgress(dome->QueryID(), 0);
    ScriptedDraws draws({30, 200});
    h.civ_->PlanSocialProjects();
    EXPECT_EQ(draws.Taken(), 2u);
    EXPECT_EQ(h.civ_->QueryTreasury(), 5000 - 4 * 100);
    EXPECT_EQ(h.colony_->QueryImprovementProgress(dome->QueryID()), -1);
}

// --- The month's planning through the real registration -------------------------------------

TEST(AIRulesTest, AComputerPlayersMonthChoosesResearchAndAShipProject) {
    Harness h;
    h.AddDesigns(kDesigns);
    h.AddTech(118, "Defense Theory");
    h.ResetTechs();
    h.civ_->SetTreasury(1000);
    // Every draw 26: the fixed research order, and no purchase of the defender.
    ScriptedDraws draws(std::vector<int32_t>(200, 26));
    PlanComputerPlayer(*h.galaxy_, 0);
    EXPECT_EQ(h.civ_->QueryCurrentResearch(), 118);
    EXPECT_EQ(h.civ_->QueryBestDesign(1), h.DesignId("Bulwark"));
    // Undefended: the defender is ordered; 3 x 380 is more than the treasury, so it is not bought.
    EXPECT_EQ(h.Project(), "Bulwark");
    EXPECT_EQ(h.colony_->QueryMilitaryRole(), 1);
    EXPECT_EQ(h.civ_->QueryTreasury(), 1000);
}

} // namespace
