#pragma once
// The one text log of the program, "debug.err" in the current folder. Every entry point opens
// the file, appends one whole line and closes it again, so the log is complete on disk at any
// moment; one lock keeps lines from several threads whole.
#include <cstdio>

void DebugMessage(const char* text);
// Logs a fatal condition and returns its argument.
const char* DebugError(const char* text);
void RawDebugMessage(const char* text);
void _AssertMsg(const char* sourceFile, int line);
void _RunMark(const char* sourceFile, int line);
void TimestampedDebugMessage(const char* text);

// Formats into a buffer of the caller's own before logging (the format is always ours, never data).
void DebugMessageF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugErrorF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Progress and thread traces meant for a debugger: standard error, only when ORVANE_TRACE=1.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Copies the log into a crash report file; kept for outside crash handlers.
int WINAPIQMSSaveState(const char* fileName, void* exceptionInformation);
// Appends a whole file to a stream; 0 when the file is missing.
int AppendFileToStream(std::FILE* stream, const char* fileName);

// Where the log goes ("debug.err" unless changed, e.g. by a test).
void SetDebugLogPath(const char* path);
const char* QueryDebugLogPath();

// Logs a failed assertion with the place of the check and goes on.
#define ENGINE_ASSERT() _AssertMsg(__FILE__, __LINE__)
