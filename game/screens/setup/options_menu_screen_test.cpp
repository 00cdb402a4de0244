// The options menu on the data set's layout and texts over a generated galaxy of a new game: the
// ways to win with the galaxy's own figures, their description buttons, and the tutorial's row.
#include "game/screens/setup/options_menu_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "game/ai/game_model_links.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"
#include "game/world/new_game.h"
#include "tests/support/scoped_log.h"

namespace {

using O = OptionsMenuScreen;

// The message dialog as the posters see it: what it was given to show.
class ShownMessages : public EventMessageDialog {
public:
    int IsModalWindowOpen() override { return 0; }
    void ShowMessage(const EventMessage& message) override { texts.push_back(message.text); }
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}
    std::vector<std::string> texts;
};

// Each test runs against a real new game started from the game's data folder, with the menu built
// over it as a child of root_. The galaxy, the UI layer and the shell state are shared by the
// whole process, so TearDown has to undo what SetUp did or the next test would begin from
// leftovers.
class OptionsMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // The file patterns below are relative to the game folder, so the working directory moves
        // there and the old one is kept for TearDown to restore.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVANE_GAME_DIR);
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Setup\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        RegisterGameModelLinks(GameModelHost{});
        SetInterfaceThread();
        // A failing ASSERT leaves SetUp at once and the test body is skipped, but TearDown still
        // runs; menu_ is then still empty, and resetting an empty pointer does nothing.
        ASSERT_EQ(GalaxyInitialize(), 0);
        galaxy_ = QueryGalaxy();
        NewGameSetup setup;
        std::snprintf(setup.leaderName, sizeof setup.leaderName, "Zara");
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terran Alliance");
        setup.opponentPresent[0] = 1;
        // Culture and alliance allowed, research not.
        setup.victorySwitches[0] = 1;
        setup.victorySwitches[1] = 0;
        setup.victorySwitches[2] = 1;
        setup.tutorialMode = 1;
        ASSERT_EQ(StartNewGame(*galaxy_, &setup, 1), 0);
        menu_ = std::make_unique<O>(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager());
        root_.Show();
    }
    void TearDown() override {
        // The menu goes first because it was built over the galaxy and the sprite manager that the
        // next lines tear down.
        menu_.reset();
        GalaxyUninitialize();
        DestroyUILayer();
        ResetGameShellState();
        std::filesystem::current_path(previous_);
    }
    // Sends the message a clicked button would send, so the dispatch in the menu's callback is
    // tested along with the action.
    void Press(uint16_t key) { menu_->SendMessage(MakeMessage(kEventActivated, key), 0, 0); }
    // A control the layout lacks counts as not shown, just like a hidden one.
    bool Shown(uint16_t key) {
        MWin* control = menu_->QueryControl(key);
        return control && !control->QueryHidden();
    }
    // Takes the formatter as a member pointer, so the expected text comes from the galaxy itself
    // and not from fixed figures. The zeroed buffer yields an empty string if nothing is written.
    std::string Progress(void (classGalaxy::*format)(char*, uint32_t) const) {
        char line[64] = {};
        (galaxy_->*format)(line, sizeof line);
        return line;
    }

    testing_support::ScopedLog log_;
    std::filesystem::path previous_;
    MWin root_;
    classGalaxy* galaxy_ = nullptr;
    std::unique_ptr<O> menu_;
};

TEST_F(OptionsMenuTest, TheWaysToWinShowTheGalaxysProgressAndTheAllowedOnesMarkers) {
    ASSERT_NE(menu_->QueryControl(O::kVictoryNames), nullptr);
    ASSERT_NE(menu_->QueryControl(O::kVictoryProgress), nullptr);
    menu_->Show();
    EXPECT_STREQ(menu_->QueryVictoryNames(), " Conquest\n Culture\n Research\n Alliance\n");
    // Line by line the galaxy's own figures: the share of stars, then culture, research, alliance.
    const std::string expected = Progress(&classGalaxy::FormatStarShare) + "\n " +
                                 Progress(&classGalaxy::FormatCulturalProgress) + "\n " +
                                 Progress(&classGalaxy::FormatTechnologyProgress) + "\n " +
                                 Progress(&classGalaxy::FormatAllianceProgress) + "\n ";
    EXPECT_EQ(menu_->QueryVictoryProgress(), expected);
    EXPECT_NE(expected.find("%\n "), std::string::npos) << "the star share is a percent";
    EXPECT_NE(expected.find("Off"), std::string::npos) << "research is not allowed in this game";
    EXPECT_TRUE(Shown(O::kMilitaryVictory));
    EXPECT_TRUE(Shown(O::kCulturalVictory));
    EXPECT_FALSE(Shown(O::kResearchVictory));
    EXPECT_TRUE(Shown(O::kAllianceVictory));
}

TEST_F(OptionsMenuTest, AVictorysButtonPostsItsDescription) {
    ShownMessages dialog;
    SetEventMessageDialog(&dialog);
    menu_->Show();
    Press(O::kCulturalVictory);
    Press(O::kMilitaryVictory);
    // The dialog is a local of this test, so it is taken out before the ASSERT below, which may
    // return early and leave the global pointing at a dead object.
    SetEventMessageDialog(nullptr);
    ASSERT_EQ(dialog.texts.size(), 2u);
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // text begins with these words.
    EXPECT_EQ(dialog.texts[0].rfind("Culture: hold nine sectors in ten", 0), 0u) << dialog.texts[0];
    EXPECT_EQ(dialog.texts[1].rfind("Conquest:", 0), 0u) << dialog.texts[1];
}

TEST_F(OptionsMenuTest, TheTutorialRowShowsTheGalaxysSwitchAndOnlySwitchesItOff) {
    ASSERT_EQ(galaxy_->QueryTutorialMode(), 1);
    menu_->Show();
    // The option rows use keys 100 to 120, so the tutorial's row, number 21, has key 121.
    const uint16_t row = static_cast<uint16_t>(O::kFirstRowButton + O::kTutorialRow);
    ASSERT_NE(menu_->QueryControl(row), nullptr);
    EXPECT_EQ(menu_->QueryOption(O::kTutorialRow), 1);
    // One tutorial notice is cleared first, so that the loop below can only pass if switching the
    // tutorial off marks it as shown.
    galaxy_->SetFirstTimeFlag(27, 0);
    Press(row);
    EXPECT_EQ(galaxy_->QueryTutorialMode(), 0);
    EXPECT_EQ(menu_->QueryOption(O::kTutorialRow), 0);
    for (int32_t flag = 25; flag < kFirstTimeFlagCount; ++flag)
        EXPECT_EQ(galaxy_->QueryFirstTimeFlag(flag), 1) << "tutorial notice " << flag << " is never shown now";
    EXPECT_EQ(galaxy_->QueryFirstTimeFlag(0), 0) << "the first-colony notice is not the tutorial's";
    Press(row);
    EXPECT_EQ(galaxy_->QueryTutorialMode(), 0) << "once off, the tutorial stays off";
}

} // namespace
