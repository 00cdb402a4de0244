// The Quorin's and the Vorlash's ship-project rules, one case per rule: the empire's and the
// colony's figures and a scripted sequence of draws go in; the design, role code, progress,
// treasury and colony-ship demand that come out are compared, with the number of draws taken.
// Every expected value was worked out by hand from the rule the case names: the figures make the
// earlier rules fail, and the draws listed are those the earlier rules take on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/ai_rules_harness.h"

using namespace ai_rules_harness;

namespace {

constexpr int32_t kQuorin = 8;
constexpr int32_t kVorlash = 7;

struct RuleCase {
    const char* rule;
    Figures figures;
    std::vector<int32_t> draws;
    const char* design;
    int32_t role;
    int32_t progress;
    int32_t treasury;
};

void Check(int32_t raceCode, const RuleCase& c) {
    SCOPED_TRACE(c.rule);
    RuleRun run(raceCode, c.figures);
    const Outcome o = run.Plan(c.draws);
    ExpectPlanned(o, c.design, c.role, c.progress, c.draws.size());
    EXPECT_EQ(o.treasury, c.treasury);
}

} // namespace

namespace {

// With no designs, no targets and no strength the Quorin's rules 8, 10, 11, 12, 15 and 24 each
// take one draw before they fail; a case lists those draws (0) on its way to its own rule.
Figures With(std::vector<int32_t> roles) {
    Figures f;
    f.roles = std::move(roles);
    return f;
}

// m = 2 x (100 x 100 / 201) = 98 beside a minor race of strength 100; m = 198 alone.
Figures Strong(Figures f, int32_t rival = 100) {
    f.might = 100;
    f.rival = rival;
    return f;
}

// The rules both lists open with give the same results for the same figures.
TEST(AIRuleListsTest, OpeningRulesBothListsShare) {
    const RuleCase cases[] = {
        {"1 defender under threat, buy 4/4",
         Also(With({1}), [](Figures& x) { x.targets = 2, x.defenders = 0, x.enemy = 10, x.year = 2184; }),
         {},
         "Guard",
         1,
         100,
         600},
        {"3a colony ship at a defended star",
         Also(With({7}), [](Figures& x) { x.targets = 2; }),
         {},
         "Settler",
         7,
         0,
         1000},
        {"3b colony ship without a defender design",
         Also(With({7}), [](Figures& x) { x.targets = 2, x.defenders = 0; }),
         {},
         "Settler",
         7,
         0,
         1000},
        {"4 undefended star gets a defender, buy 3/10",
         Also(With({1}), [](Figures& x) { x.defenders = 0; }),
         {},
         "Guard",
         1,
         100,
         0},
        {"5 a project under way stays",
         Also(With({}), [](Figures& x) { x.defenders = 0, x.project = "Lancer"; }),
         {},
         "Lancer",
         1,
         0,
         1000},
    };
    for (int32_t race : {kQuorin, kVorlash})
        for (const RuleCase& c : cases) {
            SCOPED_TRACE(race == kQuorin ? "Quorin" : "Vorlash");
            Check(race, c);
        }
}

TEST(AIRuleListsTest, QuorinRulesOneByOne) {
    const RuleCase cases[] = {
        {"2 early colony ship bought 5/4",
         Also(With({7}), [](Figures& x) { x.targets = 2, x.year = 2179; }),
         {10, 25},
         "Settler",
         7,
         90,
         640},
        {"2 early colony ship, no purchase below 21",
         Also(With({7}), [](Figures& x) { x.targets = 2, x.year = 2179; }),
         {10, 5},
         "Settler",
         7,
         0,
         1000},
        {"2 early colony ship bought 3/3",
         Also(With({7}), [](Figures& x) { x.targets = 2, x.year = 2179; }),
         {40},
         "Settler",
         7,
         90,
         730},
        {"4 replaces a project under way",
         Also(With({1}), [](Figures& x) { x.defenders = 0, x.project = "Lancer"; }),
         {},
         "Guard",
         1,
         100,
         0},
        // Top up 1: P = 150, 150 paid.
        {"6 troop ship for an unguarded star",
         Also(Strong(With({3})), [](Figures& x) { x.foreign = 1; }),
         {60},
         "Lugger",
         3,
         150,
         850},
        // P += 110 / 2 = 55; top up 1: P = 165, 165 paid.
        {"7 constructor for a free resource",
         Also(Strong(With({10})), [](Figures& x) { x.resources = 1; }),
         {30, 50, 20},
         "Builder",
         10,
         165,
         835},
        {"7 constructor while enemies are weaker and the player at peace",
         Also(Strong(With({10})), [](Figures& x) { x.resources = 1, x.enemy = 60; }),
         {30, 50, 20},
         "Builder",
         10,
         165,
         835},
        {"7 no purchase below 11",
         Also(Strong(With({10})), [](Figures& x) { x.resources = 1; }),
         {30, 50, 10},
         "Builder",
         10,
         55,
         1000},
        {"8 late fortifier", Also(With({11}), [](Figures& x) { x.year = 2191; }), {1}, "Fort", 11, 0, 1000},
        {"9 attacker", With({2}), {0, 9}, "Lancer", 2, 0, 1000},
        // 2 x 80 - 0 paid.
        {"10 freighter bought", With({8}), {0, 1, 30}, "Hauler", 8, 80, 840},
        // m 198: rule 9 fails without a draw. P 55, top up 3: P 165, 495 paid.
        {"11 constructor of a strong empire", Strong(With({10}), 0), {0, 0, 21, 2, 6}, "Builder", 10, 165, 505},
        {"12 late attacker as fortifier",
         Also(Strong(With({2}), 0), [](Figures& x) { x.year = 2191; }),
         {0, 0, 0, 1},
         "Lancer",
         11,
         0,
         1000},
        {"13 troop ship while few exist", Strong(With({3})), {0, 0, 0, 0, 51}, "Lugger", 3, 150, 850},
        {"15 first freighter", With({8}), {0, 0, 0, 0, 0, 30}, "Hauler", 8, 80, 840},
        // Head start: trunc(130 / 1.5) = 86, three times paid.
        {"16 fortifier at war",
         Also(With({11}), [](Figures& x) { x.enemy = 10, x.treasury = 2000; }),
         {0, 0, 0, 0, 0},
         "Fort",
         11,
         86,
         2000 - 258},
        {"17 special weapon bought at its cost",
         Also(Strong(With({14})), [](Figures& x) { x.treasury = 5000; }),
         {0, 0, 0, 0, 0, 1, 30},
         "Striker",
         2,
         400,
         4600},
        // Head start 73, top up 2: P 183, 366 paid.
        {"18 constructor for resources",
         Also(Strong(With({10})), [](Figures& x) { x.resources = 1; }),
         {0, 0, 0, 0, 0, 0, 11, 11, 21, 26},
         "Builder",
         10,
         183,
         634},
        // Head start 73, then completed for 2 x 110.
        {"19 constructor of an empire stronger than its enemies",
         Strong(With({10})),
         {0, 0, 0, 0, 0, 6, 11},
         "Builder",
         10,
         110,
         780},
        {"19 applies without a design and ends the planning", Strong(With({})), {0, 0, 0, 0, 0, 6, 11}, "", 0, 0, 1000},
        {"20 troop ship while two or fewer",
         Also(Strong(With({3})), [](Figures& x) { x.troops = 2; }),
         {0, 0, 0, 0, 0, 0, 51},
         "Lugger",
         3,
         150,
         850},
        {"22 attacker on the second draw", With({2}), {0, 8, 0, 0, 0, 0, 11}, "Lancer", 2, 0, 1000},
        // The light design ordered as an attacker: 3 x 120 paid.
        {"23 light warship bought", With({2, 4}), {0, 0, 0, 0, 0, 0, 0, 1, 21}, "Corvette", 2, 120, 640},
        {"24 fortifier by chance", With({11}), {0, 0, 0, 0, 0, 2}, "Fort", 11, 0, 1000},
        {"25 troop ship by chance",
         Also(Strong(With({3})), [](Figures& x) { x.troops = 4, x.sectors = 12; }),
         {0, 0, 0, 0, 0, 0, 0, 3, 11},
         "Lugger",
         3,
         150,
         850},
        {"26 fortifier on patrol", Strong(With({11})), {0, 0, 0, 0, 0, 0, 0, 1}, "Fort", 12, 0, 1000},
        // Buy 4/2: 2 x 200 paid.
        // m = 3 x 99 = 297 beside a second major empire: rules 14 and 21 fail on their draws of 250.
        {"27 heavy warship of a dominant empire",
         Also(With({5}), [](Figures& x) { x.might = 100, x.rivalClass = kCivMajorEmpire, x.treasury = 3000; }),
         {0, 0, 0, 0, 250, 0, 0, 250, 0, 1, 11},
         "Bulwark",
         2,
         500,
         1500},
        {"28 attacker of a rich empire", With({2}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 41}, "Lancer", 2, 200, 600},
        // Head start 73, then P += 110 with nothing paid.
        {"29 constructor while stronger",
         Strong(With({10})),
         {0, 0, 0, 0, 0, 0, 0, 11, 11, 31},
         "Builder",
         10,
         183,
         1000},
        // Buy 4/3: 3 x 500 paid.
        {"29 heavy warship while weaker",
         Also(With({5}), [](Figures& x) { x.treasury = 3000; }),
         {0, 0, 0, 0, 0, 0, 11},
         "Bulwark",
         2,
         500,
         1500},
        // 4 x 500 is more than 1600: a very clever empire buys 3/2 instead.
        {"29 heavy warship stretched by a clever empire",
         Also(With({5}), [](Figures& x) { x.treasury = 1600, x.intelligence = 95; }),
         {0, 0, 0, 0, 0, 0, 11},
         "Bulwark",
         2,
         500,
         600},
        {"30 constructor of a poor empire",
         Also(Strong(With({10})), [](Figures& x) { x.treasury = 500; }),
         {0, 0, 0, 0, 0, 0, 0, 0},
         "Builder",
         10,
         73,
         500},
        {"31 attacker last", With({2}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 31}, "Lancer", 2, 200, 600},
    };
    for (const RuleCase& c : cases)
        Check(kQuorin, c);
}

TEST(AIRuleListsTest, QuorinColonyShipsLastLongerInLargerGalaxies) {
    // 2178 + 24 / 2 = 2190: a colony ship in 2189, none in 2190 (rule 3a orders one without a
    // purchase draw instead).
    Figures early = With({7});
    early.targets = 2;
    early.sectors = 24;
    early.year = 2189;
    {
        RuleRun run(kQuorin, early);
        const Outcome o = run.Plan({40});
        EXPECT_EQ(o.design, "Settler");
        EXPECT_EQ(o.targets, 1);
        EXPECT_EQ(o.treasury, 730);
    }
    early.year = 2190;
    RuleRun run(kQuorin, early);
    const Outcome later = run.Plan({});
    EXPECT_EQ(later.design, "Settler");
    EXPECT_EQ(later.targets, 2);
    EXPECT_EQ(later.draws, 0u);
}

TEST(AIRuleListsTest, QuorinHeavyWarshipsAreLeasedOrBought) {
    // Rule 14: sqrt(120) x 500 = 5477 < 10000, so it is completed and leased (1, 200).
    Figures rich = Strong(With({5}));
    rich.treasury = 10000;
    {
        RuleRun leased(kQuorin, rich);
        const int32_t lease = leased.LeaseFirst(1, 200);
        const Outcome a = leased.Plan({0, 0, 0, 0, 100, 30});
        EXPECT_EQ(a.design, "Bulwark");
        EXPECT_EQ(a.progress, 500);
        EXPECT_EQ(a.treasury, 10000 - lease);
    }
    // Too poor for the price, but a very clever one pays 2 x 500.
    Figures clever = Strong(With({5}));
    clever.treasury = 1500;
    clever.intelligence = 95;
    {
        RuleRun bought(kQuorin, clever);
        const Outcome b = bought.Plan({0, 0, 0, 0, 100, 30});
        EXPECT_EQ(b.progress, 500);
        EXPECT_EQ(b.treasury, 500);
    }
    // Rule 21 after the last design was the same: rules 15 and 19 draw on the way.
    Figures again = Strong(With({5}));
    again.treasury = 10000;
    again.last = "Bulwark";
    RuleRun repeated(kQuorin, again);
    const Outcome c = repeated.Plan({0, 0, 0, 0, 0, 0, 100, 30});
    EXPECT_EQ(c.design, "Bulwark");
    EXPECT_EQ(c.progress, 500);
    EXPECT_EQ(c.draws, 8u);
}

} // namespace

