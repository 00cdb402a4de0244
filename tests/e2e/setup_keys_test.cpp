// The menus' keys and double clicks as a player uses them: Escape leaves the player setup and the
// race setup for the opening menu, and the ability points window for the player setup under it; a
// double click on a save in the load window loads it, and one on a play list plays it.
#include <gtest/gtest.h>

#include <string>

#include "new_game_steps.h"
#include "orvane_run.h"
#include "player_script.h"

namespace {

using e2e::HaveData;

// The opening menu's New Game and Load, the setup screens' Done, the player setup's ability button.
constexpr int kMenuX = 512, kNewGameY = 350, kLoadY = 454;
constexpr int kDoneX = 894, kDoneY = 727, kAbilitiesX = 414, kAbilitiesY = 667;
// The save and load window's first row (also the play-list window's), the options menu's play list.
constexpr int kFirstRowX = 400, kFirstRowY = 158, kPlayListX = 592 + 65, kPlayListY = 727;

e2e::FolderFiles GameFiles() {
    return e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"});
}

TEST(SetupKeys, EscapeLeavesEachSetupScreenAsItsPlaceInTheMenusSays) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript s;
    s.Wait("Opening menu: shown.");
    // The player setup: Escape goes back to the menu.
    s.Click(kMenuX, kNewGameY, 600);
    s.Wait("Front window: Player Setup Screen.");
    s.Key("escape", 300);
    s.Wait("Front window: main menu.");
    // The ability points window over the player setup: Escape goes back to the player setup.
    s.Click(kMenuX, kNewGameY, 600);
    s.Wait("Front window: Player Setup Screen.");
    s.Click(kAbilitiesX, kAbilitiesY, 400);
    s.Wait("Front window: ModAbilities.");
    s.Key("escape", 300);
    s.Wait("Front window: Player Setup Screen.");
    // The race setup: Escape goes back to the menu.
    s.Click(kDoneX, kDoneY, 400);
    s.Wait("Front window: Race Setup Screen.");
    s.Key("escape", 300);
    s.Wait("Front window: main menu.");
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 900, {}, GameFiles());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(e2e::FirstWaitMissed(s, run), "") << run.errorOutput;
    // No game was started on the way.
    EXPECT_FALSE(run.Logged("New game:"));
}

TEST(SetupKeys, ADoubleClickOnASaveLoadsIt) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const e2e::FolderFiles files = e2e::WithToolSave(GameFiles(), "new --size 4 --seed 7", "Twice");
    ASSERT_FALSE(files.empty()) << "the galaxy tool made no game";
    e2e::PlayerScript s;
    s.Wait("Opening menu: shown.");
    s.Click(kMenuX, kLoadY, 600);
    s.Wait("Front window: SaveGameScreen.");
    s.DoubleClick(kFirstRowX, kFirstRowY, 400);
    s.Wait("Loaded the save \"Twice\"");
    s.Wait("The game screen shows the game.");
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 1200, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(e2e::FirstWaitMissed(s, run), "") << run.errorOutput;
}

TEST(SetupKeys, ADoubleClickOnAPlayListPlaysIt) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::FolderFiles files = GameFiles();
    files.push_back({"Data/Prefs.ini", "[GameOptions]\nUserDefinedPlayList=1\nCurrPlayListDir=PlayList\n"});
    files.push_back({"PlayList/Alpha.m3u", "#EXTM3U\n"});
    files.push_back({"PlayList/Beta.m3u", "#EXTM3U\n"});
    e2e::PlayerScript s = e2e::StartNewGame();
    s.Key("escape", 600);
    s.Wait("Front window: OptionsMainMenu.");
    s.Click(kPlayListX, kPlayListY, 400);
    s.Wait("Front window: PlayListScreen.");
    s.DoubleClick(kFirstRowX, kFirstRowY, 400);
    s.Wait("Play-list window: playing Alpha.");
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 1500, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(e2e::FirstWaitMissed(s, run), "") << run.errorOutput;
    EXPECT_NE(run.preferences.find("CurrentPlayList=Alpha"), std::string::npos) << run.preferences;
}

} // namespace
