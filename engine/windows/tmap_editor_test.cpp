/*
 * Drives the map editor through a real window, map list and message box, and checks the record,
 * the map's squares and the files that result. The fixture builds a map of 6 by 4 squares and
 * hands it to an owner that counts ended edits. Its helpers then play the user: mouse messages go
 * to the map window, while control messages go to whichever window a control notifies. Saving and
 * loading pass through the shared message box, so those tests must answer it before they look at
 * the outcome.
 */
#include "engine/windows/tmap_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/render/tile_map.h"
#include "engine/render/tile_map_test_support.h"
#include "engine/windows/control_test_fixture.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/popups.h"
#include "engine/windows/tmap_default_list_owner.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tile_map_test::TestMap;

constexpr uint32_t kMapBlockType = 0x4D415053;

// The default owner, counting the edits it is told to end.
class Owner : public TMapDefaultListOwner {
public:
    explicit Owner(TMap* window) : TMapDefaultListOwner(window, std::make_unique<TestMap>(), kMapBlockType) {}
    // The base method is not called, so ending an edit leaves a count here and nothing else.
    void EndEdit() override { ++endEdits; }
    // Copies the block out of the owner's buffer, so that results from before and after a change
    // can be compared.
    Bytes Compiled() {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(CompileMaps(&data, &size), 0);
        return Bytes(data, data + size);
    }

    int endEdits = 0;
};

class TMapEditorTest : public control_test::ControlTest {
protected:
    TMapEditorTest() {
        // The map below has 6 × 4 squares of 32 pixels, which is 192 × 128, so it is just as large
        // as the window and a mouse position divided by 32 gives its square.
        window_.SetSize(192, 128);
        auto* map = new TestMap;
        map->SetName("Sector");
        map->SetSquarePixelSize(32, 32);
        map->NewMap(6, 4);
        map->SetBaseSize(6, 4);
        map->AddTileBook("Gfx\\Terrain.tiles", 1);
        // The editor shows its messages in this shared box, so the box is made before the editor.
        TMapEditorStartup(&root_, &sprites_, &canvas_, nullptr);
        editor_ = new TMapEditor(&root_, 0, &sprites_, nullptr, &window_, 40);
        // The map arrives after the editor exists, so the editor learns of it through the list
        // change, as it would after a load.
        owner_.Replace(map);
        window_.SetView(96, 64);
    }
    ~TMapEditorTest() override {
        // The editor keeps plain pointers to the window and uses the message box, so it goes
        // before the box is shut down and before the members are destroyed.
        delete editor_;
        editor_ = nullptr;
        TMapEditorShutdown();
    }
    uint32_t Send(MWin* window, uint16_t code, uint16_t id, MWinValue p1, uint32_t p2) {
        return window->SendMessage(MakeMessage(code, id), p1, p2);
    }
    uint32_t Mouse(uint16_t code, int16_t x, int16_t y) { return Send(&window_, code, 0, 0, MakePosition(x, y)); }
    TileMap* Map() { return owner_.QueryList(); }
    // What a control of the panel tells the editor when it is used.
    uint32_t Use(uint16_t key, uint16_t code = kEventActivated, MWinValue p1 = 0) {
        MWin* control = editor_->QueryField(key);
        EXPECT_NE(control, nullptr) << key;
        if (!control)
            return 0;
        // The message carries the control's id, not its field key, because that is what a real
        // control sends; turning the id into the key is part of what is tested.
        MWin* to = control->QueryNotifyWindow();
        return to->QueryMessageCallback()(to, MakeMessage(code, control->QueryID()), p1, 0);
    }
    // Types a text into an entry of the panel and presses Enter.
    void Type(uint16_t key, const char* text) {
        // Neither message carries the text, since p1 stays 0, so the editor has to fetch it from
        // the entry.
        static_cast<MWinTextEntry*>(editor_->QueryField(key))->SetText(text);
        Use(key, kEventEntryChanged);
        Use(key, kEventEntryEnter);
    }
    // Presses the first (accept) or second button of the open message box.
    void Answer(int button) {
        classMessageBox* box = TMapEditorQueryMessageBox();
        // A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_FALSE(box->QueryHidden());
        MessageBoxCallback(box, MakeMessage(kEventActivated, static_cast<uint16_t>(button)), 0, 0);
    }
    bool BoxOpen() { return !TMapEditorQueryMessageBox()->QueryHidden(); }

