/*
 * Drives tick counters with a virtual clock that the tests advance by hand, so tick counts and due
 * times are exact. The tests set a rate or leave the period at zero, move the clock, update and
 * compare.
 */
#include "engine/core/tick_counter.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

class TickCounterTest : public ::testing::Test {
protected:
    TickCounterTest() { platform::SetClock(&clock_); }
    // Takes the clock out of use before the member it points to is destroyed.
    ~TickCounterTest() override { platform::SetClock(nullptr); }
    platform::VirtualClock clock_{1000000};
};

TEST_F(TickCounterTest, LateUpdateCatchesUpWithEveryDueTick) {
    TickCounter counter;
    counter.Init();
    counter.SetTickRate(100);
    clock_.AdvanceMilliseconds(35);
    counter.UpdateAll();
    // The period is 10000 counts, so ticks fall at 0, 10000, 20000 and 30000; the next is due at
    // 40000, 5 ms away.
    EXPECT_EQ(counter.QueryTickCount(), 4);
    EXPECT_EQ(counter.QueryDueTime(), 40000u);
    EXPECT_NEAR(counter.QuerySecondsToNextTick(), 0.005, 1e-9);
}

TEST_F(TickCounterTest, PeriodZeroTicksOncePerUpdate) {
    TickCounter counter;
    counter.Init();
    for (int i = 1; i <= 3; ++i) {
        clock_.AdvanceMilliseconds(50);
        counter.UpdateAll();
        EXPECT_EQ(counter.QueryTickCount(), i);
    }
}

TEST_F(TickCounterTest, RestartPostponesAWholePeriodAndPostCounts) {
    TickCounter counter;
    counter.Init();
    counter.SetTickRate(100);
    clock_.AdvanceMilliseconds(25);
    counter.Restart();
    EXPECT_EQ(counter.IsPosted(), 0);
    // Restart at 25 ms moved the next tick to 35 ms: 34 ms is too early, 36 ms is late enough.
    clock_.AdvanceMilliseconds(9);
    counter.UpdateAll();
    EXPECT_EQ(counter.QueryTickCount(), 0);
    clock_.AdvanceMilliseconds(2);
    counter.UpdateAll();
    EXPECT_EQ(counter.QueryTickCount(), 1);
    counter.Reset();
    EXPECT_EQ(counter.Post(), 1);
    EXPECT_EQ(counter.Post(), 2);
    EXPECT_EQ(counter.Post(), 3);
}

TEST_F(TickCounterTest, EventModeMergesTicksAndCountersUpdateAlongTheList) {
    TickCounter frame;
    TickCounter* second = new TickCounter(1);
    ListNode* list = nullptr;
    frame.AddToList(&list);
    second->AddToList(&list);
    frame.Init();
    second->Init();
    frame.SetTickRate(100);
    second->SetTickRate(10);
    clock_.AdvanceMilliseconds(250);
    frame.UpdateAll();
    // Ticks at 0 to 240 ms make 25; the one due at exactly 250 ms waits, since the clock must be
    // past the due time.
    EXPECT_EQ(frame.QueryTickCount(), 25);
    // Three ticks, due at 0, 100 and 200 ms, leave a single posted event.
    EXPECT_EQ(second->IsPosted(), 1);
    EXPECT_EQ(second->Post(), 0);
    second->Reset();
    EXPECT_EQ(second->IsPosted(), 0);
    second->RemoveFromList(&list);
    delete second;
}

TEST_F(TickCounterTest, CalibrationSetsTheRateAfterItsCountdown) {
    TickCounter counter;
    counter.Init();
    counter.StartTickRateSetCountdown();
    // This call marks 1000 as the start; the 150th after it passes 7000, and (7000 - 1000) / 150
    // gives 40.
    counter.CheckTickCountdown(1000);
    for (int i = 1; i <= 150; ++i)
        counter.CheckTickCountdown(1000 + i * 40);
    EXPECT_EQ(counter.QueryTickRate(), 40u);
}

} // namespace
