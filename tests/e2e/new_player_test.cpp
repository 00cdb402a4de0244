// A hundred turns of a new game on the setup's own choices, played by the new player of
// new_player.cpp: every window answered with the keys a person tries first, the game never stuck,
// and at the end the game he would expect (colonies, technologies, an empire met, and the game
// screen's event list, graphs and spending chart carrying the hundred months). Headless here; the
// same player on the real window under Xvfb is `NewPlayerOnTheWindow`, with a screenshot a year
// kept beside its log in "new_player_window_shots".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "live_game.h"
#include "new_player.h"
#include "player_script.h"

namespace {

namespace fs = std::filesystem;

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"});
    return files;
}

// The game screen's "Game screen month" lines: the month, the month's log entries and the event
// list's rows, the graph's points, and the slices of the pie and the spending chart.
struct MonthLine {
    long month = -1, entries = 0;
    int rows = 0, points = 0;
    std::string pie, spending;
};

std::vector<MonthLine> Months(const std::vector<std::string>& log) {
    std::vector<MonthLine> months;
    for (const std::string& line : log) {
        const size_t at = line.find("Game screen month ");
        if (at == std::string::npos)
            continue;
        MonthLine m;
        long withIcons = 0, graph = 0;
        if (std::sscanf(line.c_str() + at, "Game screen month %ld: %ld log entries, %d event rows, %ld with icons",
                        &m.month, &m.entries, &m.rows, &withIcons) != 4)
            continue;
        const size_t pie = line.find("; pie", at), spending = line.find("; spending", at), graphAt = line.find("; graph");
        if (pie == std::string::npos || spending == std::string::npos || graphAt == std::string::npos)
            continue;
        m.pie = line.substr(pie + 5, spending - pie - 5);
        m.spending = line.substr(spending + 10, graphAt - spending - 10);
        std::sscanf(line.c_str() + graphAt, "; graph %ld has %d points", &graph, &m.points);
        months.push_back(m);
    }
    return months;
}

bool Logged(const e2e::LiveGame& game, const std::string& text) {
    for (const std::string& line : game.Log())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

void KeepLog(const e2e::LiveGame& game, const std::string& folder, const std::string& name) {
    fs::create_directories(folder);
    std::ofstream out(folder + "/" + name + ".debug.err");
    for (const std::string& line : game.Log())
        out << line << "\n";
    std::ofstream errors(folder + "/" + name + ".stderr.txt");
    errors << game.ErrorOutput();
}

// What a person expects of his empire after a hundred turns, from the game he saved at the end
// and from what the game screen logged each month.
void ExpectAGrownGame(const e2e::LiveGame& game, const e2e::NewPlayerGame& played) {
    // The Debug build names every reader of the game that does not hold the galaxy lock.
    EXPECT_FALSE(Logged(game, "Galaxy lock not held")) << game.ErrorOutput().substr(0, 4000);
    const e2e::ToolRun dump = e2e::RunGalaxyTool("load 'End' --game '" + game.Folder() + "' --dump");
    ASSERT_EQ(dump.exitCode, 0) << dump.errors;
    const std::string& saved = dump.out;
    EXPECT_GT(CountOf(saved, "\ncolony ") > 0 ? CountOf(saved, " owner 0 population") : 0, 1)
        << "the player has one colony after " << played.turnsPlayed << " turns:\n"
        << saved.substr(0, 3000);
    // A technology learned comes in the research news; an empire met greets the player (in words
    // or, without a translator, in sounds) or opens talks.
    EXPECT_TRUE(Logged(game, "Research news: shown")) << "no technology learned";
    EXPECT_TRUE(Logged(game, "Message: A new people, the") || Logged(game, "Message: A strange ship hails us") ||
                Logged(game, "Trade: the talk with the"))
        << "no empire met";

    const std::vector<MonthLine> months = Months(game.Log());
    ASSERT_FALSE(months.empty());
    const MonthLine& month = months.back();
    EXPECT_GE(month.month, played.turnsPlayed) << "the game screen's last month";
    // Each month's event list shows what the month logged, and the months logged something.
    int logged = 0;
    for (const MonthLine& m : months) {
        EXPECT_EQ(m.rows, m.entries) << "month " << m.month;
        logged += m.entries > 0 ? 1 : 0;
    }
    EXPECT_GT(logged, 0) << "the event list stayed empty for " << played.turnsPlayed << " turns";
    // The graph gains its first point with the second month: one for each month after it.
    EXPECT_GE(month.points, month.month - 1) << "the graph does not carry the months";
    EXPECT_NE(month.pie, "") << "the spending chart has no slice";
    EXPECT_NE(month.spending, "");
}

TEST(NewPlayer, AHundredTurnsOfANewGamePlayedWithTheKeysAPersonPresses) {
    if (!e2e::HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const std::string folder = "new_player_shots";
    fs::create_directories(folder);
    auto game = e2e::LiveGame::Headless(Files());
    ASSERT_TRUE(game->Started());
    e2e::NewPlayerPlan plan;
    plan.shotFolder = folder;
    plan.name = "headless";
    plan.steerIdleShips = false;
    const e2e::NewPlayerGame played = e2e::PlayAsANewPlayer(*game, plan);
    const int exitCode = game->Finish(60);
    KeepLog(*game, folder, plan.name);
    ASSERT_EQ(played.failure, "");
    EXPECT_EQ(played.turnsPlayed, plan.turns);
    EXPECT_EQ(exitCode, 0) << game->ErrorOutput().substr(0, 4000);
    e2e::ExpectNoSanitizerReport(game->ErrorOutput(), "orvane");
    ExpectAGrownGame(*game, played);
}

// The same player through the real window: the program on its SDL backend inside a private Xvfb
// server, xdotool's keys and clicks, ImageMagick's import for a screenshot a year, kept with the
// program's log in "new_player_window_shots". Slower than the headless game: the turns and the
// windows take their time on the wall clock. The shots were recorded from the game itself: they
// show what the run saw and prove nothing until looked at by hand.
TEST(NewPlayerOnTheWindow, AHundredTurnsOfANewGameThroughTheRealWindow) {
    if (!e2e::HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    if (!e2e::HaveWindowTools())
        GTEST_SKIP() << "no Xvfb, xdotool or import";
    const std::string folder = "new_player_window_shots";
    fs::create_directories(folder);
    auto game = e2e::LiveGame::OnVirtualWindow(Files());
    ASSERT_TRUE(game->Started()) << "the virtual X server or the program did not start";
    e2e::NewPlayerPlan plan;
    plan.shotFolder = folder;
    plan.name = "window";
    plan.answerSeconds = 10;
    // On the wall clock a month with the computer players' work and the autosave can take long
    // on a busy machine.
    plan.turnSeconds = 300;
    const e2e::NewPlayerGame played = e2e::PlayAsANewPlayer(*game, plan);
    const int exitCode = game->Finish(60);
    KeepLog(*game, folder, plan.name);
    ASSERT_EQ(played.failure, "");
    EXPECT_EQ(played.turnsPlayed, plan.turns);
    EXPECT_EQ(exitCode, 0) << game->ErrorOutput().substr(0, 4000);
    e2e::ExpectNoSanitizerReport(game->ErrorOutput(), "orvane");
    EXPECT_GE(played.shots.size(), size_t(plan.turns / 12));
    ExpectAGrownGame(*game, played);
}

} // namespace
