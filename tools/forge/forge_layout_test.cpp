/*
 * Runs screen descriptions through the forge and checks the outcome at three depths: the parser's
 * error texts, the drawn sprites' sizes and hot spots, and the live controls a field table builds
 * from the forged book. The ForgedScreen tests share one path: Forge parses, draws, stores and
 * registers the book, Create builds windows from a table, and Snapshot, Raw and Difference read
 * the resulting pixels. Forge has to come before Create, because the table finds its sprites in
 * the registered book. Many expected numbers derive from the rectangles in kSample and from the
 * glyph sizes set up by the fixture, so a change to either moves them.
 */
#include "tools/forge/forge_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/book_string_table.h"
#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/render/font_test_books.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

// The names a description may use in font= and hlfont=. The fixture loads only Tiny10 and Tiny10B;
// Arial10 is just a name that ParseLayout accepts here.
const std::vector<std::string> kFonts = {"Arial10", "Tiny10", "Tiny10B"};

// The layout is 200 × 150, the same as the fixture's canvas and screen, so described coordinates
// can be compared directly with canvas pixels. The items come in pairs that differ in one option:
// Ok has a glow and Plain none, Strip has a face and Note none. Moving or resizing an item shifts
// expected numbers in several tests below.
const char kSample[] = "# a sample screen\n"
                       "layout Sample 200 150\n"
                       "panel  Panel 0 0 200 150 caption=\"Sample\" face=#304060\n"
                       "button Ok    20 110 60 20 face=#3070B0 glow=#CEC619 font=Tiny10 tip=\"Press to go on.\"\n"
                       "button Plain 100 120 60 20\n"
                       "entry  Name  20 30 100 16\n"
                       "list   Items 130 30 60 70 line=14 bar=12 font=Tiny10 hlfont=Tiny10B cursor=yes\n"
                       "slider Vol   20 70 100 10\n"
                       "scrollbar Bar 100 50 12 60 tip=\"Scrolls.\"\n"
                       "label  Note  20 90 60 12\n"
                       "label  Strip 20 130 60 12 face=#203050\n";

// Builds one field table row. The texts go through snprintf, which cuts them to the array size and
// ends them with a zero, so a name that is too long would be shortened silently.
MWinFieldDef Row(int32_t type, const char* graphic, uint16_t key, uint32_t max = 0, const char* text = "",
                 const char* tip = "") {
    // Zeroed first, so fields without a parameter here, such as flags, start at 0. A test that
    // needs one sets it on the finished row.
    MWinFieldDef r{};
    std::snprintf(r.text, sizeof r.text, "%s", text);
    std::snprintf(r.graphic, sizeof r.graphic, "%s", graphic);
    std::snprintf(r.tipKey, sizeof r.tipKey, "%s", tip);
    r.type = type;
    r.key = key;
    r.max = max;
    return r;
}

