#pragma once
// One question the United Planets council can put ("UPISSUE" records): the question and up to
// six answers with their values, the kind (the law slot the outcome sets), the effect's
// parameters and how computer members vote. The database keeps up to kMaxUPIssueTypes; the
// council window reads the fields directly.
#include <cstdint>

#include "game/rules/rule_record.h"

inline constexpr int32_t kMaxUPIssueTypes = 500;
// The galaxy's law slots; an issue's kind indexes them.
inline constexpr int32_t kLawSlotCount = 110;
// The kind whose Value01 names the ability it raises.
inline constexpr uint32_t kUPIssueRaisesAbility = 8;

class classUPIssueType : public RuleRecord {
public:
    static constexpr int32_t kQuestionSize = 999;
    static constexpr int32_t kTextSize = 250;
    static constexpr int32_t kOptionCount = 6;

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    char question[kQuestionSize] = {};
    char subQuestion[kTextSize] = {};
    char options[kOptionCount][kTextSize] = {};
    uint32_t kind = 0;
    uint32_t appliesTo = 0;
    uint32_t optionValues[kOptionCount] = {};
    uint32_t values[4] = {};
    uint32_t aiVoteRule = 0;
    uint32_t prerequisite = 0;
    uint32_t probability = 0;
    uint32_t yearsInEffect = 0;
    int32_t questionItems[4] = {};
};
