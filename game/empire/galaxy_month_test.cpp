/*
 * Steps the calendar with AdvanceMonth and checks what each month brings: the date, the United
 * Planets notice to the player and the flag for a due vote. The fixture sets up a player who is a
 * member and knows one living rival, which is what the notice needs. Messages go through a shared
 * queue, so it is drained before and after each fixture's use.
 */
#include <gtest/gtest.h>

#include "game/empire/event_message_capture.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

struct Fixture {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
    Fixture() {
        // Without this the first AdvanceMonth would only clear the flag and leave the date alone.
        galaxy->SetFirstMonth(0);
        player = galaxy->CreatePlainCivilization("Us", 0, "");
        rival = galaxy->CreatePlainCivilization("Them", 1, "");
        player->SetUPMember(1);
        // Any relation other than 0 counts as knowing the rival in slot 1.
        player->SetRelation(1, 5);
        QueryEventMessages().Drain();
    }
    ~Fixture() { QueryEventMessages().Drain(); }
    TestGalaxy galaxy;
    classCivilization* player;
    classCivilization* rival;
};

TEST(MonthAdvance, TheFirstStepAfterANewGameKeepsTheDate) {
    TestGalaxy galaxy;
    EXPECT_EQ(galaxy->QueryFirstMonth(), 1);
    galaxy->AdvanceMonth();
    EXPECT_EQ(galaxy->QueryYear(), 2178);
    EXPECT_EQ(galaxy->QueryMonth(), 1);
    EXPECT_EQ(galaxy->QueryFirstMonth(), 0);
    galaxy->AdvanceMonth();
    EXPECT_EQ(galaxy->QueryMonth(), 2);
}

TEST(MonthAdvance, FourYearlyCycleFromJanuary2178) {
    Fixture f;
    int notices = 0;
    std::vector<std::pair<int32_t, int32_t>> votes;
    // Nine years of steps: January 2178 becomes January 2187.
    for (int32_t step = 0; step < 12 * 9; ++step) {
        f.galaxy->AdvanceMonth();
        const auto messages = QueryEventMessages().Drain();
        for (const EventMessage& m : messages) {
            ++notices;
            EXPECT_EQ(f.galaxy->QueryMonth(), 12);
            EXPECT_EQ((f.galaxy->QueryYear() - 2178) % 4, 3);
            EXPECT_EQ(m.picture, "gfx/UnitedPlanets_small.pcx");
            // AdvanceMonth fills in only the text and the picture, so the position and sound keep
            // their defaults.
            EXPECT_EQ(m.x, -1);
            EXPECT_TRUE(m.sound.empty());
        }
        if (f.galaxy->QueryUPVoteDue()) {
            votes.push_back({f.galaxy->QueryYear(), f.galaxy->QueryMonth()});
            // AdvanceMonth sets the flag but does not clear it; left at 1 it would be counted
            // again every following month.
            f.galaxy->SetUPVoteDue(0);
        }
    }
    EXPECT_EQ(f.galaxy->QueryYear(), 2187);
    EXPECT_EQ(f.galaxy->QueryMonth(), 1);
    EXPECT_EQ(notices, 2); // December 2181 and 2185
    // 2182 - 2178 = 4 and 2186 - 2178 = 8, both 0 modulo 4.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{2182, 1}, {2186, 1}};
    EXPECT_EQ(votes, expected);
    EXPECT_EQ(f.player->QueryEventCount(), 2);
    EXPECT_STREQ(f.player->QueryEventEntry(0)->text2, "blah");
    EXPECT_EQ(f.player->QueryEventEntry(0)->kind, 4);
}

TEST(MonthAdvance, NoNoticeWithoutMembershipOrContact) {
    // Each pass breaks one condition of the notice: membership, contact, or the rival being alive.
    for (int variant = 0; variant < 3; ++variant) {
        Fixture f;
        if (variant == 0)
            f.player->SetUPMember(0);
        else if (variant == 1)
            f.player->SetRelation(1, 0);
        else
            f.rival->SetEliminated(1);
        // One step from here reaches December 2181, a notice month (3 modulo 4), so an empty queue
        // is due to the variant and not to the date.
        ASSERT_EQ(f.galaxy->SetDate(2181, 11), 0);
        f.galaxy->AdvanceMonth();
        EXPECT_EQ(f.galaxy->QueryMonth(), 12);
        EXPECT_EQ(QueryEventMessages().QueryCount(), 0u) << variant;
    }
}

} // namespace
