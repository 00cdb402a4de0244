// The shell window's procedure: every input event becomes the engine events of the root window.
#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/shell/shell.h"
#include "engine/shell/shell_state.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/mwin_slider.h"
#include "platform/shell.h"

using platform::InputEvent;
using platform::InputKind;
using platform::MouseButton;
using shell_state::Get;

namespace {

// One row of the key table: a platform key number and the engine code that stands for it.
struct KeyTranslation {
    uint32_t keyNumber;
    uint16_t code;
};

// Searched from the top, so the first matching row wins. F1 to F12 have no rows because
// TranslateVirtualKey computes them.
constexpr KeyTranslation kKeyTable[] = {
    {platform::key::kEscape, kKeyEscape}, {platform::key::kBackspace, kKeyBackspace},
    {platform::key::kTab, kKeyTab},       {platform::key::kPause, kKeyPause},
    {platform::key::kPageUp, kKeyPageUp}, {platform::key::kPageDown, kKeyPageDown},
    {platform::key::kEnd, kKeyEnd},       {platform::key::kHome, kKeyHome},
    {platform::key::kLeft, kKeyLeft},     {platform::key::kUp, kKeyUp},
    {platform::key::kRight, kKeyRight},   {platform::key::kDown, kKeyDown},
    {platform::key::kInsert, kKeyInsert}, {platform::key::kDelete, kKeyDelete},
    {platform::key::kEnter, kKeyEnter},   {platform::key::kCtrl, kKeyCtrl},
    {platform::key::kShift, kKeyShift},   {platform::key::kSpace, kKeySpace},
};

// Runs ahead of the engine callback in each sender, with the same message and value; without an
// observer it does nothing.
void Observe(uint32_t message, uint32_t value) {
    if (Get().observer)
        Get().observer(message, value);
}

// The position comes from the shell state, not from the event, so BeginMouse must have run for
// this event first.
void SendMouse(uint16_t code) {
    const uint32_t value = MakePosition(Get().mouseX, Get().mouseY);
    Observe(MakeMessage(code, 0), value);
    MWinInputCallback(&ShellRootWindow, MakeMessage(code, 0),
                      reinterpret_cast<MWinValue>(ShellRootWindow.QueryHotSpot()), value);
}

// Returns the callback's own answer, which the key-down case acts on. With no callback on the root
// window the result is 0 and the observer is not told either.
uint32_t SendKey(uint16_t code, uint32_t value) {
    MWinMessageCallback callback = ShellRootWindow.QueryMessageCallback();
    if (!callback)
        return 0;
    Observe(MakeMessage(code, 0), value);
    return callback(&ShellRootWindow, MakeMessage(code, 0), value, 0);
}

// Key value: the code (Ctrl adds 0x4000) in the low half, the modifier word in the high half.
uint32_t KeyValue(uint16_t code, bool isCtrlKey) {
    // Without a shell both modifiers count as up, and the value is the bare code.
    platform::Shell* shell = platform::CurrentShell();
    // The Ctrl key's own events leave out the offset and the Ctrl bit; otherwise its code would
    // arrive changed by its own key state.
    const bool ctrl = shell && shell->IsKeyDown(platform::key::kCtrl) && !isCtrlKey;
    const bool shift = shell && shell->IsKeyDown(platform::key::kShift);
    // With Ctrl held, code 0x41 becomes 0x4041 here, and the Ctrl bit is set in the high half as
    // well.
    const uint16_t low = static_cast<uint16_t>(code + (ctrl ? kKeyCtrlOffset : 0));
    const uint16_t high = static_cast<uint16_t>((ctrl ? kModifierCtrl : 0) | (shift ? kModifierShift : 0));
    return low | (static_cast<uint32_t>(high) << 16);
}

// Asks for the key state at the time of the call, not at the time of the event; no shell means not
// held.
bool AltHeld() {
    platform::Shell* shell = platform::CurrentShell();
    return shell && shell->IsKeyDown(platform::key::kAlt);
}

// Must come before SendMouse in each mouse case: it stores the position that SendMouse packs and
// the modifier flags that belong to this event.
void BeginMouse(const InputEvent& event) {
    MWinSetMousePosition(event.x, event.y);
    Get().mouseKeyFlags = static_cast<uint16_t>(((event.modifiers & platform::kModCtrl) ? kModifierCtrl : 0) |
                                                ((event.modifiers & platform::kModShift) ? kModifierShift : 0));
    Get().mouseX = event.x;
    Get().mouseY = event.y;
}

// Only the first button down takes the capture. The count rises even without a shell, so presses
// and releases still pair up.
void Press() {
    if (Get().captureCount == 0)
        if (platform::Shell* shell = platform::CurrentShell())
            shell->SetCapture();
    ++Get().captureCount;
}

// A release whose press went elsewhere must not take the count below zero, or the next press
// would take no capture.
void Release() {
    if (Get().captureCount <= 0)
        return;
    // With two buttons down the count is 2: the first release leaves 1 and keeps the capture, the
    // second reaches 0 and gives it up.
    if (--Get().captureCount == 0)
        if (platform::Shell* shell = platform::CurrentShell())
            shell->ReleaseCapture();
}

// The flag makes a second close do nothing once the first has finished. The uninitialize hook runs
// before ShutdownShell, so the game's own teardown still finds the shell up.
void Close() {
    if (!Get().windowAlive)
        return;
    DebugMessage("WM_CLOSE message received.");
    if (Get().hooks.uninitialize)
        Get().hooks.uninitialize();
    ShutdownShell();
    DebugMessage("Destroying Window.");
    Get().windowAlive = false;
    // The window is gone: the loop ends with the quit message.
    if (platform::Shell* shell = platform::CurrentShell())
        shell->PostQuit(0);
}

} // namespace

