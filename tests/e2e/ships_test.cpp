// The player's ships on the game screen, on the headless backend: Find brings a ship to the map's
// centre, a click there selects it, a right click three squares east gives it that destination with its
// path and the moves it costs, and a double click on a ship opens its full data. Under a virtual X
// display the same selection is photographed with the ship data panel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "orvane_run.h"
#include "player_script.h"
#include "whole_game_script.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

// Orders are given with the right button.
std::string RightClick(int at, int x, int y) {
    const std::string where = std::to_string(x) + " " + std::to_string(y);
    return std::to_string(at) + " move " + where + "\n" + std::to_string(at + 20) + " click right " + where + "\n";
}

std::string NewGame() {
    std::string s;
    s += Click(300, 512, 350);  // the menu's new game
    s += Click(700, 894, 727);  // the player setup: on to the race setup
    s += Click(1100, 894, 727); // the race setup: start
    return s;
}

// The Find button, and the sector map's centre, where Find brings the ship it selects.
constexpr int kFindX = 760 + 12 + 55, kFindY = 700 + 16 + 18;
constexpr int kCentreX = 380, kCentreY = 40 + 280;

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    return files;
}

std::string LineWith(const e2e::RunResult& run, const std::string& text) {
    for (const std::string& line : run.log)
        if (line.find(text) != std::string::npos)
            return line;
    return "";
}

// The game screen takes the player's input only once the game's start has settled, which takes
// a while on a busy machine: Find is pressed a few times, each bringing a ship to the centre.
constexpr int kFirstFind = 10000, kFinds = 4, kPlay = kFirstFind + kFinds * 2000;

std::string Finds() {
    std::string s;
    for (int i = 0; i < kFinds; ++i)
        s += Click(kFirstFind + i * 2000, kFindX, kFindY);
    return s;
}

// Find, then a click on the ship it brought to the centre.
std::string SelectByClick() {
    return Finds() + Click(kPlay, kCentreX, kCentreY);
}

// Find reports where it showed the ship (the last time): the map's centre, unless the view stopped at an edge.
void ExpectFoundAtTheCentre(const e2e::RunResult& run) {
    std::string found;
    for (const std::string& line : run.log)
        if (line.find("Find shows") != std::string::npos)
            found = line;
    EXPECT_NE(found.find("at (" + std::to_string(kCentreX) + ", " + std::to_string(kCentreY) + ")"), std::string::npos)
        << found;
}

TEST(Ships, AClickSelectsAShipAndARightClickOnTheMapGivesItAPathAndItsCost) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const std::string script = NewGame() + SelectByClick() + RightClick(kPlay + 1000, kCentreX + 3 * 64, kCentreY);
    const auto run = e2e::RunOrvane(script, kPlay / 10 + 150, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ExpectFoundAtTheCentre(run);
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder(
        {"The game screen shows the game.", "is selected.", "heads for square", "Sector map: the path costs 3 moves."},
        &missing))
        << missing;
    EXPECT_NE(LineWith(run, "heads for square").find("3 squares on"), std::string::npos)
        << LineWith(run, "heads for square");
}

// The text between `before` and `after` in a line.
std::string Between(const std::string& line, const std::string& before, const std::string& after) {
    const size_t from = line.find(before);
    if (from == std::string::npos)
        return "";
    const size_t to = line.find(after, from + before.size());
    return to == std::string::npos ? "" : line.substr(from + before.size(), to - from - before.size());
}

