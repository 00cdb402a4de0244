// The end-of-game screen through its registration: the turn sequence's end of the game shows it
// with the ending's story, the pages fill their rows, and Escape or Done leave it.
#include "game/screens/events/end_game_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/windows/event_codes.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/screens/events/event_window_links.h"
#include "game/shell/event_screen_hooks.h"

namespace {

using namespace end_game;

class EndGameScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = galaxy_->CreatePlainCivilization("Terrans", 0, "");
        galaxy_->CreatePlainCivilization("Vorl", 3, "");
        CreateEndGameScreen();
        screen_ = QueryEndGameScreen();
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override {
        DestroyEndGameScreen();
        TurnScreenHooks hooks = QueryTurnSequence().QueryScreenHooks();
        hooks.gameEnded = nullptr;
        QueryTurnSequence().SetScreenHooks(hooks);
    }
    void Message(uint16_t code, uint16_t key, MWinValue value = 0) {
        screen_->QueryMessageCallback()(screen_, MakeMessage(code, key), value, 0);
    }

    testing_support::TestGalaxy galaxy_;
    classCivilization* player_ = nullptr;
    EndGameScreen* screen_ = nullptr;
};

TEST_F(EndGameScreenTest, TheTurnSequencesEndOfGameShowsEachEndingsStoryOnce) {
    ASSERT_NE(QueryTurnSequence().QueryScreenHooks().gameEnded, nullptr);
    EXPECT_EQ(QueryEventScreenHooks().endGameScreen(), screen_);
    for (int32_t endType = 0; endType <= 7; ++endType) {
        galaxy_->SetGameOutcome(endType);
        galaxy_->SetWinner(-1);
        QueryTurnSequence().QueryScreenHooks().gameEnded(endType, -1);
        ASSERT_FALSE(screen_->QueryHidden()) << endType;
        // Without a string table the story is its key.
        EXPECT_STREQ(screen_->QueryTexts().story, StoryKey(endType)) << endType;
        EXPECT_EQ(screen_->QueryPage(), kPageOverview);
        // The timeline, filled meanwhile, leaves the overview's title alone.
        EXPECT_EQ(std::string(screen_->QueryTexts().title), PageTitle(kPageOverview)) << endType;
        Message(kEventKeyDown, 0, kKeyEscape);
        EXPECT_TRUE(screen_->QueryHidden()) << endType;
    }
}

// The game screen's sector map repaints on every frame: left shown under the ending it painted
// over the end screen, the score window and the menu after them. The end puts it away first,
// whether the ending movie plays or the screen shows at once.
TEST_F(EndGameScreenTest, TheEndOfTheGamePutsTheGameScreenAway) {
    struct Links : EventWindowLinks {
        void HideGameScreen() override { log += "hide;"; }
        void ShowGameScreen() override { log += "show;"; }
        std::string log;
    } links;
    SetEventWindowLinks(&links);
    galaxy_->SetGameOutcome(1);
    QueryTurnSequence().QueryScreenHooks().gameEnded(1, -1);
    EXPECT_EQ(links.log, "hide;");
    EXPECT_FALSE(screen_->QueryHidden());
    QueryTurnSequence().QueryScreenHooks().gameEnded(1, 20);
    EXPECT_EQ(links.log, "hide;hide;");
    SetEventWindowLinks(nullptr);
}

TEST_F(EndGameScreenTest, ShowingAgainCountsTheSameDiscoveriesAndFillsTheRowsInSlotOrder) {
    galaxy_->SetGameOutcome(kOutcomeConquest);
    player_->QueryRecords().techsAcquired = 3;
    screen_->Show();
    Message(kEventActivated, kPageTechnology);
    const std::string first = screen_->QueryTexts().stats[0][1];
    screen_->Show();
    Message(kEventActivated, kPageTechnology);
    EXPECT_EQ(screen_->QueryTexts().stats[0][1], first);
    EXPECT_EQ(player_->QueryRecords().techsAcquired, 3);
    EXPECT_EQ(screen_->QueryShownEmpire(0), 0);
    EXPECT_EQ(screen_->QueryShownEmpire(1), 3);
    EXPECT_EQ(screen_->QueryShownEmpire(2), -1);
    EXPECT_STREQ(screen_->QueryTexts().stats[2][0], "");
    Message(kEventActivated, kPageTimeline);
    EXPECT_EQ(screen_->QueryPage(), kPageTimeline);
    Message(kEventActivated, EndGameScreen::kFirstGraphButton + 1);
    EXPECT_EQ(screen_->QuerySeries(), kPopulation);
    // Escape while hidden does nothing; Done hides the screen.
    Message(kEventActivated, EndGameScreen::kDone);
    EXPECT_TRUE(screen_->QueryHidden());
    Message(kEventKeyDown, 0, kKeyEscape);
    EXPECT_TRUE(screen_->QueryHidden());
}

} // namespace
