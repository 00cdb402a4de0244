// The entry point, the message loop with its idle step, the quit request and the fatal banner.
#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/shell/shell.h"
#include "engine/shell/shell_state.h"
#include "platform/shell.h"

MWin ShellRootWindow(nullptr);
TickCounter ShellFrameCounter(1);
EventSem ShellFrameEvent;

namespace shell_state {

// Built on the first call and kept until the program ends. The functions return references into
// it, so a later reset changes what their callers see.
State& Get() {
    static State state;
    return state;
}

// The size functions ask the hook on each call and fall back to a default without one.
int32_t ScreenWidth() {
    return Get().hooks.queryScreenWidth ? Get().hooks.queryScreenWidth() : 640;
}
int32_t ScreenHeight() {
    return Get().hooks.queryScreenHeight ? Get().hooks.queryScreenHeight() : 480;
}
int32_t ScreenDepth() {
    return Get().hooks.queryScreenDepth ? Get().hooks.queryScreenDepth() : 16;
}
uint32_t CanvasFlags() {
    return Get().hooks.queryCanvasFlags ? Get().hooks.queryCanvasFlags() : 0;
}
// Falls back to the screen width, not to a fixed number: with just a screen hook returning 1024
// this gives 1024, and with neither hook 640.
int32_t DisplayWidth() {
    return Get().hooks.queryDisplayWidth ? Get().hooks.queryDisplayWidth() : ScreenWidth();
}
int32_t DisplayHeight() {
    return Get().hooks.queryDisplayHeight ? Get().hooks.queryDisplayHeight() : ScreenHeight();
}
int32_t MovieWidth() {
    return Get().hooks.queryMovieWidth ? Get().hooks.queryMovieWidth() : 640;
}
int32_t MovieHeight() {
    return Get().hooks.queryMovieHeight ? Get().hooks.queryMovieHeight() : 480;
}
const char* WindowTitle() {
    return Get().hooks.queryWindowTitle ? Get().hooks.queryWindowTitle() : "";
}
void GameIdle() {
    if (Get().hooks.idle)
        Get().hooks.idle();
}

} // namespace shell_state

using shell_state::Get;

void SetShellGameHooks(const ShellGameHooks& hooks) {
    Get().hooks = hooks;
}

const ShellGameHooks& QueryShellGameHooks() {
    return Get().hooks;
}

void SetShellEventObserver(void (*observer)(uint32_t message, uint32_t value)) {
    Get().observer = observer;
}

// The hooks and the observer are set from outside, so they are carried across the reset. The
// remaining fields, sprite cursor mode included, go back to their defaults.
void ResetShellForTests() {
    const ShellGameHooks hooks = Get().hooks;
    auto* observer = Get().observer;
    Get() = shell_state::State{};
    Get().hooks = hooks;
    Get().observer = observer;
    ClearCursorTable();
}

const char* QueryCommandLine() {
    return Get().commandLine;
}
// Either pointer may be null when the caller wants one coordinate.
void QueryMousePosition(int16_t* x, int16_t* y) {
    if (x)
        *x = Get().mouseX;
    if (y)
        *y = Get().mouseY;
}
uint16_t QueryMouseKeyFlags() {
    return Get().mouseKeyFlags;
}
int16_t QueryWheelDelta() {
    return Get().wheelDelta;
}
uint32_t QueryWheelKeys() {
    return Get().wheelKeys;
}
int32_t QueryCaptureCount() {
    return Get().captureCount;
}
int32_t QueryShellActive() {
    return Get().active;
}
int32_t QueryShellQuitting() {
    return Get().quitting;
}
int32_t QueryFullScreenFlag() {
    return Get().fullScreen;
}

// The hooks must be set before this call, as the startup hook runs ahead of InitShell. A failed
// start returns 0, the same as a quit with code 0.
int WinMain(const char* commandLine, int showCommand) {
    DebugMessage("Entering WinMain");
    // A null command line becomes an empty one. The copy is made first because the startup hook is
    // given this buffer.
    SafeStrNCpy(Get().commandLine, commandLine ? commandLine : "", sizeof(Get().commandLine));
    // Each run starts a fresh log.
    std::remove(QueryDebugLogPath());
    DebugMessage("******* Starting Game Shell *******");
    if (Get().hooks.startup)
        Get().hooks.startup(Get().commandLine);
    if (InitShell(showCommand) != 0) {
        DebugMessage("Shell Initialization failed");
        return 0;
    }
    const int32_t exitCode = RunMessageLoop();
    DebugMessage("Main Shell terminating normally");
    return exitCode;
}

int32_t RunMessageLoop() {
    platform::Shell* shell = platform::CurrentShell();
    if (!shell)
        return 0;
    // At most 39 messages between two idle steps; an empty queue gives an idle step at once.
    int budget = 40;
    for (;;) {
        --budget;
        // The budget is lowered before the test: from 40 it allows messages at 39 down to 1, which
        // makes 39, and at 0 the idle step runs even if more are waiting.
        if (budget != 0 && shell->Peek()) {
            const platform::InputEvent event = shell->Get();
            // The quit ends the loop here without reaching ShellWindowProc; its value becomes the
            // exit code.
            if (event.kind == platform::InputKind::Quit)
                return static_cast<int32_t>(event.value);
            ShellWindowProc(event);
            continue;
        }
        ShellIdleStep();
        budget = 40;
    }
}

void ShellIdleStep() {
    platform::Shell* shell = platform::CurrentShell();
    // An inactive shell waits for a message instead of spinning. It returns without a game step,
    // so the loop can fetch that message first.
    if (!Get().active) {
        if (shell)
            shell->WaitMessage();
        return;
    }
    if (shell)
        shell->Idle();
    // Between the quit request and the end of the loop more idle steps can come; from here on they
    // no longer advance the frame counter or call the game.
    if (Get().quitting) {
        DebugMessage("Game over.");
        return;
    }
    ShellFrameCounter.UpdateAll();
    shell_state::GameIdle();
}

// Sets the flag first, so the game's idle calls stop even if posting fails or there is no shell.
// Returns 1 only when the Close event was queued.
int RequestShellQuit() {
    Get().quitting = 1;
    DebugMessage("Posting WM_CLOSE message.");
    platform::Shell* shell = platform::CurrentShell();
    if (!shell)
        return 0;
    platform::InputEvent close;
    close.kind = platform::InputKind::Close;
    close.time = shell->Now();
    return shell->Post(close) ? 1 : 0;
}

// Returns false without a current shell, as well as when the shell refuses the message.
bool PostShellMessage(uint32_t message, uint32_t value) {
    platform::Shell* shell = platform::CurrentShell();
    return shell && shell->PostUser(message, value);
}

// Logs the banner and asks for a quit, then returns, so the caller must be ready to go on. A null
// text prints as empty, and a long one is cut to fit the 256-byte line, losing the closing stars.
void FatalError(const char* text) {
    char line[256];
    std::snprintf(line, sizeof(line), "**** FATAL ERROR ********  %s  ****", text ? text : "");
    RawDebugMessage("");
    RawDebugMessage("                      /**************===---");
    RawDebugMessage(line);
    RawDebugMessage("                      \\**************===---");
    RawDebugMessage("");
    RequestShellQuit();
}