// A forged layout book in a library of a temporary game folder, a 16-bit canvas with a screen on
// it, and two tiny fonts (solid glyphs 2 or 3 pixels wide and 3 high) registered by name.
class ForgedScreen : public ::testing::Test {
protected:
    // The canvas has two bytes a pixel, which Raw depends on. Its size is repeated as the literals
    // 200 and 150 in SetSize, Snapshot and Difference, and all of them have to agree.
    ForgedScreen() : canvas_(200, 150, 1, Canvas::kOwnBuffer | Canvas::kDepth16) {
        // The game folder is shared by the whole process, so the old root is kept for the
        // destructor to put back.
        previousRoot_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir_.Path());
        MWinSetDisplayBufferCount(1);
        // The lock is held from here until the destructor, so the tests can draw and read rows
        // without locking again.
        canvas_.Lock(nullptr);
        canvas_.Clear(0);
        screen_.SetSize(200, 150);
        screen_.SetCanvas(&canvas_);
        fonts_.SetSpriteManager(&manager_);
        AddFont("Tiny10", 2);
        AddFont("Tiny10B", 3);
        // Like the game folder, the data manager is global: the previous one is kept and restored,
        // otherwise later tests would be left with a pointer to a destroyed fonts_.
        previousFonts_ = MWinQueryDataManager();
        MWinSetDataManager(&fonts_);
    }
    ~ForgedScreen() override {
        // The windows go first, while the fonts, the canvas and the sprite manager they were built
        // with still exist. The globals are reset in the body because the members are destroyed
        // only after it.
        screen_.DeleteAllChildren();
        MWinSetDataManager(previousFonts_);
        MWinSetToolTipStrings(nullptr);
        canvas_.Unlock();
        platform::GameFiles().SetRoot(previousRoot_);
    }

    // Registers a font whose printable characters from 0x21 to 0x7E are all the same solid block.
    // With such glyphs the extent of a caption can be worked out by hand. It returns void because
    // ASSERT_EQ needs that, and a failure leaves only this function, not the constructor calling
    // it.
    void AddFont(const char* name, uint16_t width) {
        std::map<uint16_t, font_test::Glyph> glyphs;
        for (uint16_t c = 0x21; c < 0x7F; ++c)
            glyphs[c] = {width, 3, 0, 0, 0xFFFF};
        // Slot 127 takes the same 2, 4, 1 and 3 that AddFont gets below. The two sets have to be
        // changed together.
        glyphs[127] = {2, 4, 1, 3, 0xFFFF};
        const auto block = font_test::GlyphBlock(glyphs, false);
        uint16_t book = 0;
        ASSERT_EQ(manager_.LoadBook(name, block.data(), static_cast<uint32_t>(block.size()), &book), 0);
        Font scratch(&manager_);
        fonts_.AddFont(&scratch, name, book, 2, 4, 1, 3, Font::kProportional | Font::kColored);
    }

    // Forges the description into Layouts.zkl; the state sprites stay in sprites_.
    void Forge(const char* description) {
        // A failed assertion in here returns from Forge only; the calling test goes on and then
        // usually fails at Create.
        forge::Layout layout;
        std::vector<std::string> errors;
        ASSERT_TRUE(forge::ParseLayout(description, "sample.txt", kFonts, &layout, &errors))
            << (errors.empty() ? "" : errors[0]);
        sprites_ = forge::DrawLayout(layout);
        // Follows the single DrawLayout of this call. The sprites hold their own pixel vectors, so
        // they are still usable when the book is built.
        forge::ReleaseDrawing();
        const auto block = forge::BuildLayoutBook(sprites_);
        // The file is written through a separate Library, so library_ learns of the book only from
        // the file on disk, by way of RegisterBlocks. The write therefore has to come before the
        // registration.
        Library writer;
        uint32_t stored = 0;
        ASSERT_EQ(writer.AddLibrary("Layouts.zkl", layout.book.c_str(), SpriteManager::kBlockType, block.data(),
                                    static_cast<uint32_t>(block.size()), &stored, Library::kCreate),
                  0);
        ASSERT_EQ(library_.RegisterBlocks("*.zkl", SpriteManager::kBlockType), 0);
        manager_.AssociateCanvas(&canvas_);
        // Collected rather than replaced, since WriteTips takes a list of layouts. sprites_, in
        // contrast, holds the sprites of the latest call only.
        layouts_.push_back(layout);
    }
    // The forged sprite of a tag, or null.
    const forge::StateSprite* Sprite(const std::string& tag) const {
        for (const auto& s : sprites_)
            if (s.tag == tag)
                return &s;
        return nullptr;
    }
    // The slot of a tag in the forged book (tags are numbered in drawing order).
    int Slot(const std::string& tag) const {
        // Name tags without a picture have their own entry in sprites_ and so count towards the
        // slot number as well. The result is -1 for a tag that was not forged.
        for (size_t i = 0; i < sprites_.size(); ++i)
            if (sprites_[i].tag == tag)
                return static_cast<int>(i);
        return -1;
    }
    // Builds the windows of a table as children of screen_ and returns 0 on success. The book name
    // has to match the one on the description's layout line. group_ keeps the bare pointer to the
    // table after the call, so the tests hold the array in their own scope.
    int Create(MWinFieldDef* table, const char* book = "Sample") {
        group_.parent = &screen_;
        group_.table = table;
        int16_t y = 0, next = 1;
        return fields_.Create(&group_, 0, &y, 0, 0, &next, book, 0);
    }
    // Puts a 16-bit pixel together from two bytes, low byte first: 0x34 followed by 0x12 gives
    // 0x1234. The coordinates are not checked against the canvas.
    uint16_t Raw(int x, int y) const {
        const uint8_t* r = canvas_.QueryRowAddress(y);
        return static_cast<uint16_t>(r[2 * x] | r[2 * x + 1] << 8);
    }
    // Draws the screen afresh and copies it row by row, so pixel (x, y) is at index y * 200 + x.
    // Clearing first leaves 0 wherever no window draws. The picture also stays on the canvas, so a
    // Raw call after this reads the same frame.
    std::vector<uint16_t> Snapshot() {
        canvas_.Clear(0);
        screen_.Draw(1);
        std::vector<uint16_t> pixels;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                pixels.push_back(Raw(x, y));
        return pixels;
    }
    // All four edges are inclusive. The starting values lie outside the canvas on the wrong sides,
    // so the first differing pixel replaces all of them. Two equal pictures leave {1000, 1000, -1,
    // -1}, which cannot be mistaken for an expected box.
    struct Box {
        int left = 1000, top = 1000, right = -1, bottom = -1;
        bool operator==(const Box& o) const {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
    };
    // The bounding box of the pixels where two pictures differ.
    static Box Difference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        // The index is split back into coordinates: 23446 gives x = 23446 % 200 = 46 and y = 23446
        // / 200 = 117. Both pictures need the same length, because b is read at the indexes of a.
        Box box;
        for (int i = 0; i < static_cast<int>(a.size()); ++i)
            if (a[i] != b[i]) {
                box.left = std::min(box.left, i % 200);
                box.right = std::max(box.right, i % 200);
                box.top = std::min(box.top, i / 200);
                box.bottom = std::max(box.bottom, i / 200);
            }
        return box;
    }

    // The order of the members matters, as they are destroyed from the bottom up. The sprite
    // manager is given library_, and fields_ is given manager_, so each is declared after what it
    // points to. dir_ comes first, so the folder outlives the library that reads from it.
    testing_support::TempDir dir_;
    std::filesystem::path previousRoot_;
    Library library_;
    SpriteManager manager_{&library_, nullptr};
    FTDataManager fonts_;
    FTDataManager* previousFonts_ = nullptr;
    Canvas canvas_;
    MWin screen_;
    MWinEditFields fields_{&manager_};
    MWinFieldGroup group_;
    std::vector<forge::StateSprite> sprites_;
    std::vector<forge::Layout> layouts_;
};

TEST(Forge, DescriptionFaultsNameTheirFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"layout A 100 100\nknob K 0 0 5 5\n", "a.txt:2: unknown kind 'knob'"},
        {"layout A 100 100\nbutton K 90 0 20 5\n", "a.txt:2: rectangle of K lies outside its parent"},
        {"layout A 100 100\nbutton K 0 0 5 5\nlabel K 10 0 5 5\n", "a.txt:3: duplicate name 'K'"},
        {"layout A 100 100\n\nbutton K 0 0 5 5 font=Nope\n", "a.txt:3: font 'Nope' is not registered"},
        {"layout A 100 100\nlist K 0 0 50 50 hlfont=Nope\n", "a.txt:2: font 'Nope' is not registered"},
        {"button K 0 0 5 5\n", "a.txt:1: a control before the layout line"},
        {"# nothing\n", "a.txt:0: no layout line"},
        {"layout A 100 100\nbutton K 0 0 5\n", "a.txt:2: expected: <kind> <name> <x> <y> <width> <height> [options]"},
        {"layout A 100 100\nbutton K 0 0 5 5 cursor=maybe\n", "a.txt:2: bad option 'cursor=maybe'"},
        {"layout A 100 100\nlist K 0 0 50 50 bar=0\n", "a.txt:2: bad option 'bar=0'"},
        {"layout A 100 100\ntext K 0 0 20 50 bar=20\n", "a.txt:2: the scroll bar of K is as wide as the text"},
        // Tips become string-table text, where these would open a key or a comment.
        {"layout A 100 100\nbutton K 0 0 5 5 tip=\"see http://x\"\n", "a.txt:2: bad option 'tip=see http://x'"},
        {"layout A 100 100\nbutton K 0 0 5 5 tip=\"[K]\"\n", "a.txt:2: bad option 'tip=[K]'"},
        {"layout A 100 100\nlabel T 0 0 5 5 in=Entry\npanel Entry 0 0 50 20\n",
         "a.txt:2: 'Entry' is no control above T"},
        {"layout A 100 100\npanel Entry 0 50 50 20\nlabel T 0 10 5 15 in=Entry\n",
         "a.txt:3: rectangle of T lies outside its parent"},
    };
    for (const Case& c : cases) {
        forge::Layout layout;
        std::vector<std::string> errors;
        EXPECT_FALSE(forge::ParseLayout(c.text, "a.txt", {"Arial10"}, &layout, &errors)) << c.text;
        // Exactly one error also means that a fault brings no follow-up messages: a control before
        // the layout line, for instance, is not reported a second time as a missing layout line.
        // It guards the errors[0] below too.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0], c.error);
    }
}

