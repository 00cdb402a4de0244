/*
 * Fills a political party from numbered rule fields and offers name matching and logo lookup.
 * Bonuses and penalties arrive in two steps: an unsigned field chooses an ability and stores it in
 * currentAbility, then a signed field writes the amount for that ability. The order of the fields
 * in a record therefore matters. The opposing party is stored here by name, and opposingPartyId is
 * left untouched.
 */
#include "game/rules/political_party_type.h"

#include <cstdio>
#include <cstring>

#include "engine/core/text_formatter.h"
#include "game/rules/art_catalogue.h"
#include "game/rules/rule_field.h"

// Refuses a null or empty name and one holding a slash, a backslash or two dots in a row, so "a/b"
// gives an empty string.
std::string classPoliticalPartyType::LogoPath(const char* logo, const char* size) {
    if (!logo || !*logo || std::strchr(logo, '/') || std::strchr(logo, '\\') || std::strstr(logo, ".."))
        return {};
    return art::Name(art::kPartyLogo, logo, size);
}

// Matches the record name or the display name exactly, including case; null matches neither.
int classPoliticalPartyType::HasName(const char* text) const {
    return text && (std::strcmp(text, name) == 0 || std::strcmp(text, displayName) == 0);
}

int32_t classPoliticalPartyType::SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t) {
    if (fieldCode != 6 && fieldCode != 8)
        return RefuseRuleStat("Unknown long upissue stat");
    // Values name no ability until a BonusType or PenaltyType has chosen one.
    if (currentAbility >= 0 && currentAbility < kAbilityCount)
        (fieldCode == 6 ? bonuses : penalties)[currentAbility] = values[0];
    return 0;
}

int32_t classPoliticalPartyType::SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t) {
    const uint32_t value = values[0];
    switch (fieldCode) {
    case 5:
    case 7:
        // A code out of range leaves no ability chosen, so its values are not stored.
        currentAbility = RuleValueInRange(fieldCode == 5 ? "BonusType" : "PenaltyType", value, 0, kAbilityCount - 1)
                             ? static_cast<int32_t>(value)
                             : -1;
        return 0;
    case 9:
        // A refused ID keeps the previous one, and the setter still returns 0.
        if (RuleValueInRange("ID", value, 0, kMaxPartyID))
            id = static_cast<int32_t>(value);
        return 0;
    case 10:
        // Stored whole; QueryColor keeps the low 8 bits, so 300 shows as 44.
        red = value;
        return 0;
    case 11:
        green = value;
        return 0;
    case 12:
        blue = value;
        return 0;
    default:
        return RefuseRuleStat("Unknown unsigned long upissue stat");
    }
}

int32_t classPoliticalPartyType::SetRealStat(int32_t, const float*, int32_t) {
    return RefuseRuleStat("Unknown float event stat");
}

int32_t classPoliticalPartyType::SetTextStat(int32_t fieldCode, const char* text) {
    switch (fieldCode) {
    case 0:
        CopyRuleText(name, text, "Name");
        return 0;
    case 1:
        CopyRuleText(displayName, text, "DisplayName");
        return 0;
    case 2:
        CopyRuleText(description, text, "Description");
        return 0;
    case 3:
        CopyRuleText(model, text, "Model");
        return 0;
    case 4:
        CopyRuleText(opposingPartyName, text, "OpposingParty");
        return 0;
    default: {
        char message[100];
        std::snprintf(message, sizeof(message), "Unknown space upissue type stat: %d", static_cast<int>(fieldCode));
        return RefuseRuleStat(message);
    }
    }
}
