/*
 * Checks the copying of pixels between canvases: clipped and overlapping blits, palette conversion
 * from 8 to 16 bits, and the combining of indices with shades. Source canvases are numbered so
 * that a pixel's value tells where it came from, and each expected value can be worked out from
 * its coordinates. Refused calls are recognised by their text in the captured log together with a
 * destination that stays empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/graphics/canvas_test_pictures.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/pixel_format.h"
#include "tests/support/scoped_log.h"

namespace {

using canvas_testing::Picture;
using canvas_testing::RawPixel;

class BlitTest : public ::testing::Test {
protected:
    void SetUp() override { SetupPixelFormat(0xF800, 0x07E0, 0x001F); }
    // A 16-bit canvas whose pixel (x, y) holds 1 + x + 16 * y.
    static std::unique_ptr<Canvas> Numbered(int width, int height, int depth = 16, int topDown = 1) {
        auto canvas = std::make_unique<Canvas>(width, height, topDown,
                                               Canvas::kOwnBuffer | (depth == 8 ? Canvas::kDepth8 : Canvas::kDepth16));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Asking the canvas for each row keeps the numbering the same for either value of
                // topDown.
                uint8_t* row = canvas->QueryLinePtr(y);
                const uint16_t v = uint16_t(1 + x + 16 * y);
                if (depth == 8)
                    row[x] = uint8_t(v);
                else
                    std::memcpy(row + x * 2, &v, 2);
            }
        return canvas;
    }
    testing_support::ScopedLog log_;
};

TEST_F(BlitTest, ClipsToTheSourceAndTheDestination) {
    struct Case {
        const char* what;
        int sx, sy, dx, dy, w, h;
        // Bit 1 lets the copy be cut to the source and bit 2 to the destination; without the bit a
        // rectangle that sticks out draws nothing.
        uint32_t clip;
        const char* picture;
        uint32_t topLeft; // pixel (0, 0) of the destination
    };
    // In the left edge case dx is -3 and w is 5, so two columns survive and the first comes from
    // source x = 3, value 1 + 3 = 4. Cutting the source's top moves the destination down too: sy =
    // -2 leaves rows 0 and 1 empty.
    const Case cases[] = {
        {"plain", 1, 1, 2, 1, 2, 2, 0, "........\n..##....\n..##....\n........\n", 0},
        {"destination left edge", 0, 0, -3, 0, 5, 1, 2, "##......\n........\n........\n........\n", 4},
        {"destination bottom right", 0, 0, 6, 3, 5, 5, 3, "........\n........\n........\n......##\n", 0},
        {"source top edge", 2, -2, 0, 0, 2, 4, 1, "........\n........\n##......\n##......\n", 0},
        {"source right edge", 6, 0, 0, 0, 5, 1, 1, "##......\n........\n........\n........\n", 7},
        {"source wholly outside", 8, 0, 0, 0, 2, 2, 3, "........\n........\n........\n........\n", 0},
        {"unflagged past the destination", 0, 0, 7, 0, 2, 1, 0, "........\n........\n........\n........\n", 0},
        {"unflagged past the source", 7, 0, 0, 0, 2, 1, 0, "........\n........\n........\n........\n", 0},
    };
    auto source = Numbered(8, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas dst(8, 4, 0, Canvas::kOwnBuffer | Canvas::kDepth16);
        source->Blit(c.sx, c.sy, c.dx, c.dy, c.w, c.h, &dst, c.clip);
        EXPECT_EQ(Picture(dst), c.picture);
        EXPECT_EQ(RawPixel(dst, 0, 0), c.topLeft);
    }
    Canvas dst(8, 4, 0, Canvas::kOwnBuffer | Canvas::kDepth16);
    source->Blit(1, 1, 2, 1, 2, 2, &dst, 0);
    // Destination (3, 2) is source (3 - 2 + 1, 2 - 1 + 1) = (2, 2).
    EXPECT_EQ(RawPixel(dst, 3, 2), 1u + 2 + 32);
    // The log has not been cleared since the loop, so this sees what the refused blits wrote.
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));
}

TEST_F(BlitTest, OverlappingCopiesWithinOneCanvas) {
    auto canvas = Numbered(4, 4, 16, 0);
    canvas->Blit(0, 0, 0, 1, 4, 3, canvas.get(), 3); // scroll down one row
    // Row 3 must hold the old row 2. Copying from the top down would have smeared row 0 over every
    // row and left 3 here instead of 35.
    EXPECT_EQ(RawPixel(*canvas, 2, 3), 1u + 2 + 32);
    EXPECT_EQ(RawPixel(*canvas, 2, 1), 1u + 2);
    canvas->Blit(1, 0, 0, 0, 3, 4, canvas.get(), 3); // scroll left one column
    // The first scroll already moved row 2 into row 3, hence 32 and not 48.
    EXPECT_EQ(RawPixel(*canvas, 0, 3), 1u + 1 + 32);
}

TEST_F(BlitTest, EightBitSourceGoesThroughItsPaletteOntoSixteenBits) {
    auto source = Numbered(4, 2, 8);
    Canvas dst(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    source->Blit(0, 0, 0, 0, 4, 2, &dst, 3);
    EXPECT_TRUE(log_.Contains("without a palette"));
    EXPECT_EQ(Picture(dst), "....\n....\n");

    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetRGB(i, uint8_t(i * 8), 0, uint8_t(255 - i), 0);
    source->SetPalette(&palette);
    for (uint16_t format : {Palette::kFormatRGB, Palette::kFormatPixel16}) {
        palette.Convert(format);
        source->Blit(0, 0, 0, 0, 4, 2, &dst, 3);
        // Pixel (1, 1) holds index 1 + 1 + 16 = 18, whose entry is red 144 and blue 237, with red
        // in the low byte.
        EXPECT_EQ(RawPixel(dst, 1, 1), RGBToPixel16(uint32_t(18 * 8) | uint32_t(255 - 18) << 16));
        // The blit must read either table format without converting the caller's palette.
        EXPECT_EQ(palette.QueryFormat(), format);
    }

    Canvas deep(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    log_.Clear();
    dst.Blit(0, 0, 0, 0, 4, 2, &deep, 3);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));
    EXPECT_EQ(canvas_testing::CountSet(deep), 0);
}

TEST_F(BlitTest, ShadeCombinationsCoverOddWidths) {
    auto indices = Numbered(5, 2, 8);
    Canvas shade(5, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    shade.FillValue(0x13);
    Canvas out(5, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    // A sub-canvas keeps the odd width of 5 that the own buffers round up.
    Canvas srcView(0, 0, 5, 2, indices.get(), 0), shadeView(0, 0, 5, 2, &shade, 0), outView(0, 0, 5, 2, &out, 0);
    ASSERT_EQ(srcView.Lock(nullptr), 0);
    ASSERT_EQ(shadeView.Lock(nullptr), 0);
    ASSERT_EQ(outView.Lock(nullptr), 0);
    srcView.Copy8ToShade16(&outView, &shadeView, 0x100);
    // Index 21 gives 0x150 and the shade 0x13 counts only with its low four bits, 3. The parts are
    // added: 0x150 + 0x103 = 0x253, where an OR would give 0x153.
    EXPECT_EQ(RawPixel(out, 4, 1), uint32_t((21 << 4) + (3 | 0x100)));
    EXPECT_EQ(RawPixel(out, 5, 1), 0u);

    // The whole 16-bit pixel is the index, so the table needs all 65536 entries.
    std::vector<uint16_t> table(65536);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint16_t(i ^ 0xFFFF);
    Canvas mapped(5, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Canvas mappedView(0, 0, 5, 2, &mapped, 0);
    ASSERT_EQ(mappedView.Lock(nullptr), 0);
    outView.Combine16To16(&mappedView, table.data());
    EXPECT_EQ(RawPixel(mapped, 4, 1), uint32_t(((21 << 4) + (3 | 0x100)) ^ 0xFFFF));
    // The source holds 0 here, which the table maps to 0xFFFF, so a 0 proves that column 5 was not
    // written.
    EXPECT_EQ(RawPixel(mapped, 5, 1), 0u);

    Canvas small(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    log_.Clear();
    indices->Copy8ToShade16(&small, &shade, 0);
    EXPECT_TRUE(log_.Contains("*DEBUG ERROR: *** Invalid canvases passed to Copy8ToShade16 ***"));
    EXPECT_EQ(canvas_testing::CountSet(small), 0);
    shade.Combine16To16(&small, table.data());
    EXPECT_TRUE(log_.Contains("Invalid canvases passed to Combine16To16"));
}

TEST_F(BlitTest, DoubleRowCanvasCarriesItsShadeBesideEachRow) {
    auto indices = Numbered(4, 2, 8);
    Canvas light(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16 | Canvas::kDoubleRows);
    Canvas second(0, 0, 4, 2, &light, Canvas::kDoubleRows);
    ASSERT_EQ(second.Lock(nullptr), 0);
    second.FillValue(0x27);
    indices->Copy8ToShade16(&light, 0x20);
    EXPECT_EQ(RawPixel(light, 3, 1), uint32_t((20 << 4) + (7 | 0x20)));

    // The largest index and shade make 255 * 16 + 15 = 4095; the extra 64 entries leave room for
    // the offset of 16 added below.
    std::vector<uint16_t> table(4096 + 64);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = uint16_t(i * 3);
    indices->Copy8ToShade16(&light, 16, table.data());
    EXPECT_EQ(RawPixel(light, 3, 1), uint32_t((16 + (20 << 4) + 7) * 3));

    Canvas flat(4, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    light.Combine16To16(&flat);
    EXPECT_EQ(RawPixel(flat, 3, 1), RawPixel(light, 3, 1));
    light.Combine16To16(&flat, table.data());
    EXPECT_EQ(RawPixel(flat, 0, 0), uint32_t(RawPixel(light, 0, 0) * 3 & 0xFFFF));
    log_.Clear();
    // This overload takes the shade from the destination's own doubled rows, which a flat canvas
    // does not have.
    indices->Copy8ToShade16(&flat, 0);
    EXPECT_TRUE(log_.Contains("Invalid canvases passed to Copy8ToShade16"));
}

} // namespace
