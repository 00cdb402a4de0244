#include "game/shell/game_shell.h"

#include "engine/core/cmd_line_option.h"
#include "engine/core/debug_log.h"
#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/shell/shell.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/text_overlay.h"
#include "engine/windows/tool_tip_window.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/galaxy.h"
#include "game/map/map_labels.h"
#include "game/shell/control_gallery.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/map_editor_screen.h"
#include "game/shell/movie_handler.h"
#include "game/shell/opening_menu.h"
#include "game/shell/sample_screen.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/setup_screen_hooks.h"
#include "game/shell/soundtrack.h"
#include "game/shell/submit_screen.h"
#include "game/shell/title_card.h"
#include "game/shell/title_model.h"
#include "game/shell/ui_layer.h"

GameShellState& ShellState() {
    static GameShellState state;
    return state;
}

void ResetGameShellState() {
    GameShellState& s = ShellState();
    s.loaderThread.reset();
    s.loaderEvent.reset();
    s.firstPassDone = s.screensCreated = s.loaderJoined = false;
    s.loadProgress = 0;
    s.loadProgressTotal = 0;
    s.performanceFrequency = s.lastCounter = s.frameRateInterval = 0;
    s.eventQueueLock.reset();
    s.sound = nullptr;
    s.movieWindow = nullptr;
    s.movieHandler = nullptr;
    s.soundtrack = nullptr;
    s.openingMenu = nullptr;
    s.submitScreen = nullptr;
    s.timerBroadcastList = nullptr;
    s.frameTime = 0.0f;
    s.mapAnimationCounter = s.drawSkipCounter = 0;
    s.betweenTurnsPending = false;
    s.betweenTurns.Clear();
    s.frameRateOverlay.reset();
    s.frameRateCanvas.reset();
    s.frameRateDisplay = false;
    s.frameCount = 0;
    s.lastRateTime = 0;
    s.framesStepped = s.framesDrawn = 0;
}

void ParseGameCommandLine(const char* commandLine) {
    uint32_t mouse = 0, gallery = 0, layout = 0, mapEditor = 0;
    CmdLineOption* options = nullptr;
    AddCommandLineOption("MOUSE", &mouse, 1, 0, CmdLineOption::kSetMask, nullptr, &options);
    AddCommandLineOption("GALLERY", &gallery, 1, 0, CmdLineOption::kSetMask, nullptr, &options);
    AddCommandLineOption("LAYOUT", &layout, 1, 0, CmdLineOption::kSetMask, nullptr, &options);
    AddCommandLineOption("MAPEDIT", &mapEditor, 1, 0, CmdLineOption::kSetMask, nullptr, &options);
    ParseCommandLine(options, commandLine ? commandLine : "", kCmdLineNoDash);
    options->DeleteList();
    if (mouse)
        SetSpriteCursorMode(1);
    RequestControlGallery(gallery != 0);
    RequestSampleScreen(layout != 0);
    RequestMapEditor(mapEditor != 0);
}

void GameStartup(const char* /*commandLine*/) {
    ParseGameCommandLine(QueryCommandLine());
}

void GameIdle() {
    if (!QueryMainCanvas())
        return;
    GameShellState& s = ShellState();
    if (!s.firstPassDone) {
        GameInitialize();
        if (QueryGameOptions().threadedInitialLoading == 1) {
            StartInitialLoadingThread();
        } else {
            DebugMessage("Begin playing intro movie.");
            if (s.movieHandler)
                s.movieHandler->PlayMovie(6);
        }
        s.firstPassDone = true;
        StartControlGalleryIfRequested(&ShellRootWindow, s.sound);
        StartSampleScreenIfRequested(&ShellRootWindow);
        StartMapEditorIfRequested(&ShellRootWindow);
    }
    // The loader has long set its event by the time the screens exist: it only has to be joined.
    if (s.screensCreated && s.loaderJoined && QueryGameOptions().threadedInitialLoading == 1 && s.loaderThread) {
        s.loaderThread->Wait();
        s.loaderThread.reset();
        s.loaderEvent.reset();
    }
    GameFrameStep();
}

void GameUninitialize() {
    DebugMessage("GameUninitialize start");
    GameShellState& s = ShellState();
    StopInitialLoadingThread();
    s.eventQueueLock.reset();
    StopControlGallery();
    StopSampleScreen();
    StopMapEditor();
    ShellRootWindow.SetMessageCallback(nullptr);
    // The workers and the ship mover call into the screens: they stop before the screens go.
    if (classGalaxy* galaxy = QueryGalaxy())
        galaxy->StopThreads();
    QueryTurnSequence().DropPostedScreenCalls();
    if (QueryGameScreenHooks().destroy)
        QueryGameScreenHooks().destroy();
    GalaxyUninitialize();
    DestroyShipLabelText();
    // A movie still playing feeds its sound to the mixer: it closes before the sound system goes.
    if (s.movieWindow)
        s.movieWindow->Close();
    delete s.sound;
    s.sound = nullptr;
    // The title card is drawn by the menu: it lets go of the menu first.
    StopTitleCard();
    delete s.submitScreen;
    s.submitScreen = nullptr;
    if (QuerySaveScreens().destroy)
        QuerySaveScreens().destroy();
    if (QuerySetupScreens().destroy)
        QuerySetupScreens().destroy();
    delete s.openingMenu;
    s.openingMenu = nullptr;
    s.frameRateOverlay.reset();
    s.frameRateCanvas.reset();
    RemoveAddedScreens();
    DeleteToolTipWindow();
    delete s.soundtrack;
    s.soundtrack = nullptr;
    delete s.movieHandler;
    s.movieHandler = nullptr;
    delete s.movieWindow;
    s.movieWindow = nullptr;
    s.timerBroadcastList = nullptr;
    StopTitleModel();
    ReleaseStartupFont();
    DestroyUILayer();
    BitmapShutdown();
    DebugMessage("GameUninitialize end");
}

int GameShutdown() {
    DebugMessage("GameShutdown running.");
    MWinReleaseFocus();
    DebugMessage("GameShutdown complete.");
    return 0;
}

int ClientLinkShutdown() {
    DebugMessage("Entering ClientLinkShutdown.");
    return 0;
}

uint32_t QueryGameFrameCount() {
    return ShellState().framesStepped;
}

uint32_t QueryGameDrawCount() {
    return ShellState().framesDrawn;
}

void InstallGameShellHooks() {
    ShellGameHooks hooks;
    hooks.startup = GameStartup;
    hooks.idle = GameIdle;
    hooks.uninitialize = GameUninitialize;
    hooks.queryScreenWidth = QueryScreenWidth;
    hooks.queryScreenHeight = QueryScreenHeight;
    hooks.queryScreenDepth = QueryScreenDepth;
    hooks.queryCanvasFlags = QueryCanvasFlags;
    hooks.queryDisplayWidth = QueryDisplayWidth;
    hooks.queryDisplayHeight = QueryDisplayHeight;
    hooks.queryMovieWidth = QueryMovieWidth;
    hooks.queryMovieHeight = QueryMovieHeight;
    hooks.queryWindowClassName = QueryWindowClassName;
    hooks.queryWindowTitle = QueryWindowTitle;
    SetShellGameHooks(hooks);
}
