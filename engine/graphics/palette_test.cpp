/*
 * Checks that a Palette keeps its colours right through format conversion, files, save blocks and
 * range effects, and that bad input is refused with the matching code. Most tests fill a known
 * ramp, act on the palette, then compare either the raw table or single entries packed into one
 * integer. The raw table and the format are read before entries are queried, because the queries
 * can leave the table in triplet form. The display format is global state, so the fixture sets it
 * before each test. Log checks clear the captured log just before the call whose message they
 * expect.
 */
#include "engine/graphics/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/mem_manager.h"
#include "engine/graphics/pixel_format.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

class PaletteTest : public ::testing::Test {
protected:
    // Display pixels use these masks: five bits of red, six of green, five of blue. Conversions to
    // 16-bit pixels depend on them, so a test that resets the format must set it up again before
    // going on.
    void SetUp() override { SetupPixelFormat(0xF800, 0x07E0, 0x001F); }
    // Entry i = (i, 255 - i, i * 7).
    static void FillRamp(Palette& palette) {
        // Blue wraps at 256, so it differs from a plain ramp: entry 37 gets 259 - 256 = 3 and
        // entry 100 gets 700 - 512 = 188.
        for (int i = 0; i < 256; ++i)
            palette.SetRGB(i, uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0);
    }
    // Packs red into the low byte, then green, then blue, so (3, 252, 21) compares equal to 3 |
    // 252 << 8 | 21 << 16.
    static uint32_t Entry(Palette& palette, int i) {
        uint8_t r, g, b;
        palette.QueryRGB(i, &r, &g, &b, 0);
        return r | g << 8 | b << 16;
    }
    // Builds a 14-byte header followed by colour bytes. The claimed count and the real number of
    // bytes are separate arguments, so a header can lie about its data. Numbers are stored low
    // byte first: version 257 becomes 1, 1 and count 768 becomes 0, 3, 0, 0.
    static std::vector<uint8_t> FileBytes(uint16_t version, uint8_t encoding, uint32_t count, uint32_t colourBytes) {
        std::vector<uint8_t> data = {'Z',
                                     'K',
                                     'L',
                                     'P',
                                     'A',
                                     'L',
                                     uint8_t(version),
                                     uint8_t(version >> 8),
                                     encoding,
                                     255,
                                     uint8_t(count),
                                     uint8_t(count >> 8),
                                     uint8_t(count >> 16),
                                     uint8_t(count >> 24)};
        for (uint32_t i = 0; i < colourBytes; ++i)
            data.push_back(uint8_t(i * 13));
        return data;
    }
    testing_support::ScopedLog log_;
};

TEST_F(PaletteTest, ConvertingToDisplayPixelsAndBackDropsTheLowThreeBits) {
    Palette palette;
    FillRamp(palette);
    palette.Convert(Palette::kFormatPixel16);
    EXPECT_EQ(palette.QueryFormat(), Palette::kFormatPixel16);
    uint16_t pixel;
    // Two bytes per entry put entry 255 at offset 510. The copy avoids reading the byte table
    // through a 16-bit pointer.
    std::memcpy(&pixel, palette.QueryColorTable() + 255 * 2, 2);
    EXPECT_EQ(pixel, RGBToPixel16(255 | 0 << 8 | uint32_t(uint8_t(255 * 7)) << 16));
    // Steps of 17 reach both 0 and 255. Green also loses three bits, although its mask has six:
    // 238 comes back as 232, not 236.
    for (int i = 0; i < 256; i += 17)
        EXPECT_EQ(Entry(palette, i), (i & 0xF8) | ((255 - i) & 0xF8) << 8 | uint32_t(uint8_t(i * 7) & 0xF8) << 16);
}

