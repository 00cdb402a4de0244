/*
 * Checks how a canvas lays out its memory and how sub-canvases follow their parent. A canvas with
 * its own buffer can be drawn on once made, while a sub-canvas shares its parent's pixels and must
 * be locked first: Lock takes over the parent's pitch and builds the row offsets, and a move to
 * another place sets the pitch back to 0. What a sub-canvas draws is read back through the parent.
 * The fixture sets the shared 5-6-5 pixel format before each test.
 */
#include "engine/graphics/canvas.h"

#include <gtest/gtest.h>

#include "engine/graphics/canvas_test_pictures.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/pixel_format.h"
#include "tests/support/scoped_log.h"

namespace {

using canvas_testing::Picture;

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { SetupPixelFormat(0xF800, 0x07E0, 0x001F); }
    testing_support::ScopedLog log_;
};

TEST_F(CanvasTest, OwnBufferLayoutTopDownAndBottomUp) {
    // 13 pixels become 16, so a row takes 32 bytes and 5 rows take 160. Bottom-up storage puts the
    // top row last, at 4 * 32, and steps back 32 bytes per row, hence the negative pitch.
    Canvas bottomUp(13, 5, 0, Canvas::kOwnBuffer | Canvas::kDepth16);
    ASSERT_EQ(bottomUp.QueryError(), 0);
    EXPECT_EQ(bottomUp.QueryWidth(), 16); // rounded up to a multiple of 4
    EXPECT_EQ(bottomUp.QueryRowBytes(), 32u);
    EXPECT_EQ(bottomUp.QueryByteSize(), 160u);
    EXPECT_EQ(bottomUp.QueryPixelCount(), 80u);
    EXPECT_EQ(bottomUp.QueryPitch(), -32);
    EXPECT_EQ(bottomUp.QueryRowTable()[0], 4 * 32);
    EXPECT_EQ(bottomUp.QueryRowTable()[4], 0);
    EXPECT_EQ(bottomUp.QueryFlags() & Canvas::kTopDown, 0u);

    Canvas topDown(8, 3, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    EXPECT_EQ(topDown.QueryPitch(), 32);
    EXPECT_EQ(topDown.QueryRowTable()[2], 64);
    EXPECT_NE(topDown.QueryFlags() & Canvas::kTopDown, 0u);
    EXPECT_TRUE(topDown.IsValid());

    // Changing the order turns the sign of the pitch and rebuilds the offsets, so row 0 moves from
    // 0 to 64.
    topDown.SetTopDown(0);
    EXPECT_EQ(topDown.QueryPitch(), -32);
    EXPECT_EQ(topDown.QueryRowTable()[0], 64);

    // Each row holds two areas of 8 * 2 bytes, so the row size and the pitch are 32 instead of 16.
    Canvas doubled(8, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16 | Canvas::kDoubleRows);
    EXPECT_EQ(doubled.QueryRowBytes(), 32u);
    EXPECT_EQ(doubled.QueryByteSize(), 64u);
    EXPECT_EQ(doubled.QueryPitch(), 32);
    EXPECT_EQ(doubled.QueryRowTable()[1], 32);
}

TEST_F(CanvasTest, RequestsThatCannotBeMetFailWithTheirCode) {
    struct Case {
        const char* what;
        uint32_t width, height, flags;
    };
    // Sizes must fit 16 bits, which 70000 does not. 60000 does, but 60000 * 60000 * 4 bytes is far
    // over kMaxCanvasBytes. Without a depth flag the depth has to come from the display, and there
    // is none.
    const Case cases[] = {
        {"zero width", 0, 10, Canvas::kOwnBuffer | Canvas::kDepth8},
        {"zero height", 10, 0, Canvas::kOwnBuffer | Canvas::kDepth16},
        {"wider than 16 bits", 70000, 2, Canvas::kOwnBuffer | Canvas::kDepth8},
        {"too many bytes", 60000, 60000, Canvas::kOwnBuffer | Canvas::kDepth32},
        {"no depth and no display", 10, 10, Canvas::kOwnBuffer},
        {"surface without a display", 16, 16, Canvas::kSurface | Canvas::kDepth16},
    };
    // No display: a failed set-up leaves neither a display nor a display depth.
    Canvas::InitDisplay(0, nullptr, 0, 0, 0, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(c.width, c.height, 1, c.flags);
        EXPECT_EQ(canvas.QueryError(), Canvas::kErrorCreate);
        EXPECT_FALSE(canvas.IsValid());
        // Drawing on a failed canvas does nothing.
        canvas.Clear(0xFFFFFF);
        canvas.FillRect(0, 0, 5, 5);
        EXPECT_EQ(canvas.QueryLinePtr(0), nullptr);
    }
}

TEST_F(CanvasTest, SubCanvasIsCutToItsParentAndSharesItsPixels) {
    Canvas parent(16, 8, 0, Canvas::kOwnBuffer | Canvas::kDepth8);
    Canvas whole(0, 0, 100, 100, &parent, 0);
    EXPECT_EQ(whole.QueryWidth(), 16);
    EXPECT_EQ(whole.QueryHeight(), 8);

    // From row 2 only 6 of the 100 rows asked for are left, while 5 columns from column 3 fit in
    // 16.
    Canvas sub(3, 2, 5, 100, &parent, 0);
    ASSERT_EQ(sub.QueryError(), 0);
    EXPECT_EQ(sub.QueryWidth(), 5); // a sub-canvas keeps its exact width
    EXPECT_EQ(sub.QueryHeight(), 6);
    EXPECT_EQ(sub.QueryPitch(), 0); // stale until locked
    EXPECT_NE(sub.QueryFlags() & Canvas::kSubCanvas, 0u);
    EXPECT_EQ(sub.QueryFlags() & Canvas::kOwnBuffer, 0u);
    ASSERT_EQ(sub.Lock(nullptr), 0);
    EXPECT_EQ(sub.QueryPitch(), parent.QueryPitch());
    sub.SetPaletteColor(9);
    // Local row 0 is row 2 of the parent, and local 4, 5 is its pixel 7, 7.
    sub.FillRect(0, 0, 100, 0);
    sub.PutPixel(4, 5);
    EXPECT_EQ(Picture(parent), "................\n"
                               "................\n"
                               "...#####........\n"
                               "................\n"
                               "................\n"
                               "................\n"
                               "................\n"
                               ".......#........\n");
    EXPECT_EQ(sub.QueryLinePtr(0), parent.QueryLinePtr(2) + 3);

    // Column 16 and, further down, row 8 are one past the parent's last, so cutting would leave
    // nothing.
    Canvas outside(16, 0, 2, 2, &parent, 0);
    EXPECT_EQ(outside.QueryError(), Canvas::kErrorCreate);
    EXPECT_TRUE(log_.Contains("Tried to create a sub-canvas out of bounds."));
    Canvas below(0, 8, 2, 2, &parent, 0);
    EXPECT_EQ(below.QueryError(), Canvas::kErrorCreate);
}

TEST_F(CanvasTest, MovingASubCanvasKeepsEverySizeInStep) {
    Canvas parent(32, 16, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Canvas sub(0, 0, 4, 4, &parent, 0);
    ASSERT_EQ(sub.Lock(nullptr), 0);
    const int32_t pitch = sub.QueryPitch();

    EXPECT_EQ(sub.MoveSubCanvas(0, 0, 4, 4), &sub); // same place and size: nothing changes
    EXPECT_EQ(sub.QueryPitch(), pitch);

    // At 30, 10 the 32 by 16 parent has 2 columns and 6 rows left: 12 pixels, 4 bytes per row and
    // 24 bytes in all. The pitch of 0 calls for a new Lock before drawing.
    EXPECT_EQ(sub.MoveSubCanvas(30, 10, 10, 10), &sub);
    EXPECT_EQ(sub.QueryWidth(), 2);
    EXPECT_EQ(sub.QueryHeight(), 6);
    EXPECT_EQ(sub.QueryPixelCount(), 12u);
    EXPECT_EQ(sub.QueryRowBytes(), 4u);
    EXPECT_EQ(sub.QueryByteSize(), 24u);
    EXPECT_EQ(sub.QueryPitch(), 0);
    ASSERT_EQ(sub.Lock(nullptr), 0);
    sub.SetRGBColor(0xFFFFFF);
    sub.FillRect(0, 0, 50, 50); // clipped to the moved sub-canvas, inside the parent
    EXPECT_EQ(canvas_testing::CountSet(parent), 12);
    EXPECT_NE(canvas_testing::RawPixel(parent, 31, 15), 0u);

    EXPECT_EQ(sub.MoveSubCanvas(32, 0, 1, 1), nullptr);
    EXPECT_EQ(sub.QueryError(), Canvas::kErrorMoveSubCanvas);
    EXPECT_TRUE(log_.Contains("Tried to move a sub-canvas out of bounds."));
}

TEST_F(CanvasTest, ASubCanvasMovedAfterItsParentGrewGetsRowsForTheNewHeight) {
    // A display canvas is made again, larger, under the same object when the display mode changes.
    Canvas parent(8, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    Canvas sub(0, 0, 8, 8, &parent, 0);
    ASSERT_EQ(sub.QueryHeight(), 4);
    // Create on the same object keeps the sub-canvas's parent pointer good, but a table made for 4
    // rows is too short for 12, so the move has to provide a longer one.
    parent.Create(16, 12, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    ASSERT_EQ(sub.MoveSubCanvas(0, 0, 16, 12), &sub);
    EXPECT_EQ(sub.QueryHeight(), 12);
    ASSERT_EQ(sub.Lock(nullptr), 0);
    sub.SetPaletteColor(1);
    sub.FillRect(0, 0, 15, 11);
    sub.Unlock();
    EXPECT_EQ(canvas_testing::CountSet(parent), 16 * 12);
}

TEST_F(CanvasTest, SubCanvasOfABottomUpParentAndOfADoubleRowParent) {
    Canvas parent(8, 4, 0, Canvas::kOwnBuffer | Canvas::kDepth8);
    Canvas sub(2, 1, 3, 2, &parent, 0);
    ASSERT_EQ(sub.Lock(nullptr), 0);
    EXPECT_EQ(sub.QueryPitch(), -8);
    sub.SetPaletteColor(1);
    sub.FillRect(0, 0, 2, 1);
    EXPECT_EQ(Picture(parent), "........\n"
                               "..###...\n"
                               "..###...\n"
                               "........\n");

    // A double-row sub-canvas addresses the second area of each of its parent's rows.
    Canvas doubled(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16 | Canvas::kDoubleRows);
    Canvas second(1, 1, 2, 1, &doubled, Canvas::kDoubleRows);
    ASSERT_EQ(second.Lock(nullptr), 0);
    // The second area starts 4 pixels into the row and the sub-canvas one further, at 2 bytes a
    // pixel: 10 bytes in.
    EXPECT_EQ(second.QueryLinePtr(0), doubled.QueryLinePtr(1) + (4 + 1) * 2);
}

TEST_F(CanvasTest, LockRebuildsASubCanvasRowTableOnlyWhenTheParentPitchChanged) {
    Canvas parent(8, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    Canvas sub(1, 1, 2, 2, &parent, 0);
    ASSERT_EQ(sub.Lock(nullptr), 0);
    EXPECT_EQ(sub.QueryRowTable()[1], 2 * 8 + 1);
    parent.SetTopDown(0);
    ASSERT_EQ(sub.Lock(nullptr), 0);
    EXPECT_EQ(sub.QueryPitch(), -8);
    // With 4 rows stored bottom-up, parent row 2 lies second in memory, so its offset is one row
    // of 8 bytes plus column 1.
    EXPECT_EQ(sub.QueryRowTable()[1], 1 * 8 + 1);
    // Same pitch: the table stays as it is, even when an entry was changed behind its back.
    const_cast<int32_t*>(sub.QueryRowTable())[1] = 5;
    ASSERT_EQ(sub.Lock(nullptr), 0);
    EXPECT_EQ(sub.QueryRowTable()[1], 5);
    // Three locks without an unlock still read 1: it is a flag, not a count, and one Unlock clears
    // it.
    EXPECT_EQ(sub.QueryLocked(), 1);
    sub.Unlock();
    EXPECT_EQ(sub.QueryLocked(), 0);
}

TEST_F(CanvasTest, ResizeReallocatesOwnBuffersAndCutsSubCanvases) {
    Canvas canvas(8, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    // 21 is widened to 24, so row 2 starts at 48 and the filled canvas has 24 * 3 = 72 pixels.
    canvas.Resize(21, 3);
    EXPECT_EQ(canvas.QueryError(), 0);
    EXPECT_EQ(canvas.QueryWidth(), 24);
    EXPECT_EQ(canvas.QueryRowTable()[2], 48);
    canvas.SetPaletteColor(3);
    canvas.FillRect(0, 0, 100, 100);
    EXPECT_EQ(canvas_testing::CountSet(canvas), 72);

    Canvas sub(20, 1, 2, 2, &canvas, 0);
    // At 20, 1 only 4 columns and 2 rows are left of the 10 asked for.
    sub.Resize(10, 10);
    EXPECT_EQ(sub.QueryWidth(), 4);
    EXPECT_EQ(sub.QueryHeight(), 2);
    EXPECT_EQ(sub.QueryByteSize(), 8u);

    Canvas surfaceLess(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    canvas.Resize(0, 5);
    EXPECT_EQ(canvas.QueryError(), Canvas::kErrorCreate);
}

TEST_F(CanvasTest, LinePointerIsCheckedAndColoursFollowTheDepth) {
    Canvas canvas(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    EXPECT_NE(canvas.QueryLinePtr(3), nullptr);
    log_.Clear();
    EXPECT_EQ(canvas.QueryLinePtr(4), nullptr);
    EXPECT_EQ(canvas.QueryLinePtr(-1), nullptr);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));

    Palette palette;
    palette.SetRGB(7, 255, 128, 0, 0);
    canvas.SetPaletteColor(7); // no palette anywhere: black
    EXPECT_EQ(canvas.QueryColor(), 0u);
    EXPECT_EQ(canvas.SetPalette(&palette), nullptr);
    canvas.SetPaletteColor(7);
    // Red is the low byte, so 255, 128, 0 reads as 0x0080FF.
    EXPECT_EQ(canvas.QueryColor(), 0x0080FFu);
    EXPECT_EQ(canvas.QueryPixelColor(), RGBToPixel16(0x0080FF));

    Canvas eight(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    eight.SetRGBColor(0xFFFFFF);
    eight.SetPaletteColor(12);
    // At 8 bits the palette index itself is the colour, with no lookup.
    EXPECT_EQ(eight.QueryColor(), 12u);
    EXPECT_EQ(eight.QueryPixelColor(), 0xFFDF); // unchanged by a palette colour

    Canvas deep(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    // At 32 bits the argument is taken as the colour itself.
    deep.SetPaletteColor(0x123456);
    EXPECT_EQ(deep.QueryColor(), 0x123456u);
}

} // namespace
