/*
 * Builds small PCX pictures in memory, loads them through a BitmapPainter and compares canvas
 * pixels with values worked out independently. The tests cover clipping at each depth,
 * hand-written run packets, 1-bit rows, refused headers, cut-off data, the palette marker and the
 * transparent index. Canvases are filled with a known value first, so a pixel that should stay
 * untouched can be told from one that was drawn. A load and a canvas are both needed before
 * drawing, but the tests set them in either order.
 */
#include "engine/graphics/pcx_codec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/bitmap_test_pictures.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"
#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;

// Any depth other than 8 or 16 counts as 32.
uint32_t DepthFlag(int depth) {
    return depth == 8 ? Canvas::kDepth8 : depth == 16 ? Canvas::kDepth16 : Canvas::kDepth32;
}

uint32_t Raw(const Canvas& canvas, int x, int y) {
    const uint8_t* row = canvas.QueryRowAddress(y);
    uint32_t value = 0;
    // Copies one, two or four bytes into a zeroed integer, so on a little-endian machine pixels of
    // each depth compare as plain numbers.
    std::memcpy(&value, row + x * canvas.QueryDepth() / 8, canvas.QueryDepth() / 8);
    return value;
}

// The picture of the tests: 7 x 5 with runs, literals and values above 0xC0 in every row.
std::vector<std::vector<uint8_t>> Rows() {
    std::vector<std::vector<uint8_t>> rows;
    for (int r = 0; r < 5; ++r) {
        std::vector<uint8_t> row;
        // Row 0 is 200, 200, 200, 4, 5, 6, 7. The first three values lie above 0xC0 and can only
        // be stored as runs; the others fit as literals.
        for (int k = 0; k < 7; ++k)
            row.push_back(static_cast<uint8_t>(k < 3 ? 0xC8 + r : 10 * r + k + 1));
        rows.push_back(row);
    }
    return rows;
}

// What a pixel of the ramp palette becomes at each depth.
uint32_t Expected(int depth, uint8_t index) {
    const uint32_t r = index, g = 255u - index, b = index / 2u;
    if (depth == 8)
        return index;
    if (depth == 16)
        return RGBToPixel16(r | g << 8 | b << 16);
    // The 32-bit layout has blue in the low byte: index 200 is (200, 55, 100) and becomes
    // 0xC83764.
    return b | g << 8 | r << 16;
}

TEST(PCXCodec, PicturesDecodeToTheExactPixelsAtEveryDepthClippedAtEveryEdge) {
    const auto palette = bitmap_test::RampPalette();
    const auto rows = Rows();
    const auto picture = bitmap_test::Pcx(7, rows, 8, &palette);
    // The picture is 7 x 5 on a 12 x 12 canvas. At (-6, -4) only its last pixel is visible, at
    // canvas (0, 0). The last two places put it entirely outside, so the whole canvas must keep
    // its fill.
    struct Place {
        int16_t x, y;
    } places[] = {{3, 2}, {-2, 1}, {1, -3}, {10, 4}, {2, 9}, {-6, -4}, {11, 10}, {-7, 0}, {0, 12}};
    for (int depth : {8, 16, 32}) {
        for (const Place& place : places) {
            Canvas canvas(12, 12, 1, Canvas::kOwnBuffer | DepthFlag(depth));
            bitmap_test::Fill(canvas, 0x1234 & (depth == 8 ? 0xFF : 0xFFFF));
            // Read back from the canvas instead of assumed, so the comparison holds in each
            // depth's own layout. At 8 bits the fill is 0x34, an index the picture does not use.
            const uint32_t background = Raw(canvas, 0, 0);
            BitmapPainter painter;
            ASSERT_EQ(painter.LoadFromMemory(picture.data(), static_cast<uint32_t>(picture.size()), "PCX"), 0);
            painter.SetCanvas(&canvas);
            painter.SetPosition(place.x, place.y);
            ASSERT_EQ(painter.Draw(0, 1), 0);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) {
                    // Turns canvas coordinates into picture coordinates; outside 0 to 6 and 0 to 4
                    // the background must remain.
                    const int k = x - place.x, r = y - place.y;
                    const uint32_t want = k >= 0 && k < 7 && r >= 0 && r < 5 ? Expected(depth, rows[r][k]) : background;
                    ASSERT_EQ(Raw(canvas, x, y), want)
                        << depth << " bits at " << place.x << "," << place.y << ", pixel " << x << "," << y;
                }
        }
    }
}

