/*
 * Checks labels, buttons, text entries, list boxes and gauges in two ways: by painting them on the
 * fixture's canvas and comparing pixels drawn as characters, and by sending them messages and
 * reading the notices their notify window hears. A notice reads as code, control ID and two
 * parameters, and TakeHeard empties the list, so tests call it to drop notices from earlier steps.
 * The expected pictures rest on the test font Tiny10, whose glyphs take three pixels: two lit and
 * one blank.
 */
#include <gtest/gtest.h>

#include "engine/core/mem_manager.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_gauge.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/mwin_text_label.h"
#include "engine/windows/text_cut_log.h"
#include "engine/windows/text_test_fixture.h"
#include "tests/support/scoped_log.h"

namespace {

using control_test::TakeHeard;
using Rows = std::vector<std::string>;
using Strings = std::vector<std::string>;

// Adds the memory pool that labels, entries and lists are given. The fixtures derived from this
// one hold their control as a member, so it is built after the pool and destroyed before it.
class TextControls : public control_test::TextTest {
protected:
    MemManager pool_{"ControlTests"};
};

TEST_F(TextControls, LabelsAlignTheirTextBetweenTheMargins) {
    MWinTextLabel label(&owner_, &pool_, &sprites_, 3, 0);
    label.SetPosition(0, 0);
    label.SetSize(40, 8); // baseline offset 2: glyphs placed at 8 - 2 - 3 = 3
    label.SetFontByName("Tiny10");
    label.SetRGBColours(1);
    label.SetBackColour(0);
    label.SetForeColour(0xFFFFFF);
    // With margins of 4 in a width of 40, "ab" is 6 wide: right-aligned it starts at 40 - 4 - 6 =
    // 30, centred at (40 - 6) / 2 = 17.
    const struct {
        uint32_t flags;
        const char* text;
        const char* row;
    } cases[] = {
        {0, "ab", "....##.##..............................."},
        {MWinTextLabel::kRightAligned, "ab", "..............................##.##....."}, // ends 4 before the edge
        {MWinTextLabel::kCentred, "ab", ".................##.##.................."},
        // 32 pixels between the margins: too long a text is cut to seven glyphs and three dots.
        {0, "abcdefghijklmn", nullptr},
    };
    // The row expected for the cut text: 4 blank, ten cells of 3, then 6 blank, 40 in all.
    // Fourteen glyphs would need 42 pixels but 32 are free, which holds ten cells. The dots look
    // like letters in this font.
    std::string ten = "....";
    for (int i = 0; i < 10; ++i)
        ten += "##.";
    ten += "......";
    for (const auto& c : cases) {
        // Both alignment bits are cleared first, since the label is reused and a bit from the case
        // before would remain.
        label.SetFlags((label.QueryFlags() & ~(MWinTextLabel::kRightAligned | MWinTextLabel::kCentred)) | c.flags);
        label.SetText(c.text);
        canvas_.Clear(0);
        label.Paint();
        EXPECT_EQ(Picture(0, 3, 40, 1)[0], c.row ? c.row : ten) << c.text << " " << c.flags;
    }
}

// A text too wide for its box is reported once for that window and text, as a fault of
// the layout when it is one of the game's fixed texts.
TEST_F(TextControls, ACutTextIsLoggedOnceAndAFixedOneAsTheLayoutsFault) {
    testing_support::ScopedLog log;
    owner_.SetName("Screen");
    // Names the texts that count as fixed. The test function is set for the whole program, so it
    // is taken out again at the end.
    SetFixedTextTest([](const char* text) { return std::string(text) == "Statistics"; });
    MWinTextLabel label(&owner_, &pool_, &sprites_, 3, 0);
    label.SetName("StatsTitle");
    label.SetSize(20, 8); // 12 pixels between the margins: four glyphs
    label.SetFontByName("Tiny10");
    // "abcd" is exactly 12 pixels wide and still fits. "Statistics" needs 10 * 3 = 30. The third
    // text is too wide as well but not fixed, so its line does not carry the words "fixed text
    // of".
    const struct {
        const char* text;
        const char* logged; // null: nothing
    } cases[] = {
        {"abcd", nullptr},
        {"Statistics", "Text cut: fixed text of root/Screen/StatsTitle \"Statistics\" is 30 px wide, its box 12 px"},
        {"Vela Korr", "Text cut: root/Screen/StatsTitle \"Vela Korr\" is "},
    };
    for (const auto& c : cases) {
        label.SetText(c.text);
        // The second pass must add no line, as window and text are the same.
        for (int pass = 0; pass < 2; ++pass)
            label.Paint();
        const std::string text = log.Text();
        size_t count = 0;
        // Searching on from one place after each hit counts the occurrences; Contains could not
        // tell one from two.
        for (size_t at = text.find("Text cut:"); at != std::string::npos; at = text.find("Text cut:", at + 1))
            ++count;
        EXPECT_EQ(count, c.logged ? 1u : 0u) << c.text << "\n" << text;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        }
        // The count starts from zero in the next case.
        log.Clear();
    }
    SetFixedTextTest(nullptr);
}

