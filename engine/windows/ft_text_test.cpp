/*
 * Lays out marked-up text with tiny test fonts and compares the pixels with pictures written as
 * strings, where a dot is background, '#' white, 'g' OV_GOLD and 'b' blue. The first fixture
 * drives FTText directly, the second a FTDisplayWindow joined to a scroll bar, and the last tests
 * a TextOverlay. Both fixtures set the font manager, colours and default font before a test gives
 * any text. Layout tests clear the canvas, draw and read back a rectangle, while click tests empty
 * the list of heard messages with TakeHeard first, so that they see only what their own click
 * caused.
 */
#include "engine/windows/ft_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/text_overlay.h"
#include "engine/windows/text_test_fixture.h"
#include "tests/support/scoped_log.h"

namespace {

using control_test::TakeHeard;
using Rows = std::vector<std::string>;

// Holds one FTText that draws straight on the canvas, without a window around it, so picture
// coordinates are text coordinates.
class FormattedText : public control_test::TextTest {
protected:
    FormattedText() {
        text_.SetDataManager(&fonts_);
        text_.SetDefaultColour("WHITE");
        text_.SetSelectColour("BLUE");
        text_.SetDefaultFont("Tiny10");
        text_.EnsureColourAndFont();
        // Glyphs of Tiny10 are 3 rows high, so a step of 4 leaves one empty row between lines:
        // line n starts at row 4 * n in the pictures.
        text_.SetLineStep(4);
    }
    // Draws the text from the top-left corner of the canvas (the baseline of the fonts is 3).
    Rows Layout(const char* markup, uint32_t options, int32_t width, int rows, int columns) {
        // A test may call Layout several times; without clearing, pixels of the text before would
        // stay in the next picture.
        canvas_.Clear(0);
        text_.SetText(markup, -1);
        // Drawing takes the y of the baseline, so y 3 puts the top glyph row on canvas row 0. A
        // line count of -1 sets no limit, and no lines are skipped.
        text_.Draw(0, 3, -1, 0, options, width, 100);
        return Picture(0, 0, columns, rows);
    }
    FTText text_;
};

// In the second picture two 'W' take 2 * (4 + 1) = 10 columns, exactly the width, so a line may be
// filled to its last column. The third would reach 15 and starts the next line, although there is
// no blank to break at.
TEST_F(FormattedText, WordWrapBreaksAtTheLastBlankAndLongWordsInside) {
    // Glyphs are 2 wide plus 1 of spacing, a blank 2 + 1: "ab cd" does not fit in 12.
    EXPECT_EQ(Layout("ab cd ef", FTText::kWordWrap, 12, 11, 12), (Rows{
                                                                     "##.##.......",
                                                                     "##.##.......",
                                                                     "##.##.......",
                                                                     "............",
                                                                     "##.##.......",
                                                                     "##.##.......",
                                                                     "##.##.......",
                                                                     "............",
                                                                     "##.##.......",
                                                                     "##.##.......",
                                                                     "##.##.......",
                                                                 }));
    // A word wider than the line breaks inside it ('W' is 4 wide).
    EXPECT_EQ(Layout("WWW", FTText::kWordWrap, 10, 7, 10), (Rows{
                                                               "####.####.",
                                                               "####.####.",
                                                               "####.####.",
                                                               "..........",
                                                               "####......",
                                                               "####......",
                                                               "####......",
                                                           }));
}

TEST_F(FormattedText, TagsSwitchColoursAndFontsMidLine) {
    // The blanks after OV_GOLD are not part of the name. The bold 'c' is 3 wide instead of 2 and
    // still gold, so a font change keeps the colour. The doubled '<' draws a single glyph, which
    // makes 'd', '<' and 'e' the last three.
    EXPECT_EQ(Layout("a<COLOR OV_GOLD   >b<BOLD>c</BOLD><DEFAULTCOLOR>d<<e", 0, 60, 1, 20),
              (Rows{"##.gg.ggg.##.##.##.."}));
    // A larger size shares the line's baseline: its taller glyphs reach further down.
    EXPECT_EQ(Layout("a<SIZE 12>b", 0, 60, 5, 6), (Rows{
                                                      "##.##.",
                                                      "##.##.",
                                                      "##.##.",
                                                      "...##.",
                                                      "...##.",
                                                  }));
}

TEST_F(FormattedText, TheLineBreakEscapeBreaksOnlyWrappedText) {
    // Row 4 is the top glyph row of a second line, one step of 4 down: painted when the escape
    // breaks the line, empty in the unwrapped case below.
    EXPECT_EQ(Layout("ab\\ncd", FTText::kWordWrap, 60, 5, 6)[4], "##.##.");
    EXPECT_EQ(Layout("ab\\ncd", 0, 60, 5, 12)[0], "##.##.##.##.");
    EXPECT_EQ(Layout("ab\\ncd", 0, 60, 5, 12)[4], "............");
    // Any other backslash is dropped and the character after it taken literally.
    EXPECT_EQ(Layout("\\<FONT Tiny10B>", 0, 60, 1, 6)[0], "##.##.");
}

// Each case must still draw something sensible: a broken tag either turns into plain glyphs or is
// passed over with the font and colour in force unchanged. Only tags that are recognised but name
// something missing are expected in the log.
TEST_F(FormattedText, BadMarkupLaysOutWithAFallbackAndALogLine) {
    struct Case {
        const char* markup;
        const char* row;    // first glyph row, or null to skip the picture
        const char* logged; // or null
    } cases[] = {
        {"<FOO>x", "##.##.##.##.##.##.", nullptr},          // not a tag: drawn as it stands
        {"a<FONT Nope>b", "##.##.", "unknown font"},        // the font in force stays
        {"a<COLOR NOPE>b", "##.##.", "unknown colour"},     // so does the colour
        {"a<COLOR OV_GOLD", "##.##.##.##.##.##.", nullptr}, // unclosed: plain characters
        {"a<SHADOWCOLOR RED>b", "##.##.", nullptr},         // the shadow colour does not recolour the text
        {"a<ITALIC>b", "##.##.", "no such font variant"},   {"", "......", nullptr},
    };
    for (const Case& c : cases) {
        // A fresh log for each case keeps a message of an earlier case from satisfying a later
        // one.
        testing_support::ScopedLog log;
        // The expected row sets the width of the picture, so a long text is compared by its first
        // glyphs only: "a<COLOR OV_GOLD" has 15 characters, of which six are checked.
        const Rows picture = Layout(c.markup, 0, 200, 1, static_cast<int>(std::strlen(c.row)));
        EXPECT_EQ(picture[0], c.row) << c.markup;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.markup;
        }
    }
    // The BOLD tag names the variant it missed.
    testing_support::ScopedLog log;
    text_.SetDefaultFont("Tiny12");
    // The constructor has already put Tiny10 in force, so the font is reset to make the new
    // default the one that the BOLD tag starts from.
    text_.ResetFont();
    Layout("<BOLD>a", 0, 60, 1, 3);
    EXPECT_TRUE(log.Contains("Font Tiny12B does not exist"));
}

