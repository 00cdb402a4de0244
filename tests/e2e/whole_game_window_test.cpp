// The scripted whole game of whole_game_script.cpp on the real window: the program on its SDL
// backend inside a private Xvfb server, the pointer and keys from xdotool, a screenshot of each
// screen from ImageMagick's import (kept as PNG files in "whole_game_window_shots" beside the
// test, with the program's log and the time of each step). Skipped where Xvfb, xdotool or import
// is missing. The real backend seeds its galaxy from the clock, so each run plays another galaxy:
// the script finds its way by what the game shows, not by where a star happens to lie.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "player_script.h"
#include "whole_game_script.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kShots = "whole_game_window_shots";

using e2e::HaveData;

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    return files;
}

bool Logged(const e2e::WindowRun& run, const std::string& text) {
    for (const std::string& line : run.log)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// How many lines of the log hold the text.
int CountLogged(const e2e::WindowRun& run, const std::string& text) {
    int count = 0;
    for (const std::string& line : run.log)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// Every shot the script names was taken, and none is blank.
void ExpectShots(const e2e::WindowRun& run, const e2e::PlayerScript& script) {
    EXPECT_EQ(run.shots.size(), script.ShotNames().size());
    for (const std::string& shot : run.shots)
        EXPECT_GT(fs::file_size(shot), 10000u) << shot;
}

constexpr int kTurnsPlayedOn = 10;

TEST(WholeGameOnTheWindow, TheScriptedPlayerPlaysThroughTheRealWindow) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    if (!e2e::HaveWindowTools())
        GTEST_SKIP() << "no Xvfb, xdotool or import";
    e2e::PlayerScript script = e2e::WholeGameFirstHalf();
    script.Append(e2e::PlayOn(kTurnsPlayedOn));
    script.Append(e2e::QuitThroughTheMenu());
    const auto run = e2e::PlayOnVirtualWindow(script, Files(), kShots, "whole_game");
    ASSERT_TRUE(run.ran) << run.failure;
    EXPECT_EQ(run.failure, "") << "see " << kShots << "/whole_game.debug.err and .steps.txt";
    EXPECT_EQ(run.exitCode, 0);
    ExpectShots(run, script);
    for (const char* line :
         {"New game: 4 sectors a side", "Terran Alliance led by Zara,", "Star system: a colony is founded on Mars.",
          "Save window: saved \"Mine\".", "Loaded the save \"Mine\"", "Main Shell terminating normally"})
        EXPECT_TRUE(Logged(run, line)) << line;
    // The new game's date and the loaded game's, then a month for each turn played on.
    EXPECT_GE(CountLogged(run, "Game screen: the date is"), 2 + kTurnsPlayedOn);
}

TEST(WholeGameOnTheWindow, AGameAlliedWithEveryEmpireEndsThroughTheEndScreenAndTheScoreWindow) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    if (!e2e::HaveWindowTools())
        GTEST_SKIP() << "no Xvfb, xdotool or import";
    const e2e::FolderFiles files = e2e::AlliedGameFiles(Files());
    ASSERT_FALSE(files.empty()) << "the galaxy tool made no game";
    const e2e::PlayerScript script = e2e::LoadAndPlayToTheEnd("Won");
    const auto run = e2e::PlayOnVirtualWindow(script, files, kShots, "end_of_the_game");
    ASSERT_TRUE(run.ran) << run.failure;
    EXPECT_EQ(run.failure, "") << "see " << kShots << "/end_of_the_game.debug.err and .steps.txt";
    EXPECT_EQ(run.exitCode, 0);
    ExpectShots(run, script);
    for (const char* line : {"Loaded the save \"Won\"", "The game is over: outcome", "The game has ended",
                             "Main Shell terminating normally"})
        EXPECT_TRUE(Logged(run, line)) << line;
}

} // namespace
