#pragma once
// The program's shell: the entry point with the kept command line, the start and end of the
// window and display, the message loop with its idle step, and the translation of every input
// event into engine events for the root window. It knows nothing of the game, which supplies its
// hooks and configuration through SetShellGameHooks.
#include <cstdint>

#include "engine/core/event_sem.h"
#include "engine/core/tick_counter.h"
#include "engine/windows/mwin.h"

class Canvas;
class Palette;
class SpriteManager;

namespace platform {
class Display;
struct InputEvent;
} // namespace platform

// What the game gives the shell. Unset entries do nothing (or give the values noted).
struct ShellGameHooks {
    void (*startup)(const char* commandLine) = nullptr;
    void (*idle)() = nullptr;
    void (*uninitialize)() = nullptr;
    int32_t (*queryScreenWidth)() = nullptr;  // 640
    int32_t (*queryScreenHeight)() = nullptr; // 480
    int32_t (*queryScreenDepth)() = nullptr;  // 16
    uint32_t (*queryCanvasFlags)() = nullptr; // 0
    int32_t (*queryDisplayWidth)() = nullptr; // the screen width
    int32_t (*queryDisplayHeight)() = nullptr;
    int32_t (*queryMovieWidth)() = nullptr;  // 640: the display size of full-screen movies
    int32_t (*queryMovieHeight)() = nullptr; // 480
    const char* (*queryWindowClassName)() = nullptr;
    const char* (*queryWindowTitle)() = nullptr;
};
void SetShellGameHooks(const ShellGameHooks& hooks);
const ShellGameHooks& QueryShellGameHooks();

// Sees every engine event the shell delivers to the root window (message, value), for traces.
void SetShellEventObserver(void (*observer)(uint32_t message, uint32_t value));

// The display the shell's window shows its picture on; the caller keeps it.
void SetShellDisplay(platform::Display* display);
// The display canvas (null until the first display-mode switch), and the shell's palette.
Canvas* QueryMainCanvas();
Palette* QueryShellPalette();

// Lifecycle.
int WinMain(const char* commandLine, int showCommand);
int InitShell(int showCommand);
void ShutdownShell();
int SetDisplayMode(int fullScreen, int width, int height);
int SetFullScreen(int fullScreen);
int QueryWindowed();
int RequestShellQuit();
// Posts an application message (0x400 to 0x7FFF) to the shell from any thread; it reaches the root
// window as the event of that number with the value. False once the shell is closing.
bool PostShellMessage(uint32_t message, uint32_t value);
void FatalError(const char* text);

// The message loop and one pass of the window procedure, run by WinMain; open for tests.
int32_t RunMessageLoop();
void ShellIdleStep();
uint32_t ShellWindowProc(const platform::InputEvent& event);
uint16_t TranslateVirtualKey(uint32_t keyNumber);

// Queries.
const char* QueryCommandLine();
void QueryMousePosition(int16_t* x, int16_t* y);
uint16_t QueryMouseKeyFlags();
int16_t QueryWheelDelta();
uint32_t QueryWheelKeys();
int32_t QueryCaptureCount();
int32_t QueryShellActive();
int32_t QueryShellQuitting();
int32_t QueryFullScreenFlag();
// Key-state bits of the wheel word.
inline constexpr uint32_t kWheelKeyLeft = 1, kWheelKeyRight = 2, kWheelKeyShift = 4, kWheelKeyCtrl = 8,
                          kWheelKeyMiddle = 0x10;

// The root of the window tree, the frame counter and the frame event.
extern MWin ShellRootWindow;
extern TickCounter ShellFrameCounter;
extern EventSem ShellFrameEvent;

// Mouse cursor.
inline constexpr uint32_t kArrowCursor = 0x7F00;
inline constexpr int kCursorSlots = 20;
void SetSpriteCursorMode(int mode);
int QuerySpriteCursorMode();
void ClearCursorTable();
int RegisterShellCursor(uint32_t id, uint16_t book, uint16_t item);
void SetShellCursor(uint32_t cursor);
uint32_t QueryShellCursor();
uint32_t LoadShellCursor(uint32_t resourceId);
uint32_t LoadSystemCursor(uint32_t id);
void ShowSystemCursor();
void HideSystemCursor();
void DrawSpriteCursor();
void RestoreCursorBackground();
void RotateCursorBuffers();
SpriteManager* QueryShellSpriteManager();

// Forgets every state of the shell (for tests that run it more than once).
void ResetShellForTests();
