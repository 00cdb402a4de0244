/*
 * Stores the fields of a council issue record, taking a numeric field code and a value and writing
 * the member that code stands for. Numbers go through SetUnsignedStat and texts through
 * SetTextStat, while signed and float fields are refused. Runs of neighbouring codes fill arrays,
 * the rest go through a switch, and a stored field returns 0.
 */
#include "game/rules/up_issue_type.h"

#include <cstdio>

#include "game/rules/rule_field.h"

int32_t classUPIssueType::SetSignedStat(int32_t, const int32_t*, int32_t) {
    return RefuseRuleStat("Unknown long upissue stat");
}

int32_t classUPIssueType::SetRealStat(int32_t, const float*, int32_t) {
    return RefuseRuleStat("Unknown float event stat");
}

int32_t classUPIssueType::SetUnsignedStat(int32_t fieldCode, const uint32_t* given, int32_t) {
    const uint32_t value = given[0];
    // Subtracting the first code of the run gives the index: code 14 sets optionValues[2].
    if (fieldCode >= 12 && fieldCode <= 17) {
        optionValues[fieldCode - 12] = value;
        return 0;
    }
    if (fieldCode >= 18 && fieldCode <= 21) {
        values[fieldCode - 18] = value;
        return 0;
    }
    // The target is signed, so 0xFFFFFFFF is kept as -1.
    if (fieldCode >= 23 && fieldCode <= 26) {
        questionItems[fieldCode - 23] = static_cast<int32_t>(value);
        return 0;
    }
    switch (fieldCode) {
    case 8:
        // Reported here where the file says it; the whole issue is refused once it is read.
        RuleValueInRange("Attribute", value, 1, kLawSlotCount - 1);
        // Stored even when out of range, so the range message alone doesn't make it a usable law
        // slot index.
        kind = value;
        return 0;
    case 9:
        appliesTo = value;
        return 0;
    case 10:
        prerequisite = value;
        return 0;
    case 11:
        probability = value;
        return 0;
    case 22:
        yearsInEffect = value;
        return 0;
    case 30:
        // A value above 7 leaves aiVoteRule as it was, 0 in a new record, yet the field still
        // returns 0.
        if (RuleValueInRange("HowAIWouldVote", value, 0, 7))
            aiVoteRule = value;
        return 0;
    default:
        return RefuseRuleStat("Unknown unsigned long upissue stat");
    }
}

int32_t classUPIssueType::SetTextStat(int32_t fieldCode, const char* text) {
    static const char* const kOptionLabels[kOptionCount] = {"Option01", "Option02", "Option03",
                                                            "Option04", "Option05", "Option06"};
    if (fieldCode >= 2 && fieldCode <= 7) {
        CopyRuleText(options[fieldCode - 2], text, kOptionLabels[fieldCode - 2]);
        return 0;
    }
    switch (fieldCode) {
    case 0:
        CopyRuleText(question, text, "Question");
        return 0;
    case 1:
        CopyRuleText(subQuestion, text, "SubQuestion");
        return 0;
    default: {
        char message[100];
        std::snprintf(message, sizeof(message), "Unknown space upissue type stat: %d", static_cast<int>(fieldCode));
        return RefuseRuleStat(message);
    }
    }
}
