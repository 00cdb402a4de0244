#include "engine/core/mutex_sem.h"

WaitResult MutexSem::Take(const std::stop_token& stop) {
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> hold(guard_);
    if (owner_.load() != me) {
        ++waiters_;
        // A token that can never stop (outside a Thread) makes this a plain wait.
        const bool free = freed_.wait(hold, stop, [&] { return owner_.load() == std::thread::id(); });
        --waiters_;
        if (!free)
            return WaitResult::kStopped;
        owner_.store(me);
    }
    ++depth_;
    return WaitResult::kPosted;
}

void MutexSem::Request() {
    Take(std::stop_token());
}

WaitResult MutexSem::RequestUnlessStopped() {
    return Take(Thread::CurrentStopToken());
}

int MutexSem::RequestIfFree() {
    const std::thread::id me = std::this_thread::get_id();
    std::lock_guard<std::mutex> hold(guard_);
    const std::thread::id owner = owner_.load();
    if (owner != me && owner != std::thread::id())
        return 0;
    owner_.store(me);
    ++depth_;
    return 1;
}

int MutexSem::Release() {
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(guard_);
        if (owner_.load() != std::this_thread::get_id() || depth_ == 0)
            return 0;
        if (--depth_ == 0) {
            owner_.store(std::thread::id());
            wake = waiters_ > 0;
        }
    }
    // Every waiter looks: one that gave up on a stop request must not take the only wake-up.
    if (wake)
        freed_.notify_all();
    return 1;
}

int MutexSem::IsOwned() {
    std::lock_guard<std::mutex> hold(guard_);
    const std::thread::id owner = owner_.load();
    return owner != std::thread::id() && owner != std::this_thread::get_id() ? 1 : 0;
}
