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

char* DPScriptNameField() {
    return gScriptName;
}

void DPScriptError(const char* message) {
    char line[kMessageBufferSize];
    std::snprintf(line, sizeof(line), "**** Script Error **** : %s (L:%d C:%d) - %s", gScriptName,
                  static_cast<int>(DPScanner().QueryLine()), static_cast<int>(DPScanner().QueryColumn()),
                  message ? message : "");
    RawDebugMessage(line);
}
