#pragma once
// A requirement by name that could not be resolved when its record was read: the target is
// found by name once every file of the kinds it may name has been read.
#include <cstdint>

#include "engine/core/list_node.h"

class classTypeRequirement : public ListNode {
public:
    static constexpr int32_t kNameSize = 40;

    classTypeRequirement(int32_t ownerId, const char* name);

    int32_t QueryRequiredID() const { return requiredId_; }
    const char* QueryName() const { return name_; }
    int32_t QueryOwnerID() const { return ownerId_; }
    classTypeRequirement* QueryNextRequirement() const { return static_cast<classTypeRequirement*>(next_); }

private:
    int32_t requiredId_ = -1;
    char name_[kNameSize];
    int32_t ownerId_;
};
