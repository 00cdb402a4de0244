/*
 * Drives a NewsScreen through the player's event log and checks what its queries and controls
 * report afterwards. The tests log completions with Completed, call Show so that the screen takes
 * them, and then send HandleMessage the clicks and keys a player would cause. Show is what reads
 * the log, so entries have to be logged before it for the screen to list them.
 */
#include "game/screens/events/news_screen.h"

#include <string>
#include <vector>

#include "game/empire/planet.h"
#include "game/rules/improvement_type.h"
#include "game/screens/events/event_window_test_fixture.h"
#include "game/screens/events/modal_windows.h"
#include "game/shell/game_options.h"

namespace {

class NewsScreenTest : public events_test::EventWindowTest {
protected:
    // The fixture comes up first because galaxy_ and root_ are used here. The farm's three figures
    // are the ones the first test expects back as "2", "+5" and "+3".
    void SetUp() override {
        EventWindowTest::SetUp();
        news_ = std::make_unique<NewsScreen>(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager());
        auto* farm = static_cast<classImprovementType*>(galaxy_->QueryTypes().AddImprovementType("Farm"));
        std::snprintf(farm->name, sizeof farm->name, "Farm");
        farm->maintenance = 2;
        farm->moraleBonus = 5;
        farm->researchBonus = 3;
        QueryGameOptions().gnn = 1;
    }
    // The screen goes before the fixture whose root_ is its parent. The options are global, so
    // they are reset to keep gnn = 1 out of later tests.
    void TearDown() override {
        news_.reset();
        QueryGameOptions() = GameOptions{};
        EventWindowTest::TearDown();
    }
    // A planet in the slot around the star, and a completed farm on it in the player's news.
    void Completed(int32_t planetSlot, int32_t star) {
        // A second completion on the same planet reuses it, so the star argument counts only the
        // first time.
        if (!galaxy_->QueryPlanet(planetSlot)) {
            auto* planet = new classPlanet();
            planet->SetIndex(planetSlot);
            planet->SetStarIndex(star);
            galaxy_->SetPlanet(planetSlot, planet);
        }
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(player_->AddEventLogEntry(1, planetSlot, 0, nullptr), 0);
    }
    std::vector<int32_t> Planets() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < news_->QueryItemCount(); ++i)
            out.push_back(news_->QueryItem(i).planet);
        return out;
    }
    // A control that doesn't exist counts as not shown.
    bool Shown(uint16_t key) {
        MWin* control = news_->QueryControl(key);
        return control && !control->QueryHidden();
    }
    void Press(uint16_t key) { news_->HandleMessage(Activated(key), 0, 0); }

    std::unique_ptr<NewsScreen> news_;
};

// Planets 30 and 40 circle star 3 and planet 12 circles star 5, so 12 comes last although its slot
// number is the lowest. Planet 40 was logged twice and stays listed twice.
TEST_F(NewsScreenTest, TheNewsComesGroupedByStarThenPlanetAndKeepsTheOrderOfOnePlanet) {
    Completed(40, 3);
    Completed(12, 5);
    Completed(30, 3);
    Completed(40, 3);
    news_->Show();
    ASSERT_FALSE(news_->QueryHidden());
    EXPECT_EQ(IsModalWindowOpenNow(), 1);
    EXPECT_EQ(Planets(), (std::vector<int32_t>{30, 40, 40, 12}));
    // The first item's page: a farm's headline and figures.
    EXPECT_STREQ(news_->QueryItemName(), "Farm");
    EXPECT_STREQ(news_->QueryInfo(), "Upkeep\nMorale\nResearch\n");
    EXPECT_STREQ(news_->QueryInfoNumber(), "2\n+5\n+3\n");
    EXPECT_NE(std::string(news_->QuerySlotText(0)).find("Farm"), std::string::npos);
}

TEST_F(NewsScreenTest, TheSlotsScrollOneItemAtATimeAndTheSelectionStays) {
    for (int32_t slot : {1, 2, 3, 4})
        Completed(slot, slot);
    news_->Show();
    EXPECT_FALSE(Shown(NewsScreen::kKeyUp));
    EXPECT_TRUE(Shown(NewsScreen::kKeyDown));
    // Slot 3 chosen, then one step down: the same item, now in slot 2.
    news_->HandleMessage((uint32_t(kEventLeftDown) << 16) | news_->QueryControl(NewsScreen::kKeySlotFrame1 + 2)->QueryID(),
                           0, 0);
    EXPECT_EQ(news_->QueryCurrent(), 2);
    Press(NewsScreen::kKeyDown);
    EXPECT_EQ(news_->QueryTop(), 1);
    EXPECT_EQ(news_->QueryCurrent(), 2);
    EXPECT_TRUE(Shown(NewsScreen::kKeyUp));
    EXPECT_FALSE(Shown(NewsScreen::kKeyDown));
    // Item 2 with item 1 at the top sits in slot index 2 - 1 = 1, so the second highlight is lit
    // and the third is dark.
    EXPECT_TRUE(Shown(NewsScreen::kKeyHighlight1 + 1));
    EXPECT_FALSE(Shown(NewsScreen::kKeyHighlight1 + 2));
}

TEST_F(NewsScreenTest, OneItemLeavesOneSlotAndNoScrolling) {
    Completed(7, 1);
    news_->Show();
    EXPECT_FALSE(Shown(NewsScreen::kKeyDown));
    EXPECT_FALSE(Shown(NewsScreen::kKeySlotFrame1 + 1));
    EXPECT_FALSE(Shown(NewsScreen::kKeySlotFrame1 + 2));
    EXPECT_STREQ(news_->QuerySlotText(1), "");
}

TEST_F(NewsScreenTest, EscapeClosesLikeDoneAndHandsThePlanetsToTheWalk) {
    Completed(5, 1);
    ShellState().betweenTurns.newsPending = 1;
    news_->Show();
    news_->HandleMessage(KeyDown(), kKeyEscape, 0);
    EXPECT_TRUE(news_->QueryHidden());
    EXPECT_EQ(ShellState().betweenTurns.newsPending, 0u);
    EXPECT_EQ(screen_.log, "hide;show;walk;");
    // The items can still be read after the screen has closed.
    EXPECT_EQ(news_->QueryItemPlanet(0), 5);
}

// Three cases in turn: an empty log, one entry with gnn off, and gnn on again after ageing has
// emptied the log.
TEST_F(NewsScreenTest, WithTheNewsOffOrNoNewsTheScreenStaysDown) {
    news_->Show(); // a month without completions
    EXPECT_TRUE(news_->QueryHidden());
    Completed(5, 1);
    QueryGameOptions().gnn = 0;
    news_->Show();
    EXPECT_TRUE(news_->QueryHidden());
    // The news is still kept; the month's ageing empties it.
    EXPECT_EQ(player_->QueryNewsEntries().size(), 1u);
    player_->AgeEventLog();
    QueryGameOptions().gnn = 1;
    news_->Show();
    EXPECT_TRUE(news_->QueryHidden());
}

} // namespace
