/*
 * Checks the list control against a small layout book that the fixture writes into a temporary
 * game folder, so sizes, rows and clicks go through the real sprite lookup and window code. A test
 * gets its list from MakeList as a child of one shared screen, adds rows, and compares geometry,
 * order, selection or pixels with numbers that follow from the book. What the list tells its
 * parent passes through Parent into gHeard, where tests read it as short strings. The fixture's
 * constructor has to switch the file root before it writes and loads the book, and its destructor
 * deletes the lists before the canvas and sprites go.
 */
#include "game/screens/widgets/ef_list_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/book_tag.h"
#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/screens/widgets/test_books.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using widgets_test::Sprite;

// A global because the message callback is a plain function with no fixture to reach; the fixture
// empties it so that one test never sees another's messages.
std::vector<std::string> gHeard;
// The list's own messages that the parent heard.
uint32_t Parent(void*, uint32_t message, MWinValue p1, uint32_t) {
    // The range runs from 0x8400 to 0x8403, so kEventListScrolled (0x8404) is dropped and
    // scrolling adds nothing to the record.
    if (MessageCode(message) < kEventListRowChosen || MessageCode(message) > kEventListRangeSelected)
        return 0;
    char line[64];
    // Four hex digits of the code, then the first value: a chosen row with key 101 reads "8400
    // 101". The row id in the low half of the message is not recorded.
    std::snprintf(line, sizeof line, "%04X %lu", MessageCode(message), static_cast<unsigned long>(p1));
    gHeard.push_back(line);
    return 1;
}

// A 220 x 150 screen with the layout book "GameList": a list of 200 x 100 whose rows are 20 high,
// so five rows show at once.
class ListBoxTest : public ::testing::Test {
protected:
    // The old root is saved in the initialiser list, before the body replaces it, and the
    // destructor puts it back.
    ListBoxTest()
        : previous_(platform::GameFiles().Root()), canvas_(220, 150, 1, Canvas::kOwnBuffer | Canvas::kDepth16) {
        platform::GameFiles().SetRoot(dir_.Path());
        std::filesystem::create_directories(dir_ / "Gfx");
        MWinSetDisplayBufferCount(1);
        canvas_.Lock(nullptr);
        screen_.SetSize(220, 150);
        screen_.SetCanvas(&canvas_);
        screen_.SetMessageCallback(Parent);
        gHeard.clear();
        // Each sprite has its place and size, then the size of the window it is drawn for.
        // Entry_BG makes rows 20 high, so 100 / 20 = 5 fit. The order counts too, since a test
        // picks Narrow_SizePos by its index; new sprites belong at the end.
        WriteBook({{"List_SizePos", 10, 10, 200, 100, 220, 150},
                   {"ScrollBar_SizePos", 185, 0, 15, 100, 200, 100},
                   {"GameListBG_BG", 0, 0, 185, 100, 200, 100},
                   {"Entry_BG", 0, 0, 185, 20, 200, 100},
                   {"Background_BG", 0, 0, 185, 20, 185, 20},
                   {"Text_SizePos", 4, 2, 170, 16, 185, 20},
                   {"Foreground_BG", 0, 0, 185, 20, 185, 20},
                   {"TextFG_SizePos", 4, 2, 170, 16, 185, 20},
                   {"Narrow_SizePos", 4, 10, 120, 60, 220, 150}});
        library_.RegisterBlocks("Gfx\\*.zkl", SpriteManager::kBlockType);
        sprites_.AssociateCanvas(&canvas_);
        sprites_.RequestBook("GameList", &book_, 0);
        // Only the first sizing slot is filled; the second stays 0xFFFF, the value CreateEFListBox
        // also passes when it has no states.
        uint16_t sizing = 0;
        sprites_.FindTag(book_, "List_SizePos", &sizing, 0);
        sizing_[0] = sizing;
    }
    // Members are destroyed in reverse order, sprites_ before screen_. Deleting the children here
    // lets the lists go while the sprite manager and canvas they were given still exist.
    ~ListBoxTest() override {
        MWinReleaseFocus();
        screen_.DeleteAllChildren();
        canvas_.Unlock();
        platform::GameFiles().SetRoot(previous_);
    }

    void WriteBook(const std::vector<Sprite>& sprites) {
        widgets_test::WriteBook(&writer_, "Gfx\\Lists.zkl", "GameList", sprites);
    }

