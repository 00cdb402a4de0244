// The game's one-time initialisation on the first idle pass, in its fixed order.
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/media/sound_system.h"
#include "engine/render/font.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/text_overlay.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy_lock_check.h"
#include "game/map/map_labels.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/movie_handler.h"
#include "game/shell/opening_menu.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/setup_screen_hooks.h"
#include "game/shell/soundtrack.h"
#include "game/shell/title_card.h"
#include "game/shell/title_model.h"
#include "game/shell/ui_layer.h"
#include "platform/clock.h"

namespace {

// The start-up's plain font over the UI sprites and the display canvas, from start-up to shutdown.
std::unique_ptr<Font>& StartupFont() {
    static std::unique_ptr<Font> font;
    return font;
}

// A copy of the shell palette's default colours, kept for the program's lifetime.
Palette& SetupPalette() {
    static Palette palette;
    return palette;
}

struct NamedColour {
    const char* name;
    uint32_t red, green, blue;
};
constexpr NamedColour kNamedColours[] = {
    {"YELLOW", 255, 255, 32},    {"WHITE", 255, 255, 255},      {"BLACK", 0, 0, 0},          {"GRAY", 128, 128, 128},
    {"RED", 255, 32, 32},        {"OV_GREEN", 2, 222, 2},       {"OV_BLUE", 92, 119, 236},   {"OV_GOLD", 206, 198, 25},
    {"OV_ORANGE", 223, 149, 25}, {"OV_CYAN", 51, 138, 165},     {"LIST_TEXT", 51, 137, 254}, {"DARK_GREEN", 29, 161, 0},
    {"LIGHT_BLUE", 4, 145, 191}, {"LT_BLUE_SELECT", 5, 55, 67},
};

} // namespace

void ReleaseStartupFont() {
    StartupFont().reset();
}

void GameInitialize() {
    GameShellState& s = ShellState();
    DebugMessage("***** Initializing Game *****");
    // The program tells of each call that reads the game without the galaxy lock once, in the log
    // and the error output with its stack, and goes on; the unit tests stop at the first.
    SetUnlockedGalaxyAccessHandler(&LogUnlockedGalaxyAccessOnce);
    s.lastRateTime = 0;
    ShellFrameCounter.Init();
    ShellFrameCounter.SetEventMode(0);
    s.gameStepTimer.Init();
    s.gameStepTimer.SetEventMode(0);
    s.gameStepTimer.SetTickRate(100);
    s.performanceFrequency = platform::CurrentClock().QueryPerformanceFrequency();
    if (s.performanceFrequency == 0)
        DebugError("*** Call to QueryPerformanceFrequency failed ***");
    DebugMessageF("Timer Frequency is %x %x", static_cast<unsigned>(s.performanceFrequency >> 32),
                  static_cast<unsigned>(s.performanceFrequency & 0xFFFFFFFFu));
    s.frameRateInterval = s.performanceFrequency * 2;
    MWinSetDataManager(&QueryFontManager());
    InitGameSystems();
    DebugMessage("Initialize Tilemaps");
    DebugMessage("Set mouse.");
    if (QuerySpriteCursorMode() == 1)
        SetShellCursor(kArrowCursor);
    else
        SetShellCursor(LoadShellCursor(104));
    const uint64_t counter = platform::CurrentClock().QueryPerformanceCounter();
    // A test on the real window sets the seed, so that its galaxy is the same on every run.
    uint32_t seed = static_cast<uint32_t>(counter & 0xFFFFFFFFu);
    if (const char* fixed = std::getenv("ORVANE_RANDOM_SEED"); fixed && *fixed)
        seed = static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
    SeedRandom(seed);
    DebugMessageF("Random seed: %u", seed);
    s.lastCounter = counter;
    DebugMessage("Set update timer.");
    ShellFrameCounter.SetTickRate(100);
    StartTitleModel(&ShellRootWindow);
}