// A control placed in another one has its hot spot on that control's centre.
TEST(Forge, NestedControlsCountFromTheirOuterControl) {
    forge::Layout layout;
    std::vector<std::string> errors;
    ASSERT_TRUE(forge::ParseLayout("layout GameList 200 100\npanel Entry 0 40 185 20\n"
                                   "label Text 4 2 170 16 in=Entry\n",
                                   "a.txt", {}, &layout, &errors));
    const auto sprites = forge::DrawLayout(layout);
    forge::ReleaseDrawing();
    for (const auto& s : sprites) {
        if (s.tag == "Entry_BG") {
            // A hot spot is the parent's centre, (size - 1) / 2 rounded down, less the control's
            // own position. For Entry in the 200 × 100 layout that is 199 / 2 = 99 and 99 / 2 =
            // 49, the latter less its y of 40.
            EXPECT_EQ(s.hotX, 99);
            EXPECT_EQ(s.hotY, 49 - 40);
        } else if (s.tag == "Text_SizePos") {
            // Here the parent is Entry with 185 × 20, so the centre is 184 / 2 = 92 and 19 / 2 =
            // 9, from which the label's 4 and 2 are taken.
            EXPECT_EQ(s.hotX, 92 - 4);
            EXPECT_EQ(s.hotY, 9 - 2);
        }
    }
}

