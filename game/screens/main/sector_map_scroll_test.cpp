// The sector map and a battle, through the links the game screen registers for the battle display:
// a battle near the view's edge is scrolled into view, one well inside it is left where it is, and
// the hold after a battle is the map's pause, which holds the game until it runs out.
#include "game/map/battle_display.h"
#include "game/screens/main/map_screen_test_fixture.h"
#include "platform/clock.h"

namespace {

using map_screen_test::SectorMapTest;

// The map's timers on a clock that moves only when the test moves it, at the system clock's rate.
class SectorMapPauseTest : public SectorMapTest {
protected:
    void SetUp() override {
        SectorMapTest::SetUp();
        platform::SetClock(&clock_);
        RegisterGameScreenLinks();
        host_ = QueryBattleDisplayHost();
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        QueryBattleDisplay().Abandon();
        UnregisterGameScreenLinks();
        platform::SetClock(nullptr);
        SectorMapTest::TearDown();
    }
    platform::VirtualClock clock_{1000000000ull};
    const BattleDisplayHost* host_ = nullptr;
};

TEST_F(SectorMapPauseTest, ABattleNearTheViewsEdgeIsScrolledIntoViewAndTheGamePausesAQuarterSecond) {
    int32_t mx = 0, my = 0;
    EmptySquare(&mx, &my);
    map_->ScrollTo(mx, my);
    const int32_t viewX = map_->QueryViewX(), viewY = map_->QueryViewY();
    ASSERT_EQ(viewX, mx);
    // Well inside the view (more than 128 pixels from every edge) nothing moves.
    host_->bringIntoView(Vector3(float(mx + 200), float(my - 100), 0.0f));
    EXPECT_EQ(map_->QueryViewX(), viewX);
    EXPECT_EQ(map_->QueryViewY(), viewY);
    EXPECT_EQ(map_->ScrollToBattle(mx + 200, my - 100), 1);
    map_->SetPauseTime(0.0f);
    EXPECT_FALSE(map_->IsPausing());

    // 100 pixels from the right edge: the view centres on the battle and the game pauses.
    const int32_t battleX = mx + map_->QueryWidth() / 2 - 100;
    host_->bringIntoView(Vector3(float(battleX), float(my), 0.0f));
    EXPECT_EQ(map_->QueryViewX(), battleX);
    EXPECT_EQ(map_->QueryViewY(), my);
    EXPECT_EQ(screen_->QueryViewX(), battleX);
    EXPECT_TRUE(map_->IsPausing());
    clock_.AdvanceMilliseconds(240);
    EXPECT_TRUE(map_->IsPausing());
    clock_.AdvanceMilliseconds(20);
    EXPECT_FALSE(map_->IsPausing());
    // Outside the view altogether it scrolls as well.
    EXPECT_EQ(map_->ScrollToBattle(mx + 1500, my), 0);
    EXPECT_EQ(map_->QueryViewX(), mx + 1500);
}

TEST_F(SectorMapPauseTest, TheHoldAfterABattleLastsAsLongAsTheMapsPause) {
    int32_t mx = 0, my = 0;
    EmptySquare(&mx, &my);
    classStarship* attacker = AddShip(0, mx / 64, my / 64);
    classStarship* target = AddShip(1, mx / 64 + 1, my / 64);
    attacker->SetMovesLeft(0);
    // The player's battle, not animated: the aftermath runs at once, then the two-second hold of
    // a player's ship left without moves.
    SetPlayerBattleFlag(1);
    int aftermath = 0;
    BattleDisplay::Request request;
    request.attacker = attacker;
    request.target = target;
    request.aftermath = [&] { ++aftermath; };
    BattleDisplay& battle = QueryBattleDisplay();
    EXPECT_EQ(battle.Begin(std::move(request)), 0);
    EXPECT_EQ(aftermath, 1);
    ASSERT_EQ(battle.QueryPhase(), BattleDisplay::kHolding);
    EXPECT_TRUE(map_->IsPausing());
    for (int32_t ms = 0; ms < 1990; ms += 10) {
        clock_.AdvanceMilliseconds(10);
        battle.Step(0.01f);
    }
    EXPECT_TRUE(battle.IsShowing()) << "the movers still wait";
    clock_.AdvanceMilliseconds(20);
    battle.Step(0.01f);
    EXPECT_FALSE(battle.IsShowing());
    EXPECT_FALSE(map_->IsPausing());
}

// A clock that moves a millisecond every time it is read, so a wait on it comes to an end.
class SteppingClock final : public platform::Clock {
public:
    uint64_t QueryPerformanceCounter() const override { return now_ += 1000000; }
    uint64_t QueryPerformanceFrequency() const override { return 1000000000ull; }
    uint32_t QueryTickCount() const override { return static_cast<uint32_t>(now_ / 1000000); }

private:
    mutable uint64_t now_ = 0;
};

TEST_F(SectorMapTest, WaitPauseKeepsTheMapGoingUntilThePauseHasRunOut) {
    SteppingClock clock;
    platform::SetClock(&clock);
    map_->SetPauseTime(0.05f);
    const uint32_t before = clock.QueryTickCount();
    EXPECT_EQ(map_->WaitPause(), 1);
    EXPECT_GE(clock.QueryTickCount() - before, 50u);
    EXPECT_FALSE(map_->IsPausing());
    platform::SetClock(nullptr);
}

} // namespace