TEST_F(PaletteTest, EveryFormatRoundTripsThroughItsOwnLayout) {
    struct Case {
        uint16_t format;
        // Packed with red in the low byte, as Entry does.
        uint32_t expected; // entry 100 = (100, 155, 188) after the round trip
        uint8_t bytes[4];
        int size;
    };
    // Entry 100 shows each loss. RGB6 keeps value / 4, so 155 becomes 38 and returns as 152. The
    // 555 layout keeps value / 8 as 12, 19 and 23, placed from bits 11, 6 and 1 upwards with bit 0
    // unused, and returns 96, 152 and 184. BGRX and RGBX carry the flag 9 in the fourth byte,
    // while Pixel32 leaves 0 there.
    const Case cases[] = {
        {Palette::kFormatRGB6, 100 | 152 << 8 | 188 << 16, {25, 38, 47}, 3},
        {Palette::kFormatBGRX, 100 | 155 << 8 | 188 << 16, {188, 155, 100, 9}, 4},
        {Palette::kFormatRGBX, 100 | 155 << 8 | 188 << 16, {100, 155, 188, 9}, 4},
        {Palette::kFormatPixel32, 100 | 155 << 8 | 188 << 16, {188, 155, 100, 0}, 4},
        {Palette::kFormat555,
         96 | 152 << 8 | 184 << 16,
         {uint8_t((19 << 6 | 23 << 1) & 0xFF), uint8_t((12 << 11 | 19 << 6) >> 8), 0, 0},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Palette palette;
        palette.SetFlag(9);
        FillRamp(palette);
        palette.Convert(c.format);
        // The raw bytes must be compared first, since the queries below leave the palette in
        // kFormatRGB.
        EXPECT_EQ(std::memcmp(palette.QueryColorTable() + 100 * c.size, c.bytes, c.size), 0);
        EXPECT_EQ(palette.QueryEntryRGB(100, 0), c.expected);
        EXPECT_EQ(Entry(palette, 100), c.expected);
        EXPECT_EQ(palette.QueryFormat(), Palette::kFormatRGB);
    }
}

TEST_F(PaletteTest, FlagFormatsRewriteOnlyTheFlagByteWhenConvertedAgain) {
    Palette palette;
    FillRamp(palette);
    palette.SetFlag(1);
    palette.Convert(Palette::kFormatRGBX);
    // A copy is needed because the second Convert may rewrite the table in place, which would make
    // a kept pointer compare the table with itself.
    std::vector<uint8_t> before(palette.QueryColorTable(), palette.QueryColorTable() + 1024);
    palette.SetFlag(5);
    // Converting to the current format is not a no-op here: the new flag must reach the fourth
    // byte of each entry while the three colour bytes stay.
    palette.Convert(Palette::kFormatRGBX);
    const uint8_t* after = palette.QueryColorTable();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(std::memcmp(after + i * 4, before.data() + i * 4, 3), 0);
        EXPECT_EQ(after[i * 4 + 3], 5);
    }
}

TEST_F(PaletteTest, FileRoundTripAndHeader) {
    testing_support::TempDir dir;
    Palette palette;
    FillRamp(palette);
    // Starting from 32-bit pixels shows that Save writes triplets whatever the current format, and
    // leaves the palette itself as triplets.
    palette.Convert(Palette::kFormatPixel32);
    const auto path = dir / "ramp.pal";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(palette.Save(file), 0);
    // Closing flushes the buffered bytes, so it has to happen before the file is read back.
    std::fclose(file);
    EXPECT_EQ(palette.QueryFormat(), Palette::kFormatRGB);

    const std::string bytes = dir.Read("ramp.pal");
    ASSERT_EQ(bytes.size(), 14u + 768u);
    const uint8_t header[14] = {'Z', 'K', 'L', 'P', 'A', 'L', 1, 1, 0, 255, 0, 3, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), header, 14), 0);

    Palette loaded;
    ASSERT_EQ(loaded.AssociateBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_EQ(loaded.QueryFormat(), Palette::kFormatRGB);
    // Both tables are triplets by now, so 768 bytes can be compared directly.
    EXPECT_EQ(std::memcmp(loaded.QueryColorTable(), palette.QueryColorTable(), 768), 0);
}

