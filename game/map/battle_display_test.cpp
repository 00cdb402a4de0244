// The battle display on a virtual clock: which phases a battle goes through, what the ships
// turn and fire, when the aftermath runs, and how long the map holds still afterwards.
#include "game/map/battle_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/battle_options.h"
#include "game/map/galaxy_map.h"
#include "game/map/ship_mover.h"
#include "game/map/ship_path.h"
#include "game/map/ship_test_fixture.h"
#include "platform/clock.h"

namespace {

// Seconds handed to Step for each frame. It matches the 11 ms by which Run moves the virtual
// clock, so frame time and clock time agree unless a test passes another frame time.
constexpr float kFrame = 0.011f;

struct HostRecord {
    int mainMapShown = 1;
    int repaints = 0;
    int viewRequests = 0;
    std::vector<std::string> sounds;
};
// The host's callbacks capture nothing and reach the current test's record through this pointer
// without checking it, so it must be set for as long as the host is installed.
HostRecord* g_record = nullptr;

class BattleDisplayTest : public map_test::ShipFixture {
protected:
    BattleDisplayTest() {
        platform::SetClock(&clock_);
        // At 10 frames a second the phasor's three frames last 0.3 s and the plasma's two last 0.2
        // s. The tick counts expected below are worked out from these lengths.
        AddWeapon("Phasor01", 3);
        AddWeapon("Plasma01", 2);
        BattleDisplayHost host;
        host.isMainMapShown = [] { return g_record->mainMapShown; };
        host.bringIntoView = [](const Vector3&) { ++g_record->viewRequests; };
        host.repaint = [] { ++g_record->repaints; };
        host.playSound = [](const char* name) { g_record->sounds.push_back(name); };
        g_record = &record_;
        SetBattleDisplayHost(host);
        SetBattleOptions(BattleOptions{});
        map_.SetViewSize(10000, 10000);
    }
    ~BattleDisplayTest() override {
        // The order matters: the battle is dropped first, because its aftermath may refer to
        // locals of a test body that has already returned. The host goes next, and only then the
        // record its callbacks write to.
        QueryBattleDisplay().Abandon();
        ClearBattleDisplayHost();
        SetBattleOptions(BattleOptions{});
        g_record = nullptr;
        platform::SetClock(nullptr);
    }

    // A weapon whose "Default" runs `frames` frames at 10 a second.
    void AddWeapon(const char* name, uint16_t frames) {
        Model2D* model = new Model2D(name);
        Model2DAnimation* a = model->AddAnimation("Default", "Book");
        for (uint16_t i = 0; i < frames; ++i)
            a->AddFrame(uint16_t(40 + i), 0);
        a->SetSpriteBook(9);
        a->SetFrameRate(10.0f);
        models_.Manager().AddModels(model);
    }

    // The weapon text is given without its number: "Plasma" here is shown and heard as "Plasma01".
    // The same text also serves as the type's name.
    classShipType* TypeWithWeapon(int32_t id, const char* weapon, uint32_t abilities, int32_t attack) {
        classShipType* type = MakeType(id, weapon, 4);
        std::snprintf(type->weapon, sizeof type->weapon, "%s", weapon);
        type->abilities = abilities;
        type->attack = attack;
        return type;
    }

    // Frame steps until the display ends (or `limit` steps): the phases in the order seen, and
    // the step on which each began.
    struct Trace {
        // Parallel to startedAt: phases[i] was first seen after startedAt[i] steps. A phase that
        // begins and ends within one step does not appear.
        std::vector<int32_t> phases;
        std::vector<int> startedAt;
        int steps = 0;
    };
    // The phase current at the call is noted at step 0, before anything advances. The limit keeps
    // a display that never ends from hanging the test.
    Trace Run(int limit = 5000, float frameTime = kFrame) {
        Trace trace;
        BattleDisplay& display = QueryBattleDisplay();
        auto note = [&] {
            if (trace.phases.empty() || trace.phases.back() != display.QueryPhase()) {
                trace.phases.push_back(display.QueryPhase());
                trace.startedAt.push_back(trace.steps);
            }
        };
        note();
        while (display.IsShowing() && trace.steps < limit) {
            // The clock has to move before Step, which does nothing without a tick pending. It
            // moves 11 ms whatever frameTime is, so a test can pass a long frame and still get one
            // tick a step.
            clock_.AdvanceMilliseconds(11);
            display.Step(frameTime);
            ++trace.steps;
            note();
        }
        return trace;
    }
    // Steps from the first time the phase began to the start of the next one: starts at steps 3
    // and 20 give 17. The result is -1 when the phase was not seen or was the last in the trace,
    // since it then has no end.
    int PhaseLength(const Trace& trace, int32_t phase) const {
        for (size_t i = 0; i + 1 < trace.phases.size(); ++i)
            if (trace.phases[i] == phase)
                return trace.startedAt[i + 1] - trace.startedAt[i];
        return -1;
    }

