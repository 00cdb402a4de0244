/*
 * Exercises the edit fields from table to screen and back. Most tests write a small sprite book
 * into a temporary folder, open it, build a table of rows on a parent window, and then check the
 * controls, the bound data or the translated messages. The fixture's order matters: a book must be
 * written before the library is opened, and the library opened before the fields are built. Two
 * globals let the screen's callback reach the fields under test, so tests that rely on messages
 * sent by controls must set them first. Tests of plain layout and custom types pass no book and
 * need no sprites.
 */
#include "engine/windows/mwin_edit_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/book_string_table.h"
#include "engine/core/book_tag.h"
#include "engine/core/library.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/control_test_fixture.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_slider.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/mwin_text_label.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using control_test::Rect;
using testing_support::ScopedLog;
using testing_support::TempDir;

// The row starts zeroed and each copy stops one short of its buffer, so every text is terminated
// even when cut. The control id stays 0, which a later test uses to show that the table is not
// written.
MWinFieldDef Row(int32_t type, const char* graphic, uint16_t key, uint32_t flags = 0, uintptr_t data = 0,
                 uint32_t mask = 0, uint32_t max = 0, const char* text = "", const char* tip = "") {
    MWinFieldDef row{};
    std::strncpy(row.text, text, sizeof row.text - 1);
    std::strncpy(row.graphic, graphic, sizeof row.graphic - 1);
    std::strncpy(row.tipKey, tip, sizeof row.tipKey - 1);
    row.type = type;
    row.flags = flags;
    row.data = data;
    row.mask = mask;
    row.max = max;
    row.key = key;
    return row;
}
MWinFieldDef End() {
    return Row(kFieldEnd, "", 0);
}

// The place a sprite's hot spot needs so that a control sized by it lands on (x, y) of a parent
// of w by h: the control's hot spot goes to the parent's centre.
Rect At(int x, int y, int width, int height, uint16_t colour, int parentW = 200, int parentH = 150) {
    // For the default 200 by 150 parent the centre is (99, 74), so a control meant for (20, 10)
    // needs a sprite with its hot spot at (79, 64).
    return {static_cast<uint16_t>(width), static_cast<uint16_t>(height), static_cast<int16_t>((parentW - 1) / 2 - x),
            static_cast<int16_t>((parentH - 1) / 2 - y), colour};
}

// Messages the screen heard after its fields translated them.
std::vector<std::string> gHeard;
MWinEditFields* gFields = nullptr;
MWinFieldGroup* gGroup = nullptr;
// ProcessMessage works on the message in place, so what is recorded is the translated form: the
// code in hexadecimal, then the row's key in decimal, as in "8301 1". A message the fields consume
// returns 1 and is not recorded.
uint32_t ScreenCallback(void*, uint32_t message, MWinValue p1, uint32_t p2) {
    if (gFields && gGroup && gFields->ProcessMessage(gGroup, &message, &p1, &p2))
        return 1;
    char line[64];
    std::snprintf(line, sizeof line, "%04X %u", MessageCode(message), message & 0xFFFF);
    gHeard.push_back(line);
    return 0;
}

// Gives each test its own file root, canvas, screen window, library and sprite manager. The canvas
// stays locked for the whole test so that its pixels can be read directly.
class EditFieldsTest : public ::testing::Test {
protected:
    static constexpr uint16_t kRed = 0xF800, kGreen = 0x07C0, kBlue = 0x001F, kWhite = 0xFFFF, kGrey = 0x8410;

    EditFieldsTest()
        : previous_(platform::GameFiles().Root()), canvas_(200, 150, 1, Canvas::kOwnBuffer | Canvas::kDepth16) {
        // The old root was saved by the member initialiser, before this line replaces it.
        platform::GameFiles().SetRoot(dir_.Path());
        std::filesystem::create_directories(dir_ / "Gfx");
        MWinSetDisplayBufferCount(1);
        MWinSetControlDefaults(1, 2, 3, 4, 5, 0);
        canvas_.Lock(nullptr);
        canvas_.Clear(0);
        screen_.SetName("screen");
        screen_.SetSize(200, 150);
        screen_.SetCanvas(&canvas_);
        screen_.SetMessageCallback(ScreenCallback);
        gHeard.clear();
    }
    // Focus and controls go first, while the screen and canvas they use still exist. The file root
    // is restored last, so the next test does not inherit the temporary folder.
    ~EditFieldsTest() override {
        MWinReleaseFocus();
        screen_.DeleteAllChildren();
        gFields = nullptr;
        gGroup = nullptr;
        canvas_.Unlock();
        platform::GameFiles().SetRoot(previous_);
    }