// Widths of zero and below must still place one character on each line, or the walk would never
// move on. "\r\n" counts as one line end, while a lone "\r" or "\n" is one too, giving four lines
// for the mixed text. A line end at the very end opens no further line, so "x\n" is one line, and
// an empty text has none.
TEST_F(FormattedText, LineCountsAgreeWithTheLayoutAndNeverHang) {
    const struct {
        const char* markup;
        uint32_t options;
        int32_t width;
        int32_t lines;
    } cases[] = {
        {"ab cd ef", FTText::kWordWrap, 12, 3}, {"WWWWWWWWWW", FTText::kWordWrap, 10, 5}, // two 'W' to a line
        {"abc", FTText::kWordWrap, 0, 3}, // no width: one character a line
        {"abc", FTText::kWordWrap, -50, 3},     {"a\r\nb\rc\nd", 0, 60, 4},
        {"", FTText::kWordWrap, 60, 0},         {"x\n", 0, 60, 1},
    };
    for (const auto& c : cases) {
        text_.SetText(c.markup, -1);
        EXPECT_EQ(text_.CountLines(c.options, c.width), c.lines) << c.markup << " " << c.width;
    }
}

TEST_F(FormattedText, VerticalCentringStartsTwoLinesFourStepsDown) {
    // SetFlags adds to the flags already set, so tags stay enabled.
    text_.SetFlags(FTText::kCentredVertically);
    text_.SetMargins(0, 3);
    canvas_.Clear(0);
    text_.SetText("a\nb", -1);
    // Ten line steps high: (40 - 2 * 3 - 2 * 4) / 2 = 13, plus the margin of 3.
    text_.Draw(0, 3, 2, 0, 0, 60, 40);
    // The first glyph row is 13 + 3 = 16, four steps of 4. Reading row 15 as empty and row 16 as
    // painted pins the offset from both sides.
    EXPECT_EQ(Picture(0, 15, 2, 2), (Rows{"..", "##"}));
}

