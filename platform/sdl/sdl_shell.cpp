/*
 * Translates SDL's events into the shell's queued input events and passes the shell's title,
 * capture and cursor requests on to SDL. Pump drains SDL's queue, converts key codes and UTF-8
 * text into key numbers and Windows-1252 bytes, and hands each result to the base class through
 * Post. ready_ gates the calls into SDL's event and window state, so after a failed start the
 * shell still works as a plain queue. Posts from other threads reach a thread waiting inside SDL
 * through a registered wake event.
 */
#include "platform/sdl/sdl_shell.h"

#include <SDL.h>

namespace platform {

namespace {

// Unicode of the code page's bytes 0x80 to 0x9F (0 where the code page leaves a hole).
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Left and right Ctrl or Shift fold into one bit, because SDL's KMOD masks cover both sides. Ctrl
// held with the right mouse button gives 1 | 8 = 9.
uint16_t Modifiers() {
    const SDL_Keymod mod = SDL_GetModState();
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    uint16_t result = 0;
    if (mod & KMOD_CTRL)
        result |= kModCtrl;
    if (mod & KMOD_SHIFT)
        result |= kModShift;
    if (buttons & SDL_BUTTON_LMASK)
        result |= kModLeftButton;
    if (buttons & SDL_BUTTON_RMASK)
        result |= kModRightButton;
    if (buttons & SDL_BUTTON_MMASK)
        result |= kModMiddleButton;
    return result;
}

// Set while this thread pumps, so its own posts do not wake it again.
thread_local bool t_pumping = false;

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t Clamp16(int32_t value) {
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}

} // namespace

// Decodes one sequence per pass; the lead byte's high bits tell how many continuation bytes
// follow. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9. Null gives an empty string.
std::string Utf8ToCodePage1252(const char* utf8) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (p && *p) {
        uint32_t code = 0;
        int extra = 0;
        if (*p < 0x80) {
            code = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            code = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            code = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            code = *p & 0x07;
            extra = 3;
        } else {
            // A stray continuation byte or an impossible lead byte is skipped alone, and decoding
            // resumes at the next byte.
            ++p;
            continue;
        }
        ++p;
        bool broken = false;
        for (int i = 0; i < extra; ++i, ++p) {
            // The terminating zero fails this test too, so a sequence cut short never reads past
            // the end. The failing byte is not consumed and starts the next character.
            if ((*p & 0xC0) != 0x80) {
                broken = true;
                break;
            }
            code = (code << 6) | (*p & 0x3F);
        }
        if (broken)
            continue;
        // In these ranges the code page byte equals the Unicode number, so no lookup is needed.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out.push_back(static_cast<char>(code));
            continue;
        }
        // The table index is the byte's offset from 0x80: U+2014 sits at index 23 and becomes
        // 0x97. A character without a match adds nothing to the output.
        for (int i = 0; i < 32; ++i) {
            if (kHighControls[i] && kHighControls[i] == code) {
                out.push_back(static_cast<char>(0x80 + i));
                break;
            }
        }
    }
    return out;
}

