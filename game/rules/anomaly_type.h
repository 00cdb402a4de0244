#pragma once
// One kind of anomaly ("ANOMOLY" records of "Data\*.ANOMALY"): the picture and text of its
// survey message, its graphic class, and the effect a survey has with its quantity and power.
// The database keeps up to kMaxAnomalyTypes; the id is the table slot.
#include <cstdint>

#include "game/rules/rule_record.h"

inline constexpr int32_t kMaxAnomalyTypes = 3375;
// Graphic classes are the digits 0 to 9.
inline constexpr int32_t kAnomalyGraphicClasses = 10;

enum AnomalyEffect : uint32_t {
    kAnomalyMoney = 0,
    kAnomalyNothing = 1,
    kAnomalyPopulation = 2,
    kAnomalyResearch = 3,
    kAnomalyColony = 4,
    kAnomalyFreeShip = 5,
    kAnomalyShipBonus = 6,
    kAnomalyNothingToo = 7,
    kAnomalyRelocation = 8,
    kAnomalyPlanetQuality = 9,
    kAnomalyRelocatedFlag = 10,
    kAnomalyAbility = 11,
};

class classAnomalyType : public RuleRecord {
public:
    static constexpr int32_t kImageSize = 255;
    static constexpr int32_t kShortSize = 50;
    static constexpr int32_t kDescriptionSize = 256;

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    const char* QueryName() const { return name; }
    uint32_t QueryID() const { return id; }
    uint32_t QueryType() const { return type; }
    const char* QueryImage() const { return image; }
    const char* QueryDescription() const { return description; }
    // The graphic class the model names: 0 to 9 (0 when the model is empty).
    int32_t QueryGraphicClass() const;

    int16_t small[2] = {-1, -1};
    char image[kImageSize] = {};
    char title[kShortSize] = {};
    char description[kDescriptionSize] = {};
    char unusedText[kShortSize] = {};
    char model[kShortSize] = {};
    uint32_t anomalyClass = 0;
    int32_t quantity = 100;
    uint32_t type = 0;
    uint32_t commonness = 1;
    float power = 100.0f;
    char name[kShortSize] = {};
    uint32_t id = 0;
};
