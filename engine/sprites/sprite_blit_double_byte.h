#pragma once
// Blitters of 8N sprites onto double-byte canvases: 16-bit canvases whose pixels hold two 8-bit
// values rather than a colour. Each operation changes the canvas pixel under every literal pixel
// of the sprite; skips move along, and a depth tag, highlight run or alpha run has no meaning
// here, so the draw stops at the first one (logged). Conventions as in sprite_blit.h: (x, y) is
// the top-left corner and every call is clipped to `box`.
#include <cstdint>

#include "engine/sprites/sprite_blit.h"

namespace sprite_blit {

enum class DoubleByteOp : uint8_t {
    kIndexPair,   // the palette index in both bytes (needs a book palette; without one nothing is drawn)
    kByteCopy,    // the first pixel of an odd-length run copies low into high, every other high into low
    kIndexMax,    // the low byte becomes the larger of itself and the index; the high byte is kept
    kHalveLevel,  // bits 12-15 shifted right by one among themselves; bits 0-11 kept
    kCopyLowByte, // the low byte copied into the high byte
};

// kNotDrawn for a sprite not of type 10 or a canvas not 16 bits deep.
Result BlitDoubleByte(const uint8_t* sprite, const BookView& book, DoubleByteOp op, int32_t x, int32_t y,
                      const ClipBox& box, const PixelView& view);

} // namespace sprite_blit