// Null gives an empty string. Three output bytes are enough, as the largest number in the table is
// 0x2122.
std::string CodePage1252ToUtf8(const char* text) {
    std::string out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p) {
        uint32_t code = *p;
        if (code >= 0x80 && code < 0xA0) {
            code = kHighControls[code - 0x80];
            if (code == 0)
                continue;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            // 0xE9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            // 0x20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// Keeps the converted title in title_ so that Pump can still apply it when there is no window yet;
// titlePending_ stays set until a window has been given it.
void SdlShell::SetWindowTitle(const char* title) {
    title_ = CodePage1252ToUtf8(title);
    titlePending_ = true;
    // The window may exist already: SDL numbers windows from 1.
    if (ready_) {
        if (SDL_Window* window = SDL_GetWindowFromID(1)) {
            SDL_SetWindowTitle(window, title_.c_str());
            titlePending_ = false;
        }
    }
}

// Letters and digits go by keycode and so follow the keyboard layout; the rest go by scancode, the
// physical position. The keycode tests must come first: on a French layout the key in the
// semicolon position types M and has to give 'M', not 0xBA.
uint32_t KeyNumberFromSdl(int32_t keycode, int32_t scancode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<uint32_t>('A' + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<uint32_t>(keycode);
    // SDL numbers F1 to F12 consecutively, so F12 becomes 0x70 + 11 = 0x7B.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return key::kF1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F1);
    switch (scancode) {
    case SDL_SCANCODE_BACKSPACE:
        return key::kBackspace;
    case SDL_SCANCODE_TAB:
        return key::kTab;
    case SDL_SCANCODE_RETURN:
    // Twin keys share one number here and in the cases below, so the engine cannot tell left from
    // right or keypad from main.
    case SDL_SCANCODE_KP_ENTER:
        return key::kEnter;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return key::kShift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return key::kCtrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return key::kAlt;
    case SDL_SCANCODE_PAUSE:
        return key::kPause;
    case SDL_SCANCODE_ESCAPE:
        return key::kEscape;
    case SDL_SCANCODE_SPACE:
        return key::kSpace;
    case SDL_SCANCODE_PAGEUP:
        return key::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return key::kPageDown;
    case SDL_SCANCODE_END:
        return key::kEnd;
    case SDL_SCANCODE_HOME:
        return key::kHome;
    case SDL_SCANCODE_LEFT:
        return key::kLeft;
    case SDL_SCANCODE_UP:
        return key::kUp;
    case SDL_SCANCODE_RIGHT:
        return key::kRight;
    case SDL_SCANCODE_DOWN:
        return key::kDown;
    case SDL_SCANCODE_INSERT:
        return key::kInsert;
    case SDL_SCANCODE_DELETE:
        return key::kDelete;
    // Keypad digits and punctuation keep their classic numbers.
    case SDL_SCANCODE_KP_0:
        return 0x60;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x6A;
    case SDL_SCANCODE_KP_PLUS:
        return 0x6B;
    case SDL_SCANCODE_KP_MINUS:
        return 0x6D;
    case SDL_SCANCODE_KP_PERIOD:
        return 0x6E;
    case SDL_SCANCODE_KP_DIVIDE:
        return 0x6F;
    case SDL_SCANCODE_SEMICOLON:
        return 0xBA;
    case SDL_SCANCODE_EQUALS:
        return 0xBB;
    case SDL_SCANCODE_COMMA:
        return 0xBC;
    case SDL_SCANCODE_MINUS:
        return 0xBD;
    case SDL_SCANCODE_PERIOD:
        return 0xBE;
    case SDL_SCANCODE_SLASH:
        return 0xBF;
    case SDL_SCANCODE_GRAVE:
        return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET:
        return 0xDB;
    case SDL_SCANCODE_BACKSLASH:
        return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET:
        return 0xDD;
    case SDL_SCANCODE_APOSTROPHE:
        return 0xDE;
    default:
        break;
    }
    // SDL places keypad 0 after keypad 9, which is why it has its own case above. Keypad 5 gives
    // 0x61 + 4 = 0x65.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<uint32_t>(0x61 + (scancode - SDL_SCANCODE_KP_1));
    // Pump drops key events that get 0.
    return 0;
}

// On failure ready_ stays false and the destructor leaves SDL alone, since there is nothing to
// undo.
SdlShell::SdlShell() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Returns (uint32_t)-1 when SDL has no event numbers left; WakeBackend checks for that value.
    wakeEvent_ = SDL_RegisterEvents(1);
    // SDL sends SDL_TEXTINPUT events only while text input is started.
    SDL_StartTextInput();
    ready_ = true;
}

SdlShell::~SdlShell() {
    if (ready_) {
        SDL_CaptureMouse(SDL_FALSE);
        // SDL counts subsystem starts, so the flags must match the constructor's to balance its
        // one start.
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_VIDEO);
    }
}

// Runs on the thread that takes events, called from Peek without mutex_ held, as each Post locks
// it.
void SdlShell::Pump() {
    if (!ready_)
        return;
    t_pumping = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent event;
        // The double-click test compares these stamps, so it measures when SDL recorded the
        // presses, not when they were drained.
        event.time = e.common.timestamp;
        event.modifiers = Modifiers();
        switch (e.type) {
        case SDL_MOUSEMOTION:
            event.kind = InputKind::MouseMove;
            // The position is remembered because wheel events are queued with the last known one.
            lastX_ = event.x = Clamp16(e.motion.x);
            lastY_ = event.y = Clamp16(e.motion.y);
            Post(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons, such as the side buttons, leave the switch without a post.
            if (e.button.button == SDL_BUTTON_LEFT)
                event.button = MouseButton::Left;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                event.button = MouseButton::Right;
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                event.button = MouseButton::Middle;
            else
                break;
            event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
            lastX_ = event.x = Clamp16(e.button.x);
            lastY_ = event.y = Clamp16(e.button.y);
            Post(event);
            break;
        case SDL_MOUSEWHEEL: {
            int32_t notches = e.wheel.y;
            // With flipped scrolling SDL reports the opposite sign; negating it restores the usual
            // direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            // A purely horizontal scroll has no vertical notches and is dropped.
            if (notches == 0)
                break;
            event.kind = InputKind::Wheel;
            event.x = lastX_;
            event.y = lastY_;
            // Two notches give 240; from 274 notches on the product exceeds 16 bits and is held at
            // 32767.
            event.wheelDelta = Clamp16(notches * 120);
            Post(event);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats a held key as further key-down events, and these are queued like the
            // first.
            event.key = KeyNumberFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            if (event.key == 0)
                break;
            event.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
            Post(event);
            break;
        case SDL_TEXTINPUT:
            event.kind = InputKind::Text;
            // One SDL event can carry several characters; each becomes its own Text event with the
            // same time and modifiers. Enter, Tab and the like are added by the base class from
            // the key press instead.
            for (char c : Utf8ToCodePage1252(e.text.text)) {
                event.character = static_cast<uint8_t>(c);
                Post(event);
            }
            break;
        case SDL_WINDOWEVENT:
            // Checked on each window event, whatever its kind, until the title has been set.
            if (titlePending_) {
                if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) {
                    SDL_SetWindowTitle(window, title_.c_str());
                    titlePending_ = false;
                }
            }
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                event.kind = InputKind::Activate;
                event.value = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
                Post(event);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                event.kind = InputKind::Paint;
                Post(event);
                break;
            // Moves and resizes are queued alike and without coordinates, so x and y stay 0.
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                event.kind = InputKind::Move;
                Post(event);
                break;
            default:
                break;
            }
            break;
        // Close is only a request and leaves the queue open; PostQuit is what shuts it.
        case SDL_QUIT:
            // The window's close button (and an interrupt) arrive here once.
            event.kind = InputKind::Close;
            Post(event);
            break;
        default:
            break;
        }
    }
    t_pumping = false;
}

void SdlShell::Idle() {
    // The null pointer leaves the event in SDL's queue for the next Pump.
    if (ready_)
        SDL_WaitEventTimeout(nullptr, 1);
}

// The 100 ms limit returns control to WaitMessage, which then peeks again, so a post is found even
// if no wake event could be registered. Without SDL the base class waits on the queue's own
// condition.
void SdlShell::WaitForBackend() {
    if (ready_)
        SDL_WaitEventTimeout(nullptr, 100);
    else
        Shell::WaitForBackend();
}

void SdlShell::WakeBackend() {
    // t_pumping belongs to each thread, so a post from another thread still wakes SDL while this
    // one pumps.
    if (!ready_ || t_pumping || wakeEvent_ == static_cast<uint32_t>(-1))
        return;
    SDL_Event e{};
    // The event carries no data; its arrival ends the wait, and Pump discards it in its default
    // branch. If it is pushed just before the wait begins, it stays in SDL's queue and the wait
    // returns at once.
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
}

void SdlShell::OnCaptureChanged(bool captured) {
    if (ready_)
        SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

void SdlShell::OnCursorShown(bool shown) {
    if (ready_)
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace platform