// The capacity counts characters without the terminator, so 60 characters give 60. A text that
// fits keeps the capacity as it is: both 38 and 39 characters end at 39.
TEST_F(TextControls, LabelBuffersGrowOnlyForLongerTextsAndANullTextClearsThem) {
    MWinTextLabel label(&owner_, &pool_, &sprites_, 3, 0);
    label.SetText(std::string(38, 'x').c_str());
    EXPECT_EQ(label.QueryCapacity(), 39u);
    label.SetText(std::string(39, 'x').c_str());
    EXPECT_EQ(label.QueryCapacity(), 39u); // replaced by a buffer of exactly 39 + 1
    label.SetText(std::string(60, 'y').c_str());
    EXPECT_EQ(label.QueryCapacity(), 60u);
    EXPECT_EQ(std::string(label.QueryText()), std::string(60, 'y'));
    // A null text is allowed: QueryText then returns null, Paint has to cope with that, and a
    // later SetText works as usual.
    label.SetText(nullptr);
    EXPECT_EQ(label.QueryText(), nullptr);
    label.SetFrameColour(7, 1);
    label.Paint(); // background and outline only
    label.SetText("back");
    EXPECT_STREQ(label.QueryText(), "back");
}

TEST_F(TextControls, AClickOnALabelReportsAndOnlyAFocusableOneTakesTheFocus) {
    MWinTextLabel label(&owner_, &pool_, &sprites_, 3, 0);
    label.SetNotifyWindow(&owner_);
    // The result 0 and the untouched focus show that the label does not take the click, yet the
    // notify window still hears 8036 with the label's ID 3.
    EXPECT_EQ(label.SendMessage(MakeMessage(kEventLeftClick, 3), 0, 0), 0u);
    EXPECT_EQ(MWinQueryFocusWindow(), nullptr);
    EXPECT_EQ(TakeHeard(), Strings({"8036 3 0 0"}));
    label.SetFocusable(1);
    label.SendMessage(MakeMessage(kEventLeftClick, 3), 0, 0);
    EXPECT_EQ(MWinQueryFocusWindow(), &label);
}