    // The layout book "Layout" in "Gfx\Layout.zkl": one sprite per tag, in the order given.
    void WriteBook(const std::vector<std::pair<std::string, Rect>>& sprites, const char* name = "Layout",
                   bool withTags = true) {
        std::vector<Rect> rects;
        BookTag* tags = nullptr;
        for (size_t i = 0; i < sprites.size(); ++i) {
            rects.push_back(sprites[i].second);
            // A tag's number is its place in the list, so a test can work out a sprite number by
            // counting from 0.
            BookTag::SetTag(&tags, sprites[i].first.c_str(), static_cast<uint16_t>(i));
        }
        sprite_builder::BookSource source;
        source.format = sprite_format::kType16Uncompressed;
        source.flags = sprite_format::kBook16Bit;
        for (const Rect& r : rects) {
            sprite_builder::Picture picture(r.width, r.height);
            picture.hotX = r.hotX;
            picture.hotY = r.hotY;
            // Colours are given as they appear on the canvas and converted to the file's pixel
            // layout, so the drawn pixel can be compared with the same constant.
            for (auto& p : picture.pixels)
                p = {sprite_builder::Cell::kOpaque, PixelFormat16::Rgb565().DisplayToFile(r.colour), 0, 0};
            source.sprites.push_back(
                sprite_builder::EncodeSprite(picture, sprite_format::kType16Uncompressed, sprite_format::kBook16Bit));
        }
        uint8_t* block = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(BookTag::ListToBlock(tags, &block, &size), 0);
        // Leaving the tags out gives a book whose sprites are valid but cannot be found by name.
        if (withTags)
            source.tags.assign(block, block + size);
        BookTag::ReleaseBlock(&block);
        while (tags) {
            // The link is read before the node is deleted, since it lives inside that node.
            BookTag* next = tags->QueryNext();
            delete tags;
            tags = next;
        }
        const auto data = sprite_builder::BuildBlock(source);
        uint32_t stored = 0;
        ASSERT_EQ(writer_.AddLibrary("Gfx\\Layout.zkl", name, SpriteManager::kBlockType, data.data(),
                                     static_cast<uint32_t>(data.size()), &stored, Library::kCreate),
                  0);
    }
    void OpenLibrary() {
        // Takes in the library files that match at this moment, so the book has to be written
        // before this call.
        ASSERT_EQ(library_.RegisterBlocks("Gfx\\*.zkl", SpriteManager::kBlockType), 0);
        sprites_.AssociateCanvas(&canvas_);
    }
    // Builds with zero width, gap and bottom limit, so only rows with a graphic get a useful
    // rectangle. The rows are copied into the fixture because the group keeps a pointer to them,
    // and a second call replaces the table that an earlier group points to.
    int Build(MWinEditFields& fields, MWinFieldGroup& group, const std::vector<MWinFieldDef>& table,
              const char* book = "Layout", int16_t firstId = 100) {
        table_ = table;
        group.parent = &screen_;
        group.table = table_.data();
        int16_t y = 0, next = firstId;
        return fields.Create(&group, 0, &y, 0, 0, &next, book, 0);
    }
    static uint16_t Raw(const Canvas& canvas, int x, int y) {
        const uint8_t* row = canvas.QueryRowAddress(y);
        // Each pixel is two bytes with the low byte first, put together here without relying on
        // the byte order of the machine.
        return static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
    }
    // True when the rectangle shows the colour on every pixel and the pixels around it do not.
    ::testing::AssertionResult Covers(int x, int y, int w, int h, uint16_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (Raw(canvas_, i, j) != colour)
                    return ::testing::AssertionFailure() << "pixel " << i << "," << j << " is " << Raw(canvas_, i, j);
        // One sample beside each edge stands for the surroundings. For a 40 by 16 rectangle at
        // (20, 10) these are (19, 10), (60, 10), (20, 9) and (20, 26); samples off the canvas are
        // skipped.
        const int outside[4][2] = {{x - 1, y}, {x + w, y}, {x, y - 1}, {x, y + h}};
        for (const auto& p : outside)
            if (p[0] >= 0 && p[1] >= 0 && p[0] < 200 && p[1] < 150 && Raw(canvas_, p[0], p[1]) == colour)
                return ::testing::AssertionFailure() << "colour spills to " << p[0] << "," << p[1];
        return ::testing::AssertionSuccess();
    }

    // Members are destroyed in reverse order, so the folder declared first outlasts the libraries
    // that read from it, and the sprite manager goes before the library it points to.
    TempDir dir_;
    ScopedLog log_;
    Library writer_;
    std::filesystem::path previous_;
    Canvas canvas_;
    Library library_;
    SpriteManager sprites_{&library_, nullptr};
    MWin screen_;
    std::vector<MWinFieldDef> table_;
};

