// Bringing the shell up and down: the window, the display mode, the cursor library and the root.
#include <memory>
#include <utility>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/media/sound_system.h"
#include "engine/media/video_window.h"
#include "engine/shell/shell.h"
#include "engine/shell/shell_state.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/shell.h"

using shell_state::Get;

namespace {

// Matches the largest buffer count that RotateCursorBufferObjects handles.
constexpr int kCursorBuffers = 3;

// Not owned. It has to be set through SetShellDisplay before InitShell, which fails without it.
platform::Display* g_display = nullptr;
std::unique_ptr<MemManager> g_cursorPool;
std::unique_ptr<Palette> g_palette;
std::unique_ptr<Canvas> g_mainCanvas;
std::unique_ptr<Canvas> g_cursorBuffers[kCursorBuffers];
// Entry i belongs to g_cursorBuffers[i], so the two arrays must be reordered together.
shell_state::SavedPosition g_cursorPositions[kCursorBuffers];
// g_sprites is built on a raw pointer to this library, so the library has to be freed after it.
std::unique_ptr<Library> g_library;
std::unique_ptr<SpriteManager> g_sprites;

// Fills only the empty slots, so a later display switch keeps the buffers that exist already.
void CreateCanvasBuffers() {
    for (auto& buffer : g_cursorBuffers) {
        if (buffer)
            continue;
        buffer = std::make_unique<Canvas>(32, 32, 1, Canvas::kOwnBuffer);
        if (buffer->Lock(nullptr) == ERRORSTATUS_OK) {
            buffer->Clear(0);
            buffer->Unlock();
        }
    }
}

} // namespace

namespace shell_state {

SpriteManager* CursorSprites() {
    return g_sprites.get();
}

// Null for an index out of range and for a buffer not created yet.
Canvas* CursorBuffer(int index) {
    return index >= 0 && index < kCursorBuffers ? g_cursorBuffers[index].get() : nullptr;
}

// A reference cannot be null, so an index out of range gives entry 0; writing through it changes
// the first buffer's position.
SavedPosition& CursorBufferPosition(int index) {
    return g_cursorPositions[index >= 0 && index < kCursorBuffers ? index : 0];
}

// Follows the display's buffer count. With three, A B C becomes B A C and then B C A: each buffer
// moves down one place and the first goes last. With two they trade places, and with any other
// count nothing moves.
void RotateCursorBufferObjects() {
    const uint32_t count = Canvas::QueryBufferCount();
    if (count == 3) {
        std::swap(g_cursorBuffers[0], g_cursorBuffers[1]);
        std::swap(g_cursorBuffers[1], g_cursorBuffers[2]);
        std::swap(g_cursorPositions[0], g_cursorPositions[1]);
        std::swap(g_cursorPositions[1], g_cursorPositions[2]);
    } else if (count == 2) {
        std::swap(g_cursorBuffers[0], g_cursorBuffers[1]);
        std::swap(g_cursorPositions[0], g_cursorPositions[1]);
    }
}

} // namespace shell_state

namespace {

void FreeCanvasBuffers() {
    for (auto& buffer : g_cursorBuffers)
        buffer.reset();
}

void SetCanvasPalettes() {
    for (auto& buffer : g_cursorBuffers)
        if (buffer)
            buffer->SetPalette(g_palette.get());
}

// The window goes when its display cannot be made; the loop then ends.
void DestroyWindow() {
    Get().windowAlive = false;
    if (platform::Shell* shell = platform::CurrentShell())
        shell->PostQuit(0);
}

// Tears the old display down and builds the new one, returning 0 on success. g_mainCanvas must
// exist already, because the same object is destroyed and created again. Either failure asks the
// shell to quit and returns 1.
int SwitchDisplay(int fullScreen, int width, int height) {
    const uint32_t flags = shell_state::CanvasFlags() | (fullScreen ? Canvas::kInitFullScreen : 0);
    g_mainCanvas->Destroy();
    Canvas::ShutdownDisplay();
    int16_t error = 0;
    if (Canvas::InitDisplay(flags, g_display, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                            static_cast<uint32_t>(shell_state::ScreenDepth()), &error) != 0) {
        DebugMessage("Canvas Initialization failed.");
        DestroyWindow();
        return 1;
    }
    g_mainCanvas->Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1,
                         fullScreen ? (Canvas::kSurface | Canvas::kDisplayCanvas) : Canvas::kSurface);
    CreateCanvasBuffers();
    // The canvas reports a failed Create through its error state, so it is checked here, and the
    // display just made is shut down again.
    if (g_mainCanvas->QueryError() != 0) {
        DebugMessage("Canvas Creation failed.");
        Canvas::ShutdownDisplay();
        DestroyWindow();
        return 1;
    }
    // Read only now, because the count belongs to the display that was just set up.
    MWinSetDisplayBufferCount(static_cast<int>(Canvas::QueryBufferCount()));
    return 0;
}

} // namespace