// The hot colour shows as 'g' in the picture and the normal white as '#'. Pressed wins over hot:
// with both set the label is white and moves one pixel right and down, from (6,2) to (7,3).
TEST_F(TextControls, ButtonLabelsAreCentredLitWhenHotAndPushedInWhenPressed) {
    MWinButton button(&owner_, &sprites_, 4);
    button.SetPosition(0, 0);
    button.SetSize(20, 9);
    button.SetRGBColours(1);
    button.SetTextColours(0xFFFFFF, 0x19C6CE, 0);
    button.SetHoverHighlight(1);
    button.SetFontByName("Tiny10");
    button.SetText("ab");
    // (20 - 6 - 1) / 2 = 6 across, (9 - 4 - 1) / 2 = 2 down.
    const struct {
        uint32_t state;
        int x, y;
        char colour;
    } cases[] = {{0, 6, 2, '#'}, {MWinButton::kHot, 6, 2, 'g'}, {MWinButton::kPressed | MWinButton::kHot, 7, 3, '#'}};
    for (const auto& c : cases) {
        button.SetFlags((button.QueryFlags() & ~(MWinButton::kHot | MWinButton::kPressed)) | c.state);
        canvas_.Clear(0);
        button.Paint();
        const Rows picture = Picture(0, 0, 20, 9);
        EXPECT_EQ(picture[c.y].substr(c.x, 6), std::string(2, c.colour) + "." + std::string(2, c.colour) + ".")
            << c.state;
        // The row above the glyphs must be blank. For the pressed case that is row 2, where the
        // unpressed label would begin.
        EXPECT_EQ(picture[c.y - 1].substr(c.x, 5), ".....") << c.state;
    }
}

// One entry with ID 5 that reports to owner_. Notices from setting it up are dropped, so a test
// hears only what it causes.
class EntryTest : public TextControls {
protected:
    EntryTest() {
        entry_.SetPosition(0, 20);
        entry_.SetSize(100, 8);
        entry_.SetNotifyWindow(&owner_);
        entry_.SetFontByName("Tiny10");
        TakeHeard();
    }
    // Sends a typed character or special key. The result is 1 when the entry takes the key and 0
    // when it leaves it to others.
    uint32_t Key(uint32_t key) { return entry_.SendMessage(MakeMessage(kEventKeyPress, 5), key, 0); }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            Key(static_cast<uint8_t>(*p));
    }
    MWinTextEntry entry_{&owner_, &pool_, &sprites_, 5};
};

TEST_F(EntryTest, ANewEntryShowsItsPlaceholderAndEditsByKey) {
    EXPECT_STREQ(entry_.QueryText(), "Another Test String.");
    entry_.SetText("abc");
    EXPECT_TRUE(TakeHeard().empty()); // SetText tells nobody
    // The steps run on one entry, so each works on the text, caret and insert mode the last one
    // left. Edits send a notice and caret moves do not. After Insert the 'X' replaces the 'c'
    // behind the caret: "bcd" becomes "bXd".
    const struct {
        uint32_t key;
        uint32_t taken;
        const char* text;
        uint32_t caret;
        size_t notices;
    } steps[] = {
        {kKeyEnd, 1, "abc", 3, 0},
        {'d', 1, "abcd", 4, 1},
        {kKeyHome, 1, "abcd", 0, 0},
        {kKeyBackspace, 1, "abcd", 0, 1}, // nothing to remove, still a notice
        {kKeyDelete, 1, "bcd", 0, 1},
        {kKeyRight, 1, "bcd", 1, 0},
        {kKeyInsert, 1, "bcd", 1, 0}, // overwrite from here
        {'X', 1, "bXd", 2, 1},
        {kKeyLeft | kKeyCtrlOffset, 0, "bXd", 2, 0}, // Ctrl with a special key is not the entry's
        {kKeyUp, 0, "bXd", 2, 0},
        {kKeyEscape, 1, "bXd", 2, 0},
        {0x07, 1, "bXd", 2, 0}, // control characters are swallowed
    };
    for (const auto& s : steps) {
        EXPECT_EQ(Key(s.key), s.taken) << s.key;
        EXPECT_STREQ(entry_.QueryText(), s.text) << s.key;
        EXPECT_EQ(entry_.QueryCaretPos(), s.caret) << s.key;
        EXPECT_EQ(TakeHeard().size(), s.notices) << s.key;
    }
    Key(kKeyEnter);
    // Enter is reported with a code of its own, 802C, and not as a change of text.
    EXPECT_EQ(TakeHeard(), Strings({"802C 5 0 0"}));
}