    testing_support::ScopedLog log_;
    // The lists test expects the first part of each name as the group, "land", and the second as
    // the brush, "grass" or "sand".
    tile_map_test::Module module_{{{0, "land_grass_B2x2"}, {4, "land_sand_4x2"}}};
    // Declared before the owner, which takes its address, and therefore destroyed after it.
    TMap window_{&root_, 0, 0};
    Owner owner_{&window_};
    TMapEditor* editor_ = nullptr;
};

TEST_F(TMapEditorTest, PanelSitsOnTheRightAndTakesOverTheWindow) {
    EXPECT_EQ(editor_->QueryX(), 200 - 160);
    EXPECT_EQ(editor_->QueryWidth(), 160);
    EXPECT_TRUE(editor_->QueryHidden());
    EXPECT_EQ(window_.QueryEditor(), editor_);
    EXPECT_TRUE(editor_->Record().options & TMapEditorRecord::kDraw);
    EXPECT_TRUE(editor_->Record().options & TMapEditorRecord::kVisible); // the map's tile layer is on
    editor_->ShowEditor(1);
    EXPECT_FALSE(editor_->QueryHidden());
    // The parent is 200 pixels wide and the panel takes 160, which leaves 40 for the map.
    EXPECT_EQ(window_.QueryWidth(), 40);
    EXPECT_EQ(window_.QueryEditMode(), 1);
    editor_->ShowEditor(0);
    EXPECT_EQ(owner_.endEdits, 1);
    // The width from before the panel opened comes back, not one worked out from the parent.
    EXPECT_EQ(window_.QueryWidth(), 192);
    EXPECT_EQ(window_.QueryEditMode(), 0);
    EXPECT_TRUE(editor_->QueryHidden());
}

TEST_F(TMapEditorTest, ThePanelIsBuiltFromItsTableAndItsTogglesChooseThePage) {
    using K = TMapEditor;
    // Walks the keys as numbers from 1 to 27, so they must stay without gaps; frames and captions,
    // from 30 up, are not covered.
    for (uint16_t key = K::kKeyBrushPage; key <= K::kSaveButton; ++key)
        EXPECT_NE(editor_->QueryField(key), nullptr) << key;
    // The flow layout: the readout in two columns at the top, inside the panel's inset.
    MWin* pixelX = editor_->QueryField(K::kKeyPixelX);
    MWin* pixelY = editor_->QueryField(K::kKeyPixelY);
    EXPECT_EQ(pixelX->QueryY(), pixelY->QueryY());
    EXPECT_GT(pixelY->QueryX(), pixelX->QueryX());
    EXPECT_LE(pixelY->QueryX() + pixelY->QueryWidth(), 160 - 4);
    EXPECT_GT(editor_->QueryField(K::kKeyTileX)->QueryY(), pixelX->QueryY());
    // One frame per page; only the chosen page's frame is shown.
    MWin* brushes = editor_->QueryField(K::kKeyBrushList)->QueryParent();
    MWin* flags = editor_->QueryField(K::kKeySolidOn)->QueryParent();
    MWin* map = editor_->QueryField(K::kKeyMapList)->QueryParent();
    // If the list sat directly on the panel, the hidden checks below would be looking at the
    // editor instead of a page frame.
    ASSERT_NE(brushes, editor_);
    EXPECT_FALSE(brushes->QueryFlags() & MWin::kHidden);
    EXPECT_TRUE(flags->QueryFlags() & MWin::kHidden);
    EXPECT_TRUE(map->QueryFlags() & MWin::kHidden);
    // Mode goes from 1 to 2: the shared mask 15 clears the brush bit as the flags bit is set.
    EXPECT_EQ(Use(K::kKeyFlagsPage), 0u);
    EXPECT_EQ(editor_->Record().mode, TMapEditorRecord::kModeFlags);
    EXPECT_TRUE(brushes->QueryFlags() & MWin::kHidden);
    EXPECT_FALSE(flags->QueryFlags() & MWin::kHidden);
    EXPECT_TRUE(editor_->QueryField(K::kKeyFlagsPage)->QueryFlags() & MWinButton::kDown);
    EXPECT_FALSE(editor_->QueryField(K::kKeyBrushPage)->QueryFlags() & MWinButton::kDown);
    // Draw and Erase share one mask; the solid toggles theirs.
    Use(K::kKeyErase);
    EXPECT_EQ(editor_->Record().options & (TMapEditorRecord::kDraw | TMapEditorRecord::kErase),
              TMapEditorRecord::kErase);
    // Both are pressed in turn, so 16 is set first and must be gone once 32 is.
    Use(K::kKeySolidOn);
    Use(K::kKeySolidOff);
    EXPECT_EQ(editor_->Record().options & (TMapEditorRecord::kSolidOn | TMapEditorRecord::kSolidOff),
              TMapEditorRecord::kSolidOff);
}

