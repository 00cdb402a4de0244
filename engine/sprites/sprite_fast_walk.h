#pragma once
// A whole-sprite walk for the commonest palette draw: an unclipped, unmirrored sprite of palette
// indices (type 10, "8N") onto a 16-bit canvas, with the palette table held in vector registers
// for the whole sprite. Every literal or skip run is painted with the same few masked vector
// moves whatever its length, so the draw does not branch on run lengths and kinds, which are as
// good as random in real pictures; the rare kinds (highlight, alpha, tag) go to the ordinary
// painter. The instructions are checked for once at run time (the build assumes only the base
// instruction set); without them the walk returns false and draws nothing, and the caller walks
// the sprite the ordinary way.
#include <cstdint>

#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_painters.h"

namespace sprite_fast_walk {

// A type-10 sprite whose columns [x, x + width) and rows lie inside the view, through the
// painter's table of 256 display pixels.
bool Walk8NTo16(const uint8_t* sprite, uint32_t bookFlags, int32_t x, int32_t y, const PixelView& view,
                sprite_paint::IndexTo16& painter);

} // namespace sprite_fast_walk