TEST_F(PaletteTest, BadFilesAreRefusedWithTheirCodes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        uint16_t error;
        const char* message;
    };
    std::vector<uint8_t> badMagic = FileBytes(257, 0, 768, 768);
    badMagic[0] = 'X';
    // Each case breaks one rule. Version 258 is one above the accepted 257. The count of 2000 is
    // backed by 2000 real bytes, so it gets past the comparison with the data and fails on the
    // table limit of 1024.
    const Case cases[] = {
        {"wrong magic", badMagic, Palette::kErrorMagic, "Palette data is not a palette file"},
        {"shorter than the header", std::vector<uint8_t>{'Z', 'K', 'L'}, Palette::kErrorMagic,
         "Palette data is not a palette file"},
        {"newer version", FileBytes(258, 0, 768, 768), Palette::kErrorVersion, "Palette file version 258"},
        {"count beyond the data", FileBytes(257, 0, 768, 100), Palette::kErrorBlockSize,
         "Palette file holds 100 colour bytes but claims 768"},
        {"count beyond a colour table", FileBytes(257, 0, 2000, 2000), Palette::kErrorBlockSize,
         "Palette file claims 2000 colour bytes; a table holds at most 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Palette palette;
        FillRamp(palette);
        ASSERT_EQ(palette.AssociateBuffer(c.data.data(), c.data.size()), 0);
        log_.Clear();
        EXPECT_EQ(palette.Load(), 1);
        EXPECT_EQ(palette.QueryError(), c.error);
        EXPECT_TRUE(log_.Contains(c.message));
        EXPECT_EQ(Entry(palette, 3), 3u | 252u << 8 | 21u << 16); // colours kept
    }
    // A palette without an associated buffer has nothing to load, and a buffer of size 0 is
    // refused even with a valid pointer.
    Palette palette;
    EXPECT_EQ(palette.Load(), 1);
    EXPECT_EQ(palette.QueryError(), Palette::kErrorNoData);
    uint8_t byte = 0;
    EXPECT_EQ(palette.AssociateBuffer(&byte, 0), 1);
    EXPECT_EQ(palette.QueryError(), Palette::kErrorEmptyBuffer);
}

// Here Load fails but sets no error code, and unlike the refused files it leaves the palette
// without colours. Later calls have to cope with kFormatNone: Convert logs a message and
// RequestSaveBlock fails with kErrorNoColors.
TEST_F(PaletteTest, UnknownEncodingLeavesNoColoursWithoutACode) {
    const std::vector<uint8_t> data = FileBytes(257, 1, 768, 768);
    Palette palette;
    palette.AssociateBuffer(data.data(), data.size());
    EXPECT_EQ(palette.Load(), 1);
    EXPECT_EQ(palette.QueryError(), 0);
    EXPECT_EQ(palette.QueryFormat(), Palette::kFormatNone);
    log_.Clear();
    palette.Convert(Palette::kFormatRGB);
    EXPECT_TRUE(log_.Contains("Unknown Palette Format!!"));
    uint8_t* block = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(palette.RequestSaveBlock(&block, &size), 1);
    EXPECT_EQ(palette.QueryError(), Palette::kErrorNoColors);
}

