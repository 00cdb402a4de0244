/*
 * Copies the requirement's name, script and scanner position at construction, so that
 * ReportUnresolved can still point at that place after the scanner has moved on.
 */
#include "game/rules/type_requirement.h"

#include "engine/core/string_utils.h"
#include "game/rules/rule_scanner.h"

classTypeRequirement::classTypeRequirement(int32_t ownerId, const char* name)
    : ownerId_(ownerId), line_(DPScanner().QueryLine()), column_(DPScanner().QueryColumn()) {
    SafeStrNCpy(name_, name, sizeof(name_));
    SafeStrNCpy(script_, DPQueryScriptName(), sizeof(script_));
}

void classTypeRequirement::ReportUnresolved(const char* message) const {
    DPScriptErrorAt(script_, line_, column_, message);
}