    // The screen is the list's parent and frees it, so tests must not delete it. sizing_ is read
    // at this call, so a test that wants another size changes it first.
    EFListBox* MakeList() {
        return new EFListBox(&screen_, &canvas_, nullptr, &sprites_, nullptr, book_, sizing_, 40, "GameList");
    }
    // Keys in row order, which lets one comparison check both which rows remain and how they are
    // ordered.
    static std::vector<uint32_t> Keys(const EFListBox& list) {
        std::vector<uint32_t> keys;
        for (uint16_t i = 0; i < list.QueryEntryCount(); ++i)
            keys.push_back(list.QueryEntry(i)->QueryKey());
        return keys;
    }
    // Sends the click to the row itself under its own id, so the report takes the row's usual way
    // through the list to the parent.
    static void Click(classListBoxEntry* row) { row->SendMessage(MakeMessage(kEventLeftClick, row->QueryID()), 0, 0); }

    testing_support::ScopedLog log_;
    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    Canvas canvas_;
    MWin screen_;
    Library writer_, library_;
    // Takes the address of library_, so it must stay declared after it and is destroyed before it.
    SpriteManager sprites_{&library_, nullptr};
    uint16_t book_ = 0xFFFF;
    uint16_t sizing_[2] = {0xFFFF, 0xFFFF};
};

TEST_F(ListBoxTest, BuildsFromItsLayoutBook) {
    EFListBox* list = MakeList();
    EXPECT_EQ(list->QueryWidth(), 200);
    EXPECT_EQ(list->QueryHeight(), 100);
    EXPECT_EQ(list->QueryRowHeight(), 20);
    EXPECT_EQ(list->QueryVisibleRows(), 5);
    ASSERT_NE(list->QueryScrollBar(), nullptr);
    EXPECT_TRUE(list->QueryScrollBar()->QueryHidden());
    // With no rows, selecting the first one returns 0 and leaves no current row.
    EXPECT_EQ(list->SelectFirst(), 0);
    EXPECT_EQ(list->QuerySelectedEntry(), nullptr);
    // An empty list has no pair to compare, so the sort must return without calling this
    // comparison or touching a row.
    list->Sort([](classListBoxEntry*, classListBoxEntry*) { return -1; }, 1);
    list->AddEntry("Orvane Prime", 7, 0);
    classListBoxEntry* row = list->QueryEntry(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->QueryWidth(), 185);
    EXPECT_EQ(row->QueryHeight(), 20);
    EXPECT_NE(row->QueryControl(classListBoxEntry::kNormalText), nullptr);
    EXPECT_NE(row->QueryControl(classListBoxEntry::kSelectedLook), nullptr);
    EXPECT_FALSE(row->QueryControl(classListBoxEntry::kNormalLook)->QueryHidden());
    EXPECT_TRUE(row->QueryControl(classListBoxEntry::kSelectedLook)->QueryHidden());
    row->SetStyle(classListBoxEntry::kStyleSelected);
    EXPECT_TRUE(row->QueryControl(classListBoxEntry::kNormalLook)->QueryHidden());
    EXPECT_FALSE(row->QueryControl(classListBoxEntry::kSelectedLook)->QueryHidden());
    EXPECT_STREQ(row->QueryText(), "Orvane Prime");
    EXPECT_EQ(row->QueryOwnerList(), list);
    // Layout flags reach both looks' text and keep what was there.
    row->SetTextFlags(FTText::kCentred);
    row->SetTextFlags(FTText::kCentredVertically);
    for (uint16_t key : {classListBoxEntry::kNormalText, classListBoxEntry::kSelectedText}) {
        const uint32_t flags = static_cast<FTDisplayWindow*>(row->QueryControl(key))->QueryFTText()->QueryFlags();
        EXPECT_EQ(flags & (FTText::kCentred | FTText::kCentredVertically),
                  FTText::kCentred | FTText::kCentredVertically);
    }
}

