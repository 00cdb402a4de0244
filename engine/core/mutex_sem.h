#pragma once
// An unnamed mutex that its owner may take again (and must then release as often). A thread of
// ours may wait for it the way it waits for an event: a stop request ends that wait.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "engine/core/thread.h"

class MutexSem {
public:
    MutexSem() = default;
    MutexSem(const MutexSem&) = delete;
    MutexSem& operator=(const MutexSem&) = delete;

    void Request();
    // Waits like Request, but inside a Thread's routine its stop request ends the wait:
    // kPosted when the mutex is now held, kStopped when the wait was given up and nothing is held.
    WaitResult RequestUnlessStopped();
    // 1 when the mutex was free and is now held.
    int RequestIfFree();
    // Releases one hold; a thread that holds none is refused (0) and the mutex is left alone.
    int Release();
    // 1 when another thread holds the mutex; a free mutex is left free.
    int IsOwned();
    // 1 when the calling thread holds the mutex.
    int IsHeldByCaller() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id() ? 1 : 0; }
    // 0, or 1008 when the mutex could not be made (never, with the standard library's mutex).
    uint16_t QueryStatus() const { return status_; }

private:
    WaitResult Take(const std::stop_token& stop);

    // Guards the owner, the depth and the count of waiters; held only for a moment.
    std::mutex guard_;
    std::condition_variable_any freed_;
    std::atomic<std::thread::id> owner_{};
    uint32_t depth_ = 0;
    uint32_t waiters_ = 0;
    uint16_t status_ = 0;
};
