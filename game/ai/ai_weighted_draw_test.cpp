// The Selvarin's and the Brelith's weighted draw: each role block's score and purchase bonus for
// a colony from scripted draws, then the winner's order and the purchase. The figures keep every
// block but the one under test out of the way (no design, an undefended star, constructors and
// freighters enough); where another block must draw, its draws are listed as 0 in the order the
// blocks run. Every expected value was worked out by hand from the block's rows.
#include <gtest/gtest.h>

#include <vector>

#include "game/ai/ai_rules_harness.h"
#include "game/ai/ai_weighted_draw.h"

using namespace ai_rules_harness;

namespace {

constexpr int32_t kSelvarin = 9;
constexpr int32_t kBrelith = 10;

// Role 10 has no gate: five constructors in a galaxy of five sectors and four freighters for two
// routes keep its rows quiet, and so does an undefended star.
Figures Quiet(std::vector<int32_t> roles) {
    Figures f;
    f.roles = std::move(roles);
    f.defenders = 0;
    f.constructors = 5;
    f.freighters = 4;
    return f;
}

struct BlockCase {
    const char* what;
    int32_t race;
    Figures figures;
    std::vector<int32_t> draws;
    int32_t role;
    int64_t score, bonus;
};

void CheckBlocks(const BlockCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const BlockCase& c = cases[i];
        SCOPED_TRACE(c.what);
        RuleRun run(c.race, c.figures);
        ScriptedDraws draws(c.draws);
        const RoleScores scores =
            ScoreRoles(run.Civ(), run.Colony(), c.race == kSelvarin ? DrawStyle::Selvarin : DrawStyle::Brelith);
        EXPECT_EQ(scores.score[c.role], c.score);
        EXPECT_EQ(scores.bonus[c.role], c.bonus);
        EXPECT_EQ(draws.Taken(), c.draws.size());
    }
}

TEST(AIWeightedDrawTest, DefenderFortifierAndColonyShipBlocks) {
    const BlockCase cases[] = {
        {"1 undefended late: 200 more, bonus 10 x I", kSelvarin, Quiet({1}), {3}, 1, 203, 600},
        {"1 undefended late, Brelith bonus 3 x I", kBrelith, Quiet({1}), {3}, 1, 203, 180},
        {"1 undefended early", kSelvarin, Also(Quiet({1}), [](Figures& f) { f.year = 2184; }), {3, 20, 40}, 1, 23, 40},
        {"1 at war: doubled, bonus x 10",
         kSelvarin,
         Also(Quiet({1}), [](Figures& f) { f.year = 2184, f.enemy = 10; }),
         {3, 20, 40},
         1,
         46,
         400},
        // Role 10 then draws its bonus for a defended star at peace.
        {"1 defended", kSelvarin, Also(Quiet({1}), [](Figures& f) { f.defenders = 1; }), {3, 0}, 1, 3, 0},
        {"1 gate: 12 free slots", kSelvarin, Also(Quiet({1}), [](Figures& f) { f.free = 12; }), {}, 1, 0, 0},
        {"11 free resources", kSelvarin, Also(Quiet({11}), [](Figures& f) { f.resources = 1; }), {7, 30}, 11, 7, 30},
        {"11 weak enemies", kBrelith, Quiet({11}), {5, 30}, 11, 5, 30},
        {"11 strong enemies", kSelvarin, Also(Quiet({11}), [](Figures& f) { f.enemy = 60; }), {25, 100}, 11, 25, 100},
        {"7 early with targets",
         kSelvarin,
         Also(Quiet({7}), [](Figures& f) { f.targets = 2, f.year = 2181; }),
         {10, 50, 60, 30},
         7,
         100,
         50},
        {"7 from 2182",
         kSelvarin,
         Also(Quiet({7}), [](Figures& f) { f.targets = 2, f.year = 2182; }),
         {60, 30},
         7,
         90,
         0},
        {"7 at war",
         kBrelith,
         Also(Quiet({7}), [](Figures& f) { f.targets = 2, f.year = 2181, f.enemy = 10; }),
         {10, 50, 30},
         7,
         40,
         50},
        {"7 gate: enough colony ships",
         kSelvarin,
         Also(Quiet({7}), [](Figures& f) { f.targets = 2, f.colonyShips = 2; }),
         {},
         7,
         0,
         0},
    };
    CheckBlocks(cases, std::size(cases));
}

