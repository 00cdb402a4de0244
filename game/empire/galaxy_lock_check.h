#pragma once
// The Debug builds' check of the galaxy lock: while the worker threads (and the ship mover) may
// run, every read and change of the galaxy's civilizations, colonies, stars and planets and of the
// map's ship list must come from the thread that holds the lock. A call without it is reported
// with its name and a stack, and the program stops there, so a screen that forgets the lock fails
// its test at the call instead of racing now and then. Release builds check nothing.
class classGalaxy;

#ifndef NDEBUG
#define ORVANE_GALAXY_LOCK_CHECK 1
#else
#define ORVANE_GALAXY_LOCK_CHECK 0
#endif

// What a failed check calls: by default it logs, prints the stack and aborts.
using UnlockedGalaxyAccessHandler = void (*)(const char* what);
// Installs a handler (null: the default); gives the one before.
UnlockedGalaxyAccessHandler SetUnlockedGalaxyAccessHandler(UnlockedGalaxyAccessHandler handler);
void ReportUnlockedGalaxyAccess(const char* what);
// A handler that tells of each call once (the log, the error output and the stack) and lets the
// program go on.
void LogUnlockedGalaxyAccessOnce(const char* what);

// Whether the galaxy checks its callers while its workers run: yes, unless the environment sets
// "ORVANE_GALAXY_LOCK_CHECK=0" (to measure what the check costs). Always no in Release builds.
bool GalaxyLockCheckWanted();

// The check on the program's galaxy, for the map's lists (nothing without a galaxy).
#if ORVANE_GALAXY_LOCK_CHECK
void CheckGalaxyLockHeld(const char* what);
#else
inline void CheckGalaxyLockHeld(const char*) {}
#endif
