/*
 * Checks the stat-word registries through their public functions: words lead to the right codes
 * and value forms, each kind has its full count, and lookup is exact. The fixture fills the lists
 * before each test and deletes them afterwards, because they are global and would otherwise carry
 * entries from one test to the next. That also lets the last test add a word of its own without
 * disturbing the others.
 */
#include "game/rules/stat_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StatNameTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllStats(); }
    void TearDown() override { DPDeleteStatLists(); }
};

// One lookup to check: the word, the kind whose list is searched, and the code and value form it
// must give.
struct Expected {
    RuleKind kind;
    const char* name;
    int32_t code;
    int32_t type;
};

// The samples favour rows where a slip is easy: "AI" is signed 21 for improvements but unsigned 13
// for technologies, and "Description" of an improvement has code 19 although it is the last row of
// its table.
TEST_F(StatNameTest, WordsReachTheirFieldCodesAndTypes) {
    const Expected cases[] = {
        {RuleKind::kShip, "HitPoints", 2, kStatSigned},
        {RuleKind::kShip, "Tech_Requirement_ID", 11, kStatUnsigned},
        {RuleKind::kShip, "DetonateRadius", 16, kStatUnsigned},
        {RuleKind::kImprovement, "Influence_Resistance", 20, kStatSigned},
        {RuleKind::kImprovement, "AI", 21, kStatSigned},
        {RuleKind::kImprovement, "Description", 19, kStatText},
        {RuleKind::kTech, "AI", 13, kStatUnsigned},
        {RuleKind::kAnomaly, "Commoness", 5, kStatUnsigned},
        {RuleKind::kAnomaly, "Power", 6, kStatReal},
        {RuleKind::kEvent, "EventType", 25, kStatUnsigned},
        {RuleKind::kEvent, "EvilPopChange", 32, kStatSigned},
        {RuleKind::kUPIssue, "OptionVal05", 16, kStatUnsigned},
        {RuleKind::kUPIssue, "OptionVal06", 17, kStatUnsigned},
        {RuleKind::kUPIssue, "HowAIWouldVote", 30, kStatUnsigned},
        {RuleKind::kInvTactic, "PreReqValue", 13, kStatUnsigned},
        {RuleKind::kInvTactic, "PlanetQualityPenaltyMin", 25, kStatUnsigned},
        {RuleKind::kStarbaseModule, "Model", 2, kStatText},
        {RuleKind::kStarbaseModule, "ModuleCost", 14, kStatSigned},
        {RuleKind::kResource, "Name", 5, kStatText},
        {RuleKind::kPoliticalParty, "ColorBlue", 12, kStatUnsigned},
    };
    for (const Expected& c : cases) {
        // Adds the word to any failure message, since all the cases fail on the same source lines.
        SCOPED_TRACE(c.name);
        const DPStatName* entry = DPFindStat(DPQueryStatList(c.kind), c.name);
        // An assertion that ends the test is needed here because the next lines dereference the
        // entry.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->QueryFieldCode(), c.code);
        EXPECT_EQ(entry->QueryValueType(), c.type);
    }
}

// Adding or removing a row in a kind's table means changing its count here too. The ten counts add
// up to 170 words.
TEST_F(StatNameTest, EveryKindHoldsAllItsWords) {
    const std::pair<RuleKind, int32_t> counts[] = {
        {RuleKind::kShip, 17},           {RuleKind::kImprovement, 22},    {RuleKind::kTech, 14},
        {RuleKind::kAnomaly, 9},         {RuleKind::kEvent, 28},          {RuleKind::kUPIssue, 28},
        {RuleKind::kInvTactic, 17},      {RuleKind::kStarbaseModule, 15}, {RuleKind::kResource, 7},
        {RuleKind::kPoliticalParty, 13},
    };
    for (const auto& [kind, count] : counts) {
        ASSERT_NE(DPQueryStatList(kind), nullptr);
        EXPECT_EQ(DPQueryStatList(kind)->CountList(), count) << static_cast<int>(kind);
    }
    // Registering again starts from empty lists rather than doubling them.
    RegisterAllStats();
    // Without the emptying step in RegisterAllStats this would be 34.
    EXPECT_EQ(DPQueryStatList(RuleKind::kShip)->CountList(), 17);
}

TEST_F(StatNameTest, WordsAreCaseSensitiveAndKindSpecific) {
    EXPECT_EQ(DPFindStat(DPQueryStatList(RuleKind::kShip), "hitpoints"), nullptr);
    // The trailing space matters: lookup does not trim, so a caller must pass the bare word.
    EXPECT_EQ(DPFindStat(DPQueryStatList(RuleKind::kShip), "HitPoints "), nullptr);
    EXPECT_EQ(DPFindStat(DPQueryStatList(RuleKind::kShip), ""), nullptr);
    // A null list is simply an empty one, which is what a kind gives before registration.
    EXPECT_EQ(DPFindStat(nullptr, "Name"), nullptr);

    // "Name" belongs to six kinds, each with its own code, and to none of the other four.
    const std::pair<RuleKind, int32_t> named[] = {
        {RuleKind::kShip, 0},           {RuleKind::kImprovement, 0}, {RuleKind::kTech, 0},
        {RuleKind::kStarbaseModule, 0}, {RuleKind::kResource, 5},    {RuleKind::kPoliticalParty, 0},
    };
    for (const auto& [kind, code] : named) {
        const DPStatName* entry = DPFindStat(DPQueryStatList(kind), "Name");
        ASSERT_NE(entry, nullptr) << static_cast<int>(kind);
        EXPECT_EQ(entry->QueryFieldCode(), code);
    }
    for (RuleKind kind : {RuleKind::kAnomaly, RuleKind::kEvent, RuleKind::kUPIssue, RuleKind::kInvTactic})
        EXPECT_EQ(DPFindStat(DPQueryStatList(kind), "Name"), nullptr) << static_cast<int>(kind);
}

// The 45-letter word is stored as its first 39 letters plus the terminator. Searching for all 45
// fails, while searching for the first 39 finds the entry.
TEST_F(StatNameTest, AWordLongerThanTheNameFieldIsNotFoundWhole) {
    const std::string longWord(45, 'W');
    DPAddShipStat(longWord.c_str(), 99, kStatSigned);
    EXPECT_EQ(DPFindStat(DPQueryStatList(RuleKind::kShip), longWord.c_str()), nullptr);
    const DPStatName* cut = DPFindStat(DPQueryStatList(RuleKind::kShip), longWord.substr(0, 39).c_str());
    ASSERT_NE(cut, nullptr);
    // Ship words use codes 0 to 16, so 99 can only come from the entry added above.
    EXPECT_EQ(cut->QueryFieldCode(), 99);
}

} // namespace