TEST(AIWeightedDrawTest, HeavyWarshipBlock) {
    const BlockCase cases[] = {
        // m 198: +20 over 150, +5 over 100, +10 over 40; 500 months: the bonuses only. Role 10
        // draws four times after it.
        {"5 Selvarin, m 198",
         kSelvarin,
         Also(Quiet({5}), [](Figures& f) { f.might = 100; }),
         {10, 3, 7, 40, 20, 0, 0, 0, 0},
         5,
         20,
         60},
        {"5 Brelith, m 198: +30 over 150",
         kBrelith,
         Also(Quiet({5}), [](Figures& f) { f.might = 100; }),
         {25, 3, 7, 40, 20, 0, 0, 0},
         5,
         35,
         60},
        // m 297 beside a second major empire.
        {"5 Selvarin, m 297",
         kSelvarin,
         Also(Quiet({5}), [](Figures& f) { f.might = 100, f.rivalClass = kCivMajorEmpire; }),
         {5, 5, 1, 2, 40, 20, 0, 0, 0, 0, 0, 0},
         5,
         13,
         60},
        // Five months: +r%25, doubled by the Selvarin.
        {"5 quick to build",
         kSelvarin,
         Also(Quiet({5}),
              [](Figures& f) {
                  f.costs = {{5, 5}};
              }),
         {10, 20},
         5,
         20,
         20},
        {"5 Brelith outgunned: x 5",
         kBrelith,
         Also(Quiet({5}),
              [](Figures& f) {
                  f.costs = {{5, 5}}, f.enemy = 10;
              }),
         {10, 20},
         5,
         50,
         20},
        {"5 gate: 3 free slots", kSelvarin, Also(Quiet({5}), [](Figures& f) { f.free = 3; }), {}, 5, 0, 0},
    };
    CheckBlocks(cases, std::size(cases));
}

TEST(AIWeightedDrawTest, ConstructorBlock) {
    const BlockCase cases[] = {
        // trunc(30^1.4) + 1 = 117 for the resource bonus; a defended star at peace: x 1.5 and r%61.
        {"10 resources at a defended star",
         kSelvarin,
         Also(Quiet({}), [](Figures& f) { f.resources = 1, f.defenders = 1; }),
         {4, 50, 10},
         10,
         6,
         60},
        {"10 few constructors",
         kSelvarin,
         Also(Quiet({}), [](Figures& f) { f.constructors = 0; }),
         {3, 20, 2},
         10,
         5,
         25},
        {"10 few constructors, Brelith bonus",
         kBrelith,
         Also(Quiet({}), [](Figures& f) { f.constructors = 0; }),
         {3, 100, 2},
         10,
         5,
         105},
        {"10 m 198", kSelvarin, Also(Quiet({}), [](Figures& f) { f.might = 100; }), {1, 2, 3, 4}, 10, 10, 0},
        {"10 m 297",
         kSelvarin,
         Also(Quiet({}), [](Figures& f) { f.might = 100, f.rivalClass = kCivMajorEmpire; }),
         {1, 2, 3, 4, 100, 50},
         10,
         160,
         5},
        {"10 routes to fill", kSelvarin, Also(Quiet({}), [](Figures& f) { f.freighters = 0; }), {3}, 10, 3, 0},
        {"10 defended star at peace",
         kSelvarin,
         Also(Quiet({}), [](Figures& f) { f.constructors = 0, f.defenders = 1; }),
         {3, 20, 2, 10},
         10,
         7,
         35},
        // The star's guard (defence 6 for 1000 millions) is enough though it is not counted as a
        // defender: only the DEF row scales, trunc(5 x 1.5) = 7, and the bonus stays.
        {"10 a star defended enough at peace",
         kSelvarin,
         Also(Quiet({}), [](Figures& f) { f.constructors = 0, f.orbitDefence = 6; }),
         {3, 20, 2},
         10,
         7,
         25},
        {"10 a star defended enough, at war: no scaling",
         kSelvarin,
         Also(Quiet({}), [](Figures& f) { f.constructors = 0, f.orbitDefence = 6, f.enemy = 10; }),
         {3, 20, 2},
         10,
         2,
         25},
        {"10 outgunned: halved",
         kSelvarin,
         Also(Quiet({}), [](Figures& f) { f.constructors = 0, f.enemy = 10; }),
         {3, 20, 2},
         10,
         2,
         25},
        {"10 Brelith m 297",
         kBrelith,
         Also(Quiet({}), [](Figures& f) { f.might = 100, f.rivalClass = kCivMajorEmpire; }),
         {1, 2, 3, 4, 5},
         10,
         15,
         0},
        {"10 Brelith quiet and defended: x 4",
         kBrelith,
         Also(Quiet({}), [](Figures& f) { f.constructors = 0, f.defenders = 1, f.might = 100, f.rival = 100; }),
         {3, 100, 2, 1, 10},
         10,
         24,
         115},
        {"10 Brelith outgunned: a fifth",
         kBrelith,
         Also(Quiet({}), [](Figures& f) { f.constructors = 0, f.enemy = 10; }),
         {3, 100, 2},
         10,
         1,
         105},
        {"10 more constructors than sectors: bonus a fifth",
         kSelvarin,
         Also(Quiet({}), [](Figures& f) { f.constructors = 6, f.resources = 1, f.defenders = 1; }),
         {4, 50, 10},
         10,
         6,
         12},
        {"10 the last design again: halved",
         kSelvarin,
         Also(Quiet({10}), [](Figures& f) { f.constructors = 0, f.last = "Builder"; }),
         {3, 20, 2},
         10,
         2,
         25},
    };
    CheckBlocks(cases, std::size(cases));
}

