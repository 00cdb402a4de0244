#pragma once
// One kind of starbase module ("SBMOD" records of "Data\*.SBMODULE"): names, cost, the
// technologies and the module it requires, and the local ability it adds to ("Mining",
// "AttackAssist", "TerrorStar", ...) with its value. Starbases count their modules by id.
#include <cstdint>
#include <functional>

#include "engine/core/list_node.h"
#include "game/rules/ability_code.h"
#include "game/rules/rule_record.h"

class TypeDatabase;

// Module sets are indexed by module id; a larger id in a rule file is refused.
inline constexpr int32_t kMaxStarbaseModuleID = 999;

class classStarbaseModuleType : public ListNode, public RuleRecord {
public:
    static constexpr int32_t kShortSize = 100;
    static constexpr int32_t kLongSize = 1000;
    static constexpr int32_t kRequiredTechSlots = 10;

    classStarbaseModuleType(const char* name, int32_t id, TypeDatabase* database = nullptr);

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    // Puts the tech id into the first free slot (0 marks a free slot); 0 when all are taken.
    int AddRequiredTech(int32_t techId);
    void SetRequiredModule(int32_t moduleId) { requiredModule = moduleId; }
    // 1 when `knows` (a civilization's HasTech) holds for every required technology; the
    // civilization's side checks first that it exists.
    int IsAvailableTo(const std::function<int(int32_t)>& knows) const;
    // 1 when no module must come first (0 and -1 mean none).
    int HasNoRequiredModule() const { return requiredModule == 0 || requiredModule == -1; }

    const char* QueryName() const { return displayName; }
    const char* QueryRecordName() const { return name; }
    const char* QueryDescription() const { return description; }
    int32_t QueryID() const { return id; }
    uint32_t QueryType() const { return type; }
    const char* QueryAbility() const { return localAbility; }
    int32_t QueryAbilityValue() const { return localAbilityValue; }
    int32_t QueryCost() const { return cost; }
    classStarbaseModuleType* QueryNext() const { return static_cast<classStarbaseModuleType*>(next_); }

    char displayName[kShortSize] = {};
    char name[kLongSize] = {};
    char description[kLongSize] = {};
    char model[kShortSize] = {};
    char abilityText[kShortSize] = {};
    char localAbility[kShortSize] = {};
    uint32_t moduleSize = 0;
    uint32_t type = 0;
    int32_t id = -1;
    int32_t cost = 0;
    int32_t requiredTechs[kRequiredTechSlots] = {};
    int32_t requiredModule = 0;
    int32_t abilityValues[kAbilityCount] = {};
    int32_t localAbilityValue = 0;

private:
    TypeDatabase* database_;
};
