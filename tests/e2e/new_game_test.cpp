// A new game from the opening menu on the headless backend: the player setup (a typed leader
// name, a party, the galaxy's size), the ability points window, the race setup, and the galaxy
// made from the choices and saved as the autosave.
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

using e2e::Click;

// Centres of the controls in the setup layouts.
std::string NewGameScript() {
    std::string s;
    s += Click(300, 512, 350); // the menu's new game
    s += Click(700, 206, 130); // the leader's name, emptied from its end
    s += "780 key end\n";
    for (int i = 0; i < 12; ++i)
        s += std::to_string(800 + i * 20) + " key backspace\n";
    s += "1100 text Zara\n";
    s += Click(1300, 120, 291); // the party list's fourth row: Liberty Party
    s += Click(1500, 842, 130); // galaxy size up, twice (not a double click): 8 sectors a side
    s += Click(2100, 842, 130);
    s += Click(2500, 414, 668); // the ability points window
    s += Click(2900, 482, 415); // the first ability's third option (5 points)
    s += Click(3300, 482, 303); // then its first option instead (2 points)
    s += Click(3700, 767, 597); // apply
    s += Click(4100, 894, 727); // continue to the race setup
    s += Click(4500, 908, 176); // the fifth opponent's portrait: selected
    s += Click(5100, 908, 176); // and again: switched off
    s += Click(5600, 894, 727); // start
    return s;
}

std::string FindLine(const e2e::RunResult& run, const std::string& start) {
    for (const std::string& line : run.log)
        if (line.find(start) != std::string::npos)
            return line.substr(line.find(start));
    return {};
}

TEST(NewGame, TheSetupScreensMakeTheGalaxyThePlayerChose) {
    if (!HaveSetupData())
        GTEST_SKIP() << "the data set was built without the forge";
    const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    const auto run = e2e::RunOrvane(NewGameScript(), 800, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    // The setup screens themselves assert nothing (the generator's map labels are another matter).
    for (const std::string& line : run.log) {
        if (line.find("Creating Galaxy") != std::string::npos)
            break;
        EXPECT_EQ(line.find("ASSERT ERROR"), std::string::npos) << line;
    }
    EXPECT_FALSE(run.Logged("Unable to find sprite sizing graphic"));
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder({"Creating player setup.", "Creating race setup.", "Creating Galaxy",
                                   "New game: 8 sectors a side", "The game screen shows the game."},
                                  &missing))
        << missing;
    const std::string made = FindLine(run, "New game:");
    EXPECT_NE(made.find("Terran Alliance led by Zara, party 1."), std::string::npos) << made;
    // The done buttons wrote the choices: one option of the first ability, the fifth opponent off.
    EXPECT_NE(run.preferences.find("PlayerName=Zara"), std::string::npos) << run.preferences;
    EXPECT_NE(run.preferences.find("GalaxySize=2"), std::string::npos);
    EXPECT_NE(run.preferences.find("PoliticalParty=1"), std::string::npos);
    EXPECT_NE(run.preferences.find("AbilityOption2=0"), std::string::npos);
    EXPECT_NE(run.preferences.find("AbilityOption0=4294967295"), std::string::npos);
    EXPECT_NE(run.preferences.find("EnableEnemy4=0"), std::string::npos);
    EXPECT_NE(run.preferences.find("EnableEnemy3=1"), std::string::npos);
    // The new game was saved as the autosave.
    EXPECT_TRUE(std::any_of(run.saves.begin(), run.saves.end(), [](const auto& file) {
        return file.first.find("AutoSave") != std::string::npos && file.first.find("game.galaxy") != std::string::npos;
    }));

    // The same start (the headless clock seeds the generator alike) makes the same galaxy.
    const auto again = e2e::RunOrvane(NewGameScript(), 800, {}, files);
    ASSERT_EQ(again.exitCode, 0) << again.errorOutput;
    EXPECT_EQ(FindLine(again, "New game:"), made);
    ASSERT_FALSE(run.saves.empty());
    EXPECT_EQ(again.saves, run.saves);
}

TEST(NewGame, EscapeAndBackReturnToTheMenuWithoutWritingTheSetup) {
    if (!HaveSetupData())
        GTEST_SKIP() << "the data set was built without the forge";
    const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    const auto run = e2e::RunOrvane(
        Click(300, 512, 350) + "700 key escape\n" + Click(900, 512, 350) + Click(1300, 130, 727), 200, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(run.preferences.find("[Setup]"), std::string::npos) << run.preferences;
    EXPECT_FALSE(run.Logged("Creating Galaxy"));
}

} // namespace
