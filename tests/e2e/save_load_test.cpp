// Saving and loading through the screens on the headless backend: a new game made in the setup
// screens, saved from the options menu under a typed name, loaded again from the opening menu's
// load window, and the two games compared through the galaxy tool's dump; Continue with and
// without an autosave; a hostile name and a damaged save refused with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

bool HaveSetupData() {
    return fs::exists(fs::path(ORVANE_GAME_DIR) / "Setup" / "Layouts.zkl");
}

std::string At(int time, const std::string& command) {
    return std::to_string(time) + " " + command + "\n";
}

std::string Click(int at, int x, int y) {
    const std::string where = std::to_string(x) + " " + std::to_string(y);
    return At(at, "move " + where) + At(at + 20, "click left " + where);
}

// The opening menu's buttons, the options menu's and the save window's (centres in the layouts).
constexpr int kMenuX = 512, kMenuContinueY = 402, kMenuLoadY = 454;
constexpr int kOptionsY = 727, kOptionsSaveX = 24 + 142 + 65, kOptionsMainMenuX = 24 + 5 * 142 + 65;
constexpr int kWindowButtonX = 312, kWindowButtonY = 630, kFirstRowX = 400, kFirstRowY = 158, kSecondRowY = 182;
// The game screen's Turn button.
constexpr int kTurnX = 760 + 136 + 58, kTurnY = 700 + 16 + 18;

// The setup screens' new game with their defaults (the small galaxy), on the game screen by 7000.
std::string NewGameScript() {
    std::string s;
    s += Click(300, kMenuX, 350);
    s += Click(700, 894, 727);  // the player setup's continue
    s += Click(1300, 894, 727); // the race setup's start (apart from the last click: no double click)
    return s;
}

// Escape in the game opens the options menu.
std::string OpenOptions(int at) {
    return At(at, "key escape");
}

// From the opening menu: Escape gives way to the game, then Escape opens the options menu.
std::string OpenOptionsFromMenu(int at) {
    return At(at, "key escape") + OpenOptions(at + 200);
}

// From the options menu: the save window, a name typed over the entry, Enter.
std::string SaveAs(int at, const std::string& name) {
    std::string s = Click(at, kOptionsSaveX, kOptionsY);
    s += At(at + 200, "key end");
    for (int i = 0; i < 12; ++i)
        s += At(at + 220 + i * 20, "key backspace");
    s += At(at + 500, "text " + name);
    s += At(at + 600, "key enter");
    return s;
}

bool Logged(const e2e::RunResult& run, const std::string& text) {
    return run.Logged(text);
}

bool HasSave(const e2e::RunResult& run, const std::string& file) {
    return std::any_of(run.saves.begin(), run.saves.end(), [&](const auto& f) { return f.first == file; });
}

