#include "engine/core/thread.h"

namespace {
thread_local const std::atomic<bool>* t_stopFlag = nullptr;
}

Thread::Thread(ThreadRoutine routine, void* parameter, uint32_t /*stackSize*/)
    : stop_(std::make_shared<std::atomic<bool>>(false)), exitCode_(std::make_shared<std::atomic<uint32_t>>(0)) {
    thread_ = std::thread([routine, parameter, stop = stop_, exitCode = exitCode_] {
        t_stopFlag = stop.get();
        exitCode->store(routine ? routine(parameter) : 0);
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
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool Thread::StopRequested() {
    return t_stopFlag && t_stopFlag->load();
}

void GiveupThreadTime() {
    std::this_thread::yield();
}
