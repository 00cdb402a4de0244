#pragma once
// One kind of space resource ("RESOURCE" records of "Data\*.RESOURCE"): which empire abilities
// it feeds when mined, its picture and texts. Ids come from the record header.
#include <cstdint>

#include "engine/core/list_node.h"
#include "game/rules/rule_record.h"

// Resource ids are small table indexes; a larger id in a rule file is refused.
inline constexpr int32_t kMaxResourceID = 999;

class classResourceType : public ListNode, public RuleRecord {
public:
    static constexpr int32_t kTextSize = 255;

    classResourceType(const char* name, int32_t id);

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    uint32_t QueryKind() const { return kind; }
    const char* QueryModel() const { return model; }
    int32_t QueryID() const { return id; }
    const char* QueryName() const { return name; }
    const char* QueryImage() const { return image; }
    const char* QueryDescription() const { return description; }
    classResourceType* QueryNext() const { return static_cast<classResourceType*>(next_); }

    uint32_t kind = 0;
    char description[kTextSize] = {};
    char model[kTextSize] = {};
    char name[kTextSize] = {};
    char title[kTextSize] = {};
    char image[kTextSize] = {};
    uint32_t value = 0;
    int32_t id = 0;
};