// A real keyboard gives a letter twice: the key going down (its upper-case key number) and the
// character it types; only the character is typed, while special keys work from the key going down.
TEST_F(EntryTest, ALetterKeyGoingDownTypesOnlyItsCharacter) {
    entry_.SetText("");
    auto down = [&](uint32_t key) { return entry_.SendMessage(MakeMessage(kEventKeyDown, 5), key, 0); };
    EXPECT_EQ(down('Z'), 0u);
    Key('Z');
    EXPECT_EQ(down('A'), 0u);
    Key('a');
    // If the key going down were typed as well, this would read "ZZAa".
    EXPECT_STREQ(entry_.QueryText(), "Za");
    EXPECT_EQ(down(kKeyBackspace), 1u);
    EXPECT_STREQ(entry_.QueryText(), "Z");
}

// Room is checked against the whole text, not against the caret: with five characters in five
// places an insertion is refused with 0 wherever the caret stands. Overwriting keeps the length,
// so it passes.
TEST_F(EntryTest, AFullBufferRefusesCharactersAndLosesNone) {
    entry_.SetMaxLength(5);
    Type("abcde");
    EXPECT_STREQ(entry_.QueryText(), "abcde");
    EXPECT_EQ(Key('f'), 0u); // at the capacity
    entry_.SetCaretPos(2);
    EXPECT_EQ(Key('Z'), 0u); // inserting in the middle would push 'e' out
    EXPECT_STREQ(entry_.QueryText(), "abcde");
    // Overwriting in a full buffer is fine.
    Key(kKeyInsert);
    EXPECT_EQ(Key('Z'), 1u);
    EXPECT_STREQ(entry_.QueryText(), "abZde");
}

TEST_F(EntryTest, NumericEntriesTakeDigitsAndALeadingMinus) {
    entry_.SetText("");
    entry_.SetNumericOnly(1);
    // The first '-' stands at the start and is kept. '+', '.', 'a' and the second '-' are refused,
    // which leaves "-123".
    Type("-1+2.a-3");
    EXPECT_STREQ(entry_.QueryText(), "-123");
}

TEST_F(EntryTest, ADoubleClickSelectsAllAndTheNextKeyReplacesIt) {
    entry_.SetText("hello");
    entry_.SendMessage(MakeMessage(kEventLeftDoubleClick, 5), 0, 0);
    // Selecting all is kept as a flag that the next typed key uses up by replacing the whole text,
    // so the caret ends at 1 behind the "x".
    EXPECT_EQ(entry_.QueryReplaceOnType(), 1u);
    Key('x');
    EXPECT_STREQ(entry_.QueryText(), "x");
    EXPECT_EQ(entry_.QueryCaretPos(), 1u);
    // Just one notice for the double click and the key together: 802D, the change of text.
    EXPECT_EQ(TakeHeard(), Strings({"802D 5 0 0"}));
    entry_.SetReplaceOnType(1);
    Key(kKeyBackspace);
    EXPECT_STREQ(entry_.QueryText(), "");
}

TEST_F(EntryTest, ReadOnlyEntriesIgnoreKeysAndShowTheirTextRightAligned) {
    entry_.SetText("ab");
    entry_.SetReadOnly(1);
    // The key is swallowed with result 1, so it does not travel on to another window, but the text
    // stays as it was.
    EXPECT_EQ(Key('z'), 1u);
    EXPECT_STREQ(entry_.QueryText(), "ab");
    entry_.SetRGBColours(1);
    entry_.SetBackColour(0);
    entry_.SetForeColour(0xFFFFFF);
    // Focused on purpose: a read-only entry must draw no caret even then.
    entry_.SetFocus();
    canvas_.Clear(0);
    entry_.Paint();
    // Text width 6 in an area of 100: it starts at 94; no caret below it.
    EXPECT_EQ(Picture(90, 20, 10, 4), (Rows{"....##.##.", "....##.##.", "....##.##.", ".........."}));
}

