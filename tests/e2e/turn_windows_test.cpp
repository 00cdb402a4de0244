// The windows between two turns, played as a player meets them: a game the galaxy tool played for
// seventeen months, loaded through the load window, opens with the state of the empire; the turn
// the player then ends brings a queued message, a story in the random-event window, the election,
// the yearly report, the research news of the diplomacy technology with its government question
// and the research window after it, and the month's news with its walk over the news planets
// (ORVANE_TURN_WINDOWS_DUE makes them all due at once). Each row closes them another way (at once,
// late, under the turn key, with Escape); every window comes once, in its order,
// none closes another, no options menu opens under them, and the turn button comes only after the
// last. Continue, in the
// other test, shows the autosave's month and writes nothing until the player ends a turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "new_game_steps.h"
#include "orvane_run.h"
#include "player_script.h"
#include "whole_game_script.h"

namespace {

using e2e::HaveData;

// The buttons: the message dialog's Done and the question's No; the random-event window's Done;
// the senate's Next and Done and the yearly report's Done (one place); the research news's Done;
// the research window's Done; the news screen's Done; the planet screen's Done (Next in the walk).
constexpr int kMessageDoneX = 642, kMessageDoneY = 468, kNoX = 652, kNoY = 468;
constexpr int kEventDoneX = 857, kEventDoneY = 660;
constexpr int kReportDoneX = 877, kReportDoneY = 660;
constexpr int kResearchNewsDoneX = 820, kResearchNewsDoneY = 684;
constexpr int kResearchDoneX = 669, kResearchDoneY = 571;
constexpr int kNewsDoneX = 900, kNewsDoneY = 720;
constexpr int kPlanetDoneX = 688, kPlanetDoneY = 569;

e2e::FolderFiles YearSave() {
    return e2e::WithToolSave(e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"}),
                             "new --size 4 --seed 7 --turns 17", "Year");
}

// What each window writes as it comes up, in the order the turn brings them.
const std::vector<std::string> kShown = {
    "Message: Turn windows: the message of the turn.",
    "Random-event window: a story shown.",
    "Between turns: the election.",
    "Between turns: the yearly report.",
    "Research news: shown (Diplomacy).",
    "Between turns: the news.",
    "Planet screen: the news walk.",
};

struct Row {
    const char* name;
    // How long each window stays up before the player closes it.
    int upMs;
    // The player presses Enter, the turn key, while each window is up.
    bool pressesTurn;
    // The windows that take Escape (the message, the random event, the yearly report, the
    // research news, the government question, the news) are closed with it instead of a click.
    bool escapes = false;
};

// Closes the window that `shown` announces once it is up, after `row.upMs`: with Escape when the
// row says so and the window takes it, else with a click on its button at (x, y).
void Close(e2e::PlayerScript& s, const Row& row, int x, int y, bool takesEscape = false) {
    s.Pause(row.upMs);
    if (row.pressesTurn)
        s.Key("enter", 200);
    if (takesEscape && row.escapes)
        s.Key("escape", 300);
    else
        s.Click(x, y, 300);
}

e2e::PlayerScript PlayTheTurn(const Row& row) {
    e2e::PlayerScript s = e2e::LoadThroughTheMenu("Year");
    // The loaded game opens with the state of the empire.
    s.Wait("The game opens with the state of the empire.");
    s.Click(kReportDoneX, kReportDoneY, 600);
    s.Key("enter", 400);
    s.Wait("Turn windows: all due.");
    s.Wait(kShown[0]);
    Close(s, row, kMessageDoneX, kMessageDoneY, true);
    s.Wait(kShown[1]);
    Close(s, row, kEventDoneX, kEventDoneY, true);
    // The election's pages: Next until the senate closes and the yearly report comes.
    s.Wait(kShown[2]);
    s.Pause(row.upMs);
    s.Click(kReportDoneX, kReportDoneY, 600);
    s.WaitTryingAgain(kShown[3], 1, 1500);
    Close(s, row, kReportDoneX, kReportDoneY, true);
    s.Wait(kShown[4]);
    Close(s, row, kResearchNewsDoneX, kResearchNewsDoneY, true);
    // The government question of the diplomacy technology, answered No, then the research window.
    s.Wait("Message: ");
    Close(s, row, kNoX, kNoY, true);
    s.Shot("research_window", 800);
    Close(s, row, kResearchDoneX, kResearchDoneY);
    s.Wait(kShown[5]);
    s.Shot("news", 600);
    Close(s, row, kNewsDoneX, kNewsDoneY, true);
    s.Wait(kShown[6]);
    // The walk's planet screen holds the turn as a window in front; its Done goes back to the map.
    s.Shot("news_walk", 800);
    s.Click(kPlanetDoneX, kPlanetDoneY, 600);
    s.Wait("Between turns: over, the turn button is back.");
    s.Shot("back_on_the_map", 600);
    return s;
}

size_t Count(const e2e::RunResult& run, const std::string& text) {
    return static_cast<size_t>(std::count_if(run.log.begin(), run.log.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

// The index of the first log line holding the text after line `from`, or the log's size.
size_t Find(const e2e::RunResult& run, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < run.log.size(); ++i)
        if (run.log[i].find(text) != std::string::npos)
            return i;
    return run.log.size();
}

TEST(TurnWindows, EveryWindowOfTheTurnComesOnceInOrderAndTheTurnButtonOnlyAfterTheLast) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const e2e::FolderFiles files = YearSave();
    ASSERT_FALSE(files.empty()) << "the galaxy tool made no game";
    const Row rows[] = {
        {"each closed at once", 0, false},
        {"each left up a while", 3000, false},
        {"the turn key pressed under each", 500, true},
        {"each closed with Escape where it takes it", 300, false, true},
    };
    // The rows are independent programs: they run side by side.
    std::vector<e2e::PlayerScript> scripts;
    for (const Row& row : rows)
        scripts.push_back(PlayTheTurn(row));
    std::vector<std::future<e2e::RunResult>> runs;
    for (const e2e::PlayerScript& script : scripts)
        runs.push_back(std::async(std::launch::async, [&files, &script] {
            return e2e::RunOrvane(script.HeadlessScript(), 9000, {}, files,
                                  {"ORVANE_OPENING_REPORT=1", "ORVANE_TURN_WINDOWS_DUE=1"});
        }));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const e2e::PlayerScript& script = scripts[size_t(&row - rows)];
        const e2e::RunResult run = runs[size_t(&row - rows)].get();
        // The shots stay beside the test, "turn_windows_shots/ROW_NAME.png", to be looked at.
        std::filesystem::create_directories("turn_windows_shots");
        for (const e2e::Picture& picture : run.pictures)
            e2e::WritePng(picture, "turn_windows_shots/" + std::to_string(&row - rows) + "_" + picture.name + ".png");
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        e2e::ExpectNoSanitizerReport(run.errorOutput, "orvane");
        ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput;
        std::string missing;
        EXPECT_TRUE(run.LoggedInOrder(kShown, &missing)) << missing;
        for (const std::string& shown : kShown)
            EXPECT_EQ(Count(run, shown), 1u) << shown;
        // From the turn's end to the news walk the turn button stays away.
        const size_t due = Find(run, "Turn windows: all due.");
        const size_t back = Find(run, "Between turns: over, the turn button is back.", due);
        EXPECT_GT(back, Find(run, kShown.back(), due));
        EXPECT_EQ(Count(run, "Turn button: the next turn is requested."), 1u) << "one turn ended";
        // Escape closed only the window in front: the options menu never opened under them.
        EXPECT_EQ(Find(run, "Front window: OptionsMainMenu.", due), run.log.size());
    }
}


// The date line of the top bar at log line i ("Game screen: the date is ..."), or "".
std::string DateAt(const e2e::RunResult& run, size_t i) {
    const std::string prefix = "Game screen: the date is ";
    const size_t at = i < run.log.size() ? run.log[i].find(prefix) : std::string::npos;
    return at == std::string::npos ? "" : run.log[i].substr(at + prefix.size());
}

// The share of the map's pixels (under the top bar, left of the side panel) that differ.
double MapShareDiffering(const e2e::Picture& a, const e2e::Picture& b) {
    long differing = 0, all = 0;
    for (uint32_t y = 60; y < 590; ++y)
        for (uint32_t x = 20; x < 740; ++x, ++all)
            differing += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    return double(differing) / double(all);
}

// A new game opens with the state of the empire over the whole screen; its Done shows the map,
// and the first turn then ends as any other.
TEST(TurnWindows, ANewGameOpensWithTheStateOfTheEmpire) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    // The report comes up as the game screen does, before it logs that it shows the game.
    e2e::PlayerScript s = e2e::StartNewGame();
    s.Shot("opening_report", 800);
    s.Click(kReportDoneX, kReportDoneY, 800);
    s.Shot("map_after_the_report", 800);
    s.Key("enter", 600);
    s.WaitTryingAgain("Between turns: over, the turn button is back.", 1, 3000);
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 4000, {},
                                    e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}),
                                    {"ORVANE_OPENING_REPORT=1"});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string steps;
    for (const std::string& line : run.log)
        if (line.find("Yearly") != std::string::npos || line.find("opens") != std::string::npos ||
            line.find("Between turns") != std::string::npos || line.find("Game screen:") != std::string::npos)
            steps += line + "\n";
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << steps;
    EXPECT_EQ(Count(run, "The game opens with the state of the empire."), 1u) << steps;
    EXPECT_LT(Find(run, "Yearly statistics window: shown."), Find(run, "The game screen shows the game."));
    const e2e::Picture* report = run.FindPicture("opening_report");
    const e2e::Picture* map = run.FindPicture("map_after_the_report");
    ASSERT_NE(report, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_GT(MapShareDiffering(*report, *map), 0.6) << "the report does not cover the map";
    std::filesystem::create_directories("turn_windows_shots");
    for (const e2e::Picture* picture : {report, map})
        e2e::WritePng(*picture, "turn_windows_shots/" + picture->name + ".png");
}