TEST(Ships, AShipSentThreeSquaresOnArrivesThereOverTheTurnsWithThePathsCostSpent) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGame() + SelectByClick() + RightClick(kPlay + 1000, kCentreX + 3 * 64, kCentreY);
    // Enter ends the player's part of a turn; the computer players' part takes a while, so it comes often.
    constexpr int kFirstEnter = kPlay + 3000, kEnters = 6, kEnd = kFirstEnter + kEnters * 3000;
    for (int i = 0; i < kEnters; ++i)
        script += std::to_string(kFirstEnter + i * 3000) + " key enter\n";
    const auto run = e2e::RunOrvane(script, kEnd / 10 + 150, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ExpectFoundAtTheCentre(run);
    std::string missing;
    ASSERT_TRUE(run.LoggedInOrder({"is selected.", "heads for square", "Sector map: the path costs 3 moves.",
                                   "arrives at square"},
                                  &missing))
        << missing;
    const std::string heads = LineWith(run, "heads for square");
    const std::string name = Between(heads, "Game screen: ", " heads for square");
    const std::string goal = Between(heads, "heads for square ", ", 3 squares on.");
    ASSERT_FALSE(name.empty()) << heads;
    ASSERT_FALSE(goal.empty()) << heads;
    // The ship that was sent, not another of the player's, stands on the square it was sent to.
    std::string arrival;
    for (const std::string& line : run.log)
        if (line.find("Ship " + name + " arrives at square ") != std::string::npos)
            arrival = line;
    ASSERT_FALSE(arrival.empty()) << "no arrival of " << name;
    EXPECT_EQ(Between(arrival, "arrives at square ", " with"), goal) << arrival;
    // The three moves the path cost are spent: all of the turns before the last, the rest on the last.
    const int left = std::atoi(Between(arrival, " with ", " of ").c_str());
    const int perTurn = std::atoi(Between(arrival, " of ", " moves left.").c_str());
    ASSERT_GT(perTurn, 0) << arrival;
    const int lastTurn = 3 - perTurn * ((3 + perTurn - 1) / perTurn - 1);
    EXPECT_EQ(perTurn - left, lastTurn) << arrival;
}

TEST(Ships, ADoubleClickOnAShipOpensItsFullData) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGame() + Finds();
    const std::string centre = std::to_string(kCentreX) + " " + std::to_string(kCentreY);
    // Two clicks in quick succession are a double click.
    const std::string at = std::to_string(kPlay);
    script += at + " move " + centre + "\n" + at + " click left " + centre + "\n" + std::to_string(kPlay + 40) +
              " click left " + centre + "\n";
    const auto run = e2e::RunOrvane(script, kPlay / 10 + 100, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ExpectFoundAtTheCentre(run);
    const std::string selected = LineWith(run, "is selected.");
    ASSERT_FALSE(selected.empty());
    EXPECT_TRUE(run.Logged("Ship data: the window shows "));
    EXPECT_FALSE(run.Logged("The extended ship data window is not available yet."));
}

// A position the galaxy tool set up: the home star's galaxy (Sol on square 14,43) with ships placed
// on squares of the player's own sector, away from the galaxy's edges so that Find shows them at
// the map's centre. What the tool printed goes to `tool`.
e2e::FolderFiles PreparedGame(const std::string& placements, const std::string& name, std::string* tool) {
    return e2e::WithToolSave(Files(), "new --size 4 --seed 7 " + placements, name, tool);
}

// The names of the ships the tool placed, in its order.
std::vector<std::string> PlacedShips(const std::string& tool) {
    std::vector<std::string> names;
    for (size_t at = tool.find("placed ship "); at != std::string::npos; at = tool.find("placed ship ", at + 1)) {
        const size_t open = tool.find('"', at), close = tool.find('"', open + 1);
        names.push_back(tool.substr(open + 1, close - open - 1));
    }
    return names;
}

// Find goes through the ships that wait for orders, the nearest to the selected one next: the
// colony ship and the survey ship beside the home star, then the ships placed together, which stay
// nearest to each other. Each press waits for the screen to show its ship.
void FindThePlacedShips(e2e::PlayerScript& s) {
    s.Pause(1000);
    for (int i = 0; i < 4; ++i) {
        s.Click(kFindX, kFindY, 600);
        s.Wait("Find shows");
    }
}

// The dump's line of a ship.
std::string ShipLine(const std::string& dump, const std::string& name) {
    const size_t at = dump.find("\"" + name + "\"");
    return at == std::string::npos ? "" : dump.substr(at, dump.find('\n', at) - at);
}

