// The screens shown after the game screen show whole. The game screen's sector map repaints on
// every frame: while it stayed shown under the end screen, the score window and the opening menu
// after the end, or under the yearly statistics window (which paints only when it changes), it
// painted the map and the ship panel over their left two thirds. The games are saves the galaxy
// tool made, loaded through the load window. The shots are kept as PNG files in
// "later_screens_shots" beside the test; checked by eye once: the end screen with its story and page
// buttons, the Hall of Fame window, the menu over its starfield, the yearly report with its poll.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvane_run.h"
#include "player_script.h"
#include "whole_game_script.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

// The game folder with one save the galaxy tool made ("new --size 4 --seed 7" and `options`),
// listed by the load window as the newest; empty when the tool failed.
e2e::FolderFiles WithToolSave(const std::string& name, const std::string& options) {
    return e2e::WithToolSave(e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}),
                             "new --size 4 --seed 7 " + options, name);
}

void KeepShots(const e2e::RunResult& run) {
    fs::create_directories("later_screens_shots");
    for (const e2e::Picture& picture : run.pictures)
        e2e::WritePng(picture, "later_screens_shots/" + picture.name + ".png");
}

struct Box {
    uint32_t x0, y0, x1, y1;
};

// Under the top bar: the sector map; below it: the ship data panel with the selected ship.
constexpr Box kMap = {20, 60, 740, 590}, kShipPanel = {10, 615, 340, 760};

// The share of the box's pixels that differ between the two shots.
double DifferingShare(const e2e::Picture& a, const e2e::Picture& b, Box box) {
    long differing = 0, all = 0;
    for (uint32_t y = box.y0; y < box.y1; ++y)
        for (uint32_t x = box.x0; x < box.x1; ++x, ++all)
            differing += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    return double(differing) / double(all);
}

// The ship panel's yellow figures ("USS Discovery", "Colonists 100 M").
long YellowPixels(const e2e::Picture& picture, Box box) {
    long count = 0;
    for (uint32_t y = box.y0; y < box.y1; ++y)
        for (uint32_t x = box.x0; x < box.x1; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            count += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 100;
        }
    return count;
}

// Neither the map nor the ship panel of the game shot is left in the later shot: with the fault the
// map's box was the game shot's to the pixel.
void ExpectNoGameScreen(const e2e::Picture& game, const e2e::Picture* later, const std::string& name) {
    ASSERT_NE(later, nullptr) << name;
    EXPECT_GT(DifferingShare(game, *later, kMap), 0.6) << name << ": the sector map shows through";
    EXPECT_EQ(YellowPixels(*later, kShipPanel), 0) << name << ": the ship panel shows through";
}

// Loads the tool's save `name` and plays the script: the shot `gameShot` shows the game screen, and
// none of `later` shows anything of it.
void PlayAndExpectWholeScreens(const std::string& name, const std::string& toolOptions,
                               const e2e::PlayerScript& script, int frames, const std::string& gameShot,
                               const std::vector<std::string>& later) {
    const e2e::FolderFiles files = WithToolSave(name, toolOptions);
    ASSERT_FALSE(files.empty()) << "the galaxy tool made no game";
    const auto run = e2e::RunOrvane(script.HeadlessScript(), frames, {}, files);
    KeepShots(run);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(script, run), "") << run.errorOutput;
    const e2e::Picture* game = run.FindPicture(gameShot);
    ASSERT_NE(game, nullptr);
    // The loaded game's shot does show the map and the panel the later shots must not.
    ASSERT_GT(YellowPixels(*game, kShipPanel), 100);
    for (const std::string& shot : later)
        ExpectNoGameScreen(*game, run.FindPicture(shot), shot);
}

TEST(LaterScreens, TheEndScreenTheScoreWindowAndTheMenuAfterTheEndShowWhole) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    PlayAndExpectWholeScreens("Won", "--turns 1 --ally 1 --ally 2 --ally 3 --ally 4 --ally 5",
                              e2e::LoadAndPlayToTheEnd("Won"), 3000, "20_won_loaded",
                              {"21_end_screen", "22_score_window", "23_menu_after_the_end"});
}

// Loads the newest save through the load window, as LoadAndPlayToTheEnd does, and ends one turn.
e2e::PlayerScript LoadAndEndATurn(const std::string& name) {
    e2e::PlayerScript s;
    s.Wait("Opening menu: shown.");
    s.Click(512, 454, 600);
    s.Click(400, 158);
    s.Click(312, 630);
    s.Wait("Loaded the save \"" + name + "\"");
    s.Wait("Game screen: the date is");
    s.Shot("30_loaded", 1000);
    s.Click(642, 468, 100);
    s.Key("enter", 200);
    return s;
}

// Seventeen months played by the tool: the turn the player ends is the eighteenth, when the first
// yearly report comes. The window stays up over the game screen, which goes on repainting its map.
TEST(LaterScreens, TheYearlyStatisticsWindowShowsWholeOverTheGameScreen) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript script = LoadAndEndATurn("Year");
    script.Wait("Yearly statistics window: shown.");
    // A while after it came up, the map under it has repainted many times.
    script.Shot("31_yearly", 2000);
    PlayAndExpectWholeScreens("Year", "--turns 17", script, 700, "30_loaded", {"31_yearly"});
}

} // namespace