TEST_F(TMapEditorTest, TheListsShowTheMapsGroupsAndBrushes) {
    using K = TMapEditor;
    editor_->ShowEditor(1);
    auto* maps = static_cast<MWinListBox*>(editor_->QueryField(K::kKeyMapList));
    auto* groups = static_cast<MWinListBox*>(editor_->QueryField(K::kKeyGroupList));
    auto* brushes = static_cast<MWinListBox*>(editor_->QueryField(K::kKeyBrushList));
    ASSERT_EQ(maps->QueryItemCount(), 1);
    EXPECT_STREQ(maps->QuerySelectedText(), "Sector");
    EXPECT_EQ(editor_->QuerySelectedMap(), Map());
    EXPECT_STREQ(editor_->Record().name, "Sector");
    EXPECT_EQ(editor_->Record().width, 6u);
    ASSERT_EQ(groups->QueryItemCount(), 1);
    EXPECT_STREQ(groups->QuerySelectedText(), "land");
    ASSERT_EQ(brushes->QueryItemCount(), 2);
    EXPECT_STREQ(brushes->QueryItem(0)->FirstText(), "grass"); // sorted
    // Choosing a brush names it in the record.
    MWinListItem* sand = brushes->FindItemByText("sand");
    ASSERT_NE(sand, nullptr);
    // A list reports its current row by the row's key in p1, not by its position or text.
    Use(K::kKeyBrushList, kEventRowCurrent, sand->key);
    EXPECT_STREQ(editor_->Record().brushName, "sand");

    // Renaming, zoom and visibility go to the selected map.
    Type(K::kKeyName, "Nebula");
    EXPECT_STREQ(Map()->QueryName(), "Nebula");
    EXPECT_STREQ(maps->QuerySelectedText(), "Nebula");
    Type(K::kKeyScale, "50");
    EXPECT_EQ(Map()->QueryZoom(), 50);
    // The toggle starts on, because the map's tile layer is on, so one press turns the layer off.
    Use(K::kKeyVisible);
    EXPECT_EQ(Map()->QueryTileLayerOn(), 0);

    // A list read back replaces the maps: the editor lets go of the old ones first.
    auto* other = new TestMap;
    other->SetName("Other");
    other->NewMap(2, 2);
    owner_.Replace(other);
    EXPECT_STREQ(maps->QuerySelectedText(), "Other");
    EXPECT_EQ(editor_->QuerySelectedMap(), other);
    // The new map has no tile book, so groups or brushes still listed here would be left over from
    // the old one.
    EXPECT_EQ(groups->QueryItemCount(), 0);
    EXPECT_EQ(brushes->QueryItemCount(), 0);
    // Drawing once more would touch the replaced map if the window or a control still held on to
    // it.
    Paint();
}

