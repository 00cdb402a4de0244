/*
 * Reports galaxy accesses made without the lock through one replaceable, program-wide handler.
 * With none installed, the report is written out and the program aborts; the once-only handler
 * writes the same report but returns, so the caller goes on. Whether the lock is held is decided
 * by the galaxy object.
 */
#include "game/empire/galaxy_lock_check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"

// Given by the sanitizers' runtime when the program is built with one; null otherwise.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

std::atomic<UnlockedGalaxyAccessHandler> g_handler{nullptr};

void Tell(const char* what) {
    DebugMessageF("Galaxy lock not held: %s while the worker threads run", what);
    std::fprintf(stderr, "Galaxy lock not held: %s while the worker threads run\n", what);
    if (__sanitizer_print_stack_trace)
        __sanitizer_print_stack_trace();
    std::fflush(stderr);
}

[[noreturn]] void StopAtUnlockedAccess(const char* what) {
    Tell(what);
    std::abort();
}

} // namespace

UnlockedGalaxyAccessHandler SetUnlockedGalaxyAccessHandler(UnlockedGalaxyAccessHandler handler) {
    return g_handler.exchange(handler);
}

void ReportUnlockedGalaxyAccess(const char* what) {
    // Loaded once into a local, so another thread installing null between the test and the call
    // cannot cause a call through null.
    if (UnlockedGalaxyAccessHandler handler = g_handler.load())
        handler(what);
    else
        StopAtUnlockedAccess(what);
}

void LogUnlockedGalaxyAccessOnce(const char* what) {
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> hold(lock);
    // The set compares text, not pointers, and the mutex stays held through Tell, so two threads'
    // reports do not mix.
    if (told.insert(what).second)
        Tell(what);
}

bool GalaxyLockCheckWanted() {
    if (!ORVANE_GALAXY_LOCK_CHECK)
        return false;
    // Worked out on the first call and then kept: later changes to the environment have no effect.
    // Unset means yes, and only exactly "0" means no.
    static const bool wanted = [] {
        const char* setting = std::getenv("ORVANE_GALAXY_LOCK_CHECK");
        return !setting || std::strcmp(setting, "0") != 0;
    }();
    return wanted;
}

#if ORVANE_GALAXY_LOCK_CHECK
void CheckGalaxyLockHeld(const char* what) {
    if (const classGalaxy* galaxy = QueryGalaxy())
        galaxy->CheckLockHeld(what);
}
#endif