// The forged book, loaded by a field table, puts every control on its described rectangle.
TEST_F(ForgedScreen, ForgedBookPlacesEveryControlOnItsRectangle) {
    Forge(kSample);
    // The panel comes last, as decorations do: each row lies under the rows before it.
    MWinFieldDef table[] = {Row(kFieldButton, "Ok", 2),
                            Row(kFieldString, "Name", 3, 20),
                            Row(kFieldList, "Items", 4),
                            Row(kFieldSlider, "Vol", 5, 100),
                            Row(kFieldScrollBar, "Bar", 6, 10),
                            Row(kFieldGroup, "Panel", 1),
                            Row(kFieldEnd, "", 0)};
    ASSERT_EQ(Create(table), 0);
    // The rectangles are those of kSample, except for the list: its window is 60 - 12 = 48 wide,
    // because the scroll bar takes 12 pixels at the right edge.
    struct Expect {
        uint16_t key;
        int x, y, w, h;
    } expected[] = {{1, 0, 0, 200, 150},  {2, 20, 110, 60, 20}, {3, 20, 30, 100, 16},
                    {4, 130, 30, 48, 70}, {5, 20, 70, 100, 10}, {6, 100, 50, 12, 60}};
    for (const Expect& e : expected) {
        MWin* w = fields_.QueryFieldWindow(e.key);
        ASSERT_NE(w, nullptr) << e.key;
        EXPECT_EQ(w->QueryX(), e.x) << e.key;
        EXPECT_EQ(w->QueryY(), e.y) << e.key;
        EXPECT_EQ(w->QueryWidth(), e.w) << e.key;
        EXPECT_EQ(w->QueryHeight(), e.h) << e.key;
    }
    auto* list = static_cast<MWinListBox*>(fields_.QueryFieldWindow(4));
    ASSERT_NE(list->QueryScrollBar(), nullptr);
    // The bar starts where the list's window ends, at 130 + 48 = 178.
    EXPECT_EQ(list->QueryScrollBar()->QueryX(), 178);
    EXPECT_EQ(list->QueryScrollBar()->QueryWidth(), 12);
    // The button's released face covers its rectangle and nothing outside it.
    Snapshot();
    // Ok covers x 20 to 79 and y 110 to 129, so (50, 120) is inside it. The points at x = 15 and x
    // = 85 lie on the same row just outside, where only the panel is drawn.
    const uint16_t inside = Raw(50, 120);
    EXPECT_NE(inside, Raw(50, 108)) << "above the button is the panel";
    EXPECT_NE(inside, Raw(15, 120)) << "the button lies over the panel";
    EXPECT_EQ(Raw(15, 120), Raw(85, 120)) << "the panel on both sides of it";
    EXPECT_NE(inside, 0);
}

// The caption a screen gives its button row is drawn over the forged faces, in the Font tag's
// font, centred on the button: one pixel down and right while pressed, and still there under the
// hover glow.
TEST_F(ForgedScreen, ButtonCaptionsLieCentredOnTheForgedFaces) {
    Forge(kSample);
    // The same button with and without text. Subtracting the pictures of the first from those of
    // the second leaves only the caption's pixels.
    MWinFieldDef blank[] = {Row(kFieldButton, "Ok", 2), Row(kFieldEnd, "", 0)};
    MWinFieldDef captioned[] = {Row(kFieldButton, "Ok", 2, 0, "Go"), Row(kFieldEnd, "", 0)};
    ASSERT_EQ(Create(blank), 0);
    auto* button = static_cast<MWinButton*>(fields_.QueryFieldWindow(2));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->QueryDrawMode(), MWinButton::kModeSpriteAndLabel) << "the hover glow brings the label";
    const auto face = Snapshot();
    // The pressed face differs from the released one, so the pressed caption needs its own picture
    // to be compared with.
    button->SetDown(1);
    const auto faceDown = Snapshot();
    // The uncaptioned button has to go before the second Create, or both would lie on the screen
    // at once. The old pointer is dead from here on, which is why button is fetched again.
    screen_.DeleteAllChildren();

    ASSERT_EQ(Create(captioned), 0);
    button = static_cast<MWinButton*>(fields_.QueryFieldWindow(2));
    // "Go": two glyphs 2 wide and 3 high, each followed by the letter spacing of 1, so 6 wide; the
    // font's height is 4. In the 60 × 20 button at (20, 110): x = 20 + (60 - 6 - 1) / 2 = 46 and
    // y = 110 + (20 - 4 - 1) / 2 = 117.
    const Box up = Difference(face, Snapshot());
    // The right edge is 50 and not 51: G covers columns 46 and 47, column 48 is spacing, o covers
    // 49 and 50, and the spacing after o draws nothing. Three rows from 117 end at 119.
    EXPECT_EQ(up, (Box{46, 117, 50, 119})) << up.left << "," << up.top << " " << up.right << "," << up.bottom;
    const auto captionedUp = Snapshot();
    button->SetDown(1);
    const Box down = Difference(faceDown, Snapshot());
    EXPECT_EQ(down, (Box{47, 118, 51, 120})) << down.left << "," << down.top << " " << down.right << "," << down.bottom;
    button->SetDown(0);
    // The hover state is set through the flag, added to the others so that they stay as they were.
    button->SetFlags(button->QueryFlags() | MWinButton::kHot);
    const auto lit = Snapshot();
    EXPECT_NE(lit, captionedUp) << "the glow shows";
    // The box also takes in column 48, the gap between the two letters. So the glow must leave the
    // face unchanged there as well, not just stay under the letters.
    for (int y = up.top; y <= up.bottom; ++y)
        for (int x = up.left; x <= up.right; ++x)
            EXPECT_EQ(lit[y * 200 + x], captionedUp[y * 200 + x]) << x << "," << y << ": the caption over the glow";
}