// The same book in a list of 120 x 60 at (4, 10) (sized by "Narrow_SizePos"), near the screen's left edge: the parts drawn
// for 200 x 100 are laid out by the list's own rectangle, the rows are as wide as the entry area
// beside the scroll bar, and nothing of the list is drawn outside it.
TEST_F(ListBoxTest, AListNarrowerThanItsBookFitsItsPartsAndRowsInside) {
    sizing_[0] = 8; // the book's ninth sprite
    EFListBox* list = MakeList();
    ASSERT_EQ(list->QueryWidth(), 120);
    ASSERT_EQ(list->QueryX(), 4);
    MWinScrollBar* bar = list->QueryScrollBar();
    ASSERT_NE(bar, nullptr);
    // The bar keeps its width of 15 and moves to the narrower list's right edge: 120 - 15 = 105.
    EXPECT_EQ(bar->QueryX(), 105);
    EXPECT_EQ(bar->QueryY(), 0);
    EXPECT_EQ(bar->QueryHeight(), 60);
    MWin* area = list->QueryEntryArea();
    EXPECT_EQ(area->QueryX(), 0);
    EXPECT_EQ(area->QueryY(), 0);
    EXPECT_EQ(area->QueryWidth(), 105);
    EXPECT_EQ(area->QueryHeight(), 60);
    // The height of 60 holds 60 / 20 = 3 rows, so the five rows added next overflow and the bar is
    // needed.
    EXPECT_EQ(list->QueryVisibleRows(), 3);
    for (uint32_t k = 0; k < 5; ++k)
        list->AddEntry("A row of text", k, 0);
    list->UpdateScrollBar();
    // One selected row among normal ones brings both looks into the drawing checked below.
    list->SelectEntry(list->QueryEntry(1));
    classListBoxEntry* row = list->QueryEntry(0);
    EXPECT_EQ(row->QueryX(), 0);
    EXPECT_EQ(row->QueryWidth(), 105);
    // The text keeps its margins: 4 on the left and 11 on the right.
    MWin* text = row->QueryControl(classListBoxEntry::kNormalText);
    EXPECT_EQ(text->QueryX(), 4);
    // The row shrinks from 185 to 105, a cut of 80, and the text loses the same amount: 170 - 80 =
    // 90.
    EXPECT_EQ(text->QueryWidth(), 90);
    EXPECT_EQ(row->QueryControl(classListBoxEntry::kNormalLook)->QueryWidth(), 105);
    EXPECT_FALSE(log_.Contains("sub-canvas out of bounds"));
    canvas_.Clear(0);
    screen_.Draw(1);
    int outside = 0, inside = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 220; ++x) {
            // The mask ignores the top byte, so only the colour decides whether a pixel counts as
            // drawn.
            const bool lit = (canvas_.QueryPixel(x, y) & 0xFFFFFF) != 0;
            if (x >= 4 && x < 124 && y >= 10 && y < 70)
                inside += lit || x >= 4 + 105; // the entry area is covered; the scroll bar has its own look
            else
                outside += lit;
        }
    EXPECT_EQ(outside, 0);
    // The bar's 15 x 60 = 900 pixels are counted without being looked at; the other 105 x 60 =
    // 6300 must all be lit to reach 7200.
    EXPECT_EQ(inside, 120 * 60);
}

TEST_F(ListBoxTest, ScrollBarShowsOnlyWhenRowsOverflow) {
    EFListBox* list = MakeList();
    for (uint32_t k = 0; k < 5; ++k)
        list->AddEntry("row", k, 0);
    list->UpdateScrollBar();
    // Five rows fill the window exactly, which is not yet an overflow; the sixth gives a scroll
    // range of 6 - 5 = 1.
    EXPECT_TRUE(list->QueryScrollBar()->QueryHidden());
    EXPECT_EQ(list->QueryFirstVisible(), 0);
    EXPECT_EQ(list->QueryScrollRange(), 0);
    list->AddEntry("row", 5, 0);
    list->UpdateScrollBar();
    EXPECT_FALSE(list->QueryScrollBar()->QueryHidden());
    EXPECT_EQ(list->QueryScrollRange(), 1);
    // Rows outside the window are hidden; the shown ones stack from the top.
    EXPECT_TRUE(list->QueryEntry(5)->QueryHidden());
    EXPECT_EQ(list->QueryEntry(4)->QueryY(), 80);
    list->ScrollToEntry(list->QueryEntry(5));
    EXPECT_EQ(list->QueryFirstVisible(), 1);
    EXPECT_TRUE(list->QueryEntry(0)->QueryHidden());
    // With row 1 shown first, row 5 stands at (5 - 1) * 20 = 80, the last place in the window.
    EXPECT_EQ(list->QueryEntry(5)->QueryY(), 80);
    list->ScrollToEntry(list->QueryEntry(0));
    EXPECT_EQ(list->QueryFirstVisible(), 0);
}