    platform::VirtualClock clock_{1000000};
    HostRecord record_;
};

using Phases = std::vector<int32_t>;
using Sounds = std::vector<std::string>;
constexpr int32_t kIdle = BattleDisplay::kIdle, kTurning = BattleDisplay::kTurning,
                  kAttacker = BattleDisplay::kAttackerFiring, kTarget = BattleDisplay::kTargetFiring,
                  kHolding = BattleDisplay::kHolding;

TEST_F(BattleDisplayTest, BothShipsTurnFireInTurnAndTheAftermathRunsBeforeTheHold) {
    classStarship* a = ShipAt(5, 5, 0, TypeWithWeapon(20, "Plasma", kShipAttack, 8));
    classStarship* t = ShipAt(6, 5, 3);
    int aftermaths = 0;
    // A result of 1 means that the battle is animated and the aftermath is still to come. When
    // nothing is animated the result is 0 and the aftermath has already run.
    ASSERT_EQ(a->ShowBattle(t, nullptr, 1, 2, [&] { ++aftermaths; }), 1);
    // Each ship got one turn on the spot toward the other: east for the attacker, west for the target.
    ASSERT_NE(a->QueryPath(), nullptr);
    EXPECT_EQ(a->QueryPath()->kind, ShipPathStep::kTurn);
    EXPECT_EQ(a->QueryPath()->heading, 6);
    ASSERT_NE(t->QueryPath(), nullptr);
    EXPECT_EQ(t->QueryPath()->heading, 2);
    EXPECT_TRUE(GalaxyMap::QueryBattleShowing());
    EXPECT_EQ(aftermaths, 0);

    const Trace trace = Run();
    EXPECT_EQ(trace.phases, (Phases{kTurning, kAttacker, kTarget, kHolding, kIdle}));
    // The attacker's sound comes first. The target is of the fixture's default type, which fires
    // the phasor.
    EXPECT_EQ(record_.sounds, (Sounds{"Plasma01", "Phasor01"}));
    EXPECT_EQ(aftermaths, 1);
    // A heading is an eighth of a turn, so heading 6 ends at 6 x 45 = 270 degrees and heading 2 at
    // 90.
    EXPECT_EQ(a->QueryFacing(), 270.0f);
    EXPECT_EQ(t->QueryFacing(), 90.0f);
    // The weapon sprites went back: only the ship's own model is left.
    EXPECT_EQ(a->QueryFreeSpriteSlot(), 1);
    EXPECT_EQ(t->QueryFreeSpriteSlot(), 1);
    // Two frames of 0.1 s at 0.011 s x 1.2 a tick (the first tick after the start shows the
    // first frame), then the tick that sees the end; the hold of a ship of another player seen on
    // the map is 1 s of frame time.
    EXPECT_EQ(PhaseLength(trace, kAttacker), 17);
    // 1 s / 0.011 s = 90.9, so 91 steps. The hold is not scaled by the battle speed; with the
    // factor 1.2 it would last only 76.
    EXPECT_EQ(PhaseLength(trace, kHolding), 91);
    EXPECT_FALSE(GalaxyMap::QueryBattleShowing());
    EXPECT_GT(record_.repaints, 0);
}

// The target has an attack value of 5 but no abilities, so it is the missing ability and not a
// zero strength that keeps it from firing.
TEST_F(BattleDisplayTest, ATargetWithoutTheAttackAbilityNeitherTurnsNorFiresBack) {
    classStarship* a = ShipAt(5, 5, 0);
    classStarship* t = ShipAt(5, 6, 0, TypeWithWeapon(21, "Plasma", 0, 5));
    a->ShowBattle(t, nullptr, 1, 2, [] {});
    EXPECT_EQ(t->QueryPath(), nullptr);
    // The attacker faces south already: no turn either.
    EXPECT_EQ(a->QueryPath(), nullptr);
    const Trace trace = Run();
    // The turning phase is still seen first, although neither ship has a turn to make.
    EXPECT_EQ(trace.phases, (Phases{kTurning, kAttacker, kHolding, kIdle}));
    EXPECT_EQ(record_.sounds, (Sounds{"Phasor01"}));
}

// The attacker has both the troops and the attack ability, and troops decide. The target is of the
// default type, which does fire back at an ordinary attacker in the first test.
TEST_F(BattleDisplayTest, NoTargetFiresBackAtTroops) {
    classStarship* a = ShipAt(5, 5, 0, TypeWithWeapon(22, "Phasor", kShipTroops | kShipAttack, 2));
    classStarship* t = ShipAt(5, 6, 0);
    a->ShowBattle(t, nullptr, 1, 2, [] {});
    EXPECT_EQ(Run().phases, (Phases{kTurning, kAttacker, kHolding, kIdle}));
    EXPECT_EQ(record_.sounds, (Sounds{"Phasor01"}));
}

TEST_F(BattleDisplayTest, AnEmptyWeaponTextFiresPhasorAndAMissingModelCountsAsFinished) {
    classStarship* a = ShipAt(5, 5, 0, TypeWithWeapon(23, "", kShipAttack, 5));
    classStarship* t = ShipAt(5, 6, 0, TypeWithWeapon(24, "Disruptor", kShipAttack, 5));
    EXPECT_STREQ(a->QueryWeaponModel(), "Phasor01");
    EXPECT_STREQ(a->QueryWeaponSound(), "Phasor01");
    EXPECT_STREQ(t->QueryWeaponModel(), "Disruptor01");
    a->ShowBattle(t, nullptr, 1, 2, [] {});
    const Trace trace = Run();
    EXPECT_EQ(trace.phases, (Phases{kTurning, kAttacker, kTarget, kHolding, kIdle}));
    // The target has no "Disruptor01" model: its shot ends on the next tick.
    EXPECT_EQ(PhaseLength(trace, kTarget), 1);
    // The sound is played even for a weapon whose model is missing.
    EXPECT_EQ(record_.sounds, (Sounds{"Phasor01", "Disruptor01"}));
}

// The shot takes the starting tick plus enough ticks to cover 0.3 s: 0.3 / 0.011 = 27.3 gives 28 +
// 1 = 29, 0.3 / 0.022 = 13.6 gives 15, and 0.3 / 0.16 = 1.9 gives 3. In the last case
// SetBattleOptions has already cut the speed of 5 to 2.
TEST_F(BattleDisplayTest, TheTimeStepIsCappedAndScaledByTheBattleSpeed) {
    struct Case {
        float speed;
        float frameTime;
        int attackerTicks;
    };
    // Three frames of 0.1 s: at 0.011 x 1 a tick, at 0.011 x 2, and at the cap 0.08 x 2.
    for (const Case c : {Case{1.0f, kFrame, 29}, Case{2.0f, kFrame, 15}, Case{5.0f, 0.5f, 3}}) {
        BattleOptions options;
        options.shipBattleSpeed = c.speed;
        SetBattleOptions(options);
        classStarship* a = ShipAt(5, 5, 0);
        classStarship* t = ShipAt(5, 6, 0);
        a->ShowBattle(t, nullptr, 1, 2, [] {});
        // Run plays the battle through to idle, so the next case does not queue behind this one.
        EXPECT_EQ(PhaseLength(Run(5000, c.frameTime), kAttacker), c.attackerTicks) << c.speed;
    }
}

TEST_F(BattleDisplayTest, WithoutATickPendingNothingAdvances) {
    classStarship* a = ShipAt(5, 5, 0);
    classStarship* t = ShipAt(5, 6, 0, TypeWithWeapon(25, "Phasor", 0, 0));
    a->ShowBattle(t, nullptr, 1, 2, [] {});
    // One tick is enough to reach the attacker's shot, because the attacker already faces its
    // target and has no turn to finish.
    clock_.AdvanceMilliseconds(11);
    QueryBattleDisplay().Step(kFrame);
    EXPECT_EQ(QueryBattleDisplay().QueryPhase(), kAttacker);
    // At the default speed the shot needs 24 ticks, so fifty steps would finish it if frame time
    // alone moved the display.
    for (int i = 0; i < 50; ++i)
        QueryBattleDisplay().Step(kFrame); // the clock stands still
    EXPECT_EQ(QueryBattleDisplay().QueryPhase(), kAttacker);
    EXPECT_EQ(record_.sounds.size(), 1u);
}

// Each case has a different reason to skip the animation. The aftermath is counted before Run,
// which proves that it ran inside ShowBattle and not on a later step.
TEST_F(BattleDisplayTest, NoAnimationRunsTheAftermathAtOnce) {
    struct Case {
        const char* what;
        bool star;
        int show;
        bool host;
    };
    classStar star;
    for (const Case c : {Case{"a star's defender", true, 1, true}, Case{"show flag off", false, 0, true},
                         Case{"no display host", false, 1, false}}) {
        // The host is not put back inside the loop, so the case without one has to stay last.
        if (!c.host)
            ClearBattleDisplayHost();
        classStarship* a = ShipAt(5, 5, 0);
        classStarship* t = ShipAt(5, 6, 0);
        map_.UpdateVisibleObjects(0.0f);
        int aftermaths = 0;
        EXPECT_EQ(a->ShowBattle(t, c.star ? &star : nullptr, c.show, 2, [&] { ++aftermaths; }), 0) << c.what;
        EXPECT_EQ(aftermaths, 1) << c.what;
        EXPECT_EQ(a->QueryPath(), nullptr) << c.what;
        EXPECT_TRUE(record_.sounds.empty()) << c.what;
        // With a host the map still holds still for the ship seen on it.
        EXPECT_EQ(QueryBattleDisplay().QueryPhase(), c.host ? kHolding : kIdle) << c.what;
        // Plays out the hold, so that the next case starts from an idle display.
        Run();
    }
}

// The show flag is 0, so ShowBattle runs the aftermath at once and then chooses the hold. The hold
// therefore depends on the hit points and moves the attacker has after the battle, which is why
// the cases set them in the aftermath.
TEST_F(BattleDisplayTest, TheHoldAfterABattleOfThePlayer) {
    struct Case {
        const char* what;
        int32_t owner;
        int32_t hitPoints;
        int32_t moves;
        bool star;
        int mainMap;
        float hold;
    };
    classStar star;
    for (const Case c : {Case{"player's ship lost", 0, 0, 3, false, 1, 2.0f},
                         Case{"player's ship out of moves", 0, 5, 0, false, 1, 2.0f},
                         Case{"player's ship with moves", 0, 5, 3, false, 1, 1.0f},
                         Case{"computer's ship with moves at a star", 3, 5, 3, true, 1, 1.0f},
                         Case{"computer's ship without moves at a star", 3, 5, 0, true, 1, 1.5f},
                         Case{"computer's ship in open space", 3, 5, 3, false, 1, 2.0f},
                         Case{"main map not shown", 0, 5, 3, false, 0, 0.0f}}) {
        // The host's callback reads this value on each call, so a case can change it without
        // installing a new host.
        record_.mainMapShown = c.mainMap;
        classStarship* a = ShipAt(5, 5, c.owner);
        classStarship* t = ShipAt(5, 6, 0);
        SetPlayerBattleFlag(1);
        a->ShowBattle(t, c.star ? &star : nullptr, 0, 2, [&] {
            a->SetHitPoints(c.hitPoints);
            a->SetMovesLeft(c.moves);
        });
        // Read before any step has used up part of the hold. The lengths 0, 1, 1.5 and 2 are exact
        // as floats, so comparing for equality works.
        EXPECT_EQ(QueryBattleDisplay().QueryHoldLeft(), c.hold) << c.what;
        EXPECT_EQ(QueryPlayerBattleFlag(), 0) << c.what;
        Run();
    }
}

// The mover has moves left and two steps to go, so only the battle on display keeps it where it
// is.
TEST_F(BattleDisplayTest, TheShipsWaitWhileABattleIsShownAndALaterBattleWaitsItsTurn) {
    classStarship* a = ShipAt(5, 5, 0);
    classStarship* t = ShipAt(5, 6, 0);
    classStarship* mover = ShipAt(10, 10, 0);
    mover->SetMovesLeft(4);
    mover->AppendPathStep(6);
    mover->AppendPathStep(6);
    std::vector<std::string> order;
    // Both aftermaths refer to locals of this test, which is fine because Run plays both battles
    // before the test returns.
    a->ShowBattle(t, nullptr, 1, 2, [&] {
        order.push_back("first");
        // A battle the aftermath starts is shown after this one's hold.
        EXPECT_EQ(t->ShowBattle(a, nullptr, 1, 1, [&] { order.push_back("second"); }), 1);
    });
    ShipMover ships;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ships.Frame(&map_, kFrame), 1);
    // The centre of column 10 with squares of 64 pixels: 672, where the mover was placed.
    EXPECT_EQ(mover->QueryX(), 10 * 64 + 32);
    EXPECT_EQ(mover->CountPathSteps(), 2);
    const Trace trace = Run();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // The second battle's turning follows the first one's hold directly. There is no idle phase
    // between them, so a single Run covers both.
    EXPECT_EQ(trace.phases,
              (Phases{kTurning, kAttacker, kTarget, kHolding, kTurning, kAttacker, kTarget, kHolding, kIdle}));
}

TEST_F(BattleDisplayTest, AbandoningDropsTheBattleWithoutItsAftermath) {
    classStarship* a = ShipAt(5, 5, 0);
    classStarship* t = ShipAt(5, 6, 0);
    int aftermaths = 0;
    a->ShowBattle(t, nullptr, 1, 2, [&] { ++aftermaths; });
    QueryBattleDisplay().Abandon();
    EXPECT_FALSE(GalaxyMap::QueryBattleShowing());
    // The display is no longer showing, so Run returns without a step. The call proves that no
    // aftermath was left behind to run later.
    Run();
    EXPECT_EQ(aftermaths, 0);
}

} // namespace