TEST_F(EntryTest, APressPutsTheCaretOnTheCharacterUnderThePointer) {
    entry_.SetText("abcd");
    // Characters cover x 0 to 2, 3 to 5 and 6 to 8, so x = 7 falls on the third one, index 2. A
    // press also takes the focus.
    entry_.SendMessage(MakeMessage(kEventLeftDown, 5), 0, MakePosition(7, 2));
    EXPECT_EQ(entry_.QueryCaretPos(), 2u);
    EXPECT_EQ(MWinQueryFocusWindow(), &entry_);
    entry_.SendMessage(MakeMessage(kEventLeftDown, 5), 0, MakePosition(90, 2)); // right of the text
    // The text ends at x = 12, so a press at 90 meets no character and leaves the caret where it
    // was instead of moving it to the end.
    EXPECT_EQ(entry_.QueryCaretPos(), 2u);
}

// A list with ID 6 and rows 14 high. The line height is set before the size, because SetSize cuts
// the height to whole rows.
class ListTest : public TextControls {
protected:
    ListTest() {
        list_.SetLineHeight(14);
        list_.SetPosition(0, 0);
        list_.SetSize(80, 100);
        list_.SetNotifyWindow(&owner_);
        TakeHeard();
    }
    void Add(const char* text, uint32_t key, uint32_t where = MWinListBox::kAtTail) {
        list_.AddItem(text, key, where, 0);
    }
    // Sends a message at local (5, y); for mouse messages y / 14 gives the row, so 15 is row 1 and
    // 30 is row 2. Key messages carry the key in p1.
    uint32_t Send(uint16_t code, MWinValue p1, int16_t y) {
        return list_.SendMessage(MakeMessage(code, 6), p1, MakePosition(5, y));
    }
    // Follows the item chain from index 0, which shows the real order and not the order of adding.
    Strings Order() {
        Strings order;
        for (MWinListItem* item = list_.QueryItem(0); item; item = item->next)
            order.push_back(item->FirstText());
        return order;
    }
    MWinListBox list_{&owner_, &pool_, &sprites_, 6};
};

TEST_F(ListTest, HeightsAreCutToWholeRowsAndSortedItemsGoInOrder) {
    // 100 / 14 gives 7 whole rows, and 7 * 14 = 98.
    EXPECT_EQ(list_.QueryHeight(), 98);
    EXPECT_EQ(list_.QueryVisibleRows(), 7);
    // AddItem returns the index where the item landed: "Alpha" goes in front of "beta" at 0, and
    // "gamma" behind both at 2.
    EXPECT_EQ(list_.AddItem("beta", 1, MWinListBox::kSorted, 0), 0u);
    EXPECT_EQ(list_.AddItem("Alpha", 2, MWinListBox::kSorted, 0), 0u);
    EXPECT_EQ(list_.AddItem("gamma", 3, MWinListBox::kSorted, 0), 2u);
    EXPECT_EQ(Order(), (Strings{"Alpha", "beta", "gamma"}));
}

// The first parameter of a row's notice is the key of its item. A single click makes an item
// current (802E), a double click chooses it (802F) and then reports the double click (8042), and a
// right click reports 8041.
TEST_F(ListTest, ClicksKeysAndRightClicksReportTheirRows) {
    Add("one", 11);
    Add("two", 12);
    Add("three", 13);
    Send(kEventLeftClick, 0, 15); // row 1: made current
    EXPECT_EQ(TakeHeard(), Strings({"802E 6 12 0"}));
    EXPECT_EQ(list_.QueryCurrent()->key, 12u);
    Send(kEventLeftDoubleClick, 0, 30); // row 2: chosen, after the focus came, then double-clicked
    EXPECT_EQ(TakeHeard(), Strings({"8038 6 0 0", "802F 6 13 0", "8042 6 13 0"}));
    EXPECT_EQ(list_.QuerySelectedKey(), 13);
    Send(kEventRightClick, 0, 2);
    EXPECT_EQ(TakeHeard(), Strings({"8041 6 11 0"}));
    EXPECT_EQ(list_.QueryCurrent()->key, 13u); // a right click changes nothing
    // The Up key walks to the first item and then moves the focus instead.
    EXPECT_EQ(Send(kEventKeyPress, kKeyUp, 0), 1u);
    EXPECT_EQ(Send(kEventKeyPress, kKeyUp, 0), 1u);
    EXPECT_EQ(list_.QueryCurrent()->key, 11u);
    TakeHeard();
    Send(kEventKeyPress, kKeyUp, 0);
    EXPECT_EQ(list_.QueryCurrent()->key, 11u);
    EXPECT_TRUE(TakeHeard().empty());
    // With Ctrl the key is not the list's, so the result is 0.
    EXPECT_EQ(Send(kEventKeyPress, kKeyUp | kKeyCtrlOffset, 0), 0u);
}

