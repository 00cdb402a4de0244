#pragma once
// The time sources of the engine: a monotonic performance counter, a millisecond tick and the
// local date and time (the time stamps of save games). The real clock reads the system's clocks;
// tests install a VirtualClock that only moves when they advance it, so every timing rule can be
// checked exactly and a headless run stamps its saves alike every time.
#include <atomic>
#include <cstdint>

namespace platform {

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Counter value and its units per second.
    virtual uint64_t QueryPerformanceCounter() const = 0;
    virtual uint64_t QueryPerformanceFrequency() const = 0;
    // Milliseconds since an arbitrary start.
    virtual uint32_t QueryTickCount() const = 0;
    // The local date and time now (month and day from 1).
    virtual LocalTime QueryLocalTime() const;
};

class SystemClock final : public Clock {
public:
    uint64_t QueryPerformanceCounter() const override;
    uint64_t QueryPerformanceFrequency() const override { return 1000000000ull; }
    uint32_t QueryTickCount() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(uint64_t frequency = 1000000) : frequency_(frequency) {}
    uint64_t QueryPerformanceCounter() const override { return now_.load(); }
    uint64_t QueryPerformanceFrequency() const override { return frequency_; }
    uint32_t QueryTickCount() const override { return static_cast<uint32_t>(now_.load() * 1000 / frequency_); }
    // Midnight of 1 January 2200 and the seconds the clock has moved since.
    LocalTime QueryLocalTime() const override;

    void AdvanceCounter(uint64_t units) { now_ += units; }
    void AdvanceMilliseconds(uint64_t ms) { now_ += ms * frequency_ / 1000; }
    void SetCounter(uint64_t value) { now_ = value; }

private:
    uint64_t frequency_;
    std::atomic<uint64_t> now_{0};
};

// The clock every engine timer reads. Starts as the system clock.
Clock& CurrentClock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void SetClock(Clock* clock);

} // namespace platform
