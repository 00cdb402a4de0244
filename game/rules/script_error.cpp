/*
 * Keeps the name of the current script and writes script errors to the debug log. DPScriptError
 * adds that name and the scanner's present position, then hands over to DPScriptErrorAt, which
 * formats the line from its arguments alone.
 */
#include "game/rules/script_error.h"

#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "game/rules/rule_scanner.h"

namespace {

char gScriptName[kScriptNameSize] = {};
// The shared message buffer of the log's lines.
constexpr size_t kMessageBufferSize = 1200;

} // namespace

void DPSetScriptName(const char* name) {
    SafeStrNCpy(gScriptName, name ? name : "", sizeof(gScriptName));
}

const char* DPQueryScriptName() {
    return gScriptName;
}

// Callers write to the field directly, so they must keep within kScriptNameSize, ending zero
// included.
char* DPScriptNameField() {
    return gScriptName;
}

void DPScriptError(const char* message) {
    DPScriptErrorAt(gScriptName, DPScanner().QueryLine(), DPScanner().QueryColumn(), message);
}

void DPScriptErrorAt(const char* script, int32_t line, int32_t column, const char* message) {
    char text[kMessageBufferSize];
    // A longer message is cut to fit the buffer.
    std::snprintf(text, sizeof(text), "**** Script Error **** : %s (L:%d C:%d) - %s", script ? script : "",
                  static_cast<int>(line), static_cast<int>(column), message ? message : "");
    RawDebugMessage(text);
}
