/*
 * Fights ships on a small map and checks the outcome in two ways. The table of fixed battles seeds
 * the generator, runs each fight and compares the whole trace, so an added, dropped or reordered
 * draw shows up as a changed roll. The other tests look at single rules: who is returned, what is
 * logged, counted, spared or cancelled. They choose the rolls through a seed or a script set
 * before the fight and read the trace lines from lines_, which some clear between steps to see
 * just the latest fight.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/core/random.h"
#include "game/map/battle_test_fixture.h"

namespace {

using map_test::BattleFixture;

// Neither is the player's number 0, so battles between these two skip the player's battle flag and
// his battle log.
constexpr int32_t kOurs = 3, kTheirs = 4;

// Ends every line with a newline, the last one too, which is why each expected trace closes with
// one.
std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines)
        out << line << "\n";
    return out.str();
}

// Puts the two sides at war from the start; a test about declaring war sets another relation
// first. The using lines make the fixture's members public, because the table's lambdas are not
// members of the class.
class StarshipBattleTest : public BattleFixture {
public:
    StarshipBattleTest() { SetRelation(kOurs, kTheirs, 1); }
    // For the battle tables.
    using BattleFixture::map_;
    using BattleFixture::TypeWith;
    using BattleFixture::Warship;
};

// One row of the table. The fight takes the fixture as an argument because the table exists before
// any fixture does, so a row can only describe how to build its ships.
struct GoldenBattle {
    const char* what;
    uint32_t seed;
    std::function<void(StarshipBattleTest&)> fight;
    const char* trace;
};

// GoogleTest finds this by its name and prints the row's title for a parameter instead of its raw
// bytes.
void PrintTo(const GoldenBattle& battle, std::ostream* out) {
    *out << battle.what;
}

// A round reads hit-block -> defender's hit points | hit-block -> attacker's hit points. In round
// 1 of the first battle 2-1 takes 1 from 20, leaving 19, and the answer 9-5 takes 4, leaving 16. A
// block above the hit costs nothing, as 0-6 in round 3 shows. The attacker rolls up to its attack
// plus 2, the defender up to its attack, so 11 is possible with an attack of 10.
const GoldenBattle kGoldenBattles[] = {
    {"two equal cruisers", 1,
     [](StarshipBattleTest& t) {
         classShipType* cruiser = t.TypeWith("Cruiser", 10, 6, 20);
         // The serial numbers in the trace follow the order of creation. C++17 evaluates the
         // object before the arguments of the call, so Ours is number 1 and Theirs number 2.
         t.Warship("Ours", 5, 5, kOurs, cruiser)->Attack(t.Warship("Theirs", 6, 5, kTheirs, cruiser), nullptr);
     },
     "attack Ours#1 (owner 3) on Theirs#2 (owner 4): duel\n"
     "duel Ours#1 vs Theirs#2: hp 20/20 attack 10/10 defence 6/6\n"
     "  round 1: 2-1 -> 19 | 9-5 -> 16\n"
     "  round 2: 7-2 -> 14 | 5-0 -> 11\n"
     "  round 3: 0-6 -> 14 | 7-5 -> 9\n"
     "  round 4: 11-6 -> 9 | 6-1 -> 4\n"
     "  round 5: 5-0 -> 4 | 9-4 -> -1\n"
     "  result 1: hp -1/4, experience 16 (level 0)/16 (level 0)\n"
     "battle result 1\n"
     "lost Ours#1 (owner 3): ships lost 1, enemy ships destroyed by 4: 1\n"},
    {"a raider against a scout", 7,
     [](StarshipBattleTest& t) {
         // The first hit takes 14 from 10 hit points, so the scout does not fire back and the
         // round uses two draws instead of four. Experience is the opponent's attack plus defence:
         // 6 for the raider, 28 for the scout.
         classStarship* raider = t.Warship("Raider", 5, 5, kOurs, t.TypeWith("Raider", 20, 8, 30));
         raider->Attack(t.Warship("Scout", 6, 5, kTheirs, t.TypeWith("Scout", 4, 2, 10)), nullptr);
     },
     "attack Raider#1 (owner 3) on Scout#2 (owner 4): duel\n"
     "duel Raider#1 vs Scout#2: hp 30/10 attack 20/4 defence 8/2\n"
     "  round 1: 15-1 -> -4\n"
     "  result 2: hp 30/-4, experience 6 (level 0)/28 (level 1)\n"
     "battle result 2\n"
     "lost Scout#2 (owner 4): ships lost 1, enemy ships destroyed by 3: 1\n"},
    {"a missile that wins is spent", 2,
     [](StarshipBattleTest& t) {
         // The hit takes 10 from 8 and wins the duel, then the missile's remaining 5 hit points
         // are set to 0. That gives result 0, and both sides count a loss.
         classStarship* missile =
             t.Warship("Missile", 5, 5, kOurs, t.TypeWith("Missile", 30, 0, 5, kShipAttack | kShipMissile));
         missile->Attack(t.Warship("Frigate", 6, 5, kTheirs, t.TypeWith("Frigate", 5, 2, 8)), nullptr);
     },
     "attack Missile#1 (owner 3) on Frigate#2 (owner 4): duel\n"
     "duel Missile#1 vs Frigate#2: hp 5/8 attack 30/5 defence 0/2\n"
     "  round 1: 12-2 -> -2\n"
     "  result 0: hp 0/-2, experience 7 (level 0)/30 (level 1)\n"
     "battle result 0\n"
     "lost Missile#1 (owner 3): ships lost 1, enemy ships destroyed by 4: 1\n"
     "lost Frigate#2 (owner 4): ships lost 1, enemy ships destroyed by 3: 1\n"},
    {"strengths below zero are held at zero", 4,
     [](StarshipBattleTest& t) {
         classShipType* cruiser = t.TypeWith("Cruiser", 10, 6, 20);
         classStarship* crippled = t.Warship("Crippled", 5, 5, kOurs, cruiser);
         // Attack becomes 10 - 13 = -3 and defence 6 - 20 = -14. The duel raises both to 0, so
         // hits run from 0 to 2, blocks are 0, and the opponent gains no experience. A bonus of
         // -10 would not do here: at an attack of exactly 0, Attack returns before any duel.
         crippled->SetAttackBonus(-13);
         crippled->SetDefenseBonus(-20);
         crippled->Attack(t.Warship("Theirs", 6, 5, kTheirs, cruiser), nullptr);
     },
     "attack Crippled#1 (owner 3) on Theirs#2 (owner 4): duel\n"
     "duel Crippled#1 vs Theirs#2: hp 20/20 attack 0/10 defence 0/6\n"
     "  round 1: 0-4 -> 20 | 0-0 -> 20\n"
     "  round 2: 2-1 -> 19 | 3-0 -> 17\n"
     "  round 3: 1-0 -> 18 | 3-0 -> 14\n"
     "  round 4: 0-6 -> 18 | 2-0 -> 12\n"
     "  round 5: 0-2 -> 18 | 1-0 -> 11\n"
     "  round 6: 1-6 -> 18 | 9-0 -> 2\n"
     "  round 7: 2-1 -> 17 | 4-0 -> -2\n"
     "  result 1: hp -2/17, experience 16 (level 1)/0 (level 0)\n"
     "battle result 1\n"
     "lost Crippled#1 (owner 3): ships lost 1, enemy ships destroyed by 4: 1\n"},
    {"three attackers against a fleet of two", 3,
     [](StarshipBattleTest& t) {
         // Strength is attack times the root of hit points plus defence plus 1: 62 for Lead, 35
         // for Wing, 11 for Tender, 58 for Guard and 24 for Picket. The strongest of each side
         // fights first. Lead survives with moves left and goes on to Picket, so Wing and Tender
         // stay out of it and still count among the 3 left.
         classStarship* lead = t.Warship("Lead", 5, 5, kOurs, t.TypeWith("Lead", 12, 6, 20));
         t.Warship("Wing", 5, 5, kOurs, t.TypeWith("Wing", 8, 4, 15));
         t.Warship("Tender", 5, 5, kOurs, t.TypeWith("Tender", 3, 3, 10));
         t.map_.JoinFleetAt(lead);
         t.map_.JoinFleet(lead);
         classStarship* guard = t.Warship("Guard", 6, 5, kTheirs, t.TypeWith("Guard", 10, 8, 25));
         t.Warship("Picket", 6, 5, kTheirs, t.TypeWith("Picket", 6, 3, 12));
         t.map_.JoinFleetAt(guard);
         t.map_.JoinFleet(guard);
         lead->Attack(guard, nullptr);
     },
     "attack Lead#1 (owner 3) on Guard#4 (owner 4): fleet battle\n"
     "fleet battle: 3 attackers, 2 defenders\n"
     "duel Lead#1 vs Guard#4: hp 20/25 attack 12/10 defence 6/8\n"
     "  round 1: 3-5 -> 25 | 10-5 -> 15\n"
     "  round 2: 11-6 -> 20 | 3-4 -> 15\n"
     "  round 3: 7-0 -> 13 | 8-2 -> 9\n"
     "  round 4: 13-7 -> 7 | 7-5 -> 7\n"
     "  round 5: 13-5 -> -1\n"
     "  result 2: hp 7/-1, experience 18 (level 0)/18 (level 0)\n"
     "duel Lead#1 vs Picket#5: hp 7/12 attack 12/6 defence 6/3\n"
     "  round 1: 14-2 -> 0\n"
     "  result 2: hp 7/0, experience 27 (level 1)/18 (level 1)\n"
     "fleet battle result 2: 3 attackers, 0 defenders left\n"
     "battle result 2\n"
     "lost Guard#4 (owner 4): ships lost 1, enemy ships destroyed by 3: 1\n"
     "lost Picket#5 (owner 4): ships lost 2, enemy ships destroyed by 3: 2\n"},
    {"attackers without moves fight one duel each and are replaced", 5,
     [](StarshipBattleTest& t) {
         // Ships of one type have equal odds, so the ordering swaps nothing and the last to join,
         // Second and Drone2, fight first.
         classShipType* gunboat = t.TypeWith("Gunboat", 6, 2, 40);
         classStarship* first = t.Warship("First", 5, 5, kOurs, gunboat);
         t.Warship("Second", 5, 5, kOurs, gunboat);
         t.map_.JoinFleetAt(first);
         t.map_.JoinFleet(first);
         // A ship without moves still fights the duel it is picked for, but the next pass replaces
         // it. That is why First takes over although Second has 38 hit points left, and both are
         // counted as left at the end.
         t.map_.SetFleetMoves(first->QueryFleet(), 0);
         classShipType* drone = t.TypeWith("Drone", 2, 1, 6);
         classStarship* drone1 = t.Warship("Drone1", 6, 5, kTheirs, drone);
         t.Warship("Drone2", 6, 5, kTheirs, drone);
         t.map_.JoinFleetAt(drone1);
         t.map_.JoinFleet(drone1);
         first->Attack(drone1, nullptr);
     },
     "attack First#1 (owner 3) on Drone1#3 (owner 4): fleet battle\n"
     "fleet battle: 2 attackers, 2 defenders\n"
     "duel Second#2 vs Drone2#4: hp 40/6 attack 6/2 defence 2/1\n"
     "  round 1: 0-1 -> 6 | 0-2 -> 40\n"
     "  round 2: 3-0 -> 3 | 2-0 -> 38\n"
     "  round 3: 4-0 -> -1\n"
     "  result 2: hp 38/-1, experience 3 (level 0)/8 (level 1)\n"
     "duel First#1 vs Drone1#3: hp 40/6 attack 6/2 defence 2/1\n"
     "  round 1: 2-1 -> 5 | 0-1 -> 40\n"
     "  round 2: 3-1 -> 3 | 2-1 -> 39\n"
     "  round 3: 0-1 -> 3 | 1-0 -> 38\n"
     "  round 4: 8-1 -> -4\n"
     "  result 2: hp 38/-4, experience 3 (level 0)/8 (level 1)\n"
     "fleet battle result 2: 2 attackers, 0 defenders left\n"
     "battle result 2\n"
     "lost Drone1#3 (owner 4): ships lost 1, enemy ships destroyed by 3: 1\n"
     "lost Drone2#4 (owner 4): ships lost 2, enemy ships destroyed by 3: 2\n"},
};

class GoldenBattleTrace : public StarshipBattleTest, public ::testing::WithParamInterface<GoldenBattle> {};

// The whole trace of a battle with the game's generator at a fixed seed: strengths, every roll,
// the experience both sides gained, the losses and the tallies 20 and 21 they add.
TEST_P(GoldenBattleTrace, IsTheRecordedOne) {
    // Seeded before the ships are built, so the rolls do not depend on which tests ran earlier.
    SeedRandom(GetParam().seed);
    GetParam().fight(*this);
    EXPECT_EQ(Joined(lines_), GetParam().trace) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Battles, GoldenBattleTrace, ::testing::ValuesIn(kGoldenBattles));

} // namespace

namespace {

// The rolls of each round as "hit-block" pairs, from the trace.
std::vector<std::pair<int, int>> AttackerRolls(const std::vector<std::string>& lines) {
    // The pattern stops after the first pair, so the defender's answer behind the bar is not read.
    // Lines that are not rounds yield fewer than three numbers and are skipped.
    std::vector<std::pair<int, int>> rolls;
    for (const std::string& line : lines) {
        int round = 0, hit = 0, block = 0;
        if (std::sscanf(line.c_str(), "  round %d: %d-%d", &round, &hit, &block) == 3)
            rolls.push_back({hit, block});
    }
    return rolls;
}

bool Told(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// Calls ResolveBattle directly, because Attack returns at once for a ship of attack 0. The
// attacker's draw is taken modulo 0 + 3 and gives 0 to 2; the defender's hit and both blocks are
// taken modulo 1 and give 0. Only the attacker can do damage, and the duel still comes to an end.
TEST_F(StarshipBattleTest, AnUnarmedShipStillEndsItsDuelWithRollsOfZeroToTwo) {
    SeedRandom(11);
    classShipType* hulk = TypeWith("Hulk", 0, 0, 12);
    classStarship* a = Warship("A", 5, 5, kOurs, hulk);
    classStarship* d = Warship("D", 6, 5, kTheirs, hulk);
    const int32_t result = a->ResolveBattle(d);
    EXPECT_TRUE(a->QueryHitPoints() <= 0 || d->QueryHitPoints() <= 0);
    EXPECT_NE(result, -1);
    const auto rolls = AttackerRolls(lines_);
    ASSERT_FALSE(rolls.empty());
    for (const auto& [hit, block] : rolls) {
        EXPECT_LE(hit, 2);
        EXPECT_EQ(block, 0);
    }
}

TEST_F(StarshipBattleTest, ADuelThatCannotHurtEitherSideStopsAtTheRoundLimit) {
    // The single scripted 0 serves every draw, so each hit minus block is 0 and no hit points are
    // lost.
    ScriptDraws({0});
    classShipType* cruiser = TypeWith("Cruiser", 10, 6, 20);
    classStarship* a = Warship("A", 5, 5, kOurs, cruiser);
    classStarship* d = Warship("D", 6, 5, kTheirs, cruiser);
    // At the round limit both ships are alive and the result still reads attackers left. It says
    // that the attacker survived, not that the target is gone; Attack looks at the hit points for
    // that.
    EXPECT_EQ(a->ResolveBattle(d), classStarship::kBattleAttackersLeft);
    EXPECT_EQ(a->QueryHitPoints(), 20);
    EXPECT_EQ(d->QueryHitPoints(), 20);
    EXPECT_EQ(AttackerRolls(lines_).size(), size_t(classStarship::kMaxDuelRounds));
}

TEST_F(StarshipBattleTest, ADetonatingShipsAttackFallsWithDistanceButNotBelowOne) {
    struct Case {
        // From distance 2 on the attack is divided and truncated: 9 at 2 gives 4 and 9 at 3 gives
        // 3. 1 at 3 would give 0 and is raised to 1, as is an attack of 0 at distance 1.
        int32_t attack, distance, expected;
    } cases[] = {{9, 1, 9}, {9, 2, 4}, {9, 3, 3}, {1, 3, 1}, {0, 1, 1}};
    int32_t row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attack << " at " << c.distance);
        // Cleared for each case, so that lines_[0] below is this case's duel line with the
        // strengths in it.
        lines_.clear();
        ScriptDraws({5, 0, 0, 0});
        classStarship* bomb =
            Warship("Bomb", 2, row, kOurs, TypeWith("Bomb", c.attack, 0, 7, kShipAttack | kShipDetonate));
        // Both ships stand in the same row, so the column offset is the distance the duel
        // measures.
        classStarship* target = Warship("Target", 2 + c.distance, row, kTheirs, TypeWith("Target", 0, 0, 3));
        bomb->ResolveBattle(target);
        ASSERT_FALSE(lines_.empty());
        EXPECT_NE(lines_[0].find("attack " + std::to_string(c.expected) + "/"), std::string::npos) << lines_[0];
        // The duel never lowers a detonating ship's own hit points.
        EXPECT_EQ(bomb->QueryHitPoints(), 7);
        row += 2;
    }
}

// Covers both ways a detonation stops fighting an enemy: the enemy is destroyed, or it has
// survived the allowed number of fights. The neutral ship stands as close as the others but is not
// at war, so the search passes it over.
TEST_F(StarshipBattleTest, DetonationFightsSurvivorsAgainAndSparesOnlyTheUnbeatable) {
    SeedRandom(5);
    galaxy_->CreatePlainCivilization("Neutral", 6, "");
    classShipType* bombType = TypeWith("Bomb", 3, 0, 4, kShipAttack | kShipDetonate);
    bombType->detonateRadius = 1;
    classStarship* bomb = Warship("Bomb", 5, 5, kOurs, bombType);
    bomb->SetMovesLeft(1);
    // Far too tough for one fight, and hitting back hard enough to end each duel.
    classStarship* tough = Warship("Tough", 6, 5, kTheirs, TypeWith("Tough", 30, 0, 40));
    classStarship* near = Warship("Near", 5, 6, kTheirs, TypeWith("Near", 1, 0, 3));
    classStarship* neutral = Warship("Neutral", 4, 5, 6, TypeWith("Neutral", 1, 0, 3));
    bomb->Detonate();
    EXPECT_LE(tough->QueryHitPoints(), 0);
    EXPECT_TRUE(tough->IsDestroyed());
    EXPECT_TRUE(near->IsDestroyed());
    EXPECT_FALSE(neutral->IsDestroyed());
    EXPECT_EQ(neutral->QueryHitPoints(), 3);
    EXPECT_EQ(bomb->QueryHitPoints(), 4);

    // An enemy no roll can hurt is fought a bounded number of times, then left alone.
    lines_.clear();
    ScriptDraws({0});
    classStarship* wall = Warship("Wall", 10, 10, kTheirs, TypeWith("Wall", 0, 0, 9));
    classStarship* other = Warship("Bomb2", 10, 11, kOurs, bombType);
    other->Detonate();
    // The fights are counted anew for each step of the radius. The wall is one square away, out of
    // reach of step 0, so the limit is used up once, in step 1.
    EXPECT_EQ(wall->QueryHitPoints(), 9);
    size_t duels = 0;
    for (const std::string& line : lines_)
        duels += line.rfind("duel ", 0) == 0;
    EXPECT_EQ(duels, size_t(classStarship::kMaxDetonationFights));
}

TEST_F(StarshipBattleTest, AttackGivesTheLoserAndDeclaresWar) {
    // Starts from a relation other than war, so that the 1 found on both sides afterwards must
    // come from the attack.
    SetRelation(kOurs, kTheirs, 5);
    SeedRandom(7);
    classStarship* raider = Warship("Raider", 5, 5, kOurs, TypeWith("Raider", 20, 8, 30));
    classStarship* scout = Warship("Scout", 6, 5, kTheirs, TypeWith("Scout", 4, 2, 10));
    EXPECT_EQ(raider->Attack(scout, nullptr), scout);
    EXPECT_EQ(civ_->QueryRelation(kTheirs), 1);
    EXPECT_EQ(enemy_->QueryRelation(kOurs), 1);
    EXPECT_TRUE(scout->IsDestroyed());
    // The attack costs one of the 4 moves a new warship has here. The aftermath has already run
    // when Attack returns, which lets the test read moves, losses and tallies at once.
    EXPECT_EQ(raider->QueryMovesLeft(), 3);

    // The strengths are turned round: now the attacker is the weaker one and Attack returns the
    // attacker itself. Together with the scout, each side has lost one ship and destroyed one.
    SeedRandom(7);
    classStarship* victim = Warship("Victim", 5, 8, kOurs, TypeWith("Victim", 4, 2, 10));
    EXPECT_EQ(victim->Attack(Warship("Hunter", 6, 8, kTheirs, TypeWith("Hunter", 20, 8, 30)), nullptr), victim);
    EXPECT_TRUE(victim->IsDestroyed());
    EXPECT_EQ(Tally(kOurs, classStarship::kTallyOwnShipsLost), 1);
    EXPECT_EQ(Tally(kTheirs, classStarship::kTallyEnemyShipsDestroyed), 1);
    EXPECT_EQ(Tally(kTheirs, classStarship::kTallyOwnShipsLost), 1);
    EXPECT_EQ(Tally(kOurs, classStarship::kTallyEnemyShipsDestroyed), 1);

    // Neither can hurt the other: both live.
    ScriptDraws({0});
    classShipType* cruiser = TypeWith("Cruiser", 10, 6, 20);
    // Attack gives null when both ships keep hit points, although ResolveBattle reports attackers
    // left.
    EXPECT_EQ(Warship("One", 5, 11, kOurs, cruiser)->Attack(Warship("Two", 6, 11, kTheirs, cruiser), nullptr), nullptr);

    // Without attack strength nothing happens at all.
    galaxy_->CreatePlainCivilization("Neutral", 6, "");
    SetRelation(kOurs, 6, 5);
    lines_.clear();
    classStarship* unarmed = Warship("Unarmed", 5, 14, kOurs, TypeWith("Unarmed", 0, 3, 10));
    classStarship* bystander = Warship("Bystander", 6, 14, 6, cruiser);
    // Returning the attacker does not mean it was lost: at attack 0 Attack leaves before declaring
    // war, spending a move or writing a trace line.
    EXPECT_EQ(unarmed->Attack(bystander, nullptr), unarmed);
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(civ_->QueryRelation(6), 5);
    EXPECT_EQ(unarmed->QueryMovesLeft(), 4);

    // A target already lost is neither fought nor counted again, but the attack means war.
    galaxy_->CreatePlainCivilization("Wreckers", 7, "");
    SetRelation(kOurs, 7, 5);
    lines_.clear();
    classStarship* wreck = Warship("Wreck", 6, 17, 7, cruiser);
    // No hit points but not yet destroyed: that alone is enough for Attack to declare war and
    // return the target without a duel, a tally or a spent move.
    wreck->SetHitPoints(0);
    classStarship* attacker = Warship("Attacker", 5, 17, kOurs, cruiser);
    const int32_t lost = Tally(7, classStarship::kTallyOwnShipsLost);
    EXPECT_EQ(attacker->Attack(wreck, nullptr), wreck);
    EXPECT_EQ(civ_->QueryRelation(7), 1);
    EXPECT_EQ(Tally(7, classStarship::kTallyOwnShipsLost), lost);
    EXPECT_EQ(attacker->QueryMovesLeft(), 4);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(StarshipBattleTest, TheStrongestDefenderOfAStarFightsAndItsLossFreesTheSlot) {
    SeedRandom(7);
    classStar* star = StarAt(8, 8, kTheirs);
    // The weaker ship enters orbit first, so picking Strong cannot come from the order of arrival.
    classStarship* weak = Warship("Weak", 8, 8, kTheirs, TypeWith("Weak", 2, 1, 5));
    classStarship* strong = Warship("Strong", 8, 8, kTheirs, TypeWith("Strong", 4, 1, 5));
    ASSERT_EQ(star->EnterOrbit(weak), 0);
    ASSERT_EQ(star->EnterOrbit(strong), 0);
    // Read before the fight, because the lost defender leaves its orbit slot during the call.
    const int32_t strongSlot = strong->QueryOrbitSlot();
    classStarship* raider = Warship("Raider", 7, 8, kOurs, TypeWith("Raider", 40, 20, 60));
    EXPECT_EQ(raider->AttackStarDefender(star), strong);
    EXPECT_TRUE(Told(lines_, "on Strong#"));
    EXPECT_TRUE(Told(lines_, "in orbit"));
    EXPECT_EQ(star->QueryOrbitingShip(strongSlot), nullptr);
    EXPECT_FALSE(weak->IsDestroyed());
    EXPECT_TRUE(star->HasDefenders());

    EXPECT_EQ(raider->AttackStarDefender(star), weak);
    EXPECT_FALSE(star->HasDefenders());
    // With the last defender gone there is nobody to fight, and null comes back without an attack.
    EXPECT_EQ(raider->AttackStarDefender(star), nullptr);
}

// A lost ship's entry goes to its owner's log, whichever side attacked. The first loss falls in
// orbit and is told as the state of the star's defences, the second in open space and is told as
// the ship's own.
TEST_F(StarshipBattleTest, ThePlayersLossesGoToTheBattleLog) {
    SetRelation(kPlayer, kTheirs, 1);
    SeedRandom(7);
    classStarship* raider = Warship("Raider", 5, 5, kTheirs, TypeWith("Raider", 20, 8, 30));
    classStar* home = StarAt(6, 5, kPlayer);
    classStarship* picket = Warship("Picket", 6, 5, kPlayer, TypeWith("Picket", 4, 2, 10));
    ASSERT_EQ(home->EnterOrbit(picket), 0);
    raider->Attack(picket, nullptr);
    ASSERT_TRUE(picket->IsDestroyed());
    const CivEventEntry* entry = player_->QueryEventEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, 4);
    // The log is written after the fight, when the defence is worked out again: the only defender
    // has no hit points left, so the star's defences count as down.
    EXPECT_STREQ(entry->text, "DefensesDown");
    // The entry holds map units: the middle of square 6 at 64 units a square, 6 * 64 + 32 = 416.
    EXPECT_FLOAT_EQ(entry->positionX, float(6 * 64 + 32));

    SeedRandom(7);
    classStarship* scout = Warship("Scout", 5, 9, kPlayer, TypeWith("Scout", 4, 2, 10));
    scout->Attack(Warship("Hunter", 6, 9, kTheirs, TypeWith("Hunter", 20, 8, 30)), nullptr);
    entry = player_->QueryEventEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->text, "ShipDestroyed");
}

// All four ships get the same destination, so what differs afterwards comes from the side they
// fought on. Wing loses its destination too, because the cancelling goes by fleet and not by the
// ship that attacked.
TEST_F(StarshipBattleTest, AFleetAttackCancelsTheAttackersDestinationsOnly) {
    SeedRandom(3);
    classStarship* lead = Warship("Lead", 5, 5, kOurs, TypeWith("Lead", 12, 6, 60));
    classStarship* wing = Warship("Wing", 5, 5, kOurs, TypeWith("Wing", 8, 4, 60));
    map_.JoinFleetAt(lead);
    map_.JoinFleet(lead);
    classStarship* guard = Warship("Guard", 6, 5, kTheirs, TypeWith("Guard", 1, 8, 60));
    classStarship* tanker = Warship("Tanker", 6, 5, kTheirs, TypeWith("Tanker", 1, 8, 60));
    map_.JoinFleetAt(guard);
    map_.JoinFleet(guard);
    for (classStarship* ship : {lead, wing, guard, tanker})
        ship->GoToSquare(12, 12);
    lead->Attack(guard, nullptr);
    EXPECT_FALSE(lead->HasDestination());
    EXPECT_FALSE(wing->HasDestination());
    for (classStarship* ship : {guard, tanker}) {
        // A defender may be lost in the fight; the check is for those that remain.
        if (!ship->IsDestroyed()) {
            EXPECT_TRUE(ship->HasDestination()) << ship->QueryName();
        }
    }
}

} // namespace