void SetShellDisplay(platform::Display* display) {
    g_display = display;
}

Canvas* QueryMainCanvas() {
    return g_mainCanvas.get();
}

Palette* QueryShellPalette() {
    return g_palette.get();
}

SpriteManager* QueryShellSpriteManager() {
    return g_sprites.get();
}

// Returns 0 on success, and 1 when there is no shell or display or the mode switch fails. What was
// created before a failure stays in the globals until ShutdownShell frees it.
int InitShell(int /*showCommand*/) {
    FreeCanvasBuffers();
    ClearCursorTable();
    g_cursorPool = std::make_unique<MemManager>("Cursor");
    g_library = std::make_unique<Library>();
    g_sprites = std::make_unique<SpriteManager>(g_library.get(), nullptr);
    g_palette = std::make_unique<Palette>();

    // Without the cursor library the system cursor stays in use; the start goes on.
    const bool cursorLibrary = platform::GameFiles().Exists("Cursors.zkl");
    if (cursorLibrary)
        g_sprites->RegisterBlocks("Cursors.zkl");
    else
        DebugMessage("Cursor library Cursors.zkl not found; using the system cursor.");

    if (!platform::CurrentShell() || !g_display) {
        DebugMessage("Failed to create window");
        return 1;
    }
    Get().windowAlive = true;
    Get().active = 1;

    DebugMessage("Going Fullscreen");
    // Cleared first so that the full-screen request below differs from the stored state; otherwise
    // SetDisplayMode could return early and never create the main canvas.
    Get().fullScreen = 0;
    if (SetDisplayMode(1, shell_state::DisplayWidth(), shell_state::DisplayHeight()) != 0)
        return 1;
    DebugMessage("Now Fullscreen");
    platform::CurrentShell()->SetWindowTitle(shell_state::WindowTitle());

    // Every depth other than 16 gets the 8-bit book.
    const char* book = shell_state::ScreenDepth() == 16 ? "DefaultCursors16" : "DefaultCursors8";
    uint16_t slot = 0xFFFF;
    // Without the library the book is not even requested. The slot is set back to 0xFFFF whatever
    // a failed request left in it, and sprite cursor mode 1 drops to 0.
    if (!cursorLibrary || g_sprites->RequestBook(book, &slot, 0) != ERRORSTATUS_OK) {
        slot = 0xFFFF;
        if (Get().spriteCursorMode == 1) {
            DebugMessageF("Cursor book %s is not available; using the system cursor.", book);
            Get().spriteCursorMode = 0;
        }
    }
    // Done even with slot 0xFFFF, so the arrow is registered whether or not the book loaded.
    RegisterShellCursor(kArrowCursor, slot, 0);
    MWinSetMouseSpriteManager(g_sprites.get());
    // Buttons click through the mixer of the sound system, whenever one is made.
    SetSoundSystemMixerHook(MWinSetSoundMixer);
    HotSpotSetMouseSet(SetShellCursor);
    if (Get().spriteCursorMode == 1)
        SetShellCursor(kArrowCursor);

    // Full-screen movies switch the display through the shell.
    VideoWindow::DisplayModes modes;
    modes.setDisplayMode = SetDisplayMode;
    modes.queryFullScreen = QueryFullScreenFlag;
    modes.queryMovieWidth = shell_state::MovieWidth;
    modes.queryMovieHeight = shell_state::MovieHeight;
    modes.queryScreenWidth = shell_state::ScreenWidth;
    modes.queryScreenHeight = shell_state::ScreenHeight;
    VideoWindow::SetDisplayModes(modes);

    // Has to follow SetDisplayMode, which creates the canvas. The root window takes the screen
    // size, while the mode was set with the display size; a game may supply different values for
    // the two.
    ShellRootWindow.SetCanvas(g_mainCanvas.get());
    ShellRootWindow.SetPosition(0, 0);
    ShellRootWindow.SetSize(static_cast<int16_t>(shell_state::ScreenWidth()),
                            static_cast<int16_t>(shell_state::ScreenHeight()));
    DebugMessage("Shell initialization complete");
    return 0;
}

