/*
 * Sets a Linux thread's nice value by its kernel thread id.
 */
#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

long QueryCurrentThreadId() {
    return static_cast<long>(::syscall(SYS_gettid));
}

bool SetThreadPriority(long threadId, ThreadPriority priority) {
    // Zero would make setpriority act on the caller.
    if (threadId <= 0)
        return false;
    // A higher nice value means a lower priority, hence +5 for below normal.
    const int nice = priority == ThreadPriority::kBelowNormal ? 5 : priority == ThreadPriority::kAboveNormal ? -5 : 0;
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) == 0;
}

} // namespace platform