TEST_F(FormattedText, AppendedLinesPushOutTheOldestAndALongLineGrowsTheBuffer) {
    text_.SetText("", -1);
    // Each entry takes 6 characters with its "\r\n", so forty need 240, far more than the 128 of
    // the buffer. Old lines have to go while the size stays the same.
    for (int i = 0; i < 40; ++i)
        text_.AppendLine("line");
    EXPECT_EQ(text_.QueryBufferSize(), FTText::kInitialSize);
    EXPECT_LT(std::strlen(text_.QueryText()), FTText::kInitialSize);
    // The text must still start with a complete line, which shows that whole lines are dropped and
    // not just as many characters as are needed.
    EXPECT_EQ(std::string(text_.QueryText()).substr(0, 6), "line\r\n");
    // With its line end this takes 302 characters and cannot fit in 128 even once all older lines
    // are gone, so the buffer has to grow and the new line is left alone in it.
    const std::string wide(300, 'x');
    text_.AppendLine(wide.c_str());
    EXPECT_EQ(std::string(text_.QueryText()), wide + "\r\n");
}

class DisplayWindow : public control_test::TextTest {
protected:
    // The bar stands directly to the right of the window, at x 10 + 60 = 70, with the same height.
    // Both report to owner_, and the closing TakeHeard throws away whatever the setup itself sent.
    DisplayWindow() {
        window_.SetPosition(10, 10);
        window_.SetSize(60, 20); // five lines of 4
        window_.SetDataManager(&fonts_);
        window_.SetDefaultColour("WHITE");
        window_.QueryFTText()->SetSelectColour("BLUE");
        window_.SetDefaultFont("Tiny10");
        window_.SetNotifyWindow(&owner_);
        bar_.SetPosition(70, 10);
        bar_.SetSize(10, 20);
        window_.AttachScrollBar(&bar_);
        bar_.SetNotifyWindow(&owner_);
        TakeHeard();
    }
    // Each line ends in a line end, which adds no empty line after the last, so the text has
    // exactly `count` lines.
    static std::string Lines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "ab\n";
        return text;
    }
    FTDisplayWindow window_{&owner_, &sprites_, 12};
    MWinScrollBar bar_{&owner_, &sprites_, 13};
};

TEST_F(DisplayWindow, TheScrollBarShowsOnlyForTextsLongerThanTheWindow) {
    window_.SetText(Lines(12).c_str(), -1);
    EXPECT_EQ(window_.QueryLineHeight(), 4);
    EXPECT_EQ(window_.QueryVisibleLines(), 5u);
    EXPECT_FALSE(bar_.QueryHidden());
    // Twelve lines less the five visible leave seven positions to scroll to. Five lines fit
    // exactly, which is why the bar hides again below.
    EXPECT_EQ(bar_.QuerySlider()->QueryRange(), 7);
    window_.SetText(Lines(5).c_str(), -1);
    EXPECT_TRUE(bar_.QueryHidden());
}

TEST_F(DisplayWindow, ScrollingDrawsTheTextWholeLinesHigherWithinTheWindow) {
    window_.SetText("a\nbb\nccc\ndddd\nab", -1);
    window_.ScrollToLine(3);
    // Three lines of 4 pixels, negative because the text moves up. The text has no more lines than
    // the window shows, so this scroll goes further than is needed to see its end.
    EXPECT_EQ(window_.QueryScrollOffset(), -12);
    // The picture starts one pixel left of and above the window, so its first row and column also
    // show that nothing is drawn outside.
    Paint();
    // Line 3 ("dddd") is now the first, the lines above are clipped away.
    EXPECT_EQ(Picture(9, 9, 13, 6), (Rows{
                                        ".............",
                                        ".##.##.##.##.",
                                        ".##.##.##.##.",
                                        ".##.##.##.##.",
                                        ".............",
                                        ".##.##.......",
                                    }));
}