// Covers each source of a control's rectangle: the button falls back to its released background,
// the entry and list use a sizing sprite, and the slider uses its plain background. The last
// button has no sprites at all, which is logged without making the build fail.
TEST_F(EditFieldsTest, LayoutSpritesPlaceEveryControlOnItsRectangle) {
    WriteBook({{"Ok_BGUp", At(20, 10, 40, 16, kRed)},
               {"Ok_BGDown", At(20, 10, 40, 16, kBlue)},
               {"Name_SizePos", At(20, 40, 80, 14, kGreen)},
               {"Name_BG", At(20, 40, 80, 14, kGreen)},
               {"Vol_BG", At(20, 70, 100, 10, kWhite)},
               {"Items_SizePos", At(110, 10, 70, 60, kGrey)},
               {"Items_SBSizePos", At(180, 10, 12, 60, kGrey)},
               {"Items_LBLineSize", At(0, 0, 10, 20, kGrey)},
               {"Pic_FGUp", At(0, 0, 4, 4, kBlue)},
               {"Pic_HLUp", At(0, 0, 4, 4, kRed)}});
    OpenLibrary();
    MWinEditFields fields(&sprites_);
    MWinFieldGroup group;
    ASSERT_EQ(Build(fields, group,
                    {Row(kFieldButton, "Ok", 1, 0, 0, 0, 0, "OK"), Row(kFieldString, "Name", 2, 0, 0, 0, 8),
                     Row(kFieldSlider, "Vol", 3, 0, 0, 0, 50), Row(kFieldList, "Items", 4, 0, 1),
                     Row(kFieldListEntry, "", 41, 0, 0, 0, 0, "first"),
                     Row(kFieldListEntry, "", 42, 0, 0, 0, 0, "second"), Row(kFieldButton, "Missing", 5), End()}),
              0);

    struct Expect {
        uint16_t key;
        int x, y, w, h;
    } expected[] = {{1, 20, 10, 40, 16}, {2, 20, 40, 80, 14}, {3, 20, 70, 100, 10}, {4, 110, 10, 70, 60}};
    for (const Expect& e : expected) {
        MWin* control = fields.QueryFieldWindow(e.key);
        ASSERT_NE(control, nullptr) << e.key;
        EXPECT_EQ(control->QueryX(), e.x) << e.key;
        EXPECT_EQ(control->QueryY(), e.y) << e.key;
        EXPECT_EQ(control->QueryWidth(), e.w) << e.key;
        EXPECT_EQ(control->QueryHeight(), e.h) << e.key;
        // Goes the other way, from window id to key, to show that both lookups agree on the same
        // row.
        EXPECT_EQ(fields.QueryFieldKey(control->QueryID()), e.key);
    }
    auto* list = static_cast<MWinListBox*>(fields.QueryFieldWindow(4));
    // The line height comes from the 10 by 20 line sprite, not from the default of 14.
    EXPECT_EQ(list->QueryLineHeight(), 20);
    // The two entry rows after the list become lines in it, in table order, each with its own key.
    ASSERT_EQ(list->QueryItemCount(), 2);
    EXPECT_EQ(list->QueryItem(0)->key, 41u);
    EXPECT_STREQ(list->QueryItem(0)->FirstText(), "first");
    EXPECT_EQ(list->QueryItem(1)->key, 42u);
    ASSERT_NE(list->QueryScrollBar(), nullptr);
    EXPECT_EQ(list->QueryScrollBar()->QueryX(), 180);
    EXPECT_EQ(list->QueryScrollBar()->QueryHeight(), 60);
    EXPECT_EQ(fields.QueryFieldID(41), 0xFFFF) << "list entries are not fields";
    EXPECT_EQ(fields.QueryFieldID(99), 0xFFFF);
    EXPECT_EQ(fields.QueryFieldWindow(99), nullptr);
    EXPECT_TRUE(log_.Contains("MWinEditFields::Create - Unable to find sprite sizing graphic for Missing"));
    EXPECT_STREQ(fields.QueryFieldWindow(1)->QueryName(), "Ok");

    // Painted: the button shows its released background exactly on its rectangle.
    screen_.Draw(1);
    EXPECT_TRUE(Covers(20, 10, 40, 16, kRed));
    EXPECT_TRUE(Covers(20, 40, 80, 14, kGreen));
}

// Each row joins its parent under the rows before it, so a table that lists its buttons first and
// the panel they sit on last shows the buttons over the panel, and a click on a button reaches it.
TEST_F(EditFieldsTest, LaterRowsLieUnderEarlierOnesInPaintAndHitOrder) {
    WriteBook({{"Ok_BGUp", At(20, 10, 40, 16, kRed)},
               {"Ok_BGDown", At(20, 10, 40, 16, kBlue)},
               {"Cancel_BGUp", At(70, 10, 40, 16, kGreen)},
               {"Cancel_BGDown", At(70, 10, 40, 16, kBlue)},
               {"Panel_BG", At(10, 5, 150, 40, kGrey)}});
    OpenLibrary();
    MWinEditFields fields(&sprites_);
    MWinFieldGroup group;
    // The callback needs both globals to turn the button's message into the row's key; without
    // them it would record the window id.
    gFields = &fields;
    gGroup = &group;
    ASSERT_EQ(Build(fields, group,
                    {Row(kFieldButton, "Ok", 1), Row(kFieldButton, "Cancel", 2), Row(kFieldLabel, "Panel", 3), End()}),
              0);
    MWin* ok = fields.QueryFieldWindow(1);
    MWin* cancel = fields.QueryFieldWindow(2);
    MWin* panel = fields.QueryFieldWindow(3);
    ASSERT_TRUE(ok && cancel && panel);

    // The child list runs bottom to top: the last row first, the first row last.
    std::vector<MWin*> order;
    for (MWin* child = screen_.QueryFirstChild(); child; child = child->QueryNextSibling())
        order.push_back(child);
    EXPECT_EQ(order, (std::vector<MWin*>{panel, cancel, ok}));

    screen_.Draw(1);
    EXPECT_TRUE(Covers(20, 10, 40, 16, kRed)) << "the first button is painted over the panel";
    EXPECT_TRUE(Covers(70, 10, 40, 16, kGreen)) << "the second button is painted over the panel";
    // This point lies inside the panel, which spans (10, 5) to (160, 45), but below both buttons,
    // which end at 26.
    EXPECT_EQ(Raw(canvas_, 15, 30), kGrey) << "the panel shows around the buttons";

    // A press on the overlap reaches the button, not the panel under it.
    screen_.QueryChildList()->ProcessMouseInput(30, 15, kEventMouseMove);
    screen_.QueryChildList()->ProcessMouseInput(30, 15, kEventLeftDown);
    EXPECT_TRUE(ok->QueryFlags() & MWinButton::kPressed);
    screen_.QueryChildList()->ProcessMouseInput(30, 15, kEventLeftUp);
    EXPECT_FALSE(ok->QueryFlags() & MWinButton::kPressed);
    EXPECT_NE(std::find(gHeard.begin(), gHeard.end(), "8020 1"), gHeard.end())
        << "the screen hears the first row's key";
    MWinReleaseFocus();
    // The fields and group are locals of this test and are gone before the fixture tears down the
    // screen, so the callback must not reach them after this point.
    gFields = nullptr;
    gGroup = nullptr;
}

