#include "tools/fontgen/fontgen_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/library.h"
#include "engine/render/font.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"
#include "tools/fontgen/freetype_rasterizer.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontSpecs, LinesGiveNameSizeWeightColourShadowAndFace) {
    fontgen::FontSpec spec;
    std::string error;
    ASSERT_TRUE(fontgen::ParseFontSpec("GaraBW14B 14 700 F0E0D0 shadow DejaVu Serif", &spec, &error));
    EXPECT_EQ(spec.name, "GaraBW14B");
    EXPECT_EQ(spec.points, 14u);
    EXPECT_EQ(spec.weight, 700u);
    EXPECT_EQ(spec.red, 0xF0u);
    EXPECT_EQ(spec.green, 0xE0u);
    EXPECT_EQ(spec.blue, 0xD0u);
    EXPECT_TRUE(spec.shadow);
    EXPECT_EQ(spec.face, "DejaVu Serif");
    ASSERT_TRUE(fontgen::ParseFontSpec("# a comment", &spec, &error));
    EXPECT_TRUE(spec.name.empty());
    ASSERT_TRUE(fontgen::ParseFontSpec("   ", &spec, &error));
    EXPECT_TRUE(spec.name.empty());
    for (const char* bad :
         {"Arial10 10 400 FFFFFF -", "Arial10 10 400 FFFFF - DejaVu Sans", "Arial10 10 400 FFFFFG - DejaVu Sans",
          "Arial10 10 400 FFFFFF maybe DejaVu Sans", "Arial10 0 400 FFFFFF - DejaVu Sans",
          "ANameOfTwentyOrMoreChars 10 400 FFFFFF - DejaVu Sans", "Arial10 ten 400 FFFFFF - DejaVu Sans"})
        EXPECT_FALSE(fontgen::ParseFontSpec(bad, &spec, &error)) << bad;
}

class FontBuild : public ::testing::Test {
protected:
    FontBuild() : previous_(platform::GameFiles().Root()) {}
    ~FontBuild() override { platform::GameFiles().SetRoot(previous_); }

    TempDir dir_;
    ScopedLog log_;

private:
    std::filesystem::path previous_;
};

TEST_F(FontBuild, GeneratedBooksCarryTheirMetricsAndLoadAsFonts) {
    FreeTypeRasterizer rasterizer;
    std::ostringstream errors;
    const std::vector<fontgen::FontSpec> fonts = {
        {"Arial10", 10, 400, 255, 255, 255, false, "DejaVu Sans"},
        {"GaraBW14B", 14, 700, 255, 255, 255, true, "DejaVu Serif"},
    };
    const auto library = dir_ / "Fonts" / "Main.fnt";
    ASSERT_EQ(fontgen::BuildFonts(&rasterizer, (dir_ / "work").string(), library.string(), fonts, errors, true), 0)
        << errors.str();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "work/Font Gfx/DejaVu Sans/10 pt/400/Arial10-c.bmp"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "work/Font Gfx/DejaVu Serif/14 pt/700/GaraBW14B-a.bmp"));

    platform::GameFiles().SetRoot(dir_.Path());
    Library files;
    ASSERT_EQ(files.RegisterBlocks("Fonts\\*.fnt", SpriteManager::kBlockType), 0);
    SpriteManager sprites(&files, nullptr);
    FTDataManager manager;
    manager.SetSpriteManager(&sprites);
    ASSERT_EQ(FTDataManagerLoadFonts(&manager, "Fonts\\*.fnt"), 0);
    _FontDef arial, gara;
    ASSERT_EQ(manager.FindFont("Arial10", &arial), 0);
    ASSERT_EQ(manager.FindFont("GaraBW14B", &gara), 0);
    EXPECT_EQ(arial.height, 13) << "10 points at 96 dots per inch";
    EXPECT_EQ(gara.height, 19) << "14 points";
    EXPECT_GT(arial.baseline, 8);
    EXPECT_LT(arial.baseline, 13);
    EXPECT_EQ(arial.spacing, 0);
    EXPECT_GT(arial.fixedWidth, 2) << "the blank's advance";
    EXPECT_EQ(arial.flags, Font::kProportional) << "glyphs keep their own colours";
    Font font(&sprites);
    font.ActivateFont(&arial, 1);
    EXPECT_LT(font.QueryCharWidth('i'), font.QueryCharWidth('W'));
    EXPECT_EQ(font.QueryCharWidth(1), 0) << "control codes have no glyph";
}

// The golden picture was recorded from this generator and checked by hand against the font and
// generator rules: "Orvane v.1.04" reads left to right in proportional bold glyphs, yellow on
// black; the picture is 20 rows, the 16-row cell of 12 points at 96 dots per inch
// ((12 x 96 + 36) / 72) with the 2-pixel border ShowText leaves; the ink starts at column 2 and
// ends 4 columns before the right edge (the string's width plus the border). The facts the
// rules give are asserted below, so that a new recording cannot drift from them unseen.
TEST_F(FontBuild, ALineDrawnWithAGeneratedFontMatchesItsGoldenPicture) {
    FreeTypeRasterizer rasterizer;
    std::ostringstream errors;
    const auto library = dir_ / "Main.fnt";
    ASSERT_EQ(fontgen::BuildFonts(&rasterizer, (dir_ / "work").string(), library.string(),
                                  {{"Arial12B", 12, 700, 206, 198, 25, false, "DejaVu Sans"}}, errors),
              0)
        << errors.str();
    const auto picture = dir_ / "line.ppm";
    ASSERT_EQ(fontgen::ShowText(library.string(), "Arial12B", "Orvane v.1.04", picture.string(), errors), 0)
        << errors.str();
    const std::string drawn = ReadAll(picture);
    const std::string header = "P6\n116 20\n255\n";
    ASSERT_EQ(drawn.substr(0, header.size()), header) << "cell height 16 plus the border";
    // Fully covered ink is the font's colour (206, 198, 25) as the book's 5-5-5 pixels keep it,
    // widened from the 5-6-5 canvas: (206, 195, 24).
    size_t ink = 0;
    for (size_t at = header.size(); at + 3 <= drawn.size(); at += 3)
        ink += drawn.compare(at, 3, "\xCE\xC3\x18") == 0 ? 1 : 0;
    EXPECT_GT(ink, 100u);
    const std::filesystem::path golden = std::filesystem::path(FONTGEN_TESTDATA) / "arial12b_line.ppm";
    if (std::getenv("ORVANE_UPDATE_GOLDEN"))
        std::filesystem::copy_file(picture, golden, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(drawn, ReadAll(golden)) << "see " << picture << " against " << golden;
}

} // namespace
