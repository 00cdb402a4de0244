/*
 * Runs the font strip generator against a fake rasterizer that returns one known little box, so
 * cell positions, file names and pixel values can be worked out by hand. The fixture points the
 * game's file root at a temporary folder for the length of a test and puts the old root back
 * afterwards. A test sets the font, then the colour, then generates, and reads the outcome from
 * the helper, the log and the BMP bytes on disk.
 */
#include "engine/render/gdi_font_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

// Every glyph: a 3 x 2 box, full coverage but for a half-covered last pixel, one row below the
// cell top and one column into the advance; 'N' puts its first full pixel at (5, 3) of its cell.
class BoxRasterizer : public GlyphRasterizer {
public:
    bool SelectFace(const char* faceName, int32_t cellHeight, int32_t weight) override {
        // The request is recorded even for the face that is refused, so a test can read back the
        // size and weight the helper asked for.
        cellHeight_ = cellHeight;
        weight_ = weight;
        return std::string(faceName) != "Missing";
    }
    // The second value is the cell height less 3: a 16-pixel cell gives 13, the baseline the first
    // test looks for in the log.
    GlyphFaceMetrics QueryMetrics() const override { return {cellHeight_, cellHeight_ - 3, 3}; }
    int32_t QueryAdvance(uint8_t) override { return 10; }
    bool RenderGlyph(uint8_t code, GlyphCoverage* out) override {
        // The advance box starts at 16 - 5 = 11 in the cell.
        out->left = code == 'N' ? 5 - 11 : 1;
        // For 'N' the left offset is -6, which from column 11 lands on column 5; the other glyphs
        // land on column 12.
        out->top = code == 'N' ? 3 : 1;
        out->width = 3;
        out->height = 2;
        // Coverage runs row by row, so the 128 at index 5 belongs to column 2 of the second row.
        out->coverage = {255, 255, 255, 255, 255, 128};
        return true;
    }
    int32_t cellHeight_ = 0;
    int32_t weight_ = 0;
};

class GDIFontHelperTest : public ::testing::Test {
protected:
    GDIFontHelperTest() : previous_(platform::GameFiles().Root()) { platform::GameFiles().SetRoot(dir_.Path()); }
    // The destructor body runs before the members go, so the file root has left the temporary
    // folder by the time dir_ is destroyed.
    ~GDIFontHelperTest() override { platform::GameFiles().SetRoot(previous_); }

    std::vector<uint8_t> ReadFile(const std::string& name) const {
        // A file that cannot be opened gives an empty vector, which the size check in the test
        // stops before a pixel is indexed.
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // 0x00BBGGRR of pixel (x, y) of a 32-bit BMP strip of 8160 x 32.
    static uint32_t BmpPixel(const std::vector<uint8_t>& bmp, int x, int y) {
        // BMP rows are stored bottom up after 54 header bytes, so row 1 of the picture is stored
        // row 30.
        const size_t at = 54 + (static_cast<size_t>(31 - y) * 8160 + x) * 4;
        // The file holds blue first; the bytes are swapped to match the strip's order with red
        // lowest.
        return bmp[at + 2] | bmp[at + 1] << 8 | bmp[at] << 16;
    }

    TempDir dir_;
    ScopedLog log_;
    BoxRasterizer rasterizer_;

private:
    std::filesystem::path previous_;
};

TEST_F(GDIFontHelperTest, AFaceAtTwelvePointsGoesIntoItsFolderTreeUnderItsColourDigits) {
    GDIFontHelper helper(&rasterizer_);
    // 255 cells of 32 pixels make 8160, and the strip has this size before a font is set.
    EXPECT_EQ(helper.QueryStripWidth(), 8160);
    EXPECT_EQ(helper.QueryStripHeight(), 32);
    ASSERT_TRUE(helper.SetFont("Arial", 12, 700));
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(helper.QueryCellHeight(), 16);
    EXPECT_EQ(rasterizer_.cellHeight_, 16);
    EXPECT_EQ(rasterizer_.weight_, 700);
    EXPECT_TRUE(log_.Contains("Baseline for font Arial: 13")) << log_.Text();
    helper.SetColour(255, 255, 255, nullptr);
    helper.Generate();
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "Font Gfx" / "Arial" / "12 pt" / "700"));
    EXPECT_EQ(helper.QueryFolder(), "Font Gfx/Arial/12 pt/700");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Font Gfx/Arial/12 pt/700/255255255-c.bmp"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Font Gfx/Arial/12 pt/700/255255255-a.bmp"));
    EXPECT_EQ(helper.QueryText().size(), 255u) << "codes 1-255";

    helper.SetColour(255, 128, 0, nullptr);
    // Each component takes three digits, so 0 becomes 000.
    EXPECT_EQ(helper.QueryColourName(), "255128000");
    helper.SetColour(1, 2, 3, "Gold");
    helper.Generate();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Font Gfx/Arial/12 pt/700/Gold-c.bmp"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Font Gfx/Arial/12 pt/700/Gold-a.bmp"));
}

