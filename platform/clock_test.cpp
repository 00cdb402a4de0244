/*
 * Checks that an installed VirtualClock moves by exact amounts, and that restoring the system
 * clock gives a counter that does not run backwards.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(Clock, VirtualClockMovesOnlyWhenAdvanced) {
    platform::VirtualClock clock(1000000);
    platform::SetClock(&clock);
    EXPECT_EQ(platform::CurrentClock().QueryPerformanceCounter(), 0u);
    // 35 ms at 1000000 units per second is 35000 units.
    clock.AdvanceMilliseconds(35);
    EXPECT_EQ(platform::CurrentClock().QueryPerformanceCounter(), 35000u);
    EXPECT_EQ(platform::CurrentClock().QueryTickCount(), 35u);
    platform::SetClock(nullptr);
    uint64_t a = platform::CurrentClock().QueryPerformanceCounter();
    uint64_t b = platform::CurrentClock().QueryPerformanceCounter();
    EXPECT_LE(a, b);
}
