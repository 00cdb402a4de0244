// Bringing the shell up and down: the window, the display mode, the cursor library and the root.
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/shell/shell.h"
#include "engine/core/shell/shell_state.h"
#include "platform/files.h"
#include "platform/shell.h"

using shell_state::Get;

namespace {
std::unique_ptr<MemManager> g_cursorPool;
} // namespace

int InitShell(int /*showCommand*/) {
    ClearCursorTable();
    g_cursorPool = std::make_unique<MemManager>("Cursor");

    // Without the cursor library the system cursor stays in use; the start goes on.
    const bool cursorLibrary = platform::GameFiles().Exists("Cursors.zkl");
    if (!cursorLibrary)
        DebugMessage("Cursor library Cursors.zkl not found; using the system cursor.");

    if (!platform::CurrentShell()) {
        DebugMessage("Failed to create window");
        return 1;
    }
    Get().windowAlive = true;
    Get().active = 1;

    DebugMessage("Going Fullscreen");
    Get().fullScreen = 0;
    if (SetDisplayMode(1, shell_state::DisplayWidth(), shell_state::DisplayHeight()) != 0)
        return 1;
    DebugMessage("Now Fullscreen");

    const char* book = shell_state::ScreenDepth() == 16 ? "DefaultCursors16" : "DefaultCursors8";
    if (Get().spriteCursorMode == 1) {
        // Cursor sprites need the sprite manager over the cursor library; until both are there
        // the arrow stays the system's.
        DebugMessageF("Cursor book %s is not available; using the system cursor.", book);
        Get().spriteCursorMode = 0;
    }
    RegisterShellCursor(kArrowCursor, 0xFFFF, 0);
    HotSpotSetMouseSet(SetShellCursor);

    ShellRootWindow.SetPosition(0, 0);
    ShellRootWindow.SetSize(static_cast<int16_t>(shell_state::ScreenWidth()),
                            static_cast<int16_t>(shell_state::ScreenHeight()));
    DebugMessage("Shell initialization complete");
    return 0;
}

int SetDisplayMode(int fullScreen, int width, int height) {
    auto& s = Get();
    if (fullScreen == s.fullScreen && width == s.width && height == s.height)
        return 0;
    DebugMessage("Preparing to change display settings.");
    s.fullScreen = fullScreen;
    if (!fullScreen)
        DebugMessageF("Border size reported as %d by %d", 0, 0);
    s.width = width;
    s.height = height;
    return 0;
}

int SetFullScreen(int fullScreen) {
    // Only the flag changes; the mode's remembered size stays as it is.
    if (fullScreen == Get().fullScreen)
        return 0;
    Get().fullScreen = fullScreen;
    return 0;
}

int QueryWindowed() {
    return Get().fullScreen ? 0 : 1;
}

void ShutdownShell() {
    HotSpotSetMouseSet(nullptr);
    g_cursorPool.reset();
}