TEST(AIWeightedDrawTest, FreighterAttackerAndSpecialWeaponBlocks) {
    const BlockCase cases[] = {
        // Role 10 draws first for the routes to fill. 10 x 1.5 x 2 x 1.5 = 45.
        {"8 Selvarin, no routes",
         kSelvarin,
         Also(Quiet({8}), [](Figures& f) { f.freighters = 0; }),
         {0, 10, 50},
         8,
         45,
         50},
        {"8 Brelith, no routes and no freighters: x 5",
         kBrelith,
         Also(Quiet({8}), [](Figures& f) { f.freighters = 0; }),
         {10, 50},
         8,
         150,
         50},
        // 45 x 1.2 = 54, then x 1.5 = 81 at a defended star with m 198; role 10 draws six times.
        {"8 defended star at peace",
         kSelvarin,
         Also(Quiet({8}), [](Figures& f) { f.freighters = 0, f.defenders = 1, f.might = 100; }),
         {0, 0, 0, 0, 0, 0, 10, 50},
         8,
         81,
         50},
        // Role 10 draws once for the defended star first.
        {"2 Selvarin, weak and calm",
         kSelvarin,
         Also(Quiet({2}), [](Figures& f) { f.defenders = 1; }),
         {0, 1, 2, 3, 4, 5, 1, 2, 3, 1, 50},
         2,
         22,
         50},
        // (1 + 2 + 1) x 3 + 3 + 1 = 16, x 3 without a heavy design.
        {"2 Brelith, weak and calm",
         kBrelith,
         Also(Quiet({2}), [](Figures& f) { f.defenders = 1; }),
         {1, 2, 1, 3, 1, 50},
         2,
         48,
         50},
        {"2 quick to build",
         kSelvarin,
         Also(Quiet({2}),
              [](Figures& f) {
                  f.costs = {{2, 5}}, f.might = 100;
              }),
         {0, 0, 0, 0, 3, 2, 1, 1, 2},
         2,
         9,
         0},
        // Maintenance 100 % with a heavy design: 35 / 5. The heavy block's gate fails.
        {"2 high upkeep",
         kSelvarin,
         Also(Quiet({2, 5}), [](Figures& f) { f.maintenance = 1; }),
         {10, 5, 5, 4, 6, 5, 0, 50},
         2,
         7,
         50},
        {"14 Selvarin", kSelvarin, Quiet({14}), {3}, 14, 3, 0},
        {"14 Brelith", kBrelith, Quiet({14}), {1}, 14, 1, 0},
        {"14 quick to build",
         kSelvarin,
         Also(Quiet({14}),
              [](Figures& f) {
                  f.costs = {{14, 5}};
              }),
         {3, 4},
         14,
         7,
         0},
        {"14 Brelith quick at war, m 198",
         kBrelith,
         Also(Quiet({14}),
              [](Figures& f) {
                  f.costs = {{14, 5}}, f.might = 100, f.enemy = 60;
              }),
         {1, 5, 3, 0, 0, 0},
         14,
         6,
         0},
    };
    CheckBlocks(cases, std::size(cases));
}

