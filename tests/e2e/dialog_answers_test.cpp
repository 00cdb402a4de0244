// The message dialog's answers act on the game, played as a player does on the headless backend:
// a constructor asked "Build a starbase here?" with the default prompts and answered Yes stands
// there as a starbase in the saved game; a star named as it is colonised, and one renamed from the
// star-system window, keep their new names in the game and in the saved game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvane_run.h"
#include "player_script.h"
#include "whole_game_script.h"

namespace {

using e2e::HaveData;

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"});
    return files;
}

// The Find button, the sector map's centre (where Find brings the ship it selects), one square
// there, and the question's Yes.
constexpr int kFindX = 760 + 12 + 55, kFindY = 700 + 16 + 18;
constexpr int kCentreX = 380, kCentreY = 40 + 280, kSquare = 64;
constexpr int kYesX = 512, kYesY = 468, kDoneX = 642, kDoneY = 468;
// The event window's Done.
constexpr int kEventDoneX = 850, kEventDoneY = 660;
// The star-system window's Speak To, which reads Rename on the player's own star.
constexpr int kRenameX = 766 + 8 + 42, kRenameY = 44 + 68 + 9;

// The serial and name of each ship the tool placed, in its order.
struct Placed {
    std::string serial, name;
};
std::vector<Placed> PlacedShips(const std::string& tool) {
    std::vector<Placed> ships;
    for (size_t at = tool.find("placed ship "); at != std::string::npos; at = tool.find("placed ship ", at + 1)) {
        const size_t number = at + std::string("placed ship ").size();
        const size_t open = tool.find('"', number), close = tool.find('"', open + 1);
        ships.push_back({tool.substr(number, open - 1 - number), tool.substr(open + 1, close - open - 1)});
    }
    return ships;
}

// The dump's line that starts with `start`.
std::string DumpLine(const std::string& dump, const std::string& start) {
    const size_t at = dump.find("\n" + start);
    return at == std::string::npos ? "" : dump.substr(at + 1, dump.find('\n', at + 1) - at - 1);
}

std::string Steps(const e2e::RunResult& run) {
    std::string steps;
    for (const std::string& line : run.log)
        if (line.find("Game screen:") != std::string::npos || line.find("Question:") != std::string::npos ||
            line.find("Star") != std::string::npos || line.find("Dialog") != std::string::npos)
            steps += line + "\n";
    return steps;
}

// A constructor in open space seven squares north of the home star: B asks first (the default
// prompts), Yes builds, and after the turn the saved game holds a starbase of the player's on that
// square under the constructor's serial.
TEST(DialogAnswers, YesToBuildAStarbaseHereLeavesAStarbaseWhereTheConstructorStood) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string tool;
    const e2e::FolderFiles files =
        e2e::WithToolSave(Files(), "new --size 4 --seed 7 --ship 0:Constructor@14,36", "Builder", &tool);
    ASSERT_FALSE(files.empty()) << tool;
    const std::vector<Placed> placed = PlacedShips(tool);
    ASSERT_EQ(placed.size(), 1u) << tool;
    e2e::PlayerScript s = e2e::LoadThroughTheMenu("Builder");
    // The colony ship is selected in the loaded game: Find shows the survey ship beside it, then
    // the constructor.
    s.Pause(1000);
    s.Click(kFindX, kFindY, 600);
    s.Wait("Find shows USS Hero");
    s.Click(kFindX, kFindY, 600);
    s.Wait("Find shows " + placed[0].name);
    s.Key("b", 400);
    s.Wait("Question: ");
    s.Click(kYesX, kYesY, 400);
    s.Wait(placed[0].name + " becomes a starbase");
    // The first starbase's notice comes in the event window: its Done.
    s.Click(kEventDoneX, kEventDoneY, 600);
    s.Append(e2e::EndTurnsAfterTheMoves(1));
    s.Append(e2e::SaveAndQuit("Built"));
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 5000, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << Steps(run);
    const std::string saved = e2e::DumpSave(run, "Built");
    const std::string line = DumpLine(saved, "ship " + placed[0].serial + " ");
    EXPECT_NE(line.find(" type Starbase owner 0 square 14,36 "), std::string::npos) << line;
}

