#pragma once
// Turns the performance counter into ticks at a chosen rate. Each update gives one tick for every
// period that has come due; the owner counts the pending ticks or waits on an event.
#include <cstdint>
#include <memory>

#include "engine/core/event_sem.h"
#include "engine/core/list_node.h"

class TickCounter : public ListNode {
public:
    explicit TickCounter(int useEvent = 0);
    ~TickCounter() override;

    void Init();
    void SetEventMode(int on);
    void SetTickRate(uint32_t ticksPerSecond);
    void SetSecondsPerTick(double seconds);
    // Updates this counter and every counter linked after it.
    void UpdateAll();
    int32_t Post();
    int IsPosted();
    void Reset();
    void Restart();
    TickCounter* QueryNext() const { return static_cast<TickCounter*>(next_); }
    uint32_t QuerySystemTick() const;
    double QuerySecondsToNextTick() const;
    int32_t QueryTickCount() const { return pending_; }
    uint32_t QueryTickRate() const { return rate_; }
    uint64_t QueryDueTime() const { return due_; }
    uint64_t QueryPeriod() const { return period_; }

    void StartTickRateSetCountdown();
    void CancelTickRateSetCountdown() { countdown_ = 0; }
    void CheckTickCountdown(uint32_t milliseconds);

private:
    void Tick();

    uint32_t startTick_ = 0;
    uint32_t rate_ = 30;
    uint32_t countdown_ = 0;
    uint32_t calibrationStart_ = 0;
    bool calibrationStarted_ = false;
    std::unique_ptr<EventSem> event_;
    uint32_t flags_ = 0;
    int32_t pending_ = 0;
    uint64_t period_ = 0;
    uint64_t due_ = 0;
};