TEST_F(GDIFontHelperTest, TheHotSpotIsTheFirstFullPixelOfTheN) {
    GDIFontHelper helper(&rasterizer_);
    ASSERT_TRUE(helper.SetFont("Arial", 12, 400));
    helper.SetColour(200, 100, 50, "Sand");
    helper.Generate();
    EXPECT_EQ(helper.QueryHotSpotX(), 5);
    EXPECT_EQ(helper.QueryHotSpotY(), 3);
    EXPECT_TRUE(log_.Contains("Hotspot for Font Gfx/Arial/12 pt/400 Sand is 5 3")) << log_.Text();

    // A face that cannot be had leaves the strip black: no hot spot, nothing logged.
    GDIFontHelper none(&rasterizer_);
    // The first helper has already logged a hot spot line, which would spoil the check below.
    log_.Clear();
    EXPECT_FALSE(none.SetFont("Missing", 12, 400));
    none.SetColour(200, 100, 50, "Sand");
    none.Generate();
    EXPECT_EQ(none.QueryHotSpotX(), 0);
    EXPECT_FALSE(log_.Contains("Hotspot"));
}

TEST_F(GDIFontHelperTest, TheAlphaFileHoldsTheWhitePassAlone) {
    GDIFontHelper helper(&rasterizer_);
    ASSERT_TRUE(helper.SetFont("Arial", 10, 400));
    helper.SetColour(255, 0, 0, "Red");
    helper.Generate();
    const auto colour = ReadFile(helper.ColourFile());
    const auto alpha = ReadFile(helper.AlphaFile());
    ASSERT_EQ(colour.size(), 54u + 8160u * 32u * 4u);
    ASSERT_EQ(alpha.size(), colour.size());
    EXPECT_EQ(colour[0], 'B');
    EXPECT_EQ(colour[10], 54) << "pixels right after the headers";
    // Glyph 'a' (code 97): its box at 97 * 32 + 11 + 1, rows 1-2; the last pixel half covered.
    const int x = 97 * 32 + 12;
    EXPECT_EQ(BmpPixel(colour, x, 1), 0x0000FFu);
    // Half coverage of full red: 255 * 128 / 255 = 0x80.
    EXPECT_EQ(BmpPixel(colour, x + 2, 2), 0x000080u);
    EXPECT_EQ(BmpPixel(alpha, x, 1), 0xFFFFFFu);
    EXPECT_EQ(BmpPixel(alpha, x + 2, 2), 0x808080u) << "no red left from the colour pass";
    EXPECT_EQ(BmpPixel(alpha, x - 1, 1), 0u);
    // The strip still holds the white pass after Generate, so the colour pass must be drawn and
    // saved first.
    EXPECT_EQ(helper.QueryPixel(x + 2, 2), 0x808080u);
}

} // namespace
