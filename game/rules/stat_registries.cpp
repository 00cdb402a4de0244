// The words of the definition language's stats, per record kind, with the field codes the
// records' setters take. Gaps in a kind's codes are fields no word reaches.
#include <cstddef>

#include "game/rules/stat_name.h"

namespace {

// One row of a table: the word exactly as written in a definition, the code for the record's
// setter, and the form of its value. The form must suit the setter that handles the code: a
// module's "LocalAbilityValue" is signed because code 13 has its case in SetSignedStat and none in
// SetUnsignedStat.
struct StatEntry {
    const char* name;
    int32_t fieldCode;
    int32_t valueType;
};

// N is deduced from the array, so a new row needs no separate count. Rows are added from top to
// bottom, and that becomes the order of the list; it has no bearing on the codes, which each row
// states itself.
template <std::size_t N> void Register(void (*add)(const char*, int32_t, int32_t), const StatEntry (&table)[N]) {
    for (const StatEntry& entry : table)
        add(entry.name, entry.fieldCode, entry.valueType);
}

// Codes run from 0 to 16 without a gap. A technology can be required by name (10, text) or by
// number (11, unsigned), two words with different value forms. There is no "ID" word, as a ship
// type gets its id when it is added to the list.
constexpr StatEntry kShipStats[] = {
    {"Name", 0, kStatText},
    {"Model", 1, kStatText},
    {"HitPoints", 2, kStatSigned},
    {"Attack", 3, kStatSigned},
    {"Defense", 4, kStatSigned},
    {"Speed", 5, kStatSigned},
    {"Cost", 6, kStatSigned},
    {"SensorRange", 7, kStatSigned},
    {"Ability", 8, kStatText},
    {"MaxCapacity", 9, kStatSigned},
    {"Tech_Requirement", 10, kStatText},
    {"Tech_Requirement_ID", 11, kStatUnsigned},
    {"Maintenance", 12, kStatSigned},
    {"Range", 13, kStatUnsigned},
    {"Weapon", 14, kStatText},
    {"Description", 15, kStatText},
    {"DetonateRadius", 16, kStatUnsigned},
};

// Codes 0 to 21 are all used, but the rows are not in code order: "Influence_Resistance" (20)
// stands before "AbilityType" (16), and "Description" (19) comes last. Take the next free code
// from the highest number, not from the last row. Codes and forms belong to this kind alone:
// "Cost" is unsigned 12 here and signed 6 for ships.
constexpr StatEntry kImprovementStats[] = {
    {"Name", 0, kStatText},
    {"Model", 1, kStatText},
    {"Manufacturing_Bonus", 2, kStatSigned},
    {"Morale_Bonus", 3, kStatSigned},
    {"Economic_Bonus", 4, kStatSigned},
    {"Prestige_Bonus", 5, kStatSigned},
    {"Planetary_Defense_Bonus", 6, kStatSigned},
    {"Starship_Quality_Bonus", 7, kStatSigned},
    {"Research_Improvement_Bonus", 8, kStatSigned},
    {"Type", 9, kStatText},
    {"Tech_Requirement", 10, kStatText},
    {"Tech_Requirement_ID", 11, kStatUnsigned},
    {"Cost", 12, kStatUnsigned},
    {"Flags", 13, kStatText},
    {"Maintenance", 14, kStatSigned},
    {"Planetary_Quality_Bonus", 15, kStatSigned},
    {"Influence_Resistance", 20, kStatSigned},
    {"AbilityType", 16, kStatSigned},
    {"AbilityAmount", 17, kStatSigned},
    {"ID", 18, kStatSigned},
    {"AI", 21, kStatSigned},
    {"Description", 19, kStatText},
};

// The same word can have another code than in other kinds: "Tech_Requirement" is 2 here but 10 for
// ships and improvements. A code therefore means nothing without its record kind.
constexpr StatEntry kTechStats[] = {
    {"Name", 0, kStatText},
    {"Model", 1, kStatText},
    {"Tech_Requirement", 2, kStatText},
    {"Tech_Requirement_ID", 3, kStatUnsigned},
    {"Research_Cost", 4, kStatUnsigned},
    {"Description", 5, kStatText},
    {"ID", 6, kStatUnsigned},
    {"Tech_Category", 7, kStatUnsigned},
    {"Bink", 8, kStatText},
    {"BinkText", 9, kStatText},
    {"Ability", 10, kStatText},
    {"Overview", 11, kStatText},
    {"Alignment_Category", 12, kStatUnsigned},
    {"AI", 13, kStatUnsigned},
};

// "Power" is the one word in all the tables that takes a real number. Lookup compares the exact
// text, so "Commoness" must be spelled in definitions just as it is here.
constexpr StatEntry kAnomalyStats[] = {
    {"Title", 0, kStatText}, {"Description", 1, kStatText}, {"Image", 2, kStatText},
    {"Model", 3, kStatText}, {"Quantity", 4, kStatSigned},  {"Commoness", 5, kStatUnsigned},
    {"Power", 6, kStatReal}, {"Class", 7, kStatUnsigned},   {"Type", 8, kStatUnsigned},
};

// The three choices follow a pattern. With good as 0, neutral as 1 and evil as 2, the option text
// is 3 plus that number, the attribute 6 plus, the value 9 plus and the population change 30 plus;
// evil thus has 5, 8, 11 and 32. Codes 24 and 26 to 29 are gaps.
constexpr StatEntry kEventStats[] = {
    {"Title", 0, kStatText},
    {"Description", 1, kStatText},
    {"Image", 2, kStatText},
    {"GoodOption", 3, kStatText},
    {"NeutralOption", 4, kStatText},
    {"EvilOption", 5, kStatText},
    {"GoodAttribute", 6, kStatUnsigned},
    {"NeutralAttribute", 7, kStatUnsigned},
    {"EvilAttribute", 8, kStatUnsigned},
    {"Probability", 12, kStatUnsigned},
    {"MoralityWeight", 23, kStatUnsigned},
    {"EventType", 25, kStatUnsigned},
    {"DescStr01", 13, kStatUnsigned},
    {"DescStr02", 14, kStatUnsigned},
    {"DescStr03", 15, kStatUnsigned},
    {"DescStr04", 16, kStatUnsigned},
    {"GoodOptStr01", 17, kStatUnsigned},
    {"GoodOptStr02", 18, kStatUnsigned},
    {"NeutralOptStr01", 19, kStatUnsigned},
    {"NeutralOptStr02", 20, kStatUnsigned},
    {"EvilOptStr01", 21, kStatUnsigned},
    {"EvilOptStr02", 22, kStatUnsigned},
    {"GoodValue", 9, kStatSigned},
    {"NeutralValue", 10, kStatSigned},
    {"EvilValue", 11, kStatSigned},
    {"GoodPopChange", 30, kStatSigned},
    {"NeutralPopChange", 31, kStatSigned},
    {"EvilPopChange", 32, kStatSigned},
};

// Numbered words keep a fixed distance from their codes: option n has its text at n + 1 and its
// value at n + 11, so option 5 uses 6 and 16. Likewise Value0n is n + 17 and QuestionStr0n is n +
// 22. Codes 27 to 29 are gaps.
constexpr StatEntry kUPIssueStats[] = {
    {"Question", 0, kStatText},           {"SubQuestion", 1, kStatText},
    {"Option01", 2, kStatText},           {"Option02", 3, kStatText},
    {"Option03", 4, kStatText},           {"Option04", 5, kStatText},
    {"Option05", 6, kStatText},           {"Option06", 7, kStatText},
    {"OptionVal01", 12, kStatUnsigned},   {"OptionVal02", 13, kStatUnsigned},
    {"OptionVal03", 14, kStatUnsigned},   {"OptionVal04", 15, kStatUnsigned},
    {"OptionVal05", 16, kStatUnsigned},   {"OptionVal06", 17, kStatUnsigned},
    {"Attribute", 8, kStatUnsigned},      {"AppliesTo", 9, kStatUnsigned},
    {"Prereq", 10, kStatUnsigned},        {"Probability", 11, kStatUnsigned},
    {"YearsInEffect", 22, kStatUnsigned}, {"HowAIWouldVote", 30, kStatUnsigned},
    {"Value01", 18, kStatUnsigned},       {"Value02", 19, kStatUnsigned},
    {"Value03", 20, kStatUnsigned},       {"Value04", 21, kStatUnsigned},
    {"QuestionStr01", 23, kStatUnsigned}, {"QuestionStr02", 24, kStatUnsigned},
    {"QuestionStr03", 25, kStatUnsigned}, {"QuestionStr04", 26, kStatUnsigned},
};

// Codes start at 1 and come in groups with gaps between them. In each penalty pair the maximum is
// listed first but has the higher code, as with 26 for the maximum and 25 for the minimum of
// planet quality; swapping the two would exchange the limits.
constexpr StatEntry kInvTacticStats[] = {
    {"DisplayName", 1, kStatText},
    {"Description", 2, kStatText},
    {"Image", 3, kStatText},
    {"Tech_Requirement", 4, kStatText},
    {"Cost", 10, kStatUnsigned},
    {"LuckFactor", 11, kStatUnsigned},
    {"PreRequirement", 12, kStatUnsigned},
    {"PreReqValue", 13, kStatUnsigned},
    {"BonusType", 20, kStatUnsigned},
    {"BonusValueMin", 21, kStatUnsigned},
    {"BonusValueMax", 22, kStatUnsigned},
    {"PlanetQualityPenaltyMax", 26, kStatUnsigned},
    {"PlanetQualityPenaltyMin", 25, kStatUnsigned},
    {"ImprovementPenaltyMax", 30, kStatUnsigned},
    {"ImprovementPenaltyMin", 29, kStatUnsigned},
    {"InfluencePenaltyMax", 28, kStatUnsigned},
    {"InfluencePenaltyMin", 27, kStatUnsigned},
};

// These codes are the case labels in classStarbaseModuleType's setters, so both places must change
// together. Having a word here does not mean the value is stored: "Ability" (5) is accepted
// without effect, while "AbilityValue" (6), "ID" (10) and "Module_Requirement_ID" (11) are known
// words that the setters refuse.
constexpr StatEntry kStarbaseModuleStats[] = {
    {"Name", 0, kStatText},
    {"Model", 2, kStatText},
    {"Tech_Requirement", 3, kStatText},
    {"Tech_Requirement_ID", 9, kStatUnsigned},
    {"Module_Requirement", 4, kStatText},
    {"Description", 1, kStatText},
    {"Type", 8, kStatUnsigned},
    {"ModuleSize", 7, kStatUnsigned},
    {"Ability", 5, kStatText},
    {"AbilityValue", 6, kStatSigned},
    {"ID", 10, kStatUnsigned},
    {"Module_Requirement_ID", 11, kStatUnsigned},
    {"LocalAbility", 12, kStatText},
    {"LocalAbilityValue", 13, kStatSigned},
    {"ModuleCost", 14, kStatSigned},
};

// Code 0 is unused: "Name" is 5 here, unlike the other kinds that have this word, where it is 0.
constexpr StatEntry kResourceStats[] = {
    {"Name", 5, kStatText},  {"Title", 6, kStatText},    {"Description", 2, kStatText}, {"Image", 7, kStatText},
    {"Model", 1, kStatText}, {"Type", 4, kStatUnsigned}, {"Value", 3, kStatUnsigned},
};

// Bonus and penalty each pair an unsigned type with a signed value, so the amounts can be
// negative.
constexpr StatEntry kPoliticalPartyStats[] = {
    {"Name", 0, kStatText},           {"DisplayName", 1, kStatText},   {"Description", 2, kStatText},
    {"Model", 3, kStatText},          {"OpposingParty", 4, kStatText}, {"ID", 9, kStatUnsigned},
    {"BonusType", 5, kStatUnsigned},  {"BonusValue", 6, kStatSigned},  {"PenaltyType", 7, kStatUnsigned},
    {"PenaltyValue", 8, kStatSigned}, {"ColorRed", 10, kStatUnsigned}, {"ColorGreen", 11, kStatUnsigned},
    {"ColorBlue", 12, kStatUnsigned},
};

} // namespace

