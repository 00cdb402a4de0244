#pragma once
// The 28 ability codes shared by technologies, improvements, political parties, events and the
// senate: each indexes a civilization's ability tables. Technologies name them by text.
#include <cstdint>

inline constexpr int32_t kAbilityCount = 28;

enum AbilityCode : int32_t {
    kAbilityEconomics = 0,
    kAbilityWeapons = 1,
    kAbilityDefense = 2,
    kAbilitySpeed = 3,
    kAbilityMorale = 4,
    kAbilityPopulationGrowth = 5,
    kAbilitySocialProduction = 6,
    kAbilityMilitaryProduction = 7,
    kAbilityResearch = 8,
    kAbilityInfluence = 9,
    kAbilityTrade = 10,
    kAbilityDiplomacy = 11,
    kAbilityHitpoints = 12,
    kAbilityRepair = 13,
    kAbilitySensors = 14,
    kAbilityEspionage = 15,
    kAbilitySoldiering = 16,
    kAbilityInterestRates = 17,
    kAbilityPlanetQuality = 18,
    kAbilityTradeRoute = 19,
    kAbilityCrime = 20,
    kAbilityCabinet = 21,
    kAbilityRange = 22,
};

// The code a technology's "Ability" text names, or -1 for a text of no ability.
int32_t FindAbilityCode(const char* text);
// What a technology grants for that code: 1 for Sensors and TradeRoute, 10 for the others.
int32_t QueryTechAbilityValue(int32_t code);
// The text of a code (empty for 23 to 27 and for codes out of range).
const char* QueryAbilityText(int32_t code);
