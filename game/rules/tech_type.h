#pragma once
// One technology from the "TECH" records: names, up to ten prerequisites, research cost, the
// abilities it grants, its icon category and texts. The database keeps technologies in a sparse
// array indexed by their explicit ids.
#include <cstdint>
#include <string>

#include "game/rules/ability_code.h"
#include "game/rules/rule_record.h"

class TypeDatabase;

// Technology ids index a table; a larger id in a rule file is refused.
inline constexpr int32_t kMaxTechID = 4095;

class classTechType : public RuleRecord {
public:
    static constexpr int32_t kNameSize = 40;
    static constexpr int32_t kModelSize = 32;
    static constexpr int32_t kRequirementSlots = 10;

    explicit classTechType(TypeDatabase* database = nullptr);

    // The slot the id went into, or -1 (logged) when all ten are taken.
    int32_t AddRequirement(int32_t techId);
    int HasRequirement(int32_t techId) const;
    // The research cost in a galaxy of that many sectors a side, for a player who has already
    // researched `researched` technologies.
    int32_t QueryResearchCost(int32_t sectorsPerSide, int32_t researched) const;
    static int32_t ResearchCost(int32_t cost, int32_t sectorsPerSide, int32_t researched);
    // Name of the research icon sprite of the category ("ResearchS03"), into `out` of `size`.
    void QueryIconName(char* out, int32_t size) const;

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    int32_t QueryID() const { return id; }
    const char* QueryRecordName() const { return recordName; }
    const char* QueryName() const { return name; }
    const char* QueryDescription() const { return description.c_str(); }
    const char* QueryOverview() const { return overview.c_str(); }
    int32_t QueryPrerequisite(int32_t slot) const {
        return slot >= 0 && slot < kRequirementSlots ? requirements[slot] : -1;
    }
    int32_t QueryAbility(int32_t code) const { return code >= 0 && code < kAbilityCount ? abilities[code] : 0; }

    char recordName[kNameSize] = {};
    char name[kNameSize] = {};
    char model[kModelSize] = {};
    int32_t id = -1;
    int32_t requirements[kRequirementSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t researchCost = 0;
    std::string description;
    int32_t category = 0;
    int32_t aiValue = 3;
    int32_t abilities[kAbilityCount] = {};
    std::string overview;
    int32_t alignmentCategory = 50;

private:
    int32_t FreeSlot() const;
    TypeDatabase* database_;
};
