#include "game/shell/map_editor_screen.h"

#include <cstring>
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/render/ft_data_manager.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/tmap.h"
#include "engine/windows/tmap_default_list_owner.h"
#include "engine/windows/tmap_editor.h"

namespace {

constexpr uint32_t kMapBlockType = 0x4D415053; // "MAPS"
constexpr const char* kFontMask = "Fonts\\*.fnt";

class EditorMap : public TileMap {
public:
    ~EditorMap() override { FreeMap(); }
    TileMap* CreateNew() override { return new EditorMap; }
    void AddObjectsToDisplayList(int32_t, int32_t, int32_t, int32_t) override {}
    void UpdateVisibleObjects() override {}
};

// Members go in reverse order: the owner frees the maps while the window and the editor still
// stand, the editor goes before its fonts.
struct MapEditorScreen {
    Library library;
    SpriteManager sprites{&library, nullptr};
    FTDataManager fonts;
    std::unique_ptr<TMap> window;
    std::unique_ptr<TMapEditor> editor;
    std::unique_ptr<TMapDefaultListOwner> owner;
};

bool g_requested = false;
// 1 when the editor made the tile maps' shared managers, and so deletes them again.
bool g_startedTileMaps = false;
std::unique_ptr<MapEditorScreen> g_screen;

// The panel's and the message box's texts: the data set's fonts, in a library of the screen's own.
void LoadFonts(MapEditorScreen* screen) {
    screen->fonts.SetSpriteManager(&screen->sprites);
    screen->library.RegisterBlocks(kFontMask, SpriteManager::kBlockType);
    FTDataManagerLoadFonts(&screen->fonts, kFontMask);
    screen->fonts.AddColor(0x2020FF, "RED", 1);
    screen->fonts.AddColor(0x000000, "BLACK", 1);
    screen->fonts.AddColor(0xFFFFFF, "WHITE", 1);
    screen->sprites.AssociateCanvas(QueryMainCanvas());
}

TileMap* PaintedMap() {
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
    return map;
}

} // namespace

void RequestMapEditor(bool requested) {
    g_requested = requested;
}

void StartMapEditorIfRequested(MWin* root) {
    if (!g_requested || !root || g_screen)
        return;
    // The game has the tile maps' managers already; the editor makes them only when it is alone.
    g_startedTileMaps = TileMapShared().library == nullptr;
    TileMapStartup();
    auto screen = std::make_unique<MapEditorScreen>();
    LoadFonts(screen.get());
    FTDataManager* gameFonts = MWinQueryDataManager();
    MWinSetDataManager(&screen->fonts);
    TMapEditorStartup(root, &screen->sprites, root->QueryCanvas(), &screen->fonts);
    screen->window = std::make_unique<TMap>(root, 0, 0);
    screen->window->SetZOrder(1);
    screen->editor =
        std::make_unique<TMapEditor>(root, 0, &screen->sprites, &screen->fonts, screen->window.get(), 0x8801);
    screen->editor->SetZOrder(1);
    // Both stay in front of the start screens shown after them.
    FrontWindows::Enrol(screen->window.get(), 1);
    FrontWindows::Enrol(screen->editor.get(), 1);
    screen->window->SetCanvas(root->QueryCanvas());
    screen->editor->SetCanvas(root->QueryCanvas());
    screen->owner =
        std::make_unique<TMapDefaultListOwner>(screen->window.get(), std::make_unique<EditorMap>(), kMapBlockType);
    screen->owner->Replace(PaintedMap());
    TMapEditorRecord& record = screen->editor->Record();
    std::strncpy(record.brushName, "Space01", sizeof record.brushName - 1);
    std::strncpy(record.bookName, "Space", sizeof record.bookName - 1);
    std::strncpy(record.libraryName, "Maps.lib", sizeof record.libraryName - 1);
    screen->editor->ShowEditor(1);
    screen->window->SetView(32 * 64 / 2, 24 * 64 / 2);
    MWinSetDataManager(gameFonts);
    g_screen = std::move(screen);
    DebugMessage("Map editor: shown");
}

void StopMapEditor() {
    if (!g_screen)
        return;
    MWinReleaseFocus();
    g_screen->owner.reset();
    g_screen->editor.reset();
    g_screen->window.reset();
    TMapEditorShutdown();
    FTDataManagerUnloadFonts(&g_screen->fonts);
    g_screen->sprites.ReleaseAllBooks();
    g_screen.reset();
    if (g_startedTileMaps)
        TileMapShutdown();
    g_startedTileMaps = false;
}