TEST_F(PaletteTest, SaveBlocksRoundTripInTheirFormat) {
    // Declared outside the loop so that the pool outlives the palettes that use it.
    MemManager pool("PaletteBlocks");
    for (uint16_t format : {Palette::kFormatRGB, Palette::kFormatRGBX, Palette::kFormatPixel16}) {
        SCOPED_TRACE(format);
        Palette palette(&pool);
        FillRamp(palette);
        palette.SetFlag(7);
        palette.Convert(format);
        uint8_t* block = nullptr;
        unsigned long size = 0;
        ASSERT_EQ(palette.RequestSaveBlock(&block, &size), 0);
        EXPECT_EQ(palette.QueryFormat(), format);
        // Two bytes of format plus 768 bytes of triplets make 770; RGBX adds one flag byte. A
        // 16-bit palette also gives 770 rather than 2 + 512, so its colours are stored as
        // triplets.
        EXPECT_EQ(size, format == Palette::kFormatRGBX ? 771u : 770u);
        EXPECT_EQ(block[0] | block[1] << 8, format);

        Palette loaded(&pool);
        ASSERT_EQ(loaded.PaletteFromBlock("ramp", block, size), 0);
        EXPECT_EQ(loaded.QueryFormat(), format);
        if (format == Palette::kFormatRGBX) {
            EXPECT_EQ(loaded.QueryFlag(), 7);
        }
        EXPECT_EQ(Entry(loaded, 200), Entry(palette, 200));
        // Releasing also clears the caller's pointer.
        palette.ReleaseSaveBlock(&block);
        EXPECT_EQ(block, nullptr);
    }
}