TEST_F(ListBoxTest, RowIdsStayUniqueAfterRemovalAndInsertionAtTheTop) {
    EFListBox* list = MakeList();
    for (uint32_t k = 0; k < 3; ++k)
        list->AddEntry("row", k, 0);
    list->SelectEntryByKey(1);
    // The return value is the new row count, not the index: the row goes to index 0 and the answer
    // is 4.
    EXPECT_EQ(list->AddEntryAtTop("top", 9, 0), 4);
    EXPECT_EQ(list->QueryEntry(0)->QueryID(), 3 + EFListBox::kFirstRowId);
    EXPECT_EQ(Keys(*list), (std::vector<uint32_t>{9, 0, 1, 2}));
    // The selection follows the row and not its index, which moved from 1 to 2.
    EXPECT_EQ(list->QuerySelectedEntry()->QueryKey(), 1u);
    list->RemoveEntryByKey(0);
    list->AddEntry("again", 4, 0);
    std::set<uint16_t> ids;
    for (uint16_t i = 0; i < list->QueryEntryCount(); ++i)
        ids.insert(list->QueryEntry(i)->QueryID());
    // After one removal three rows are left, and an id made from the count, 10 + 3 = 13, would
    // repeat that of the row added at the top. A repeated id would make the set smaller than the
    // list.
    EXPECT_EQ(ids.size(), list->QueryEntryCount());
    // Removing the current entry leaves none.
    list->RemoveEntry(list->QuerySelectedEntry());
    EXPECT_EQ(list->QuerySelectedEntry(), nullptr);
    list->RemoveEntryAt(99); // outside: only lays out
    EXPECT_EQ(Keys(*list), (std::vector<uint32_t>{9, 2, 4}));
    list->Clear();
    EXPECT_EQ(list->QueryEntryCount(), 0);
}

TEST_F(ListBoxTest, ClicksSelectOneRowAndTellTheParentOnce) {
    EFListBox* list = MakeList();
    for (uint32_t k = 0; k < 3; ++k)
        list->AddEntry("row", 100 + k, 0);
    Click(list->QueryEntry(1));
    // The recorded value is the row's key, 100 + 1, not its index or id.
    EXPECT_EQ(gHeard, (std::vector<std::string>{"8400 101"}));
    EXPECT_EQ(list->QueryNotifiedEntry(), list->QueryEntry(1));
    Click(list->QueryEntry(1)); // already selected: nothing
    EXPECT_EQ(gHeard.size(), 1u);
    Click(list->QueryEntry(2));
    EXPECT_EQ(gHeard.back(), "8400 102");
    EXPECT_EQ(list->QueryEntry(1)->QueryStyle(), classListBoxEntry::kStyleNormal);
    EXPECT_EQ(list->QuerySelectedEntry(), list->QueryEntry(2));
    list->QueryEntry(0)->SendMessage(MakeMessage(kEventLeftDoubleClick, list->QueryEntry(0)->QueryID()), 0, 0);
    list->QueryEntry(0)->SendMessage(MakeMessage(kEventRightClick, list->QueryEntry(0)->QueryID()), 0, 0);
    // A double click and a right click each add one message of their own and no 8400.
    EXPECT_EQ(gHeard, (std::vector<std::string>{"8400 101", "8400 102", "8401 100", "8402 100"}));
}

