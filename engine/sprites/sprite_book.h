#pragma once
// One loaded sprite book: its sprite data and slot table, the extra block and kept value carried
// with it, its format record, and its embedded palette with the display pixels built from it once
// at load. Loading checks every slot's sprite against the data (a bad sprite becomes an empty
// slot and is logged), so drawing never meets a count it cannot trust; 16-bit books are
// converted to the display layout here. Saving writes a block that reloads to the same book.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/sprites/pixel_format16.h"

class MemManager;

struct SpriteBook {
    uint8_t* data = nullptr; // every sprite of the book
    uint32_t dataSize = 0;
    uint8_t** sprites = nullptr; // per slot: the sprite's address in data, or null
    uint16_t count = 0;
    uint8_t* extra = nullptr;
    uint32_t extraSize = 0;
    uint32_t keptValue = 0;
    uint32_t format = 0;
    uint32_t flags = 0;
    uint16_t* palette = nullptr;   // the embedded palette (256 colours, file layout), or null
    uint16_t* palette16 = nullptr; // the same as display pixels
    char paletteName[20] = {};
    uint16_t refusedSprites = 0;
};

namespace sprite_book {

// Builds `book` from an SPR1 block; `name` only names the book in the log. Fails with
// kErrorBadBlock when the block's parts do not fit in it and kErrorNoMemory when the pool cannot
// give the memory; nothing of the book is then allocated.
ERRORSTATUS Load(const char* name, const uint8_t* block, uint32_t size, MemManager* pool, const PixelFormat16& format,
                 SpriteBook* book, uint16_t* code);
// Frees what Load allocated and resets the book.
void Free(SpriteBook* book, MemManager* pool);

// The block of a book, allocated from the pool, with its pixels in the file layout; the book
// itself is not changed. `tags` is the book's tag block, or null.
ERRORSTATUS BuildSaveBlock(const SpriteBook& book, const uint8_t* tags, uint32_t tagSize, MemManager* pool,
                           const PixelFormat16& format, uint8_t** block, uint32_t* size, uint16_t* code);

// Copies the tag block out of an SPR1 block; 1 when it has none (old form or no tag flag).
ERRORSTATUS CopyTagBlock(const uint8_t* block, uint32_t size, MemManager* pool, uint8_t** tags, uint32_t* tagSize,
                         uint16_t* code);

// The sprite of a slot, or null for an empty slot or one beyond the count.
inline const uint8_t* QuerySprite(const SpriteBook& book, uint16_t slot) {
    return slot < book.count ? book.sprites[slot] : nullptr;
}

} // namespace sprite_book
