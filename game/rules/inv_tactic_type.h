#pragma once
// One ground-invasion tactic ("INVTACTIC" records): its names and texts, the money it costs,
// the kind and range of its bonus and the ranges of the losses it inflicts on the invaded star.
// The database keeps up to kMaxInvTacticTypes; the invasion screen reads the fields directly.
#include <cstdint>

#include "game/rules/rule_record.h"

inline constexpr int32_t kMaxInvTacticTypes = 100;

enum InvTacticBonus : uint32_t {
    kTacticNoBonus = 0,
    kTacticAttackerStrength1 = 1,
    kTacticAttackerStrength2 = 2,
    kTacticDefenderWeakness1 = 3,
    kTacticDefenderWeakness2 = 4,
    kTacticTurnUnhappy = 5,
};

class classInvTacticType : public RuleRecord {
public:
    static constexpr int32_t kTextSize = 100;
    static constexpr int32_t kDescriptionSize = 1000;

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    // A percentage rolled as min + rand() % (max - min). A range whose maximum is 0 gives 0 and
    // draws nothing; one whose maximum is not above its minimum has no room to roll and gives the
    // minimum, also without drawing.
    static uint32_t RollPercent(uint32_t minimum, uint32_t maximum);
    // An empty bonus range gives no bonus at all, not its minimum.
    uint32_t RollBonus() const { return bonusMax > bonusMin ? RollPercent(bonusMin, bonusMax) : 0; }
    uint32_t RollPlanetQualityPenalty() const { return RollPercent(qualityPenaltyMin, qualityPenaltyMax); }
    uint32_t RollInfluencePenalty() const { return RollPercent(influencePenaltyMin, influencePenaltyMax); }
    uint32_t RollImprovementPenalty() const { return RollPercent(improvementPenaltyMin, improvementPenaltyMax); }

    char name[kTextSize] = {};
    char displayName[kTextSize] = {};
    char description[kDescriptionSize] = {};
    char image[kTextSize] = {};
    char techRequirement[kTextSize] = {};
    uint32_t cost = 0;
    uint32_t luckFactor = 0;
    uint32_t prerequirement = 0;
    uint32_t prerequirementValue = 0;
    uint32_t bonusKind = 0;
    uint32_t bonusMin = 0;
    uint32_t bonusMax = 0;
    uint32_t qualityPenaltyMin = 0;
    uint32_t qualityPenaltyMax = 0;
    uint32_t influencePenaltyMin = 0;
    uint32_t influencePenaltyMax = 0;
    uint32_t improvementPenaltyMin = 0;
    uint32_t improvementPenaltyMax = 0;
};