// The forge writes the name tags and the scroll-bar sprites, and the field table takes them up:
// the focus frame of the Cursor tag, the list's scroll bar with arrow faces and the thumb centred
// on its box.
TEST_F(ForgedScreen, CursorHLFontAndScrollBarSpritesReachTheControls) {
    Forge(kSample);
    // A name tag carries its value in the tag itself: the control, the kind of tag, then the name
    // of the font or sprite. Items_Cursor_Items_Focus thus points to the separate sprite
    // Items_Focus, whose picture is checked further down.
    EXPECT_NE(Sprite("Items_HLFont_Tiny10B"), nullptr);
    EXPECT_TRUE(Sprite("Items_HLFont_Tiny10B")->argb.empty()) << "a name tag carries no picture";
    EXPECT_NE(Sprite("Name_Cursor_Name_Focus"), nullptr) << "entries get a focus frame";
    EXPECT_NE(Sprite("Items_Cursor_Items_Focus"), nullptr) << "cursor=yes";
    EXPECT_EQ(Sprite("Ok_Cursor_Ok_Focus"), nullptr) << "buttons have none unless asked";
    EXPECT_NE(Sprite("Ok_HLUp"), nullptr);
    EXPECT_EQ(Sprite("Plain_HLUp"), nullptr) << "no glow unless asked: the screen draws such captions its own way";
    EXPECT_EQ(Sprite("Note_BG"), nullptr) << "a label fills itself unless given a face";
    EXPECT_NE(Sprite("Strip_BG"), nullptr);
    // The arrows are squares with the bar's width of 12, and the track is what remains between
    // them: 70 - 2 * 12 = 46 for Items and 60 - 2 * 12 = 36 for Bar. Thumbs and arrow signs have
    // their hot spot at half their size, 12 / 2 = 6, while the focus frame uses (100 - 1) / 2 =
    // 49. Bar_SizePos shows that a hot spot may be negative, when a control starts right of the
    // layout's centre.
    struct Expect {
        const char* tag;
        int w, h, hotX, hotY;
    } expected[] = {
        {"Name_Focus", 100, 16, 49, 7},  // drawn with its hot spot on the control's centre
        {"Items_TopBGUp", 12, 12, 0, 0}, // arrow faces: square, drawn at the arrow's origin
        {"Items_BotBGDown", 12, 12, 0, 0}, {"Items_TopFGUp", 12, 12, 6, 6},
        {"Items_BotHLUp", 12, 12, 6, 6},   {"Items_SBBG", 12, 46, 0, 0}, // the track between the arrows
        {"Items_Tab", 12, 12, 6, 6},                                     // the thumb: hot spot at its own centre
        {"Vol_Tab", 12, 10, 6, 5},         {"Bar_TopBGUp", 12, 12, 0, 0},
        {"Bar_SBBG", 12, 36, 0, 0},        {"Bar_SizePos", 12, 60, 99 - 100, 74 - 50},
    };
    for (const Expect& e : expected) {
        const forge::StateSprite* s = Sprite(e.tag);
        ASSERT_NE(s, nullptr) << e.tag;
        EXPECT_EQ(s->width, e.w) << e.tag;
        EXPECT_EQ(s->height, e.h) << e.tag;
        EXPECT_EQ(s->hotX, e.hotX) << e.tag;
        EXPECT_EQ(s->hotY, e.hotY) << e.tag;
    }

    std::vector<MWinFieldDef> table = {Row(kFieldString, "Name", 3, 20), Row(kFieldList, "Items", 4)};
    // Twelve rows of 14 pixels need 168, more than the list's 70, so the list has more entries
    // than it can show at once.
    for (uint16_t i = 0; i < 12; ++i)
        table.push_back(Row(kFieldListEntry, "", static_cast<uint16_t>(100 + i), 0, "Row"));
    table.push_back(Row(kFieldScrollBar, "Bar", 6, 10));
    table.push_back(Row(kFieldEnd, "", 0));
    // The pointer is taken only after the last push_back, since a growing vector may move its
    // rows.
    ASSERT_EQ(Create(table.data()), 0);
    MWin* entry = fields_.QueryFieldWindow(3);
    EXPECT_EQ(entry->QueryCursorSprite(), Slot("Name_Focus"));
    auto* list = static_cast<MWinListBox*>(fields_.QueryFieldWindow(4));
    EXPECT_EQ(list->QueryCursorSprite(), Slot("Items_Focus"));
    // The list's built-in bar and the free-standing one must come out alike; only the prefix of
    // their sprite tags differs.
    for (MWinScrollBar* bar : {list->QueryScrollBar(), static_cast<MWinScrollBar*>(fields_.QueryFieldWindow(6))}) {
        ASSERT_NE(bar, nullptr);
        const std::string name = bar == list->QueryScrollBar() ? "Items" : "Bar";
        EXPECT_EQ(bar->QueryArrowLength(), 12) << name << ": the arrow faces set the arrow length";
        EXPECT_EQ(bar->QueryFirstArrow()->QueryBackgroundSprite(), Slot(name + "_TopBGUp")) << name;
        EXPECT_EQ(bar->QuerySecondArrow()->QueryBackgroundSprite(), Slot(name + "_BotBGUp")) << name;
        EXPECT_EQ(bar->QueryFirstArrow()->QueryDrawMode(), MWinButton::kModeSprite) << name;
        EXPECT_EQ(bar->QuerySlider()->QueryBackgroundSprite(), Slot(name + "_SBBG")) << name;
    }

    // The thumb of the list's bar lies on the track, right under the first arrow.
    const auto before = Snapshot();
    // The list's first arrow fills rows 30 to 41 and the 12-pixel thumb rows 42 to 53, so (184,
    // 48) is in the middle of the thumb. Row 80, compared below, is still on the track, which ends
    // at row 87.
    const uint16_t thumb = Raw(184, 48);
    EXPECT_NE(thumb, 0);
    EXPECT_NE(thumb, before[80 * 200 + 184]) << "the thumb differs from the track below it";

    // Focus draws the entry's cyan frame along its top edge.
    entry->SetFocus();
    const auto focused = Snapshot();
    const Box frame = Difference(before, focused);
    // The frame spans the whole entry of 100 × 16 at (20, 30), hence the inclusive right edge 119
    // and bottom edge 45.
    EXPECT_EQ(frame, (Box{20, 30, 119, 45}));
    // Focus is given up while the entry still exists; the fixture's destructor deletes it
    // afterwards.
    MWinReleaseFocus();
}

