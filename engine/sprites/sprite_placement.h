#pragma once
// Where a sprite goes before it is drawn: the hot-spot flags applied to the position and the test
// that rejects sprites lying wholly off the canvas. Kept apart from the blitters so the one rule
// serves every entry point; the arithmetic is 32-bit, so positions near the ends of the 16-bit
// range neither wrap nor come back onto the canvas.
#include <cstdint>

#include "engine/sprites/sprite_format.h"

namespace sprite_placement {

// Applies draw flags 0x1 (subtract the hot spot) and 0x2 (add it) to (x, y).
inline void ApplyHotSpot(const sprite_format::SpriteHeader& header, uint32_t flags, int32_t* x, int32_t* y) {
    if (flags & sprite_format::kDrawAtHotSpot) {
        *x -= header.hotX;
        *y -= header.hotY;
    }
    if (flags & sprite_format::kDrawAddHotSpot) {
        *x += header.hotX;
        *y += header.hotY;
    }
}

// The position after the hot spot, the rejection test and the x shift: false when nothing of the
// sprite can reach a canvas of width x height.
inline bool Place(const sprite_format::SpriteHeader& header, uint32_t flags, int32_t shift, int32_t canvasWidth,
                  int32_t canvasHeight, int32_t* x, int32_t* y) {
    ApplyHotSpot(header, flags, x, y);
    if (*x >= canvasWidth - 2 * shift || *y >= canvasHeight || *x <= -header.width || *y <= -header.height)
        return false;
    *x += shift;
    return true;
}

// The same for mirrored drawing, whose image covers columns x + 1 to x + width.
inline bool PlaceMirrored(const sprite_format::SpriteHeader& header, uint32_t flags, int32_t canvasWidth,
                          int32_t canvasHeight, int32_t* x, int32_t* y) {
    ApplyHotSpot(header, flags, x, y);
    return !(*x + 1 >= canvasWidth || *x + header.width < 0 || *y >= canvasHeight || *y <= -header.height);
}

} // namespace sprite_placement
