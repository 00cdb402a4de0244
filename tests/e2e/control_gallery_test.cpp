// The control gallery on the headless backend, in the default data set's game folder: every
// control drawn from the shipped fonts and control sprites, and each one answering the input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

// Every file of the default data set's game folder, to run the program in a copy of it.
e2e::FolderFiles GameFolder() {
    e2e::FolderFiles files;
    for (const auto& entry : fs::recursive_directory_iterator(ORVANE_GAME_DIR)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files.emplace_back(fs::relative(entry.path(), ORVANE_GAME_DIR).string(), bytes.str());
    }
    return files;
}

// Pixels of the rectangle brighter than the deck's surface (text, faces, fills).
int Bright(const e2e::RunResult& run, int x, int y, int w, int h) {
    int count = 0;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) {
            const uint32_t p = run.Pixel(column, row);
            count += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 240 ? 1 : 0;
        }
    return count;
}

TEST(ControlGallery, EveryControlIsDrawnFromTheDataSetAndAnswersInput) {
    const auto run = e2e::RunOrvane("0 move 96 129\n"
                                    "20 click left 96 129\n"   // the Launch button
                                    "60 click left 710 166\n"  // the list's third row
                                    "100 click left 600 126\n" // the slider's track, right of its thumb
                                    "140 click left 330 348\n" // the entry
                                    "150 text x\n",
                                    60, {"GALLERY"}, GameFolder());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.Logged("Gallery: shown"));
    EXPECT_FALSE(run.Logged("control sprites of Gfx\\Controls.zkl are missing"));
    EXPECT_TRUE(run.Logged("Gallery: Button Launch pressed"));
    EXPECT_TRUE(run.Logged("Gallery: List: chose Tal Vireo"));
    EXPECT_TRUE(run.Logged("Gallery: Slider at 50"));
    EXPECT_TRUE(run.Logged("Gallery: Entry: Commander Velax"));

    ASSERT_EQ(run.shotWidth, 1024u);
    ASSERT_EQ(run.shotHeight, 768u);
    // Sprites: button faces, the slider's bands and thumb, the level bar, the gauge.
    const struct {
        const char* what;
        int x, y, w, h;
        int least;
    } sprites[] = {
        {"slider", 380, 116, 280, 20, 2000}, {"level bar", 380, 166, 200, 12, 600}, {"gauge", 380, 252, 200, 12, 600}};
    for (const auto& r : sprites)
        EXPECT_GE(Bright(run, r.x, r.y, r.w, r.h), r.least) << r.what;
    // Text, in the data set's fonts.
    if (!fs::exists(fs::path(ORVANE_GAME_DIR) / "Fonts" / "Main.fnt"))
        GTEST_SKIP() << "the data set has no fonts yet";
    EXPECT_TRUE(run.Logged("Added fonts:"));
    EXPECT_FALSE(run.Logged("Unable to locate font"));
    const struct {
        const char* what;
        int x, y, w, h;
        int least;
    } texts[] = {
        {"title", 40, 40, 300, 30, 100},        {"Launch label", 40, 116, 112, 26, 30},
        {"labels", 40, 224, 300, 70, 150},      {"entry text", 40, 336, 300, 24, 40},
        {"list rows", 700, 116, 262, 160, 300}, {"formatted text", 700, 316, 262, 200, 400},
        {"status line", 40, 720, 600, 24, 60},  {"overlay", 0, 0, 400, 16, 60},
    };
    for (const auto& r : texts)
        EXPECT_GE(Bright(run, r.x, r.y, r.w, r.h), r.least) << r.what;
}

} // namespace
