/*
 * Checks that pictures written by EncodePcx survive a round trip through the engine's reader, and
 * that the menu background looks as intended. Decode loads the encoded bytes, draws them onto a
 * canvas and copies out the indexes and palette, while PaletteBytes brings the source colours into
 * the same byte form for comparison. One test feeds a small pattern built to stress the run
 * coding, the other the full menu picture.
 */
#include "tools/tiles/menu_background.h"

#include <gtest/gtest.h>

#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"
#include "tools/tiles/pcx_writer.h"

namespace {

// The picture decoded by the game's own PCX reader onto an 8-bit canvas, and its palette.
struct Decoded {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;
};

Decoded Decode(const std::vector<uint8_t>& file, int width, int height) {
    Canvas canvas(width, height, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    BitmapPainter painter;
    painter.SetCanvas(&canvas);
    Decoded out;
    // ASSERT macros need a function returning void, so a failure here is recorded and the decoding
    // goes on.
    EXPECT_EQ(painter.LoadFromMemory(file.data(), uint32_t(file.size()), "PCX"), 0);
    EXPECT_EQ(painter.QueryWidth(), width);
    EXPECT_EQ(painter.QueryHeight(), height);
    EXPECT_EQ(painter.ReadPalette(), 0);
    EXPECT_EQ(painter.Draw(0, 1), 0);
    // Copying row by row takes just the visible width and assumes nothing about the gap between
    // rows.
    for (int y = 0; y < height; ++y)
        out.pixels.insert(out.pixels.end(), canvas.QueryRowAddress(y), canvas.QueryRowAddress(y) + width);
    out.palette.assign(painter.QueryPaletteBytes(), painter.QueryPaletteBytes() + 768);
    painter.ReleaseImage();
    return out;
}

// Lowest byte first turns 0xBBGGRR into red, green, blue: 0x0A0B0C gives 0C, 0B, 0A.
std::vector<uint8_t> PaletteBytes(const std::vector<uint32_t>& colours) {
    std::vector<uint8_t> bytes;
    for (uint32_t c : colours)
        for (int shift : {0, 8, 16})
            bytes.push_back(uint8_t(c >> shift));
    return bytes;
}

TEST(PcxWriter, PicturesComeBackThroughTheGamesReader) {
    std::vector<uint32_t> palette(256);
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = i | (255 - i) << 8 | (i * 7 & 0xFF) << 16;
    // An odd width (padded rows), a run longer than one packet, lone values of 0xC0 and up, runs at
    // the row's end.
    const int width = 101, height = 3;
    std::vector<uint8_t> pixels(size_t(width) * height);
    for (int x = 0; x < width; ++x) {
        // The 80 sevens split into packets of 63 and 17; after them neighbours differ, so each
        // value needs its own count byte.
        pixels[size_t(x)] = x < 80 ? 7 : uint8_t(0xC0 + x % 3);
        pixels[size_t(width + x)] = uint8_t(x * 5);
        pixels[size_t(2 * width + x)] = 0xFF;
    }
    const Decoded decoded = Decode(tile_art::EncodePcx(width, height, pixels, palette), width, height);
    EXPECT_EQ(decoded.pixels, pixels);
    EXPECT_EQ(decoded.palette, PaletteBytes(palette));
}

TEST(MenuBackground, IsANavySkyWithStarsAndReadsBackWhole) {
    const std::vector<uint8_t> pixels = tile_art::DrawMenuBackground();
    const std::vector<uint32_t> palette = tile_art::MenuPalette();
    // Stops the test on a wrong size, since the lookups below index by row and column.
    ASSERT_EQ(pixels.size(), size_t(tile_art::kMenuWidth) * tile_art::kMenuHeight);
    EXPECT_EQ(tile_art::DrawMenuBackground(), pixels) << "the same picture on every build";
    size_t stars = 0;
    for (uint8_t p : pixels)
        stars += p >= 192;
    EXPECT_GT(stars, 2000u);
    // With 786432 pixels the count must stay below 15728.
    EXPECT_LT(stars, pixels.size() / 50);
    // The sky is blue above red and green, darker at the bottom than at the top.
    auto blue = [&](int x, int y) { return palette[pixels[size_t(y) * tile_art::kMenuWidth + size_t(x)]] >> 16; };
    EXPECT_GT(palette[0] >> 16, palette[0] & 0xFF);
    long top = 0, bottom = 0;
    for (int x = 0; x < tile_art::kMenuWidth; ++x) {
        top += blue(x, 2);
        bottom += blue(x, tile_art::kMenuHeight - 3);
    }
    EXPECT_GT(top, bottom);

    const auto file = tile_art::EncodePcx(tile_art::kMenuWidth, tile_art::kMenuHeight, pixels, palette);
    const Decoded decoded = Decode(file, tile_art::kMenuWidth, tile_art::kMenuHeight);
    EXPECT_TRUE(decoded.pixels == pixels);
    EXPECT_EQ(decoded.palette, PaletteBytes(palette));
}

} // namespace
