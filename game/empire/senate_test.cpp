/*
 * Checks the senate's stored ids, modifiers, votes, war support and election seats. The fixture
 * registers three party types in a fresh galaxy, and MakeCivilization then gives a civilization
 * one of them, which also sets up its senate. Results that depend on random draws are checked
 * against the bounds of the draw, while the tables expect exact numbers.
 */
#include "game/empire/senate.h"

#include <gtest/gtest.h>

#include "game/empire/civilization.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/political_party_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;
using testing_support::TestMapLinks;

namespace {

// Three parties: 0 and 1 oppose each other, 2 stands apart. Party p gives +(p+1) to ability p as
// a bonus and -(10p+10) to ability 10+p as a penalty.
class SenateTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int32_t id = 0; id < 3; ++id) {
            auto* party = static_cast<classPoliticalPartyType*>(galaxy->QueryTypes().AddPoliticalPartyType("Party"));
            // Bonuses, penalties and oppositions below are set by id, so the ids must come out as
            // 0, 1 and 2 in the order of adding.
            ASSERT_EQ(party->QueryID(), id);
            party->bonuses[id] = id + 1;
            party->penalties[10 + id] = -(10 * id + 10);
            party->opposingPartyId = id == 0 ? 1 : id == 1 ? 0 : -1;
        }
    }

    classCivilization* MakeCivilization(int32_t index, int32_t party) {
        classCivilization* civilization = galaxy->CreatePlainCivilization("Civ", index, nullptr);
        // SetParty comes first, as ApplyParty works from it; afterwards the tests count on the
        // party holding all 100 seats and ruling.
        civilization->SetParty(party);
        civilization->ApplyParty();
        return civilization;
    }

    TestGalaxy galaxy;
};

// Needs no galaxy: storing ids and counting seats looks up no party.
TEST(Senate, MajorityAndStoredIds) {
    struct Case {
        int32_t seats[3];
        int32_t ruling;
    } cases[] = {{{30, 30, 40}, 2}, {{40, 40, 20}, 0}, {{0, 0, 0}, 0}, {{10, 45, 45}, 1}};
    // A tie goes to the lower id, so {10, 45, 45} gives 1, and a senate without seats gives 0.
    for (const Case& c : cases) {
        classSenate senate;
        for (int32_t party = 0; party < 3; ++party)
            senate.SetSeats(party, c.seats[party]);
        senate.UpdateMajorityParty();
        EXPECT_EQ(senate.QueryRulingParty(), c.ruling) << c.seats[0] << " " << c.seats[1] << " " << c.seats[2];
    }
    classSenate senate;
    EXPECT_EQ(senate.QueryRulingParty(), -1);
    EXPECT_EQ(senate.QueryOwnParty(), -1);
    // 50 is the first id past the slots; 49, the last valid one, is tried below.
    for (int32_t bad : {50, -1, -50, INT32_MAX}) {
        senate.SetRulingParty(bad);
        EXPECT_EQ(senate.QueryRulingParty(), -1) << bad;
        senate.SetOwnParty(bad);
        EXPECT_EQ(senate.QueryOwnParty(), -1) << bad;
    }
    senate.SetRulingParty(49);
    EXPECT_EQ(senate.QueryRulingParty(), 49);
    senate.SetSeats(50, 7);
    EXPECT_EQ(senate.QuerySeats(50), 0);
}

TEST_F(SenateTest, PartyBonusesFollowWhoRules) {
    classCivilization* civilization = MakeCivilization(0, 0);
    classSenate& senate = *civilization->QuerySenate();
    EXPECT_EQ(senate.QueryOwner(), 0);
    EXPECT_EQ(senate.QuerySeats(0), 100);
    EXPECT_EQ(senate.QueryRulingParty(), 0);
    // The own party rules: its bonuses only.
    EXPECT_EQ(senate.QueryAbilityModifier(0), 1);
    EXPECT_EQ(senate.QueryAbilityModifier(10), 0);
    // The civilization's ability is read only after this call has taken in the senate's modifier.
    civilization->RecalcAbilities();
    EXPECT_EQ(civilization->QueryAbility(0), 1);

    // The opposing party rules: own penalties plus the opposition's penalties.
    senate.SetRulingParty(1);
    // SetRulingParty only stores the id; the modifiers follow with this call.
    senate.CalcPartyBonuses();
    EXPECT_EQ(senate.QueryAbilityModifier(0), 0);
    EXPECT_EQ(senate.QueryAbilityModifier(10), -10);
    EXPECT_EQ(senate.QueryAbilityModifier(11), -20);

    // A third party rules: own penalties only.
    senate.SetRulingParty(2);
    senate.CalcPartyBonuses();
    EXPECT_EQ(senate.QueryAbilityModifier(10), -10);
    // Was -20 while party 1 ruled, so this also shows that old modifiers are cleared and not added
    // to.
    EXPECT_EQ(senate.QueryAbilityModifier(11), 0);
    EXPECT_EQ(senate.QueryAbilityModifier(12), 0);

    // No own party: nothing.
    senate.SetOwnParty(7);
    // Id 7 fits a slot and is stored, but no such party is registered, so its lookup fails.
    senate.CalcPartyBonuses();
    for (int32_t ability = 0; ability < 28; ++ability)
        EXPECT_EQ(senate.QueryAbilityModifier(ability), 0);
}

