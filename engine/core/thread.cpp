/*
 * Runs a routine on its own thread and lets others ask it to stop. The constructor's lambda puts
 * the stop token in a thread-local variable, where StopRequested, CurrentStopToken and Sleep find
 * it; Kill requests the stop, then joins.
 */
#include "engine/core/thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// A default token has no stop state, so outside a routine it never reports a stop.
thread_local std::stop_token t_stopToken;
}

Thread::Thread(ThreadRoutine routine, void* parameter, uint32_t /*stackSize*/)
    : exitCode_(std::make_shared<std::atomic<uint32_t>>(0)) {
    thread_ = std::thread([routine, parameter, token = stop_.get_token(), exitCode = exitCode_] {
        t_stopToken = token;
        exitCode->store(routine ? routine(parameter) : 0);
        t_stopToken = std::stop_token();
    });
}

Thread::~Thread() {
    Kill();
}

void Thread::Kill() {
    RequestStop();
    Wait();
}

void Thread::Wait() {
    // A second call finds nothing to join, and a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool Thread::StopRequested() {
    return t_stopToken.stop_requested();
}

std::stop_token Thread::CurrentStopToken() {
    return t_stopToken;
}

// The predicate is always false, so the token tells a stop from time that ran out.
WaitResult Thread::Sleep(uint32_t milliseconds) {
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    std::unique_lock lock(mutex);
    // Nothing else notifies this variable: the wait ends on the time or the stop request.
    const bool stopped =
        wakeUp.wait_for(lock, t_stopToken, std::chrono::milliseconds(milliseconds), [] { return false; }) ||
        t_stopToken.stop_requested();
    return stopped ? WaitResult::kStopped : WaitResult::kPosted;
}

void GiveupThreadTime() {
    std::this_thread::yield();
}
