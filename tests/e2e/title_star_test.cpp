// The turning title star of the start on the headless backend: once a new game shows, the star
// is gone, so it does not turn on top of the game's screens (checked by eye once: the domestic
// policy screen's "Spending Rate" title without the white star over its first letters).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

TEST(TitleStar, TheStarIsGoneOnceTheGameShows) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script;
    script += Click(300, 512, 350);  // the menu's new game
    script += Click(700, 894, 727);  // the player setup: on to the race setup
    script += Click(1300, 894, 727); // the race setup: start
    script += "4000 key 0x73\n";     // F4: the domestic policy screen, which paints only on change
    const auto run = e2e::RunOrvane(script, 650, {}, e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_TRUE(run.Logged("The game screen shows the game."));
    ASSERT_TRUE(run.Logged("Domestic economics: "));
    ASSERT_EQ(run.shotWidth, 1024u);
    // The star's 48-pixel square, centred a quarter of the way down the screen: no white star.
    int white = 0;
    for (uint32_t y = 168; y < 216; ++y)
        for (uint32_t x = 488; x < 536; ++x) {
            const uint32_t p = run.Pixel(x, y);
            white += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
        }
    EXPECT_EQ(white, 0);
}

} // namespace