TEST_F(TMapEditorTest, PaintingErasingAndSolidMarks) {
    // The window takes mouse messages only in edit mode. ShowEditor would also shrink it to 40
    // pixels, and this drag runs to x = 120.
    window_.SetEditMode(1);
    ASSERT_EQ(editor_->QuerySelectedMap(), Map());
    EXPECT_EQ(Map()->QueryEditing(), 1);
    std::strcpy(editor_->Record().brushName, "grass");
    // A left drag paints every square it passes.
    Mouse(kEventLeftDown, 10, 10);
    Mouse(kEventMouseMove, 45, 10);
    Mouse(kEventMouseMove, 80, 12);
    Mouse(kEventLeftUp, 80, 12);
    Mouse(kEventMouseMove, 120, 12); // after the release nothing is painted
    // The drag's x positions 10, 45 and 80 divided by 32 give squares 0, 1 and 2.
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ((Map()->QueryCell(x, 0, 0) & TileMap::kKindMask) >> TileMap::kKindShift, 2u) << x;
    // Square 3 lies under the move after the release; it must still equal a far corner the drag
    // never came near.
    EXPECT_EQ(Map()->QueryCell(3, 0, 0), Map()->QueryCell(5, 3, 0));
    // The readout follows the mouse without a button too: 120 / 32 is 3.
    EXPECT_EQ(editor_->Record().tileX, 3u);
    EXPECT_EQ(editor_->Record().pixelY, uint32_t(Map()->ViewToMapY(12)));
    // The readout shows in its entries.
    EXPECT_STREQ(static_cast<MWinTextEntry*>(editor_->QueryField(TMapEditor::kKeyTileX))->QueryText(), "3");

    // Assigning the whole word also drops kDraw, which is on by default.
    editor_->Record().options = TMapEditorRecord::kErase;
    editor_->PaintAt(40, 40);
    EXPECT_EQ(Map()->QueryCell(1, 1, 0), TMapEditor::kEraseCode);

    // Flags mode with neither solid option does nothing; with one it sets or clears the marks.
    editor_->Record().mode = TMapEditorRecord::kModeFlags;
    editor_->Record().options = 0;
    // This square was painted above, so the checks also show that setting and clearing the marks
    // leaves its other bits alone.
    const uint32_t before = Map()->QueryCell(0, 0, 0);
    editor_->PaintAt(10, 10);
    EXPECT_EQ(Map()->QueryCell(0, 0, 0), before);
    editor_->Record().options = TMapEditorRecord::kSolidOn;
    editor_->PaintAt(10, 10);
    EXPECT_EQ(Map()->QueryCell(0, 0, 0), before | TMapEditor::kSolidMarks);
    editor_->Record().options = TMapEditorRecord::kSolidOff;
    editor_->PaintAt(10, 10);
    EXPECT_EQ(Map()->QueryCell(0, 0, 0), before & ~TMapEditor::kSolidMarks);
    // Outside the map nothing changes and nothing breaks.
    editor_->PaintAt(-500, 3000);
}

TEST_F(TMapEditorTest, AStrokeSavedAndLoadedThroughTheMessageBoxGivesTheSameBlock) {
    using K = TMapEditor;
    window_.SetEditMode(1);
    std::strcpy(editor_->Record().brushName, "sand");
    const Bytes blank = owner_.Compiled();
    // The stroke climbs from square (0, 3) through (2, 2) to (4, 1), so the saved block has
    // changes in several rows and columns.
    Mouse(kEventLeftDown, 5, 100);
    Mouse(kEventMouseMove, 70, 70);
    Mouse(kEventMouseMove, 150, 40);
    Mouse(kEventLeftUp, 150, 40);
    const Bytes painted = owner_.Compiled();
    // Without a visible change the comparison after loading would prove nothing.
    ASSERT_NE(painted, blank);

    Type(K::kKeyBook, "Sector1");
    Type(K::kKeyLibrary, "Maps.lib");
    EXPECT_STREQ(editor_->Record().libraryName, "Maps.lib");
    // The button only asks. The pending value is the button's own key, and the writing waits until
    // the box is accepted.
    EXPECT_EQ(Use(K::kSaveButton), 1u);
    EXPECT_EQ(editor_->QueryMessageTitle(), "Save Confirmation");
    EXPECT_EQ(editor_->QueryPendingConfirmation(), uint32_t(K::kSaveButton));
    EXPECT_EQ(owner_.endEdits, 1);
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(MWinQueryModalWindow(), TMapEditorQueryMessageBox());
    // Cancel writes nothing.
    Answer(1);
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(editor_->QueryPendingConfirmation(), 0u);
    EXPECT_FALSE(platform::GameFiles().Exists("Maps.lib"));
    Use(K::kSaveButton);
    Answer(0);
    EXPECT_EQ(editor_->QueryMessageText(), "Map library successfully written to disk.");
    EXPECT_TRUE(platform::GameFiles().Exists("Maps.lib"));
    // The success notice uses the same box, so it has to be closed before the next question.
    Answer(0); // the notice
    EXPECT_FALSE(BoxOpen());

    // Wipe the map, then load the library back.
    const uint32_t empty = 0;
    // Fill reads the value for the squares through the pointer.
    Map()->Fill(&empty);
    ASSERT_NE(owner_.Compiled(), painted);
    Use(K::kLoadButton);
    EXPECT_EQ(editor_->QueryMessageText(), "Replace current maps with ones from disk?");
    Answer(0);
    // Unlike saving, a successful load ends without a notice, so a box still open here would mean
    // an error message.
    EXPECT_FALSE(BoxOpen());
    EXPECT_FALSE(log_.Contains("Map editor: Error")) << log_.Text();
    EXPECT_EQ(owner_.Compiled(), painted);
    // Loading replaces the list, so the selection must point into the new one and not at a map
    // that is gone.
    EXPECT_EQ(editor_->QuerySelectedMap(), Map());
    EXPECT_STREQ(editor_->Record().name, "Sector");

    std::strcpy(editor_->Record().bookName, "Nowhere");
    // Called directly, this skips the confirmation. The library name is still the saved one, so
    // the search gets as far as the missing book.
    editor_->LoadMaps();
    EXPECT_EQ(editor_->QueryMessageText(), "Unable to locate book Nowhere");
    EXPECT_TRUE(BoxOpen());
}