// Two field objects build the same constant table on different parents. Each keeps its control ids
// in its own group's rows, so the same key leads to a different id and window in each.
TEST_F(EditFieldsTest, TwoWindowsFromOneTableKeepTheirOwnIdsAndTheTableIsLeftAlone) {
    WriteBook({{"Ok_BGUp", At(20, 10, 40, 16, kRed)}});
    OpenLibrary();
    static const MWinFieldDef table[] = {Row(kFieldButton, "Ok", 1), Row(kFieldUInt32, "", 2), End()};
    MWin second(nullptr);
    second.SetSize(200, 150);
    MWinEditFields a(&sprites_), b(&sprites_);
    MWinFieldGroup ga{nullptr, 0, &screen_, 0, table, {}}, gb{nullptr, 0, &second, 0, table, {}};
    // Both builds share the vertical position, which is updated by each call, while the separate
    // id counters start far apart so that a mix-up would show.
    int16_t y = 0, nextA = 10, nextB = 500;
    ASSERT_EQ(a.Create(&ga, 0, &y, 100, 0, &nextA, "Layout", 2), 0);
    ASSERT_EQ(b.Create(&gb, 0, &y, 100, 0, &nextB, "Layout", 2), 0);
    EXPECT_EQ(a.QueryFieldID(1, &ga), 10);
    EXPECT_EQ(b.QueryFieldID(1, &gb), 500);
    EXPECT_NE(a.QueryFieldWindow(2, &ga), b.QueryFieldWindow(2, &gb));
    EXPECT_EQ(table[0].controlId, 0) << "the static table is never written";
    EXPECT_EQ(ga.firstId, 10);
    EXPECT_EQ(gb.firstId, 500);
    // The fixture clears only its own screen, so the controls of this local parent are deleted
    // here.
    second.DeleteAllChildren();
}

TEST_F(EditFieldsTest, FlowLayoutClosesMultiColumnRowsAndSizesListBoxes) {
    // With no sprite manager or book no states are found, so every row goes through the column
    // layout.
    MWinEditFields fields;
    MWinFieldGroup group;
    table_ = {Row(kFieldButton, "", 1, kFieldTwoColumns, 0, 0, 0, "A"),
              Row(kFieldToggle32, "", 2, kFieldTwoColumns, 0, 1, 0, "B"),
              Row(kFieldButton, "", 3, kFieldTwoColumns, 0, 0, 0, "C"),
              Row(kFieldButton, "", 4, 0, 0, 0, 0, "D"),
              Row(kFieldList, "", 5, 0, 1, 0, 10),
              Row(kFieldLabel, "", 6, kFieldStaticText, 0, 0, 0, "after"),
              End()};
    group.parent = &screen_;
    group.table = table_.data();
    int16_t y = 0, next = 1;
    // The width is 200 and the gap 3, so each of two columns is 100 wide and a control filling one
    // is 94.
    ASSERT_EQ(fields.Create(&group, 0, &y, 200, 150, &next, nullptr, 3), 0);
    MWin* a = fields.QueryFieldWindow(1);
    MWin* b = fields.QueryFieldWindow(2);
    MWin* c = fields.QueryFieldWindow(3);
    MWin* d = fields.QueryFieldWindow(4);
    EXPECT_EQ(a->QueryX(), 3);
    EXPECT_EQ(a->QueryY(), 0);
    EXPECT_EQ(a->QueryWidth(), 94) << "half width less two gaps";
    EXPECT_EQ(b->QueryX(), 200 - 12 - 3) << "the toggle's box at the right of the second column";
    EXPECT_EQ(b->QueryWidth(), 12);
    // The first row closes after two fields: 2 * gap + the taller field (15).
    EXPECT_EQ(c->QueryY(), 21);
    // A single-column field closes the open row first.
    EXPECT_EQ(d->QueryY(), 42);
    EXPECT_EQ(d->QueryWidth(), 194);
    MWin* list = fields.QueryFieldWindow(5);
    // The second button row ends at 42, and the single button adds its height of 15 and two gaps,
    // which brings the list to 63.
    EXPECT_EQ(list->QueryY(), 63);
    EXPECT_EQ(list->QueryHeight(), 140) << "141 asked for; the list box keeps whole rows";
    EXPECT_EQ(list->QueryWidth(), 185);
    EXPECT_EQ(static_cast<MWinListBox*>(list)->QueryScrollBar()->QueryWidth(), 15);
    EXPECT_EQ(static_cast<MWinListBox*>(list)->QueryScrollBar()->QueryHeight(), 141);
    // The list moves the position by the 141 it asked for plus 2, even though the control itself
    // settles at 140.
    EXPECT_EQ(fields.QueryFieldWindow(6)->QueryY(), 63 + 143);
    EXPECT_STREQ(static_cast<MWinTextLabel*>(fields.QueryFieldWindow(6))->QueryText(), "after");
    // The position handed back includes the last label, 12 high with two gaps, so the caller can
    // carry on from 224.
    EXPECT_EQ(y, 63 + 143 + 6 + 12);
}

