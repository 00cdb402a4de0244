#pragma once
// Checks of a sprite's record against the bytes it may use, done once when a book is loaded so
// that the walkers can trust every count; and the in-place conversion of 16-bit sprite pixels
// between the file layout and the display layout.
#include <cstdint>

#include "engine/sprites/pixel_format16.h"

namespace sprite_stream {

struct Check {
    bool ok = false;
    uint32_t length = 0;     // bytes of the record (header and rows) when ok
    const char* reason = ""; // what is wrong otherwise
};

// Checks the sprite at `sprite`, which may use `available` bytes: the header fits; every row,
// sub-row and run lies inside the record (and, for sized rows, inside its row); no row covers
// more than the sprite's width; a depth tag follows a literal or alpha run and covers no more
// pixels than it. Types without rows of their own (7 and unknown ones) only need their header.
Check CheckSprite(const uint8_t* sprite, uint32_t available, uint32_t bookFlags);

// Converts the 16-bit pixels of a checked type-8 or type-9 sprite in place; other types are left.
void ConvertSpriteToDisplay(uint8_t* sprite, uint32_t bookFlags, const PixelFormat16& format);
void ConvertSpriteToFile(uint8_t* sprite, uint32_t bookFlags, const PixelFormat16& format);

} // namespace sprite_stream
