#include "game/rules/type_requirement.h"

#include "engine/core/string_utils.h"

classTypeRequirement::classTypeRequirement(int32_t ownerId, const char* name) : ownerId_(ownerId) {
    SafeStrNCpy(name_, name, sizeof(name_));
}
