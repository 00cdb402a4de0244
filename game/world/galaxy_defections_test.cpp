#include "game/empire/event_message_capture.h"
#include "game/world/galaxy_defections.h"

#include <gtest/gtest.h>

#include <deque>

#include "game/empire/event_message.h"
#include "game/map/star_test_support.h"

namespace {

using star_test::StarWorld;

// Sector (1, 1) holds square (15, 15); sector (3, 3) square (40, 40).
constexpr int32_t kRival = 2;

class DefectionTest : public ::testing::Test {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
protected:
    void SetUp() override {
        world.galaxy->SetDate(2185, 1);
        QueryEventMessages().Drain();
    }
    void TearDown() override { QueryEventMessages().Drain(); }

    // A star of `owner` in the sector of square (x, y), which the rival dominates.
    classStar* Contested(int32_t slot, int32_t owner, int32_t x, int32_t y, uint32_t ownInfluence,
                         uint32_t rivalInfluence) {
        classStar* star = world.AddStar(slot, x, y, {});
        star->SetOwner(owner);
        const int32_t sx = star->QuerySectorX();
        const int32_t sy = star->QuerySectorY();
        world.galaxy->SetSectorOwner(sx, sy, kRival);
        world.galaxy->SetSectorInfluence(sx, sy, owner, ownInfluence);
        world.galaxy->SetSectorInfluence(sx, sy, kRival, rivalInfluence);
        return star;
    }

    StarWorld world;
};

RandomDraw Always(int32_t value) {
    return [value] { return value; };
}

TEST_F(DefectionTest, AStarIsWarnedOneMonthAndDefectsOnlyInALaterOne) {
    // Own hold 0 + the star's influence 1 against 1001: a gap of 1000. 999 passes every roll.
    classStar* star = Contested(0, 1, 15, 15, 0, 1001);
    CheckDefections(*world.galaxy, Always(999));
    EXPECT_EQ(star->QueryOwner(), 1);
    EXPECT_EQ(star->QueryWarned(), 1);
    EXPECT_TRUE(QueryEventMessages().Drain().empty()); // a computer player's star is warned silently

    CheckDefections(*world.galaxy, Always(999));
    EXPECT_EQ(star->QueryOwner(), kRival);
    const auto messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].picture, "gfx/Message_RobotNeutral.pcx");
    EXPECT_EQ(messages[0].sound, "invasion");
    EXPECT_EQ(messages[0].x, 15);
}

TEST_F(DefectionTest, RollsBelowTheThresholdsChangeNothing) {
    struct Case {
        int warned;
        std::deque<int32_t> draws;
        int32_t owner;
        int32_t warnedAfter;
    };
    const Case cases[] = {
        {0, {250}, 1, 0},      // warning needs more than 250
        {0, {251}, 1, 1},      //
        {1, {400}, 1, 1},      // defection needs more than 400
        {1, {401, 2}, 1, 1},   // and then 3 in 6
        {1, {401, 3}, kRival, 1},
    };
    for (const Case& c : cases) {
        classStar* star = Contested(0, 1, 15, 15, 0, 1001);
        star->SetWarned(c.warned);
        std::deque<int32_t> draws = c.draws;
        CheckDefections(*world.galaxy, [&draws] {
            const int32_t value = draws.empty() ? 0 : draws.front();
            if (!draws.empty())
                draws.pop_front();
            return value;
        });
        EXPECT_EQ(star->QueryOwner(), c.owner) << c.draws.front();
        EXPECT_EQ(star->QueryWarned(), c.warnedAfter) << c.draws.front();
        EXPECT_TRUE(draws.empty());
        world.galaxy->SetStar(0, nullptr);
    }
}

TEST_F(DefectionTest, ThePlayerIsWarnedOnlyOnTheOneInTenRoll) {
    classStar* star = Contested(0, 0, 15, 15, 0, 1001);
    std::deque<int32_t> draws = {300, 5};
    auto scripted = [&draws] {
        const int32_t value = draws.front();
        draws.pop_front();
        return value;
    };
    CheckDefections(*world.galaxy, scripted);
    EXPECT_EQ(star->QueryWarned(), 0);
    draws = {300, 4};
    CheckDefections(*world.galaxy, scripted);
    EXPECT_EQ(star->QueryWarned(), 1);
    const auto messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].sound, "spy");
}

TEST_F(DefectionTest, AMinorRaceStarUsesItsInfluenceUnscaled) {
    // Both owners have influence ability 1000 against the rival's 0: a major empire's hold of
    // 500 + 11 rises to 511^1.2 and holds, a minor race's stays 511 below 800.
    for (int32_t owner : {1, 7}) {
        world.Civ(owner)->SetBaseAbility(9, 1000);
        world.Civ(owner)->RecalcAbility(9);
    }
    classStar* major = Contested(0, 1, 15, 15, 500, 800);
    classStar* minor = Contested(1, 7, 40, 40, 500, 800);
    CheckDefections(*world.galaxy, Always(280));
    EXPECT_EQ(major->QueryWarned(), 0);
    EXPECT_EQ(minor->QueryWarned(), 1);
}

TEST_F(DefectionTest, NothingHappensBeforeTheFirstYearOrWithoutARival) {
    classStar* star = Contested(0, 1, 15, 15, 0, 1001);
    world.galaxy->SetDate(2179, 12);
    CheckDefections(*world.galaxy, Always(999));
    EXPECT_EQ(star->QueryWarned(), 0);
    world.galaxy->SetDate(2185, 1);
    world.galaxy->SetSectorOwner(star->QuerySectorX(), star->QuerySectorY(), -1);
    CheckDefections(*world.galaxy, Always(999));
    EXPECT_EQ(star->QueryWarned(), 0);
}

} // namespace

namespace {

// A star that goes over to the player brings a message whose closing shows its colony: it names
// the star by its slot.
TEST_F(DefectionTest, AStarJoiningThePlayerNamesItselfForThePlanetScreen) {
    classStar* star = Contested(3, 1, 15, 15, 0, 1001);
    const int32_t sx = star->QuerySectorX(), sy = star->QuerySectorY();
    world.galaxy->SetSectorOwner(sx, sy, 0);
    world.galaxy->SetSectorInfluence(sx, sy, 0, 1001);
    world.galaxy->SetSectorInfluence(sx, sy, kRival, 0);
    CheckDefections(*world.galaxy, Always(999));
    QueryEventMessages().Drain();
    CheckDefections(*world.galaxy, Always(999));
    ASSERT_EQ(star->QueryOwner(), 0);
    const auto messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].action, 15);
    EXPECT_EQ(messages[0].star, 3);
}

} // namespace
