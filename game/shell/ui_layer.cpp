#include "game/shell/ui_layer.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/palette_manager.h"
#include "engine/render/font.h"
#include "engine/render/ft_data_manager.h"
#include "engine/render/model2d.h"
#include "engine/render/model2d_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/key_map.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/text_cut_log.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/opening_status.h"
#include "game/empire/yearly_status.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_object.h"
#include "game/shell/fixed_texts.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/title_model.h"
#include "game/shell/trade_talk_hooks.h"
#include "game/world/united_planets_council.h"

namespace {

std::unique_ptr<Library> g_library;
std::unique_ptr<PaletteManager> g_palettes;
std::unique_ptr<SpriteManager> g_sprites;
// The map objects' models, from the model libraries once the loader has scanned them.
std::unique_ptr<Model2DManager> g_mapModels;
std::unique_ptr<BookStringTable> g_strings;
std::unique_ptr<Font> g_font;
std::unique_ptr<KeyMapList> g_keyMaps;
// Set from the game screen's first showing of a game until the galaxy is reset.
bool g_gameShown = false;

constexpr uint32_t Group(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Every row: key, no modifiers, command, key kinds 1, held mask equal to the command.
constexpr KeyBindingRow Row(uint32_t key, uint32_t command) {
    return {key, 0, command, 1, command};
}
constexpr KeyBindingRow kEnd = {0, 0, 0, kKeyMapTableEnd, 0};

constexpr KeyBindingRow kShipKeys[] = {
    Row(kKeyUp, 1),    Row(kKeyDown, 2),       Row(kKeyLeft, 4),
    Row(kKeyRight, 8), Row(kKeyHome, 16),      Row(kKeyPageUp, 32),
    Row(kKeyEnd, 64),  Row(kKeyPageDown, 128), kEnd,
};
constexpr KeyBindingRow kGameScreenKeys[] = {
    Row(kKeyEnter, 0x200), Row(kKeyTab, 0x100), Row(kKeySpace, 0x300), Row('D', 0x400),
    Row('S', 0x500),       Row('E', 0x600),     Row('G', 0x700),       Row('C', 0x800),
    Row('B', 0x900),       Row('F', 0x1000),    Row('U', 0x2000),      Row('A', 0x3000),
    Row('T', 0x4000),      Row('W', 0x5000),    Row('R', 0x6000),      kEnd,
};

} // namespace

void CreateUILayer() {
    g_library = std::make_unique<Library>();
    g_palettes = std::make_unique<PaletteManager>(g_library.get());
    g_sprites = std::make_unique<SpriteManager>(g_library.get(), g_palettes.get());
    g_strings = std::make_unique<BookStringTable>(g_library.get());
    g_font = std::make_unique<Font>(g_sprites.get());
    g_keyMaps = std::make_unique<KeyMapList>();
    g_strings->LoadTextFiles("Data\\English.str");
    SetFixedTextTest(IsFixedText);
    classGalaxy::SetStringTable(g_strings.get());
    KeyMapCreate(g_keyMaps.get(), "Ship01", nullptr, nullptr, kShipKeys, Group('S', 'H', 'I', 'P'));
    KeyMapCreate(g_keyMaps.get(), "GameScr", nullptr, nullptr, kGameScreenKeys, Group('M', 'A', 'I', 'N'));
    ResetGalaxy();
}

void DestroyUILayer() {
    // The fonts' books belong to the layer's sprite manager: they go before it.
    FTDataManagerUnloadFonts(&QueryFontManager());
    QueryFontManager().Clear();
    QueryFontManager().SetSpriteManager(nullptr);
    g_font.reset();
    classGalaxy::SetStringTable(nullptr);
    g_strings.reset();
    g_keyMaps.reset();
    SetMapObjectModelManager(nullptr);
    classGalaxy::SetModelManager(nullptr);
    ModelMWinSetModelManager(nullptr);
    g_mapModels.reset();
    if (g_sprites)
        g_sprites->ReleaseAllBooks();
    g_sprites.reset();
    g_palettes.reset();
    g_library.reset();
}

Library* QueryUILibrary() {
    return g_library.get();
}

PaletteManager* QueryUIPaletteManager() {
    return g_palettes.get();
}

SpriteManager* QueryUISpriteManager() {
    return g_sprites.get();
}

namespace {

int CountModels() {
    int count = 0;
    for (const Model2D* model = g_mapModels ? g_mapModels->QueryModels() : nullptr; model; model = model->QueryNext())
        ++count;
    return count;
}

} // namespace

Model2DManager* QueryMapModels() {
    if (!g_mapModels && g_sprites) {
        g_mapModels = std::make_unique<Model2DManager>(g_sprites.get());
        SetMapObjectModelManager(g_mapModels.get());
        classGalaxy::SetModelManager(g_mapModels.get());
    }
    return g_mapModels.get();
}

void LoadSetupModels() {
    if (Model2DManager* models = QueryMapModels())
        models->LoadAllModelsInDirectory("Setup\\*.mdl");
}

void LoadMapModels() {
    Model2DManager* models = QueryMapModels();
    if (!models)
        return;
    const int before = CountModels();
    models->LoadAllModelsInDirectory("Gfx\\*.mdl");
    DebugMessageF("Map models loaded: %d.", CountModels() - before);
}

BookStringTable* QueryStringTable() {
    return g_strings.get();
}

KeyMapList* QueryKeyMapList() {
    return g_keyMaps.get();
}

FTDataManager& QueryFontManager() {
    static FTDataManager fonts;
    return fonts;
}

const char* QuerySmallBlackFont() {
    return QueryFontManager().FindFontEntry("Arial10Black", FTFont::kNameSize) ? "Arial10Black" : "Arial10";
}

Font* QueryUIFont() {
    return g_font.get();
}

MemManager& QueryUIGamePool() {
    static MemManager pool("UIGame");
    return pool;
}

const char* QueryUIString(const char* book, const char* key) {
    if (!g_strings)
        return BookStringTable::kNotFound;
    const char* text = g_strings->QueryString(book, key);
    NoteFixedText(text);
    return text;
}

void LogUnavailableOnce(const char* what) {
    static std::mutex lock;
    static std::set<std::string> logged;
    std::lock_guard<std::mutex> hold(lock);
    if (logged.insert(what).second)
        DebugMessageF("%s is not available yet.", what);
}

// A galaxy that holds a game is replaced by a fresh one; without a game there is nothing to reset.
void ResetGalaxy() {
    if (!HasGalaxyMap())
        return;
    if (classGalaxy* galaxy = QueryGalaxy())
        galaxy->StopThreads();
    QueryTurnSequence().DropPostedScreenCalls();
    g_gameShown = false;
    if (QueryGameScreenHooks().reset)
        QueryGameScreenHooks().reset();
    GalaxyUninitialize();
    GalaxyInitialize();
}

// A game loaded into the galaxy replaces the one the screen showed (the save-game manager cleared
// the screen before the load): the screen shows the loaded game afresh, and the workers, which the
// load stopped, start again with it.
void ForgetShownGame() {
    g_gameShown = false;
}

namespace {

bool g_openingReport = true;

// A new or loaded game opens with the state of the empire; over a window that blocks the map it
// waits for the between-turns sequence, as the yearly report does.
void ShowOpeningReport(classGalaxy& galaxy) {
    if (!g_openingReport)
        return;
    if (IsModalWindowOpen()) {
        ShellState().betweenTurns.yearlyStatusDue = 1;
        return;
    }
    if (ShowOpeningStatus(galaxy))
        DebugMessage("The game opens with the state of the empire.");
}

} // namespace

void SetOpeningReportShown(bool shown) {
    g_openingReport = shown;
}

// The galaxy holds a game (new or loaded): the game screen shows it, and the turn goes on from
// where the galaxy stands with its worker threads running.
void ShowGameScreen() {
    const GameScreenHooks& hooks = QueryGameScreenHooks();
    classGalaxy* galaxy = QueryGalaxy();
    if (!hooks.show || !galaxy) {
        LogUnavailableOnce("The game screen");
        return;
    }
    if (OpeningMenu* menu = ShellState().openingMenu)
        menu->Hide();
    // Back from the menu to a game that goes on: the screen shows again as it was.
    if (g_gameShown) {
        if (MWin* screen = hooks.screen ? hooks.screen() : nullptr) {
            GalaxyLock hold(*galaxy);
            screen->Show();
        }
        return;
    }
    g_gameShown = true;
    // The turning title star belongs to the start: over the game's screens, which paint their
    // pictures only when they change, it would turn on top of them.
    StopTitleModel();
    {
        GalaxyLock hold(*galaxy);
        hooks.show();
        ShowOpeningReport(*galaxy);
    }
    if (galaxy->StartThreads() != 0) {
        DebugMessage("The galaxy's worker threads could not be started.");
        return;
    }
    GalaxyLock hold(*galaxy);
    // A loaded game waits for its player: no month is computed and no turn ends before he acts.
    QueryTurnSequence().ResumeTurn(true);
    DebugMessage("The game screen shows the game.");
}

void UpdateGameScreen() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!QueryGameScreenHooks().refresh || !galaxy)
        return;
    GalaxyLock hold(*galaxy);
    QueryGameScreenHooks().refresh();
}

void RefreshStarWindows() {}

bool IsGameInProgress() {
    const classGalaxy* galaxy = QueryGalaxy();
    return g_gameShown && HasGalaxyMap() && galaxy && galaxy->QueryGameOutcome() == 0;
}

bool HasGalaxyMap() {
    return QueryGalaxy() && QueryGalaxyMap().QueryGameMap();
}

bool IsGameScreenVisible() {
    return QueryVisibleGameScreen() != nullptr;
}
