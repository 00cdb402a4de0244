// The ship data panel's background: the opening frames grow from the middle to the whole panel,
// the two skins differ, and malformed names draw nothing.
#include "tools/sprite/drawn_panels.h"

#include <gtest/gtest.h>

namespace sprite_tool {
namespace {

int OpaqueRows(const Picture& p) {
    int rows = 0;
    for (int y = 0; y < p.height; ++y)
        rows += p.mask[p.Index(p.width / 2, y)] != 0;
    return rows;
}

TEST(DrawnPanels, TheOpeningGrowsFromTheMiddleToTheWholePanel) {
    int previous = 0;
    for (int frame = 0; frame < kShipPanelOpeningFrames; ++frame) {
        Picture p;
        ASSERT_TRUE(DrawPanelPicture("shippanel:0:" + std::to_string(frame), &p));
        ASSERT_EQ(p.width, kShipPanelWidth);
        ASSERT_EQ(p.height, kShipPanelHeight);
        EXPECT_GT(OpaqueRows(p), previous) << frame;
        EXPECT_NE(p.mask[p.Index(p.width / 2, p.height / 2)], 0) << "the middle is shown first";
        previous = OpaqueRows(p);
    }
    EXPECT_EQ(previous, kShipPanelHeight);
    Picture standard, good;
    ASSERT_TRUE(DrawPanelPicture("shippanel:0:6", &standard));
    ASSERT_TRUE(DrawPanelPicture("shippanel:1:6", &good));
    EXPECT_NE(standard.colors, good.colors);
    for (const char* bad : {"shippanel:2:0", "shippanel:0:7", "shippanel:0", "shippanel:0:0:0", "panel:0:0"})
        EXPECT_FALSE(DrawPanelPicture(bad, &standard)) << bad;
}

} // namespace
} // namespace sprite_tool
