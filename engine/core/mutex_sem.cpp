#include "engine/core/mutex_sem.h"

int MutexSem::IsOwned() {
    if (!mutex_.try_lock())
        return 1;
    mutex_.unlock();
    return 0;
}
