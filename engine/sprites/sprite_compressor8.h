#pragma once
// The palette-index compressor: a rectangle of an 8-bit source picture run-coded into a type-6
// sprite record (short header, one count byte a row, skip, highlight and literal sub-rows).
// Indices marked in a 256-entry table are transparent; the key index becomes highlight runs
// unless kFlagNoHighlight is given. SpriteManager::CompressSprite8 stores the result in a book.
#include <cstdint>

#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_compressor.h"

namespace sprite_compressor {

struct Source8 {
    PixelView pixels;                     // 8-bit
    const uint8_t* transparent = nullptr; // 256 entries, nonzero = transparent; null: none is
    uint8_t key = 0;                      // the highlight index
};

// Encodes the request (its kFlagNoHighlight is the one flag read): 0, kErrorBufferFull,
// kErrorSubRowOverflow or kErrorBadSource (not an 8-bit source, or a rectangle outside it).
uint16_t Compress8(const Source8& source, const Request& request, Output* output);

} // namespace sprite_compressor