// A formatted-text row takes its window from SizePos and BG, and its scroll bar, when the
// description gives it one, from SBSizePos and the scroll-bar sprites.
TEST_F(ForgedScreen, FormattedTextRowsGetTheirWindowAndScrollBar) {
    // One window with a scroll bar and one without, so that each width can be checked against the
    // other rule.
    Forge("layout Sample 200 150\n"
          "text News  10 10 120 60 bar=12 face=#203050\n"
          "text Plain 10 90 120 40 bar=0\n");
    EXPECT_EQ(Sprite("Plain_SBSizePos"), nullptr) << "bar=0: no scroll bar";
    EXPECT_EQ(Sprite("Plain_TopBGUp"), nullptr);
    MWinFieldDef table[] = {Row(kFieldFormattedText, "News", 1, 0, "First line"), Row(kFieldFormattedText, "Plain", 2),
                            Row(kFieldEnd, "", 0)};
    // Row has no parameter for flags, so it is set on the finished row before Create reads the
    // table.
    table[0].flags = kFieldStaticText;
    ASSERT_EQ(Create(table), 0);
    auto* news = static_cast<FTDisplayWindow*>(fields_.QueryFieldWindow(1));
    auto* plain = static_cast<FTDisplayWindow*>(fields_.QueryFieldWindow(2));
    ASSERT_TRUE(news && plain);
    EXPECT_EQ(news->QueryX(), 10);
    EXPECT_EQ(news->QueryY(), 10);
    // The bar's 12 pixels come off the described 120, leaving 108, and the bar then starts at 10 +
    // 108 = 118. Plain, with bar=0, keeps its full 120 below.
    EXPECT_EQ(news->QueryWidth(), 108);
    EXPECT_EQ(news->QueryHeight(), 60);
    EXPECT_EQ(news->QueryBackgroundSprite(), Slot("News_BG"));
    MWinScrollBar* bar = news->QueryScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(bar->QueryName(), "News scrollbar");
    EXPECT_EQ(bar->QueryX(), 118);
    EXPECT_EQ(bar->QueryY(), 10);
    EXPECT_EQ(bar->QueryWidth(), 12);
    EXPECT_EQ(bar->QueryHeight(), 60);
    EXPECT_EQ(bar->QueryFirstArrow()->QueryBackgroundSprite(), Slot("News_TopBGUp"));
    EXPECT_EQ(bar->QuerySlider()->QueryBackgroundSprite(), Slot("News_SBBG"));
    EXPECT_EQ(plain->QueryScrollBar(), nullptr);
    EXPECT_EQ(plain->QueryY(), 90);
    EXPECT_EQ(plain->QueryWidth(), 120);
    EXPECT_EQ(plain->QueryHeight(), 40);
}

