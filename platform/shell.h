#pragma once
// The program's window-side services: one queue of platform-neutral input events that the
// backend fills and the engine's message loop empties, a thread-safe post for messages from
// other threads, the key state as of the last event taken, mouse capture and the system cursor.
// Double clicks and the control characters of keys are decided here once for every backend.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace platform {

// Key numbers the engine's key tables use (the classic virtual-key numbering).
namespace key {
inline constexpr uint32_t kBackspace = 0x08, kTab = 0x09, kEnter = 0x0D, kShift = 0x10, kCtrl = 0x11, kAlt = 0x12,
                          kPause = 0x13, kEscape = 0x1B, kSpace = 0x20, kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23,
                          kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D,
                          kDelete = 0x2E, kF1 = 0x70, kF12 = 0x7B;
// Letters are their upper-case character, digits their character.
inline constexpr uint32_t kCount = 256;
} // namespace key

enum class InputKind : uint8_t {
    MouseMove,
    ButtonDown,
    ButtonUp,
    ButtonDoubleClick, // made by the queue from a second press, never posted by a backend
    Wheel,
    KeyDown,
    KeyUp,
    Text,     // one typed character (Windows-1252 byte)
    Activate, // value 1 active, 0 inactive
    Paint,
    Close, // the player asked the window to close
    Move,  // the window moved or was resized
    User,  // a message posted by another part of the program
    Quit,  // ends the message loop; value is the exit code
};

enum class MouseButton : uint8_t { Left, Right, Middle };

// Modifier bits of an event, as held when the event happened.
inline constexpr uint16_t kModCtrl = 1, kModShift = 2, kModLeftButton = 4, kModRightButton = 8, kModMiddleButton = 16;

struct InputEvent {
    InputKind kind = InputKind::Paint;
    uint32_t time = 0; // milliseconds on the platform clock
    int16_t x = 0, y = 0;
    MouseButton button = MouseButton::Left;
    uint16_t modifiers = 0;
    uint32_t key = 0;       // key number for KeyDown and KeyUp
    uint8_t character = 0;  // for Text
    int16_t wheelDelta = 0; // 120 per notch, positive away from the player
    uint32_t message = 0;   // for User
    uint32_t value = 0;     // User: the message's value; Activate: 1/0; Quit: exit code
};

class Shell {
public:
    // Two presses of one button within this time and distance make a double click.
    static constexpr uint32_t kDoubleClickMs = 500;
    static constexpr int kDoubleClickDistance = 2;

    Shell() = default;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;
    virtual ~Shell() = default;

    // Queues an event; safe from any thread. Returns false (and drops it) once the quit was posted.
    bool Post(const InputEvent& event);
    bool PostUser(uint32_t message, uint32_t value);
    // Queues the quit message; later posts are dropped.
    void PostQuit(int32_t exitCode);

    // Lets the backend gather its pending events, then tells whether one is waiting.
    bool Peek();
    // Takes the next event, waiting for one; updates the key state from it.
    InputEvent Get();
    // Waits until an event is waiting.
    void WaitMessage();

    bool IsKeyDown(uint32_t keyNumber) const;

    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return captured_; }

    void ShowCursor(bool shown);
    bool IsCursorShown() const { return cursorShown_; }

    // Called once per idle step of the message loop (the headless backend moves its clock there).
    virtual void Idle() {}
    // The title of the program's window (Windows-1252 text), where the backend has a window.
    virtual void SetWindowTitle(const char* /*title*/) {}
    // The clock time stamped on events posted without one.
    uint32_t Now() const;

protected:
    // Moves whatever the backend has ready into the queue with Post(); must not block.
    virtual void Pump() {}
    // Blocks until the backend may have something (or a post arrives); the default waits on the queue.
    virtual void WaitForBackend();
    virtual void OnCaptureChanged(bool) {}
    virtual void OnCursorShown(bool) {}
    // Wakes a WaitForBackend that does not wait on the queue itself.
    virtual void WakeBackend() {}

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<InputEvent> queue_;

private:
    void PostLocked(InputEvent event);

    bool quitPosted_ = false;
    bool keys_[key::kCount] = {};
    bool captured_ = false;
    bool cursorShown_ = true;
    // Last press, for double clicks; a double click is never the start of another one.
    bool pressPending_ = false;
    MouseButton pressButton_ = MouseButton::Left;
    uint32_t pressTime_ = 0;
    int16_t pressX_ = 0, pressY_ = 0;
};

// The control character that a key gives as typed text (Backspace 8, Tab 9, Enter 13, Escape 27,
// Ctrl+letter 1-26), or 0 when the key's text, if any, comes from the backend's text input.
uint8_t ControlCharacterForKey(uint32_t keyNumber, bool ctrl);

// The shell of the running program; null until a backend installs one.
Shell* CurrentShell();
void SetShell(Shell* shell);

} // namespace platform
