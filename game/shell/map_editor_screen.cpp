#include "game/shell/map_editor_screen.h"

#include <cstring>
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map.h"
#include "engine/windows/tmap.h"
#include "engine/windows/tmap_editor.h"

namespace {

constexpr uint32_t kMapBlockType = 0x4D415053; // "MAPS"

class EditorMap : public TileMap {
public:
    ~EditorMap() override { FreeMap(); }
    TileMap* CreateNew() override { return new EditorMap; }
    void AddObjectsToDisplayList(int32_t, int32_t, int32_t, int32_t) override {}
    void UpdateVisibleObjects() override {}
};

// Owns the edited list: compiles it into a list block (kept until the next one) and reads one back.
class EditorOwner : public TMapListOwner {
public:
    ~EditorOwner() override {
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
        if (window)
            window->SetMapList(list_);
        if (editor)
            editor->SelectMap(list_);
    }
    void EndEdit() override {}
    int ReadMaps(const uint8_t* data, uint32_t size) override {
        if (!data)
            return 0;
        EditorMap prototype;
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

    TMap* window = nullptr;
    TMapEditor* editor = nullptr;

private:
    TileMap* list_ = nullptr;
    uint8_t* block_ = nullptr;
    uint32_t blockSize_ = 0;
};

struct MapEditorScreen {
    EditorOwner owner;
    std::unique_ptr<TMap> window;
    std::unique_ptr<TMapEditor> editor;
};

bool g_requested = false;
std::unique_ptr<MapEditorScreen> g_screen;

} // namespace

void RequestMapEditor(bool requested) {
    g_requested = requested;
}

void StartMapEditorIfRequested(MWin* root) {
    if (!g_requested || !root || g_screen)
        return;
    TileMapStartup();
    auto screen = std::make_unique<MapEditorScreen>();
    screen->window = std::make_unique<TMap>(root, 0, 0);
    screen->window->SetZOrder(1);
    screen->window->SetListOwner(&screen->owner);
    screen->editor = std::make_unique<TMapEditor>(root, 0, nullptr, screen->window.get(), 0x8801);
    screen->editor->SetZOrder(1);
    screen->window->SetCanvas(root->QueryCanvas());
    screen->editor->SetCanvas(root->QueryCanvas());
    screen->owner.window = screen->window.get();
    screen->owner.editor = screen->editor.get();

    auto* map = new EditorMap;
    map->SetName("Space");
    map->SetSquarePixelSize(64, 64);
    map->SetDefaultCodes(0x207FFFFF, 0x207FFFFF);
    map->SetCodeMask(1);
    map->NewMap(32, 24);
    map->SetBaseSize(32, 24);
    map->AddTileBook("Gfx\\Space01.tiles", 1);
    if (TileBrush* brush = map->SelectBrush("Space01")) {
        for (int32_t y = 0; y < 24; y += 4)
            for (int32_t x = 0; x < 32; x += 4)
                brush->Paint(map, x, y, 0);
    } else {
        DebugMessage("Map editor: the brush Space01 of Gfx\\Space01.tiles is missing");
    }
    screen->owner.Replace(map);
    TMapEditorRecord& record = screen->editor->Record();
    std::strncpy(record.brushName, "Space01", sizeof record.brushName - 1);
    std::strncpy(record.bookName, "Space", sizeof record.bookName - 1);
    std::strncpy(record.libraryName, "Maps.lib", sizeof record.libraryName - 1);
    screen->editor->ShowEditor(1);
    screen->window->SetView(32 * 64 / 2, 24 * 64 / 2);
    g_screen = std::move(screen);
    DebugMessage("Map editor: shown");
}

void StopMapEditor() {
    if (!g_screen)
        return;
    MWinReleaseFocus();
    g_screen->editor.reset();
    g_screen->owner.Replace(nullptr);
    g_screen->window.reset();
    g_screen.reset();
    TileMapShutdown();
}
