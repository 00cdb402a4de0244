/*
 * Counts or signals ticks by comparing the performance counter with a due time. UpdateAll walks
 * the linked counters and calls Tick for each period passed, which raises pending_ in counting
 * mode or posts the event in event mode. All counters share one cached clock frequency. Init
 * clears the period, so a rate is to be set after it.
 */
#include "engine/core/tick_counter.h"

#include "engine/core/debug_log.h"
#include "platform/clock.h"

namespace {
constexpr uint32_t kCountingMode = 1;
constexpr uint32_t kCalibrationSteps = 150;

// Counts per second, 0 until first asked for; the setters query it themselves when Init has not
// run.
uint64_t g_frequency = 0;

uint64_t Now() {
    return platform::CurrentClock().QueryPerformanceCounter();
}
} // namespace

TickCounter::TickCounter(int useEvent) {
    SetEventMode(useEvent);
}

TickCounter::~TickCounter() = default;

void TickCounter::Init() {
    g_frequency = platform::CurrentClock().QueryPerformanceFrequency();
    if (g_frequency == 0)
        DebugMessage("*** QueryPerformanceFrequency returned FALSE ***");
    due_ = Now();
    period_ = 0;
    startTick_ = platform::CurrentClock().QueryTickCount();
    pending_ = 0;
}

void TickCounter::SetEventMode(int on) {
    if (on) {
        flags_ &= ~kCountingMode;
        if (!event_)
            event_ = std::make_unique<EventSem>();
    } else {
        flags_ |= kCountingMode;
        // Dropping the event destroys it, so no thread may still be waiting on it.
        event_.reset();
    }
}

void TickCounter::SetTickRate(uint32_t ticksPerSecond) {
    if (g_frequency == 0)
        g_frequency = platform::CurrentClock().QueryPerformanceFrequency();
    // With 1000000 counts a second and 100 ticks, the period is 10000 counts; a rate of 0 gives
    // period 0, one tick per update.
    period_ = ticksPerSecond ? g_frequency / ticksPerSecond : 0;
    pending_ = 0;
    rate_ = ticksPerSecond;
}

void TickCounter::SetSecondsPerTick(double seconds) {
    if (g_frequency == 0)
        g_frequency = platform::CurrentClock().QueryPerformanceFrequency();
    period_ = static_cast<uint64_t>(double(g_frequency) * seconds);
    pending_ = 0;
    rate_ = 0;
}

void TickCounter::Tick() {
    if (flags_ & kCountingMode)
        ++pending_;
    else if (event_)
        event_->Post();
}

void TickCounter::UpdateAll() {
    const uint64_t now = Now();
    for (TickCounter* counter = this; counter; counter = counter->QueryNext()) {
        if (counter->period_ == 0) {
            counter->due_ = now;
            counter->Tick();
            continue;
        }
        // Advancing by whole periods rather than to now keeps the rhythm after a late update. With
        // period 10000, due 0 and now 35000 it ticks four times and leaves 40000.
        while (counter->due_ < now) {
            counter->Tick();
            counter->due_ += counter->period_;
        }
    }
}

int32_t TickCounter::Post() {
    if (flags_ & kCountingMode)
        return ++pending_;
    if (event_)
        event_->Post();
    return 0;
}

int TickCounter::IsPosted() {
    if (flags_ & kCountingMode)
        return pending_ != 0 ? 1 : 0;
    return event_ ? event_->IsPosted() : 0;
}

void TickCounter::Reset() {
    pending_ = 0;
    if (event_)
        event_->Reset();
}

void TickCounter::Restart() {
    Reset();
    due_ = Now() + period_;
}

uint32_t TickCounter::QuerySystemTick() const {
    // Unsigned subtraction stays right when the 32-bit tick count wraps.
    return platform::CurrentClock().QueryTickCount() - startTick_;
}

double TickCounter::QuerySecondsToNextTick() const {
    if (g_frequency == 0)
        return 0.0;
    uint64_t now = Now();
    if (due_ <= now)
        return 0.0;
    // Whole milliseconds, rounded down: less than one millisecond left gives 0.
    uint64_t ms = (due_ - now) * 1000 / g_frequency;
    return double(ms) / 1000.0;
}

void TickCounter::StartTickRateSetCountdown() {
    countdown_ = kCalibrationSteps;
    calibrationStart_ = 0;
    calibrationStarted_ = false;
}

void TickCounter::CheckTickCountdown(uint32_t milliseconds) {
    if (countdown_ == 0)
        return;
    // The first call only marks the start, so the rate is set on call 151.
    if (!calibrationStarted_) {
        calibrationStart_ = milliseconds;
        calibrationStarted_ = true;
        return;
    }
    if (--countdown_ != 0)
        return;
    uint32_t rate = (milliseconds - calibrationStart_) / kCalibrationSteps;
    if (rate < 30) {
        ENGINE_ASSERT();
        rate = 30;
    }
    SetTickRate(rate);
}
