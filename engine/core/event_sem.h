#pragma once
// An unnamed manual-reset event: once posted it stays signalled, waking every waiter, until reset.
// A wait made inside a Thread's routine also ends when that thread is asked to stop.
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "engine/core/thread.h"

class EventSem {
public:
    static constexpr uint32_t kForever = 0xFFFFFFFF;

    EventSem() = default;
    EventSem(const EventSem&) = delete;
    EventSem& operator=(const EventSem&) = delete;

    void Post();
    void Reset();
    // Waits until the event is posted, the time runs out (kForever never does) or the calling
    // thread is asked to stop; a posted event wins over a stop request.
    WaitResult Wait(uint32_t milliseconds = kForever);
    // 1 when the event is posted, 0 when the wait ended on the calling thread's stop request.
    int WaitOn();
    // 1 when the event is posted; 0 when the wait timed out or the calling thread was asked to
    // stop (Thread::StopRequested tells which). The event stays signalled.
    int WaitOn(uint32_t milliseconds);
    int IsPosted();
    uint16_t QueryStatus() const { return status_; }

private:
    std::mutex mutex_;
    std::condition_variable_any signalled_;
    bool posted_ = false;
    uint16_t status_ = 0;
};
