#pragma once
// A requirement by name that could not be resolved when its record was read: the target is
// found by name once every file of the kinds it may name has been read. It notes where in which
// script it was named, for the error when no target turns up.
#include <cstdint>

#include "engine/core/list_node.h"
#include "game/rules/script_error.h"

class classTypeRequirement : public ListNode {
public:
    static constexpr int32_t kNameSize = 40;

    // Notes the script and the scanner's position of the moment.
    classTypeRequirement(int32_t ownerId, const char* name);

    int32_t QueryRequiredID() const { return requiredId_; }
    const char* QueryName() const { return name_; }
    int32_t QueryOwnerID() const { return ownerId_; }
    classTypeRequirement* QueryNextRequirement() const { return static_cast<classTypeRequirement*>(next_); }
    // Logs the message as a script error at the place the requirement was named.
    void ReportUnresolved(const char* message) const;

private:
    int32_t requiredId_ = -1;
    char name_[kNameSize];
    int32_t ownerId_;
    char script_[kScriptNameSize] = {};
    int32_t line_ = 0;
    int32_t column_ = 0;
};