// A new game autosaving every month: two turns, the second's start writes the autosave; then the
// main menu and Continue. The game comes back at the autosave's month and stays there, nothing
// written, while the player does nothing.
TEST(TurnWindows, ContinueShowsTheAutosavesMonthAndWaitsForThePlayer) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::FolderFiles files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    files.emplace_back("Data/Prefs.ini", "[GameOptions]\nAutoSave=1\nTurnsBeforeAutoSaving=1\n");
    e2e::PlayerScript s = e2e::StartNewGame();
    s.Key("enter", 2000);
    s.WaitTryingAgain("Between turns: over, the turn button is back.", 1, 3000);
    s.Key("enter", 1000);
    s.WaitTryingAgain("Preparing to save game.", 1, 3000);
    s.Wait("Between turns: over, the turn button is back.");
    s.Key("escape", 1000);
    s.Click(24 + 5 * 142 + 65, 727, 800); // the options menu's Main Menu
    s.Wait("Opening menu: shown.");
    s.Click(512, 402, 800); // Continue
    s.Wait("Loaded the save \"AutoSave\"");
    s.Wait("The game screen shows the game.");
    s.Shot("continued", 8000);
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 6000, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << run.errorOutput;
    const size_t loaded = Find(run, "Loaded the save \"AutoSave\"");
    ASSERT_LT(loaded, run.log.size());
    // The autosave of the second turn's start, the last save before the load.
    size_t saved = 0;
    for (size_t i = Find(run, "Turn button: the next turn is requested."); i < loaded; ++i)
        if (run.log[i].find("Preparing to save game.") != std::string::npos)
            saved = i;
    ASSERT_GT(saved, 0u);
    std::string savedDate;
    for (size_t i = 0; i < saved; ++i)
        if (const std::string date = DateAt(run, i); !date.empty())
            savedDate = date;
    ASSERT_FALSE(savedDate.empty());
    size_t dates = 0;
    for (size_t i = loaded; i < run.log.size(); ++i)
        if (const std::string date = DateAt(run, i); !date.empty()) {
            ++dates;
            EXPECT_EQ(date, savedDate) << "the date moved on by itself";
        }
    EXPECT_GT(dates, 0u);
    EXPECT_EQ(Find(run, "Preparing to save game.", loaded), run.log.size()) << "the autosave was written over";
    EXPECT_EQ(Find(run, "Turn button: the next turn is requested.", loaded), run.log.size());
}

} // namespace