// Separates failures that stop a build from those that do not. A missing book or a group without a
// table returns 1, while a bad row is logged and skipped and the build still returns 0.
TEST_F(EditFieldsTest, BadInputIsLoggedAndReturnsOne) {
    WriteBook({{"Ok_BGUp", At(20, 10, 40, 16, kRed)}});
    OpenLibrary();
    MWinEditFields fields(&sprites_);
    MWinFieldGroup group;
    EXPECT_EQ(Build(fields, group, {End()}, "Nothing"), 1);
    EXPECT_TRUE(log_.Contains("MWinEditFields::Create - Unable to load sprite book Nothing"));
    MWinFieldGroup empty;
    int16_t y = 0, next = 0;
    EXPECT_EQ(fields.Create(&empty, 0, &y, 0, 0, &next, "Layout", 0), 1);
    EXPECT_TRUE(log_.Contains("No edit field definitions for group passed to EditFieldsCreate"));
    EXPECT_EQ(fields.Update(&empty), 1);
    EXPECT_TRUE(log_.Contains("No edit field definitions for group passed to EditFieldsUpdate"));

    // Cleared so that the messages checked next can only come from this build.
    log_.Clear();
    EXPECT_EQ(Build(fields, group, {Row(kFieldListEntry, "", 7, 0, 0, 0, 0, "x"), Row(77, "", 8), End()}), 0);
    EXPECT_TRUE(log_.Contains("Received a Listbox Entry type edit field, but don't have a list box to put it into."));
    EXPECT_TRUE(log_.Contains("Tried to create an unknown edit field type"));
    // Neither the stray list entry nor the unknown type left a control behind.
    EXPECT_EQ(screen_.QueryFirstChild(), nullptr);
}

TEST_F(EditFieldsTest, ABookWithoutTagsIsRefusedAndReleased) {
    WriteBook({{"Ok_BGUp", At(20, 10, 40, 16, kRed)}}, "Layout", false);
    OpenLibrary();
    MWinEditFields fields(&sprites_);
    MWinFieldGroup group;
    // The book itself loads, but rows find their sprites by tag, so the build is refused before
    // any control is made.
    EXPECT_EQ(Build(fields, group, {Row(kFieldButton, "Ok", 1), End()}), 1);
    EXPECT_TRUE(log_.Contains("MWinEditFields::Create - Unable to load sprite book tags for book Layout"));
    uint16_t slot = 0;
    EXPECT_NE(sprites_.FindBook("Layout", &slot), ERRORSTATUS_OK) << "the book requested for the layout is let go";
    EXPECT_EQ(screen_.QueryFirstChild(), nullptr);
}

// A create callback has to give its control the id it receives. Without that, looking up the row's
// key would find no window.
MWin* MakeBox(MWin* parent, SpriteManager*, uint16_t, MemManager*, uint16_t id, const int16_t*, MWinFieldDef*,
              int16_t*) {
    auto* box = new MWin(parent);
    box->SetID(id);
    return box;
}
// Stands for a type that cannot make its control, which should cost the table one row and not the
// whole build.
MWin* MakeNothing(MWin*, SpriteManager*, uint16_t, MemManager*, uint16_t, const int16_t*, MWinFieldDef*, int16_t*) {
    return nullptr;
}
int gUpdates = 0;
void CountUpdate(MWin*, void*, MWinFieldDef*) {
    ++gUpdates;
}
// Reports a change and a result of its own. When a change is flagged, the message is expected to
// become a field-changed message with the row's key and ProcessMessage to return 0, so the 7 must
// not come back.
void MarkChanged(MWin*, uint32_t*, MWinValue*, uint32_t*, void*, MWinFieldDef*, int* changed, uint32_t* result) {
    *changed = 1;
    *result = 7;
}

TEST_F(EditFieldsTest, HighCustomTypeIdsShowHideAndAnswerLikeLowOnes) {
    // Ids from 0x80000001 up read as negative in the table's type column.
    const auto high = static_cast<int32_t>(0x80000021u);
    MWinEditFields fields;
    EXPECT_EQ(fields.RegisterFieldType(kFieldEndRow, MakeBox, nullptr, nullptr), 1) << "table ends are not types";
    ASSERT_EQ(fields.RegisterFieldType(high, MakeBox, CountUpdate, MarkChanged), 0);
    uint32_t bits = 0;
    MWinFieldGroup group;
    group.block = &bits;
    // The row is hidden and its mask is 0x4, so it stays out of sight while that bit of the bound
    // value is clear.
    ASSERT_EQ(Build(fields, group, {Row(high, "", 1, kFieldHidden, 0, 0x4), End()}, nullptr), 0);
    MWin* box = fields.QueryFieldWindow(1);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->QueryHidden());
    // Setting the masked bit makes the next update show the control and call the type's update
    // callback once.
    bits = 0x4;
    gUpdates = 0;
    fields.Update(&group);
    EXPECT_FALSE(box->QueryHidden());
    EXPECT_EQ(gUpdates, 1);
    uint32_t message = MakeMessage(kEventControlClicked, box->QueryID());
    MWinValue p1 = 0;
    uint32_t p2 = 0;
    fields.ProcessMessage(&group, &message, &p1, &p2);
    EXPECT_EQ(message, MakeMessage(kEventFieldChanged, 1));
}

