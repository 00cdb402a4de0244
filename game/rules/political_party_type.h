#pragma once
// One political party ("POLITICALPARTY" records of "Data\*.PARTY"): names, logo, colour, the
// party that opposes it, and per ability code the bonus it gives while it rules and the penalty
// it costs otherwise. Seats, votes and logos are indexed by its id.
#include <cstdint>
#include <string>

#include "engine/core/list_node.h"
#include "game/rules/ability_code.h"
#include "game/rules/rule_record.h"

// Party ids index the senate's seat and vote tables of 50 parties; a larger id in a rule file is
// refused.
inline constexpr int32_t kMaxPartyID = 49;

class classPoliticalPartyType : public ListNode, public RuleRecord {
public:
    static constexpr int32_t kNameSize = 50;
    static constexpr int32_t kDescriptionSize = 999;

    int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) override;
    int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) override;
    int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) override;
    int32_t SetTextStat(int32_t fieldCode, const char* text) override;

    int32_t QueryID() const { return id; }
    const char* QueryRecordName() const { return name; }
    const char* QueryName() const { return displayName; }
    const char* QueryModel() const { return model; }
    classPoliticalPartyType* QueryNext() const { return static_cast<classPoliticalPartyType*>(next_); }
    int32_t QueryOpposingParty() const { return opposingPartyId; }
    // Red in bits 0-7, green in 8-15, blue in 16-23.
    uint32_t QueryColor() const { return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16; }
    int32_t QueryBonus(int32_t code) const { return code >= 0 && code < kAbilityCount ? bonuses[code] : 0; }
    int32_t QueryPenalty(int32_t code) const { return code >= 0 && code < kAbilityCount ? penalties[code] : 0; }
    int HasName(const char* text) const;
    // The logo's picture for a logo name in one of its sizes ("Large", "Small"); empty for a name
    // that could leave the logo folder.
    static std::string LogoPath(const char* logo, const char* size);

    char name[kNameSize] = {};
    char displayName[kNameSize] = {};
    char description[kDescriptionSize] = {};
    char opposingPartyName[kNameSize] = {};
    char model[kNameSize] = {};
    int32_t bonuses[kAbilityCount] = {};
    int32_t penalties[kAbilityCount] = {};
    int32_t currentAbility = -1;
    int32_t id = 0;
    int32_t opposingPartyId = -1;
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};
