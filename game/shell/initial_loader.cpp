// The loader that scans the graphics libraries once, on its own thread at start-up or on the
// user-interface thread before the first game, and the creation of the screens of a game.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/graphics/palette_manager.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/tool_tip_window.h"
#include "game/ai/game_model_links.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ship_mover_handoff.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/submit_screen.h"
#include "game/shell/ui_layer.h"
#include "platform/thread_priority.h"

namespace {

constexpr uint32_t kLoadSteps = 24;

// The workers' reports reach the user-interface thread as posted user messages.
void PostWorkerMessage(uint32_t message) {
    PostShellMessage(message, 0);
}

// The loader's thread id, for raising its priority while the player waits on it.
std::atomic<long> g_loaderThreadId{0};

void UpdateProgress() {
    // The loading dialog that shows the bar comes with the message dialog.
}

} // namespace

uint32_t InitialLoadingThread(void*) {
    GameShellState& s = ShellState();
    s.loadProgressTotal = kLoadSteps;
    s.loadProgress = 0;
    {
        DebugMessage("Scanning sprites.");
        DebugTrace("Scanning sprites.\n");
        std::lock_guard<std::mutex> hold(s.uiRegistryLock);
        if (SpriteManager* sprites = QueryUISpriteManager())
            sprites->RegisterBlocks("Gfx\\*.zkl");
        if (PaletteManager* palettes = QueryUIPaletteManager())
            palettes->RegisterBlocks("Gfx\\*.zkl");
    }
    s.loadProgress += 2;
    UpdateProgress();
    if (Thread::StopRequested())
        return 1;
    DebugMessage("Scanning Models.");
    DebugTrace("Scanning Models.\n");
    // The map's 2D models ("Gfx\*.mdl") load into the map objects' model manager.
    {
        std::lock_guard<std::mutex> hold(s.uiRegistryLock);
        LoadMapModels();
    }
    DebugMessage("Scanning bitmaps.");
    DebugTrace("Scanning bitmaps.\n");
    {
        std::lock_guard<std::mutex> hold(s.uiRegistryLock);
        if (Library* library = QueryUILibrary())
            library->RegisterBlocks("Gfx\\*.pcx", MakeTypeId('P', 'C', 'X', '_'));
    }
    s.loadProgress += 2;
    UpdateProgress();
    DebugTrace("Initializing Galaxy.\n");
    if (s.loaderEvent)
        s.loaderEvent->Post();
    return 1;
}

namespace {

uint32_t LoaderRoutine(void* parameter) {
    g_loaderThreadId = platform::QueryCurrentThreadId();
    if (!platform::SetThreadPriority(g_loaderThreadId, platform::ThreadPriority::kBelowNormal))
        DebugMessage("The loader runs at normal priority.");
    return InitialLoadingThread(parameter);
}

} // namespace

void StartInitialLoadingThread() {
    GameShellState& s = ShellState();
    if (s.loaderThread)
        return;
    s.loaderEvent = std::make_unique<EventSem>();
    s.loaderThread = std::make_unique<Thread>(LoaderRoutine, nullptr);
}

void StopInitialLoadingThread() {
    GameShellState& s = ShellState();
    if (!s.loaderThread)
        return;
    // Never terminated: asked to stop at its next safe point, then joined.
    s.loaderThread->Kill();
    s.loaderThread.reset();
    s.loaderEvent.reset();
    g_loaderThreadId = 0;
}

void EnsureGameScreens() {
    GameShellState& s = ShellState();
    if (s.screensCreated)
        return;
    if (QueryGameOptions().threadedInitialLoading == 1 && s.loaderThread) {
        // Lowering a thread's nice value needs a privilege; without it the loader keeps its priority.
        platform::SetThreadPriority(g_loaderThreadId, platform::ThreadPriority::kAboveNormal);
        if (s.loaderEvent)
            s.loaderEvent->WaitOn();
    } else {
        InitialLoadingThread(nullptr);
    }
    if (!s.loaderJoined)
        CreateGalaxyAndScreens();
    s.loaderJoined = true;
}

void CreateGalaxyAndScreens() {
    GameShellState& s = ShellState();
    GameModelHost host;
    host.report = &PostWorkerMessage;
    host.showAnomalyPopup = [] { return int(QueryGameOptions().showAnomalyPopup); };
    RegisterGameModelLinks(host);
    InstallShipMoverHandoff();
    GalaxyInitialize();
    if (classGalaxy* galaxy = QueryGalaxy())
        galaxy->SetShipMoverEnabled(QueryGameOptions().hyperthreadEnhancement == 1 ? 1 : 0);
    QueryTurnSequence().SetOptions(TurnOptions{QueryGameOptions().autoTurn, QueryGameOptions().loseRemainingMoves});
    s.loadProgress += 1;
    UpdateProgress();
    DebugTrace("Creating the rest of the screens.\n");
    DebugMessage("Begin creating other screens.");
    CreateOtherScreens();
    // After the screens, which set the turn's other screen hooks.
    RegisterAutoSaveHook();
    s.loadProgress = s.loadProgressTotal.load();
    UpdateProgress();
    s.screensCreated = true;
}

namespace {

std::vector<void (*)()>& OtherScreenMakers() {
    static std::vector<void (*)()> makers;
    return makers;
}

} // namespace

void AddOtherScreenMaker(void (*maker)()) {
    if (maker)
        OtherScreenMakers().push_back(maker);
}

void CreateOtherScreens() {
    GameShellState& s = ShellState();
    for (void (*maker)() : OtherScreenMakers())
        maker();
    // The tips are black on their white box.
    if (ToolTipWindow* tip =
            CreateToolTipWindow(&ShellRootWindow, QueryUILibrary(), QueryFontManager().QuerySpriteManager())) {
        tip->SetDefaultFont(QuerySmallBlackFont());
        tip->ResetFont();
    }
    if (!s.submitScreen)
        s.submitScreen = new SubmitScreen(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(),
                                          QueryUISpriteManager(), &QueryFontManager());
    if (QueryGameScreenHooks().create)
        QueryGameScreenHooks().create();
    for (void (*maker)() : OtherScreenMakers())
        maker();
    s.loadProgress += 1;
    UpdateProgress();
}
