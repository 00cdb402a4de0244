#pragma once
// A plain push area for the front end while the engine has no push button control: a bevelled
// face that lights up under the pointer, sinks while pressed and tells its parent 0x8020 with its
// id when the left button is released over it. Its caption is drawn once fonts exist.
#include <cstdint>
#include <string>

#include "engine/windows/mwin.h"

class MenuButton : public MWin {
public:
    static constexpr uint32_t kHot = 0x10000, kPressed = 0x20000;

    MenuButton(MWin* parent, uint16_t id, const char* caption);

    const char* QueryCaption() const { return caption_.c_str(); }
    bool IsHot() const { return (QueryFlags() & kHot) != 0; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void SetState(uint32_t bit, bool on);

    std::string caption_;
};
