/*
 * Checks that game reads without the galaxy lock are reported by name while the workers run, and
 * only then. The fixture swaps in a handler that records names instead of aborting, and a planning
 * step that sits on the lock until told to stop. Two atomic flags let the test thread and that
 * step wait for each other. The last test puts the default handler back to see the program die.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/thread.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_lock_check.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

std::vector<std::string> g_reported;

void Record(const char* what) {
    g_reported.emplace_back(what);
}

std::atomic<bool> g_holding{false};
std::atomic<bool> g_release{false};

// A planning step that keeps the lock until the test lets it go.
int HoldingStep(classGalaxy*, int32_t) {
    g_holding = true;
    // The stop request also ends the wait, so a test that never sets g_release can still have its
    // threads stopped.
    while (!g_release && !Thread::StopRequested())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    g_holding = false;
    return 0;
}

class GalaxyLockCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ORVANE_GALAXY_LOCK_CHECK)
            GTEST_SKIP() << "only Debug builds check the galaxy lock";
        g_reported.clear();
        // These globals outlive each test: the worker test leaves g_release true, which would let
        // the next holding step go at once.
        g_holding = g_release = false;
        previous_ = SetUnlockedGalaxyAccessHandler(&Record);
        classGalaxy::SetWorkerSteps(GalaxyWorkerSteps{.planning = &HoldingStep});
    }
    void TearDown() override {
        SetUnlockedGalaxyAccessHandler(previous_);
        classGalaxy::SetWorkerSteps(GalaxyWorkerSteps{});
    }
    // Every kind of game state the check guards, read once.
    static void ReadGameState(classGalaxy& galaxy) {
        galaxy.QueryCivilizationSlot(0);
        galaxy.FindCivilization(0);
        galaxy.QueryColony(0);
        galaxy.QueryStar(0);
        galaxy.QueryPlanet(0);
    }

    // Stays null when SetUp skips; googletest still runs TearDown then, which installs the default
    // handler.
    UnlockedGalaxyAccessHandler previous_ = nullptr;
};

TEST_F(GalaxyLockCheck, AReadWithoutTheLockWhileTheWorkersRunIsReportedByName) {
    TestGalaxy galaxy;
    // Without workers nothing else can touch the game: no lock is needed.
    ReadGameState(*galaxy);
    EXPECT_TRUE(g_reported.empty());

    ASSERT_EQ(galaxy->StartThreads(), 0);
    ReadGameState(*galaxy);
    // One report per call, in the order ReadGameState makes them.
    EXPECT_EQ(g_reported, (std::vector<std::string>{"classGalaxy::QueryCivilizationSlot",
                                                    "classGalaxy::FindCivilization", "classGalaxy::QueryColony",
                                                    "classGalaxy::QueryStar", "classGalaxy::QueryPlanet"}));
    g_reported.clear();
    {
        GalaxyLock hold(*galaxy);
        ReadGameState(*galaxy);
        GalaxyLock again(*galaxy); // the lock may be taken again by its holder
        galaxy->SetColony(0, nullptr);
    }
    EXPECT_TRUE(g_reported.empty());

    galaxy->StopThreads();
    ReadGameState(*galaxy);
    EXPECT_TRUE(g_reported.empty());
}

TEST_F(GalaxyLockCheck, TheLockHeldByAWorkerDoesNotCountForTheCaller) {
    TestGalaxy galaxy;
    ASSERT_EQ(galaxy->StartThreads(), 0);
    galaxy->WakeWorkers();
    // Waits at least five seconds at most for the worker to enter its step; without that the read
    // below could happen before anyone holds the lock.
    for (int i = 0; i < 5000 && !g_holding; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(g_holding.load());
    galaxy->QueryColony(3);
    // Let go before the comparison, so the worker can finish whatever the result.
    g_release = true;
    EXPECT_EQ(g_reported, std::vector<std::string>{"classGalaxy::QueryColony"});
}

TEST_F(GalaxyLockCheck, TheDefaultCheckStopsTheProgramNamingTheCall) {
    // The "threadsafe" style starts the test program afresh for the dying statement instead of
    // relying on a bare fork, which suits code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetUnlockedGalaxyAccessHandler(nullptr);
    // The pattern is matched against the child's error output, so the default handler must write
    // and flush its message there before it aborts.
    EXPECT_DEATH(
        {
            TestGalaxy galaxy;
            galaxy->StartThreads();
            galaxy->QueryCivilizationSlot(1);
        },
        "Galaxy lock not held: classGalaxy::QueryCivilizationSlot");
}

} // namespace
