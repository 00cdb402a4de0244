// The game screen takes the player's input as soon as it shows a new game: Find brings a ship into
// view at the first press and Enter ends the first turn, each within a moment of the game clock.
// (Scripts that pressed from fixed times after the program's start had to wait long: when the
// screen shows depends on the loader, and two presses within the double-click time on one button
// are a double click, which a button does not take as a second press.)
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "orvane_run.h"
#include "new_game_steps.h"
#include "player_script.h"
#include "whole_game_script.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

// The game clock's time at which the run saw the wait, from its "the script saw" report; -1 if none.
long SeenAt(const e2e::RunResult& run, const std::string& text) {
    const std::string mark = "orvane: the script saw \"" + text + "\" at ";
    std::istringstream in(run.errorOutput);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(mark, 0) == 0)
            return std::stol(line.substr(mark.size()));
    return -1;
}

constexpr int kFindX = 827, kFindY = 734;

TEST(FirstInput, TheGameScreenTakesFindAndEnterAsSoonAsItShows) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript s = e2e::StartNewGame();
    s.Click(kFindX, kFindY, 200);
    s.Wait("Game screen: Find shows");
    s.Move(380, 200, 300);
    s.Key("enter", 0);
    s.Wait("Game screen: the date is Feb 2178");
    s.Append(e2e::QuitThroughTheMenu());
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 1500, {},
                                    e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << run.errorOutput;
    EXPECT_LT(run.Steps(), 1499);
    const long shown = SeenAt(run, "The game screen shows the game.");
    const long found = SeenAt(run, "Game screen: Find shows");
    const long nextMonth = SeenAt(run, "Game screen: the date is Feb 2178");
    ASSERT_GE(shown, 0) << run.errorOutput;
    // The press comes 220 ms after the screen, the key 320 ms after Find's answer.
    EXPECT_LT(found - shown, 220 + 300) << run.errorOutput;
    EXPECT_LT(nextMonth - found, 320 + 1000) << run.errorOutput;
}

} // namespace
