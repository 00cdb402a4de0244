#pragma once
// The window system's module state, shared by the files of the window base class.
#include <cstdint>

class MWin;

namespace mwin_state {

struct ModuleState {
    int16_t mouseX = 0, mouseY = 0;
    int bufferCount = 1;
    int screenChanged = 0;
    MWin* modal = nullptr;
    MWin* focus = nullptr;
    bool rgbDefault = false;
    uint32_t defaultFlags = 0;
    uint32_t textColour = 0, shadowColour = 0, faceColour = 0, lightColour = 0, hotColour = 0;
    // Draws a window's background by its draw style; installed once the display exists.
    void (*backgroundPainter)(MWin* window) = nullptr;
};

ModuleState& State();

} // namespace mwin_state
