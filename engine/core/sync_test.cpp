/*
 * Exercises the mutex, the event and the stoppable thread with real threads. The waiting routines
 * get a shared struct through their void pointer, raise its started flag, block, and store what
 * the wait returned; the test reads those results once the thread is joined. Results start at -1,
 * so a routine that never stored one is noticed. Short sleeps give a routine time to reach its
 * wait, since the started flag is raised just before it.
 */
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
    // Two holds need two releases before another thread finds the mutex free.
    mutex.Release();
    mutex.Release();
    std::thread([&] { otherSawOwned = mutex.IsOwned(); }).join();
    EXPECT_EQ(otherSawOwned, 0);
}

TEST(MutexSem, ReleaseByAThreadWithoutAHoldIsRefused) {
    MutexSem mutex;
    EXPECT_EQ(mutex.Release(), 0); // free
    mutex.Request();
    int released = -1;
    std::thread([&] { released = mutex.Release(); }).join();
    // The refused release must leave the owner's hold in place, so the owner's own release still
    // succeeds and only the next one fails.
    EXPECT_EQ(released, 0);
    EXPECT_EQ(mutex.Release(), 1);
    EXPECT_EQ(mutex.Release(), 0);
    std::thread([&] { released = mutex.RequestIfFree() + mutex.Release(); }).join();
    EXPECT_EQ(released, 2);
}

// Shared by the test and RequestTheMutex, so it must outlive the thread; the inner blocks below
// join the thread before the results are read.
struct MutexWaiter {
    MutexSem mutex;
    std::atomic<bool> started{false};
    std::atomic<int> result{-1};
    std::atomic<int> heldAfter{-1};
};

uint32_t RequestTheMutex(void* parameter) {
    auto* waiter = static_cast<MutexWaiter*>(parameter);
    waiter->started = true;
    const WaitResult result = waiter->mutex.RequestUnlessStopped();
    waiter->result = static_cast<int>(result);
    // Recorded before the release below, so it tells whether the wait itself gave the mutex.
    waiter->heldAfter = waiter->mutex.IsHeldByCaller();
    // Only a wait that ended with kPosted holds the mutex; a stopped one has nothing to release.
    if (result == WaitResult::kPosted)
        waiter->mutex.Release();
    return 0;
}

// A thread of ours kept waiting for a mutex another thread holds ends its wait on its stop
// request without the mutex, so the holder can stop it and join it; a freed mutex is taken.
TEST(MutexSem, AStopRequestEndsTheWaitOfAThreadForIt) {
    MutexWaiter stopped;
    stopped.mutex.Request();
    {
        Thread thread(RequestTheMutex, &stopped);
        while (!stopped.started)
            GiveupThreadTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // let it block
        // The test still holds the mutex here, so only the stop request can end the routine's
        // wait; without it the join would hang.
        thread.Kill();
    }
    EXPECT_EQ(stopped.result.load(), int(WaitResult::kStopped));
    EXPECT_EQ(stopped.heldAfter.load(), 0);
    EXPECT_EQ(stopped.mutex.IsHeldByCaller(), 1);
    EXPECT_EQ(stopped.mutex.Release(), 1);
    // The second release fails because the test had one hold and the stopped thread added none.
    EXPECT_EQ(stopped.mutex.Release(), 0);

    MutexWaiter freed;
    freed.mutex.Request();
    {
        Thread thread(RequestTheMutex, &freed);
        while (!freed.started)
            GiveupThreadTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        freed.mutex.Release();
        // Wait joins without a stop request, which could otherwise end the wait before the freed
        // mutex is taken.
        thread.Wait();
    }
    EXPECT_EQ(freed.result.load(), int(WaitResult::kPosted));
    EXPECT_EQ(freed.heldAfter.load(), 1);
    EXPECT_EQ(freed.mutex.IsOwned(), 0);
    // Outside a Thread nothing stops the wait, and the owner takes it again at once.
    EXPECT_EQ(freed.mutex.RequestUnlessStopped(), WaitResult::kPosted);
    EXPECT_EQ(freed.mutex.RequestUnlessStopped(), WaitResult::kPosted);
    EXPECT_EQ(freed.mutex.Release() + freed.mutex.Release(), 2);
}

