/*
 * Holds one technology while its record is read and answers cost and icon queries afterwards.
 * Values arrive as a field code plus data, and the setter for that value type checks them and
 * stores them in a field. Prerequisites share one set of slots whether they come by id or by name.
 * A name that matches no technology yet is handed to the database, which adds its id through
 * AddRequirement once the target can be found.
 */
#include "game/rules/tech_type.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "game/rules/rule_field.h"
#include "game/rules/type_database.h"

classTechType::classTechType(TypeDatabase* database) : database_(database) {}

// -1 marks a free slot, so a stored id must never be -1. Slots fill from the front, and a repeated
// id takes a second slot.
int32_t classTechType::FreeSlot() const {
    for (int32_t slot = 0; slot < kRequirementSlots; ++slot) {
        if (requirements[slot] == -1)
            return slot;
    }
    return -1;
}

int32_t classTechType::AddRequirement(int32_t techId) {
    const int32_t slot = FreeSlot();
    if (slot < 0) {
        DebugErrorF("Too many tech requirements for tech %s.  Unable add ID %d.", recordName, static_cast<int>(techId));
        return -1;
    }
    requirements[slot] = techId;
    return slot;
}

int classTechType::HasRequirement(int32_t techId) const {
    return std::find(std::begin(requirements), std::end(requirements), techId) != std::end(requirements);
}

// Scales the cost by galaxy size, then by progress, capped at twice the base cost. The divisor d
// truncates to 3, so p is 66 for 1 to 5 sectors a side and 100 from 6 up. With cost 100, 6 sectors
// and 20 researched, f is 100 and g is 130; from 67 researched on, the cap of 200 holds.
int32_t classTechType::ResearchCost(int32_t cost, int32_t sectorsPerSide, int32_t researched) {
    const int32_t d = static_cast<int32_t>(std::pow(576.0, 0.2));
    const double side = sectorsPerSide;
    const int32_t e = static_cast<int32_t>(std::pow(side * side + 10.0, 0.3));
    const int32_t p = std::min(d, e) * 100 / d;
    const int64_t f = static_cast<int64_t>(cost) * p / 100;
    const int64_t g = static_cast<int64_t>(static_cast<double>(f) + static_cast<double>(f) * 1.5 * researched / 100.0);
    const int64_t ceiling = 2 * static_cast<int64_t>(cost);
    return static_cast<int32_t>(std::clamp<int64_t>(g > ceiling ? ceiling : g, INT32_MIN, INT32_MAX));
}

int32_t classTechType::QueryResearchCost(int32_t sectorsPerSide, int32_t researched) const {
    return ResearchCost(researchCost, sectorsPerSide, researched);
}

void classTechType::QueryIconName(char* out, int32_t size) const {
    if (out && size > 0)
        std::snprintf(out, static_cast<size_t>(size), "ResearchS%02lu", static_cast<unsigned long>(category));
}

// Signed and real values are dropped with a result of 0 for any code, unlike unknown unsigned and
// text codes, which go to RefuseRuleStat.
int32_t classTechType::SetSignedStat(int32_t, const int32_t*, int32_t) {
    return 0;
}

int32_t classTechType::SetRealStat(int32_t, const float*, int32_t) {
    return 0;
}

// Only the first value is used, and it is read before the code is examined, so the caller must
// supply at least one.
int32_t classTechType::SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t) {
    const uint32_t value = values[0];
    switch (fieldCode) {
    case 3:
        if (RuleValueInRange("Tech_Requirement_ID", value, 0, kMaxTechID))
            AddRequirement(static_cast<int32_t>(value));
        return 0;
    case 4:
        // Half of INT32_MAX is the limit because ResearchCost may double the cost: 2 * 1073741823
        // still fits in 32 bits.
        if (RuleValueInRange("Research_Cost", value, 0, INT32_MAX / 2))
            researchCost = static_cast<int32_t>(value);
        return 0;
    case 6:
        // The id is the record's slot in the database; the header's id already placed it.
        if (value != static_cast<uint32_t>(id))
            RuleValueInRange("ID (it must match the record's header)", value, id, id);
        return 0;
    case 7:
        if (RuleValueInRange("Tech_Category", value, 0, 99))
            category = static_cast<int32_t>(value);
        return 0;
    case 12:
        if (RuleValueInRange("Alignment_Category", value, 0, 100))
            alignmentCategory = static_cast<int32_t>(value);
        return 0;
    case 13:
        if (RuleValueInRange("AI", value, 0, INT32_MAX))
            aiValue = static_cast<int32_t>(value);
        return 0;
    default:
        return RefuseRuleStat("Unknown unsigned long tech stat");
    }
}

int32_t classTechType::SetTextStat(int32_t fieldCode, const char* text) {
    switch (fieldCode) {
    case 0:
        CopyRuleText(name, text, "Name");
        return 0;
    case 1:
        CopyRuleText(model, text, "Model");
        return 0;
    case 2: {
        // Finds only technologies already read. Otherwise the name is queued under this record's
        // id, so the id must be set before any text stat arrives.
        const classTechType* tech = database_ ? database_->FindTechByName(text) : nullptr;
        if (!tech) {
            if (database_)
                database_->DeferTechRequirement(id, text);
            return 0;
        }
        const int32_t slot = FreeSlot();
        if (slot < 0)
            DebugErrorF("Too many tech requirements for tech %s.  Unable add %.60s.", recordName, text);
        else
            requirements[slot] = tech->id;
        return 0;
    }
    case 5:
        description = text;
        return 0;
    case 10: {
        const int32_t code = FindAbilityCode(text);
        // An unknown ability name gives a negative code and is skipped; a known one is assigned,
        // not added to an earlier value.
        if (code >= 0)
            abilities[code] = QueryTechAbilityValue(code);
        return 0;
    }
    case 11:
        overview = text;
        return 0;
    default:
        return RefuseRuleStat("Unknown string tech stat");
    }
}
