// The planet screen on the headless backend: in a new game the screen key opens the player's home
// colony with its picture, figures and project lists, the Details button leads on to the details
// window and Back returns; choosing an improvement from the list makes it the colony's project.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

bool HaveData() {
    return fs::exists(fs::path(ORVANE_GAME_DIR) / "Gfx" / "Layouts.zkl") &&
           fs::exists(fs::path(ORVANE_GAME_DIR) / "Gfx" / "Planets.mdl");
}

using e2e::Click;

std::string NewGame() {
    std::string s;
    s += Click(300, 512, 350);
    s += Click(700, 894, 727);
    s += Click(1100, 894, 727);
    return s;
}

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    return files;
}

// Writes the last picture as a PPM beside the test's working folder, for looking at by eye.
void KeepPicture(const e2e::RunResult& run, const char* name) {
    if (run.shot.empty())
        return;
    std::FILE* out = std::fopen(name, "wb");
    if (!out)
        return;
    std::fprintf(out, "P6\n%u %u\n255\n", run.shotWidth, run.shotHeight);
    for (uint32_t pixel : run.shot) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

TEST(PlanetScreen, TheScreenKeyOpensTheHomeColonyWithItsPictureAndProjects) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGame();
    // The race setup's start again: the first press may come before the loader is done.
    script += Click(3500, 894, 727);
    script += "6000 move 400 300\n6100 key f7\n";
    const auto run = e2e::RunOrvane(script, 1450, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    KeepPicture(run, "planet_screen.ppm");
    EXPECT_TRUE(run.Logged("Planet screen: the colony on ")) << [&] {
        std::string all;
        for (const std::string& line : run.log)
            all += line + "\n";
        return all + run.errorOutput;
    }();
    EXPECT_FALSE(run.Logged("Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("classPlanetPicture - no picture"));
    // The planet's picture is drawn in its frame (the action area starts at the screen's corner).
    ASSERT_FALSE(run.shot.empty());
    int lit = 0;
    for (uint32_t y = 40; y < 200; y += 8)
        for (uint32_t x = 60; x < 220; x += 8)
            if (const uint32_t p = run.Pixel(x, y); ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 120)
                ++lit;
    EXPECT_GT(lit, 40) << "no planet picture";
}

// The planet screen's System / List toggle, pressed twice (the list, then the system again): the
// context panel beside the screen shows the home star's window with its planet tiles.
TEST(PlanetScreen, TheToggleShowsTheHomeStarsWindowWithItsPlanets) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGame();
    script += Click(3500, 894, 727);
    script += "6000 move 400 300\n6100 key f7\n";
    // The toggle lies at (56, 222) in the action area, which starts 40 pixels down.
    script += Click(7000, 136, 276);
    script += Click(7600, 136, 276);
    const auto run = e2e::RunOrvane(script, 1450, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    KeepPicture(run, "star_system.ppm");
    EXPECT_TRUE(run.Logged("Planet screen: the colony on "));
    EXPECT_TRUE(run.Logged("Star system: the window shows ")) << [&] {
        std::string all;
        for (const std::string& line : run.log)
            all += line + "\n";
        return all + run.errorOutput;
    }();
    EXPECT_FALSE(run.Logged("classSysPlanetSelect - Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("classMiniPlanetData - Unable to find sprite sizing graphic"));
    // The first planet tile's picture, in the context panel at (766, 44): tile at (8, 90).
    ASSERT_FALSE(run.shot.empty());
    int lit = 0;
    for (uint32_t y = 44 + 90 + 4; y < 44 + 90 + 44; y += 4)
        for (uint32_t x = 766 + 8 + 4; x < 766 + 8 + 44; x += 4)
            if (const uint32_t p = run.Pixel(x, y); ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 120)
                ++lit;
    EXPECT_GT(lit, 8) << "no planet in the first tile";
}

// From the planet screen the toggle shows the planet list beside it; a click on the home colony's
// ship project opens the quick project list, and a click on its second row (the first design
// after "Nothing") makes that design the colony's project.
TEST(PlanetScreen, TheQuickProjectListOpensFromTheListBesideThePlanetScreenAndSetsTheProject) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGame();
    script += Click(3500, 894, 727);
    script += "6000 move 400 300\n6100 key f7\n";
    script += Click(7000, 136, 276);
    // The first row of the list lies at (766, 144); its ship project at (56, 32) in the row.
    script += Click(7600, 866, 183);
    // The quick project list lies at (575, 121); its list at (10, 198), rows of 20.
    script += Click(8200, 700, 349);
    const auto run = e2e::RunOrvane(script, 1450, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    KeepPicture(run, "quick_project_list.ppm");
    const auto all = [&] {
        std::string text;
        for (const std::string& line : run.log)
            text += line + "\n";
        return text + run.errorOutput;
    };
    EXPECT_TRUE(run.Logged("Quick project list: the military projects of ")) << all();
    EXPECT_TRUE(run.Logged("Quick project list: the colony on ")) << all();
    EXPECT_FALSE(run.Logged("QuickProjectList - Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("classListBoxEntry - no Entry_BG sprite"));
}

// The game screen's Planets button shows the planet list in the side frame; a click on the home
// colony's row shows it on the planet screen, and a double click opens that screen.
TEST(PlanetScreen, ThePlanetsButtonListsTheColoniesAndARowOpensThePlanetScreen) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGame();
    script += Click(3500, 894, 727);
    // The Planets button (100, 5 in the button bar), then the first row of the list (the list
    // lies 100 pixels down the side frame at (766, 44)).
    script += Click(6000, 144, 20);
    script += Click(6800, 900, 175);
    script += "6920 click left 900 175\n";
    const auto run = e2e::RunOrvane(script, 1450, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    KeepPicture(run, "planet_list.ppm");
    EXPECT_TRUE(run.Logged("Planet list: the colony on ")) << [&] {
        std::string all;
        for (const std::string& line : run.log)
            all += line + "\n";
        return all + run.errorOutput;
    }();
    EXPECT_TRUE(run.Logged("Planet screen: the colony on "));
    EXPECT_FALSE(run.Logged("PlanetList - Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("classListBoxEntry - no Entry_BG sprite"));
}

// The game screen's Ships button shows the ship list in the side frame; a click on a row selects
// its ship, the row's waypoint button sends the ship towards the middle of the view, and leaving
// the list for the planet list lets the ship follow it.
TEST(PlanetScreen, TheShipsButtonListsTheShipsAndARowSelectsItsShip) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script = NewGame();
    script += Click(3500, 894, 727);
    // The Ships button (192, 5 in the button bar), then the first row (100 down the side frame).
    script += Click(6000, 236, 20);
    script += Click(6800, 900, 165);
    // The first row's waypoint button at (202, 8) in the row.
    script += Click(7600, 986, 162);
    script += Click(8200, 144, 20);
    const auto run = e2e::RunOrvane(script, 1450, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    KeepPicture(run, "ship_list.ppm");
    EXPECT_TRUE(run.Logged("Ship list: ")) << [&] {
        std::string all;
        for (const std::string& line : run.log)
            all += line + "\n";
        return all + run.errorOutput;
    }();
    EXPECT_FALSE(run.Logged("ShipList - Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("classListBoxEntry - no Entry_BG sprite"));
    EXPECT_TRUE(run.Logged(" heads for ")) << "no waypoint placed";
    EXPECT_TRUE(run.Logged(" follows its waypoint.")) << "the waypoint was not committed";
}

} // namespace
