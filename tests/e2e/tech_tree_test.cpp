// The technology tree on the headless backend: a new game, the research window (F6) and its Tree
// button open the tree on the first technology within reach, over the game screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

TEST(TechTree, TheResearchWindowsTreeButtonOpensTheTreeOverTheGameScreen) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script;
    script += Click(300, 512, 350);  // the menu's new game
    script += Click(700, 894, 727);  // the player setup: on to the race setup
    script += Click(1100, 894, 727); // the race setup: start
    script += Click(2500, 890, 729); // (once more, should the race setup come late)
    script += "5000 key 0x75\n";     // F6: the research window
    script += Click(7000, 240, 570); // its Tree button
    const auto run = e2e::RunOrvane(script, 1500, {}, e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder({"The game screen shows the game.", "Technology tree: "}, &missing)) << missing;
    EXPECT_FALSE(run.Logged("Technology tree: no technology"));
    EXPECT_FALSE(run.Logged("TechTreeScreen - Unable to find sprite sizing graphic"));
    // The tree's gold frame runs round the window at (25, 60) + 4 (checked by eye once against
    // the frame picture: a gold line, the title band below it).
    ASSERT_EQ(run.shotWidth, 1024u);
    const uint32_t frame = run.Pixel(25 + 100, 60 + 4);
    EXPECT_GT((frame >> 16) & 0xFF, 150u) << std::hex << frame;
    EXPECT_GT((frame >> 8) & 0xFF, 130u) << std::hex << frame;
    EXPECT_LT(frame & 0xFF, 90u) << std::hex << frame;
}

} // namespace
