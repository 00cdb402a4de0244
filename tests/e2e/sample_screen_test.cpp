// The sample screen on the headless backend: a field table placed from the forged layout book of
// the default data set, each control answering the mouse.
#include <gtest/gtest.h>

#include <filesystem>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

TEST(SampleScreen, ForgedLayoutPlacesTheControlsAndTheyAnswerTheMouse) {
    if (!fs::exists(fs::path(ORVANE_GAME_DIR) / "Gfx" / "Layouts.zkl"))
        GTEST_SKIP() << "the data set was built without the forge";
    const auto run = e2e::RunOrvane("0 move 352 540\n"
                                    "20 click left 662 540\n" // the Sound toggle
                                    "60 click left 352 540\n" // Accept
                                    "100 move 352 540\n",
                                    60, {"LAYOUT"}, e2e::GameFolderFiles());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.Logged("Sample: shown"));
    EXPECT_FALSE(run.Logged("SampleLayout of Gfx\\Layouts.zkl is missing"));
    EXPECT_FALSE(run.Logged("Unable to find sprite sizing graphic"));
    EXPECT_TRUE(run.Logged("Sample: sound off"));
    EXPECT_TRUE(run.Logged("Sample: accepted Orvane"));
    ASSERT_EQ(run.shotWidth, 1024u);
    // The panel's face is inside its rectangle, the screen behind it outside.
    EXPECT_NE(run.Pixel(300, 200), run.Pixel(250, 200));
    // The Accept button's face differs from the panel around it.
    EXPECT_NE(run.Pixel(300, 540), run.Pixel(285, 540));
}

} // namespace
