/*
 * Reads time from the system or from a virtual counter, and holds the process-wide clock pointer
 * through which callers reach either.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {

uint64_t SystemClock::QueryPerformanceCounter() const {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t SystemClock::QueryTickCount() const {
    using namespace std::chrono;
    // The 32-bit value wraps after about 49.7 days, so compare ticks by unsigned difference.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LocalTime Clock::QueryLocalTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

LocalTime VirtualClock::QueryLocalTime() const {
    const uint64_t seconds = now_.load() / frequency_;
    const uint64_t days = seconds / 86400;
    // Days past the first of January stay within the month for any test's run.
    return {2200, 1, int(1 + days % 28), int(seconds / 3600 % 24), int(seconds / 60 % 60), int(seconds % 60)};
}

namespace {
SystemClock g_systemClock;
std::atomic<Clock*> g_clock{nullptr};
} // namespace

Clock& CurrentClock() {
    Clock* clock = g_clock.load();
    // Null stands for the system clock; an installed clock must stay alive until it is replaced.
    return clock ? *clock : g_systemClock;
}

void SetClock(Clock* clock) {
    g_clock.store(clock);
}

} // namespace platform
