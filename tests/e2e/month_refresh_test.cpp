// The screens follow the galaxy month by month in the running program: the side frame's event
// list, spending pie and graph after each turn of a new game, and a second game in the same run
// starts with its own tax rate on the domestic page, not the first game's, and a loaded game with
// the one it was saved with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "orvane_run.h"
#include "player_script.h"
#include "whole_game_script.h"

namespace {

namespace fs = std::filesystem;
using e2e::HaveData;

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"});
    return files;
}

constexpr int kMenuX = 512, kNewGameY = 350;
constexpr int kDoneX = 894, kDoneY = 727;
constexpr int kOptionsY = 727, kOptionsSaveX = 24 + 142 + 65, kOptionsMainMenuX = 24 + 5 * 142 + 65;
// The opening menu's Load button, the load window's second row and its button.
constexpr int kMenuLoadY = 454, kRowX = 400, kSecondRowY = 182, kWindowButtonX = 312, kWindowButtonY = 630;
// The Domestic button, and the economics page's tax button (the hub at (0, 40), its page at
// (210, 44) of it).
constexpr int kDomesticX = 284 + 44, kDomesticY = 5 + 15;
constexpr int kTaxX = 210 + 474 + 13, kTaxY = 40 + 44 + 52 + 10;

e2e::PlayerScript NewGame() {
    e2e::PlayerScript s;
    s.Wait("Opening menu: shown.");
    s.Click(kMenuX, kNewGameY, 300);
    s.Click(kDoneX, kDoneY, 500);
    // Start, pressed again should the first press come before the loader is done.
    s.Click(kDoneX, kDoneY, 600);
    s.Click(kDoneX, kDoneY, 800);
    s.Wait("The game screen shows the game.");
    return s;
}

// "Game screen month M: L log entries, R event rows, I with icons; pie P...; spending S...; graph
// G has N points", as the screen logs each month.
struct MonthLine {
    long month = -1, logged = -1, rows = -1, icons = -1, graph = -1, points = -1;
    std::string pie, spending;
};

// The log from the n-th line holding `mark` on, to show where a script stopped.
std::string LogAfter(const e2e::RunResult& run, const std::string& mark, int n) {
    std::string text;
    int seen = 0;
    for (const std::string& line : run.log) {
        seen += line.find(mark) != std::string::npos;
        if (seen >= n)
            text += line + "\n";
    }
    return text;
}