TEST(PCXCodec, RunsAndLiteralsAndOneBitRows) {
    // 0xC3 7 is three pixels of 7; 0xBF is a literal 191.
    std::vector<uint8_t> bytes = bitmap_test::Pcx(4, {{0, 0, 0, 0}});
    // Keeps the header of a four-pixel row and replaces its data with hand-written packets that
    // decode to 3 + 1 = 4 bytes.
    bytes.resize(128);
    bytes.insert(bytes.end(), {0xC3, 7, 0xBF});
    Canvas canvas(6, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    bitmap_test::Fill(canvas, 0);
    BitmapPainter painter;
    painter.SetCanvas(&canvas);
    ASSERT_EQ(painter.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), "pcx"), 0);
    ASSERT_EQ(painter.Draw(0, 1), 0);
    EXPECT_EQ(Raw(canvas, 0, 0), 7u);
    EXPECT_EQ(Raw(canvas, 2, 0), 7u);
    EXPECT_EQ(Raw(canvas, 3, 0), 191u);

    // A 1-bit picture: the most significant bit first, foreground 255 and background 0 (32 bits:
    // white and black).
    const auto one = bitmap_test::Pcx(16, {{0xA5, 0x0F}}, 1);
    for (int depth : {8, 32}) {
        Canvas wide(18, 1, 1, Canvas::kOwnBuffer | DepthFlag(depth));
        // The canvas is two pixels wider than the picture, which starts at column 1. Columns 0 and
        // 17 must keep the 3, which shows that the bits neither start early nor run over.
        bitmap_test::Fill(wide, 3);
        BitmapPainter bits;
        bits.SetCanvas(&wide);
        bits.SetPosition(1, 0);
        ASSERT_EQ(bits.LoadFromMemory(one.data(), static_cast<uint32_t>(one.size()), "PCX"), 0);
        ASSERT_EQ(bits.Draw(0, 1), 0);
        const uint32_t on = depth == 8 ? 255u : 0xFFFFFFu;
        // The bits of 0xA5 followed by those of 0x0F.
        const char* pattern = "1010010100001111";
        EXPECT_EQ(Raw(wide, 0, 0), 3u);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(Raw(wide, 1 + i, 0), pattern[i] == '1' ? on : 0u) << depth << " bit " << i;
        EXPECT_EQ(Raw(wide, 17, 0), 3u);
    }
}