TEST_F(EditFieldsTest, CustomTypesBelongToTheirInstance) {
    MWinEditFields fields, other;
    // Type 20 is not open for registration, 21 is, and registering 21 a second time is refused
    // instead of replacing the callbacks.
    EXPECT_EQ(fields.RegisterFieldType(20, MakeBox, nullptr, nullptr), 1);
    EXPECT_EQ(fields.RegisterFieldType(21, MakeBox, CountUpdate, MarkChanged), 0);
    EXPECT_EQ(fields.RegisterFieldType(21, MakeBox, nullptr, nullptr), 1);
    EXPECT_EQ(fields.RegisterFieldType(22, MakeNothing, nullptr, nullptr), 0);

    uint32_t bits = 0;
    MWinFieldGroup group;
    group.block = &bits;
    // The second row's type makes no control, yet the build succeeds and only that row is left
    // without an id.
    ASSERT_EQ(Build(fields, group, {Row(21, "", 1, kFieldHidden, 0, 0x2), Row(22, "", 2), End()}, nullptr), 0);
    MWin* box = fields.QueryFieldWindow(1);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->QueryHidden());
    EXPECT_EQ(fields.QueryFieldID(2), 0xFFFF) << "a create callback that makes nothing leaves the row empty";
    bits = 0x2;
    gUpdates = 0;
    fields.Update(&group);
    EXPECT_FALSE(box->QueryHidden());
    EXPECT_EQ(gUpdates, 1);
    uint32_t message = MakeMessage(kEventControlClicked, box->QueryID());
    MWinValue p1 = 0;
    uint32_t p2 = 0;
    EXPECT_EQ(fields.ProcessMessage(&group, &message, &p1, &p2), 0u);
    EXPECT_EQ(message, MakeMessage(kEventFieldChanged, 1));

    log_.Clear();
    MWinFieldGroup otherGroup;
    otherGroup.parent = &screen_;
    // The same table is given to an object that never registered type 21, so the row that worked
    // above is now unknown.
    otherGroup.table = table_.data();
    int16_t y = 0, next = 300;
    other.Create(&otherGroup, 0, &y, 0, 0, &next, nullptr, 0);
    EXPECT_TRUE(log_.Contains("Tried to create an unknown edit field type"));
}

// A type registered from outside gets the same sizing order as the built-in ones: the sizing
// sprite, then the background, and with neither an empty rectangle and a log line.
TEST_F(EditFieldsTest, MovieWindowRowsAreSizedByTheirSizingOrBackgroundSprite) {
    WriteBook({{"Intro_SizePos", At(10, 20, 64, 48, kRed)}, {"Clip_BG", At(100, 30, 32, 24, kBlue)}});
    OpenLibrary();
    MWinEditFields fields(&sprites_);
    ASSERT_EQ(fields.RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                                       BinkWindowMessageCallback),
              0);
    MWinFieldGroup group;
    ASSERT_EQ(
        Build(fields, group,
              {Row(kBinkWindowFieldType, "Intro", 1, kFieldTransparent),
               Row(kBinkWindowFieldType, "Clip", 2, kFieldTransparent), Row(kBinkWindowFieldType, "None", 3), End()}),
        0);
    struct Expect {
        uint16_t key;
        int x, y, w, h;
    } expected[] = {{1, 10, 20, 64, 48}, {2, 100, 30, 32, 24}, {3, 0, 0, 0, 0}};
    for (const Expect& e : expected) {
        // The checked cast proves that the registered create function made the window, which a
        // plain lookup by key would not show.
        auto* movie = dynamic_cast<BinkWindow*>(fields.QueryFieldWindow(e.key));
        ASSERT_NE(movie, nullptr) << e.key;
        EXPECT_EQ(movie->QueryX(), e.x) << e.key;
        EXPECT_EQ(movie->QueryY(), e.y) << e.key;
        EXPECT_EQ(movie->QueryWidth(), e.w) << e.key;
        EXPECT_EQ(movie->QueryHeight(), e.h) << e.key;
        EXPECT_FALSE(movie->IsOpen());
    }
    // Draw style 0 is the effect of the transparent flag, set by the step that all types share.
    EXPECT_EQ(fields.QueryFieldWindow(1)->QueryDrawStyle(), 0);
    EXPECT_TRUE(log_.Contains("MWinEditFields::Create - Unable to find sprite sizing graphic for None"));
    EXPECT_FALSE(log_.Contains("sizing graphic for Intro"));
}

