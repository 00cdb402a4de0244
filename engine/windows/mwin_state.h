#pragma once
// The window system's module state, shared by the files of the window base class.
#include <cstdint>

class DigiMix;
class FTDataManager;
class MWin;
class SpriteManager;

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
    uint16_t mouseBook = 0xFFFF, mouseSprite = 0xFFFF;
    SpriteManager* mouseSprites = nullptr;
    DigiMix* mixer = nullptr;
    FTDataManager* fonts = nullptr;
};

ModuleState& State();

} // namespace mwin_state
