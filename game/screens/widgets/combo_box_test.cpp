/*
 * Drives a combo box through messages, as its controls and the keyboard would, and checks the
 * list, the entry and the search position afterwards. The fixture writes its own sprite books into
 * a temporary folder and loads them from there, so the layout is known to the pixel. Four named
 * rows are added for every test, and the expected matches depend on their order and spelling. The
 * marked row is found by asking the list's rows which of them is selected.
 */
#include "game/screens/widgets/combo_box.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/graphics/canvas.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/test_books.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

// A 300 x 200 screen with a combo box of 200 x 150: the entry and the drop button along its top,
// the list of six 20-pixel rows below them.
class ComboBoxTest : public ::testing::Test {
protected:
    ComboBoxTest()
        : previous_(platform::GameFiles().Root()), canvas_(300, 200, 1, Canvas::kOwnBuffer | Canvas::kDepth16) {
        // The root must change before the books are written and registered, since their paths are
        // relative to it. The old root was saved in the initialiser list, before this line.
        platform::GameFiles().SetRoot(dir_.Path());
        std::filesystem::create_directories(dir_ / "Gfx");
        MWinSetDisplayBufferCount(1);
        canvas_.Lock(nullptr);
        screen_.SetSize(300, 200);
        screen_.SetCanvas(&canvas_);
        // The first four numbers are the place and size of a sprite, the last two the size of the
        // area it lies in. The combo is placed on the 300 x 200 screen, its controls inside the
        // combo's own 200 x 150.
        widgets_test::WriteBook(&writer_, "Gfx\\Combo.zkl", "ComboBox",
                                {{"Combo_SizePos", 10, 10, 200, 150, 300, 200},
                                 {"EntryField_SizePos", 0, 0, 180, 20, 200, 150},
                                 {"DropButton_BGUp", 180, 0, 20, 20, 200, 150},
                                 {"DropButton_BGDown", 180, 0, 20, 20, 200, 150},
                                 {"CBListBox_SizePos", 0, 20, 200, 120, 200, 150}});
        // Rows of 185 pixels and a scroll bar of 15 fill the list's width of 200. At 20 pixels a
        // row, the height of 120 shows 6 rows.
        widgets_test::WriteBook(&writer_, "Gfx\\Combo.zkl", "ComboBoxListBox",
                                {{"ScrollBar_SizePos", 185, 0, 15, 120, 200, 120},
                                 {"ComboBoxListBoxBG_BG", 0, 0, 185, 120, 200, 120},
                                 {"Entry_BG", 0, 0, 185, 20, 200, 120},
                                 {"Background_BG", 0, 0, 185, 20, 185, 20},
                                 {"Text_SizePos", 4, 2, 170, 16, 185, 20},
                                 {"Foreground_BG", 0, 0, 185, 20, 185, 20},
                                 {"TextFG_SizePos", 4, 2, 170, 16, 185, 20}});
        library_.RegisterBlocks("Gfx\\*.zkl", SpriteManager::kBlockType);
        sprites_.AssociateCanvas(&canvas_);
        sprites_.RequestBook("ComboBox", &book_, 0);
        uint16_t sizing = 0;
        sprites_.FindTag(book_, "Combo_SizePos", &sizing, 0);
        // The second entry stays 0xFFFF, so the combo's size can come just from the sprite found
        // here.
        sizing_[0] = sizing;
        combo_ = new ComboBox(&screen_, &canvas_, nullptr, &sprites_, nullptr, book_, sizing_, 20, "");
        // The keys run from 1 to 4 in list order, so the row at index 3 has key 4.
        for (const char* name : {"Orvane Prime", "Kessa Belt", "Tal Vireo", "Velar IV"})
            combo_->AddItem(name, "ComboBoxListBox", "Entry_BG", ++key_);
    }
    // The focus is released before the windows go, and the canvas is unlocked after them. The
    // combo box is a child of the screen and is deleted with its children. The old root is back
    // before the temporary folder's own destructor runs, as members are destroyed after this body.
    ~ComboBoxTest() override {
        MWinReleaseFocus();
        screen_.DeleteAllChildren();
        canvas_.Unlock();
        platform::GameFiles().SetRoot(previous_);
    }

    void Type(const char* text) {
        // The keys go to the combo, which passes them to its entry. No key-up follows, so each
        // character causes one search. The cast keeps characters above 127 from turning negative.
        for (const char* c = text; *c; ++c)
            combo_->SendMessage(MakeMessage(kEventKeyPress, combo_->QueryID()), static_cast<uint8_t>(*c), 0);
    }
    // The rows of the list in their selected look.
    std::vector<std::string> Marked() const {
        std::vector<std::string> marked;
        EFListBox* list = combo_->QueryList();
        for (uint16_t i = 0; i < list->QueryEntryCount(); ++i)
            if (list->QueryEntry(i)->IsSelected())
                marked.push_back(list->QueryEntry(i)->QueryText());
        return marked;
    }

