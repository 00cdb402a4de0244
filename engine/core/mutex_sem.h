#pragma once
// An unnamed mutex that its owner may take again (and must then release as often).
#include <cstdint>
#include <mutex>

class MutexSem {
public:
    MutexSem() = default;
    MutexSem(const MutexSem&) = delete;
    MutexSem& operator=(const MutexSem&) = delete;

    void Request() { mutex_.lock(); }
    // 1 when the mutex was free and is now held.
    int RequestIfFree() { return mutex_.try_lock() ? 1 : 0; }
    void Release() { mutex_.unlock(); }
    // 1 when another thread holds the mutex; a free mutex is left free.
    int IsOwned();
    // 0, or 1008 when the mutex could not be made (never, with the standard library's mutex).
    uint16_t QueryStatus() const { return status_; }

private:
    std::recursive_mutex mutex_;
    uint16_t status_ = 0;
};
