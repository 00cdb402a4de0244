#include "engine/graphics/tga_codec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/bitmap_test_pictures.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"
#include "tests/support/scoped_log.h"

namespace {

using bitmap_test::Bgra;
using testing_support::ScopedLog;

uint32_t Raw(const Canvas& canvas, int x, int y) {
    const uint8_t* row = canvas.QueryRowAddress(y);
    uint32_t value = 0;
    std::memcpy(&value, row + x * canvas.QueryDepth() / 8, canvas.QueryDepth() / 8);
    return value;
}

// Pixel (k, r) of the test pictures, r counted from the top.
Bgra PixelAt(int k, int r) {
    return {static_cast<uint8_t>(8 * k), static_cast<uint8_t>(40 * r), static_cast<uint8_t>(200 - 8 * k),
            static_cast<uint8_t>(k == 1 && r == 1 ? 0 : 100 + k)};
}

std::vector<Bgra> Stored(int width, int height) {
    std::vector<Bgra> stored;
    for (int r = height - 1; r >= 0; --r)
        for (int k = 0; k < width; ++k)
            stored.push_back(PixelAt(k, r));
    return stored;
}

uint32_t Expected(int depth, const Bgra& p) {
    const uint32_t value32 = p.r | p.g << 8 | p.b << 16 | static_cast<uint32_t>(p.a) << 24;
    return depth == 16 ? RGBToPixel16(value32 & 0xFFFFFF) : value32;
}

TEST(TGACodec, PicturesDecodeToTheExactPixelsClippedAtEveryEdge) {
    const int width = 5, height = 4;
    const auto picture = bitmap_test::Tga(width, height, Stored(width, height));
    // The same picture run-length coded: one run packet per row's first two pixels where equal
    // would hide nothing, so runs of one and literal packets alternate.
    std::vector<uint8_t> rle = bitmap_test::TgaHeader(10, width, height);
    for (int r = height - 1; r >= 0; --r) {
        rle.push_back(0x80); // a run of one
        const Bgra p = PixelAt(0, r);
        rle.insert(rle.end(), {p.b, p.g, p.r, p.a});
        rle.push_back(width - 2); // the rest as literals
        for (int k = 1; k < width; ++k) {
            const Bgra q = PixelAt(k, r);
            rle.insert(rle.end(), {q.b, q.g, q.r, q.a});
        }
    }
    struct Place {
        int16_t x, y;
    } places[] = {{2, 3}, {-2, 1}, {8, 2}, {1, 7}, {-4, 9}, {9, 0}, {0, 0}};
    const std::vector<uint8_t>* kinds[] = {&picture, &rle};
    for (const std::vector<uint8_t>* bytes : kinds) {
        for (int depth : {16, 32}) {
            for (const Place& place : places) {
                Canvas canvas(10, 10, 1, Canvas::kOwnBuffer | (depth == 16 ? Canvas::kDepth16 : Canvas::kDepth32));
                bitmap_test::Fill(canvas, 0x77);
                BitmapPainter painter;
                ASSERT_EQ(painter.LoadFromMemory(bytes->data(), static_cast<uint32_t>(bytes->size()), "TGA"), 0);
                painter.SetCanvas(&canvas);
                painter.SetPosition(place.x, place.y);
                ASSERT_EQ(painter.Draw(0, 0), 0);
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x) {
                        const int k = x - place.x, r = y - place.y;
                        const uint32_t want =
                            k >= 0 && k < width && r >= 0 && r < height ? Expected(depth, PixelAt(k, r)) : 0x77u;
                        ASSERT_EQ(Raw(canvas, x, y), want) << (bytes == &rle ? "rle " : "") << depth << " bits at "
                                                           << place.x << "," << place.y << ", pixel " << x << "," << y;
                    }
            }
        }
    }
}