// The lines that hold `text` between the lines holding `from` and `to`.
int CountBetween(const e2e::RunResult& run, const std::string& from, const std::string& to, const std::string& text) {
    int count = 0;
    bool on = false;
    for (const std::string& line : run.log) {
        if (!on) {
            on = line.find(from) != std::string::npos;
            continue;
        }
        if (line.find(to) != std::string::npos)
            return count;
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return -1;
}

// A scout (4 moves a turn by the rules) and a colony ship (2) on one square made a fleet with the
// F key and sent five squares east sail together at the colony ship's pace: two moves this turn
// and each turn after, so they arrive on the third turn's moves with one of two left, both on the
// square (at the scout's pace they would arrive on the second with three of four left).
TEST(Ships, AFleetOfTwoShipsSailsAtTheSlowerShipsSpeed) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string tool;
    const e2e::FolderFiles files = PreparedGame("--ship 0:Scout@14,36 --ship 0:ColonyShip@14,36", "Fleet", &tool);
    ASSERT_FALSE(files.empty()) << tool;
    const std::vector<std::string> placed = PlacedShips(tool);
    ASSERT_EQ(placed.size(), 2u) << tool;
    e2e::PlayerScript s = e2e::LoadThroughTheMenu("Fleet");
    FindThePlacedShips(s);
    s.Click(kCentreX, kCentreY, 600);
    s.Wait("is selected.");
    s.Key("f", 400);
    s.Wait("sails in a fleet of 2 ships.");
    s.RightClick(kCentreX + 5 * 64, kCentreY, 600);
    s.Wait("the path costs");
    s.Append(e2e::EndTurnsAfterTheMoves(3));
    s.Append(e2e::SaveAndQuit("Sailed"));
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 8000, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << run.errorOutput;
    ExpectFoundAtTheCentre(run);
    const std::string found = LineWith(run, "sails in a fleet");
    EXPECT_TRUE(found.find(placed[0]) != std::string::npos || found.find(placed[1]) != std::string::npos) << found;
    std::string steps;
    for (const std::string& line : run.log)
        if (line.find("Game screen:") != std::string::npos || line.find("Sector map:") != std::string::npos ||
            line.find("Ship ") != std::string::npos)
            steps += line + "\n";
    // The order is planned a turn's leg at a time.
    EXPECT_TRUE(run.Logged("heads for square (19, 36), 2 squares on.")) << steps;
    // The fleet's arrival: one move of the colony ship's two left, after two turns' ends.
    const std::string arrival = LineWith(run, "arrives at square (19, 36)");
    EXPECT_NE(arrival.find("with 1 of 2 moves left."), std::string::npos) << arrival;
    EXPECT_EQ(CountBetween(run, "heads for square (19, 36)", "arrives at square (19, 36)", "Game screen: the date is"), 2)
        << steps;
    const std::string saved = e2e::DumpSave(run, "Sailed");
    for (const std::string& name : placed)
        EXPECT_NE(ShipLine(saved, name).find(" square 19,36 "), std::string::npos) << ShipLine(saved, name);
}

// A scout of the player set on Sentry with the S key in open space, and a survey ship of another
// empire nine squares off, on its way home past it at three squares a turn: the scout (which sees
// three squares) sleeps through the turn's start while the other is six squares away and wakes at
// the next, naming it.
TEST(Ships, ASentryWakesWhenAnotherEmpiresShipComesInSensorRange) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string tool;
    const e2e::FolderFiles files =
        PreparedGame("--ship 0:Scout@26,24 --ship '1:Survey Ship@18,33'", "Sentry", &tool);
    ASSERT_FALSE(files.empty()) << tool;
    const std::vector<std::string> placed = PlacedShips(tool);
    ASSERT_EQ(placed.size(), 2u) << tool;
    const std::string& sentry = placed[0];
    const std::string& other = placed[1];
    e2e::PlayerScript s = e2e::LoadThroughTheMenu("Sentry");
    // The colony ship is selected in the loaded game: Find shows the survey ship beside it, then
    // the scout.
    s.Pause(1000);
    s.Click(kFindX, kFindY, 600);
    s.Wait("Find shows USS Hero");
    s.Click(kFindX, kFindY, 600);
    s.Wait("Find shows " + sentry + " at (380, 320).");
    s.Key("s", 400);
    s.Wait(sentry + " stands on Sentry.");
    s.Append(e2e::EndTurnsAfterTheMoves(3));
    s.Append(e2e::QuitThroughTheMenu());
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 6000, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string steps;
    for (const std::string& line : run.log)
        if (line.find("Game screen:") != std::string::npos || line.find("Ship ") != std::string::npos)
            steps += line + "\n";
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << steps;
    const std::string woke = LineWith(run, "wakes from Sentry");
    EXPECT_EQ(woke.substr(woke.find("Ship ")), "Ship " + sentry + " wakes from Sentry: " + other + " is in sensor range.")
        << steps;
    // A turn's ships start it before its month is computed and its date shown: one date between
    // the order and the wake is the wake at the second turn's start.
    EXPECT_EQ(CountBetween(run, "stands on Sentry", "wakes from Sentry", "Game screen: the date is"), 1) << steps;
}