void InitGameSystems() {
    GameShellState& s = ShellState();
    s.eventQueueLock = std::make_unique<std::mutex>();
    // Messages for the player are shown by this thread; the workers' wait in the queue.
    SetInterfaceThread();
    // The rule parser's field names are registered with the game model when it loads its rules.
    CreateUILayer();
    BitmapStartup();
    GameMusicVolume() = -1000;
    RegisterSetupSprites();
    LoadFontsAndColors();
    CreateShipLabelText(QueryUISpriteManager(), &QueryFontManager());
    RegisterBitmapFiles("Setup\\*.pcx", MakeTypeId('P', 'C', 'X', '_'));
    RegisterBitmapFiles("Setup\\*.tga", MakeTypeId('T', 'G', 'A', '_'));
    // The models draw through the UI layer's sprite manager, so they load once its set-up books
    // are registered; the model windows share them with the map objects.
    LoadSetupModels();
    ModelMWinSetModelManager(QueryMapModels());
    DebugMessage("Initializing sound card.");
    s.sound = new SoundSystem(nullptr, QuerySoundRate());
    ShellRootWindow.SetDrawStyle(0);
    ShellRootWindow.SetBackColour(0);
    ShellRootWindow.SetMessageCallback(GameInputCallback);
    MWinSetControlDefaults(0x000000, 0x494949, 0xB6B6B6, 0xDBDBDB, 0xFFFFFF, 0x400);
    DebugMessage("Game Initialization completed.");
    if (SpriteManager* sprites = QueryUISpriteManager()) {
        StartupFont() = std::make_unique<Font>(sprites);
        if (Canvas* display = QueryMainCanvas())
            StartupFont()->AssociateCanvas(display);
        const _FontDef none{};
        StartupFont()->ActivateFont(&none, 0);
    }
    if (Canvas* display = QueryMainCanvas()) {
        s.frameRateOverlay = std::make_unique<TextOverlay>();
        s.frameRateOverlay->SetDataManager(&QueryFontManager());
        FTText* text = s.frameRateOverlay->QueryFTText();
        text->SetDefaultColour("BLACK");
        text->ApplyColour("GRAY", 4);
        text->SetDefaultFont(QuerySmallBlackFont());
        text->ResetColour();
        text->ResetFont();
        s.frameRateCanvas = Canvas::CreateSubCanvas(0, 0, 150, 12, display, 0);
    }
    DebugMessage("Creating cutscene window.");
    s.movieWindow = new BinkWindow(&ShellRootWindow, 0, 0, static_cast<int16_t>(QueryScreenWidth()),
                                   static_cast<int16_t>(QueryScreenHeight()));
    s.movieWindow->SetCanvas(QueryMainCanvas());
    s.movieWindow->SetPosition(0, 0);
    s.movieWindow->Hide(0);
    DebugMessage("Creating soundtrack handler.");
    s.soundtrack = new OVSoundtrack(s.sound);
    DebugMessage("Creating movie handler.");
    s.movieHandler = new MovieHandler(s.movieWindow, s.sound);
    DebugMessage("Initialize Game Options.");
    OptionsMenu::ReadPreferences(s.sound);
    DebugMessage("Create setup screens.");
    CreateSetupScreens();
    // The title lies on the menu's picture, so a repaint of the menu draws it again.
    StartTitleCard(s.openingMenu ? static_cast<MWin*>(s.openingMenu) : &ShellRootWindow);
    if (QueryGameOptions().threadedInitialLoading == 1) {
        DebugMessage("Begin playing intro movie.");
        s.movieHandler->PlayMovie(6);
    }
}

int RegisterSetupSprites() {
    if (Palette* shell = QueryShellPalette()) {
        shell->Default16(0);
        SetupPalette().CopyPaletteColors(shell);
    }
    if (SpriteManager* sprites = QueryUISpriteManager()) {
        sprites->RegisterBlocks("*.zkl");
        sprites->RegisterBlocks("Setup\\*.zkl");
    }
    if (PaletteManager* palettes = QueryUIPaletteManager()) {
        palettes->RegisterBlocks("*.zkl");
        palettes->RegisterBlocks("Setup\\*.zkl");
    }
    return 0;
}

void LoadFontsAndColors() {
    FTDataManager& fonts = QueryFontManager();
    if (Library* library = QueryUILibrary()) {
        library->RegisterBlocks("Fonts\\*.fnt", SpriteManager::kBlockType);
        library->RegisterBlocks("Fonts\\*.fnt", MakeTypeId('P', 'A', 'L', '_'));
    }
    fonts.SetSpriteManager(QueryUISpriteManager());
    if (Font* font = QueryUIFont())
        font->AssociateSpriteManager(QueryUISpriteManager());
    for (const NamedColour& colour : kNamedColours)
        fonts.AddColor(colour.red | (colour.green << 8) | (colour.blue << 16), colour.name, 1);
    FTDataManagerLoadFonts(&fonts, "Fonts\\*.fnt");
    for (const char* name : {"Arial13B", "Arial16B2"})
        if (FTFont* font = fonts.FindFontEntry(name, 50))
            font->SetStyleFlag(1);
}

namespace {

std::vector<void (*)()>& SetupScreenMakers() {
    static std::vector<void (*)()> makers;
    return makers;
}

std::vector<void (*)()>& ScreenRemovers() {
    static std::vector<void (*)()> removers;
    return removers;
}

} // namespace

void AddSetupScreenMaker(void (*maker)()) {
    if (maker)
        SetupScreenMakers().push_back(maker);
}

void AddScreenRemover(void (*remover)()) {
    if (remover)
        ScreenRemovers().push_back(remover);
}

void RemoveAddedScreens() {
    for (auto it = ScreenRemovers().rbegin(); it != ScreenRemovers().rend(); ++it)
        (*it)();
}

void CreateSetupScreens() {
    GameShellState& s = ShellState();
    DebugMessage("Creating opening menu.");
    s.openingMenu = new OpeningMenu(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                                    &QueryFontManager());
    // Windows made later are drawn first: the movie window, made before every screen, stays on top.
    s.openingMenu->MWin::Hide(0);
    for (void (*maker)() : SetupScreenMakers())
        maker();
    if (QuerySetupScreens().create)
        QuerySetupScreens().create();
    if (QuerySaveScreens().create)
        QuerySaveScreens().create();
}