// A colony ship three squares north of the unsettled star Velion (square 21,41, a square east)
// sent there: the right click sends it at once, with its moves of this turn, and on its arrival the
// player is asked to name the star, types "Novavela" over the offered name and closes with Done;
// the star and its planets carry the name in the saved game. (A Return pressed meanwhile would be
// the question's Done and keep the offered name, as Return does for every notice.)
TEST(DialogAnswers, AStarNamedAtItsColonisingKeepsTheName) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string tool;
    const e2e::FolderFiles files =
        e2e::WithToolSave(Files(), "new --size 4 --seed 7 --ship 0:ColonyShip@20,38", "Settler", &tool);
    ASSERT_FALSE(files.empty()) << tool;
    const std::vector<Placed> placed = PlacedShips(tool);
    ASSERT_EQ(placed.size(), 1u) << tool;
    e2e::PlayerScript s = e2e::LoadThroughTheMenu("Settler");
    s.Pause(1000);
    s.Click(kFindX, kFindY, 600);
    s.Wait("Find shows USS Hero");
    s.Click(kFindX, kFindY, 600);
    s.Wait("Find shows " + placed[0].name + " at (" + std::to_string(kCentreX) + ", " + std::to_string(kCentreY) +
           ").");
    s.RightClick(kCentreX + kSquare, kCentreY + 3 * kSquare, 600);
    s.Wait("the path costs");
    s.Wait("Name asked: Velion", 600);
    e2e::TypeOver(s, "Novavela");
    s.Click(kDoneX, kDoneY, 400);
    s.Wait("is named Novavela.");
    s.Append(e2e::SaveAndQuit("Named"));
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 6000, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << Steps(run);
    const std::string saved = e2e::DumpSave(run, "Named");
    EXPECT_NE(DumpLine(saved, "star 11 ").find("\"Novavela\""), std::string::npos) << DumpLine(saved, "star 11 ");
    EXPECT_NE(saved.find("\"Novavela I\" star 11"), std::string::npos) << "its first planet is named after it";
    // The question closes while the workers still walk the turn's ships: what the answer asks of the
    // galaxy it asks under the lock.
    EXPECT_FALSE(run.Logged("Galaxy lock not held")) << Steps(run);
}

// The home star renamed from its star-system window: a click on the star shows its system, the
// window's Rename asks for the name, "Solara" typed over the offered one and Return give it; the
// star and its planets carry the name in the saved game.
TEST(DialogAnswers, AStarRenamedFromItsSystemWindowKeepsTheName) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string tool;
    const e2e::FolderFiles files = e2e::WithToolSave(Files(), "new --size 4 --seed 7", "Home", &tool);
    ASSERT_FALSE(files.empty()) << tool;
    e2e::PlayerScript s = e2e::LoadThroughTheMenu("Home");
    s.Pause(1000);
    s.Click(kFindX, kFindY, 600);
    s.Wait("Find shows USS Hero at (" + std::to_string(kCentreX) + ", " + std::to_string(kCentreY) + ").");
    s.Click(kCentreX, kCentreY, 600);
    s.Wait("USS Hero is selected.");
    s.Click(kCentreX + kSquare, kCentreY, 600);
    s.Wait("Star system: the window shows Sol.");
    s.Click(kRenameX, kRenameY, 600);
    s.Wait("Name asked: Sol");
    e2e::TypeOver(s, "Solara");
    s.Key("enter", 400);
    s.Wait("is named Solara.");
    s.Append(e2e::SaveAndQuit("Renamed"));
    const auto run = e2e::RunOrvane(s.HeadlessScript(), 5000, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << Steps(run);
    const std::string saved = e2e::DumpSave(run, "Renamed");
    EXPECT_NE(saved.find("\"Solara\""), std::string::npos);
    EXPECT_NE(saved.find("\"Solara I\" star "), std::string::npos) << "its first planet is named after it";
    EXPECT_EQ(saved.find("\"Sol\""), std::string::npos) << "the old name is gone";
}

} // namespace
