// Keys go to the window in front and to nothing under it. Every window that can stand over the game
// screen is put up in a running game (the program's test switch ORVANE_SHOW_WINDOW), and the player
// presses on it the keys that reach the game screen's own maps when nothing stands in front: D, a
// ship order (Page Down steers the colony ship that the game selects at the start onto the home
// star), Y, N, Return and Escape. Each window does with them what it is made to do, and none of
// them reaches the game screen: no options menu opens behind it, no turn is asked for, no ship
// moves. Once it is closed, Escape opens the options menu again: the game screen has the keys back.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "new_game_steps.h"
#include "orvane_run.h"
#include "player_script.h"

namespace {

using e2e::HaveData;

constexpr const char* kNoneInFront = "Front window: none, the game screen takes the keys.";
constexpr const char* kOptionsInFront = "Front window: OptionsMainMenu.";
constexpr const char* kTurnRequested = "Turn button: the next turn is requested.";
constexpr const char* kShipSteered = "Star system: a colony ship waits at";

struct Row {
    const char* window;      // the switch's name of the window
    const char* front;       // how the log names it in front
    const char* keysLeft;    // keys it leaves alone, in order ("y" is a key and its character)
    const char* closingKey;  // the keys that close it, or "click" for clicks on (x, y)
    const char* closedLine;  // what the log says when it closed
    int x = 0, y = 0;
    int clicks = 1;          // how many clicks it takes (the senate's Next, then its Done)
    // Stands over the options menu, which comes back in front when it closes.
    bool overOptions = false;
};

// A letter as a player presses it: the key and the character it types.
void Press(e2e::PlayerScript& s, const std::string& key) {
    s.Key(key, 150);
    if (key.size() == 1)
        s.Type(key, 50);
}

// Presses each of the keys, given apart by spaces.
void PressAll(e2e::PlayerScript& s, const std::string& keys) {
    for (size_t at = 0; at < keys.size();) {
        const size_t end = keys.find(' ', at);
        Press(s, keys.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? keys.size() : end + 1;
    }
}

e2e::PlayerScript ScriptFor(const Row& row) {
    e2e::PlayerScript s = e2e::StartNewGame();
    s.Wait(std::string("Test switch: ") + row.window + " is up.");
    PressAll(s, row.keysLeft);
    if (std::string(row.closingKey) == "click")
        for (int i = 0; i < row.clicks; ++i)
            s.Click(row.x, row.y, 600);
    else
        PressAll(s, row.closingKey);
    s.Wait(row.closedLine);
    // The game screen has the keys back: Escape opens the options menu, and closes it again.
    s.Key("escape", 300);
    s.Wait(kOptionsInFront);
    s.Key("escape", 300);
    s.Wait(kNoneInFront);
    return s;
}

// The log's lines after the first that holds `from` (all of them when none does).
std::vector<std::string> LinesAfter(const e2e::RunResult& run, const std::string& from) {
    std::vector<std::string> lines;
    bool seen = false;
    for (const std::string& line : run.log) {
        if (seen)
            lines.push_back(line);
        else if (line.find(from) != std::string::npos)
            seen = true;
    }
    return lines;
}

bool Holds(const std::string& line, const std::string& text) {
    return line.find(text) != std::string::npos;
}

TEST(FrontWindowKeys, EveryWindowInFrontTakesItsKeysAndNoneReachesTheGameScreen) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const Row rows[] = {
        // The message dialog: a notice closes with Return (its Done) or Escape; its Y and N are
        // no answer.
        {"notice", "message dialog", "d pagedown y n", "enter", "Message dialog: closed with Done."},
        {"notice", "message dialog", "d pagedown y n", "escape", "Message dialog: closed with Done."},
        // A question has no default answer: Return leaves it up; Y is Yes, N and Escape are No.
        {"question", "message dialog", "d pagedown enter", "y", "Message dialog: closed with Yes."},
        {"question", "message dialog", "d pagedown enter", "n", "Message dialog: closed with No."},
        {"question", "message dialog", "d pagedown enter", "escape", "Message dialog: closed with No."},
        // The full-screen and event windows close with Escape and leave the other keys alone.
        {"yearly", "YearlyStatsWin", "d pagedown y n enter", "escape", kNoneInFront},
        // The Yearly Report's DONE works after all those keys.
        {"yearly", "YearlyStatsWin", "d pagedown y n enter", "click", kNoneInFront, 877, 660},
        {"event", "Random event", "d pagedown y n enter", "escape", kNoneInFront},
        {"tech-tree", "TechTreeScreen", "d pagedown y n enter", "escape", kNoneInFront},
        // The menus: the options menu and the save and load window close with Escape (the save
        // window's Return would save, and Y and N are letters of the name).
        {"options", "OptionsMainMenu", "d pagedown enter", "escape", kNoneInFront},
        {"save", "SaveGameScreen", "pagedown", "escape", kNoneInFront},
        {"load", "SaveGameScreen", "d pagedown y n", "escape", kNoneInFront},
        // The senate's election takes no keys: its Next shows the result, its Done closes it.
        {"senate", "SenateScreen", "d pagedown y n enter escape", "click", kNoneInFront, 877, 660, 2},
        // The extended ship data keeps Enter from the turn and closes with Escape.
        {"ship-info", "ExtShipDataWin", "d pagedown y n enter", "escape", kNoneInFront},
        // A talk with an empire: Escape leaves it.
        {"trade", "Trade", "d pagedown y n enter", "escape", kNoneInFront},
        // The play list over the options menu: Escape goes back to the menu, and a second one
        // closes the menu (Y and N are letters of the folder's name, Return would choose it).
        {"play-list", "PlayListScreen", "d pagedown", "escape escape", kNoneInFront, 0, 0, 1, true},
    };
    std::vector<e2e::PlayerScript> scripts;
    for (const Row& row : rows)
        scripts.push_back(ScriptFor(row));
    // The runs are independent programs: four side by side.
    const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"});
    constexpr size_t kSideBySide = 4;
    std::vector<e2e::RunResult> results(scripts.size());
    for (size_t first = 0; first < scripts.size(); first += kSideBySide) {
        std::vector<std::future<e2e::RunResult>> runs;
        for (size_t i = first; i < scripts.size() && i < first + kSideBySide; ++i)
            runs.push_back(std::async(std::launch::async, [&, i] {
                return e2e::RunOrvane(scripts[i].HeadlessScript(), 2500, {}, files,
                                      {std::string("ORVANE_SHOW_WINDOW=") + rows[i].window});
            }));
        for (size_t i = 0; i < runs.size(); ++i)
            results[first + i] = runs[i].get();
    }
    for (size_t i = 0; i < scripts.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(std::string(row.window) + ", closed by " + row.closingKey);
        const e2e::RunResult& run = results[i];
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        ASSERT_EQ(e2e::FirstWaitMissed(scripts[i], run), "") << run.errorOutput;
        EXPECT_TRUE(run.Logged(std::string("Front window: ") + row.front + "."));
        // From the moment it was up until it closed it stayed in front, and nothing under it saw a key.
        bool closed = false;
        for (const std::string& line : LinesAfter(run, std::string("Test switch: ") + row.window + " is up.")) {
            if (Holds(line, row.closedLine)) {
                closed = true;
                break;
            }
            EXPECT_FALSE(Holds(line, kNoneInFront)) << "it closed before " << row.closingKey;
            if (std::string(row.window) != "options" && !row.overOptions) {
                EXPECT_FALSE(Holds(line, kOptionsInFront)) << "the options menu opened under it";
            }
        }
        EXPECT_TRUE(closed);
        EXPECT_FALSE(run.Logged(kTurnRequested));
        EXPECT_FALSE(run.Logged(kShipSteered));
        // What the window did with the keys it did under the galaxy lock.
        EXPECT_FALSE(run.Logged("Galaxy lock not held")) << run.errorOutput.substr(0, 3000);
    }
}

// A naming question takes the name the player types, and Return gives it to the star.
TEST(FrontWindowKeys, ANamingQuestionTakesATypedNameAndTheStarCarriesIt) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript s = e2e::StartNewGame();
    s.Wait("Test switch: rename is up.");
    s.Type("Vega", 100);
    s.Key("enter", 200);
    s.Wait("is named Vega.");
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 1800, {},
                                    e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"}),
                                    {"ORVANE_SHOW_WINDOW=rename"});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << run.errorOutput;
    EXPECT_TRUE(run.LoggedInOrder({"Front window: message dialog.", "Message dialog: closed with Done.",
                                   "is named Vega."}));
    EXPECT_FALSE(run.Logged(kTurnRequested));
}

} // namespace
