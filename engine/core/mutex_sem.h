#pragma once
// An unnamed mutex that its owner may take again (and must then release as often).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

class MutexSem {
public:
    MutexSem() = default;
    MutexSem(const MutexSem&) = delete;
    MutexSem& operator=(const MutexSem&) = delete;

    void Request();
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
    std::recursive_mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    uint32_t depth_ = 0; // changed only by the owner
    uint16_t status_ = 0;
};
