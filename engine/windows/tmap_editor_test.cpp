#include "engine/windows/tmap_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/render/tile_map.h"
#include "engine/render/tile_map_test_support.h"
#include "engine/windows/control_test_fixture.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tile_map_test::TestMap;

constexpr uint32_t kMapBlockType = 0x4D415053;

// Owns the map list shown by the window; compiles it into a list block and reads one back.
class Owner : public TMapListOwner {
public:
    Owner(TMap* window, TMapEditor** editor) : window_(window), editor_(editor) {}
    ~Owner() override {
        Replace(nullptr);
        if (block_)
            TileGrid::Pool().Free(&block_);
    }
    void Replace(TileMap* list) {
        while (TileMap* map = list_) {
            map->RemoveFromList(&list_);
            delete map;
        }
        list_ = list;
        window_->SetMapList(list_);
        if (*editor_)
            (*editor_)->SelectMap(list_);
    }
    void EndEdit() override { ++endEdits; }
    int ReadMaps(const uint8_t* data, uint32_t size) override {
        if (!data)
            return 0;
        TestMap prototype;
        TileMap* list = nullptr;
        uint32_t used = 0;
        if (prototype.ListFromBlock(data, size, &used, &list) != ERRORSTATUS_OK)
            return 1;
        Replace(list);
        return 0;
    }
    int QueryFocusPosition(float*, float*) override { return 0; }
    int CompileMaps(const uint8_t** data, uint32_t* size) override {
        if (block_)
            TileGrid::Pool().Free(&block_);
        if (!list_ || list_->ListToBlock(&block_, &blockSize_) != ERRORSTATUS_OK)
            return 1;
        *data = block_;
        *size = blockSize_;
        return 0;
    }
    uint32_t QueryBlockType() override { return kMapBlockType; }
    Library* QueryLibrary() override { return TileMapShared().library; }

    Bytes Compiled() {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(CompileMaps(&data, &size), 0);
        return Bytes(data, data + size);
    }
    TileMap* List() const { return list_; }

    int endEdits = 0;

private:
    TMap* window_;
    TMapEditor** editor_;
    TileMap* list_ = nullptr;
    uint8_t* block_ = nullptr;
    uint32_t blockSize_ = 0;
};

class TMapEditorTest : public control_test::ControlTest {
protected:
    TMapEditorTest() {
        window_.SetSize(192, 128);
        window_.SetListOwner(&owner_);
        auto* map = new TestMap;
        map->SetName("Sector");
        map->SetSquarePixelSize(32, 32);
        map->NewMap(6, 4);
        map->SetBaseSize(6, 4);
        map->AddTileBook("Gfx\\Terrain.tiles", 1);
        editor_ = new TMapEditor(&root_, 0, &sprites_, &window_, 40);
        owner_.Replace(map);
        window_.SetView(96, 64);
    }
    ~TMapEditorTest() override {
        delete editor_;
        editor_ = nullptr;
    }
    uint32_t Send(MWin* window, uint16_t code, uint16_t id, MWinValue p1, uint32_t p2) {
        return window->SendMessage(MakeMessage(code, id), p1, p2);
    }
    uint32_t Mouse(uint16_t code, int16_t x, int16_t y) { return Send(&window_, code, 0, 0, MakePosition(x, y)); }
    TileMap* Map() { return owner_.List(); }

    testing_support::ScopedLog log_;
    tile_map_test::Module module_{{{0, "land_grass_B2x2"}, {4, "land_sand_4x2"}}};
    TMap window_{&root_, 0, 0};
    TMapEditor* editor_ = nullptr;
    Owner owner_{&window_, &editor_};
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
    EXPECT_EQ(window_.QueryWidth(), 40);
    EXPECT_EQ(window_.QueryEditMode(), 1);
    editor_->ShowEditor(0);
    EXPECT_EQ(owner_.endEdits, 1);
    EXPECT_EQ(window_.QueryWidth(), 192);
    EXPECT_EQ(window_.QueryEditMode(), 0);
    EXPECT_TRUE(editor_->QueryHidden());
}

