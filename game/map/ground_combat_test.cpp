// Ground fights on a small map: the arithmetic with fixed draws, the settlement, what the outcome
// does to the star and the ships, the tactics' bonuses and penalties, and the refused invasions.
#include "game/map/ground_combat.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/core/string_utils.h"
#include "game/map/arrival_hooks.h"
#include "game/map/arrival_test_world.h"
#include "game/rules/inv_tactic_type.h"

namespace map_test {
namespace {

// Hands out the given draws in order, then 0.
RandomDraw Draws(std::vector<int32_t> values) {
    auto queue = std::make_shared<std::deque<int32_t>>(values.begin(), values.end());
    return [queue] {
        if (queue->empty())
            return 0;
        const int32_t value = queue->front();
        queue->pop_front();
        return value;
    };
}

class GroundCombatTest : public ArrivalWorld {
protected:
    void SetUp() override {
        ArrivalWorld::SetUp();
        other_ = galaxy_->CreatePlainCivilization("Other", 2, "");
    }
    classInvTacticType* Tactic(const char* name, uint32_t kind, uint32_t low, uint32_t high) {
        auto* tactic = static_cast<classInvTacticType*>(galaxy_->QueryTypes().AddInvTacticType(name));
        SafeStrNCpy(tactic->displayName, name, sizeof tactic->displayName);
        tactic->bonusKind = kind;
        tactic->bonusMin = low;
        tactic->bonusMax = high;
        return tactic;
    }
    classStarship* Transport(int32_t owner, int32_t troops, int32_t x = 3, int32_t y = 3) {
        classStarship* ship = Ship("Transport", owner, x, y);
        ship->SetTroops(troops);
        return ship;
    }

