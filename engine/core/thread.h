#pragma once
// A thread that starts at once on a plain routine. A thread is never terminated from outside,
// since it may hold a lock: Kill asks it to stop and waits for it, and the routine checks
// Thread::StopRequested() at its safe points.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

using ThreadRoutine = uint32_t (*)(void* parameter);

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
    void RequestStop() { stop_->store(true); }
    uint32_t QueryExitCode() const { return exitCode_->load(); }
    std::thread::id QueryThreadId() const { return thread_.get_id(); }

    // True inside a Thread's routine once its stop has been requested.
    static bool StopRequested();

private:
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<uint32_t>> exitCode_;
    std::thread thread_;
};

// Gives up the rest of the calling thread's time slice.
void GiveupThreadTime();
