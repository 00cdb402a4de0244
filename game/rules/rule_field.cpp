/*
 * Guards what rule files put into record fields and reports what it alters or refuses. A null text
 * empties the field, and a missing or zero-sized field is left alone without a report. The meaning
 * of 1 differs: a range check gives it for success, the two refusals for failure.
 */
#include "game/rules/rule_field.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "game/rules/script_error.h"

void CopyRuleText(char* field, size_t size, const char* text, const char* label) {
    if (!field || size == 0)
        return;
    const char* source = text ? text : "";
    SafeStrNCpy(field, source, size);
    const size_t length = std::strlen(source);
    if (length >= size) {
        char message[200];
        // One place goes to the terminator: 12 characters for a field of 10 are reported as cut to
        // 9.
        std::snprintf(message, sizeof(message), "Text of %s is %zu characters long; cut to %zu", label ? label : "",
                      length, size - 1);
        DPScriptError(message);
    }
}

int RuleValueInRange(const char* label, int64_t value, int64_t minimum, int64_t maximum) {
    if (value >= minimum && value <= maximum)
        return 1;
    char message[200];
    std::snprintf(message, sizeof(message), "Value %" PRId64 " of %s refused, it must be %" PRId64 " to %" PRId64,
                  value, label ? label : "", minimum, maximum);
    DPScriptError(message);
    return 0;
}

int32_t RefuseRuleStat(const char* message) {
    DebugError(message);
    return 1;
}

int32_t RefuseRuleStatQuietly(const char* message) {
    DebugMessage(message);
    return 1;
}