// Follows values in both directions: an update copies the data block into the controls, and
// control messages write back into the block and come out under the row's key.
TEST_F(EditFieldsTest, BindingWorksBothWays) {
    struct Data {
        int32_t count;
        uint8_t small;
        char name[8];
        uint16_t bits;
        int32_t volume;
    } data{};
    data.count = 42;
    MWinEditFields fields;
    MWinFieldGroup group;
    // The data column of each row is an offset from this block, so the block must be set before
    // updating.
    group.block = &data;
    int32_t unbound = 0;
    (void)unbound;
    gFields = &fields;
    gGroup = &group;
    ASSERT_EQ(Build(fields, group,
                    {Row(kFieldInt32, "", 1, 0, offsetof(Data, count), 0, 99999),
                     Row(kFieldUInt8, "", 2, 0, offsetof(Data, small), 0, 999),
                     Row(kFieldString, "", 3, 0, offsetof(Data, name), 0, sizeof data.name),
                     Row(kFieldToggle16, "", 4, kFieldRadio, offsetof(Data, bits), 0x4, 0x7),
                     Row(kFieldToggle16, "", 5, 0, offsetof(Data, bits), 0x4, 0x4),
                     Row(kFieldSlider, "", 6, 0, offsetof(Data, volume)), Row(kFieldButton, "", 7, 0, 0, 0, 0, "Go"),
                     Row(kFieldList, "", 8, 0, 1, 0, 3), End()},
                    nullptr),
              0);
    fields.Update(&group);
    auto* count = static_cast<MWinTextEntry*>(fields.QueryFieldWindow(1));
    EXPECT_STREQ(count->QueryText(), "42");
    data.count = -17;
    fields.Update(&group, 2);
    EXPECT_STREQ(count->QueryText(), "42") << "an update by key refreshes only that key";
    fields.Update(&group, 1);
    EXPECT_STREQ(count->QueryText(), "-17");

    // Typing into an entry changes the value and reaches the screen as a change of its key.
    gHeard.clear();
    // The text is emptied first, so the two keys spell 56 instead of adding to the old number.
    count->SetText("");
    count->HandleKey('5');
    count->HandleKey('6');
    EXPECT_EQ(data.count, 56);
    ASSERT_FALSE(gHeard.empty());
    EXPECT_EQ(gHeard.back(), "8301 1");

    // Numbers wider than the value clamp to its range.
    auto* small = static_cast<MWinTextEntry*>(fields.QueryFieldWindow(2));
    small->SetText("");
    for (const char* p = "300"; *p; ++p)
        small->HandleKey(static_cast<uint16_t>(*p));
    // The row's maximum of 999 lets three digits through, but 300 does not fit in one byte, so 255
    // is stored.
    EXPECT_EQ(data.small, 255);

    // A full string buffer keeps its terminator.
    auto* name = static_cast<MWinTextEntry*>(fields.QueryFieldWindow(3));
    name->SetText("");
    for (const char* p = "abcdefghij"; *p; ++p)
        name->HandleKey(static_cast<uint16_t>(*p));
    // Ten letters are typed for a buffer of eight, which leaves room for seven and the terminator.
    EXPECT_EQ(std::string(data.name, strnlen(data.name, sizeof data.name)).size(), sizeof data.name - 1);
    EXPECT_EQ(data.name[sizeof data.name - 1], '\0');

    // Toggles: radio sets, plain flips.
    struct Case {
        // The radio row clears the bits of its maximum, 0x7, and sets its mask, so 0x3 becomes
        // 0x4. The plain row flips its mask and leaves the other bits alone, so 0x4 becomes 0 and
        // 0x1 becomes 0x5.
        uint16_t key, before, after;
    } cases[] = {{4, 0x3, 0x4}, {5, 0x4, 0x0}, {5, 0x1, 0x5}};
    for (const Case& c : cases) {
        data.bits = c.before;
        uint32_t message = MakeMessage(kEventActivated, fields.QueryFieldID(c.key));
        MWinValue p1 = 0;
        uint32_t p2 = 0;
        EXPECT_EQ(fields.ProcessMessage(&group, &message, &p1, &p2), 0u);
        EXPECT_EQ(data.bits, c.after) << c.key << " " << c.before;
        EXPECT_EQ(message, MakeMessage(kEventFieldChanged, c.key));
    }
    // The last case left 0x5 in the value, which includes this toggle's bit, so its button must
    // show as down.
    EXPECT_EQ(static_cast<MWinButton*>(fields.QueryFieldWindow(5))->QueryFlags() & MWinButton::kDown,
              MWinButton::kDown);

    // The slider follows the value and writes its position back.
    data.volume = 0;
    auto* slider = static_cast<MWinSlider*>(fields.QueryFieldWindow(6));
    // The row has no graphic, so building it set no range; positions up to 70 are needed below.
    slider->SetRange(100);
    data.volume = 30;
    fields.Update(&group, 6);
    EXPECT_EQ(slider->QueryPosition(), 30);
    // Moving the control and sending the message are separate steps here, and the value written
    // back is the position read from the control.
    slider->SetPosition(70);
    uint32_t message = MakeMessage(kEventPositionChanged, slider->QueryID());
    MWinValue p1 = 0;
    uint32_t p2 = 0;
    EXPECT_EQ(fields.ProcessMessage(&group, &message, &p1, &p2), 0u);
    EXPECT_EQ(data.volume, 70);
    EXPECT_EQ(message, MakeMessage(kEventFieldChanged, 6));

    // Push buttons and list boxes pass their messages on by key; others swallow list messages.
    struct Translation {
        uint16_t code, key;
        uint32_t result, after;
    } translations[] = {{kEventActivated, 7, 0, MakeMessage(kEventActivated, 7)},
                        {kEventRowChosen, 8, 0, MakeMessage(kEventRowChosen, 8)},
                        {kEventRowChosen, 7, 1, MakeMessage(kEventRowChosen, 0)},
                        {kEventEntryEnter, 1, 0, MakeMessage(kEventEntryEnter, 1)}};
    for (const Translation& t : translations) {
        const uint16_t id = fields.QueryFieldID(t.key);
        message = MakeMessage(t.code, id);
        EXPECT_EQ(fields.ProcessMessage(&group, &message, &p1, &p2), t.result) << t.code << " " << t.key;
        // A swallowed message must keep its window id, so the last column of that case is not
        // compared.
        if (t.result == 0)
            EXPECT_EQ(message, t.after) << t.code << " " << t.key;
        else
            EXPECT_EQ(message, MakeMessage(t.code, id));
    }
}

