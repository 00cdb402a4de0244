/*
 * Exercises government changes, elections, the choice of a party and the alignment names. The
 * election tests first add party types, make parties 0 and 1 each other's opponents and give the
 * empire party 0, because HoldElection gives up without them. They then repeat the election over
 * many seeds, so that a failure can be replayed from its seed, and drain the event queue to see
 * which news was posted.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/senate.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/political_party_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

TEST(Government, FirstChangeSchedulesTheFirstElection) {
    TestGalaxy galaxy;
    classCivilization* c = galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    galaxy->SetDate(2180, 3);
    c->ChangeGovernment(0);
    // Changing from 0 to 0 returns early, so the date keeps its starting value of -1.
    EXPECT_EQ(c->QueryNextElection(), -1);
    c->ChangeGovernment(1);
    EXPECT_EQ(c->QueryNextElection(), galaxy->QueryElapsedMonths() + 1);
    galaxy->SetDate(2181, 3);
    c->ChangeGovernment(2);
    // The date has moved on by twelve months. Taking 12 off again shows that the second change
    // kept the first election's month.
    EXPECT_EQ(c->QueryNextElection(), galaxy->QueryElapsedMonths() - 12 + 1);
    EXPECT_EQ(c->QueryGovernment(), 2);
}

TEST(Government, SeatsAlwaysSumToAHundred) {
    TestGalaxy galaxy;
    for (const char* name : {"Red", "Blue", "Green", "Grey"})
        galaxy->QueryTypes().AddPoliticalPartyType(name);
    galaxy->FindPoliticalParty(0)->opposingPartyId = 1;
    galaxy->FindPoliticalParty(1)->opposingPartyId = 0;
    classCivilization* c = galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    c->SetParty(0);
    auto* colony = new classColony();
    colony->SetOwner(1);
    // Large enough to count as inhabited; below 10 the average approval would be 0 whatever
    // SetApproval says.
    colony->SetPopulation(500);
    ASSERT_EQ(galaxy->SetColony(0, colony), 0);
    galaxy->SetDate(2180, 5);
    // With 300 seeds, each approval from 0 to 100 comes up at least twice.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SeedRandom(seed);
        colony->SetApproval(static_cast<int32_t>(seed % 101));
        c->HoldElection();
        int32_t sum = 0;
        for (int32_t id = 0; id < 4; ++id) {
            EXPECT_GE(c->QuerySenate()->QuerySeats(id), 0) << seed;
            sum += c->QuerySenate()->QuerySeats(id);
        }
        ASSERT_EQ(sum, 100) << seed;
        EXPECT_EQ(c->QueryNextElection(), galaxy->QueryElapsedMonths() + 25);
        const int32_t ruling = c->QuerySenate()->QueryRulingParty();
        // No party may hold more seats than the ruling one, though a tie is allowed.
        for (int32_t id = 0; id < 4; ++id)
            EXPECT_LE(c->QuerySenate()->QuerySeats(id), c->QuerySenate()->QuerySeats(ruling));
    }
    // Not in contact with the player: never a message.
    EXPECT_EQ(QueryEventMessages().Drain().size(), 0u);
}

TEST(Government, ElectionNewsOnlyFromMonthTwoAndInContact) {
    TestGalaxy galaxy;
    for (const char* name : {"Red", "Blue"})
        galaxy->QueryTypes().AddPoliticalPartyType(name);
    galaxy->FindPoliticalParty(0)->opposingPartyId = 1;
    galaxy->FindPoliticalParty(1)->opposingPartyId = 0;
    classCivilization* c = galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    c->SetParty(0);
    // A nonzero relation with civilization 0 counts as contact and opens the way to election news.
    c->SetRelation(0, 5);
    galaxy->SetDate(2178, 2); // elapsed month 1
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SeedRandom(seed);
        c->HoldElection();
    }
    EXPECT_EQ(QueryEventMessages().Drain().size(), 0u);
    // Two years after elapsed month 1, so month 25 and well past the limit of 2.
    galaxy->SetDate(2180, 2);
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SeedRandom(seed);
        c->HoldElection();
    }
    for (const EventMessage& message : QueryEventMessages().Drain()) {
        EXPECT_TRUE(message.text == "AlienElectionWon" || message.text == "AlienElectionLost" ||
                    message.text == "AlienElectionLack")
            << message.text;
        EXPECT_EQ(message.forced, 1);
    }
}

TEST(Government, FavouredPartyFollowsTheWeightedBonuses) {
    TestGalaxy galaxy;
    // With no party types yet the answer is 0. The empire made here is the one fetched by index 1
    // below.
    EXPECT_EQ(galaxy->CreatePlainCivilization("None", 1, nullptr)->PickFavouredParty(), 0);
    for (const char* name : {"Plain", "Builders", "Traders"})
        galaxy->QueryTypes().AddPoliticalPartyType(name);
    // Party 0 scores -3 and party 1, without bonuses, scores 0. Party 2 draws up to 50 x 101 =
    // 5050 and wins unless it draws 0; the fixed seed settles that.
    galaxy->FindPoliticalParty(0)->bonuses[5] = -3;
    galaxy->FindPoliticalParty(2)->bonuses[3] = 50; // weight 101
    SeedRandom(7);
    EXPECT_EQ(galaxy->FindCivilization(1)->PickFavouredParty(), 2);
}

TEST(Government, AlignmentThresholds) {
    struct Case {
        int32_t alignment;
        const char* key;
    };
    // Both sides of each threshold, plus the two ends of the range.
    const Case cases[] = {{100, "ChaoticGood"}, {91, "ChaoticGood"}, {90, "Good"}, {71, "Good"},
                          {70, "Neutral"},      {31, "Neutral"},     {30, "Evil"}, {11, "Evil"},
                          {10, "ChaoticEvil"},  {0, "ChaoticEvil"}};
    TestGalaxy galaxy;
    // Index 0 matters here, as ChangeAlignment returns 0 for every other civilization.
    classCivilization* c = galaxy->CreatePlainCivilization("Empire", 0, nullptr);
    for (const Case& k : cases) {
        c->SetAlignment(k.alignment);
        char name[32];
        c->QueryAlignmentName(name, sizeof name);
        EXPECT_STREQ(name, k.key) << k.alignment;
    }
    c->SetAlignment(20);
    EXPECT_EQ(c->ChangeAlignment(-30), 1);
    EXPECT_EQ(c->QueryAlignment(), 0);
    EXPECT_STREQ(classCivilization::QueryAlignmentKey(c->QueryAlignment()), "ChaoticEvil");
    // From 0 to 5 the name stays ChaoticEvil, so no change is reported. The next call is cut off
    // at 100 and does change the name.
    EXPECT_EQ(c->ChangeAlignment(5), 0);
    EXPECT_EQ(c->ChangeAlignment(500), 1);
    EXPECT_EQ(c->QueryAlignment(), 100);
}

} // namespace
