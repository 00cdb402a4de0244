#include "engine/render/text_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/font.h"
#include "engine/render/font_test_books.h"
#include "engine/sprites/sprite_manager.h"

namespace {

TEST(TextFit, ATooWideTextKeepsTheLongestHeadThatFitsWithTheDots) {
    SpriteManager sprites;
    // 'a' 5, 'b' 7, 'c' 12 wide and '.' 2, a blank 3, each followed by one pixel of spacing.
    const auto block = font_test::GlyphBlock(font_test::StandardGlyphs({{'.', {2, 9, 0, 0, 0x21}}}), false);
    uint16_t book = 0;
    ASSERT_EQ(sprites.LoadBook("Glyphs", block.data(), uint32_t(block.size()), &book), 0);
    Font font(&sprites);
    const _FontDef def{book, 3, 10, 1, 0, Font::kProportional, 7};
    font.ActivateFont(&def, 1);
    ASSERT_EQ(TextWidth(font, "abc"), 27);
    ASSERT_EQ(TextWidth(font, "..."), 9);
    const struct {
        const char* text;
        int width;
        const char* fitted;
        bool cut;
    } cases[] = {
        {"abc", 27, "abc", false},
        {"abc", 40, "abc", false},
        {"abcabc", 40, "abc...", true},   // 31 pixels before the dots: "abc" and not its next 'a'
        {"ab ccc", 30, "ab...", true},    // no blank before the dots
        {"cab", 20, "...", true},         // not even the first letter fits beside the dots
        {"abc", 5, "", true},             // nor the dots themselves
        {"", 0, "", false},
    };
    for (const auto& c : cases) {
        std::string fitted;
        EXPECT_EQ(FitTextToWidth(font, c.text, c.width, &fitted), c.cut) << c.text << " in " << c.width;
        EXPECT_EQ(fitted, c.fitted) << c.text << " in " << c.width;
        EXPECT_LE(TextWidth(font, fitted.c_str()), c.width);
    }
}

} // namespace