// With SetClickChooses one click selects instead of just making current. y = 80 is row 5, which
// has no item.
TEST_F(ListTest, KeepSelectionAndToggleListsChooseAsTheirFlagsSay) {
    Add("one", 1);
    list_.SetClickChooses(1);
    Send(kEventLeftClick, 0, 2);
    EXPECT_EQ(list_.CountSelected(), 1u);
    Send(kEventLeftClick, 0, 80); // an empty row clears the selection and says nothing
    EXPECT_EQ(list_.CountSelected(), 0u);
    Send(kEventLeftClick, 0, 2);
    list_.SetKeepSelection(1);
    TakeHeard();
    Send(kEventLeftClick, 0, 80);
    EXPECT_EQ(list_.CountSelected(), 1u);
    EXPECT_TRUE(TakeHeard().empty());
    // A toggle list deselects a selected item and leaves the current item alone.
    Add("two", 2);
    list_.SetFlags(list_.QueryFlags() | MWinListBox::kToggle);
    list_.SetCurrent(list_.FindItemByKey(2));
    // Item 1 is already selected, so selecting it again in a toggle list takes the selection away;
    // item 2 stays current.
    list_.SelectItem(list_.FindItemByKey(1));
    EXPECT_EQ(list_.CountSelected(), 0u);
    EXPECT_EQ(list_.QueryCurrent()->key, 2u);
}

TEST_F(ListTest, RemovingOrReplacingTheCurrentItemLeavesNoDanglingPointer) {
    Add("one", 1);
    Add("two", 2);
    list_.HighlightByKey(2, 0);
    // Replacing makes a new item for the same key, and the current pointer has to move to it.
    // Replacing and removing return 0 when they succeed and 1 when no item matches.
    EXPECT_EQ(list_.ReplaceItem("deux", 2), 0);
    ASSERT_NE(list_.QueryCurrent(), nullptr);
    EXPECT_STREQ(list_.QueryCurrent()->FirstText(), "deux");
    EXPECT_EQ(list_.RemoveItemByKey(2), 0);
    EXPECT_EQ(list_.QueryCurrent(), nullptr);
    EXPECT_EQ(list_.RemoveItemByText("nothing"), 1);
    EXPECT_EQ(list_.RemoveItemByIndex(0), 0);
    EXPECT_EQ(list_.QueryItemCount(), 0u);
}

TEST_F(ListTest, AutomaticArrowsAndTheScrollRangeCountShownRowsOnly) {
    MWinScrollBar bar(&owner_, &sprites_, 7);
    bar.SetPosition(80, 0);
    bar.SetSize(10, 98);
    list_.SetAutoArrows(1);
    list_.AttachScrollBar(&bar);
    for (uint32_t i = 0; i < 10; ++i)
        Add("row", i);
    // Ten rows less the seven visible ones leave three to scroll. At the top the first arrow is
    // hidden, at the end the second.
    EXPECT_EQ(bar.QuerySlider()->QueryRange(), 3);
    EXPECT_TRUE(bar.QueryFirstArrow()->QueryHidden());
    EXPECT_FALSE(bar.QuerySecondArrow()->QueryHidden());
    // Moves the slider to 3 as a drag of its thumb would, and the list follows with its top row.
    bar.QuerySlider()->ChangePosition(2, static_cast<uint16_t>(kChangeThumbDragged), MWinSlider::kStepAbsolute, 3);
    EXPECT_EQ(list_.QueryTopRow(), 3);
    EXPECT_FALSE(bar.QueryFirstArrow()->QueryHidden());
    EXPECT_TRUE(bar.QuerySecondArrow()->QueryHidden());
    // Two hidden items take no rows: the range shrinks with them.
    list_.SetItemHidden(0, 1);
    list_.SetItemHidden(1, 1);
    // Called by hand after the hiding. Eight rows remain for seven places, so the range is 1 and
    // the top row is pulled back from 3 to 1 to stay within it.
    list_.UpdateScrollBar();
    EXPECT_EQ(bar.QuerySlider()->QueryRange(), 1);
    EXPECT_EQ(list_.QueryTopRow(), 1);
    list_.Clear();
}