TEST(AIWeightedDrawTest, TheSpecialWeaponBlockRaisesTheAttackerScore) {
    // m 198: the role-14 block adds r%5 to role 2, not to itself.
    Figures strong = Also(Quiet({14}), [](Figures& f) { f.costs = {{14, 5}}, f.might = 100, f.enemy = 60; });
    {
        RuleRun run(kBrelith, strong);
        ScriptedDraws draws({1, 5, 3, 0, 0, 0});
        EXPECT_EQ(ScoreRoles(run.Civ(), run.Colony(), DrawStyle::Brelith).score[2], 3);
    }
    // m 396 beside two major empires, at war: the Selvarin double role 2 after their own role-2
    // block (6 + 2 = 8, then 16); the Brelith take 1.5 x before theirs (trunc(2 x 1.5) = 3, then
    // (3 + 4) x 3 + 1 + 1 = 23, x 3 = 69).
    Figures dominant = Also(Quiet({2, 14}), [](Figures& f) {
        f.might = 100, f.rivalClass = kCivMajorEmpire, f.rivalCount = 2, f.enemy = 60;
    });
    {
        RuleRun run(kSelvarin, dominant);
        ScriptedDraws draws({0, 0, 0, 0, 0, 2, 2, 1, 1, 7, 1, 2});
        const RoleScores scores = ScoreRoles(run.Civ(), run.Colony(), DrawStyle::Selvarin);
        EXPECT_EQ(scores.score[2], 16);
        EXPECT_EQ(scores.score[14], 1);
        EXPECT_EQ(draws.Taken(), 12u);
    }
    RuleRun run(kBrelith, dominant);
    ScriptedDraws draws({1, 2, 0, 0, 0, 0, 0, 4, 1, 1, 7});
    const RoleScores scores = ScoreRoles(run.Civ(), run.Colony(), DrawStyle::Brelith);
    EXPECT_EQ(scores.score[2], 69);
    EXPECT_EQ(scores.bonus[2], 7);
    EXPECT_EQ(draws.Taken(), 11u);
}

TEST(AIWeightedDrawTest, LightWarshipAndTroopShipBlocks) {
    const BlockCase cases[] = {
        // Role 10 draws once for the defended star first.
        {"4 Selvarin, weak and calm",
         kSelvarin,
         Also(Quiet({4}), [](Figures& f) { f.defenders = 1; }),
         {0, 1, 2, 3, 4, 1, 1, 2, 1, 2, 30},
         4,
         17,
         30},
        // The bonus is set (not raised) to r%(trunc(60^1.3) + 5), then raised by r%121.
        {"4 Brelith, weak and calm",
         kBrelith,
         Also(Quiet({4}), [](Figures& f) { f.defenders = 1; }),
         {5, 2, 3, 4, 1, 100, 1, 2, 1, 2, 30},
         4,
         21,
         130},
        {"4 quick to build: doubled",
         kSelvarin,
         Also(Quiet({4}),
              [](Figures& f) {
                  f.costs = {{4, 5}};
              }),
         {1, 1, 1, 1, 1, 1, 1, 1},
         4,
         16,
         0},
        {"4 m 297",
         kSelvarin,
         Also(Quiet({4}), [](Figures& f) { f.might = 100, f.rivalClass = kCivMajorEmpire; }),
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 9},
         4,
         5,
         9},
        {"4 high upkeep",
         kSelvarin,
         Also(Quiet({4}), [](Figures& f) { f.maintenance = 1; }),
         {1, 1, 1, 1, 1, 1, 1, 1, 9},
         4,
         1,
         9},
        {"3 Selvarin, an unguarded star",
         kSelvarin,
         Also(Quiet({3}), [](Figures& f) { f.foreign = 1; }),
         {10, 30, 5, 20},
         3,
         35,
         30},
        {"3 Brelith, an unguarded star",
         kBrelith,
         Also(Quiet({3}), [](Figures& f) { f.foreign = 1; }),
         {10, 30, 5, 40, 20},
         3,
         55,
         50},
        {"3 strong with an unguarded star",
         kSelvarin,
         Also(Quiet({3}), [](Figures& f) { f.foreign = 1, f.might = 100; }),
         {0, 0, 0, 0, 10, 30, 2, 5, 20},
         3,
         37,
         30},
        {"3 early", kSelvarin, Also(Quiet({3}), [](Figures& f) { f.year = 2183; }), {}, 3, 0, 0},
    };
    CheckBlocks(cases, std::size(cases));
}

// --- The winner and the purchase -----------------------------------------------------------

struct PurchaseCase {
    const char* what;
    int32_t race;
    Figures figures;
    std::vector<int32_t> draws;
    const char* design;
    int32_t role;
    int32_t progress;
    int32_t treasury;
    int32_t leaseOffer, leaseBase; // 0: no lease
};

