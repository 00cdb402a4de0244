/*
 * Fills an improvement from its rule record, one numeric code per field. Most numbers are stored
 * as given; the ability type, wonder index, technology id and cost are checked first and keep
 * their old value when out of range. The kind decides how large the wonder index may be, and the
 * two may arrive in either order, so both setters check the pair. A required technology given by
 * name is looked up in the database, so the technologies must be loaded before the improvements
 * that name them.
 */
#include "game/rules/improvement_type.h"

#include <cstdio>
#include <cstring>

#include "game/rules/ability_code.h"
#include "game/rules/rule_field.h"
#include "game/rules/script_error.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

namespace {

// The position is the kind's number: "Wonder" is stored as 2. Reordering the texts would change
// the kind of every improvement read.
constexpr const char* kKindTexts[] = {"Normal", "Achievement", "Wonder", "TradeGood"};

// The wonder index must fit the flag table of the improvement's kind.
int32_t WonderLimit(int32_t kind) {
    return kind == kImprovementTradeGood ? kTradeGoodFlagCount - 1 : kWonderFlagCount - 1;
}

} // namespace

classImprovementType::classImprovementType(TypeDatabase* database) : database_(database) {}

int classImprovementType::HasName(const char* text) const {
    // Matches either the record's name or the displayed one, exactly and with case; a null text
    // matches neither.
    return text && (std::strcmp(text, recordName) == 0 || std::strcmp(text, name) == 0);
}

int32_t classImprovementType::SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t) {
    const int32_t value = values[0];
    switch (fieldCode) {
    case 2:
        manufacturingBonus = value;
        return 0;
    case 3:
        moraleBonus = value;
        return 0;
    case 4:
        economicBonus = value;
        return 0;
    case 5:
        prestigeBonus = value;
        return 0;
    case 6:
        planetaryDefenseBonus = value;
        return 0;
    case 7:
        starshipQualityBonus = value;
        return 0;
    case 8:
        researchBonus = value;
        return 0;
    case 14:
        maintenance = value;
        return 0;
    case 15:
        planetaryQualityBonus = value;
        return 0;
    case 16:
        if (RuleValueInRange("AbilityType", value, 0, kAbilityCount - 1))
            abilityType = value;
        return 0;
    case 17:
        abilityAmount = value;
        return 0;
    case 18:
        // Checked against the kind read so far. If the kind comes later, code 9 checks the index
        // again.
        if (RuleValueInRange("ID", value, 0, WonderLimit(kind)))
            wonderIndex = value;
        return 0;
    case 20:
        influenceResistance = value;
        return 0;
    case 21:
        aiValue = value;
        return 0;
    default:
        return RefuseRuleStat("Unknown long improvement stat");
    }
}

int32_t classImprovementType::SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t) {
    const uint32_t value = values[0];
    switch (fieldCode) {
    case 11:
        // Only the range is checked, so the technology need not be loaded yet, unlike with code
        // 10.
        if (RuleValueInRange("Tech_Requirement_ID", value, 0, kMaxTechID))
            techRequirement = static_cast<int32_t>(value);
        return 0;
    case 12:
        // The upper limit keeps the cast from going negative: 3000000000 is refused.
        if (RuleValueInRange("Cost", value, 0, INT32_MAX))
            cost = static_cast<int32_t>(value);
        return 0;
    default:
        return RefuseRuleStat("Unknown unsigned long improvement stat");
    }
}

int32_t classImprovementType::SetRealStat(int32_t, const float*, int32_t) {
    return 0;
}

int32_t classImprovementType::SetTextStat(int32_t fieldCode, const char* text) {
    switch (fieldCode) {
    case 0:
        CopyRuleText(name, text, "Name");
        return 0;
    case 1:
        CopyRuleText(model, text, "Model");
        return 0;
    case 9:
        for (int32_t k = 0; k < 4; ++k) {
            if (std::strcmp(text, kKindTexts[k]) != 0)
                continue;
            // A trade good's index reaches a smaller table than a wonder's.
            if (!RuleValueInRange("ID of this kind", wonderIndex, 0, WonderLimit(k)))
                wonderIndex = 0;
            // Set after the index check, which used the new kind's limit rather than the old one.
            kind = k;
        }
        return 0;
    case 10: {
        // Without a database the name counts as not found, which is reported, and the requirement
        // keeps its earlier value.
        const classTechType* tech = database_ ? database_->FindTechByName(text) : nullptr;
        if (tech) {
            techRequirement = tech->id;
        } else {
            char message[200];
            std::snprintf(message, sizeof(message), "Unable to find required tech %.60s for improvement %s.", text,
                          recordName);
            DPScriptError(message);
        }
        return 0;
    }
    case 13:
        if (std::strcmp(text, "Omega") == 0)
            flags |= kImprovementOmega;
        return 0;
    case 19:
        CopyRuleText(description, text, "Description");
        return 0;
    default:
        return RefuseRuleStat("Unknown string improvement stat");
    }
}
