// The gallery's page of the game's own widgets on the headless backend, in the default data set's
// game folder: every widget made from its layout and drawn over its frame, and the combo box
// answering the mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

// The largest difference of one colour channel.
int Distance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

TEST(WidgetGallery, TheGameWidgetsAreDrawnOverTheirFramesAndTheComboBoxChooses) {
    if (!fs::exists(fs::path(ORVANE_GAME_DIR) / "Gfx" / "Layouts.zkl"))
        GTEST_SKIP() << "the data set has no layouts yet";
    const auto run = e2e::RunOrvane("0 move 900 52\n"
                                    "20 click left 900 52\n"   // "Game widgets"
                                    "40 move 628 126\n"        // the combo box's drop button
                                    "50 click left 628 126\n"  // opens its list
                                    "70 move 480 174\n"        // the list's second row
                                    "80 click left 480 174\n", // chosen: the list closes
                                    110, {"GALLERY"}, e2e::GameFolderFiles());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.Logged("Gallery: Page 2: the game's widgets"));
    EXPECT_FALSE(run.Logged("the game widgets' layouts of Gfx\\Layouts.zkl are missing"));
    // Every widget found each sprite its rows ask for.
    EXPECT_FALSE(run.Logged("Unable to find sprite sizing graphic"));
    EXPECT_FALSE(run.Logged("no Entry_BG sprite"));
    EXPECT_TRUE(run.Logged("Gallery: Combo box: Kessari"));

    ASSERT_EQ(run.shotWidth, 1024u);
    ASSERT_EQ(run.shotHeight, 768u);
    // Each widget's pixel against a pixel of the bare frame around it (positions from
    // data/layouts/GameWidgets.txt and the page's own placing; checked by hand on a screenshot).
    const struct {
        const char* what;
        uint32_t x, y;           // on the widget
        uint32_t frameX, frameY; // on its frame, clear of any widget
    } widgets[] = {
        {"gauge's bar", 750, 156, 750, 215},
        {"second gauge's bar", 720, 192, 750, 215},
        {"combo box's drop button", 628, 126, 450, 320},
        {"game list's scroll arrow", 334, 120, 200, 330},
        {"pie chart", 460, 420, 395, 505},
        {"line graph's top series", 330, 374, 60, 510},
        {"troop icons", 708, 390, 900, 510},
    };
    for (const auto& w : widgets)
        EXPECT_GT(Distance(run.Pixel(w.x, w.y), run.Pixel(w.frameX, w.frameY)), 40)
            << w.what << ": " << std::hex << run.Pixel(w.x, w.y) << " against " << run.Pixel(w.frameX, w.frameY);
}

} // namespace
