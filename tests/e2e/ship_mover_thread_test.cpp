// The game played with the optional ship-mover thread ("HyperthreadEnhancement=1"): the ships move
// on that thread, the screens change and the autosave is taken on the user-interface thread, and
// the program ends with the thread stopped before its screens go.
#include <gtest/gtest.h>

#include <string>

#include "orvane_run.h"
#include "player_script.h"
#include "whole_game_script.h"

namespace {

constexpr int kTurnsPlayedOn = 12;

e2e::FolderFiles FilesWithTheShipMover() {
    e2e::FolderFiles files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"});
    files.emplace_back("Data/Prefs.ini", "[GameOptions]\nHyperthreadEnhancement=1\n");
    return files;
}

TEST(ShipMoverThread, AGameSavedLoadedAndPlayedOnForAYearWithTheShipsMovedOnTheirOwnThread) {
    if (!e2e::HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript script = e2e::WholeGameFirstHalf();
    script.Append(e2e::PlayOn(kTurnsPlayedOn));
    script.Append(e2e::QuitThroughTheMenu());
    const auto run = e2e::RunOrvane(script.HeadlessScript(), 9000, {}, FilesWithTheShipMover());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput;
    EXPECT_TRUE(run.Logged("Starting the ship mover thread"));
    // Every screen on the way read and changed the game under the galaxy lock.
    for (const std::string& line : run.log)
        EXPECT_EQ(line.find("Galaxy lock not held"), std::string::npos) << line;
    EXPECT_TRUE(run.Logged("Main Shell terminating normally"));
    EXPECT_NE(run.preferences.find("HyperthreadEnhancement=1"), std::string::npos) << run.preferences;
    // The year's autosave, which the new turn asks of the user-interface thread, holds the game
    // played on, with the survey ship moved away from where it started.
    const std::string autosave = e2e::DumpSave(run, "AutoSave");
    EXPECT_NE(autosave.find("galaxy sectors 4 date 2179 "), std::string::npos) << autosave.substr(0, 200);
    const size_t hero = autosave.find("\"USS Hero\"");
    ASSERT_NE(hero, std::string::npos) << autosave.substr(0, 400);
    EXPECT_EQ(autosave.substr(hero, autosave.find('\n', hero) - hero).find("square 19,34 "), std::string::npos);
}

} // namespace