std::vector<MonthLine> MonthLines(const e2e::RunResult& run) {
    std::vector<MonthLine> lines;
    const std::string mark = "Game screen month ";
    for (const std::string& text : run.log) {
        const auto at = text.find(mark);
        if (at == std::string::npos)
            continue;
        MonthLine line;
        const std::string rest = text.substr(at + mark.size());
        char pie[200] = {}, spending[200] = {};
        if (std::sscanf(rest.c_str(), "%ld: %ld log entries, %ld event rows, %ld with icons; pie%199[^;]; spending%199[^;]; "
                                      "graph %ld has %ld points",
                        &line.month, &line.logged, &line.rows, &line.icons, pie, spending, &line.graph, &line.points) == 8) {
            line.pie = pie;
            line.spending = spending;
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(MonthRefresh, TwelveTurnsOfANewGameKeepTheEventListThePieAndTheGraphWithTheGalaxy) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript script = NewGame();
    script.Append(e2e::EndTurns(12));
    const auto run = e2e::RunOrvane(script.HeadlessScript(), 9000, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput;
    const std::vector<MonthLine> lines = MonthLines(run);
    // The start of the game and one refresh for each month.
    ASSERT_GE(lines.size(), 13u);
    for (const MonthLine& line : lines) {
        // The list holds a row for each entry of the player's log, each with its kind's icon.
        EXPECT_EQ(line.rows, line.logged) << "month " << line.month;
        EXPECT_EQ(line.icons, line.rows) << "month " << line.month;
        // The pie's slices are the civilizations' spending.
        EXPECT_EQ(line.pie, line.spending) << "month " << line.month;
        // The shown graph has a point for each month so far (the population graph waits for the
        // month in progress).
        const long expected = line.graph == 0 ? std::max(0L, line.month - 1) : line.month;
        EXPECT_EQ(line.points, expected) << "month " << line.month << " graph " << line.graph;
    }
    EXPECT_GE(lines.back().month, 12);
    // The spending moved off the set-up's equal slices.
    EXPECT_NE(lines.back().pie, " 1 1");
}

TEST(MonthRefresh, ASecondNewGameShowsItsOwnTaxRateNotTheFirstGames) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript script = NewGame();
    script.Click(kDomesticX, kDomesticY, 1500);
    for (int i = 0; i < 3; ++i)
        script.Click(kTaxX, kTaxY, 500);
    script.Wait("Domestic economics: tax 36%");
    script.Key("escape", 600);
    script.Click(kOptionsMainMenuX, kOptionsY, 600);
    script.Append(NewGame());
    script.Click(kDomesticX, kDomesticY, 1500);
    script.Pause(1000);
    const auto run = e2e::RunOrvane(script.HeadlessScript(), 3500, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput;
    // After the second game's start the page shows and writes the new player's 33%, never the
    // first game's 36%.
    size_t second = 0, games = 0;
    for (size_t i = 0; i < run.log.size(); ++i)
        if (run.log[i].find("New game: ") != std::string::npos && ++games == 2)
            second = i;
    ASSERT_EQ(games, 2u);
    bool defaultShown = false;
    for (size_t i = second; i < run.log.size(); ++i) {
        EXPECT_EQ(run.log[i].find("Domestic economics: tax 36%"), std::string::npos) << run.log[i];
        defaultShown = defaultShown || run.log[i].find("Domestic economics: tax 33%") != std::string::npos;
    }
    EXPECT_TRUE(defaultShown);
}

TEST(MonthRefresh, ALoadedGameShowsTheTaxRateItWasSavedWith) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    // The first game's tax raised to 36% and saved as "Aaa"; a second game shows its own 33%;
    // loading "Aaa" (the load window's second row, under the second game's newer autosave) shows
    // 36% again.
    e2e::PlayerScript script = NewGame();
    script.Click(kDomesticX, kDomesticY, 1500);
    for (int i = 0; i < 3; ++i)
        script.Click(kTaxX, kTaxY, 500);
    script.Wait("Domestic economics: tax 36%");
    script.Key("escape", 600);
    script.Click(kOptionsSaveX, kOptionsY, 600);
    script.Key("end", 300);
    for (int i = 0; i < 12; ++i)
        script.Key("backspace", 30);
    script.Type("Aaa", 300);
    script.Key("enter", 300);
    script.Wait("Save window: saved \"Aaa\".");
    script.Click(kOptionsMainMenuX, kOptionsY, 800);
    script.Append(NewGame());
    script.Click(kDomesticX, kDomesticY, 1500);
    script.Wait("Domestic economics: tax 33%");
    script.Key("escape", 600);
    script.Click(kOptionsMainMenuX, kOptionsY, 600);
    script.Wait("Opening menu: shown.");
    script.Click(kMenuX, kMenuLoadY, 400);
    script.Click(kRowX, kSecondRowY, 600);
    script.Click(kWindowButtonX, kWindowButtonY, 400);
    script.Wait("Save window: loaded \"Aaa\".");
    script.Wait("The game screen shows the game.");
    script.Click(kDomesticX, kDomesticY, 1500);
    script.Pause(1000);
    const auto run = e2e::RunOrvane(script.HeadlessScript(), 5000, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput << LogAfter(run, "Opening menu: shown.", 3);
    size_t loaded = run.log.size();
    for (size_t i = 0; i < run.log.size() && loaded == run.log.size(); ++i)
        if (run.log[i].find("Save window: loaded \"Aaa\".") != std::string::npos)
            loaded = i;
    bool savedShown = false;
    for (size_t i = loaded; i < run.log.size(); ++i) {
        EXPECT_EQ(run.log[i].find("Domestic economics: tax 33%"), std::string::npos) << run.log[i];
        savedShown = savedShown || run.log[i].find("Domestic economics: tax 36%") != std::string::npos;
    }
    EXPECT_TRUE(savedShown);
}

// Bright pixels of the text in a box of a picture.
long TextPixels(const e2e::Picture& picture, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    long count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            count += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 300 ? 1 : 0;
        }
    return count;
}

// The star-system window opened from the map leaves the top bar's date and sector box as it was
// (each planet row drew a second copy of its frame high over the screen, across the box). The
// shots are kept in "month_refresh_shots"; checked by eye once: the date and the sector over the
// mini map before, and over the star-system window after.
TEST(MonthRefresh, TheStarSystemWindowLeavesTheTopBarsDateAndSector) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript script = NewGame();
    script.Shot("01_map", 2500);
    // The home star at the action area's centre.
    script.Click(380, 320, 600);
    script.Wait("Star system: the window shows");
    script.Shot("02_star_system", 1500);
    const auto run = e2e::RunOrvane(script.HeadlessScript(), 3500, {}, Files());
    fs::create_directories("month_refresh_shots");
    for (const e2e::Picture& picture : run.pictures)
        e2e::WritePng(picture, "month_refresh_shots/" + picture.name + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput;
    const e2e::Picture* map = run.FindPicture("01_map");
    const e2e::Picture* system = run.FindPicture("02_star_system");
    ASSERT_TRUE(map && system);
    const long before = TextPixels(*map, 780, 0, 1024, 44);
    EXPECT_GT(before, 60) << "no date on the map";
    EXPECT_GT(TextPixels(*system, 780, 0, 1024, 44), before / 2) << "the date box is blank under the star-system window";
}

} // namespace
