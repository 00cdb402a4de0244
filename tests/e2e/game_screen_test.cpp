// The game screen on the headless backend: a new game made through the setup screens opens it,
// the Turn button and Enter end the turn and the date moves on, and the screen keys switch modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

// The menu's new game and the setup screens' defaults: a small galaxy started at once.
std::string NewGame() {
    std::string s;
    s += Click(300, 512, 350);  // the menu's new game
    s += Click(700, 894, 727);  // the player setup: on to the race setup
    s += Click(1100, 894, 727); // the race setup: start
    return s;
}

// The centre of the Turn button in the layout.
constexpr int kTurnX = 760 + 136 + 58, kTurnY = 700 + 16 + 18;

std::vector<std::string> Dates(const e2e::RunResult& run) {
    std::vector<std::string> dates;
    const std::string mark = "Game screen: the date is ";
    for (const std::string& line : run.log)
        if (auto at = line.find(mark); at != std::string::npos)
            dates.push_back(line.substr(at + mark.size()));
    return dates;
}

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    return files;
}

TEST(GameScreen, ANewGameOpensTheScreenAndTheTurnButtonAndEnterMoveTheDateOn) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGame();
    script += Click(3500, kTurnX, kTurnY);
    // Enter ends the turn only on the player's part of it; the computer players' part takes a
    // while, so the key comes a few times.
    for (int at = 7000; at <= 13000; at += 2000)
        script += std::to_string(at) + " key enter\n";
    const auto run = e2e::RunOrvane(script, 1450, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(
        run.LoggedInOrder({"Creating game screen.", "New game:", "The game screen shows the game.",
                           "Turn button: the next turn is requested.", "Turn button: the next turn is requested."},
                          &missing))
        << missing;
    EXPECT_FALSE(run.Logged("The game screen is not available yet."));
    EXPECT_FALSE(run.Logged("Unable to find sprite sizing graphic"));
    const auto dates = Dates(run);
    ASSERT_GE(dates.size(), 3u) << "the first date and one for each turn";
    EXPECT_NE(dates[0], dates[1]);
    EXPECT_NE(dates[1], dates[2]);
}

} // namespace