TEST_F(SenateTest, VotesOfASenateHeldByTheOwnParty) {
    classCivilization* civilization = MakeCivilization(0, 2);
    MakeCivilization(1, 0);
    int32_t votes[kSenatePartySlots];
    // Kinds 0 and 3 are neither war nor government and take the general random base.
    for (int32_t kind : {0, 1, 2, 3}) {
        // For a war these also cover targets that do not exist; for a government they cover a
        // negative number and one whose range must be capped.
        for (int32_t argument : {-5, -1, 0, 1, 3, INT32_MAX}) {
            // A value no vote can produce, so an untouched slot can be told from a vote of 0.
            for (int32_t& vote : votes)
                vote = -7;
            const int32_t total = civilization->QuerySenate()->CalcVotes(votes, kind, argument);
            // The own party's support is 100 minus 0 to 9, and it holds all 100 seats.
            EXPECT_GE(total, 91) << kind << " " << argument;
            EXPECT_LE(total, 100) << kind << " " << argument;
            EXPECT_EQ(votes[0], 0);
            EXPECT_EQ(votes[2], total);
            EXPECT_EQ(votes[3], -7); // no party 3: left as it was
        }
    }
}

TEST_F(SenateTest, VotesSplitBySeats) {
    classCivilization* civilization = MakeCivilization(0, 0);
    classSenate& senate = *civilization->QuerySenate();
    senate.SetSeats(0, 50);
    senate.SetSeats(1, 50);
    int32_t votes[kSenatePartySlots] = {};
    for (int i = 0; i < 50; ++i) {
        const int32_t total = senate.CalcVotes(votes, 0, 0);
        // The lowest support, 91 percent of 50 seats, is 45.5 and rounds down to 45.
        EXPECT_GE(votes[0], 45);
        EXPECT_LE(votes[0], 50);
        // The opposition's support is at most 9 percent: 9 * 50 / 100 gives 4.
        EXPECT_LE(votes[1], 4);
        EXPECT_EQ(total, votes[0] + votes[1]);
    }
    // No owner: no votes.
    classSenate orphan;
    // No civilization 30 was made, so the owner is not found.
    orphan.SetOwner(30);
    EXPECT_EQ(orphan.CalcVotes(votes, 1, 0), 0);
}

TEST_F(SenateTest, WarSupport) {
    // Supplies the military strengths from a table, and is withdrawn before the fixture's galaxy
    // goes.
    TestMapLinks links;
    classCivilization* owner = MakeCivilization(0, 0);
    MakeCivilization(1, 1);
    struct Case {
        int32_t alignment;
        int32_t relation;
        int32_t ownStrength;
        int32_t targetStrength;
        int32_t support;
    } cases[] = {
        {50, 5, 100, 70, 55},  // 50 - 5 + 30 / 3
        {50, 0, 100, 100, 58}, // 50 + 8
        {50, 9, 10, 100, 11},  // 50 - 9 - 30
        {50, 9, 0, 200, 10},   // held at 10
        {50, 1, 300, 0, 90},   // held at 90
        {20, 5, 100, 70, 55},  // evil: +10
        {80, 5, 100, 70, 35},  // good: -10
        {80, 5, 100, 200, 45}, // good and weaker: nothing
    };
    // The same two civilizations serve all cases, so each round sets every value the formula
    // reads.
    for (const Case& c : cases) {
        owner->SetAlignment(c.alignment);
        owner->SetRelation(1, c.relation);
        links.strength[0] = c.ownStrength;
        links.strength[1] = c.targetStrength;
        EXPECT_EQ(owner->QuerySenate()->QueryWarSupport(1), c.support) << c.alignment << " " << c.relation;
    }
    for (int i = 0; i < 50; ++i) {
        // Civilization 20 does not exist, which gives a random 10 to 89.
        const int32_t unknown = owner->QuerySenate()->QueryWarSupport(20);
        EXPECT_GE(unknown, 10);
        EXPECT_LT(unknown, 90);
    }
}

TEST_F(SenateTest, PartySupportInElections) {
    classCivilization* civilization = MakeCivilization(0, 0);
    const classSenate& senate = *civilization->QuerySenate();
    for (int i = 0; i < 100; ++i) {
        // Full approval leaves the opposition nothing.
        EXPECT_EQ(senate.QueryPartySupport(1, 40, 100), 0);
        const int32_t own = senate.QueryPartySupport(0, 40, 60);
        // 60 minus 0 to 19 gives 41 to 60.
        EXPECT_GT(own, 40);
        EXPECT_LE(own, 60);
        EXPECT_LT(senate.QueryPartySupport(0, 40, 0), 1); // approval 0 counts as 1
        const int32_t opposition = senate.QueryPartySupport(1, 40, 10);
        // 100 - 10 minus 0 to 19 gives 71 to 90.
        EXPECT_GT(opposition, 70);
        EXPECT_LE(opposition, 90);
        // A party on neither side draws from the seats left: 0 to 6 out of 7, and 0 when none are
        // left.
        EXPECT_LT(senate.QueryPartySupport(2, 7, 50), 7);
        EXPECT_EQ(senate.QueryPartySupport(2, 0, 50), 0);
        // Party 9 is not registered.
        EXPECT_EQ(senate.QueryPartySupport(9, 40, 50), 0);
    }
    // A party without an opposition makes every answer 0.
    classCivilization* loner = MakeCivilization(1, 2);
    // Party 2 has -1 as its opposition, and that failed lookup ends the call before the own
    // party's share is worked out.
    EXPECT_EQ(loner->QuerySenate()->QueryPartySupport(2, 40, 50), 0);
}

} // namespace
