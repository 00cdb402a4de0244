#pragma once
// A thread that starts at once on a plain routine. A thread is never terminated from outside,
// since it may hold a lock: Kill asks it to stop and waits for it. The request wakes the
// routine's waits (EventSem::Wait and WaitOn, Thread::Sleep), which then report it, and the
// routine checks Thread::StopRequested() at its other safe points.
#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <thread>

using ThreadRoutine = uint32_t (*)(void* parameter);

// How a stoppable wait ended.
enum class WaitResult {
    kPosted,   // the event was posted (for a sleep: the time has passed)
    kTimedOut, // the time ran out first
    kStopped,  // the calling thread was asked to stop
};

class Thread {
public:
    // The stack size is a hint; the platform's default stack is larger than any the engine asks for.
    Thread(ThreadRoutine routine, void* parameter, uint32_t stackSize = 0);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Asks the thread to stop and waits for it: a running thread is never left behind.
    ~Thread();

    // Asks the thread to stop and waits until it has ended.
    void Kill();
    void Wait();
    // Asks the thread to stop; its current and later waits end with WaitResult::kStopped.
    void RequestStop() { stop_.request_stop(); }
    uint32_t QueryExitCode() const { return exitCode_->load(); }
    std::thread::id QueryThreadId() const { return thread_.get_id(); }

    // True inside a Thread's routine once its stop has been requested.
    static bool StopRequested();
    // The calling thread's stop token: one that never stops outside a Thread's routine.
    static std::stop_token CurrentStopToken();
    // Sleeps for the time unless the calling thread is asked to stop first: kPosted when the
    // whole time has passed, kStopped when the stop ended it.
    static WaitResult Sleep(uint32_t milliseconds);

private:
    std::stop_source stop_;
    std::shared_ptr<std::atomic<uint32_t>> exitCode_;
    std::thread thread_;
};

// Gives up the rest of the calling thread's time slice.
void GiveupThreadTime();