TEST_F(DisplayWindow, AClickOnALinkSendsItsValueAndOtherTextSendsNothing) {
    window_.SetText("ab <SELECT Planet 7>cd</SELECT> ef", -1);
    Paint();
    // "cd" is drawn in the select colour at x 9 to 13 of the window.
    EXPECT_EQ(Picture(19, 10, 5, 1), (Rows{"bb.bb"}));
    // With 3 pixels a glyph, "ab " ends at x 9 and the link covers "cd" behind it. So x 10 hits
    // 'c', x 1 hits 'a' and x 20 falls on 'e', past the link. At y 12 the click is three lines
    // down, below the only line of text.
    const struct {
        int16_t x, y;
        bool link;
    } clicks[] = {{10, 1, true}, {1, 1, false}, {20, 1, false}, {10, 12, false}};
    for (const auto& c : clicks) {
        TakeHeard();
        window_.SendMessage(MakeMessage(kEventLeftDown, 12), 0, MakePosition(c.x, c.y));
        const auto heard = TakeHeard();
        if (!c.link) {
            EXPECT_TRUE(heard.empty()) << c.x << "," << c.y;
            continue;
        }
        ASSERT_EQ(heard.size(), 1u) << c.x;
        // 12 is the id that window_ was made with; the rest of the message is not compared.
        EXPECT_EQ(heard[0].substr(0, 7), "8100 12");
    }
    // The value handed over is a copy that outlives the text.
    static std::string value;
    // The lambda captures nothing and can reach `value` because it is static. The text comes as an
    // address and a length, and its characters are copied during the call, so the comparison after
    // SetText reads the string filled here.
    owner_.SetMessageCallback([](void*, uint32_t, MWinValue p1, uint32_t p2) -> uint32_t {
        value.assign(reinterpret_cast<const char*>(p1), p2);
        return 1;
    });
    window_.SendMessage(MakeMessage(kEventLeftDown, 12), 0, MakePosition(10, 1));
    window_.SetText("something else entirely", -1);
    EXPECT_EQ(value, "Planet 7");
}

// Without a font manager the line height is 0, so the visible lines and the hit position must come
// out as 0 without dividing by that height. A window with fonts but an empty text has no line that
// a click could land on.
TEST_F(DisplayWindow, EmptyTextsAndMissingFontsHaveNoLinesAndDivideByNothing) {
    FTDisplayWindow bare(&owner_, &sprites_, 14);
    bare.SetSize(40, 20);
    bare.SetText(nullptr, -1); // no font manager at all
    EXPECT_EQ(bare.QueryLineHeight(), 0);
    EXPECT_EQ(bare.QueryVisibleLines(), 0u);
    EXPECT_EQ(bare.HitTest(5, 5), 0u);
    // Scrolling and painting have no result to check here; they only have to return.
    bare.ScrollToLine(4);
    Paint();
    window_.SetText("", -1);
    EXPECT_EQ(window_.QueryLineCount(), 0);
    TakeHeard();
    window_.SendMessage(MakeMessage(kEventLeftDown, 12), 0, MakePosition(3, 3));
    EXPECT_EQ(TakeHeard(), std::vector<std::string>{});
}

TEST(TextOverlay, TheOldestLineGoesEveryFiftyTicks) {
    TextOverlay overlay;
    overlay.AppendLine("one");
    overlay.AppendLine("two");
    for (int i = 0; i < 49; ++i)
        overlay.Tick();
    EXPECT_EQ(std::string(overlay.QueryFTText()->QueryText()), "one\r\ntwo\r\n");
    // The fiftieth tick removes "one" and nothing more. The count then starts again, so "two"
    // lasts for another fifty.
    overlay.Tick();
    EXPECT_EQ(std::string(overlay.QueryFTText()->QueryText()), "two\r\n");
    for (int i = 0; i < 50; ++i)
        overlay.Tick();
    EXPECT_EQ(std::string(overlay.QueryFTText()->QueryText()), "");
}

// The fixture is used for its fonts and canvas; its window takes no part.
TEST_F(DisplayWindow, TheOverlayWrapsAtTheCanvasWidthLessTwenty) {
    TextOverlay overlay;
    overlay.SetDataManager(&fonts_);
    overlay.QueryFTText()->SetDefaultColour("OV_GOLD");
    overlay.QueryFTText()->SetDefaultFont("Tiny10");
    // The canvas is 200 wide: 180 for the text, 60 glyphs of 3.
    std::string words;
    // Twenty words of 5 glyphs are 100 glyphs or 300 pixels, more than the 180 available, so the
    // text must wrap at least once.
    for (int i = 0; i < 20; ++i)
        words += "abcd ";
    canvas_.Clear(0);
    overlay.SetText(words.c_str());
    overlay.Draw(&canvas_);
    EXPECT_EQ(Picture(10, 7, 3, 1), (Rows{"gg."}));  // first line at y 10 - baseline 3
    EXPECT_EQ(Picture(10, 11, 3, 1), (Rows{"gg."})); // a second line, one line height down
}

} // namespace