TEST(EventSem, ManualResetSemantics) {
    EventSem event;
    EXPECT_EQ(event.IsPosted(), 0);
    EXPECT_EQ(event.WaitOn(0), 0);
    event.Post();
    EXPECT_EQ(event.WaitOn(0), 1);
    // A successful wait does not consume the post: the event stays posted until Reset.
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
    // Lets the routine run at least one round, so that Kill meets it in its loop.
    while (iterations.load() == 0)
        GiveupThreadTime();
    thread.Kill();
    EXPECT_EQ(thread.QueryExitCode(), 7u);
    int after = iterations.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // An unchanged count after a pause shows that the routine had ended when Kill returned.
    EXPECT_EQ(iterations.load(), after);
    EXPECT_FALSE(Thread::StopRequested());
}

struct Waiter {
    EventSem event;
    std::atomic<bool> started{false};
    std::atomic<int> result{-1};
    uint32_t milliseconds = EventSem::kForever;
};

uint32_t WaitForTheEvent(void* parameter) {
    auto* waiter = static_cast<Waiter*>(parameter);
    waiter->started = true;
    waiter->result = static_cast<int>(waiter->event.Wait(waiter->milliseconds));
    // The exit code shows whether the routine itself sees the stop once its wait is over: 3 for
    // yes, 4 for no.
    return Thread::StopRequested() ? 3 : 4;
}

uint32_t SleepLong(void* parameter) {
    auto* waiter = static_cast<Waiter*>(parameter);
    waiter->started = true;
    waiter->result = static_cast<int>(Thread::Sleep(600000));
    return 5;
}

uint32_t WaitOnTheEvent(void* parameter) {
    auto* waiter = static_cast<Waiter*>(parameter);
    waiter->started = true;
    waiter->result = waiter->event.WaitOn();
    return 6;
}

// A routine blocked in a wait sees the stop request at once, so Kill returns instead of hanging.
TEST(Thread, KillEndsARoutineBlockedInAWait) {
    struct Case {
        const char* what;
        ThreadRoutine routine;
        // Used by WaitForTheEvent alone; the other two routines ignore it.
        uint32_t milliseconds;
        int result;
        uint32_t exitCode;
    } cases[] = {
        {"event without time-out", WaitForTheEvent, EventSem::kForever, int(WaitResult::kStopped), 3},
        {"event with a long time-out", WaitForTheEvent, 600000, int(WaitResult::kStopped), 3},
        {"sleep", SleepLong, 0, int(WaitResult::kStopped), 5},
        {"WaitOn", WaitOnTheEvent, 0, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Waiter waiter;
        waiter.milliseconds = c.milliseconds;
        const auto start = std::chrono::steady_clock::now();
        {
            Thread thread(c.routine, &waiter);
            while (!waiter.started)
                GiveupThreadTime();
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // let it block
            thread.Kill();
            EXPECT_EQ(thread.QueryExitCode(), c.exitCode);
        }
        EXPECT_EQ(waiter.result.load(), c.result);
        // The long waits last 600000 ms, ten minutes, so ending inside one minute proves that the
        // stop cut them short.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    }
}

TEST(Thread, WaitsEndOnTheirEventOrTimeBeforeAnyStop) {
    Waiter waiter;
    waiter.milliseconds = 5;
    {
        Thread thread(WaitForTheEvent, &waiter);
        thread.Wait();
        EXPECT_EQ(thread.QueryExitCode(), 4u);
    }
    EXPECT_EQ(waiter.result.load(), int(WaitResult::kTimedOut));
    Waiter posted;
    // Posted before the thread starts, the event lets a wait without time-out return at once.
    posted.event.Post();
    {
        Thread thread(WaitForTheEvent, &posted);
        thread.Wait();
    }
    EXPECT_EQ(posted.result.load(), int(WaitResult::kPosted));
    // Outside a Thread's routine nothing stops a wait.
    EXPECT_EQ(Thread::Sleep(1), WaitResult::kPosted);
    EventSem event;
    EXPECT_EQ(event.Wait(1), WaitResult::kTimedOut);
    // The destructor of a thread whose routine waits asks it to stop as Kill does.
    Waiter dropped;
    { Thread thread(WaitOnTheEvent, &dropped); }
    // The stop may come before the routine reaches WaitOn; the result is 0 either way, as a stop
    // already requested ends later waits too.
    EXPECT_EQ(dropped.result.load(), 0);
}

} // namespace