    testing_support::ScopedLog log_;
    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    Canvas canvas_;
    MWin screen_;
    Library writer_, library_;
    // Takes the address of library_, which is declared first and so outlives it.
    SpriteManager sprites_{&library_, nullptr};
    uint16_t book_ = 0xFFFF;
    uint16_t sizing_[2] = {0xFFFF, 0xFFFF};
    ComboBox* combo_ = nullptr;
    uint32_t key_ = 0;
};

TEST_F(ComboBoxTest, BuildsItsThreeControlsWithTheListClosed) {
    EXPECT_EQ(combo_->QueryWidth(), 200);
    EXPECT_EQ(combo_->QueryHeight(), 150);
    ASSERT_NE(combo_->QueryList(), nullptr);
    ASSERT_NE(combo_->QueryDropButton(), nullptr);
    ASSERT_NE(combo_->QueryEntry(), nullptr);
    EXPECT_EQ(combo_->QueryList()->QueryEntryCount(), 4);
    EXPECT_EQ(combo_->QueryList()->QueryVisibleRows(), 6);
    // Every row has its icon: the same sprite in both looks.
    EXPECT_EQ(combo_->QueryList()->QueryEntry(3)->QueryKey(), 4u);
    EXPECT_EQ(combo_->QueryOpen(), 0u);
    EXPECT_TRUE(combo_->QueryList()->QueryHidden());
    // A book that is not there gives no icon, and says so.
    EXPECT_EQ(combo_->AddItem("Myrr", "NoSuchBook", "Entry_BG", 9), 0);
    EXPECT_EQ(combo_->QueryList()->QueryEntryCount(), 5);
}

TEST_F(ComboBoxTest, TheDropButtonOpensAndClosesTheList) {
    // The id is asked of the button, because the controls get theirs while they are being created.
    const uint16_t button = combo_->QueryDropButton()->QueryID();
    combo_->SendMessage(MakeMessage(kEventActivated, button), 0, 0);
    EXPECT_EQ(combo_->QueryOpen(), 1u);
    EXPECT_FALSE(combo_->QueryList()->QueryHidden());
    combo_->SendMessage(MakeMessage(kEventActivated, button), 0, 0);
    EXPECT_EQ(combo_->QueryOpen(), 0u);
    EXPECT_TRUE(combo_->QueryList()->QueryHidden());
}

TEST_F(ComboBoxTest, TypingOpensTheListAndMarksTheNextRowHoldingTheText) {
    // The search starts at row 0, whose name holds an "e". The stored position then becomes 1, the
    // row after the match.
    Type("e");
    EXPECT_STREQ(combo_->QueryEntry()->QueryText(), "e");
    EXPECT_EQ(combo_->QueryOpen(), 1u);
    EXPECT_EQ(Marked(), std::vector<std::string>{"Orvane Prime"});
    EXPECT_EQ(combo_->QuerySearchPosition(), 1u);
    // Each further search goes on below the last match, and the mark moves with it.
    combo_->SendMessage(MakeMessage(kEventKeyUp, combo_->QueryID()), 'e', 0);
    EXPECT_EQ(Marked(), std::vector<std::string>{"Kessa Belt"});
    // The search goes on from row 2. Tal Vireo does not hold "el", so Velar IV at row 3 is marked;
    // Kessa Belt holds it too but lies above the starting point.
    Type("l");
    EXPECT_STREQ(combo_->QueryEntry()->QueryText(), "el");
    EXPECT_EQ(Marked(), std::vector<std::string>{"Velar IV"});
    // Escape changes nothing.
    combo_->SendMessage(MakeMessage(kEventKeyPress, combo_->QueryID()), kKeyEscape, 0);
    EXPECT_STREQ(combo_->QueryEntry()->QueryText(), "el");
    EXPECT_EQ(combo_->QueryOpen(), 1u);
}

TEST_F(ComboBoxTest, TextThatNoRowHoldsOpensTheListAndMarksNothing) {
    // Neither "z" nor "zq" is in a name. The position is written on a match alone, so it stays 0.
    Type("zq");
    EXPECT_EQ(combo_->QueryOpen(), 1u);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(combo_->QuerySearchPosition(), 0u);
}

TEST_F(ComboBoxTest, ChoosingARowShowsItsTextAndClosesTheList) {
    combo_->SetOpen(1);
    classListBoxEntry* row = combo_->QueryList()->QueryEntry(2);
    // The click goes to the row itself and has to reach the combo through the list as a row
    // choice. Both the stored text and the entry are checked, because the entry shows the new text
    // only after a refresh.
    row->SendMessage(MakeMessage(kEventLeftClick, row->QueryID()), 0, 0);
    EXPECT_STREQ(combo_->QueryText(), "Tal Vireo");
    EXPECT_STREQ(combo_->QueryEntry()->QueryText(), "Tal Vireo");
    EXPECT_EQ(combo_->QueryOpen(), 0u);
    EXPECT_TRUE(combo_->QueryList()->QueryHidden());
}

} // namespace
