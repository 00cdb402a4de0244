/*
 * Draws primitives on small canvases and compares the result with pictures written out as text, so
 * a wrong pixel shows in its place. PrimitivesTest runs at 8, 16 and 32 bits and in both storage
 * orders; its tables of cases go through Check, which gives each case a new canvas. PixelRulesTest
 * holds rules that belong to one depth, such as blending or refused calls. Both fixtures set the
 * 5-6-5 pixel format before a test, since 16-bit colours are converted through that shared state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/graphics/canvas.h"
#include "engine/graphics/canvas_test_pictures.h"
#include "engine/graphics/pixel_format.h"
#include "tests/support/scoped_log.h"

namespace {

using canvas_testing::CountSet;
using canvas_testing::Picture;
using canvas_testing::RawPixel;

// An 8-bit canvas keeps only the low byte, 0x80, which is not zero, so a drawn pixel differs from
// the zero background at each tested depth.
constexpr uint32_t kColor = 0x2A4080;

uint32_t DepthFlag(int depth) {
    return depth == 8 ? Canvas::kDepth8 : depth == 16 ? Canvas::kDepth16 : Canvas::kDepth32;
}

// The picture has a line of text per row from the top, '#' for a set pixel and '.' for one still
// at zero.
struct DrawCase {
    const char* what;
    std::function<void(Canvas&)> draw;
    const char* picture;
};

// Every primitive is checked pixel for pixel at each depth, on bottom-up and top-down storage.
class PrimitivesTest : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override { SetupPixelFormat(0xF800, 0x07E0, 0x001F); }
    int Depth() const { return std::get<0>(GetParam()); }
    // The sizes asked for are multiples of 4, because an own buffer is widened to one and the
    // picture would gain columns.
    std::unique_ptr<Canvas> Make(int width, int height) {
        auto canvas =
            std::make_unique<Canvas>(width, height, std::get<1>(GetParam()), Canvas::kOwnBuffer | DepthFlag(Depth()));
        canvas->SetRGBColor(kColor);
        return canvas;
    }
    uint32_t Expected() const { return Depth() == 8 ? (kColor & 0xFF) : Depth() == 16 ? RGBToPixel16(kColor) : kColor; }
    void Check(int width, int height, const DrawCase* cases, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(cases[i].what);
            auto canvas = Make(width, height);
            cases[i].draw(*canvas);
            EXPECT_EQ(Picture(*canvas), cases[i].picture);
            // The picture only tells set from unset, so the value of each set pixel is compared as
            // well.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (RawPixel(*canvas, x, y)) {
                        ASSERT_EQ(RawPixel(*canvas, x, y), Expected()) << x << "," << y;
                    }
        }
    }
    testing_support::ScopedLog log_;
};

// Both ends of a line are drawn, in either order, and the clipped forms keep what falls inside: -4
// to 2 leaves columns 0 to 2.
TEST_P(PrimitivesTest, LinesAreClippedAtEveryEdge) {
    const DrawCase cases[] = {
        {"reversed ends", [](Canvas& c) { c.DrawHLine(6, 2, 1); }, "........\n..#####.\n........\n........\n"},
        {"left edge", [](Canvas& c) { c.DrawHLine(-4, 2, 0); }, "###.....\n........\n........\n........\n"},
        {"right edge", [](Canvas& c) { c.DrawHLine(5, 40, 3); }, "........\n........\n........\n.....###\n"},
        {"below and above",
         [](Canvas& c) {
             c.DrawHLine(0, 7, 4);
             c.DrawHLine(0, 7, -1);
             c.DrawHLine(-5, -1, 2);
             c.DrawHLine(8, 12, 2);
         },
         "........\n........\n........\n........\n"},
        {"fast form", [](Canvas& c) { c.DrawHLineFast(-3, 0, 2); }, "........\n........\n#.......\n........\n"},
        {"vertical top", [](Canvas& c) { c.DrawVLine(0, -3, 1); }, "#.......\n#.......\n........\n........\n"},
        {"vertical bottom",
         [](Canvas& c) {
             // Rows 9 to 2 are sorted and cut to 2 and 3; the next two columns lie just off the
             // right and left edges.
             c.DrawVLineFast(7, 9, 2);
             c.DrawVLine(8, 0, 3);
             c.DrawVLine(-1, 0, 3);
         },
         "........\n........\n.......#\n.......#\n"},
        {"unclipped inside",
         [](Canvas& c) {
             c.DrawHLineUnclipped(1, 3, 0);
             c.DrawSpan(4, 4, 1);
             c.DrawVLineUnclipped(6, 1, 3);
         },
         ".###....\n....#.#.\n......#.\n......#.\n"},
        {"unclipped outside draws nothing",
         [](Canvas& c) {
             // The unclipped forms refuse a line with one bad end instead of cutting it, even
             // where part of it is inside.
             c.DrawHLineUnclipped(-1, 3, 0);
             c.DrawHLineUnclipped(5, 8, 0);
             c.DrawVLineUnclipped(2, 0, 4);
             c.DrawVLineUnclipped(2, -1, 2);
         },
         "........\n........\n........\n........\n"},
    };
    Check(8, 4, cases, std::size(cases));
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));
}

// FillRect takes two inclusive corners in any order, while FillBox draws nothing when its rows are
// upside down. DrawFrame and FillRectByLines take a position and a size: 5, -1, 4, 3 covers
// columns 5 to 8 and rows -1 to 1, of which three columns and two rows are on the canvas.
TEST_P(PrimitivesTest, RectanglesAreSortedAndClipped) {
    const DrawCase cases[] = {
        {"overhanging top left", [](Canvas& c) { c.FillRect(-5, -5, 2, 1); },
         "###.....\n###.....\n........\n........\n"},
        {"overhanging bottom right", [](Canvas& c) { c.FillRect(9, 9, 6, 2); },
         "........\n........\n......##\n......##\n"},
        {"wholly outside",
         [](Canvas& c) {
             c.FillRect(8, 0, 11, 3);
             c.FillRect(0, 4, 3, 9);
             c.FillRect(-4, -4, -1, -1);
         },
         "........\n........\n........\n........\n"},
        {"unclipped with a negative corner", [](Canvas& c) { c.FillRectUnclipped(-1, 0, 2, 2); },
         "........\n........\n........\n........\n"},
        {"unclipped past the far edge is still cut", [](Canvas& c) { c.FillRectUnclipped(6, 2, 40, 40); },
         "........\n........\n......##\n......##\n"},
        {"outline", [](Canvas& c) { c.DrawRect(1, 0, 5, 3); }, ".#####..\n.#...#..\n.#...#..\n.#####..\n"},
        {"outline of a flat rectangle", [](Canvas& c) { c.DrawRect(1, 1, 1, 3); },
         "........\n........\n........\n........\n"},
        {"frame two by two", [](Canvas& c) { c.DrawFrame(6, 2, 2, 2); }, "........\n........\n......##\n......##\n"},
        {"frame one wide", [](Canvas& c) { c.DrawFrame(6, 2, 1, 2); }, "........\n........\n........\n........\n"},
        {"box", [](Canvas& c) { c.FillBox(1, 1, 2, 2); }, "........\n.##.....\n.##.....\n........\n"},
        {"box upside down", [](Canvas& c) { c.FillBox(1, 3, 2, 1); }, "........\n........\n........\n........\n"},
        {"filled frame", [](Canvas& c) { c.FillRectByLines(5, -1, 4, 3); }, ".....###\n.....###\n........\n........\n"},
    };
    Check(8, 4, cases, std::size(cases));
}

// Horizontal, vertical and exactly diagonal lines leave out one end, while other slopes draw both.
// A vertical line is first sorted by row, so its lower end stays empty whichever end was given
// first.
TEST_P(PrimitivesTest, GeneralLines) {
    const DrawCase cases[] = {
        {"horizontal leaves the far end", [](Canvas& c) { c.DrawLine(0, 0, 5, 0); },
         "#####...\n........\n........\n........\n"},
        {"vertical leaves the far end", [](Canvas& c) { c.DrawLine(7, 3, 7, 0); },
         ".......#\n.......#\n.......#\n........\n"},
        {"shallow draws both ends", [](Canvas& c) { c.DrawLine(0, 0, 5, 2); },
         "##......\n..##....\n....##..\n........\n"},
        {"shallow drawn upwards", [](Canvas& c) { c.DrawLine(5, 2, 0, 0); },
         "##......\n..##....\n....##..\n........\n"},
        {"leftwards", [](Canvas& c) { c.DrawLine(7, 0, 1, 3); }, ".......#\n.....##.\n...##...\n.##.....\n"},
        {"steep", [](Canvas& c) { c.DrawLine(0, 0, 1, 3); }, "#.......\n#.......\n.#......\n.#......\n"},
        {"diagonal", [](Canvas& c) { c.DrawLine(2, 0, 5, 3); }, "..#.....\n...#....\n....#...\n........\n"},
        {"an end outside draws nothing",
         [](Canvas& c) {
             // One coordinate just past an edge is enough to drop the whole line.
             c.DrawLine(0, 0, 8, 1);
             c.DrawLine(0, -1, 3, 3);
         },
         "........\n........\n........\n........\n"},
    };
    Check(8, 4, cases, std::size(cases));
}

// The size drops by 2 per step, so 5 gives runs of 5, 3 and 1. An even size reaches one pixel
// further: 6 at column 0 spans -3 to 3, cut to four pixels.
TEST_P(PrimitivesTest, TrianglesCirclesAndCheckerboard) {
    const DrawCase cases[] = {
        {"up triangle", [](Canvas& c) { c.FillUpTriangle(5, 3, 3); }, "........\n...#....\n..###...\n.#####..\n"},
        {"up triangle at the edge", [](Canvas& c) { c.FillUpTriangle(6, 0, 1); },
         "###.....\n####....\n........\n........\n"},
        {"left triangle", [](Canvas& c) { c.FillLeftTriangle(3, 7, 1); }, ".......#\n......##\n.......#\n........\n"},
        {"filled circle", [](Canvas& c) { c.FillCircle(3, 2, 2, kColor); }, "...#....\n..###...\n.#####..\n..###...\n"},
    };
    Check(8, 4, cases, std::size(cases));
}

TEST_P(PrimitivesTest, LargeFilledCircleStaysRound) {
    // A radius above 181 does not square into 16 bits.
    auto canvas = Make(420, 420);
    canvas->FillCircle(210, 210, 200, kColor);
    // At y 110 the half-width is the root of 40000 - 10000, cut to 173, so columns 37 and 383 are
    // set and 36 and 384 are not. At y 10 and 410 it is 0, a single pixel.
    for (int y : {10, 110, 210, 300, 410}) {
        const int h = static_cast<int>(std::sqrt(200.0 * 200 - (y - 210.0) * (y - 210.0)));
        EXPECT_EQ(RawPixel(*canvas, 210 - h, y), Expected()) << y;
        EXPECT_EQ(RawPixel(*canvas, 210 + h, y), Expected()) << y;
        EXPECT_EQ(RawPixel(*canvas, 209 - h, y), 0u) << y;
        EXPECT_EQ(RawPixel(*canvas, 211 + h, y), 0u) << y;
    }
    EXPECT_EQ(RawPixel(*canvas, 210, 9), 0u);
    EXPECT_NEAR(CountSet(*canvas), 3.14159 * 200 * 200, 2000);
    // Mostly outside the canvas: cut, never written past it.
    canvas->FillCircle(-100, 500, 300, kColor);
}

TEST_P(PrimitivesTest, CircleOutlineLiesOnTheRadius) {
    auto canvas = Make(32, 32);
    canvas->DrawCircle(15, 15, 10, kColor);
    EXPECT_GT(CountSet(*canvas), 40);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (RawPixel(*canvas, x, y)) {
                // The tolerance lets in the edges that sit one pixel closer, at distance 9.
                EXPECT_NEAR(std::hypot(x - 15, y - 15), 10.0, 1.1) << x << "," << y;
            }
    // The engine rounds negative offsets toward zero, so the top and left edges sit one closer.
    EXPECT_NE(RawPixel(*canvas, 15, 25), 0u); // angle 0 points down
    EXPECT_NE(RawPixel(*canvas, 15, 6), 0u);
    canvas->DrawCircle(0, 0, 50, kColor); // off the canvas: clipped per pixel
}

// Flipping the same bits twice gives the old value back, also where the lines and the rectangle
// overlap, since the order of flips does not matter.
TEST_P(PrimitivesTest, XorTwiceRestoresThePicture) {
    auto canvas = Make(8, 4);
    canvas->FillRect(0, 0, 3, 3);
    const std::string before = Picture(*canvas);
    for (int pass = 0; pass < 2; ++pass) {
        canvas->XorHLine(-2, 20, 1);
        canvas->XorVLine(5, -1, 9);
        canvas->XorRect(1, 0, 6, 3);
    }
    EXPECT_EQ(Picture(*canvas), before);
    canvas->XorHLine(2, 5, 0);
    // At 32 bits column 2 goes from 0x2A4080 to 0x2A0000, which is still not zero, so a picture
    // would show it as set; the raw values are compared instead.
    if (Depth() == 32) {
        // A 32-bit pixel has only its low 16 bits flipped.
        EXPECT_EQ(RawPixel(*canvas, 2, 0), kColor & 0xFF0000);
        EXPECT_EQ(RawPixel(*canvas, 4, 0), kColor & 0xFFFF);
    } else {
        EXPECT_EQ(Picture(*canvas), "##..##..\n####....\n####....\n####....\n");
    }
}

TEST_P(PrimitivesTest, StippleIsACheckerboardCutToTheCanvas) {
    auto canvas = Make(8, 4);
    // Cut to columns 5 to 7 and rows 1 to 3, where every second pixel is set: 2, 1 and 2, the 5
    // counted below.
    canvas->FillRectStipple(5, 1, 40, 9, 1);
    EXPECT_EQ(Picture(*canvas), "........\n.....#.#\n......#.\n.....#.#\n");
    canvas->FillRectStipple(-1, 0, 3, 3, 1); // a negative corner: logged, nothing drawn
    EXPECT_EQ(CountSet(*canvas), 5);
}

TEST_P(PrimitivesTest, ClearFillsOnlyTheSubCanvas) {
    auto parent = Make(8, 4);
    Canvas sub(2, 1, 3, 2, parent.get(), 0);
    // A sub-canvas has no usable pitch until it is locked, so drawing comes after Lock.
    ASSERT_EQ(sub.Lock(nullptr), 0);
    sub.Clear(kColor);
    EXPECT_EQ(Picture(*parent), "........\n..###...\n..###...\n........\n");
    EXPECT_EQ(RawPixel(*parent, 2, 1), Expected());
    // Clipped to column 0 and both rows of the sub-canvas, which is column 2 of the parent. The
    // two values are raw pixels, not RGB colours.
    sub.ReplaceColor(Expected(), 0, -3, -3, 0, 7);
    EXPECT_EQ(Picture(*parent), "........\n...##...\n...##...\n........\n");
    parent->Clear(kColor);
    EXPECT_EQ(CountSet(*parent), 32);
    // The canvas is full of colour by now, so a 0 here comes from the bounds check and not from an
    // empty pixel.
    EXPECT_EQ(parent->QueryPixel(8, 0), 0u);
    EXPECT_EQ(parent->QueryPixel(0, -1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, PrimitivesTest,
                         ::testing::Combine(::testing::Values(8, 16, 32), ::testing::Values(0, 1)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "TopDown" : "BottomUp");
                         });

class PixelRulesTest : public ::testing::Test {
protected:
    void SetUp() override { SetupPixelFormat(0xF800, 0x07E0, 0x001F); }
    testing_support::ScopedLog log_;
};

TEST_F(PixelRulesTest, SixteenBitBlendStippleAndRawFills) {
    Canvas canvas(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.FillValue(0x0841);
    canvas.SetRGBColor(0xFFFFFF);
    canvas.FillRectStipple(0, 0, 3, 0, 0);
    // Half of white plus half of the pixel, with the low bits rounded through lowMask.
    EXPECT_EQ(RawPixel(canvas, 0, 0), 0x7BCFu + 0x0841u);
    EXPECT_EQ(RawPixel(canvas, 0, 1), 0x0841u);
    // 0x0841 + 0xF7BF is 0x10000, which wraps to 0 in 16 bits.
    canvas.AddToPixels16(0xF7BF);
    EXPECT_EQ(RawPixel(canvas, 1, 1), 0u);
    canvas.FillValue(1);
    // This is a two's complement negation: 1 becomes 0xFFFF, where flipping the bits would give
    // 0xFFFE.
    canvas.NegatePixels16();
    EXPECT_EQ(RawPixel(canvas, 3, 1), 0xFFFFu);
    canvas.SetRGBColor(0x0000FF);
    canvas.ClearToCurrentColor();
    EXPECT_EQ(RawPixel(canvas, 2, 0), 0xF800u);
    // Red comes back as 0xF8, not 0xFF: the three bits lost in the 16-bit format are read as zero.
    EXPECT_EQ(canvas.QueryPixel(2, 0), 0x0000F8u);
}

TEST_F(PixelRulesTest, OtherDepthsFollowTheirByteRules) {
    Canvas deep(4, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth48);
    deep.Clear(0x11223344);
    const uint8_t expected48[6] = {0x44, 0x33, 0x22, 0x11, 0, 0};
    // Byte 18 is where the fourth 6-byte pixel starts; the 32-bit value lies there low byte first,
    // with two zero bytes after it.
    EXPECT_EQ(std::memcmp(deep.QueryLinePtr(0) + 18, expected48, 6), 0);
    log_.Clear();
    deep.FillRect(0, 0, 3, 0);
    deep.FillValue(1);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));

    Canvas rgb(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth24);
    rgb.SetRGBColor(0x563412);
    rgb.DrawHLine(1, 2, 1);
    rgb.DrawVLine(3, 0, 1);
    EXPECT_EQ(rgb.QueryPixel(2, 1), 0x563412u);
    EXPECT_EQ(rgb.QueryPixel(3, 0), 0x563412u);
    EXPECT_EQ(rgb.QueryPixel(0, 1), 0u);
    log_.Clear();
    // At 24 bits these two calls are refused and leave the pixels alone, unlike the plain line
    // calls above.
    rgb.DrawHLineFast(0, 3, 0);
    rgb.FillRect(0, 0, 3, 1);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));
    EXPECT_EQ(rgb.QueryPixel(0, 0), 0u);

    Canvas checker(8, 8, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    // Two cells over 8 pixels are 4 wide, and the cells whose row and column add up to an odd
    // number get palette value 1.
    checker.DrawCheckerboard(2, 0, 1);
    EXPECT_EQ(Picture(checker), "....####\n....####\n....####\n....####\n"
                                "####....\n####....\n####....\n####....\n");
    // 8 / 3 rounds up to 3, so the last cell spans 6 to 8 and loses one column and one row.
    checker.DrawCheckerboard(3, 0, 1); // cells of 3, the last ones cut
    EXPECT_EQ(Picture(checker), "...###..\n...###..\n...###..\n###...##\n###...##\n###...##\n...###..\n...###..\n");
}

} // namespace