// Role 1 alone scores 203 with its bonus 10 x I (Selvarin) or 3 x I (Brelith) when the first draw
// is 3; then the threshold draw, the fifteen role draws (role 1 second), the purchase draws.
std::vector<int32_t> RoleOneWins(std::vector<int32_t> threshold, std::vector<int32_t> purchase) {
    std::vector<int32_t> draws = {3};
    draws.insert(draws.end(), threshold.begin(), threshold.end());
    draws.push_back(0);
    draws.push_back(100);
    draws.insert(draws.end(), 13, 0);
    draws.insert(draws.end(), purchase.begin(), purchase.end());
    return draws;
}

TEST(AIWeightedDrawTest, TheWinnerIsOrderedAndMayBeBought) {
    const PurchaseCase cases[] = {
        // THR 10; U = 600; x 500: completed for 3 x 100; the lease draw 10 is not below 5.
        {"bought outright", kSelvarin, Quiet({1}), RoleOneWins({10}, {500, 10}), "Guard", 1, 100, 700, 0, 0},
        {"bought with a lease", kSelvarin, Quiet({1}), RoleOneWins({10}, {500, 2}), "Guard", 1, 100, 700, 2, 11},
        // The Brelith pay 3 x P once more for a defender.
        {"Brelith pay twice for a defender", kBrelith, Quiet({1}), RoleOneWins({10}, {100, 10}), "Guard", 1, 100, 400,
         0, 0},
        // x 5 is not above THR 10, but U 620 is and 10 x 100 < 2000: completed, 5 x 100 paid.
        {"urge above the threshold", kSelvarin, Also(Quiet({1}), [](Figures& f) { f.treasury = 2000; }),
         RoleOneWins({10}, {5, 50}), "Guard", 1, 100, 1500, 0, 0},
        {"urge above the threshold, leased", kSelvarin, Also(Quiet({1}), [](Figures& f) { f.treasury = 2000; }),
         RoleOneWins({10}, {5, 5, 1}), "Guard", 1, 100, 2000, 2, 21},
        // I 20: THR = trunc(10 x 1.5); the Selvarin buy nothing at all.
        {"Selvarin of little intelligence never buy", kSelvarin,
         Also(Quiet({1}), [](Figures& f) { f.intelligence = 20; }), RoleOneWins({10}, {}), "Guard", 1, 0, 1000, 0, 0},
        // I 10: THR = 0 x 10002; U = 30 halved; x 7 > 0.
        {"Brelith of little intelligence buy on a zero remainder", kBrelith,
         Also(Quiet({1}), [](Figures& f) { f.intelligence = 10; }), RoleOneWins({0}, {7, 7}), "Guard", 1, 100, 400, 0,
         0},
        {"Brelith of little intelligence, any other remainder", kBrelith,
         Also(Quiet({1}), [](Figures& f) { f.intelligence = 10; }), RoleOneWins({1}, {15}), "Guard", 1, 0, 1000, 0, 0},
        // An event empire's 300: the threshold's modulus stays 1 instead of wrapping; the urge
        // draws once more for I above 80.
        {"intelligence above 250", kBrelith, Also(Quiet({1}), [](Figures& f) { f.intelligence = 300; }),
         RoleOneWins({5, 0}, {500, 100}), "Guard", 1, 100, 400, 0, 0},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        RuleRun run(c.race, c.figures);
        const int32_t lease = c.leaseOffer ? run.LeaseFirst(c.leaseOffer, c.leaseBase) : 0;
        const Outcome o = run.Plan(c.draws);
        EXPECT_EQ(o.design, c.design);
        EXPECT_EQ(o.role, c.role);
        EXPECT_EQ(o.progress, c.progress);
        EXPECT_EQ(o.treasury, c.treasury - lease);
        EXPECT_EQ(o.draws, c.draws.size());
    }
}

TEST(AIWeightedDrawTest, AColonyWhoseScoresAreAllZeroKeepsItsProject) {
    RuleRun run(kSelvarin, Also(Quiet({}), [](Figures& f) { f.project = "Lancer"; }));
    // The threshold and fifteen role draws, none above 0: no order, no purchase.
    const Outcome o = run.Plan(std::vector<int32_t>(16, 50));
    EXPECT_EQ(o.design, "Lancer");
    EXPECT_EQ(o.treasury, 1000);
    EXPECT_EQ(o.draws, 16u);
}

