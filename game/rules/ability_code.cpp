/*
 * Translates between ability codes and their texts through one table indexed by the code, so the
 * order of its entries must follow the AbilityCode enum. The table ends at code 22; the codes
 * above it get the value 0 and an empty text.
 */
#include "game/rules/ability_code.h"

#include <cstring>

namespace {

constexpr const char* kAbilityTexts[] = {
    "Economics",
    "Weapons",
    "Defense",
    "Speed",
    "Morale",
    "PopulationGrowth",
    "SocialProduction",
    "MilitaryProduction",
    "Research",
    "Influence",
    "Trade",
    "Diplomacy",
    "Hitpoints",
    "Repair",
    "Sensors",
    "Espionage",
    "Soldiering",
    "InterestRates",
    "PlanetQuality",
    "TradeRoute",
    "Crime",
    "Cabinet",
    "Range",
};
constexpr int32_t kNamedAbilities = static_cast<int32_t>(sizeof(kAbilityTexts) / sizeof(kAbilityTexts[0]));

} // namespace

int32_t FindAbilityCode(const char* text) {
    if (!text)
        return -1;
    for (int32_t code = 0; code < kNamedAbilities; ++code) {
        // The match is exact, case included: "TradeRoute" gives 19, "traderoute" gives -1.
        if (std::strcmp(kAbilityTexts[code], text) == 0)
            return code;
    }
    return -1;
}

int32_t QueryTechAbilityValue(int32_t code) {
    if (code < 0 || code >= kNamedAbilities)
        return 0;
    return code == kAbilitySensors || code == kAbilityTradeRoute ? 1 : 10;
}

const char* QueryAbilityText(int32_t code) {
    return code >= 0 && code < kNamedAbilities ? kAbilityTexts[code] : "";
}
