// The map editor on the headless backend, on the default data set's "Space01" map: a right drag
// scrolls the map by the dragged amount, a left drag paints, and the panel's Save and Load go
// through the message box and bring back the same map.
#include <gtest/gtest.h>

#include "orvane_run.h"

namespace {

// The editor opens with the program's first idle pass, some frames after the start: the scripts
// begin at frame 30. The map window fills the screen left of the 160-pixel panel.
constexpr int kMapWidth = 1024 - 160;
// The panel's Map page toggle, its Load and Save buttons, and the message box's buttons (Ok of a
// confirmation; the lone Ok of a notice sits where Cancel was).
constexpr const char* kMapPage = "981 63";
constexpr const char* kLoad = "907 327";
constexpr const char* kSave = "979 327";
constexpr const char* kConfirm = "537 406";
constexpr const char* kNoticeOk = "621 406";

// Share of the sampled points of the rectangle where b shows what a showed (dx, dy) further on.
double Shifted(const e2e::RunResult& a, const e2e::RunResult& b, int x0, int y0, int x1, int y1, int dx, int dy) {
    int same = 0, all = 0;
    for (int y = y0; y < y1; y += 7)
        for (int x = x0; x < x1; x += 7, ++all)
            same += b.Pixel(x, y) == a.Pixel(x + dx, y + dy) ? 1 : 0;
    return all ? double(same) / all : 0;
}

TEST(MapEditor, ADragScrollsTheMapAndASavedMapLoadsBackTheSame) {
    const e2e::FolderFiles game = e2e::GameFolderFiles();
    const auto still = e2e::RunOrvane("30 move 400 300\n", 60, {"MAPEDIT"}, game);
    ASSERT_EQ(still.exitCode, 0) << still.errorOutput;
    EXPECT_TRUE(still.Logged("Map editor: shown"));
    EXPECT_FALSE(still.Logged("Space01 of Gfx\\Space01.tiles is missing"));
    ASSERT_EQ(still.shotWidth, 1024u);
    // Tiles, not an empty window: the picture varies across the map.
    EXPECT_NE(still.Pixel(100, 100), 0x2020FFu);
    int differing = 0;
    for (int x = 0; x < kMapWidth; x += 16)
        differing += still.Pixel(x, 400) != still.Pixel(0, 400) ? 1 : 0;
    EXPECT_GT(differing, 10);

    const std::string script = std::string("30 move 400 300\n") +
                               "35 down right 400 300\n"
                               "40 move 350 275\n"
                               "45 move 300 250\n"
                               "50 up right 300 250\n"
                               // A stroke in the bottom right, outside the compared area.
                               "55 down left 700 650\n"
                               "60 move 760 660\n"
                               "65 up left 800 670\n"
                               "75 click left " + kMapPage + "\n"
                               "85 click left " + kSave + "\n"
                               "95 click left " + kConfirm + "\n"
                               "105 click left " + kNoticeOk + "\n"
                               "115 click left " + kLoad + "\n"
                               "125 click left " + kConfirm + "\n"
                               "135 move 400 300\n";
    const auto run = e2e::RunOrvane(script, 150, {"MAPEDIT"}, game);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_TRUE(run.LoggedInOrder({"Map editor: shown", "Map editor: Save Confirmation: Save this Map?",
                                   "Map editor: Notice: Map library successfully written to disk.",
                                   "Map editor: Load Confirmation: Replace current maps with ones from disk?"}));
    EXPECT_FALSE(run.Logged("Map editor: Error"));
    ASSERT_EQ(run.shotWidth, 1024u);
    // Dragged by (-100, -50): what was 100 right and 50 down is now here, also after the load.
    EXPECT_GT(Shifted(still, run, 0, 0, kMapWidth - 100, 600, 100, 50), 0.97);
    EXPECT_LT(Shifted(still, run, 0, 0, kMapWidth - 100, 600, 0, 0), 0.5);
    // The stroke painted new tiles under it, and they were saved and loaded with the map.
    EXPECT_LT(Shifted(still, run, 690, 640, 760, 680, 100, 50), 0.8);
}

} // namespace
