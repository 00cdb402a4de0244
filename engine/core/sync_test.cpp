#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/event_sem.h"
#include "engine/core/mutex_sem.h"
#include "engine/core/thread.h"

namespace {

TEST(MutexSem, OwnershipSeenFromAnotherThread) {
    MutexSem mutex;
    EXPECT_EQ(mutex.IsOwned(), 0);
    EXPECT_EQ(mutex.RequestIfFree(), 1);
    mutex.Request(); // recursive for its owner
    int otherTook = -1, otherSawOwned = -1;
    std::thread([&] {
        otherTook = mutex.RequestIfFree();
        otherSawOwned = mutex.IsOwned();
    }).join();
    EXPECT_EQ(otherTook, 0);
    EXPECT_EQ(otherSawOwned, 1);
    mutex.Release();
    mutex.Release();
    std::thread([&] { otherSawOwned = mutex.IsOwned(); }).join();
    EXPECT_EQ(otherSawOwned, 0);
}

TEST(EventSem, ManualResetSemantics) {
    EventSem event;
    EXPECT_EQ(event.IsPosted(), 0);
    EXPECT_EQ(event.WaitOn(0), 0);
    event.Post();
    EXPECT_EQ(event.WaitOn(0), 1);
    EXPECT_EQ(event.IsPosted(), 1);
    event.Reset();
    EXPECT_EQ(event.IsPosted(), 0);
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.Post();
    });
    event.WaitOn();
    poster.join();
    EXPECT_EQ(event.IsPosted(), 1);
}

uint32_t LoopUntilStopped(void* parameter) {
    auto* iterations = static_cast<std::atomic<int>*>(parameter);
    while (!Thread::StopRequested()) {
        ++*iterations;
        GiveupThreadTime();
    }
    return 7;
}

TEST(Thread, KillAsksTheThreadToStopAndJoinsIt) {
    std::atomic<int> iterations{0};
    Thread thread(LoopUntilStopped, &iterations, 512000);
    while (iterations.load() == 0)
        GiveupThreadTime();
    thread.Kill();
    EXPECT_EQ(thread.QueryExitCode(), 7u);
    int after = iterations.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(iterations.load(), after);
    EXPECT_FALSE(Thread::StopRequested());
}

} // namespace
