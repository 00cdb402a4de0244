/*
 * Runs the alliance-war step on a galaxy of three civilizations with fixed draws, and reads the
 * outcome from the queued messages and the civilizations' relations. The fixture sets up the
 * player, his ally and the ally's enemy; the later tests change the enemy's class or its relation
 * to the player to reach the other branches. Draining empties the queue as it reads, so a count
 * covers the messages since the last drain.
 */
#include <gtest/gtest.h>

#include "game/empire/event_message_capture.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"

namespace {

constexpr int32_t kWar = 1;
constexpr int32_t kAlliance = 9;

class AllianceWarTest : public ::testing::Test {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
protected:
    void SetUp() override {
        // The queue is not part of the test's galaxy, so messages left by an earlier test would
        // otherwise be counted here.
        QueryEventMessages().Drain();
        MakeCivilizations();
    }
    void TearDown() override { QueryEventMessages().Drain(); }

    // The player 0, his ally 1 and civilization 2 at war with 1.
    void MakeCivilizations() {
        for (int32_t i : {0, 1, 2})
            galaxy->CreatePlainCivilization(("Civ" + std::to_string(i)).c_str(), i, "");
        Civ(1)->SetRelation(0, kAlliance);
        Civ(2)->SetRelation(1, kWar);
    }
    classCivilization* Civ(int32_t i) { return galaxy->FindCivilization(i); }

    testing_support::TestGalaxy galaxy;
};

// Gives the same number on each draw, so the one-in-twenty test decides the same way for each ally
// that reaches it.
RandomDraw Always(int32_t value) {
    return [value] { return value; };
}

TEST_F(AllianceWarTest, AnAllyDrawsThePlayerIntoItsWarOnTheOneInTwentyRoll) {
    // 2 % 20 is 2, so the roll fails and neither a war nor a message may follow.
    galaxy->RunAllianceWarEvents(Always(2));
    EXPECT_NE(Civ(0)->QueryRelation(2), kWar);
    EXPECT_TRUE(QueryEventMessages().Drain().empty());

    // 21 % 20 is 1, the one remainder that lets the ally's call through.
    galaxy->RunAllianceWarEvents(Always(21));
    EXPECT_EQ(Civ(0)->QueryRelation(2), kWar);
    const auto messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].picture, "gfx/event_alliancewar.pcx");
    EXPECT_EQ(messages[0].immediate, 1);
}

TEST_F(AllianceWarTest, MonstersAndEnemiesAtWarWithThePlayerAlreadyAreLeftAlone) {
    Civ(2)->SetClass(5);
    galaxy->RunAllianceWarEvents(Always(21));
    EXPECT_TRUE(QueryEventMessages().Drain().empty());
    // The class is changed again first, so that the second silence comes from the war with the
    // player and not from the class check.
    Civ(2)->SetClass(1);
    Civ(2)->SetRelation(0, kWar);
    galaxy->RunAllianceWarEvents(Always(21));
    EXPECT_TRUE(QueryEventMessages().Drain().empty());
}

TEST_F(AllianceWarTest, AlliesAtWarWithEachOtherAreReportedOncePerGame) {
    Civ(2)->SetRelation(0, kAlliance);
    galaxy->RunAllianceWarEvents(Always(21));
    // The second run passes the same roll but finds the mark in slot 2, so the count below stays
    // at one.
    galaxy->RunAllianceWarEvents(Always(21));
    EXPECT_EQ(QueryEventMessages().Drain().size(), 1u);
    EXPECT_EQ(galaxy->QueryAlliesWarShown(2), 37);
    EXPECT_NE(Civ(0)->QueryRelation(2), kWar);

    // A new game starts with the marks cleared.
    galaxy->ClearCivilizations();
    EXPECT_EQ(galaxy->QueryAlliesWarShown(2), 0);
    // Clearing removed the civilizations along with the marks, so the three are made again before
    // the alliance is set.
    MakeCivilizations();
    Civ(2)->SetRelation(0, kAlliance);
    galaxy->RunAllianceWarEvents(Always(21));
    EXPECT_EQ(QueryEventMessages().Drain().size(), 1u);
}

} // namespace
