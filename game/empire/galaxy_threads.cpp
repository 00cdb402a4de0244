// The galaxy's worker threads: the AI-planning thread, the AI thread and the optional ship mover.
// Each waits for its wake-up, runs its steps under the galaxy lock, sets its done flag and
// reports to the user-interface thread. A stop request ends the waits and is checked between
// steps; the galaxy joins every thread before its data goes.
#include <thread>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"

namespace {

GalaxyWorkerSteps g_steps;

constexpr uint32_t kPlanningStackSize = 512000;
constexpr uint32_t kShipMoverPeriodMs = 10;

} // namespace

void classGalaxy::SetWorkerSteps(const GalaxyWorkerSteps& steps) {
    g_steps = steps;
}

const GalaxyWorkerSteps& classGalaxy::QueryWorkerSteps() {
    return g_steps;
}

void classGalaxy::RunWorker(EventSem& wake, std::atomic<int32_t>& done, int (*step)(classGalaxy*, int32_t),
                            int isPlanning) {
    for (;;) {
        // A posted event wins over a stop request in the wait, so the request is checked again.
        if (wake.Wait() == WaitResult::kStopped || Thread::StopRequested())
            return;
        wake.Reset();
        // The month reads the sector influence the AI thread has just computed, so the
        // planning pass always starts after it, whatever the threads' timing.
        if (isPlanning && aiDoneEvent_.Wait() == WaitResult::kStopped)
            return;
        int32_t number = 0;
        int more = step != nullptr;
        while (more) {
            YieldToLockWaiters();
            {
                GalaxyWorkerLock hold(*this);
                if (!hold.IsHeld())
                    return;
                more = step(this, number++);
            }
            if (Thread::StopRequested())
                return;
            // The rest of the month reads the calendar the user-interface thread moves.
            if (isPlanning && advancePending_.load() && monthAdvanced_.Wait() == WaitResult::kStopped)
                return;
        }
        done.store(1);
        if (!isPlanning)
            aiDoneEvent_.Post();
        if (g_steps.report)
            g_steps.report(kMessageWorkerDone);
    }
}

uint32_t classGalaxy::AIPlanningRoutine(void* galaxy) {
    auto* self = static_cast<classGalaxy*>(galaxy);
    self->RunWorker(self->aiPlanningEvent_, self->aiPlanningDone_, g_steps.planning, 1);
    return 0;
}

uint32_t classGalaxy::AIThreadRoutine(void* galaxy) {
    auto* self = static_cast<classGalaxy*>(galaxy);
    self->RunWorker(self->aiThreadEvent_, self->aiThreadDone_, g_steps.aiUpdate, 0);
    return 0;
}

uint32_t classGalaxy::ShipMoverRoutine(void* galaxy) {
    auto* self = static_cast<classGalaxy*>(galaxy);
    while (Thread::Sleep(kShipMoverPeriodMs) == WaitResult::kPosted) {
        // The pass takes the galaxy lock itself, once the program lets it move the ships.
        if (g_steps.moveShips)
            g_steps.moveShips(self);
    }
    return 0;
}

int classGalaxy::StartThreads() {
    if (aiPlanningThread_)
        return 0;
    aiPlanningEvent_.Reset();
    aiThreadEvent_.Reset();
    aiDoneEvent_.Reset();
    shipsMoving_.store(0);
    lockChecked_.store(GalaxyLockCheckWanted() ? 1 : 0);
    // A thread that cannot be made throws from the standard library: the only place where the
    // game meets an exception, turned at once into the usual failure result.
    try {
        aiThread_ = std::make_unique<Thread>(&classGalaxy::AIThreadRoutine, this);
        aiPlanningThread_ = std::make_unique<Thread>(&classGalaxy::AIPlanningRoutine, this, kPlanningStackSize);
        if (shipMoverEnabled_) {
            DebugMessage("Starting the ship mover thread");
            shipMoverThread_ = std::make_unique<Thread>(&classGalaxy::ShipMoverRoutine, this);
        }
    } catch (...) {
        DebugMessage("Galaxy: a worker thread could not be started; the workers are stopped again");
        StopThreads();
        return 1;
    }
    return 0;
}

void classGalaxy::StopThreads() {
    Thread* threads[] = {aiPlanningThread_.get(), aiThread_.get(), shipMoverThread_.get()};
    for (Thread* thread : threads) {
        if (thread)
            thread->RequestStop();
    }
    // The requests end the workers' waits and sleeps; a step under way finishes first.
    for (Thread* thread : threads) {
        if (thread)
            thread->Wait();
    }
    shipMoverThread_.reset();
    aiPlanningThread_.reset();
    aiThread_.reset();
    lockChecked_.store(0);
}

void classGalaxy::RequestLock() {
    if (lock_.RequestIfFree())
        return;
    ++lockWaiters_;
    lock_.Request();
    --lockWaiters_;
}

int classGalaxy::RequestLockUnlessStopped() {
    if (lock_.RequestIfFree())
        return 1;
    ++lockWaiters_;
    const WaitResult taken = lock_.RequestUnlessStopped();
    --lockWaiters_;
    return taken == WaitResult::kPosted ? 1 : 0;
}

void classGalaxy::YieldToLockWaiters() const {
    constexpr int kLongestYield = 1000;
    for (int i = 0; i < kLongestYield && lockWaiters_.load() > 0; ++i)
        std::this_thread::yield();
}

void classGalaxy::RequestMonthAdvance() {
    if (!g_steps.report)
        return;
    monthAdvanced_.Reset();
    advancePending_.store(1);
    g_steps.report(kMessageAdvanceMonth);
}

void classGalaxy::SignalMonthAdvanced() {
    if (advancePending_.exchange(0))
        monthAdvanced_.Post();
}

void classGalaxy::MarkWorkersDone() {
    aiPlanningDone_.store(1);
    aiThreadDone_.store(1);
}

void classGalaxy::WakeWorkers() {
    monthDue_ = 0;
    aiPlanningDone_.store(0);
    aiThreadDone_.store(0);
    aiDoneEvent_.Reset();
    aiPlanningEvent_.Post();
    aiThreadEvent_.Post();
}