// Without a data block there is nothing to read or write, and updates and messages must cope with
// that for a slider, a number and a toggle.
TEST_F(EditFieldsTest, UnboundRowsNeitherReadNorWrite) {
    MWinEditFields fields;
    MWinFieldGroup group; // no data block
    ASSERT_EQ(Build(fields, group,
                    {Row(kFieldSlider, "", 1), Row(kFieldInt32, "", 2), Row(kFieldToggle8, "", 3, 0, 0, 1), End()},
                    nullptr),
              0);
    EXPECT_EQ(fields.Update(&group), 0);
    // The update replaces the "000" that a new entry starts with, even though no value is bound.
    EXPECT_STREQ(static_cast<MWinTextEntry*>(fields.QueryFieldWindow(2))->QueryText(), "0");
    uint32_t message = MakeMessage(kEventPositionChanged, fields.QueryFieldID(1));
    MWinValue p1 = 0;
    uint32_t p2 = 0;
    EXPECT_EQ(fields.ProcessMessage(&group, &message, &p1, &p2), 1u);
    // The slider's message is still given its key, but the result of 1 marks it as handled because
    // there was no value to change.
    EXPECT_EQ(message, MakeMessage(kEventPositionChanged, 1));
    message = MakeMessage(kEventActivated, fields.QueryFieldID(3));
    EXPECT_EQ(fields.ProcessMessage(&group, &message, &p1, &p2), 0u);
    EXPECT_EQ(message, MakeMessage(kEventActivated, fields.QueryFieldID(3))) << "no value: unchanged";

    // BindField gives a row with the address flag its value.
    int32_t bound = 9;
    table_[1].flags |= kFieldAddress;
    MWinFieldGroup again;
    // Ids start at 400 because both groups share one parent and windows are found by id across the
    // whole tree; starting at 100 again could find a control of the first group.
    ASSERT_EQ(Build(fields, again, {Row(kFieldInt32, "", 2, kFieldAddress), End()}, nullptr, 400), 0);
    EXPECT_EQ(fields.BindField(2, &bound), 0);
    // Without a group argument the lookup uses the newer one, which has no key 3.
    EXPECT_EQ(fields.BindField(3, &bound), 1);
    fields.Update(&again);
    EXPECT_STREQ(static_cast<MWinTextEntry*>(fields.QueryFieldWindow(2))->QueryText(), "9");
}

TEST_F(EditFieldsTest, ToolTipsAndNameTagsComeFromTheLayout) {
    // The font tag has no value after its prefix, so it names no font, while the cursor tag
    // carries the name "Arrow".
    WriteBook({{"Ok_BGUp", At(20, 10, 40, 16, kRed)},
               {"Ok_Font", At(0, 0, 1, 1, kRed)},
               {"Ok_Cursor_Arrow", At(0, 0, 1, 1, kRed)},
               {"Arrow", At(0, 0, 3, 3, kBlue)},
               {"No_BGUp", At(20, 40, 40, 16, kRed)}});
    OpenLibrary();
    BookStringTable strings;
    // The table name is the book's name with "Tips" added, which is how a control's tip key finds
    // its text.
    const std::string text = "[TABLEALIAS LayoutTips]\n[Ok]\nPress to accept\n[TABLEEND]\n";
    ASSERT_EQ(strings.ParseText(text.c_str(), static_cast<uint32_t>(text.size())), 0);
    MWinSetToolTipStrings(&strings);
    MWinEditFields fields(&sprites_);
    MWinFieldGroup group;
    ASSERT_EQ(Build(fields, group,
                    {Row(kFieldButton, "Ok", 1, 0, 0, 0, 0, "", "Ok"),
                     Row(kFieldButton, "No", 2, 0, 0, 0, 0, "", "Gone"), End()}),
              0);
    // The string table is a local, so the global pointer is cleared before it goes away. The tips
    // were set while building and are still there to check.
    MWinSetToolTipStrings(nullptr);
    ASSERT_NE(fields.QueryFieldWindow(1)->QueryToolTipText(), nullptr);
    EXPECT_STREQ(fields.QueryFieldWindow(1)->QueryToolTipText(), "Press to accept");
    EXPECT_EQ(fields.QueryFieldWindow(2)->QueryToolTipText(), nullptr) << "a missing key gives no tip";
    // Counting from 0, "Arrow" is the fourth tag of the book and so sprite 3; the cursor tag's own
    // sprite would be 2.
    EXPECT_EQ(fields.QueryFieldWindow(1)->QueryCursorSprite(), 3) << "the cursor tag names another tag";
}

} // namespace