TEST(TGACodec, RowsGoUpFromTheBottomAndRunPacketsRepeat) {
    // 2 x 2 at (10, 20) on a 16-bit canvas: the first stored row lands on row 21.
    const auto picture = bitmap_test::Tga(2, 2, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    Canvas canvas(16, 24, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    bitmap_test::Fill(canvas, 0);
    BitmapPainter painter;
    painter.SetCanvas(&canvas);
    painter.SetPosition(10, 20);
    ASSERT_EQ(painter.LoadFromMemory(picture.data(), static_cast<uint32_t>(picture.size()), "TGA"), 0);
    ASSERT_EQ(painter.Draw(0, 0), 0);
    EXPECT_EQ(Raw(canvas, 10, 21), RGBToPixel16(3 | 2 << 8 | 1 << 16));
    EXPECT_EQ(Raw(canvas, 11, 21), RGBToPixel16(7 | 6 << 8 | 5 << 16));
    EXPECT_EQ(Raw(canvas, 10, 20), RGBToPixel16(11 | 10 << 8 | 9 << 16));

    // Draw (1, 1) draws nothing and succeeds.
    bitmap_test::Fill(canvas, 0);
    EXPECT_EQ(painter.Draw(1, 1), 0);
    EXPECT_EQ(Raw(canvas, 10, 21), 0u);

    // 0x83 and one pixel: four equal pixels.
    std::vector<uint8_t> rle = bitmap_test::TgaHeader(10, 4, 1);
    rle.insert(rle.end(), {0x83, 50, 60, 70, 80});
    Canvas row(4, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    bitmap_test::Fill(row, 0);
    BitmapPainter runs;
    runs.SetCanvas(&row);
    ASSERT_EQ(runs.LoadFromMemory(rle.data(), static_cast<uint32_t>(rle.size()), "tga"), 0);
    ASSERT_EQ(runs.Draw(0, 0), 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Raw(row, x, 0), 70u | 60u << 8 | 50u << 16 | 80u << 24);
    EXPECT_EQ(row.QueryContentFlags(), 70u | 60u << 8 | 50u << 16 | 80u << 24);
}

TEST(TGACodec, TopOriginFilesLoadTheSamePictureAsBottomUpOnes) {
    // One 3 x 3 picture written both ways, plain and run-length coded: the origin bit of the
    // descriptor byte says the top row comes first; a file without it is bottom-up.
    const int width = 3, height = 3;
    auto encode = [&](uint8_t type, bool topOrigin) {
        std::vector<uint8_t> out = bitmap_test::TgaHeader(type, width, height);
        if (topOrigin)
            out[17] = 0x28; // origin bit and 8 alpha bits, as common tools write it
        for (int i = 0; i < height; ++i) {
            const int r = topOrigin ? i : height - 1 - i;
            if (type == 10)
                out.push_back(width - 1); // one literal packet per row
            for (int k = 0; k < width; ++k) {
                const Bgra p = PixelAt(k, r);
                out.insert(out.end(), {p.b, p.g, p.r, p.a});
            }
        }
        return out;
    };
    for (uint8_t type : {2, 10}) {
        for (bool topOrigin : {false, true}) {
            const std::vector<uint8_t> bytes = encode(type, topOrigin);
            Canvas canvas(6, 6, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
            bitmap_test::Fill(canvas, 0x77);
            BitmapPainter painter;
            painter.SetCanvas(&canvas);
            ASSERT_EQ(painter.SetKeepBuffer(1), 0);
            painter.SetPosition(2, 1);
            ASSERT_EQ(painter.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), "TGA"), 0);
            EXPECT_EQ(painter.IsTopDown(), topOrigin);
            ASSERT_EQ(painter.Draw(0, 0), 0);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) {
                    const int k = x - 2, r = y - 1;
                    const uint32_t want =
                        k >= 0 && k < width && r >= 0 && r < height ? Expected(32, PixelAt(k, r)) : 0x77u;
                    ASSERT_EQ(Raw(canvas, x, y), want)
                        << "type " << int(type) << (topOrigin ? " top-down" : " bottom-up") << " at " << x << "," << y;
                }
            // The mask, read from its first row by its pitch, is the picture's top row down.
            const uint8_t* row0 = painter.QueryMaskRow0();
            ASSERT_NE(row0, nullptr);
            for (int r = 0; r < height; ++r)
                for (int k = 0; k < width; ++k)
                    ASSERT_EQ(row0[r * painter.QueryMaskPitch() + k], PixelAt(k, r).a) << k << "," << r;
        }
    }
}

TEST(TGACodec, HeadersOfOtherKindsAreRefusedWithTheirMessages) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t code;
        const char* message; // null: nothing logged
    } cases[] = {
        {bitmap_test::TgaHeader(2, 1, 1, 24), BitmapPainter::kErrorUnsupported, "Only 32 bit TGAs are supported"},
        {bitmap_test::TgaHeader(1, 1, 1), BitmapPainter::kErrorUnsupported,
         "TGA type Colormapped - uncompressed not supported"},
        {bitmap_test::TgaHeader(9, 1, 1), BitmapPainter::kErrorUnsupported,
         "TGA type Colormapped - compressed not supported"},
        {bitmap_test::TgaHeader(3, 1, 1), BitmapPainter::kErrorUnsupported,
         "TGA type Monochrome - uncompressed not supported"},
        {bitmap_test::TgaHeader(4, 1, 1), BitmapPainter::kErrorNotThisFormat, "File is not a TGA file"},
        {std::vector<uint8_t>(18, 0), BitmapPainter::kErrorTooShort, nullptr},
        // The pixels would start past the end of the file.
        {bitmap_test::TgaHeader(2, 1, 1, 32, 200), BitmapPainter::kErrorTooShort,
         "TGA pixel data lies past the end of the file"},
    };
    cases[6].bytes.resize(60);
    for (const Case& c : cases) {
        ScopedLog log;
        std::vector<uint8_t> bytes = c.bytes;
        if (bytes.size() == 18 && c.code != BitmapPainter::kErrorTooShort)
            bytes.push_back(0);
        BitmapPainter painter;
        EXPECT_EQ(painter.LoadWithCodec(bytes.data(), static_cast<uint32_t>(bytes.size()), kBitmapTypeTGA), 1);
        EXPECT_EQ(painter.QueryError(), c.code) << (c.message ? c.message : "short");
        if (c.message)
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        else
            EXPECT_TRUE(log.Lines().empty()) << log.Text();
    }
}

