/*
 * Holds the input queue that backends and other threads fill and the message loop empties. Posting
 * goes through PostLocked, which decides double clicks and adds control characters, then wakes
 * both kinds of waiter: those on arrived_ and those inside the backend. Get pumps, waits, takes
 * the front event and updates the key state from it. mutex_ guards the queue, the quit flag, the
 * key state and the press record.
 */
#include "platform/shell.h"

#include <atomic>
#include <cstdlib>

#include "platform/clock.h"

namespace platform {

namespace {
std::atomic<Shell*> g_shell{nullptr};
} // namespace

Shell* CurrentShell() {
    return g_shell.load();
}

// The shell is not owned here: replacing the pointer does not destroy the earlier one.
void SetShell(Shell* shell) {
    g_shell.store(shell);
}

uint8_t ControlCharacterForKey(uint32_t keyNumber, bool ctrl) {
    switch (keyNumber) {
    case key::kBackspace:
        return 0x08;
    case key::kTab:
        return 0x09;
    case key::kEnter:
        return 0x0D;
    case key::kEscape:
        return 0x1B;
    default:
        break;
    }
    // Ctrl+F gives 'F' - 'A' + 1 = 6.
    if (ctrl && keyNumber >= 'A' && keyNumber <= 'Z')
        return static_cast<uint8_t>(keyNumber - 'A' + 1);
    return 0;
}

uint32_t Shell::Now() const {
    return CurrentClock().QueryTickCount();
}

bool Shell::Post(const InputEvent& event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quitPosted_)
            return false;
        PostLocked(event);
    }
    // Waiters are woken after the lock is released, so they do not run straight into a held
    // mutex_.
    arrived_.notify_all();
    WakeBackend();
    return true;
}

bool Shell::PostUser(uint32_t message, uint32_t value) {
    InputEvent event;
    event.kind = InputKind::User;
    event.time = Now();
    event.message = message;
    event.value = value;
    return Post(event);
}

void Shell::PostQuit(int32_t exitCode) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The first exit code stands; a second quit is ignored.
        if (quitPosted_)
            return;
        InputEvent event;
        event.kind = InputKind::Quit;
        event.time = Now();
        event.value = static_cast<uint32_t>(exitCode);
        // The event and the flag change under one lock, so nothing can be queued behind the quit.
        queue_.push_back(event);
        quitPosted_ = true;
    }
    arrived_.notify_all();
    WakeBackend();
}

// The caller must hold mutex_.
void Shell::PostLocked(InputEvent event) {
    if (event.kind == InputKind::ButtonDown) {
        // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32
        // ms. Both limits are inclusive, and distance is checked per axis.
        const bool twin = pressPending_ && pressButton_ == event.button && event.time - pressTime_ <= kDoubleClickMs &&
                          std::abs(event.x - pressX_) <= kDoubleClickDistance &&
                          std::abs(event.y - pressY_) <= kDoubleClickDistance;
        if (twin) {
            event.kind = InputKind::ButtonDoubleClick;
            pressPending_ = false;
        } else {
            pressPending_ = true;
            pressButton_ = event.button;
            pressTime_ = event.time;
            pressX_ = event.x;
            pressY_ = event.y;
        }
    }
    queue_.push_back(event);
    if (event.kind == InputKind::KeyDown) {
        const uint8_t character = ControlCharacterForKey(event.key, (event.modifiers & kModCtrl) != 0);
        if (character) {
            // The copy keeps the key's time and modifiers and directly follows its KeyDown.
            InputEvent text = event;
            text.kind = InputKind::Text;
            text.character = character;
            queue_.push_back(text);
        }
    }
}

bool Shell::Peek() {
    // Must run before locking, because Pump calls Post, which takes the same non-recursive mutex.
    Pump();
    std::lock_guard<std::mutex> lock(mutex_);
    return !queue_.empty();
}

void Shell::WaitMessage() {
    while (!Peek())
        WaitForBackend();
}

void Shell::WaitForBackend() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition also covers an event posted before the wait began, and spurious wake-ups.
    arrived_.wait(lock, [this] { return !queue_.empty(); });
}

// Meant for a single consumer: another one could empty the queue between the wait and the lock.
InputEvent Shell::Get() {
    WaitMessage();
    std::lock_guard<std::mutex> lock(mutex_);
    InputEvent event = queue_.front();
    queue_.pop_front();
    // Key state changes only here, so it matches the events already taken, not those still queued.
    if ((event.kind == InputKind::KeyDown || event.kind == InputKind::KeyUp) && event.key < key::kCount)
        keys_[event.key] = event.kind == InputKind::KeyDown;
    return event;
}

bool Shell::IsKeyDown(uint32_t keyNumber) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keyNumber < key::kCount && keys_[keyNumber];
}

// Requests do not nest: one release undoes any number of captures, and the backend hears only of
// changes.
void Shell::SetCapture() {
    if (!captured_) {
        captured_ = true;
        OnCaptureChanged(true);
    }
}

void Shell::ReleaseCapture() {
    if (captured_) {
        captured_ = false;
        OnCaptureChanged(false);
    }
}

void Shell::ShowCursor(bool shown) {
    if (cursorShown_ != shown) {
        cursorShown_ = shown;
        OnCursorShown(shown);
    }
}

} // namespace platform
