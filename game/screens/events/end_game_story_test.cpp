// The end-of-game texts: the story each ending tells, the discoveries counted on every showing
// without being stored, the pages' figures and the timeline's points.
#include "game/screens/events/end_game_story.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/book_string_table.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

namespace {

using namespace end_game;

// Each story names its arguments, so the order the screen fills them in shows.
constexpr char kStrings[] = "[TABLEALIAS EndScreen]\n"
                            "[StoryLostQuick]\nlost %s %s %s %s\n"
                            "[StoryMilitaryVictory]\nmilitary %s %s\n"
                            "[StoryTechWin]\ntech %s\n"
                            "[StoryAlliancesVictory]\nalliance %s %s\n"
                            "[StoryCulturalDefeat]\nculture lost %s %s %s %s\n"
                            "[StoryCulturalVictory]\nculture won %s %s\n"
                            "[StoryTechLoss]\ntech lost %s\n"
                            "[pts]\npts\n[Techs]\ntechs\n"
                            "[TABLEEND]\n";

class EndGameStoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(strings_.ParseText(kStrings, uint32_t(sizeof kStrings - 1)), ERRORSTATUS_OK);
        classGalaxy::SetStringTable(&strings_);
        TypeDatabase& types = galaxy_->QueryTypes();
        for (int32_t id = 1; id <= 3; ++id) {
            auto* tech = static_cast<classTechType*>(types.AddTechType(("Tech" + std::to_string(id)).c_str(), id));
            if (id > 1)
                tech->AddRequirement(id - 1);
        }
        player_ = galaxy_->CreatePlainCivilization("Terrans", 0, "");
        player_->SetLeaderName("Ada");
        rival_ = galaxy_->CreatePlainCivilization("Vorl", 2, "");
        rival_->SetLeaderName("Zed");
    }
    void TearDown() override { classGalaxy::SetStringTable(nullptr); }

    BookStringTable strings_;
    testing_support::TestGalaxy galaxy_;
    classCivilization* player_ = nullptr;
    classCivilization* rival_ = nullptr;
};

TEST_F(EndGameStoryTest, EachEndingTellsItsOwnStoryWithTheDecidingEmpiresNames) {
    const struct {
        int32_t endType, winner;
        const char* story;
    } cases[] = {
        {0, -1, "lost Terrans Terrans Ada Terrans"},
        {3, -1, "lost Terrans Terrans Ada Terrans"},
        {1, -1, "military Terrans Ada"},
        {2, -1, "tech Terrans"},
        {4, 0, "alliance Terrans Ada"},
        {5, 2, "culture lost Vorl Vorl Vorl Vorl"},
        {6, 0, "culture won Terrans Ada"},
        {7, 2, "tech lost Vorl"},
        {5, 9, "culture lost ? ? ? ?"},
        {8, -1, ""},
    };
    for (const auto& c : cases) {
        galaxy_->SetGameOutcome(c.endType);
        galaxy_->SetWinner(c.winner);
        EXPECT_EQ(FormatStory(*galaxy_), c.story) << c.endType;
    }
}

TEST_F(EndGameStoryTest, DiscoveriesAreCountedOnEveryShowingWithoutGrowingTheTally) {
    player_->QueryRecords().techsAcquired = 4;
    // Ids 0 and 1 are open (1 needs nothing); 2 waits for 1.
    EXPECT_EQ(CountOpenTechs(*player_, *galaxy_), 2);
    EXPECT_EQ(PageFigures(*galaxy_, *player_, kPageTechnology)[1], "6 techs");
    EXPECT_EQ(PageFigures(*galaxy_, *player_, kPageTechnology)[1], "6 techs");
    EXPECT_EQ(player_->QueryRecords().techsAcquired, 4);
    player_->SetTechState(1, 0xFFFFFFFFu);
    EXPECT_EQ(CountOpenTechs(*player_, *galaxy_), 3);
}

