#include "engine/graphics/pixel_format.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_log.h"

namespace {

class PixelFormatTest : public ::testing::Test {
protected:
    void TearDown() override { SetupPixelFormat(0xF800, 0x07E0, 0x001F); }
    testing_support::ScopedLog log_;
};

struct FormatCase {
    uint32_t red, green, blue;
    uint16_t widths[3], shifts[3];
    uint16_t halfMask, lowMask, unusedMask;
    uint32_t packedA, packedB;
    const char* logLine;
};

TEST_F(PixelFormatTest, DerivesMasksAndShiftsFromTheDisplayMasks) {
    const FormatCase cases[] = {
        {0xF800,
         0x07E0,
         0x001F,
         {5, 6, 5},
         {11, 6, 0},
         0x7BCF,
         0x0841,
         0x0020,
         0x060005,
         0x02080D,
         "RGB in format 5:6:5, Masks reported as f800:7e0:1f"},
        {0x7C00,
         0x03E0,
         0x001F,
         {5, 5, 5},
         {10, 5, 0},
         0x3DEF,
         0x0421,
         0x8000,
         0x050006,
         0x03080E,
         "RGB in format 5:5:5, Masks reported as 7c00:3e0:1f"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.logLine);
        log_.Clear();
        SetupPixelFormat(c.red, c.green, c.blue);
        const PixelFormat& f = DisplayPixelFormat();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f.width[i], c.widths[i]);
            EXPECT_EQ(f.shift[i], c.shifts[i]);
            EXPECT_EQ(f.mask5[i], 31u << c.shifts[i]);
        }
        EXPECT_EQ(f.halfMask, c.halfMask);
        EXPECT_EQ(f.lowMask, c.lowMask);
        EXPECT_EQ(f.unusedMask, c.unusedMask);
        EXPECT_EQ(f.packedShiftA, c.packedA);
        EXPECT_EQ(f.packedShiftB, c.packedB);
        EXPECT_TRUE(log_.Contains(c.logLine)) << log_.Text();
    }
}

TEST_F(PixelFormatTest, ConversionsKeepFiveBitsOfEveryChannel) {
    SetupPixelFormat(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(RGBToPixel16(0xFFFFFF), 0xFFDF); // the lowest green bit stays 0
    EXPECT_EQ(Pixel16ToRGB(0xFFDF), 0xF8F8F8u);
    EXPECT_EQ(RGBToPixel16(0x0000FF), 0xF800); // red is the low byte of 0xBBGGRR
    EXPECT_EQ(RGBToPixel16(0x00FF00), 0x07C0);
    EXPECT_EQ(RGBToPixel16(0xFF0000), 0x001F);
    EXPECT_EQ(Pixel16ToRGB(0xFFFF), 0xF8F8F8u);

    SetupPixelFormat(0x7C00, 0x03E0, 0x001F);
    EXPECT_EQ(RGBToPixel16(0xFFFFFF), 0x7FFF);
    EXPECT_EQ(RGBToPixel16(0x0000FF), 0x7C00);
    EXPECT_EQ(Pixel16ToRGB(0x7FFF), 0xF8F8F8u);
}

TEST_F(PixelFormatTest, ConversionsUseTheGameFormatUntilADisplayGivesOne) {
    ResetPixelFormat();
    EXPECT_FALSE(DisplayPixelFormat().IsDerived());
    EXPECT_EQ(RGBToPixel16(0xFFFFFF), 0xFFDF);
    EXPECT_EQ(Pixel16ToRGB(0xF800), 0x0000F8u);
    EXPECT_EQ(ActivePixelFormat().halfMask, 0x7BCF);
}

TEST(SplitColor555, ReturnsTheThreeFields) {
    int r = -1, g = -1, b = -1;
    SplitColor555(uint16_t(31 << 11 | 7 << 6 | 1 << 1), &r, &g, &b);
    EXPECT_EQ(r, 31);
    EXPECT_EQ(g, 7);
    EXPECT_EQ(b, 1);
}

} // namespace