TEST(PCXCodec, BadHeadersAreRefusedWithTheirCodes) {
    const auto good = bitmap_test::Pcx(2, {{1, 2}});
    // Each case overwrites the byte at `at` with `value` and then cuts the data to `size`, where 0
    // keeps the full length. In the first two cases the written 10 is the correct manufacturer, so
    // only the length is wrong. Offsets 4 and 6 are the low bytes of xmin and ymin, raised above
    // the far corner of a picture of 2 x 1 pixels.
    struct Case {
        const char* what;
        size_t size;
        size_t at;
        uint8_t value;
        uint16_t code;
    } cases[] = {
        {"only a header", 128, 0, 10, BitmapPainter::kErrorTooShort},
        {"no header at all", 20, 0, 10, BitmapPainter::kErrorTooShort},
        {"manufacturer 5", 0, 0, 5, BitmapPainter::kErrorNotThisFormat},
        {"version 6", 0, 1, 6, BitmapPainter::kErrorUnsupported},
        {"4 bits a pixel", 0, 3, 4, BitmapPainter::kErrorUnsupported},
        {"xmax below xmin", 0, 4, 9, BitmapPainter::kErrorNotThisFormat},
        {"ymax below ymin", 0, 6, 3, BitmapPainter::kErrorNotThisFormat},
    };
    for (const Case& c : cases) {
        ScopedLog log;
        std::vector<uint8_t> bytes = good;
        // Written before the cut, while the offset is sure to lie inside the data.
        bytes[c.at] = c.value;
        if (c.size)
            bytes.resize(c.size);
        BitmapPainter painter;
        EXPECT_EQ(painter.LoadWithCodec(bytes.data(), static_cast<uint32_t>(bytes.size()), kBitmapTypePCX), 1)
            << c.what;
        EXPECT_EQ(painter.QueryError(), c.code) << c.what;
        // The size is set only after the header has passed, so a refused picture leaves a new
        // painter at width 0.
        EXPECT_EQ(painter.QueryWidth(), 0) << c.what;
        if (c.at == 4 || c.at == 6) {
            EXPECT_TRUE(log.Contains("PCX picture ends before it starts")) << c.what;
        }
    }

    // A refused picture leaves the one before it in place.
    BitmapPainter painter;
    Canvas canvas(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    bitmap_test::Fill(canvas, 0);
    painter.SetCanvas(&canvas);
    ASSERT_EQ(painter.LoadWithCodec(good.data(), static_cast<uint32_t>(good.size()), kBitmapTypePCX), 0);
    std::vector<uint8_t> bad = good;
    // Only the copy is damaged; the picture loaded before keeps its own bytes and must still draw.
    bad[0] = 5;
    EXPECT_EQ(painter.LoadWithCodec(bad.data(), static_cast<uint32_t>(bad.size()), kBitmapTypePCX), 1);
    EXPECT_EQ(painter.Draw(0, 1), 0);
    EXPECT_EQ(Raw(canvas, 1, 0), 2u);
}

TEST(PCXCodec, TruncatedDataStopsTheDrawingAndPalettesNeedTheirMarker) {
    const auto palette = bitmap_test::RampPalette();
    auto bytes = bitmap_test::Pcx(4, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    bytes.resize(128 + 6); // the second row stops after two values
    Canvas canvas(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    bitmap_test::Fill(canvas, 0);
    BitmapPainter painter;
    painter.SetCanvas(&canvas);
    ASSERT_EQ(painter.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), "PCX"), 0);
    // Missing data is not reported as an error: row 0 and the two values present in row 1 are
    // drawn, and the rest keeps the fill.
    EXPECT_EQ(painter.Draw(0, 1), 0);
    EXPECT_EQ(Raw(canvas, 3, 0), 4u);
    EXPECT_EQ(Raw(canvas, 1, 1), 6u);
    EXPECT_EQ(Raw(canvas, 2, 1), 0u);
    // A run whose value is cut off draws nothing.
    bytes.back() = 0xC2;
    EXPECT_EQ(painter.Draw(0, 1), 0);

    // The palette comes only with its marker; without it the previous colours stay.
    const auto coloured = bitmap_test::Pcx(2, {{1, 2}}, 8, &palette);
    ASSERT_EQ(painter.LoadFromMemory(coloured.data(), static_cast<uint32_t>(coloured.size()), "PCX"), 0);
    // Offset 3 * 200 + 1 is the green byte of entry 200, which the ramp sets to 255 - 200 = 55.
    EXPECT_EQ(painter.QueryPaletteBytes()[3 * 200 + 1], 55);
    std::vector<uint8_t> unmarked = coloured;
    // The marker stands 769 bytes before the end, directly ahead of the palette. Changing the
    // green byte to 99 as well makes a palette taken by mistake visible: the check would then see
    // 99 instead of 55.
    unmarked[unmarked.size() - 769] = 11;
    unmarked[unmarked.size() - 768 + 3 * 200 + 1] = 99;
    ASSERT_EQ(painter.LoadFromMemory(unmarked.data(), static_cast<uint32_t>(unmarked.size()), "PCX"), 0);
    EXPECT_EQ(painter.QueryPaletteBytes()[3 * 200 + 1], 55);
    // A file shorter than a palette is never looked at before its start (under the sanitizer).
    const auto small = bitmap_test::Pcx(2, {{12, 12}});
    // The pixel values equal the marker value 12, but the file is far too short to hold a palette,
    // so the earlier colours stay.
    ASSERT_EQ(painter.LoadFromMemory(small.data(), static_cast<uint32_t>(small.size()), "PCX"), 0);
    EXPECT_EQ(painter.QueryPaletteBytes()[3 * 200 + 1], 55);

    // Drawing with copyPalette takes the bytes again.
    std::memset(painter.QueryPaletteBytes(), 0, 768);
    ASSERT_EQ(painter.LoadFromMemory(coloured.data(), static_cast<uint32_t>(coloured.size()), "PCX"), 0);
    // Loading has just filled these bytes, so they are cleared again to prove that Draw itself
    // restores them.
    std::memset(painter.QueryPaletteBytes(), 0, 768);
    ASSERT_EQ(painter.Draw(1, 1), 0);
    EXPECT_EQ(painter.QueryPaletteBytes()[3 * 200 + 1], 55);
}

TEST(PCXCodec, DrawingNeedsPixelsAndTheTransparentIndexIsSkipped) {
    const auto bytes = bitmap_test::Pcx(4, {{9, 9, 9, 4}});
    BitmapPainter painter;
    EXPECT_EQ(painter.Draw(0, 0), 1) << "a new painter";
    ASSERT_EQ(painter.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), "PCX"), 0);
    // A picture is loaded but no canvas is set, which gives a different code from the canvas of
    // size 0 below.
    EXPECT_EQ(painter.Draw(0, 1), 1);
    EXPECT_EQ(painter.QueryError(), BitmapPainter::kErrorNothingToDraw);
    Canvas empty(0, 0, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    painter.SetCanvas(&empty);
    EXPECT_EQ(painter.Draw(0, 1), 1);
    EXPECT_EQ(painter.QueryError(), BitmapPainter::kErrorBadCanvas);

    Canvas canvas(4, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    bitmap_test::Fill(canvas, 1);
    painter.SetCanvas(&canvas);
    painter.SetFlags(painter.QueryFlags() | BitmapPainter::kTransparent);
    // Index 9 becomes transparent, so the first three pixels keep the fill of 1 and only the last
    // one, 4, is written.
    painter.SetTransparent(9, 0, 0);
    ASSERT_EQ(painter.Draw(0, 0), 0);
    EXPECT_EQ(Raw(canvas, 0, 0), 1u);
    EXPECT_EQ(Raw(canvas, 2, 0), 1u);
    EXPECT_EQ(Raw(canvas, 3, 0), 4u);
    BitmapInfo info;
    ASSERT_EQ(painter.QueryInfo(&info), 0);
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 1);
    EXPECT_EQ(info.bits, 8);
}

} // namespace
