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

void EventSem::WaitOn() {
    std::unique_lock lock(mutex_);
    signalled_.wait(lock, [this] { return posted_; });
}

int EventSem::WaitOn(uint32_t milliseconds) {
    std::unique_lock lock(mutex_);
    return signalled_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return posted_; }) ? 1 : 0;
}

int EventSem::IsPosted() {
    std::lock_guard lock(mutex_);
    return posted_ ? 1 : 0;
}
