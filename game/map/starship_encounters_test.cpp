/*
 * Plays encounters between ships on a small map and checks what they leave behind: the blocked
 * bit, fight lines in the battle log, questions to the player and messages shown. Tables of cases
 * cover the probe modes, relations and United Planets laws, while single scenes cover detonation,
 * defended stars, allies and fleets. Most scenes set a relation, place ships, set the probe mode,
 * clear the encounter flags and only then make the call. Laws, logs and hooks outlast a single
 * case, so they are reset between cases or when the fixture ends.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/map/arrival_hooks.h"
#include "game/map/battle_options.h"
#include "game/map/battle_test_fixture.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/starbase.h"
#include "game/rules/starbase_module_type.h"
#include "game/rules/type_database.h"

namespace {

// kHuman has to stay 0, the owner that the encounter code treats as the player. The law slots
// below repeat its private constants and must match them.
constexpr int32_t kOurs = 3, kTheirs = 4, kHuman = 0;
constexpr int32_t kLawTradeFed = 7, kLawRestrictModules = 16, kLawNoAttackStarbases = 27;

class StarshipEncounterTest : public map_test::BattleFixture {
protected:
    // A fixed seed gives the battles the same random numbers on each run.
    StarshipEncounterTest() { SeedRandom(9); }
    ~StarshipEncounterTest() override {
        // Options and hooks are set through global functions, so they go back to their defaults
        // here; otherwise one test's recording hook would still be called in the next.
        SetBattleOptions(BattleOptions{});
        SetArrivalHooks(ArrivalHooks{});
        SetShipMoveHooks(ShipMoveHooks{});
        if (specialTypes_)
            specialTypes_->DeleteList();
        classShipType::ResetSpecialIDs();
    }
    // Builds a type by name in the fixture's own list, for ships such as a starbase that the code
    // knows by more than their abilities. The list owns the type, and the destructor deletes it.
    classShipType* SpecialType(const char* name, uint32_t abilities) {
        classShipType* type = classShipType::AddToList(name, &specialTypes_, nullptr);
        type->hitPoints = 30;
        type->speed = 0;
        type->attack = 4;
        type->defense = 4;
        type->abilities = abilities;
        return type;
    }
    // The law stays in force until it is switched off, so a test with several cases has to clear
    // it itself.
    void SetLaw(int32_t kind, int32_t parameter = 0) {
        UPResolution* law = galaxy_->QueryLaw(kind);
        law->inForce = 1;
        law->parameter = parameter;
    }
    // A fight is recognised by a log line that starts with "attack ". Lines from earlier cases
    // would count too, so the log must be cleared between them.
    bool Fought() const {
        for (const std::string& line : lines_)
            if (line.rfind("attack ", 0) == 0)
                return true;
        return false;
    }
    // Joins the messages with a semicolon after each, so "TradeFed;" stands for exactly one
    // message and a second one would show up in the comparison.
    std::string Shown() const {
        std::string texts;
        for (const EventMessage& message : dialog_.shown)
            texts += message.text + ";";
        return texts;
    }

    classShipType* specialTypes_ = nullptr;
};

enum Other { kWarship, kTrader, kStarbase };

// One row of the table. The relations used are 1 for war, 5 for peace and 9 for an alliance;
// distance is counted in squares to the east, and law 0 means that no law is in force.
struct EncounterCase {
    const char* what;
    int32_t mode;
    int32_t owner;
    int32_t relation;
    bool targets;
    int32_t distance;
    Other other;
    int32_t law;
    bool blocked, fought;
    const char* question;
    const char* shown;
};

// How an encounter of a ship with another owner's ship turns out, by probe mode, standing,
// distance and the United Planets laws (every owner here is a member).
TEST_F(StarshipEncounterTest, EncountersByModeStandingAndLaw) {
    const int32_t a = classStarship::kProbeAnimationStart, q = classStarship::kProbeQuickMove,
                  p = classStarship::kProbePlanning, e = classStarship::kProbeAnimationEnd,
                  t = classStarship::kProbeTeleport;
    const EncounterCase cases[] = {
        {"a computer ship next to a ship at peace stops", q, kOurs, 5, false, 1, kWarship, 0, true, false, "", ""},
        {"and at the start of a step", a, kOurs, 5, false, 0, kWarship, 0, true, false, "", ""},
        {"a computer ship at war fights", a, kOurs, 1, false, 1, kWarship, 0, true, true, "", ""},
        {"two squares away nothing happens", a, kOurs, 1, false, 2, kWarship, 0, false, false, "", ""},
        {"planning past a ship at peace is blocked", p, kOurs, 5, false, 0, kWarship, 0, true, false, "", ""},
        {"unless it is the target", p, kOurs, 5, true, 0, kWarship, 0, false, false, "", ""},
        {"planning towards an enemy is free", p, kOurs, 1, false, 0, kWarship, 0, false, false, "", ""},
        {"planning past a protected trader", p, kOurs, 1, false, 0, kTrader, kLawTradeFed, true, false, "", ""},
        {"the end of a step starts nothing", e, kOurs, 1, false, 0, kWarship, 0, false, false, "", ""},
        {"a teleport stops at any foreign ship", t, kOurs, 1, false, 0, kWarship, 0, true, false, "", ""},
        {"the player is asked before a war", a, kHuman, 5, false, 1, kWarship, 0, true, false, "war Ship Other", ""},
        {"allies too are only asked about", a, kHuman, 9, false, 1, kWarship, 0, true, false, "war Ship Other", ""},
        {"the player at war fights", a, kHuman, 1, false, 1, kWarship, 0, true, true, "", ""},
        {"trade ships are protected by law", a, kHuman, 1, false, 1, kTrader, kLawTradeFed, true, false, "",
         "TradeFed;"},
        {"unprotected trade ships are fair game", a, kHuman, 1, false, 1, kTrader, 0, true, true, "", ""},
        {"starbases are protected by law", a, kOurs, 1, true, 1, kStarbase, kLawNoAttackStarbases, true, false, "", ""},
        {"and the player is told", a, kHuman, 1, false, 1, kStarbase, kLawNoAttackStarbases, true, false, "",
         "NoAttackStarbases;"},
        {"a target at peace is not attacked by a computer", a, kOurs, 5, true, 1, kWarship, 0, true, false, "", ""},
    };
    // Each case plays on its own map row, as ships of earlier cases are still on the map and could
    // be hit or counted.
    int32_t row = 0;
    for (const EncounterCase& c : cases) {
        SCOPED_TRACE(c.what);
        lines_.clear();
        dialog_.shown.clear();
        battleLinks_.questions.clear();
        // Both laws are switched off first, because a law set by an earlier case would protect
        // ships in this one.
        for (int32_t kind : {kLawTradeFed, kLawNoAttackStarbases})
            galaxy_->QueryLaw(kind)->inForce = 0;
        if (c.law)
            SetLaw(c.law);
        // The laws bind only members, so every side joins; without this the law cases would end in
        // a fight.
        for (classCivilization* civ : {civ_, enemy_, player_})
            civ->SetUPMember(1);
        SetRelation(c.owner, kTheirs, c.relation);
        classShipType* otherType = c.other == kTrader     ? TypeWith("Trader", 1, 1, 10, kShipTrade)
                                   : c.other == kStarbase ? SpecialType("Starbase", kShipAttack)
                                                          : TypeWith("Other", 5, 5, 20);
        // The first ship is far stronger than the other, so a missing fight comes from the rules
        // and not from a weak attacker.
        classStarship* ship = Warship("Ship", 2, row, c.owner, TypeWith("Ship", 30, 10, 40));
        classStarship* other = Warship("Other", 2 + c.distance, row, kTheirs, otherType);
        // Without a target a computer ship doesn't intend the meeting, which is what separates the
        // two planning cases at peace: blocked without one, free with one.
        if (c.targets)
            ship->SetTargetShip(other);
        ship->SetProbeMode(c.mode);
        // Starts from no flags, so that a blocked bit found afterwards was set by this very
        // encounter.
        ship->SetEncounterFlags(0);
        ship->EncounterShip(other);
        EXPECT_EQ((ship->QueryEncounterFlags() & classStarship::kEncounterBlocked) != 0, c.blocked);
        EXPECT_EQ(Fought(), c.fought);
        EXPECT_EQ(battleLinks_.questions.empty() ? std::string() : battleLinks_.questions[0], c.question);
        EXPECT_EQ(Shown(), c.shown);
        // Only a fight changes the standing.
        if (!c.fought) {
            // A refusal or an open question must leave the relation alone; in particular, asking
            // the player about a war must not declare it.
            EXPECT_EQ(galaxy_->FindCivilization(c.owner)->QueryRelation(kTheirs), c.relation);
        }
        ++row;
    }
}

// The other ship stands 3 squares away, too far for an ordinary meeting, so the block in the
// moving modes can come only from the trade ship rule, which is applied before the distance check.
// With attack 0 the war doesn't count, and planning is therefore blocked too.
TEST_F(StarshipEncounterTest, AFreighterIsBlockedByEveryForeignShipAndNeverFights) {
    SetRelation(kOurs, kTheirs, 1);
    classShipType* freighter = SpecialType("Decoration", 0);
    freighter->attack = 0;
    for (int32_t mode : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(mode);
        classStarship* ship = Warship("Freighter", 2, mode, kOurs, freighter);
        classStarship* other = Warship("Other", 5, mode, kTheirs, TypeWith("Other", 5, 5, 20));
        ship->SetProbeMode(mode);
        ship->SetEncounterFlags(0);
        ship->EncounterShip(other);
        const bool blocked = (ship->QueryEncounterFlags() & classStarship::kEncounterBlocked) != 0;
        // The end of a step is the one mode here that leaves the ship unblocked, since
        // EncounterShip does nothing in it.
        EXPECT_EQ(blocked, mode != classStarship::kProbeAnimationEnd);
        EXPECT_FALSE(Fought());
    }
}

TEST_F(StarshipEncounterTest, AConstructorUpgradesItsOwnStarbaseWithinTheModuleLaw) {
    // Static, so that the hook's lambda can reach it without a capture. It outlives the test,
    // which is why it is cleared before use.
    static std::vector<std::string> upgrades;
    upgrades.clear();
    ShipMoveHooks hooks;
    // Takes the place of the real upgrade and only notes who upgraded what, builder first.
    hooks.upgradeStarbase = [](classStarship* starbase, classStarship* ship) {
        upgrades.push_back(std::string(ship->QueryName()) + " " + starbase->QueryName());
    };
    SetShipMoveHooks(hooks);
    // The law reads the module types the starbase really carries.
    galaxy_->QueryTypes().AddShipType("Starbase");
    const classStarbaseModuleType* modules[3];
    for (int32_t id = 0; id < 3; ++id)
        modules[id] = static_cast<classStarbaseModuleType*>(galaxy_->QueryTypes().AddStarbaseModuleType("m", id));
    classShipType* starbaseType = SpecialType("Starbase", kShipAttack);
    classShipType* constructor = TypeWith("Constructor", 0, 2, 10, kShipStarbase);
    SetLaw(kLawRestrictModules, 3);
    // The law's limit is 3 types. A case with 3 is refused, with a message for the player alone; a
    // case with 2 goes through, as a question, or at once for a computer or with the option off.
    struct Case {
        const char* what;
        int32_t owner, moduleTypes, prompt;
        const char* question;
        const char* upgrade;
        const char* shown;
    } cases[] = {
        {"at the limit the law refuses", kHuman, 3, 1, "", "", "RestrictModules;"},
        {"a computer is refused silently", kOurs, 3, 1, "", "", ""},
        {"below it the player is asked", kHuman, 2, 1, "upgrade Builder Base", "", ""},
        {"or not, when the option is off", kHuman, 2, 0, "", "Builder Base", ""},
        {"a computer upgrades at once", kOurs, 2, 1, "", "Builder Base", ""},
    };
    int32_t row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        upgrades.clear();
        dialog_.shown.clear();
        battleLinks_.questions.clear();
        BattleOptions options;
        options.promptToUpgradeStarbase = c.prompt;
        SetBattleOptions(options);
        classStarship* base = Warship("Base", 5, row, c.owner, starbaseType);
        base->BuildStarbase(nullptr);
        // Named after the starbase is built, so that the expected "Builder Base" holds whatever
        // name the building left.
        base->SetName("Base");
        ASSERT_NE(base->QueryStarbase(), nullptr);
        for (int32_t id = 0; id < c.moduleTypes; ++id)
            base->QueryStarbase()->AddModule(modules[id]);
        // A second module of a type already there is no new type.
        base->QueryStarbase()->AddModule(modules[0]);
        classStarship* builder = Warship("Builder", 4, row, c.owner, constructor);
        // The builder must be heading for the starbase: a constructor that merely passes an own
        // one does nothing.
        builder->SetTargetShip(base);
        builder->SetProbeMode(classStarship::kProbeAnimationStart);
        builder->SetEncounterFlags(0);
        builder->EncounterShip(base);
        // Ships of one owner don't block each other, whether the upgrade is refused or not.
        EXPECT_EQ(builder->QueryEncounterFlags() & classStarship::kEncounterBlocked, 0u);
        EXPECT_EQ(battleLinks_.questions.empty() ? std::string() : battleLinks_.questions[0], c.question);
        EXPECT_EQ(upgrades.empty() ? std::string() : upgrades[0], c.upgrade);
        EXPECT_EQ(Shown(), c.shown);
        // Only the refusal by law cancels the destination and with it the target; a question or an
        // upgrade leaves it in place.
        EXPECT_EQ(builder->QueryTargetShip() == nullptr, c.moduleTypes >= 3);
        ++row;
    }
}

// The bomb is armed and at war, so after the blast EncounterShip still goes on to MeetShip. The
// victim is gone by then, and no attack may be logged.
TEST_F(StarshipEncounterTest, ADetonationOnContactLeavesNothingToFightOrCountTwice) {
    SetRelation(kOurs, kTheirs, 1);
    classShipType* bombType = TypeWith("Bomb", 40, 0, 5, kShipAttack | kShipDetonate);
    // A radius of 1 is enough for the victim on the next square.
    bombType->detonateRadius = 1;
    classStarship* bomb = Warship("Bomb", 2, 2, kOurs, bombType);
    classStarship* victim = Warship("Victim", 3, 2, kTheirs, TypeWith("Victim", 1, 0, 2));
    bomb->SetProbeMode(classStarship::kProbeAnimationStart);
    bomb->SetEncounterFlags(0);
    bomb->EncounterShip(victim);
    EXPECT_TRUE(victim->IsDestroyed());
    EXPECT_FALSE(Fought());
    // Neither the blast nor the step towards a fight that follows it may add to these two tallies.
    EXPECT_EQ(Tally(kTheirs, classStarship::kTallyOwnShipsLost), 0);
    EXPECT_EQ(Tally(kOurs, classStarship::kTallyEnemyShipsDestroyed), 0);
    // The bomb keeps its full 5 hit points, so its own detonation does it no harm in this meeting.
    EXPECT_EQ(bomb->QueryHitPoints(), 5);
}

TEST_F(StarshipEncounterTest, AWarshipArrivingAtADefendedEnemyStarFightsItsDefender) {
    SetRelation(kOurs, kTheirs, 1);
    classStar* star = StarAt(6, 6, kTheirs);
    star->AddPlanet(0);
    classStarship* guard = Warship("Guard", 6, 6, kTheirs, TypeWith("Guard", 3, 2, 10));
    ASSERT_EQ(star->EnterOrbit(guard), 0);
    // Without a defender there would be nobody to fight, and the test would say nothing about
    // meeting one.
    ASSERT_TRUE(star->HasDefenders());
    classStarship* raider = Warship("Raider", 5, 6, kOurs, TypeWith("Raider", 30, 10, 40));
    raider->SetProbeMode(classStarship::kProbeAnimationStart);
    raider->SetEncounterFlags(0);
    raider->ArriveAtStar(star);
    ASSERT_FALSE(lines_.empty());
    // The line must begin with the raider as attacker and name the guard "in orbit", which shows
    // that the fight was with the star's defender.
    EXPECT_EQ(lines_[0].rfind("attack Raider#2 (owner 3) on Guard#1 (owner 4) in orbit", 0), 0u) << lines_[0];
}

// Calls MeetShip directly, because EncounterShip would only ask the player about a war with an
// ally. The refusal lies in MeetShip itself and shows as a null result.
TEST_F(StarshipEncounterTest, AlliesAreNeverAttackedAndThePlayerIsTold) {
    SetRelation(kHuman, kTheirs, 9);
    classStarship* ship = Warship("Ship", 2, 2, kHuman, TypeWith("Ship", 30, 10, 40));
    classStarship* ally = Warship("Ally", 3, 2, kTheirs, TypeWith("Other", 5, 5, 20));
    ship->SetTargetShip(ally);
    EXPECT_EQ(ship->MeetShip(ally), nullptr);
    EXPECT_FALSE(Fought());
    EXPECT_EQ(Shown(), "Ally;");
    // The refusal also cancels the destination, so the ship doesn't keep running into its ally.
    EXPECT_EQ(ship->QueryTargetShip(), nullptr);
    EXPECT_EQ(ally->QueryHitPoints(), 20);
}

// The weak ship makes each call, but another member has to act: the strongest against an enemy
// ship, the colonizer at an own star.
TEST_F(StarshipEncounterTest, AFleetSendsItsChampionToFightAndItsColonizerToItsOwnStar) {
    SetRelation(kOurs, kTheirs, 1);
    classStarship* weak = Warship("Weak", 2, 2, kOurs, TypeWith("Weak", 2, 1, 10));
    Warship("Strong", 2, 2, kOurs, TypeWith("Strong", 30, 10, 40));
    Warship("Settler", 2, 2, kOurs, TypeWith("Settler", 0, 1, 10, kShipColonize));
    map_.JoinFleetAt(weak);
    map_.JoinFleet(weak);
    // Without a fleet the weak ship would act for itself, and the checks below would fail for the
    // wrong reason.
    ASSERT_NE(weak->QueryFleet(), -1);
    classStarship* enemy = Warship("Enemy", 3, 2, kTheirs, TypeWith("Enemy", 5, 5, 20));
    // Only the weak ship gets a probe mode; the champion takes it over when it stands in, and
    // without it would not start a fight.
    weak->SetProbeMode(classStarship::kProbeAnimationStart);
    weak->SetEncounterFlags(0);
    weak->MeetShipAsFleet(enemy);
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_[0].rfind("attack Strong#", 0), 0u) << lines_[0];

    static classStarship* arrived = nullptr;
    ShipProbeHandlers handlers = QueryShipProbeHandlers();
    // Replaces the arrival at a star with a note of which ship was sent, so only the choice of the
    // member is tested.
    handlers.arriveAtStar = [](classStarship* ship, OVObject*) {
        arrived = ship;
        return 0;
    };
    SetShipProbeHandlers(handlers);
    // An own star, so the colonizer is looked for before anything else; at a foreign one it would
    // be a trader, the champion or a troop ship.
    classStar* home = StarAt(2, 3, kOurs);
    weak->ReachStar(home);
    ASSERT_NE(arrived, nullptr);
    EXPECT_STREQ(arrived->QueryName(), "Settler");
}

// The ship starts at column 2 with four steps east, and the enemy stands at column 5, the third
// step. Three moves therefore find it and two don't; with nine the walk ends with the path.
TEST_F(StarshipEncounterTest, EnemiesOnThisTurnsPathAndTargetsWithinReach) {
    SetRelation(kOurs, kTheirs, 1);
    classStarship* ship = Warship("Ship", 2, 2, kOurs, TypeWith("Ship", 30, 10, 40));
    for (int i = 0; i < 4; ++i)
        ship->AppendPathStep(6); // east
    classStarship* enemy = Warship("Enemy", 5, 2, kTheirs, TypeWith("Enemy", 5, 5, 20));
    struct Case {
        int32_t moves, civilization, onPath;
    } cases[] = {{3, -1, 1}, {2, -1, 0}, {3, kTheirs, 1}, {3, 6, 0}, {9, -1, 1}};
    // Civilization 6 is not at war with the ship's owner, so asking about it gives 0 although an
    // enemy stands on the path.
    galaxy_->CreatePlainCivilization("Neutral", 6, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moves << " moves, civilization " << c.civilization);
        ship->SetMovesLeft(c.moves);
        EXPECT_EQ(ship->IsEnemyOnPath(c.civilization), c.onPath);
    }

    // The target is 3 squares away, and one square more than the moves left is within reach: 2
    // moves are enough, 1 is not. Asked about civilization 6, the target has the wrong owner and
    // doesn't count.
    ship->SetTargetShip(enemy);
    struct Reach {
        int32_t moves, civilization, within;
    } reaches[] = {{2, -1, 1}, {1, -1, 0}, {2, kTheirs, 1}, {2, 6, 0}};
    for (const Reach& r : reaches) {
        SCOPED_TRACE(testing::Message() << r.moves << " moves to reach, civilization " << r.civilization);
        ship->SetMovesLeft(r.moves);
        EXPECT_EQ(ship->IsTargetWithinReach(r.civilization), r.within);
    }
}

} // namespace
