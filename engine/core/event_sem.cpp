/*
 * Implements the event as a flag guarded by a mutex, with a condition variable to wake waiters
 * when Post sets it. Waiting never clears the flag; Reset does.
 */
#include "engine/core/event_sem.h"

#include <chrono>

void EventSem::Post() {
    {
        std::lock_guard lock(mutex_);
        posted_ = true;
    }
    signalled_.notify_all();
}

void EventSem::Reset() {
    std::lock_guard lock(mutex_);
    posted_ = false;
}

WaitResult EventSem::Wait(uint32_t milliseconds) {
    const std::stop_token stop = Thread::CurrentStopToken();
    std::unique_lock lock(mutex_);
    const auto posted = [this] { return posted_; };
    if (milliseconds == kForever)
        signalled_.wait(lock, stop, posted);
    else
        signalled_.wait_for(lock, stop, std::chrono::milliseconds(milliseconds), posted);
    if (posted_)
        return WaitResult::kPosted;
    // Reached only when the event is not posted. A timeout that coincides with a stop request is
    // reported as kStopped.
    return stop.stop_requested() ? WaitResult::kStopped : WaitResult::kTimedOut;
}

int EventSem::WaitOn() {
    return Wait() == WaitResult::kPosted ? 1 : 0;
}

int EventSem::WaitOn(uint32_t milliseconds) {
    return Wait(milliseconds) == WaitResult::kPosted ? 1 : 0;
}

int EventSem::IsPosted() {
    std::lock_guard lock(mutex_);
    return posted_ ? 1 : 0;
}