// The star-system window in the side frame (its first orbit place), and the troop-loading panel
// in the event list's place under it (the right arrow and Launch).
constexpr int kFirstOrbitX = 766 + 22, kFirstOrbitY = 44 + 374;
constexpr int kMoreTroopsX = 766 + 229, kMoreTroopsY = 44 + 424 + 186, kLaunchX = 766 + 127, kLaunchY = 44 + 424 + 214;

// A colony of 7 millions, the home star's only one, loads 4 into a transport in its orbit through
// the troop-loading panel (half of the 7 it offers, and one more with the right arrow), the
// transport goes a square away and back within the turn, and its troops land again: the 7 are all
// there, 3 in the colony and 4 aboard, then all 7 in the colony with none aboard.
TEST(Ships, TroopsLoadedFromAColonyOfSevenAndLandedAgainAreAllThere) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string tool;
    const e2e::FolderFiles files =
        PreparedGame("--population Sol:7 --ship '0:Troop Transport@14,43'", "Troops", &tool);
    ASSERT_FALSE(files.empty()) << tool;
    const std::vector<std::string> placed = PlacedShips(tool);
    ASSERT_EQ(placed.size(), 1u) << tool;
    const std::string transport = placed[0];
    e2e::PlayerScript s = e2e::LoadThroughTheMenu("Troops");
    // The colony ship is selected in the loaded game; Find shows the survey ship beside it, one
    // square west of the home star.
    s.Pause(1000);
    s.Click(kFindX, kFindY, 600);
    s.Wait("Find shows USS Hero at (380, 320).");
    // A click on the ship brings the side frame's context back; one on the star shows its system.
    s.Click(kCentreX, kCentreY, 600);
    s.Wait("USS Hero is selected.");
    s.Click(kCentreX + 64, kCentreY, 600);
    s.Wait("Star system: the window shows Sol.");
    s.DoubleClick(kFirstOrbitX, kFirstOrbitY, 600);
    s.Wait("Troop loading: " + transport + " can take up to 7 aboard at Sol.");
    s.Click(kMoreTroopsX, kMoreTroopsY, 600);
    s.Click(kLaunchX, kLaunchY, 600);
    s.Wait("Troop loading: 4 go aboard " + transport + " at Sol, 3 stay.");
    // Out of orbit the transport stands on the first free square beside the home star, south of
    // it. Find shows the colony ship next to the survey ship, then the transport (the ships a
    // square from the one selected come up in the order they were filed in); the view stops at the
    // galaxy's southern edge, so the transport is a little below the map's centre.
    s.Click(kFindX, kFindY, 600);
    s.Wait("Find shows USS Discovery");
    s.Click(kFindX, kFindY, 600);
    constexpr int kTransportY = kCentreY + 56;
    s.Wait("Find shows " + transport + " at (" + std::to_string(kCentreX) + ", " + std::to_string(kTransportY) + ").");
    // A square east, and back to the home star, north-west of it: the transport's two moves.
    s.RightClick(kCentreX + 64, kTransportY, 600);
    s.Wait("Ship " + transport + " arrives at square (15, 44)");
    s.RightClick(kCentreX, kTransportY - 64, 600);
    s.Wait("Ship " + transport + " lands 4 troops at Sol.");
    s.Append(e2e::SaveAndQuit("Landed"));
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 4000, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string steps;
    for (const std::string& line : run.log)
        if (line.find("Game screen:") != std::string::npos || line.find("Star system:") != std::string::npos ||
            line.find("Troop loading:") != std::string::npos || line.find("Ship ") != std::string::npos)
            steps += line + "\n";
    // The waits saw the 4 aboard and the 3 left in the colony, and the 4 landing.
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << steps;
    const std::string saved = e2e::DumpSave(run, "Landed");
    EXPECT_NE(saved.find("colony 0 owner 0 population 7\n"), std::string::npos) << saved.substr(0, 2000);
    EXPECT_NE(ShipLine(saved, transport).find(" troops 0 "), std::string::npos) << ShipLine(saved, transport);
}

