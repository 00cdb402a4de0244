/*
 * Appends text lines to a log file whose path and lock live in one shared state. The prefixed
 * messages go through FormatAndAppend, which cuts them to a fixed buffer, and on to AppendLine,
 * which takes the lock and opens, writes and closes the file. RawDebugMessage goes straight to
 * AppendLine and is not cut. The printf-style and timestamped forms build their text first and
 * hand it to DebugMessage or DebugError, while DebugTrace writes to standard error and uses
 * neither file nor lock. WINAPIQMSSaveState copies the log so far into a report and into test.ser.
 */
#include "engine/core/debug_log.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {

// Text formatted into this buffer is cut again by the line buffer: after the 16 characters of
// "Debug Message:  ", 239 characters of it can reach the file.
constexpr size_t kMessageBufferSize = 1200;
constexpr size_t kLineBufferSize = 256;
constexpr size_t kShortLineBufferSize = 80;

// The lock and the path outlive every static object: memory pools log their leak reports while
// the program's statics are being destroyed.
struct LogState {
    std::recursive_mutex mutex;
    std::string path = "debug.err";
};

LogState& State() {
    // The language runs this initialisation once even when threads race to it, and nothing deletes
    // the object.
    static LogState* state = new LogState;
    return *state;
}

void AppendLine(const char* line) {
    LogState& state = State();
    // Held from reading the path to closing the file, so neither a path change nor another
    // thread's line can come between the text and its newline.
    std::lock_guard lock(state.mutex);
    std::FILE* file = std::fopen(state.path.c_str(), "a");
    // A log that cannot be opened drops the line silently; reporting the failure would only lead
    // back here.
    if (!file)
        return;
    std::fputs(line, file);
    std::fputc('\n', file);
    std::fclose(file);
}

void FormatAndAppend(size_t bufferSize, const char* format, ...) __attribute__((format(printf, 2, 3)));
void FormatAndAppend(size_t bufferSize, const char* format, ...) {
    char line[kLineBufferSize];
    va_list args;
    va_start(args, format);
    // The terminator counts towards the size, so a bufferSize of 80 leaves 79 characters of text.
    // Taking the smaller size keeps a larger request inside line.
    std::vsnprintf(line, bufferSize < sizeof(line) ? bufferSize : sizeof(line), format, args);
    va_end(args);
    AppendLine(line);
}

struct UtcStamp {
    int month, day, year, hour, minute, second;
};

UtcStamp NowUtc() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    // tm counts months from 0 and years from 1900: January 2024 arrives as 0 and 124 and leaves as
    // 1 and 2024.
    return {tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

} // namespace

void DebugMessage(const char* text) {
    FormatAndAppend(kLineBufferSize, "Debug Message:  %s", text ? text : "");
}

const char* DebugError(const char* text) {
    FormatAndAppend(kLineBufferSize, "*DEBUG ERROR: *** %s ***", text ? text : "");
    return text;
}

void RawDebugMessage(const char* text) {
    AppendLine(text ? text : "");
}

void _AssertMsg(const char* sourceFile, int line) {
    FormatAndAppend(kShortLineBufferSize, "ASSERT ERROR in file %s at line %d.", sourceFile ? sourceFile : "", line);
}

void _RunMark(const char* sourceFile, int line) {
    FormatAndAppend(kShortLineBufferSize, "Run mark in file %s at line %d.", sourceFile ? sourceFile : "", line);
}

// The stamp stands after the text and shares DebugMessage's 255-character limit with it. Its
// fields are not padded, so seven minutes past nine reads 9:7.
void TimestampedDebugMessage(const char* text) {
    UtcStamp t = NowUtc();
    char message[kMessageBufferSize];
    std::snprintf(message, sizeof(message), "%s [Timestamp: %d-%d-%d %d:%d:%d]", text ? text : "", t.month, t.day,
                  t.year, t.hour, t.minute, t.second);
    DebugMessage(message);
}

void DebugMessageF(const char* format, ...) {
    char message[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    DebugMessage(message);
}

void DebugErrorF(const char* format, ...) {
    char message[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    DebugError(message);
}

void DebugTrace(const char* format, ...) {
    // The environment is read once, at the first call; changing the variable later has no effect.
    static const bool enabled = [] {
        const char* value = std::getenv("ORVANE_TRACE");
        return value && std::strcmp(value, "1") == 0;
    }();
    if (!enabled)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

int AppendFileToStream(std::FILE* stream, const char* fileName) {
    std::FILE* source = std::fopen(fileName, "rb");
    if (!source)
        return 0;
    char buffer[4096];
    size_t n;
    // fread's count lets the last, shorter block be copied exactly: 10000 bytes go as 4096, 4096
    // and 1808.
    while ((n = std::fread(buffer, 1, sizeof(buffer), source)) > 0)
        std::fwrite(buffer, 1, n, stream);
    std::fclose(source);
    return 1;
}

int WINAPIQMSSaveState(const char* fileName, void* /*exceptionInformation*/) {
    UtcStamp t = NowUtc();
    char stamp[96];
    std::snprintf(stamp, sizeof(stamp), "Timestamp: %d-%d-%d %d:%d:%d", t.month, t.day, t.year, t.hour, t.minute,
                  t.second);
    // A copy of its own, because SetDebugLogPath may replace the text behind the returned pointer.
    const std::string logPath = QueryDebugLogPath();

    // Append mode collects the reports of repeated calls in one file, while test.ser is opened
    // with "w" and keeps just the latest.
    std::FILE* report = fileName ? std::fopen(fileName, "a") : nullptr;
    std::FILE* serial = nullptr;
    if (report) {
        std::fprintf(report, "Debug.err info follows\n%s\n", stamp);
        AppendFileToStream(report, logPath.c_str());
        std::fclose(report);
        serial = std::fopen("test.ser", "w");
        if (serial) {
            std::fprintf(serial, "%s\n", stamp);
            AppendFileToStream(serial, logPath.c_str());
        }
    } else {
        DebugMessage("SmartException failed to open file.");
        serial = std::fopen("test.ser", "w");
        if (serial)
            std::fprintf(serial, "%s\nSmartException failed to open file.", stamp);
    }
    if (serial)
        std::fclose(serial);
    return 1;
}

void SetDebugLogPath(const char* path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.path = path ? path : "debug.err";
}

const char* QueryDebugLogPath() {
    // The returned text stays valid until the next SetDebugLogPath.
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.path.c_str();
}
