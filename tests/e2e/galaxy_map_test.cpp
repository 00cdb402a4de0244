// The galaxy on the game screen, on the headless backend: a new game shows its stars, ships and
// starfield in the sector map and the mini map, and F9 shows the tactical map in the sector
// map's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

// The menu's new game and the setup screens' defaults, each after its screen is up; the pointer
// then rests over the panel, away from the edges that scroll the map.
std::string NewGame() {
    std::string s;
    s += Click(2000, 512, 350);
    s += Click(4000, 894, 727);
    s += Click(6000, 894, 727);
    s += "8000 move 890 600\n";
    return s;
}

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    return files;
}

struct Area {
    uint32_t x, y, w, h;
};
constexpr Area kSectorMap{0, 40, 760, 560};
constexpr Area kMiniMap{766 + 5, 44 + 5, 244, 180};

std::set<uint32_t> Colours(const e2e::RunResult& run, Area area) {
    std::set<uint32_t> colours;
    for (uint32_t y = area.y; y < area.y + area.h; ++y)
        for (uint32_t x = area.x; x < area.x + area.w; ++x)
            colours.insert(run.Pixel(x, y));
    return colours;
}

// The longest row of pixels of one colour in the area.
uint32_t LongestRun(const e2e::RunResult& run, Area area, uint32_t colour) {
    uint32_t longest = 0;
    for (uint32_t y = area.y; y < area.y + area.h; ++y)
        for (uint32_t x = area.x, length = 0; x < area.x + area.w; ++x) {
            length = run.Pixel(x, y) == colour ? length + 1 : 0;
            longest = std::max(longest, length);
        }
    return longest;
}

// The view box of the mini maps, as the picture shows it.
constexpr uint32_t kViewBoxColour = 0xFFFF21;

TEST(GalaxyMap, ANewGameShowsTheGalaxyInTheSectorMapAndTheMiniMap) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const auto run = e2e::RunOrvane(NewGame(), 1400, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_TRUE(run.Logged("The game screen shows the game."));
    ASSERT_EQ(run.shotWidth, 1024u);
    // A flat panel has a handful of colours; the starfield, the stars and the ships give hundreds.
    // (The picture of this run was looked at by eye: the home star with its planets' ring, the
    // ships with the selection bracket, the starfield, and the mini map's stars and view box.)
    EXPECT_GT(Colours(run, kSectorMap).size(), 200u);
    EXPECT_GT(Colours(run, kMiniMap).size(), 8u);
    EXPECT_LT(LongestRun(run, kSectorMap, kViewBoxColour), 100u);
    EXPECT_GE(LongestRun(run, kMiniMap, kViewBoxColour), 20u);
}

TEST(GalaxyMap, F9ShowsTheTacticalMapInTheSectorMapsPlace) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    const auto run = e2e::RunOrvane(NewGame() + "9000 key f9\n", 1400, {}, Files());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(run.shotWidth, 1024u);
    // The whole galaxy with the box of what the sector map would show: a long edge of the box's
    // colour runs across the tactical map, which the main map never draws.
    EXPECT_GE(LongestRun(run, kSectorMap, kViewBoxColour), 100u);
    EXPECT_GT(Colours(run, kSectorMap).size(), 8u);
}

} // namespace
