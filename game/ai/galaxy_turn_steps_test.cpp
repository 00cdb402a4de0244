#include "game/ai/galaxy_turn_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "game/ai/computer_players.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// The user-interface thread's message queue, as the shell's posted user messages.
std::mutex g_mutex;
std::condition_variable g_posted;
std::deque<uint32_t> g_messages;

void Post(uint32_t message) {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_messages.push_back(message);
    g_posted.notify_all();
}

// Handles messages as the user-interface thread does until both workers reported; the number of
// done messages, or -1 on a time-out.
int RunUserInterface(classGalaxy& galaxy) {
    int done = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (done < 2) {
        std::unique_lock<std::mutex> hold(g_mutex);
        if (!g_posted.wait_until(hold, end, [] { return !g_messages.empty(); }))
            return -1;
        const uint32_t message = g_messages.front();
        g_messages.pop_front();
        hold.unlock();
        if (message == kMessageAdvanceMonth) {
            GalaxyLock lock(galaxy);
            galaxy.AdvanceMonth();
        } else if (message == kMessageWorkerDone) {
            ++done;
        }
    }
    return done;
}

TEST(GalaxyTurnSteps, AWholeMonthThroughBothWorkers) {
    TestGalaxy galaxy;
    RegisterComputerPlayers();
    galaxy->CreatePlainCivilization("Player", 0, nullptr);
    classCivilization* rival = galaxy->CreateCivilization("Rival", 1, 1, "");
    ASSERT_NE(dynamic_cast<AIP1*>(rival), nullptr);
    galaxy->SetFirstMonth(0);
    RegisterGalaxyWorkerSteps(&Post);
    ASSERT_EQ(galaxy->StartThreads(), 0);
    for (int month = 0; month < 3; ++month) {
        galaxy->WakeWorkers();
        ASSERT_EQ(RunUserInterface(*galaxy), 2) << month;
        EXPECT_EQ(galaxy->QueryAIPlanningDone(), 1);
        EXPECT_EQ(galaxy->QueryAIThreadDone(), 1);
    }
    galaxy->StopThreads();
    classGalaxy::SetWorkerSteps(GalaxyWorkerSteps{});
    EXPECT_EQ(galaxy->QueryMonth(), 4);
    // Rival had no research: the design cache ran, with nothing to cache.
    EXPECT_EQ(rival->QueryBestDesign(7), -1);
}

TEST(GalaxyTurnSteps, WithoutAUserInterfaceTheMonthIsNotAsked) {
    TestGalaxy galaxy;
    galaxy->SetFirstMonth(0);
    classGalaxy::SetWorkerSteps(GalaxyWorkerSteps{});
    int32_t step = 0;
    while (GalaxyPlanningStep(&*galaxy, step++)) {
    }
    EXPECT_EQ(step, 2 + kMaxCivilizations);
    EXPECT_EQ(galaxy->QueryMonth(), 1);
    step = 0;
    while (GalaxyAIUpdateStep(&*galaxy, step++)) {
    }
    EXPECT_EQ(step, galaxy->QuerySectorsPerSide() + 2);
}

// The first step of the computer players' pass fills the range grids only after stars,
// colonies or starbases changed hands, and then takes the mark down.
TEST(GalaxyTurnSteps, TheRangeGridsAreFilledAfterAChangeOfOwnerOnly) {
    TestGalaxy galaxy;
    ASSERT_EQ(galaxy->SetGalaxySize(4), 0);
    galaxy->CreatePlainCivilization("Rival", 1, nullptr);
    galaxy->SetRangeDistance(1, 3, 2, 5);
    galaxy->SetOwnershipChanged(0);
    EXPECT_EQ(GalaxyAIUpdateStep(&*galaxy, 0), 1);
    EXPECT_EQ(galaxy->QueryRangeDistance(1, 3, 2), 5) << "nothing changed hands: the grids stay";
    galaxy->SetOwnershipChanged(1);
    EXPECT_EQ(GalaxyAIUpdateStep(&*galaxy, 0), 1);
    EXPECT_EQ(galaxy->QueryRangeDistance(1, 3, 2), -1) << "no star and no starbase: out of range";
    EXPECT_EQ(galaxy->QueryOwnershipChanged(), 0);
}

} // namespace
