#pragma once
// One planetary improvement from the "IMPROVEMENT" records: bonuses to a colony, cost and
// upkeep, the technology that allows it, its kind (normal, achievement, wonder, trade good) and
// the ability it grants. The database keeps improvements in the order they were read; the index
// is the id.
#include <cstdint>

#include "game/rules/rule_record.h"

class TypeDatabase;

enum ImprovementKind : int32_t {
    kImprovementNormal = 0,
    kImprovementAchievement = 1,
    kImprovementWonder = 2,
    kImprovementTradeGood = 3,
};

// Built flags of wonders and of trade goods, indexed by the improvement's wonder index.
inline constexpr int32_t kWonderFlagCount = 100;
inline constexpr int32_t kTradeGoodFlagCount = 50;

enum ImprovementFlag : uint32_t {
    kImprovementOmega = 0x1,
};

class classImprovementType : public RuleRecord {
public:
    static constexpr int32_t kNameSize = 40;
    static constexpr int32_t kModelSize = 32;
    static constexpr int32_t kDescriptionSize = 255;

    explicit classImprovementType(TypeDatabase* database = nullptr);

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    int32_t QueryID() const { return id; }
    const char* QueryRecordName() const { return recordName; }
    const char* QueryName() const { return name; }
    int32_t QueryCost() const { return cost; }
    int32_t QueryMaintenance() const { return maintenance; }
    int32_t QueryTechRequirement() const { return techRequirement; }
    int HasName(const char* text) const;

    char recordName[kNameSize] = {};
    char name[kNameSize] = {};
    char model[kModelSize] = {};
    int32_t manufacturingBonus = 0;
    int32_t moraleBonus = 0;
    int32_t economicBonus = 0;
    int32_t prestigeBonus = 0;
    int32_t planetaryDefenseBonus = 0;
    int32_t starshipQualityBonus = 0;
    int32_t researchBonus = 0;
    int32_t planetaryQualityBonus = 0;
    int32_t influenceResistance = 0;
    char description[kDescriptionSize] = {};
    int32_t techRequirement = -1;
    int32_t cost = 0;
    int32_t id = -1;
    int32_t kind = kImprovementNormal;
    uint32_t flags = 0;
    int32_t maintenance = 0;
    int32_t abilityType = 0;
    int32_t abilityAmount = 3;
    int32_t wonderIndex = 0;
    int32_t aiValue = 0;

private:
    TypeDatabase* database_;
};
