#pragma once
// One random event from the "EVENT" records: a story, a picture and three choices (good,
// neutral, evil), each with the target it changes and the range of its amount. The database
// keeps up to kMaxEventTypes; the random-event window reads the fields directly.
#include <cstdint>

#include "game/rules/rule_record.h"

inline constexpr int32_t kMaxEventTypes = 1000;

// Target codes of the attribute fields outside the ten planet modifiers.
inline constexpr uint32_t kEventTargetAbilityBase = 100;
inline constexpr uint32_t kEventTargetTreasury = 200;

class classEventType : public RuleRecord {
public:
    static constexpr int32_t kTitleSize = 500;
    static constexpr int32_t kDescriptionSize = 999;
    static constexpr int32_t kOptionSize = 500;
    static constexpr int32_t kImageSize = 255;

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    // The amounts of the three choices, each drawn from the engine's generator (nothing is drawn
    // for a value of 0): good is a cost, evil a gain, neutral no greater than the evil amount.
    int32_t RollEvil() const;
    int32_t RollNeutral(int32_t evilAmount) const;
    int32_t RollGood() const;

    char title[kTitleSize] = {};
    char description[kDescriptionSize] = {};
    char goodOption[kOptionSize] = {};
    char neutralOption[kOptionSize] = {};
    char evilOption[kOptionSize] = {};
    char image[kImageSize] = {};
    uint32_t goodAttribute = 0;
    uint32_t neutralAttribute = 0;
    uint32_t evilAttribute = 0;
    uint32_t probability = 0;
    int32_t goodValue = 0;
    int32_t neutralValue = 0;
    int32_t evilValue = 0;
    int32_t goodPopChange = 0;
    int32_t neutralPopChange = 0;
    int32_t evilPopChange = 0;
    uint32_t eventKind = 0;
    uint32_t moralityWeight = 0;
    int8_t descriptionItems[4] = {};
    int8_t goodOptionItems[2] = {};
    int8_t neutralOptionItems[2] = {};
    int8_t evilOptionItems[2] = {};
};
