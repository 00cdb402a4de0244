#pragma once
// The small records a civilization keeps: its personal records and averages, held trade goods,
// leases and tributes, and the entries of its event log.
#include <cstdint>

#include "engine/core/list_node.h"

inline constexpr int32_t kCivTextSize = 255;

// Personal records and running averages shown by the tally screens (819 bytes when saved).
struct CivRecordsBlock {
    int32_t mostPopulousColony = 0;
    int32_t happiestColony = 0;
    int32_t bestDefendedStar = 0;
    int16_t averageApproval = 0;
    int16_t techsResearched = 0;
    int16_t techsAcquired = 0;
    int16_t longestResearch = 0;
    char longestResearchName[kCivTextSize] = {};
    int32_t bestResearchColony = 0;
    int32_t alienShipsDestroyed = 0;
    int32_t ownShipsLost = 0;
    int32_t soldiersKilled = 0;
    int32_t mostPowerfulShipValue = 0;
    char mostPowerfulShipName[kCivTextSize] = {};
    int16_t averageNetIncome = 0;
    int32_t bestNetIncome = 0;
    int16_t bestNetIncomeYear = 0;
    char bestNetIncomeMonth[kCivTextSize] = {};
    int32_t leaseTotal = 0;
    int16_t averageTaxRate = 0;
};
inline constexpr uint32_t kCivRecordsBlockSize = 819;

// A trade good the empire holds (kind 10) or an empty slot (kind 0).
struct TradeGoodRecord {
    static constexpr int32_t kHeld = 10;

    int32_t kind = 0;
    int32_t origin = -1;
    int32_t abilityIndex = -1;
    int32_t abilityBonus = 0;
    int32_t spare = 0;
    char name[kCivTextSize] = "empty";
};

// A financing lease or a tribute agreement.
class LeaseRecord : public ListNode {
public:
    LeaseRecord* QueryNextLease() const { return static_cast<LeaseRecord*>(next_); }

    int32_t months = 0;
    int32_t firstAmount = 0;
    int32_t amount = 0;
    int32_t partner = 0;
};

// One entry of the event log.
struct CivEventEntry {
    int32_t kind = 8;
    char text[kCivTextSize] = {};
    char text2[kCivTextSize] = {};
    int32_t used = 0;
    int32_t place = -1;
    int32_t age = 0;
    char picture[kCivTextSize] = {};
    float positionX = -1.0f;
    float positionY = -1.0f;
    int32_t positionType = 0;
};
