// The tool tips on the headless backend: in a new game the pointer rests on the mini map's Stars
// button, and after the delay its tip shows above it, black text on a white box that holds every
// line of it (checked by eye once: "Show the stars on / the mini map." in two black lines).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

TEST(ToolTips, ATipIsBlackTextOnItsWhiteBoxWithAllItsLines) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script;
    script += Click(300, 512, 350);  // the menu's new game
    script += Click(700, 894, 727);  // the player setup: on to the race setup
    script += Click(1300, 894, 727); // the race setup: start
    // Onto the Stars button under the mini map (5, 190 in the side frame at 766, 44), and rest.
    script += "3000 move 780 240\n3100 move 790 245\n";
    const auto run = e2e::RunOrvane(script, 600, {}, e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_TRUE(run.Logged("The game screen shows the game."));
    ASSERT_EQ(run.shotWidth, 1024u);
    // The white box above the button: the rows near it with a white run of 40 pixels or more
    // (the mini map's white stars are single dots).
    int left = 1024, right = -1, top = 768, bottom = -1;
    for (uint32_t y = 150; y < 260; ++y) {
        int white = 0, longest = 0, start = 0;
        for (uint32_t x = 700; x < 1024; ++x) {
            white = run.Pixel(x, y) == 0xFFFFFF ? white + 1 : 0;
            if (white > longest)
                longest = white, start = int(x) - white + 1;
        }
        if (longest < 40)
            continue;
        if (right < 0)
            left = start, right = start + longest - 1, top = int(y);
        bottom = int(y);
    }
    ASSERT_GT(right - left, 60) << "no tip shows";
    // Two lines of the 10-point face, 13 pixels each.
    EXPECT_GE(bottom - top + 1, 2 * 13);
    int dark = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const uint32_t p = run.Pixel(uint32_t(x), uint32_t(y));
            dark += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        }
    EXPECT_GT(dark, 150) << "the tip's text does not read black";
}

} // namespace