TEST_F(EndGameStoryTest, ShipCountsReadOneShipOrMany) {
    CivRecordsBlock& records = player_->QueryRecords();
    records.alienShipsDestroyed = 1;
    records.ownShipsLost = 0;
    records.soldiersKilled = 1;
    const auto figures = PageFigures(*galaxy_, *player_, kPageMilitary);
    EXPECT_EQ(figures[0], "1 ship");
    EXPECT_EQ(figures[1], "0 ships");
    EXPECT_EQ(figures[3], "1 soldier");
    EXPECT_EQ(PageFigures(*galaxy_, *player_, kPageSocial)[0], "N/A");
}

TEST_F(EndGameStoryTest, TheTimelineKeepsAtMostTwoHundredPoints) {
    const struct { int32_t months, step, points; } cases[] = {{199, 1, 199}, {200, 2, 100}, {0, 1, 0}};
    for (const auto& c : cases) {
        galaxy_->SetDate(kFirstYear + c.months / 12, c.months % 12 + 1);
        ASSERT_EQ(galaxy_->QueryElapsedMonths(), c.months);
        for (int32_t m = 0; m <= c.months; ++m)
            player_->SetHistory(kHistoryMilitary, m, m);
        const Timeline timeline = BuildTimeline(*galaxy_, kMilitary);
        EXPECT_EQ(timeline.step, c.step) << c.months;
        EXPECT_EQ(timeline.points, c.points) << c.months;
        // The largest value counts the last month too, stored or not.
        EXPECT_EQ(timeline.largest, uint32_t(c.months)) << c.months;
        if (c.points > 0) {
            EXPECT_EQ(timeline.values[0][c.points - 1], uint32_t((c.points - 1) * c.step));
        }
    }
}

} // namespace

namespace {

// The score window is given the galaxy's final score for the player with the figures behind it, not
// the end screen's average of the ratings (which a quick victory leaves at 0).
TEST(FinishedGameOf, TheScoreWindowTakesTheGalaxysFinalScoreAndItsFigures) {
    testing_support::TestGalaxy galaxy;
    ASSERT_EQ(galaxy->SetGalaxySize(16), 0);
    classCivilization* player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
    galaxy->CreateCivilization("One", 1, 4, nullptr)->SetIntelligence(40);
    galaxy->SetGameOutcome(kOutcomeAlliance);
    ASSERT_EQ(OverallRating(*galaxy), 0);
    std::string summary;
    const uint32_t expected = galaxy->CalcFinalScore(0, kOutcomeAlliance, &summary);
    ASSERT_GT(expected, 0u);
    const FinishedGame game = FinishedGameOf(*galaxy);
    EXPECT_EQ(game.score, static_cast<int32_t>(expected));
    EXPECT_EQ(game.summary, summary);
    EXPECT_EQ(game.endType, kOutcomeAlliance);
    EXPECT_EQ(game.planetQuality, player->QueryAbility(18));
}

} // namespace

namespace {

// A game the galaxy marked as anomalous (a treasury beyond reach so early) goes to the score window
// marked, so the ranking is not told it was a clean game; an ordinary one is not marked.
TEST(FinishedGameOf, AGameTheGalaxyMarkedAnomalousIsHandedOnMarked) {
    testing_support::TestGalaxy galaxy;
    ASSERT_EQ(galaxy->SetGalaxySize(16), 0);
    classCivilization* player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
    galaxy->SetFirstMonth(1);
    ASSERT_LT(galaxy->QueryYear(), 2185);
    player->SetTreasury(500);
    galaxy->UpdateGalaxyBeforeAdvance();
    EXPECT_FALSE(FinishedGameOf(*galaxy).anomalous);
    player->SetTreasury(20000);
    galaxy->UpdateGalaxyBeforeAdvance();
    ASSERT_NE(galaxy->QueryAnomalousScore(), 0);
    EXPECT_TRUE(FinishedGameOf(*galaxy).anomalous);
}

} // namespace