struct WinnerCase {
    const char* what;
    int32_t race;
    Figures figures;
    std::vector<int32_t> draws;
    const char* design;
    int32_t role;
    int32_t progress;
    int32_t targets;
};

TEST(AIWeightedDrawTest, TheWinnersTable) {
    // Each case makes one role the only one with a score; THR 249 keeps the purchase away.
    auto roleDraws = [](std::vector<int32_t> block, int32_t role, std::vector<int32_t> after) {
        std::vector<int32_t> draws = std::move(block);
        draws.push_back(189); // THR (I 60: r % 190)
        for (int32_t k = 0; k < 15; ++k)
            draws.push_back(k == role ? 1 : 0);
        draws.insert(draws.end(), after.begin(), after.end());
        draws.push_back(0); // the purchase draw
        return draws;
    };
    const Figures strong = Also(Quiet({2}), [](Figures& f) { f.might = 100; });
    const Figures dominant = Also(Quiet({2}), [](Figures& f) { f.might = 100, f.rivalClass = kCivMajorEmpire; });
    const WinnerCase cases[] = {
        // m 198 and the draw 99: role 12.
        {"2 Selvarin on patrol", kSelvarin, strong, roleDraws({0, 0, 0, 0, 0, 0, 0, 1, 0}, 2, {99}), "Lancer", 12, 0,
         0},
        {"2 Selvarin attacker", kSelvarin, strong, roleDraws({0, 0, 0, 0, 0, 0, 0, 1, 0}, 2, {98}), "Lancer", 2, 0, 0},
        // m 297: role 12 from 71 on.
        {"2 Brelith on patrol", kBrelith, dominant, roleDraws({0, 0, 0, 0, 0, 0, 0, 1, 0}, 2, {71}), "Lancer", 12, 0,
         0},
        {"2 Brelith attacker", kBrelith, dominant, roleDraws({0, 0, 0, 0, 0, 0, 0, 1, 0}, 2, {70}), "Lancer", 2, 0, 0},
        // m 0: role 2 without a draw.
        {"4 weak empire", kSelvarin, Quiet({4}), roleDraws({0, 0, 0, 0, 0, 0, 0, 1, 0}, 4, {}), "Corvette", 2, 0, 0},
        // m 297: 90 leaves the first test (role 12); 89 then 97 gives an escort (role 13).
        {"4 Selvarin patrol", kSelvarin, Also(dominant, [](Figures& f) { f.roles = {4}; }),
         roleDraws({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 4, {90}), "Corvette", 12, 0, 0},
        {"4 Selvarin escort", kSelvarin, Also(dominant, [](Figures& f) { f.roles = {4}; }),
         roleDraws({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 4, {89, 97}), "Corvette", 13, 0, 0},
        {"4 Brelith escort", kBrelith, Also(dominant, [](Figures& f) { f.roles = {4}; }),
         roleDraws({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 4, {90, 91}), "Corvette", 13, 0, 0},
        // The colony-ship demand falls with the order.
        {"7 lowers the demand", kSelvarin, Also(Quiet({7}), [](Figures& f) { f.targets = 2; }),
         roleDraws({0, 1}, 7, {}), "Settler", 7, 0, 1},
        {"14 Selvarin orders the special weapon as an attacker", kSelvarin, Quiet({14}), roleDraws({1}, 14, {}),
         "Striker", 2, 0, 0},
        {"14 Brelith order nothing", kBrelith, Quiet({14}), roleDraws({1}, 14, {}), "", 0, 0, 0},
    };
    for (const WinnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        RuleRun run(c.race, c.figures);
        const Outcome o = run.Plan(c.draws);
        ExpectPlanned(o, c.design, c.role, c.progress, c.draws.size());
        EXPECT_EQ(o.targets, c.targets);
    }
}

TEST(AIWeightedDrawTest, ABrelithConstructorWithoutProgressStartsHalfBuilt) {
    // Constructors 0: the role-10 rows give 3 + 2 (bonus 100 + 5); role 10 alone scores.
    RuleRun run(kBrelith, Also(Quiet({10}), [](Figures& f) { f.constructors = 0; }));
    std::vector<int32_t> draws = {3, 100, 2, 189};
    for (int32_t k = 0; k < 15; ++k)
        draws.push_back(k == 10 ? 1 : 0);
    draws.push_back(0);
    const Outcome o = run.Plan(draws);
    EXPECT_EQ(o.design, "Builder");
    EXPECT_EQ(o.role, 10);
    EXPECT_EQ(o.progress, 55);
    EXPECT_EQ(o.draws, draws.size());
}

} // namespace