// With no line height set there is no row to compute and nothing to round to, so the height stays
// 37. The click is still taken but makes no item current.
TEST_F(ListTest, AListWithoutLineHeightTakesClicksAndSizesWithoutDividing) {
    MWinListBox bare(&owner_, &pool_, &sprites_, 8);
    bare.SetSize(50, 37);
    EXPECT_EQ(bare.QueryHeight(), 37);
    bare.AddItem("x", 1, MWinListBox::kAtHead, 0);
    EXPECT_EQ(bare.SendMessage(MakeMessage(kEventLeftClick, 8), 0, MakePosition(1, 1)), 1u);
    bare.Paint();
    EXPECT_EQ(bare.QueryCurrent(), nullptr);
}

TEST_F(ListTest, RowsAreDrawnInTheirColoursWithTheSelectedRowMarked) {
    list_.SetRGBColours(1);
    list_.SetLineHeight(6);
    list_.SetSize(20, 12);
    list_.SetFontByName("Tiny10");
    // Colours are packed with blue in the high byte and red in the low one: 0xFF0000 is blue and
    // 0x0000FF is red.
    list_.SetColours(0, 0, 0xFF0000, 0);      // selected rows on blue
    list_.SetTextColours(0xFFFFFF, 0x0000FF); // white text, red when selected
    Add("ab", 1);
    Add("cd", 2);
    // The item's own text colour overrides the list's white, while kListColour leaves its other
    // colour to the list.
    list_.SetItemColours(2, 0x19C6CE, MWinListItem::kListColour);
    list_.SelectByKey(1, 0);
    canvas_.Clear(0);
    list_.Paint();
    // Text sits on row y + 6 - 1 (a quarter of 6) - 3, glyph tops at y + 2 - 3 + 3.
    const Rows rows = Picture(0, 0, 20, 12);
    // Row 2 belongs to the selected item: red glyphs on blue, starting at x = 2. Six lines lower,
    // row 8 shows the second item in its own colour with no blue behind it.
    EXPECT_EQ(rows[2].substr(0, 8), ".brrbrrb"); // the row's frame at its left edge
    EXPECT_EQ(rows[8].substr(0, 8), "..gg.gg.");
}

TEST_F(TextControls, AGaugeFillsInProportionToItsValue) {
    MWinGauge gauge(&owner_, &sprites_, 0, 9);
    gauge.SetPosition(0, 40);
    gauge.SetSize(101, 4);
    gauge.SetMaximum(100);
    canvas_.SetRGBColor(0x2020FF);
    // Reads the colour back in the canvas's own 16-bit pixel form, since Pixel returns that and
    // not the RGB value.
    const uint16_t fill = canvas_.QueryPixelColor();
    const struct {
        int32_t value;
        int lit;
    } cases[] = {{0, 0}, {50, 50}, {100, 101}, {150, 101}};
    // Half of 101 pixels is 50.5, of which 50 are lit. A value above the maximum fills the gauge
    // and no more.
    for (const auto& c : cases) {
        gauge.SetValue(c.value);
        canvas_.Clear(0);
        gauge.Paint();
        int lit = 0;
        for (int x = 0; x < 101; ++x)
            lit += Pixel(x, 41) == fill ? 1 : 0;
        EXPECT_EQ(lit, c.lit) << c.value;
    }
}

} // namespace