// The player on the real backend: xdotool clicks as the scripts above, each step once the log
// shows the one before has happened. The picture was looked at by eye once (see the closing note
// of the ships work): the survey ship selected in its gold bracket beside the home star, the dots
// of its path four squares west, bright for this turn's squares, the destination's cyan ring with
// a yellow "4" beside it, and the ship data panel under the map with the ship's name, class, hit
// points, strength, defence, level, moves 3/3, the experience bar and Sentry, Guard, Disband, Info.
std::string Driver() {
    std::string s = "click() { xdotool mousemove $1 $2; sleep 0.5; xdotool click 1; sleep 0.5; }\n";
    s += "waitlog() { n=0; until grep -q \"$1\" debug.err 2>/dev/null; do n=$((n+1)); "
         "[ $n -gt 3000 ] && return 1; sleep 0.1; done; }\n";
    s += "\"$ORVANE_E2E_PROGRAM\" &\nP=$!\n";
    // New game from the menu once it shows, then the setups' Done until the game screen shows:
    // on a loaded machine a screen can take longer to come up than any fixed pause.
    s += "waitlog 'Opening menu: shown.' && sleep 1\n";
    s += "click 512 350; sleep 3\n";
    // The look at the log comes just before the press, so no press reaches the game screen.
    s += "xdotool mousemove 894 727; sleep 0.5\n";
    s += "for i in 1 2 3 4 5 6 7 8 9 10; do grep -q 'The game screen shows the game.' debug.err && break; "
         "xdotool click 1; sleep 4; done\n";
    // Find is pressed until the game takes the input.
    s += "waitlog 'The game screen shows the game.' && sleep 5\n";
    s += "for i in 1 2 3 4 5 6 7 8; do click " + std::to_string(kFindX) + " " + std::to_string(kFindY) +
         "; sleep 4; grep -q 'Find shows' debug.err && break; done\n";
    // Where Find showed the ship (the view stops at the galaxy's edge), and four squares on toward
    // the map's middle: more than the scout's moves, so the rest of the path stays drawn.
    s += "line=$(grep 'Find shows' debug.err | tail -1)\n";
    s += "x=$(echo \"$line\" | sed -n 's/.* at (\\([0-9]*\\), \\([0-9]*\\)).*/\\1/p')\n";
    s += "y=$(echo \"$line\" | sed -n 's/.* at (\\([0-9]*\\), \\([0-9]*\\)).*/\\2/p')\n";
    s += "click $x $y\n";
    s += "waitlog 'is selected.' && sleep 1\n";
    s += "if [ \"$x\" -lt 380 ]; then tx=$((x + 256)); else tx=$((x - 256)); fi\n";
    s += "xdotool mousemove $tx $y; sleep 0.5; xdotool click 3\n";
    // The display is photographed at once, while the path is still drawn (the ship sets off and
    // the selection moves on once its moves are spent); it stands in for the program's own picture.
    s += "waitlog 'the path costs' && sleep 0.3 && import -window root -depth 8 ppm:display.ppm\n";
    // Then the program is asked to quit as by its window's close button (SDL turns the signal
    // into its quit event), rather than left to run out its frames, which on a loaded machine
    // takes longer than the test may. The run ends with the program's own exit code, so a fault
    // at its end is not lost.
    s += "kill -TERM $P\n";
    s += "wait $P\nstatus=$?\n";
    s += "[ -s display.ppm ] && mv display.ppm shot.ppm\n";
    s += "exit $status\n";
    return s;
}

TEST(Ships, OnTheRealBackendTheSelectedShipsPathAndItsDataPanelAreShown) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    if (!e2e::HaveVirtualDisplay() || !e2e::HaveXdotool() || access("/usr/bin/import", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb, xdotool or import";
    // The step limit only ends a run whose driver never got as far as asking the program to quit.
    const auto run = e2e::RunOrvaneOnVirtualDisplay(Driver(), 9000, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string steps;
    for (const std::string& line : run.log)
        if (line.find("Game screen:") != std::string::npos || line.find("Sector map:") != std::string::npos)
            steps += line + "\n";
    ASSERT_TRUE(run.Logged("Sector map: the path costs 4 moves.")) << steps;
    ASSERT_EQ(run.shotWidth, 1024u);
    ASSERT_EQ(run.shotHeight, 768u);
    if (const char* folder = std::getenv("ORVANE_E2E_SHOTS")) {
        std::ofstream out(fs::path(folder) / "ships_panel.ppm", std::ios::binary);
        out << "P6\n" << run.shotWidth << " " << run.shotHeight << "\n255\n";
        for (uint32_t pixel : run.shot) {
            const char rgb[3] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
            out.write(rgb, 3);
        }
    }
    // The panel under the map has its texts, logo and buttons: more than a flat panel's colours.
    std::set<uint32_t> colours;
    for (uint32_t y = 608; y < 764; ++y)
        for (uint32_t x = 4; x < 344; ++x)
            colours.insert(run.Pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
}

} // namespace
