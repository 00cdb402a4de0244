#pragma once
// The engine's event codes. A window's message is (code << 16) | control id; the values that
// travel with it are described beside each code.
#include <cstdint>

// Raw mouse input from the shell; the value is the position, x low and y high (signed 16 bits).
inline constexpr uint16_t kEventMouseMove = 0x8004;
inline constexpr uint16_t kEventLeftClick = 0x8006;
inline constexpr uint16_t kEventLeftDoubleClick = 0x8008;
inline constexpr uint16_t kEventRightClick = 0x800A;
inline constexpr uint16_t kEventRightDoubleClick = 0x800C;
inline constexpr uint16_t kEventLeftUp = 0x800E;
inline constexpr uint16_t kEventRightUp = 0x8010;
inline constexpr uint16_t kEventLeftDown = 0x8012;
inline constexpr uint16_t kEventRightDown = 0x8014;
inline constexpr uint16_t kEventWheel = 0x8016;
inline constexpr uint16_t kEventMiddleClick = 0x8017;
inline constexpr uint16_t kEventMiddleDoubleClick = 0x8019;
inline constexpr uint16_t kEventMiddleUp = 0x801B;
inline constexpr uint16_t kEventMiddleDown = 0x801D;
// The range routed through hot-spot lists and the modal lock; odd codes are the "outside" variants.
inline constexpr uint16_t kEventMouseFirst = 0x8004;
inline constexpr uint16_t kEventMouseLast = 0x801E;

// Keyboard input; the value is the key word (key code low, modifier word high).
inline constexpr uint16_t kEventKeyPress = 0x8022;
inline constexpr uint16_t kEventKeyUp = 0x8032;
inline constexpr uint16_t kEventKeyDown = 0x8033;

// Application messages arrive with their own number as code.
inline constexpr uint16_t kEventUserFirst = 0x0400;
inline constexpr uint16_t kEventUserLast = 0x7FFF;

// Window-system messages.
inline constexpr uint16_t kEventEnter = 0x8001;
inline constexpr uint16_t kEventLeave = 0x8002;
inline constexpr uint16_t kEventHover = 0x8500;
inline constexpr uint16_t kEventFocusGained = 0x8030;
inline constexpr uint16_t kEventFocusLost = 0x8031;
inline constexpr uint16_t kEventChildFocusGained = 0x8038;
inline constexpr uint16_t kEventChildFocusLost = 0x8039;
inline constexpr uint16_t kEventOutsideModal = 0x8040;
inline constexpr uint16_t kEventGameTimer = 0x0046;

// Control messages, sent to the control's owner with the control's id.
inline constexpr uint16_t kEventActivated = 0x8020;
inline constexpr uint16_t kEventPositionChanged = 0x8023;
inline constexpr uint16_t kEventEntryEnter = 0x802C;
inline constexpr uint16_t kEventEntryChanged = 0x802D;
inline constexpr uint16_t kEventRowCurrent = 0x802E;
inline constexpr uint16_t kEventRowChosen = 0x802F;
inline constexpr uint16_t kEventRowRightClick = 0x8041;
// A list row was double-clicked: sent after the row was chosen, with the row's key.
inline constexpr uint16_t kEventRowDoubleClicked = 0x8042;
inline constexpr uint16_t kEventControlClicked = 0x8036;

// Kinds of change carried in the first value of kEventPositionChanged.
inline constexpr uint32_t kChangeLineUp = 0x8024, kChangeLineDown = 0x8025, kChangePageUp = 0x8026,
                          kChangePageDown = 0x8027, kChangeLineLeft = 0x8028, kChangeLineRight = 0x8029,
                          kChangePageLeft = 0x802A, kChangePageRight = 0x802B, kChangeThumbDragged = 0x8034,
                          kChangeThumbReleased = 0x8035;

// Key codes of the key word (below 0x100 a character).
inline constexpr uint16_t kKeyEscape = 0x100, kKeyBackspace = 0x101, kKeyTab = 0x102, kKeyPause = 0x104,
                          kKeyPageUp = 0x105, kKeyPageDown = 0x106, kKeyEnd = 0x107, kKeyHome = 0x108, kKeyLeft = 0x109,
                          kKeyUp = 0x10A, kKeyRight = 0x10B, kKeyDown = 0x10C, kKeyInsert = 0x10D, kKeyDelete = 0x10E,
                          kKeyEnter = 0x10F, kKeyF1 = 0x110, kKeyF12 = 0x11B, kKeyCtrl = 0x11C, kKeyShift = 0x11D,
                          kKeySpace = 0x20, kKeyOther = 0x1FF;
// Added to the key code while Ctrl is held; the modifier word's flags.
inline constexpr uint16_t kKeyCtrlOffset = 0x4000;
inline constexpr uint16_t kModifierCtrl = 0x4000, kModifierShift = 0x8000;

inline constexpr uint32_t MakeMessage(uint16_t code, uint16_t id) {
    return (static_cast<uint32_t>(code) << 16) | id;
}
inline constexpr uint16_t MessageCode(uint32_t message) {
    return static_cast<uint16_t>(message >> 16);
}
inline constexpr uint32_t MakePosition(int16_t x, int16_t y) {
    return static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}
inline constexpr int16_t PositionX(uint32_t value) {
    return static_cast<int16_t>(value & 0xFFFF);
}
inline constexpr int16_t PositionY(uint32_t value) {
    return static_cast<int16_t>(value >> 16);
}

// The callback of windows, hot-spot lists and the keyboard: non-zero means handled.
// The first value is pointer-wide: mouse messages carry the hot spot there.
using MWinValue = uintptr_t;
using MWinMessageCallback = uint32_t (*)(void* window, uint32_t message, MWinValue value, uint32_t value2);