// Function keys are mapped by distance, which needs both F-key ranges to be consecutive: F3 gives
// kKeyF1 + 2. kKeyOther tells the callers that no engine code exists, and they send the raw key
// number in its place.
uint16_t TranslateVirtualKey(uint32_t keyNumber) {
    if (keyNumber >= platform::key::kF1 && keyNumber <= platform::key::kF12)
        return static_cast<uint16_t>(kKeyF1 + (keyNumber - platform::key::kF1));
    for (const KeyTranslation& entry : kKeyTable)
        if (entry.keyNumber == keyNumber)
            return entry.code;
    return kKeyOther;
}

// Returns 1 for mouse moves, wheel turns and a key down that the callback took; the other paths
// return 0.
uint32_t ShellWindowProc(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::MouseMove:
        BeginMouse(event);
        SendMouse(kEventMouseMove);
        // Read after the event was sent, so a cursor chosen while handling this move is applied at
        // once.
        SetShellCursor(Get().currentCursor);
        return 1;
    case InputKind::ButtonDown: {
        BeginMouse(event);
        Press();
        // Indexed by the button's numeric value, so the order must stay that of MouseButton, here
        // and in the two tables for releases.
        const uint16_t codes[] = {kEventLeftDown, kEventRightDown, kEventMiddleDown};
        SendMouse(codes[static_cast<int>(event.button)]);
        // Button events are followed by a move at the same position.
        SendMouse(kEventMouseMove);
        return 0;
    }
    case InputKind::ButtonUp: {
        BeginMouse(event);
        // The capture is given up before the click goes out, so a click handler already runs
        // without it when this was the last button.
        Release();
        const uint16_t clicks[] = {kEventLeftClick, kEventRightClick, kEventMiddleClick};
        const uint16_t ups[] = {kEventLeftUp, kEventRightUp, kEventMiddleUp};
        // The click precedes the up event; handlers see them in that order.
        SendMouse(clicks[static_cast<int>(event.button)]);
        SendMouse(ups[static_cast<int>(event.button)]);
        SendMouse(kEventMouseMove);
        return 0;
    }
    // Press is not called, so a double click leaves the capture count alone, and a release that
    // finds it at 0 is ignored by Release.
    case InputKind::ButtonDoubleClick:
        BeginMouse(event);
        if (event.button == MouseButton::Left) {
            SendMouse(kEventLeftDoubleClick);
            SendMouse(kEventLeftClick);
        } else if (event.button == MouseButton::Right) {
            SendMouse(kEventRightDoubleClick);
        } else {
            SendMouse(kEventMiddleDoubleClick);
            SendMouse(kEventMiddleClick);
        }
        SendMouse(kEventMouseMove);
        return 0;
    case InputKind::Wheel:
        BeginMouse(event);
        // Delta and wheel keys are stored before SendMouse, because the message value carries only
        // the position and a handler has to look them up.
        Get().wheelDelta = event.wheelDelta;
        MWinSetWheelDelta(static_cast<int16_t>(event.wheelDelta));
        Get().wheelKeys = ((event.modifiers & platform::kModLeftButton) ? kWheelKeyLeft : 0) |
                          ((event.modifiers & platform::kModRightButton) ? kWheelKeyRight : 0) |
                          ((event.modifiers & platform::kModShift) ? kWheelKeyShift : 0) |
                          ((event.modifiers & platform::kModCtrl) ? kWheelKeyCtrl : 0) |
                          ((event.modifiers & platform::kModMiddleButton) ? kWheelKeyMiddle : 0);
        SendMouse(kEventWheel);
        SetShellCursor(Get().currentCursor);
        return 1;
    case InputKind::KeyDown: {
        if (AltHeld())
            return 0; // a system key: the engine sees no key events while Alt is held
        const uint16_t code = TranslateVirtualKey(event.key);
        // A key without an engine code goes out as its own number, cut to 16 bits.
        const uint16_t sent = code == kKeyOther ? static_cast<uint16_t>(event.key) : code;
        // An answer of 1 means the key is used up, and no key press follows.
        if (SendKey(kEventKeyDown, KeyValue(sent, code == kKeyCtrl)) == 1)
            return 1;
        // Space and untranslated keys get no key press here; characters arrive as key presses
        // through the Text case.
        if (code != kKeySpace && code != kKeyOther)
            SendKey(kEventKeyPress, KeyValue(code, code == kKeyCtrl));
        return 0;
    }
    case InputKind::KeyUp: {
        // The release of Alt itself ends a system-key stroke: the key state has already let go.
        if (AltHeld() || event.key == platform::key::kAlt) {
            if (event.key == platform::key::kEnter)
                DebugMessage("Alt-Enter received.");
            return 0;
        }
        const uint16_t code = TranslateVirtualKey(event.key);
        const uint16_t sent = code == kKeyOther ? static_cast<uint16_t>(event.key) : code;
        SendKey(kEventKeyUp, KeyValue(sent, code == kKeyCtrl));
        return 0;
    }
    case InputKind::Text:
        if (AltHeld())
            return 0;
        // Characters from 0x80 up are taken unsigned, as the code page's own letters.
        SendKey(kEventKeyPress, KeyValue(event.character, false));
        return 0;
    case InputKind::Activate:
        Get().active = event.value ? 1 : 0;
        // Without a main canvas there is nothing to refresh. The palette is realized before the
        // invalidation, and only if a global one exists.
        if (Get().active && QueryMainCanvas()) {
            if (Canvas::QueryGlobalPalette())
                QueryMainCanvas()->RealizePalette(QueryShellPalette(), 1);
            ShellRootWindow.InvalidateAll(0);
        }
        return 0;
    case InputKind::Paint:
        // Besides invalidating the root window, a paint counts a frame and runs the game's idle
        // step.
        ShellRootWindow.InvalidateAll(0);
        ShellFrameCounter.Post();
        shell_state::GameIdle();
        return 0;
    case InputKind::Close:
        Close();
        return 0;
    case InputKind::Move:
        return 0;
    case InputKind::User:
        // Both ends of the range belong to it. Once quitting has begun, user events are dropped
        // before the observer sees them.
        if (!Get().quitting && event.message >= kEventUserFirst && event.message <= kEventUserLast) {
            const uint32_t message = MakeMessage(static_cast<uint16_t>(event.message), 0);
            Observe(message, event.value);
            MWinInputCallback(&ShellRootWindow, message, reinterpret_cast<MWinValue>(ShellRootWindow.QueryHotSpot()),
                              event.value);
        }
        return 0;
    case InputKind::Quit:
        return 0;
    }
    // The cases all return, so only a kind without a case gets here.
    return 0;
}