TEST_F(ListBoxTest, MultiSelectKeepsRowsAndShiftSelectsARange) {
    EFListBox* list = MakeList();
    list->SetMultiSelect(1);
    for (uint32_t k = 0; k < 9; ++k)
        list->AddEntry("row", k, 0);
    // Shift with nothing else selected: only the clicked row, and no message.
    list->SelectRange(list->QueryEntry(7)->QueryID());
    EXPECT_TRUE(gHeard.empty());
    EXPECT_EQ(list->QuerySelectedEntry(), list->QueryEntry(7));
    list->SelectRange(list->QueryEntry(2)->QueryID());
    // Row 7 is the first other selected row, so rows 2 to 7 are selected. The range message
    // carries 0 in place of a row key.
    EXPECT_EQ(gHeard, (std::vector<std::string>{"8403 0"}));
    std::vector<uint32_t> selected;
    for (uint16_t i = 0; i < list->QueryEntryCount(); ++i)
        if (list->QueryEntry(i)->IsSelected())
            selected.push_back(list->QueryEntry(i)->QueryKey());
    EXPECT_EQ(selected, (std::vector<uint32_t>{2, 3, 4, 5, 6, 7}));
    // A plain click in a multi-select list keeps the others selected.
    Click(list->QueryEntry(0));
    EXPECT_TRUE(list->QueryEntry(7)->IsSelected());
    // The click added row 0 to the range 2 to 7, so only rows 1 and 8 survive, and the current row
    // is gone with the rest.
    list->RemoveSelectedEntries();
    EXPECT_EQ(Keys(*list), (std::vector<uint32_t>{1, 8}));
    EXPECT_EQ(list->QuerySelectedEntry(), nullptr);
}

// Compares the tens only, so 21 and 22 are equal and show whether ties keep their order. The
// quotients become int before the subtraction so that a smaller key gives a negative result.
int ByKey(classListBoxEntry* a, classListBoxEntry* b) {
    return static_cast<int>(a->QueryKey() / 10) - static_cast<int>(b->QueryKey() / 10);
}
// Orders by bytes and respects case; the two "Aurel" rows compare equal.
int ByText(classListBoxEntry* a, classListBoxEntry* b) {
    return std::strcmp(a->QueryText(), b->QueryText());
}

TEST_F(ListBoxTest, SortsByEachColumnKeepingTiesInOrder) {
    EFListBox* list = MakeList();
    // Keys: tens digit is the sort value, the units tell equal rows apart.
    const struct {
        const char* text;
        uint32_t key;
    } rows[] = {{"Myrr", 21}, {"Aurel", 10}, {"Kessa", 22}, {"Duskwater", 11}, {"Aurel", 30}};
    for (const auto& r : rows)
        list->AddEntry(r.text, r.key, 0);
    list->Sort(ByKey, 1);
    EXPECT_EQ(Keys(*list), (std::vector<uint32_t>{10, 11, 21, 22, 30}));
    // Descending order turns the groups round but not the rows inside them: 21 still stands before
    // 22, and 10 before 11.
    list->Sort(ByKey, 0);
    EXPECT_EQ(Keys(*list), (std::vector<uint32_t>{30, 21, 22, 10, 11}));
    list->Sort(ByText, 1);
    // Both "Aurel" rows tie, and 30 comes before 10 because the previous sort left them so. Each
    // sort starts from the current order, not from the order of adding.
    EXPECT_EQ(Keys(*list), (std::vector<uint32_t>{30, 10, 11, 22, 21}));
    // Without a comparison the order stays as it is.
    list->Sort(nullptr, 1);
    EXPECT_EQ(Keys(*list), (std::vector<uint32_t>{30, 10, 11, 22, 21}));
}

TEST_F(ListBoxTest, FindsRowsByTextKeyAndPosition) {
    EFListBox* list = MakeList();
    list->AddEntry("Orvane Prime", 1, 0);
    list->AddEntry("Kessa Belt", 2, 0);
    list->AddEntry("Orvane Minor", 1, 0);
    uint16_t position = 0;
    EXPECT_EQ(list->FindEntryByText("orvane prime", &position, 1), list->QueryEntry(0));
    // A hit leaves the position one past the row found, ready for the next search: row 0 gives 1.
    EXPECT_EQ(position, 1);
    position = 0;
    EXPECT_EQ(list->FindEntryByText("orvane", &position, 2), nullptr);
    // The position is not reset after the miss, so this also checks that a failed search does not
    // move the start past row 1.
    EXPECT_EQ(list->FindEntryByText("Belt", &position, 2), list->QueryEntry(1));
    // The search goes on from row 2, so row 0, which also contains the word, is not found again.
    EXPECT_EQ(list->FindEntryByText("Orvane", &position, 2), list->QueryEntry(2));
    EXPECT_EQ(list->FindEntryByText("Orvane", &position, 2), nullptr);
    position = 0;
    EXPECT_EQ(list->FindNextEntry(1, &position), list->QueryEntry(0));
    // Rows 0 and 2 share key 1; repeated calls with the same position walk through the duplicates
    // and then return null.
    EXPECT_EQ(list->FindNextEntry(1, &position), list->QueryEntry(2));
    EXPECT_EQ(list->FindNextEntry(1, &position), nullptr);
    EXPECT_EQ(list->IndexOfEntry(nullptr), -1);
    // Three rows have the indices 0 to 2, so the index equal to the count already gives null.
    EXPECT_EQ(list->QueryEntry(3), nullptr);
    list->SetFocusEntry(list->QueryEntry(1));
    EXPECT_TRUE(list->QueryEntry(1)->IsSelected());
    EXPECT_TRUE(list->QueryEntry(1)->QueryEntryFlags() & classListBoxEntry::kFlagFocusMark);
    // A null entry takes the focus away, and the row that had it is no longer selected.
    list->SetFocusEntry(nullptr);
    EXPECT_FALSE(list->QueryEntry(1)->IsSelected());
}