namespace {

// The display switch shared by SetDisplayMode and SetFullScreen; only the first logs it and
// remembers the size.
int ChangeDisplay(int fullScreen, int width, int height, bool remember) {
    auto& s = Get();
    // A small placeholder, so that SwitchDisplay has an object to destroy and create again at the
    // real size. Keeping that one object also keeps the pointer held by the root window valid
    // across switches.
    if (!g_mainCanvas)
        g_mainCanvas = std::make_unique<Canvas>(320, 200, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    if (remember)
        DebugMessage("Preparing to change display settings.");
    s.fullScreen = fullScreen;
    if (fullScreen) {
        if (SwitchDisplay(1, width, height) != 0)
            return 1;
    } else {
        // The picture keeps the configured size; the window around it is the backend's.
        DebugMessageF("Border size reported as %d by %d", 0, 0);
        if (SwitchDisplay(0, shell_state::ScreenWidth(), shell_state::ScreenHeight()) != 0)
            return 1;
    }
    if (Canvas::QueryGlobalPalette())
        g_mainCanvas->RealizePalette(g_palette.get(), fullScreen ? 0 : 1);
    // SwitchDisplay may just have created cursor buffers, and they have no palette until this
    // call.
    SetCanvasPalettes();
    if (g_mainCanvas->Lock(nullptr) == ERRORSTATUS_OK) {
        g_mainCanvas->Clear(0);
        g_mainCanvas->Unlock();
    }
    // Stores the requested size even when windowed mode used the configured one. With a 640 by 480
    // screen, SetDisplayMode(0, 800, 600) builds 640 by 480 but records 800 by 600, so repeating
    // that call returns early.
    if (remember) {
        s.width = width;
        s.height = height;
    }
    return 0;
}

} // namespace

// Does nothing and returns 0 when the mode and both sizes equal the remembered ones.
int SetDisplayMode(int fullScreen, int width, int height) {
    auto& s = Get();
    if (fullScreen == s.fullScreen && width == s.width && height == s.height)
        return 0;
    return ChangeDisplay(fullScreen, width, height, true);
}

// Compares the mode alone and uses the configured screen size. The remembered size stays as the
// last SetDisplayMode left it.
int SetFullScreen(int fullScreen) {
    if (fullScreen == Get().fullScreen)
        return 0;
    return ChangeDisplay(fullScreen, shell_state::ScreenWidth(), shell_state::ScreenHeight(), false);
}

int QueryWindowed() {
    return Get().fullScreen ? 0 : 1;
}

// Undoes InitShell, starting with the hooks and pointers given to other modules, so that they let
// go of the shell's objects before these are freed. The canvases go before the display, and the
// sprites before their library. The null checks let it run after an InitShell that stopped early.
void ShutdownShell() {
    VideoWindow::SetDisplayModes(VideoWindow::DisplayModes{});
    HotSpotSetMouseSet(nullptr);
    MWinSetMouseSprite(0xFFFF, 0xFFFF);
    MWinSetMouseSpriteManager(nullptr);
    ShellRootWindow.SetCanvas(nullptr);
    g_palette.reset();
    if (g_mainCanvas) {
        g_mainCanvas->ReleasePalette();
        g_mainCanvas.reset();
    }
    FreeCanvasBuffers();
    if (g_sprites) {
        g_sprites->ReleaseAllBooks();
        g_sprites.reset();
    }
    Canvas::ShutdownDisplay();
    g_library.reset();
    g_cursorPool.reset();
}