// The tips of a description reach the controls: the forge writes them as the layout's tips book,
// the tool-tip string table reads it, and each row with a tip key gets its text.
TEST_F(ForgedScreen, TipsBookCarriesEachControlsTipToItsRow) {
    Forge(kSample);
    // Only Ok and Bar have a tip in kSample, and they appear in the order of the description. The
    // other controls leave no empty key behind.
    EXPECT_EQ(forge::WriteTips(layouts_), "[TABLEALIAS SampleTips]\n"
                                          "[Ok]\nPress to go on.\n"
                                          "[Bar]\nScrolls.\n"
                                          "[TABLEEND]\n\n");
    forge::Layout none;
    none.book = "Empty";
    none.controls.push_back(forge::Control{});
    EXPECT_EQ(forge::WriteTips({none}), "") << "a layout without tips writes no book";

    // dir_ is the game folder during the test, so the file written here is the one LoadTextFiles
    // finds under the same relative path.
    dir_.Write("Data/ToolTips.str", forge::WriteTips(layouts_));
    BookStringTable tips(&library_);
    tips.LoadTextFiles("Data\\ToolTips.str");
    MWinSetToolTipStrings(&tips);
    // The last argument of each row is its tip key. Name is given one on purpose, although its
    // description has no tip, to cover a key that is missing from the book.
    MWinFieldDef table[] = {Row(kFieldButton, "Ok", 2, 0, "Go", "Ok"), Row(kFieldScrollBar, "Bar", 6, 10, "", "Bar"),
                            Row(kFieldString, "Name", 3, 20, "", "Name"), Row(kFieldEnd, "", 0)};
    ASSERT_EQ(Create(table), 0);
    EXPECT_STREQ(fields_.QueryFieldWindow(2)->QueryToolTipText(), "Press to go on.");
    EXPECT_STREQ(fields_.QueryFieldWindow(6)->QueryToolTipText(), "Scrolls.");
    EXPECT_EQ(fields_.QueryFieldWindow(3)->QueryToolTipText(), nullptr) << "a key without a tip gives none";
    // tips is local to this test and is gone before the fixture's destructor runs. The controls
    // are therefore deleted and the global pointer cleared here, while the table still exists.
    screen_.DeleteAllChildren();
    MWinSetToolTipStrings(nullptr);
}

} // namespace