TEST_F(TMapEditorTest, PaintingErasingAndSolidMarks) {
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
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ((Map()->QueryCell(x, 0, 0) & TileMap::kKindMask) >> TileMap::kKindShift, 2u) << x;
    EXPECT_EQ(Map()->QueryCell(3, 0, 0), Map()->QueryCell(5, 3, 0));
    EXPECT_EQ(editor_->Record().tileX, 3u);
    EXPECT_EQ(editor_->Record().pixelY, uint32_t(Map()->ViewToMapY(12)));

    editor_->Record().options = TMapEditorRecord::kErase;
    editor_->PaintAt(40, 40);
    EXPECT_EQ(Map()->QueryCell(1, 1, 0), TMapEditor::kEraseCode);

    // Flags mode with neither solid option does nothing; with one it sets or clears the marks.
    editor_->Record().mode = TMapEditorRecord::kModeFlags;
    editor_->Record().options = 0;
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

TEST_F(TMapEditorTest, AStrokeSavedAndLoadedGivesTheSameBlock) {
    window_.SetEditMode(1);
    std::strcpy(editor_->Record().brushName, "sand");
    const Bytes blank = owner_.Compiled();
    Mouse(kEventLeftDown, 5, 100);
    Mouse(kEventMouseMove, 70, 70);
    Mouse(kEventMouseMove, 150, 40);
    Mouse(kEventLeftUp, 150, 40);
    const Bytes painted = owner_.Compiled();
    ASSERT_NE(painted, blank);

    std::strcpy(editor_->Record().bookName, "Sector1");
    std::strcpy(editor_->Record().libraryName, "Maps.lib");
    EXPECT_EQ(Send(editor_, kEventActivated, TMapEditor::kSaveButton, 0, 0), 1u);
    EXPECT_EQ(editor_->QueryMessageTitle(), "Save Confirmation");
    EXPECT_EQ(editor_->QueryPendingConfirmation(), TMapEditor::kSaveButton);
    EXPECT_EQ(owner_.endEdits, 1);
    Send(editor_, TMapEditor::kEventPopupAccepted, 0, TMapEditor::kSaveButton, 0);
    EXPECT_EQ(editor_->QueryMessageText(), "Map library successfully written to disk.");
    EXPECT_TRUE(platform::GameFiles().Exists("Maps.lib"));

    // Wipe the map, then load the library back.
    const uint32_t empty = 0;
    Map()->Fill(&empty);
    ASSERT_NE(owner_.Compiled(), painted);
    EXPECT_EQ(Send(editor_, kEventActivated, TMapEditor::kLoadButton, 0, 0), 1u);
    EXPECT_EQ(editor_->QueryMessageText(), "Replace current maps with ones from disk?");
    Send(editor_, TMapEditor::kEventPopupAccepted, 0, TMapEditor::kLoadButton, 0);
    EXPECT_EQ(editor_->QueryPendingConfirmation(), 0u);
    EXPECT_FALSE(log_.Contains("Map editor: Error")) << log_.Text();
    EXPECT_EQ(owner_.Compiled(), painted);
    EXPECT_EQ(editor_->QuerySelectedMap(), Map());
    EXPECT_STREQ(editor_->Record().name, "Sector");

    std::strcpy(editor_->Record().bookName, "Nowhere");
    editor_->LoadMaps();
    EXPECT_EQ(editor_->QueryMessageText(), "Unable to locate book Nowhere");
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
    for (const Case& c : cases) {
        std::strcpy(editor_->Record().bookName, c.book);
        std::strcpy(editor_->Record().libraryName, c.library);
        Send(editor_, kEventActivated, TMapEditor::kSaveButton, 0, 0);
        EXPECT_EQ(editor_->QueryMessageText(), c.message) << c.book << "|" << c.library;
        EXPECT_EQ(editor_->QueryPendingConfirmation(), 0u);
    }
    // A typed library path stays inside the game folder.
    std::strcpy(editor_->Record().bookName, "Sector1");
    for (const char* path : {"..\\Escape.lib", "Maps/../../Escape.lib", "/tmp/Escape.lib", "C:Escape.lib"}) {
        std::strcpy(editor_->Record().libraryName, path);
        editor_->SaveMaps();
        EXPECT_EQ(editor_->QueryMessageText(), "Error writing map data to disk.") << path;
        editor_->LoadMaps();
        EXPECT_EQ(editor_->QueryMessageText(), std::string("Unable to locate library ") + path);
    }
    EXPECT_FALSE(std::filesystem::exists(platform::GameFiles().Root().parent_path() / "Escape.lib"));
    // A library name filling its whole array still ends inside it.
    std::memset(editor_->Record().libraryName, 'a', sizeof editor_->Record().libraryName);
    editor_->SaveMaps();
}

TEST_F(TMapEditorTest, EnteredSizesResizeTheSelectedMap) {
    editor_->Record().width = 9;
    Send(editor_, kEventEntryEnter, 10, 0, 0);
    EXPECT_EQ(Map()->QueryWidth(), 9);
    EXPECT_EQ(Map()->QueryHeight(), 4);
    editor_->Record().height = 2;
    Send(editor_, kEventEntryEnter, 11, 0, 0);
    EXPECT_EQ(Map()->QueryWidth(), 9);
    EXPECT_EQ(Map()->QueryHeight(), 2);
    editor_->Record().baseWidth = 3;
    editor_->Record().baseHeight = 5;
    Send(editor_, kEventEntryEnter, 14, 0, 0);
    EXPECT_EQ(Map()->QueryBaseWidth(), 3);
    EXPECT_EQ(Map()->QueryBaseHeight(), 5);
}

} // namespace
