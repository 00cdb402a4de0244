#pragma once
// Scheduling priority of the calling thread, in the engine's three steps. On Linux a thread's
// priority is its nice value; making it higher than the process's own needs a privilege the game
// does not have, so a raise may be refused (false) and the thread goes on at its priority.
namespace platform {

enum class ThreadPriority { kBelowNormal, kNormal, kAboveNormal };

// The calling thread's id for SetThreadPriority.
long QueryCurrentThreadId();
bool SetThreadPriority(long threadId, ThreadPriority priority);

} // namespace platform
