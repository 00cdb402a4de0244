/*
 * Draws glyphs of known size and value into small canvases and checks Font's metrics, pen movement
 * and drawing modes against exact pixels. The fixture loads a generated sprite book and builds
 * font definitions that refer to it, so LoadBook has to run before Def. A test then ties a Font to
 * the sprite manager, and to a canvas if it draws, activates a definition and reads the result
 * back through Raw or Row. Glyph values such as 0x11 for 'a' identify which sprite reached a
 * pixel.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/canvas.h"
#include "engine/render/font_test_books.h"
#include "engine/sprites/sprite_manager.h"
#include "tests/support/scoped_log.h"

namespace {

using font_test::Glyph;
using testing_support::ScopedLog;

// An 8-bit canvas stores one byte per pixel. A 16-bit one stores two, low byte first.
uint32_t Raw(const Canvas& canvas, int x, int y) {
    const uint8_t* row = canvas.QueryRowAddress(y);
    return canvas.QueryDepth() == 8 ? row[x] : static_cast<uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
}

// The columns of row `y` holding `value`, as a string of '#' and '.'.
std::string Row(const Canvas& canvas, int y, uint32_t value, int from, int to) {
    std::string row;
    for (int x = from; x < to; ++x)
        row += Raw(canvas, x, y) == value ? '#' : '.';
    return row;
}

// Keeps one sprite manager and one book per test, and captures the log for the whole test.
class FontTest : public ::testing::Test {
protected:
    void LoadBook(bool indexed, const std::map<uint16_t, Glyph>& extra = {}, uint32_t bookFlags = 0) {
        const auto block = font_test::GlyphBlock(font_test::StandardGlyphs(extra), indexed, bookFlags);
        // On failure the ASSERT ends only this helper. book_ is filled in here, which is why
        // definitions made earlier would still carry 0xFFFF.
        ASSERT_EQ(sprites_.LoadBook("Glyphs", block.data(), static_cast<uint32_t>(block.size()), &book_), 0);
    }
    // The fixed width of 3, height of 10 and baseline of 7 differ from each other, so a test that
    // reads back the wrong field fails.
    _FontDef Def(uint32_t flags, int16_t spacing = 1) const { return {book_, 3, 10, spacing, 0, flags, 7}; }

    ScopedLog log_;
    SpriteManager sprites_;
    uint16_t book_ = 0xFFFF;
};

TEST_F(FontTest, WidthsComeFromTheBookAndBlanksTakeTheFixedWidth) {
    LoadBook(false);
    Font font(&sprites_);
    const _FontDef def = Def(Font::kProportional);
    font.ActivateFont(&def, 1);
    EXPECT_TRUE(font.IsActive());
    EXPECT_EQ(font.QueryCharWidth('a'), 5);
    EXPECT_EQ(font.QueryCharWidth('b'), 7);
    EXPECT_EQ(font.QueryCharWidth(' '), 3);
    EXPECT_EQ(font.QueryCharWidth(0), 3);
    EXPECT_EQ(font.QueryCharWidth(0x8000 | 'b'), 7) << "bit 15 set: modulo 256";
    EXPECT_EQ(font.QueryCharWidth('z'), 0) << "an empty slot";
    // (5 + 1) + (7 + 1) = 14: the spacing of 1 follows the last character as well.
    EXPECT_EQ(font.QueryStringWidth("ab", 2), 14);
    EXPECT_EQ(font.QueryStringWidth("ab", 1), 6);
    EXPECT_EQ(font.QueryStringWidth("ab", 40), 14) << "the width ends at the terminator";
    EXPECT_EQ(font.QueryCharHeight('a'), 9);
    EXPECT_EQ(font.QueryCharHeight(' '), 10) << "blanks take glyph 127";
    EXPECT_EQ(font.QueryCharHeight(0x8000 | 'a'), 9);
    // The low byte of 0x7F61 is 0x61, the code of 'a', so the height is that of 'a'.
    EXPECT_EQ(font.QueryCharHeight(0x7F61), 9) << "every code is masked to the tables";
    EXPECT_EQ(font.QueryCharHeightCalc(0), 10);
    EXPECT_EQ(font.QuerySpacing(), 1);
    EXPECT_EQ(font.QueryBaseline(), 7);

    const _FontDef fixed = Def(Font::kFixedWidth);
    font.ActivateFont(&fixed, 1);
    // 'c' has a wider glyph of its own, but a fixed-width font ignores it and takes the 3 from the
    // definition.
    EXPECT_EQ(font.QueryCharWidth('c'), 3);
    const _FontDef neither = Def(0);
    font.ActivateFont(&neither, 1);
    // With neither width flag set, a character that is not blank has no advance.
    EXPECT_EQ(font.QueryCharWidth('c'), 0);

    _FontDef back;
    font.QueryFont(&back);
    EXPECT_EQ(back.flags, 0u) << "the active bit is not handed out";
    EXPECT_EQ(back.book, book_);
}

TEST_F(FontTest, ActivatingTheSameDefinitionAgainKeepsTheMetrics) {
    LoadBook(false);
    Font font(&sprites_);
    const _FontDef def = Def(Font::kProportional);
    font.ActivateFont(&def, 0);
    // The tables start at zero and nothing has filled them yet. That makes the 0 a marker for the
    // rest of the test: it stays as long as activation returns early.
    EXPECT_EQ(font.QueryCharWidth('a'), 0) << "metrics not asked for";
    font.ActivateFont(&def, 1);
    EXPECT_EQ(font.QueryCharWidth('a'), 0) << "the same definition: nothing happens";
    _FontDef other = def;
    other.baseline = 99; // not compared
    font.ActivateFont(&other, 1);
    EXPECT_EQ(font.QueryCharWidth('a'), 0);
    // Spacing is one of the compared fields, so this change makes the activation go through and
    // load the widths.
    other.spacing = 2;
    font.ActivateFont(&other, 1);
    EXPECT_EQ(font.QueryCharWidth('a'), 5);

    Font unbound;
    unbound.ActivateFont(&def, 1);
    EXPECT_FALSE(unbound.IsActive()) << "nothing without a sprite manager";
}

TEST_F(FontTest, StringsDrawAtTheHotSpotsWithTabStopsAndClipping) {
    // The glyph fields are width, height, hot spot x and y, and pixel value.
    LoadBook(false, {{'a', {5, 9, 0, 2, 0x11}}});
    Canvas canvas(200, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Font font(&sprites_);
    font.AssociateCanvas(&canvas);
    // Associating the font's canvas also passes it on to the sprite manager, which does the
    // drawing.
    EXPECT_EQ(sprites_.QueryCanvas(), &canvas);
    _FontDef def = Def(Font::kProportional);
    def.offsetY = 3;

    canvas.FillValue(0);
    font.PutString(10, 2, "ab", 50);
    EXPECT_EQ(Raw(canvas, 10, 2), 0u) << "nothing drawn while inactive";
    font.ActivateFont(&def, 1);

    // 'a' has its hot spot two rows down: its top row lands on y + offset - 2.
    font.PutString(10, 2, "a b", 50);
    // The top row is 2 + 3 - 2 = 3. Row starts at column 8, so the two leading dots put the glyph
    // at x 10.
    EXPECT_EQ(Row(canvas, 3, 0x11, 8, 28), "..#####.............");
    // 'b' starts at 10 + 6 + 4 = 20, twelve columns into the string, and has no vertical hot spot,
    // so its top row is 2 + 3 = 5.
    EXPECT_EQ(Row(canvas, 5, 0x42, 8, 28), "............#######.") << "a 5 + 1, space 3 + 1";
    EXPECT_EQ(Raw(canvas, 10, 2), 0u);

    // Tab stops are counted from the string's start: 'c' moves the pen to +13, the tab to +50,
    // 'w' to +100 and the next tab to +150.
    canvas.FillValue(0);
    // The tab code is written as an octal escape on purpose: a hexadecimal one would take the
    // following 'a' as another digit. 'w' is 49 wide, so with spacing the pen lands exactly on
    // 100, and the tab there must still move on to 150.
    font.PutString(0, 5, "c\1w\1a", 50);
    EXPECT_EQ(Raw(canvas, 49, 8), 0u);
    EXPECT_EQ(Raw(canvas, 50, 8), 0x44u);
    EXPECT_EQ(Raw(canvas, 98, 8), 0x44u);
    EXPECT_EQ(Raw(canvas, 150, 6), 0x11u);
    EXPECT_EQ(Raw(canvas, 149, 6), 0u);

    {
        // A log of its own, so the assertion text found here comes from this call.
        ScopedLog log;
        canvas.FillValue(0);
        font.PutString(0, 5, "\1a", 0);
        EXPECT_TRUE(log.Contains("ASSERT ERROR")) << "tab width 0";
        EXPECT_EQ(Raw(canvas, 1, 6), 0x11u) << "taken as 1";
    }

    // Clipped: 'a' (6) is drawn, 'b' would reach 13, not below 12.
    canvas.FillValue(0);
    EXPECT_EQ(font.PutClippedString(0, 5, 12, "ab"), 6);
    // Column 6 is where 'b' would have begun, and row 8 is its top row.
    EXPECT_EQ(Raw(canvas, 6, 8), 0u);
    // The limit is tested without the last spacing: 6 + 7 = 13 is below 14, so 'b' is drawn and
    // the returned width, spacing included, equals the limit.
    EXPECT_EQ(font.PutClippedString(0, 5, 14, "ab"), 14);
    // 'a' alone already reaches 5, and reaching the limit is enough to stop. The pixel checked
    // next is left from the calls before, as the canvas was not cleared.
    EXPECT_EQ(font.PutClippedString(0, 5, 5, "ab"), 0);
    EXPECT_EQ(Raw(canvas, 0, 6), 0x11u);
}

TEST_F(FontTest, ColouredGlyphsTakeTheCanvasColourAndShadowsComeFirst) {
    LoadBook(true);
    Canvas canvas(40, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    canvas.FillValue(0);
    Font font(&sprites_);
    font.AssociateCanvas(&canvas);
    const _FontDef def = Def(Font::kProportional | Font::kColored);
    font.ActivateFont(&def, 1);
    font.PutShadowString(2, 2, "a", 200, 100, &canvas, 50);
    // The text covers columns 2 to 6 of rows 2 to 10, and the shadow columns 3 to 7 of rows 3 to
    // 11. Only row 11 and column 7 show the shadow uncovered.
    EXPECT_EQ(Row(canvas, 2, 200, 0, 10), "..#####...");
    EXPECT_EQ(Row(canvas, 11, 100, 0, 10), "...#####..") << "the shadow's bottom row, one down and right";
    EXPECT_EQ(Raw(canvas, 7, 5), 100u);

    canvas.FillValue(0);
    font.PutClippedShadowString(2, 2, 12, "ab", 201, 101, &canvas);
    EXPECT_EQ(Raw(canvas, 2, 2), 201u);
    // The shadow of 'b' would start at 3 + 6 = 9, so this column shows that the shadow pass is
    // clipped as well.
    EXPECT_EQ(Raw(canvas, 9, 5), 0u) << "'b' is clipped away";

    const _FontDef plain = Def(Font::kProportional);
    font.ActivateFont(&plain, 1);
    canvas.FillValue(0);
    font.PutString(0, 0, "a", 50);
    // The canvas colour is still 201 from the call before, yet it has no effect without kColored.
    EXPECT_EQ(Raw(canvas, 0, 0), 0x11u) << "the glyph's own colours";
}

TEST_F(FontTest, OverlayGlyphsDrawOverEachGlyphWithoutTheHotSpot) {
    LoadBook(false, {{'a', {5, 9, 2, 0, 0x11}}, {256 + 'a', {2, 2, 1, 1, 0x57}}});
    Canvas canvas(40, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.FillValue(0);
    Font font(&sprites_);
    font.AssociateCanvas(&canvas);
    const _FontDef def = Def(Font::kProportional | Font::kOverlay);
    font.ActivateFont(&def, 1);
    int32_t advance = 0;
    font.PutCharacter(10, 4, 'a', &advance);
    // The advance is the glyph's width alone; the spacing of 1 is left to the string methods.
    EXPECT_EQ(advance, 5);
    // The hot spot x of 2 moves 'a' left to column 8, while the 2 x 2 overlay begins at column 10.
    // With its own hot spot of (1, 1) applied, it would have begun at column 9 and row 3.
    EXPECT_EQ(Row(canvas, 4, 0x11, 6, 16), "..##..#...");
    EXPECT_EQ(Row(canvas, 6, 0x11, 6, 16), "..#####...");
    EXPECT_EQ(Row(canvas, 4, 0x57, 6, 16), "....##....") << "the overlay's top-left at the point";
    EXPECT_EQ(Row(canvas, 5, 0x57, 6, 16), "....##....");

    // The advance of a space is still reported, although both the glyph and its overlay are
    // skipped.
    canvas.FillValue(0);
    font.PutCharacter(10, 4, ' ', &advance);
    EXPECT_EQ(advance, 3);
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(Raw(canvas, x, 4), 0u) << "a space draws nothing";
}

// A code of bit 15 draws the glyph of its low byte; a code above 255 without it draws its own
// slot, while its advance comes from the low byte's entry of the 256-entry width table.
TEST_F(FontTest, CodesAbove255DrawTheirOwnSlotUnlessBit15IsSet) {
    LoadBook(false, {{'a', {5, 9, 2, 0, 0x11}}, {256 + 'a', {2, 2, 1, 1, 0x57}}});
    Canvas canvas(40, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Font font(&sprites_);
    font.AssociateCanvas(&canvas);
    const _FontDef def = Def(Font::kProportional);
    font.ActivateFont(&def, 1);
    // Slots 'a' and 256 + 'a' have different values, so the colour tells which one was drawn. In
    // the third case bit 15 is set, so the 256 is cut off and plain 'a' appears.
    struct Case {
        uint16_t code;
        uint32_t colour; // of the slot drawn
    } cases[] = {{'a', 0x11}, {0x8000 | 'a', 0x11}, {0x8000 | (256 + 'a'), 0x11}, {256 + 'a', 0x57}};
    for (const Case& c : cases) {
        canvas.FillValue(0);
        int32_t advance = 0;
        font.PutCharacter(10, 4, c.code, &advance);
        // Slot 256 + 'a' is only 2 wide, so an advance of 5 shows that the width came from the
        // entry of 'a'.
        EXPECT_EQ(advance, 5) << c.code;
        // Counting over the whole canvas keeps the check independent of the two glyphs' different
        // sizes and hot spots.
        int drawn = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                drawn += Raw(canvas, x, y) == c.colour ? 1 : 0;
        EXPECT_GT(drawn, 0) << "code " << c.code << " draws slot of colour " << c.colour;
    }
}

} // namespace