namespace {

// With no designs and no strength the Vorlash's rules 6, 7, 9, 13, 16 and 24 each take one draw
// before they fail.
TEST(AIRuleListsTest, VorlashRulesOneByOne) {
    const RuleCase cases[] = {
        // 10 x 90 < 1000: four times the cost paid.
        {"2 early colony ship bought at four times its cost",
         Also(With({7}), [](Figures& x) { x.targets = 2, x.year = 2184; }),
         {10, 30},
         "Settler",
         7,
         90,
         640},
        {"2 early colony ship bought 5/3",
         Also(With({7}), [](Figures& x) { x.targets = 2, x.year = 2184; }),
         {50},
         "Settler",
         7,
         90,
         730},
        {"2 early colony ship, not bought",
         Also(With({7}), [](Figures& x) { x.targets = 2, x.year = 2184; }),
         {10, 10},
         "Settler",
         7,
         0,
         1000},
        // m 198, M 200: head start 73, then P 183 and trunc(1000 - 1.5 x 183) = 725 left.
        {"6 constructor of a strong empire",
         Also(With({10}), [](Figures& x) { x.might = 200; }),
         {11, 1},
         "Builder",
         10,
         183,
         725},
        {"7 freighter while enemies are weak", Strong(With({8})), {0, 3, 31}, "Hauler", 8, 80, 840},
        // Rule 7 passes its draw but not 2 x E < M (0 < 0); rule 9 has no such test.
        {"9 freighter", With({8}), {0, 3, 3, 31}, "Hauler", 8, 80, 840},
        // Rule 6 draws 11 but M is not above 100. Head start 73, top up 1: P 183, 183 paid.
        {"10 constructor for a free resource",
         Also(Strong(With({10})), [](Figures& x) { x.resources = 1; }),
         {11, 0, 0, 31, 1, 31},
         "Builder",
         10,
         183,
         817},
        {"11 attacker", With({2}), {0, 0, 0, 1}, "Lancer", 2, 0, 1000},
        // The light design as an attacker, completed and paid five times its cost.
        {"12 light warship bought", With({2, 4}), {0, 0, 0, 0, 1, 21}, "Corvette", 2, 120, 400},
        {"13 fortifier by chance", With({11}), {0, 0, 0, 2}, "Fort", 11, 0, 1000},
        // Head start 86 and a lease (1, 20).
        {"14 fortifier at war",
         Also(With({11}), [](Figures& x) { x.enemy = 10; }),
         {0, 0, 0, 0},
         "Fort",
         11,
         86,
         1000 - 260},
        {"15 troop ship for an unguarded star",
         Also(Strong(With({3})), [](Figures& x) { x.foreign = 1; }),
         {0, 0, 0, 0, 51},
         "Lugger",
         3,
         150,
         850},
        // Head start 73, then completed for 2 x 110.
        {"16 constructor by chance", Strong(With({10})), {0, 0, 0, 0, 1, 41}, "Builder", 10, 110, 780},
        {"18 special weapon of a dominant empire",
         Also(With({14}), [](Figures& x) { x.might = 100, x.rivalClass = kCivMajorEmpire; }),
         {0, 0, 0, 0, 0, 1},
         "Striker",
         2,
         0,
         1000},
        {"19 light warship of a weak empire", With({4}), {0, 0, 0, 0, 0, 1}, "Corvette", 2, 0, 1000},
        {"20 light warship on patrol", Strong(With({4})), {0, 0, 0, 0, 0, 1}, "Corvette", 12, 0, 1000},
        {"21 fortifier on patrol", Strong(With({11})), {0, 0, 0, 0, 0, 1}, "Fort", 12, 0, 1000},
        {"22 light warship as escort", Strong(With({4})), {0, 0, 0, 0, 0, 0, 1}, "Corvette", 13, 0, 1000},
        // Buy 4/2: 2 x 200 paid.
        {"23 attacker of a rich empire", With({2}), {0, 0, 0, 0, 0, 0, 0, 1, 41}, "Lancer", 2, 200, 600},
        // Head start 73, top up 2: P 183, 366 paid.
        {"24 constructor without an attacker design", With({10}), {0, 0, 0, 0, 0, 21, 1, 31}, "Builder", 10, 183, 634},
        {"25 attacker last", With({2}), {0, 0, 0, 0, 0, 0, 0, 0, 2}, "Lancer", 2, 0, 1000},
    };
    for (const RuleCase& c : cases)
        Check(kVorlash, c);
}

TEST(AIRuleListsTest, VorlashHeavyWarshipsAreBoughtOrLeased) {
    struct Case {
        const char* what;
        int32_t treasury, intelligence;
        int32_t leased; // the lease base, 0 for none
        int32_t paid;
    };
    const Case cases[] = {
        // Rule 8: 20 x 500 < 12000, four times the cost paid.
        {"rich", 12000, 60, 0, 2000},
        // 10 x 500 < 6000 but 20 x 500 is not: a lease (1, 500 / 5).
        {"leased", 6000, 60, 100, 0},
        // 10 x 500 is more than 2000; a clever empire pays 2 x 500.
        {"clever", 2000, 85, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Figures figures = Strong(With({5}));
        figures.treasury = c.treasury;
        figures.intelligence = c.intelligence;
        RuleRun run(kVorlash, figures);
        const int32_t lease = c.leased ? run.LeaseFirst(1, c.leased) : 0;
        const Outcome o = run.Plan({0, 0, 0, 21});
        EXPECT_EQ(o.design, "Bulwark");
        EXPECT_EQ(o.role, 2);
        EXPECT_EQ(o.progress, 500);
        EXPECT_EQ(o.treasury, c.treasury - c.paid - lease);
        EXPECT_EQ(o.draws, 4u);
    }
    // Rule 17 once rule 8's draw fails: completed with a lease (1, 100) when 3 x 500 < 2000.
    Figures figures = Strong(With({5}), 0);
    figures.treasury = 2000;
    RuleRun run(kVorlash, figures);
    const int32_t lease = run.LeaseFirst(1, 100);
    const Outcome o = run.Plan({0, 0, 10, 0, 0, 0, 1, 31});
    EXPECT_EQ(o.design, "Bulwark");
    EXPECT_EQ(o.progress, 500);
    EXPECT_EQ(o.treasury, 2000 - lease);
}

} // namespace