// Each registrar pairs an adder with a table. All adders have the same signature, so a wrong
// pairing would still compile and put the words into another kind's list. Calling a registrar
// twice on its own appends its words again.
void RegisterShipStats() {
    Register(DPAddShipStat, kShipStats);
}
void RegisterImprovementStats() {
    Register(DPAddImprovementStat, kImprovementStats);
}
void RegisterTechStats() {
    Register(DPAddTechStat, kTechStats);
}
void RegisterAnomalyStats() {
    Register(DPAddAnomalyStat, kAnomalyStats);
}
void RegisterEventStats() {
    Register(DPAddEventStat, kEventStats);
}
void RegisterUPIssueStats() {
    Register(DPAddUPIssueStat, kUPIssueStats);
}
void RegisterInvTacticStats() {
    Register(DPAddInvTacticStat, kInvTacticStats);
}
void RegisterStarbaseModuleStats() {
    Register(DPAddStarbaseModuleStat, kStarbaseModuleStats);
}
void RegisterResourceStats() {
    Register(DPAddResourceStat, kResourceStats);
}
void RegisterPoliticalPartyStats() {
    Register(DPAddPoliticalPartyStat, kPoliticalPartyStats);
}

// The lists of different kinds are independent, so the order of these calls does not affect any
// lookup.
void RegisterAllStats() {
    // Emptying first keeps a repeated call from doubling the lists, but it also ends the life of
    // every entry found before.
    DPDeleteStatLists();
    RegisterShipStats();
    RegisterImprovementStats();
    RegisterTechStats();
    RegisterAnomalyStats();
    RegisterEventStats();
    RegisterUPIssueStats();
    RegisterInvTacticStats();
    RegisterStarbaseModuleStats();
    RegisterResourceStats();
    RegisterPoliticalPartyStats();
}
