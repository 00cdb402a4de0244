/*
 * Fills an invasion tactic from numbered rule fields and turns its stored ranges into random
 * rolls. Text codes 0 to 4 go into fixed-size buffers and unsigned codes between 10 and 30 into
 * number fields, while signed and real values have no field here and are refused. A setter returns
 * 0 once it has handled a field, otherwise the result of RefuseRuleStat. The header's roll methods
 * later hand the stored minimum and maximum pairs to RollPercent.
 */
#include "game/rules/inv_tactic_type.h"

#include <cstdio>

#include "engine/core/random.h"
#include "game/rules/rule_field.h"

uint32_t classInvTacticType::RollPercent(uint32_t minimum, uint32_t maximum) {
    // Tested before the minimum, so a range of 5 to 0 gives 0 and not 5.
    if (maximum == 0)
        return 0;
    if (maximum <= minimum)
        return minimum;
    // The maximum itself is not reached: 10 to 20 yields 10 through 19. The check above keeps the
    // divisor at 1 or more.
    return minimum + static_cast<uint32_t>(Random()) % (maximum - minimum);
}

int32_t classInvTacticType::SetSignedStat(int32_t, const int32_t*, int32_t) {
    return RefuseRuleStat("Unknown long upissue stat");
}

int32_t classInvTacticType::SetRealStat(int32_t, const float*, int32_t) {
    return RefuseRuleStat("Unknown float event stat");
}

int32_t classInvTacticType::SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t) {
    // Read before the code is checked, so the caller must pass at least one value even for an
    // unknown code.
    const uint32_t value = values[0];
    switch (fieldCode) {
    case 10:
        cost = value;
        return 0;
    case 11:
        luckFactor = value;
        return 0;
    case 12:
        prerequirement = value;
        return 0;
    case 13:
        prerequirementValue = value;
        return 0;
    case 20:
        bonusKind = value;
        return 0;
    case 21:
        bonusMin = value;
        return 0;
    case 22:
        bonusMax = value;
        return 0;
    case 25:
        qualityPenaltyMin = value;
        return 0;
    case 26:
        qualityPenaltyMax = value;
        return 0;
    case 27:
        influencePenaltyMin = value;
        return 0;
    case 28:
        influencePenaltyMax = value;
        return 0;
    case 29:
        improvementPenaltyMin = value;
        return 0;
    case 30:
        improvementPenaltyMax = value;
        return 0;
    default:
        return RefuseRuleStat("Unknown unsigned long invasion tactic stat");
    }
}

int32_t classInvTacticType::SetTextStat(int32_t fieldCode, const char* text) {
    switch (fieldCode) {
    case 0:
        CopyRuleText(name, text, "name");
        return 0;
    case 1:
        CopyRuleText(displayName, text, "DisplayName");
        return 0;
    case 2:
        CopyRuleText(description, text, "Description");
        return 0;
    case 3:
        CopyRuleText(image, text, "Image");
        return 0;
    case 4:
        CopyRuleText(techRequirement, text, "Tech_Requirement");
        return 0;
    default: {
        char message[100];
        std::snprintf(message, sizeof(message), "Unknown space invasion tactic type stat: %d",
                      static_cast<int>(fieldCode));
        return RefuseRuleStat(message);
    }
    }
}