TEST_F(PaletteTest, BadBlocksAreRefusedWithoutTouchingTheColours) {
    const uint8_t shortBlock[1] = {1};
    const uint8_t flagOnly[2] = {4, 0};
    // One colour byte more than the 1024 a table holds, after the two format bytes.
    std::vector<uint8_t> oversized(2 + 1025, 0);
    oversized[0] = 1;
    // The length is right for triplets, so only the format number 9 can cause the refusal.
    std::vector<uint8_t> unknownFormat(770, 0);
    unknownFormat[0] = 9;
    struct Case {
        const char* what;
        const uint8_t* data;
        size_t size;
    };
    const Case cases[] = {
        {"one byte", shortBlock, sizeof(shortBlock)},
        {"flag format without its flag byte", flagOnly, sizeof(flagOnly)},
        {"more colours than a table", oversized.data(), oversized.size()},
        {"unknown format", unknownFormat.data(), unknownFormat.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Palette palette;
        FillRamp(palette);
        EXPECT_EQ(palette.PaletteFromBlock("bad", c.data, c.size), 1);
        // All four cases share this code, the unknown format included.
        EXPECT_EQ(palette.QueryError(), Palette::kErrorBlockSize);
        EXPECT_EQ(Entry(palette, 3), 3u | 252u << 8 | 21u << 16);
    }
}

TEST_F(PaletteTest, DisplayPixelBlockStaysTripletsBeforeTheDisplayFormatIsKnown) {
    std::vector<uint8_t> block(770, 0);
    block[0] = Palette::kFormatPixel16;
    block[2 + 3 * 5] = 200;
    // Undoes the fixture's setup, so the block's 16-bit format cannot be applied and the triplets
    // stay as they are. The value 200 sits at 2 + 3 * 5, the red byte of entry 5.
    ResetPixelFormat();
    Palette palette;
    ASSERT_EQ(palette.PaletteFromBlock("early", block.data(), block.size()), 0);
    EXPECT_EQ(palette.QueryFormat(), Palette::kFormatRGB);
    SetupPixelFormat(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(Entry(palette, 5), 200u);
}

TEST_F(PaletteTest, StandardSetsAndEffects) {
    Palette palette;
    palette.Black(0);
    EXPECT_EQ(Entry(palette, 0), 0u);
    EXPECT_EQ(Entry(palette, 255), 0xFFFFFFu);
    palette.Default16(0);
    EXPECT_EQ(Entry(palette, 6), 0xABu | 0x55u << 8);
    EXPECT_EQ(Entry(palette, 9), 0x55u | 0x55u << 8 | 0xFFu << 16);
    // Entries 16 to 31 hold a grey ramp in steps of 17: the seventh step is 119 (0x77) and the
    // fifteenth is 255.
    EXPECT_EQ(Entry(palette, 16 + 7), 0x777777u);
    EXPECT_EQ(Entry(palette, 31), 0xFFFFFFu);

    palette.SetRGB(40, 10, 20, 30, 0);
    palette.SetRGB(41, 1, 2, 3, 0);
    palette.Gradient(0, 40, 1, 255, 255, 255, 0, 0, 0); // one entry: nothing
    EXPECT_EQ(Entry(palette, 40), 10u | 20u << 8 | 30u << 16);
    // With two entries the gradient lands exactly on its start and end colours.
    palette.Gradient(0, 40, 2, 9, 8, 7, 200, 100, 50);
    EXPECT_EQ(Entry(palette, 40), 9u | 8u << 8 | 7u << 16);
    EXPECT_EQ(Entry(palette, 41), 200u | 100u << 8 | 50u << 16);

    palette.SetRGB(50, 200, 100, 0, 0);
    palette.Convert(Palette::kFormatPixel32);
    // Arguments two to four are percentage, first entry and count. Halving (200, 100, 0) gives
    // (100, 50, 0), and the palette is still in its 32-bit format afterwards.
    palette.Darken(0, 50, 50, 1);
    EXPECT_EQ(palette.QueryFormat(), Palette::kFormatPixel32);
    EXPECT_EQ(Entry(palette, 50), 100u | 50u << 8);
    palette.Lighten(0, 50, 50, 1);
    // Lightening moves each channel half of the way to 255 and drops the fraction: 100 + 77.5
    // gives 177, 50 + 102.5 gives 152, 0 + 127.5 gives 127.
    EXPECT_EQ(Entry(palette, 50), 177u | 152u << 8 | 127u << 16);
    palette.SetRGB(50, 90, 60, 30, 0);
    palette.Desaturate(0, 100, 50, 1);
    // 0x3C is 60, the mean of 90, 60 and 30.
    EXPECT_EQ(Entry(palette, 50), 0x3C3C3Cu);
    palette.SetRGB(50, 255, 255, 255, 0);
    palette.Colorize(0, 100, 255, 0, 0, 50, 1);
    // Even at 100 percent white does not turn into pure red; green and blue only fall to 252.
    EXPECT_EQ(Entry(palette, 50), 255u | 252u << 8 | 252u << 16);
}

TEST_F(PaletteTest, RangesPastTheLastEntryAreCut) {
    Palette palette;
    FillRamp(palette);
    // Percentages beyond 100 and runs beyond entry 255 must neither wrap a channel nor overrun.
    palette.Lighten(0, 300, 250, 100);
    EXPECT_EQ(Entry(palette, 255), 0xFFFFFFu);
    // Entry 249 lies just before the run and must keep its ramp colour.
    EXPECT_EQ(Entry(palette, 249), 249u | 6u << 8 | uint32_t(uint8_t(249 * 7)) << 16);
    palette.Darken(0, 300, 0, 1);
    EXPECT_EQ(Entry(palette, 0), 0u);

    uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    log_.Clear();
    // Four triplets from entry 254 on: two fit, the other two are dropped and the cut is logged.
    palette.SetValuesFromRaw8(rgb, 254, 4);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));
    EXPECT_EQ(Entry(palette, 254), 1u | 2u << 8 | 3u << 16);
    EXPECT_EQ(Entry(palette, 255), 4u | 5u << 8 | 6u << 16);
    // A start beyond the table must write nothing at all.
    palette.SetValuesFromRaw8(rgb, 300, 1);
    const uint16_t raw[2] = {uint16_t(31 << 11), uint16_t(31 << 1)};
    // The first value, full red in the 555 layout, goes to entry 255 and reads back as 31 * 8 =
    // 0xF8; the second, full blue, has no entry left.
    palette.SetValuesFromRaw16(raw, 255, 2);
    EXPECT_EQ(Entry(palette, 255), 0xF8u);
}

} // namespace