TEST(SaveAndLoad, AGameSavedFromTheOptionsMenuLoadsBackFromTheMenuAsItWas) {
    if (!HaveSetupData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGameScript();
    script += OpenOptions(7000);
    script += SaveAs(7600, "Mine");
    // Back to the main menu, then the load window: the newest save, Mine, is on top.
    script += Click(8600, kOptionsMainMenuX, kOptionsY);
    script += Click(9000, kMenuX, kMenuLoadY);
    script += Click(9400, kFirstRowX, kFirstRowY);
    script += Click(9600, kWindowButtonX, kWindowButtonY);
    // The loaded game saved again under another name, then its turn ended.
    script += OpenOptions(10200);
    script += SaveAs(10800, "Again");
    script += At(11600, "key escape");
    script += Click(11800, kTurnX, kTurnY);
    script += At(13600, "key enter");
    const auto run = e2e::RunOrvane(script, 1480, {}, e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder({"New game:", "Save window: saved \"Mine\".", "Loading game.",
                                   "Loaded the save \"Mine\" of version 22.", "Save window: saved \"Again\"."},
                                  &missing))
        << missing;
    // The loaded game is shown afresh (its date again) and its turns go on (the load stopped the
    // workers; showing the loaded game starts them again).
    EXPECT_TRUE(run.LoggedInOrder({"Loaded the save \"Mine\" of version 22.", "Game screen: the date is ",
                                   "Turn button: the next turn is requested.", "Game screen: the date is "},
                                  &missing))
        << missing;
    ASSERT_TRUE(HasSave(run, "Data/SaveGames/Mine.sav"));
    ASSERT_TRUE(HasSave(run, "Data/SaveGames/Again/game.galaxy"));
    const std::string saved = e2e::DumpSave(run, "Mine");
    ASSERT_NE(saved.find("galaxy sectors"), std::string::npos) << saved.substr(0, 400);
    EXPECT_EQ(e2e::DumpSave(run, "Again"), saved);
}

TEST(SaveAndLoad, ContinueLoadsTheAutosaveAndWithoutOneSaysSo) {
    if (!HaveSetupData())
        GTEST_SKIP() << "the data set was built without the forge";
    const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    // No game yet: the load window opens with the message; Escape brings the menu back.
    const auto none = e2e::RunOrvane(Click(300, kMenuX, kMenuContinueY) + At(700, "key escape"), 120, {}, files);
    ASSERT_EQ(none.exitCode, 0) << none.errorOutput;
    EXPECT_TRUE(Logged(none, "Continue: There is no autosave to continue from yet."));
    EXPECT_FALSE(Logged(none, "Creating Galaxy"));

    // From the game the options menu's main menu button leads to the opening menu and Continue.
    const auto run = e2e::RunOrvane(NewGameScript() + OpenOptions(7000) + Click(7400, kOptionsMainMenuX, kOptionsY) +
                                        Click(7800, kMenuX, kMenuContinueY),
                                    900, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.LoggedInOrder({"New game:", "Loading game.", "Loaded the save \"AutoSave\" of version 22."}));
    ASSERT_TRUE(HasSave(run, "Data/SaveGames/AutoSave.sav"));
    ASSERT_TRUE(HasSave(run, "Data/SaveGames/AutoSave/Settings.sav"));
}

TEST(SaveAndLoad, AHostileNameAndADamagedSaveAreRefusedAndTheGameGoesOn) {
    if (!HaveSetupData())
        GTEST_SKIP() << "the data set was built without the forge";
    auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    // A save whose summary is fine but whose records are cut short, dated after every other.
    files.emplace_back("Data/SaveGames/Broken.sav", "Broken\nTime: 1-1-2300 0:0:0\n");
    files.emplace_back("Data/SaveGames/Broken/Settings.sav", "22\n");
    files.emplace_back("Data/SaveGames/Broken/game.galaxy", "short");
    std::string script = NewGameScript();
    script += OpenOptions(7000);
    script += SaveAs(7600, "evil*");
    script += At(8400, "key escape"); // the save window closes: the options menu again
    // The game as it stands before the refused load (the game screen has run its first month's
    // planning since the autosave).
    script += SaveAs(8600, "Before");
    script += Click(9600, kOptionsMainMenuX, kOptionsY);
    script += Click(10000, kMenuX, kMenuLoadY);
    script += Click(10400, kFirstRowX, kFirstRowY); // Broken, the newest
    script += Click(10600, kWindowButtonX, kWindowButtonY);
    script += At(10900, "key escape"); // back to the menu: the game is still there to save
    script += OpenOptionsFromMenu(11100);
    script += SaveAs(11700, "After");
    const auto run = e2e::RunOrvane(script, 1300, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder({"Save window: the name \"evil*\" is refused.", "Loading game.",
                                   "The save \"Broken\" is damaged and was not loaded; the game goes on.",
                                   "Save window: saved \"After\"."},
                                  &missing))
        << missing;
    for (const auto& [path, contents] : run.saves)
        EXPECT_EQ(path.find("evil"), std::string::npos) << path;
    // The game that went on is the one made before the refused load.
    EXPECT_EQ(e2e::DumpSave(run, "After"), e2e::DumpSave(run, "Before"));
}

} // namespace
