#include "game/shell/game_shell.h"

#include "engine/core/cmd_line_option.h"
#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/shell/shell.h"

#include <memory>

namespace {

bool g_initialized = false;
std::unique_ptr<SoundSystem> g_sound;
uint32_t g_frames = 0;
int16_t g_cursorX = -1, g_cursorY = -1;

// The game's own input callback on the root window; the screens that answer input come with
// their own issues.
uint32_t GameInputCallback(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

void GameInitialize() {
    DebugMessage("***** Initializing Game *****");
    ShellRootWindow.SetMessageCallback(GameInputCallback);
    // Until the screens come, the root window shows its own black background.
    ShellRootWindow.SetRGBColours(1);
    ShellRootWindow.SetBackColour(0);
    ShellRootWindow.SetDrawStyle(MWin::kStyleFill);
    ShellRootWindow.InvalidateAll(0);
    ShellFrameCounter.Init();
    ShellFrameCounter.SetEventMode(0);
    ShellFrameCounter.SetTickRate(100);
    g_sound = std::make_unique<SoundSystem>(nullptr, 44100);
    g_sound->LoadPlayList("Orvane");
}

} // namespace

void GameStartup(const char* commandLine) {
    uint32_t mouse = 0;
    CmdLineOption* options = nullptr;
    AddCommandLineOption("MOUSE", &mouse, 1, 0, CmdLineOption::kSetMask, nullptr, &options);
    ParseCommandLine(options, commandLine ? commandLine : "", kCmdLineNoDash);
    options->DeleteList();
    if (mouse)
        SetSpriteCursorMode(1);
}

void GameIdle() {
    if (!g_initialized) {
        g_initialized = true;
        GameInitialize();
        return;
    }
    if (ShellFrameCounter.QueryTickCount() <= 0)
        return;
    ShellFrameCounter.Reset();
    ShellFrameEvent.Reset();
    ++g_frames;
    if (g_sound) {
        g_sound->Update();
        g_sound->FadeMusic();
    }
    Canvas* canvas = QueryMainCanvas();
    int16_t mouseX = 0, mouseY = 0;
    QueryMousePosition(&mouseX, &mouseY);
    // A cursor drawn from sprites is part of the picture: moving it is a change to show.
    const bool cursorMoved = QuerySpriteCursorMode() == 1 && (mouseX != g_cursorX || mouseY != g_cursorY);
    if (!canvas || (!MWinQueryScreenChanged() && !cursorMoved))
        return;
    MWinSetScreenChanged(0);
    if (canvas->Lock(nullptr) != ERRORSTATUS_OK)
        return;
    RestoreCursorBackground();
    ShellRootWindow.Draw(0x40);
    DrawSpriteCursor();
    g_cursorX = mouseX;
    g_cursorY = mouseY;
    canvas->Unlock();
    canvas->Flip(nullptr);
}

void GameUninitialize() {
    DebugMessage("GameUninitialize start");
    ShellRootWindow.SetMessageCallback(nullptr);
    g_sound.reset();
    DebugMessage("GameUninitialize end");
}

uint32_t QueryGameFrameCount() {
    return g_frames;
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
