#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

int CountThreads() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    }
    return -1;
}

// Waits until the condition holds, at most a few seconds.
template <class Condition> bool Eventually(Condition condition) {
    for (int i = 0; i < 5000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

std::atomic<int> g_planningSteps{0};
std::atomic<int> g_aiSteps{0};
std::atomic<int> g_moves{0};
std::atomic<int> g_reports{0};
std::atomic<int> g_lockedSteps{0};
std::atomic<bool> g_spin{false};

int PlanningStep(classGalaxy* galaxy, int32_t step) {
    ++g_planningSteps;
    // Another thread finds the lock taken while a step runs.
    int taken = 0;
    std::thread probe([&] {
        taken = galaxy->QueryLock().RequestIfFree();
        if (taken)
            galaxy->QueryLock().Release();
    });
    probe.join();
    if (!taken)
        ++g_lockedSteps;
    return step < 2 ? 1 : 0;
}

int AIStep(classGalaxy*, int32_t) {
    ++g_aiSteps;
    return 0;
}

// A step that keeps asking for more until the thread is stopped.
int EndlessStep(classGalaxy*, int32_t) {
    g_spin = true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 1;
}

std::atomic<bool> g_holding{false};
std::atomic<bool> g_release{false};

// A step that keeps the lock until the test lets it go.
int HoldingStep(classGalaxy*, int32_t) {
    g_holding = true;
    while (!g_release && !Thread::StopRequested())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    g_holding = false;
    return 0;
}

void MoveShips(classGalaxy*) {
    ++g_moves;
}

void Report(uint32_t message) {
    if (message == kMessageWorkerDone)
        ++g_reports;
}

class GalaxyThreads : public ::testing::Test {
protected:
    void SetUp() override {
        g_planningSteps = g_aiSteps = g_moves = g_reports = g_lockedSteps = 0;
        g_spin = false;
        GalaxyWorkerSteps steps;
        steps.planning = &PlanningStep;
        steps.aiUpdate = &AIStep;
        steps.moveShips = &MoveShips;
        steps.report = &Report;
        classGalaxy::SetWorkerSteps(steps);
    }
    void TearDown() override { classGalaxy::SetWorkerSteps(GalaxyWorkerSteps{}); }
};

TEST_F(GalaxyThreads, StartingAndDeletingAHundredTimesLeavesNoThread) {
    // A sanitizer's runtime may start a helper thread of its own with the first thread.
    std::thread([] {}).join();
    const int before = CountThreads();
    ASSERT_GT(before, 0);
    for (int round = 0; round < 100; ++round) {
        TestGalaxy galaxy;
        galaxy->SetShipMoverEnabled(round % 2);
        ASSERT_EQ(galaxy->StartThreads(), 0);
        EXPECT_EQ(galaxy->QueryThreadsRunning(), 1);
        if (round % 3 == 0)
            galaxy->WakeWorkers();
        // Deleted with the workers waiting, working or reporting.
    }
    EXPECT_EQ(CountThreads(), before);
}

TEST_F(GalaxyThreads, ATurnRunsEveryStepUnderTheLockAndReportsOnce) {
    TestGalaxy galaxy;
    ASSERT_EQ(galaxy->StartThreads(), 0);
    EXPECT_EQ(galaxy->StartThreads(), 0); // already running: nothing new
    galaxy->WakeWorkers();
    ASSERT_TRUE(Eventually([&] { return galaxy->QueryAIPlanningDone() == 1 && galaxy->QueryAIThreadDone() == 1; }));
    EXPECT_EQ(g_planningSteps.load(), 3);
    EXPECT_EQ(g_lockedSteps.load(), 3);
    EXPECT_EQ(g_aiSteps.load(), 1);
    ASSERT_TRUE(Eventually([] { return g_reports.load() == 2; }));

    galaxy->WakeWorkers();
    ASSERT_TRUE(Eventually([&] { return g_reports.load() == 4; }));
    EXPECT_EQ(g_planningSteps.load(), 6);
    galaxy->StopThreads();
    EXPECT_EQ(galaxy->QueryThreadsRunning(), 0);
}

TEST_F(GalaxyThreads, TheUserInterfaceThreadGetsTheLockBetweenSteps) {
    GalaxyWorkerSteps steps = classGalaxy::QueryWorkerSteps();
    steps.planning = &EndlessStep;
    classGalaxy::SetWorkerSteps(steps);
    TestGalaxy galaxy;
    ASSERT_EQ(galaxy->StartThreads(), 0);
    galaxy->WakeWorkers();
    ASSERT_TRUE(Eventually([] { return g_spin.load(); }));
    for (int i = 0; i < 20; ++i) {
        GalaxyLock hold(*galaxy);
        galaxy->SetGameSetting(10, i);
    }
    EXPECT_EQ(galaxy->QueryAIPlanningDone(), 0);
    // Stopped in the middle of its endless work.
    galaxy->StopThreads();
    EXPECT_EQ(galaxy->QueryThreadsRunning(), 0);
}

TEST_F(GalaxyThreads, TheFrameLoopsTryLockGivesWayToAWorker) {
    g_release = false;
    GalaxyWorkerSteps steps = classGalaxy::QueryWorkerSteps();
    steps.planning = &HoldingStep;
    classGalaxy::SetWorkerSteps(steps);
    TestGalaxy galaxy;
    {
        GalaxyTryLock free(*galaxy);
        EXPECT_EQ(free.IsHeld(), 1);
    }
    ASSERT_EQ(galaxy->StartThreads(), 0);
    galaxy->WakeWorkers();
    ASSERT_TRUE(Eventually([] { return g_holding.load(); }));
    {
        GalaxyTryLock busy(*galaxy);
        EXPECT_EQ(busy.IsHeld(), 0);
    }
    g_release = true;
    ASSERT_TRUE(Eventually([&] { return galaxy->QueryAIPlanningDone() == 1; }));
    GalaxyTryLock again(*galaxy);
    EXPECT_EQ(again.IsHeld(), 1);
}

// The thread that holds the lock (the user-interface thread closing or loading a game) stops the
// workers while one of them waits for the lock: the stop ends that wait, the join returns and no
// step runs after it.
TEST_F(GalaxyThreads, AStopEndsAWorkersWaitForTheLockItsCallerHolds) {
    TestGalaxy galaxy;
    ASSERT_EQ(galaxy->StartThreads(), 0);
    std::atomic<bool> stopped{false};
    std::thread interfaceThread([&] {
        GalaxyLock hold(*galaxy);
        galaxy->WakeWorkers();
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the AI worker waits now
        galaxy->StopThreads();
        stopped = true;
    });
    if (!Eventually([&] { return stopped.load(); })) {
        // The workers would wait for the lock forever, and the join with them.
        std::fprintf(stderr, "StopThreads did not return while its caller held the galaxy lock\n");
        std::abort();
    }
    interfaceThread.join();
    EXPECT_EQ(galaxy->QueryThreadsRunning(), 0);
    EXPECT_EQ(g_aiSteps.load(), 0);
    EXPECT_EQ(g_planningSteps.load(), 0);
    EXPECT_EQ(galaxy->QueryLock().IsOwned(), 0);
}

TEST_F(GalaxyThreads, TheShipMoverRunsOnlyWhenEnabled) {
    {
        TestGalaxy galaxy;
        ASSERT_EQ(galaxy->StartThreads(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    EXPECT_EQ(g_moves.load(), 0);
    TestGalaxy galaxy;
    galaxy->SetShipMoverEnabled(1);
    ASSERT_EQ(galaxy->StartThreads(), 0);
    EXPECT_TRUE(Eventually([] { return g_moves.load() >= 2; }));
}

TEST_F(GalaxyThreads, WorkersWithoutStepsStillReport) {
    classGalaxy::SetWorkerSteps(
        GalaxyWorkerSteps{.planning = nullptr, .aiUpdate = nullptr, .moveShips = nullptr, .report = &Report});
    TestGalaxy galaxy;
    ASSERT_EQ(galaxy->StartThreads(), 0);
    galaxy->WakeWorkers();
    EXPECT_TRUE(Eventually([] { return g_reports.load() == 2; }));
}

} // namespace