TEST_F(TMapEditorTest, NamesAreCheckedBeforeAnythingIsWritten) {
    struct Case {
        const char* book;
        const char* library;
        const char* message;
    } cases[] = {
        {" ", "Maps.lib", "Book does not have a name"},
        {"", "Maps.lib", "Book does not have a name"},
        {"Sector1", " x", "Library does not have a name"},
    };
    // The book is checked before the library, and a leading blank counts as no name even when text
    // follows, as in " x".
    for (const Case& c : cases) {
        std::strcpy(editor_->Record().bookName, c.book);
        std::strcpy(editor_->Record().libraryName, c.library);
        Use(TMapEditor::kSaveButton);
        EXPECT_EQ(editor_->QueryMessageTitle(), "Error");
        EXPECT_EQ(editor_->QueryMessageText(), c.message) << c.book << "|" << c.library;
        // An error notice leaves nothing pending, so accepting it merely closes the box.
        EXPECT_EQ(editor_->QueryPendingConfirmation(), 0u);
        Answer(0);
    }
    // A typed library path stays inside the game folder.
    std::strcpy(editor_->Record().bookName, "Sector1");
    // One path climbs at once, one climbs after a plain folder, one is absolute and one names a
    // drive; saving and loading must both refuse each of them.
    for (const char* path : {"..\\Escape.lib", "Maps/../../Escape.lib", "/tmp/Escape.lib", "C:Escape.lib"}) {
        std::strcpy(editor_->Record().libraryName, path);
        editor_->SaveMaps();
        EXPECT_EQ(editor_->QueryMessageText(), "Error writing map data to disk.") << path;
        editor_->LoadMaps();
        EXPECT_EQ(editor_->QueryMessageText(), std::string("Unable to locate library ") + path);
    }
    // Looks at the disk itself, since both climbing paths would end up in this folder.
    EXPECT_FALSE(std::filesystem::exists(platform::GameFiles().Root().parent_path() / "Escape.lib"));
    // A library name filling its whole array still ends inside it.
    std::memset(editor_->Record().libraryName, 'a', sizeof editor_->Record().libraryName);
    editor_->SaveMaps();
}

TEST_F(TMapEditorTest, EnteredSizesResizeTheSelectedMap) {
    using K = TMapEditor;
    // A marked square shows whether a resize keeps the contents or starts an empty map.
    Map()->SetCell(1, 1, 0, 0x12345);
    // Each entry changes one dimension and keeps the other: 6 × 4 becomes 9 × 4 here, then 9 × 2.
    Type(K::kKeyWidth, "9");
    EXPECT_EQ(Map()->QueryWidth(), 9);
    EXPECT_EQ(Map()->QueryHeight(), 4);
    EXPECT_EQ(Map()->QueryCell(1, 1, 0), 0x12345u); // overlapping squares stay
    Type(K::kKeyHeight, "2");
    EXPECT_EQ(Map()->QueryWidth(), 9);
    EXPECT_EQ(Map()->QueryHeight(), 2);
    // The base size is separate from the map's size and starts at 6 × 4, so this gives 3 × 4 and
    // the next entry 3 × 5.
    Type(K::kKeyBaseWidth, "3");
    EXPECT_EQ(Map()->QueryBaseWidth(), 3);
    EXPECT_EQ(Map()->QueryBaseHeight(), 4);
    Type(K::kKeyBaseHeight, "5");
    EXPECT_EQ(Map()->QueryBaseWidth(), 3);
    EXPECT_EQ(Map()->QueryBaseHeight(), 5);
}

} // namespace
