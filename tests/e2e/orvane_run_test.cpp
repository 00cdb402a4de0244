// The runner's own checks: a sanitizer's report, or the galaxy lock check's, in a started
// program's error output fails the test even where the test looks only at the exit code
// (ThreadSanitizer can leave that at 0, and the game goes on past an unlocked call).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "orvane_run.h"

namespace {

TEST(OrvaneRun, ASanitizerReportInAStartedProgramFailsTheTest) {
    const std::string reports[] = {
        "==1==WARNING: ThreadSanitizer: data race (pid=1)\n",
        "==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\n",
        "==1==ERROR: LeakSanitizer: detected memory leaks\n",
        "game/map/star.cpp:10:5: runtime error: signed integer overflow\n",
    };
    for (const std::string& report : reports)
        EXPECT_NONFATAL_FAILURE(e2e::ExpectNoSanitizerReport("orvane: 30 steps\n" + report, "orvane"),
                                "a sanitizer reported in orvane");
    EXPECT_NONFATAL_FAILURE(
        e2e::ExpectNoSanitizerReport("orvane: 30 steps\nGalaxy lock not held: classGalaxy::QueryStar while the "
                                     "worker threads run\n    #0 0x1 in classGalaxy::QueryStar(int) const\n",
                                     "orvane"),
        "the galaxy lock check reported in orvane");
    e2e::ExpectNoSanitizerReport("orvane: 30 steps, 2 pictures\ngalaxy: the save is damaged\n", "orvane");
}

} // namespace