    classCivilization* other_ = nullptr;
};

// The documented example: attack 5, defence 3, 100 against 100. Two exchanges bring the defenders
// to 0, the closing round a third (attackers 10, defenders -50), and the settlement gives the
// attackers the defenders' overkill: 60. Checked by hand against the rules, not recorded.
TEST_F(GroundCombatTest, AutoResolveWithFixedDrawsLeavesSixtyAttackersOnTheConqueredStar) {
    classStar* star = Star(0, 4, 4, 1, 1, 100);
    classStarship* ship = Transport(2, 100);
    // Draws: the choice's defence and attack rolls, then the fight's attack roll (15 → √25 × 1.1 =
    // 5.5 → 5) and defence roll (3 → √4 + √1 = 3).
    GroundCombat combat(Draws({3, 15, 15, 3}));
    combat.AutoResolve(ship, star);
    EXPECT_EQ(combat.QueryAttacker().strength, 5);
    EXPECT_EQ(combat.QueryDefender().strength, 3);
    EXPECT_EQ(combat.QueryAttacker().troops, 60);
    EXPECT_EQ(combat.QueryDefender().troops, 0);
    EXPECT_EQ(star->QueryOwner(), 2);
    EXPECT_EQ(star->QueryPopulation(), 60u);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_FALSE(combat.IsConqueredByPlayer());
    EXPECT_STREQ(combat.QueryOutcomeKey(), "Taken");
}

// Through the arrivals: a computer player's troop ship that invades another computer player's
// star takes it when it wins.
TEST_F(GroundCombatTest, AComputerInvasionOfAComputerPlayersStarChangesItsOwner) {
    ArrivalHooks hooks;
    hooks.autoResolveInvasion = &AutoResolveInvasion;
    SetArrivalHooks(hooks);
    classStar* star = Star(0, 4, 4, 1, 1, 20);
    classStarship* ship = Transport(2, 300);
    std::vector<InvasionReport> reports;
    GroundCombat::SetObserver([&](const InvasionReport& r) { reports.push_back(r); });
    ship->InvadeStar(star);
    GroundCombat::SetObserver(nullptr);
    SetArrivalHooks(ArrivalHooks{});
    EXPECT_EQ(star->QueryOwner(), 2);
    EXPECT_GT(star->QueryPopulation(), 0u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].attacker, 2);
    EXPECT_EQ(reports[0].defender, 1);
    EXPECT_EQ(reports[0].conquered, 1);
    EXPECT_EQ(reports[0].star, "Star0");
}

TEST_F(GroundCombatTest, AFailedInvasionCostsTheDefendersTheirLossesAndTheLoneShip) {
    classStar* star = Star(0, 4, 4, 1, 1, 500);
    classStarship* ship = Transport(2, 30);
    GroundCombat combat(Draws({0, 0, 0, 0}));
    combat.AutoResolve(ship, star);
    // Attack √10 × 1.1 → 3, defence √1 + 1 → 2: 30 attackers fall in two exchanges (30 → 10 → -10),
    // count as 0 for the closing round (-20) and the defenders, having lost 30 each time, keep 410
    // and the attackers' overkill: 430.
    EXPECT_EQ(star->QueryOwner(), 1);
    EXPECT_EQ(combat.QueryDefenderLosses(), 70);
    EXPECT_EQ(star->QueryPopulation(), 430u);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_STREQ(combat.QueryOutcomeKey(), "Repulsed");
}

TEST_F(GroundCombatTest, StrengthsAreAtLeastOneSoEveryExchangeCostsBothSides) {
    classStar* star = Star(0, 4, 4, 1, 1, 100);
    GroundCombat combat(Draws({}));
    ASSERT_EQ(combat.Begin(Transport(2, 100), star), 1);
    // A soldiering ability far below zero would make the attack negative.
    combat.Attacker().offenceBonus = combat.Attacker().defenceBonus = -50;
    combat.RollStrengths();
    EXPECT_EQ(combat.QueryAttacker().strength, 1);
    // Two strengths never rolled still cost both sides.
    combat.Attacker().strength = combat.Defender().strength = 0;
    combat.Exchange();
    EXPECT_EQ(combat.QueryAttacker().troops, 90);
    EXPECT_EQ(combat.QueryDefender().troops, 90);
    combat.ExchangeUntilFallen();
    EXPECT_TRUE(combat.QueryAttacker().troops <= 0 || combat.QueryDefender().troops <= 0);
}

TEST_F(GroundCombatTest, TacticBonusesRaiseTheAttackAndLowerTheDefence) {
    classStar* star = Star(0, 4, 4, 1, 1, 100);
    Tactic("None", 0, 0, 0);
    Tactic("Assault", kTacticAttackerStrength1, 20, 30);
    Tactic("Siege", kTacticDefenderWeakness1, 50, 51);
    Tactic("Narrow", kTacticAttackerStrength2, 10, 11);
    Tactic("Empty", kTacticAttackerStrength2, 30, 30);
    Tactic("Upside down", kTacticAttackerStrength2, 40, 20);
    struct Case {
        int32_t tactic;
        std::vector<int32_t> draws;
        uint32_t bonus;
        float attack, defence;
    } cases[] = {
        // Bonus draw 0 → 20 %: an attack of √(90 + 10) × 1.1 = 11 becomes 13.2.
        {1, {0, 90, 3}, 20, 13.2f, 3.0f},
        // 50 %: the defence of 3 is halved.
        {2, {0, 90, 3}, 50, 11.0f, 1.5f},
        // A range of one value always gives its minimum.
        {3, {7, 90, 3}, 10, 12.1f, 3.0f},
        // An empty range (the maximum not above the minimum) gives no bonus and draws nothing.
        {4, {90, 3}, 0, 11.0f, 3.0f},
        {5, {90, 3}, 0, 11.0f, 3.0f},
    };
    for (const Case& c : cases) {
        GroundCombat combat(Draws(c.draws));
        ASSERT_EQ(combat.Begin(Transport(2, 100), star), 1);
        combat.SetTactic(c.tactic);
        combat.StartFight();
        EXPECT_EQ(combat.QueryBonusPercent(), c.bonus) << c.tactic;
        EXPECT_NEAR(combat.RollAttackStrength(), c.attack, 1e-4) << c.tactic;
        EXPECT_NEAR(combat.RollDefenseStrength(), c.defence, 1e-4) << c.tactic;
    }
}

TEST_F(GroundCombatTest, TurnedUnhappyCitizensChangeSides) {
    classStar* star = Star(0, 4, 4, 1, 1, 200);
    star->QueryColony(0)->SetApproval(50);
    Tactic("None", 0, 0, 0);
    Tactic("Propaganda", kTacticTurnUnhappy, 40, 41);
    GroundCombat combat(Draws({}));
    ASSERT_EQ(combat.Begin(Transport(2, 100), star), 1);
    combat.SetTactic(1);
    combat.StartFight();
    // 40 % of the 100 unhappy ones.
    EXPECT_EQ(combat.QueryDefender().initialTroops, 160);
    EXPECT_EQ(combat.QueryAttacker().initialTroops, 140);
    EXPECT_EQ(combat.IsRolling(), 1);
}

TEST_F(GroundCombatTest, TheFirstKeyStopsTheRollingAndTheSecondFightsToTheEnd) {
    classStar* star = Star(0, 4, 4, 1, 1, 100);
    GroundCombat combat(Draws({}));
    ASSERT_EQ(combat.Begin(Transport(0, 100), star), 1);
    combat.StartFight();
    combat.Attacker().strength = 5;
    combat.Defender().strength = 3;
    combat.FightToEnd();
    EXPECT_EQ(combat.IsRolling(), 0);
    EXPECT_EQ(combat.QueryAttacker().troops, 100);
    combat.FightToEnd();
    EXPECT_EQ(combat.IsSettled(), 1);
    EXPECT_EQ(combat.QueryAttacker().troops, 60);
    EXPECT_STREQ(combat.QueryOutcomeKey(), "Successful");
    combat.ApplyResult();
    EXPECT_EQ(combat.IsConqueredByPlayer(), 1);
    EXPECT_EQ(star->QueryOwner(), 0);
}

TEST_F(GroundCombatTest, ADrawDestroysTheLoneShipAndLeavesTheStarAsItWas) {
    classStar* star = Star(0, 4, 4, 1, 1, 100);
    classStarship* ship = Transport(2, 100);
    GroundCombat combat(Draws({}));
    ASSERT_EQ(combat.Begin(ship, star), 1);
    combat.StartFight();
    combat.Attacker().strength = combat.Defender().strength = 5;
    combat.FightToEnd();
    combat.FightToEnd();
    EXPECT_EQ(combat.QueryAttacker().troops, 0);
    EXPECT_EQ(combat.QueryDefender().troops, 0);
    combat.ApplyResult();
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(star->QueryOwner(), 1);
    EXPECT_EQ(star->QueryPopulation(), 100u);
}

TEST_F(GroundCombatTest, TheTacticIsPaidWhateverTheOutcomeAndItsPenaltiesHitAConqueredStar) {
    classStar* star = Star(0, 4, 4, 1, 1, 10);
    star->SetInfluenceBase(200);
    Tactic("None", 0, 0, 0);
    classInvTacticType* bombard = Tactic("Bombard", kTacticDefenderWeakness1, 0, 0);
    bombard->cost = 300;
    bombard->qualityPenaltyMin = 50;
    bombard->qualityPenaltyMax = 51;
    bombard->influencePenaltyMin = 100;
    bombard->influencePenaltyMax = 50;
    other_->SetTreasury(100);
    GroundCombat combat(Draws({}));
    ASSERT_EQ(combat.Begin(Transport(2, 300), star), 1);
    combat.SetTactic(1);
    combat.StartFight();
    combat.FightToEnd();
    combat.FightToEnd();
    combat.ApplyResult();
    EXPECT_EQ(other_->QueryTreasury(), -200);
    EXPECT_EQ(star->QueryOwner(), 2);
    // Quality 10 loses half; an influence penalty of 100 % is held at 99 %.
    EXPECT_EQ(star->QueryPlanet(0)->QueryBaseQuality(), 5);
    EXPECT_EQ(star->QueryInfluenceBase(), 2);
}

TEST_F(GroundCombatTest, ThePlayerHearsOfTheTacticsUsedOnHisStar) {
    classStar* star = Star(0, 4, 4, 0, 1, 10);
    Tactic("None", 0, 0, 0);
    classInvTacticType* siege = Tactic("Siege", kTacticDefenderWeakness1, 0, 0);
    siege->qualityPenaltyMin = 50;
    siege->qualityPenaltyMax = 50;
    GroundCombat combat(Draws({}));
    ASSERT_EQ(combat.Begin(Transport(1, 300), star), 1);
    combat.SetTactic(1);
    combat.StartFight();
    combat.FightToEnd();
    combat.FightToEnd();
    combat.ApplyResult();
    EXPECT_TRUE(shown_.Saw("TheirTacticsSummary \n- PlanetQualOverview"));
}

TEST_F(GroundCombatTest, InvasionsOfStarsWithoutOwnerOrColonyAreRefused) {
    classStar* unowned = Star(0, 4, 4, -1, 1);
    classStar* empty = Star(1, 8, 8, 1, 0);
    classStarship* ship = Transport(2, 100);
    GroundCombat combat(Draws({}));
    EXPECT_EQ(combat.Begin(ship, unowned), 0);
    EXPECT_EQ(combat.Begin(ship, empty), 0);
    EXPECT_EQ(combat.Begin(nullptr, unowned), 0);
    combat.AutoResolve(ship, unowned);
    EXPECT_FALSE(ship->IsDestroyed());
    EXPECT_EQ(unowned->QueryOwner(), -1);
}

} // namespace
} // namespace map_test
