#pragma once
// State shared by the canvas's source files: the "Canvas" memory system and the display state
// that display set-up fills and canvas creation, locking and presentation read.
#include <cstdint>

#include "engine/graphics/canvas.h"

class MemManager;
class Palette;

namespace canvas_detail {

MemManager& CanvasPool();

struct DisplayState {
    platform::Display* display = nullptr;
    uint16_t displayDepth = 0;
    uint32_t bufferCount = 2;
    int fullScreen = 0;
    Canvas::ScreenRect screenRect = {0, 0, 0, 0};
    uint8_t* paletteEntries = nullptr; // 4-byte header + 256 four-byte entries
    int32_t textureBytes = 0;
    Palette* globalPalette = nullptr;
};

DisplayState& Display();

// The largest canvas the engine makes, in bytes; anything larger is refused.
inline constexpr uint64_t kMaxCanvasBytes = 256ull << 20;

} // namespace canvas_detail
