/*
 * Builds a resource from its record header and fills the rest from numbered rule fields. The
 * constructor sets name and id, which the setters leave alone; unsigned and text fields supply the
 * other members. Signed and real values have no field here and are refused.
 */
#include "game/rules/resource_type.h"

#include "engine/core/string_utils.h"
#include "game/rules/rule_field.h"

classResourceType::classResourceType(const char* recordName, int32_t recordId) : id(recordId) {
    // The buffer size limits the copy, so a long header name cannot run past the array.
    SafeStrNCpy(name, recordName, sizeof(name));
}

int32_t classResourceType::SetSignedStat(int32_t, const int32_t*, int32_t) {
    return RefuseRuleStatQuietly("Unknown long resource stat.");
}

int32_t classResourceType::SetRealStat(int32_t, const float*, int32_t) {
    return RefuseRuleStatQuietly("Unknown float Resource stat.");
}

int32_t classResourceType::SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t) {
    // The value is read inside the known cases, so an unknown code is refused without touching the
    // array.
    switch (fieldCode) {
    case 4:
        kind = values[0];
        return 0;
    case 3:
        value = values[0];
        return 0;
    default:
        return RefuseRuleStatQuietly("Unknown ulong resource stat.");
    }
}

int32_t classResourceType::SetTextStat(int32_t fieldCode, const char* text) {
    switch (fieldCode) {
    case 1:
        CopyRuleText(model, text, "Model");
        return 0;
    case 2:
        CopyRuleText(description, text, "Description");
        return 0;
    case 6:
        CopyRuleText(title, text, "Title");
        return 0;
    case 7:
        CopyRuleText(image, text, "Image");
        return 0;
    default:
        // "Name" among them: the name comes from the record header.
        return RefuseRuleStatQuietly("Unknown string resource stat.");
    }
}