TEST(TGACodec, TruncatedDataStopsAndTheOptionsAndMaskApply) {
    // Three of four pixels: the last whole pixel, ending at the end of the data, is drawn.
    auto picture = bitmap_test::Tga(2, 2, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}});
    picture.resize(picture.size() - 4);
    Canvas canvas(2, 2, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    bitmap_test::Fill(canvas, 0);
    BitmapPainter painter;
    painter.SetCanvas(&canvas);
    ASSERT_EQ(painter.LoadFromMemory(picture.data(), static_cast<uint32_t>(picture.size()), "TGA"), 0);
    ASSERT_EQ(painter.Draw(0, 0), 0);
    EXPECT_EQ(Raw(canvas, 0, 0), 0x03030303u);
    EXPECT_EQ(Raw(canvas, 1, 0), 0u);
    picture.pop_back(); // now the third pixel is cut too
    ASSERT_EQ(painter.LoadFromMemory(picture.data(), static_cast<uint32_t>(picture.size()), "TGA"), 0);
    bitmap_test::Fill(canvas, 0);
    ASSERT_EQ(painter.Draw(0, 0), 0);
    EXPECT_EQ(Raw(canvas, 0, 0), 0u);
    EXPECT_EQ(Raw(canvas, 1, 1), 0x02020202u);

    // 8-bit canvases take the alpha byte only with option 0x800; the mask keeps every alpha in
    // stored order and transparency skips alpha 0.
    const auto alpha = bitmap_test::Tga(2, 1, {{9, 9, 9, 0}, {9, 9, 9, 77}});
    Canvas bytes(2, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    bitmap_test::Fill(bytes, 5);
    BitmapPainter masked;
    masked.SetCanvas(&bytes);
    ASSERT_EQ(masked.SetKeepBuffer(1), 0);
    ASSERT_EQ(masked.LoadFromMemory(alpha.data(), static_cast<uint32_t>(alpha.size()), "TGA"), 0);
    ASSERT_EQ(masked.Draw(0, 0), 0);
    EXPECT_EQ(Raw(bytes, 1, 0), 5u);
    masked.SetFlags(masked.QueryFlags() | TGACodec::kOptionAlpha8 | BitmapPainter::kTransparent);
    ASSERT_EQ(masked.Draw(0, 0), 0);
    EXPECT_EQ(Raw(bytes, 0, 0), 5u) << "alpha 0 is transparent";
    EXPECT_EQ(Raw(bytes, 1, 0), 77u);
    ASSERT_NE(masked.QueryMaskBuffer(), nullptr);
    EXPECT_EQ(masked.QueryMaskBuffer()[0], 0);
    EXPECT_EQ(masked.QueryMaskBuffer()[1], 77);
    EXPECT_EQ(masked.QueryMaskPitch(), -2) << "TGA rows are bottom-up";

    // Option 0x20 shifts the channels first; 0x10 takes the top half as the 16-bit pixel.
    const auto one = bitmap_test::Tga(1, 1, {{0x80, 0x40, 0xF8, 0x12}});
    Canvas pixel(1, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    BitmapPainter options;
    options.SetCanvas(&pixel);
    ASSERT_EQ(options.LoadFromMemory(one.data(), static_cast<uint32_t>(one.size()), "TGA"), 0);
    options.SetFlags(options.QueryFlags() | TGACodec::kOptionHigh16);
    ASSERT_EQ(options.Draw(0, 0), 0);
    EXPECT_EQ(Raw(pixel, 0, 0), 0x1280u);
    options.SetFlags(options.QueryFlags() | TGACodec::kOptionShift3);
    ASSERT_EQ(options.Draw(0, 0), 0);
    EXPECT_EQ(Raw(pixel, 0, 0), 0x1210u);
}

} // namespace
