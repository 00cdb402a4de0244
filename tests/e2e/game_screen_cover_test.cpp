// The game screen, shown after the race setup, covers what that screen drew: none of the race
// setup's controls stays in the frames of the game screen. The fault this guards against (the
// sector map leaving the shared sprite manager aimed at its own canvas, so the frames drawn after
// it went there) showed in about half of the runs, so the game is started four times side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

// The menu's new game, then the player setup's button on to the race setup.
std::string ToRaceSetup() {
    return Click(300, 512, 350) + Click(700, 894, 727);
}

const e2e::FolderFiles& Files() {
    static const auto files = e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"});
    return files;
}

struct Area {
    const char* what;
    uint32_t left, top, right, bottom; // inclusive
};

// Where the race setup draws controls that lie under the game screen's right-hand frames.
constexpr Area kAreas[] = {
    {"the last race's name", 816, 300, 998, 318},
    {"the last race's Random buttons", 816, 382, 998, 400},
    {"the Start button", 806, 710, 982, 744},
};

// The share of an area's pixels that are the same in both pictures.
double SameShare(const e2e::RunResult& a, const e2e::RunResult& b, const Area& area) {
    uint32_t same = 0, all = 0;
    for (uint32_t y = area.top; y <= area.bottom; ++y)
        for (uint32_t x = area.left; x <= area.right; ++x, ++all)
            same += a.Pixel(x, y) == b.Pixel(x, y) ? 1 : 0;
    return all ? double(same) / all : 1.0;
}

TEST(GameScreenCover, TheGameScreenCoversTheRaceSetupInEveryRun) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    // The runs are independent programs: they run side by side.
    const std::string game = ToRaceSetup() + Click(1500, 894, 727);
    auto setupRun = std::async(std::launch::async, [] { return e2e::RunOrvane(ToRaceSetup(), 300, {}, Files()); });
    std::vector<std::future<e2e::RunResult>> gameRuns;
    for (int run = 0; run < 4; ++run)
        gameRuns.push_back(std::async(std::launch::async, [&game] { return e2e::RunOrvane(game, 700, {}, Files()); }));
    const auto setup = setupRun.get();
    ASSERT_EQ(setup.exitCode, 0) << setup.errorOutput;
    ASSERT_EQ(setup.shotWidth, 1024u);
    ASSERT_EQ(setup.shotHeight, 768u);
    for (size_t run = 0; run < gameRuns.size(); ++run) {
        const auto shown = gameRuns[run].get();
        ASSERT_EQ(shown.exitCode, 0) << shown.errorOutput;
        ASSERT_TRUE(shown.Logged("The game screen shows the game.")) << "run " << run;
        ASSERT_EQ(shown.shotWidth, 1024u);
        for (const Area& area : kAreas)
            EXPECT_LT(SameShare(setup, shown, area), 0.5) << area.what << " shows through in run " << run;
    }
}

} // namespace
