#pragma once
// An unnamed manual-reset event: once posted it stays signalled, waking every waiter, until reset.
#include <condition_variable>
#include <cstdint>
#include <mutex>

class EventSem {
public:
    EventSem() = default;
    EventSem(const EventSem&) = delete;
    EventSem& operator=(const EventSem&) = delete;

    void Post();
    void Reset();
    void WaitOn();
    // 0 when the wait timed out, else 1. The event stays signalled.
    int WaitOn(uint32_t milliseconds);
    int IsPosted();
    uint16_t QueryStatus() const { return status_; }

private:
    std::mutex mutex_;
    std::condition_variable signalled_;
    bool posted_ = false;
    uint16_t status_ = 0;
};