TEST_F(ListBoxTest, ArrowKeysMoveTheFirstVisibleRowWithinTheList) {
    EFListBox* list = MakeList();
    for (uint32_t k = 0; k < 3; ++k)
        list->AddEntry("row", k, 0);
    // The first row is an unsigned number, so going up from 0 has to stop there instead of
    // wrapping to 65535.
    list->ScrollByKey(kKeyUp);
    EXPECT_EQ(list->QueryFirstVisible(), 0);
    list->ScrollByKey(kKeyDown);
    list->ScrollByKey(kKeyDown);
    list->ScrollByKey(kKeyDown);
    // All three rows fit in the window, yet the keys still move the first row; the limit is the
    // last row, index 2, and the third press changes nothing.
    EXPECT_EQ(list->QueryFirstVisible(), 2);
}

TEST_F(ListBoxTest, AFullListRefusesMoreRows) {
    EFListBox* list = MakeList();
    for (int i = 0; i < EFListBox::kMaxEntries; ++i)
        list->AddEntryObject(new classListBoxEntry(list->QueryEntryArea()));
    auto* extra = new classListBoxEntry(list->QueryEntryArea());
    // The full list answers with its unchanged count, so the missing owner list below is what
    // shows that the row was refused.
    EXPECT_EQ(list->AddEntryObject(extra), EFListBox::kMaxEntries);
    EXPECT_EQ(list->AddEntry("more", 1, 0), EFListBox::kMaxEntries);
    EXPECT_EQ(extra->QueryOwnerList(), nullptr);
}

TEST_F(ListBoxTest, FieldTablesPlaceTheListThroughItsRegisteredType) {
    MWinEditFields fields(&sprites_);
    MWinFieldGroup group;
    std::vector<MWinFieldDef> table(2);
    std::snprintf(table[0].text, sizeof table[0].text, "GameList");
    std::snprintf(table[0].graphic, sizeof table[0].graphic, "List");
    table[0].type = kTypeEFListBox;
    table[0].key = 3;
    // The end marker closes the table, so the vector needs one more row than it has fields.
    table[1].type = kFieldEnd;
    group.parent = &screen_;
    group.table = table.data();
    int16_t y = 0, next = 50;
    // Without the registration the field set knows no such type.
    ASSERT_EQ(fields.Create(&group, 0, &y, 0, 0, &next, "GameList", 0), 0);
    EXPECT_EQ(fields.QueryFieldWindow(3, &group), nullptr);
    EXPECT_TRUE(log_.Contains("Tried to create an unknown edit field type"));
    MWinEditFields registered(&sprites_);
    RegisterGameWindowTypes(&registered);
    RegisterGameWindowTypes(&registered); // a second time changes nothing
    MWinFieldGroup second;
    second.parent = &screen_;
    second.table = table.data();
    ASSERT_EQ(registered.Create(&second, 0, &y, 0, 0, &next, "GameList", 0), 0);
    // The cast gives null both when no window was made and when it is of another type, so one
    // check covers both.
    auto* list = dynamic_cast<EFListBox*>(registered.QueryFieldWindow(3, &second));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->QueryHeight(), 100);
    EXPECT_EQ(list->QueryVisibleRows(), 5);
}

} // namespace
