#include "engine/core/mutex_sem.h"

void MutexSem::Request() {
    mutex_.lock();
    owner_.store(std::this_thread::get_id());
    ++depth_;
}

int MutexSem::RequestIfFree() {
    if (!mutex_.try_lock())
        return 0;
    owner_.store(std::this_thread::get_id());
    ++depth_;
    return 1;
}

int MutexSem::Release() {
    // Unlocking a mutex the caller does not hold is undefined for the standard mutex.
    if (owner_.load() != std::this_thread::get_id() || depth_ == 0)
        return 0;
    if (--depth_ == 0)
        owner_.store(std::thread::id());
    mutex_.unlock();
    return 1;
}

int MutexSem::IsOwned() {
    if (!mutex_.try_lock())
        return 1;
    mutex_.unlock();
    return 0;
}
