#pragma once
// The SPR1 block in which sprite books are stored, in its two header forms. The new form opens
// with a zero word and a 24-byte header (format, count, flags, extra size, kept value, data size);
// the old form opens with the slot count and carries nothing but offsets and sprite data. After
// the header come one u32 offset per slot (0xFFFFFFFF = empty), the sprite data, the extra block,
// then by flag a 256-colour palette (0x4), a 20-byte palette name (0x80) and a sized tag block
// (0x10000000). Parsing locates each part and checks it against the block before anything is used.
#include <cstdint>

namespace sprite_block {

inline constexpr uint32_t kNewHeaderSize = 24;
inline constexpr uint32_t kOldHeaderSize = 2;
inline constexpr uint32_t kEmptyOffset = 0xFFFFFFFF;
inline constexpr uint32_t kPaletteBytes = 512;
inline constexpr uint32_t kPaletteNameBytes = 20;

struct ParsedBlock {
    bool oldForm = false;
    uint16_t count = 0;
    uint32_t format = 0;
    uint32_t flags = 0; // without the tag-block bit
    uint32_t extraSize = 0;
    uint32_t keptValue = 0;
    uint32_t dataSize = 0;
    const uint8_t* offsets = nullptr; // count little-endian u32
    const uint8_t* data = nullptr;
    const uint8_t* extra = nullptr;
    const uint8_t* palette = nullptr;     // 256 u16 in the file layout, or null
    const uint8_t* paletteName = nullptr; // 20 bytes, or null
    const uint8_t* tags = nullptr;        // the base's tag block, or null
    uint32_t tagSize = 0;
};

// Locates every part of the block; false (with a reason for the log) when the header or any part
// runs past the block's end.
bool ParseBlock(const uint8_t* block, uint32_t size, ParsedBlock* parsed, const char** reason);

// The offset of a slot's sprite in the data, or kEmptyOffset.
uint32_t QueryOffset(const ParsedBlock& parsed, uint16_t slot);

// What a book writes back. The flags are the book's format-record flags; the writer decides the
// palette, name and tag bits from what is actually written.
struct BlockContents {
    uint16_t count = 0;
    uint32_t format = 0;
    uint32_t flags = 0;
    uint32_t keptValue = 0;
    const uint32_t* offsets = nullptr; // count entries
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    const uint8_t* extra = nullptr;
    uint32_t extraSize = 0;
    const uint16_t* palette = nullptr; // 256 colours in the file layout, or null
    const char* paletteName = nullptr; // null or empty: none
    const uint8_t* tags = nullptr;
    uint32_t tagSize = 0;
};

// The flags the block will carry: a palette name wins over the palette (0x80 and no 0x4), a
// palette without a name is written (0x4), and a flag whose part is missing is cleared.
uint32_t QueryWrittenFlags(const BlockContents& contents);
// Bytes of the block; 0 when it would not fit in 32 bits.
uint32_t QueryBlockSize(const BlockContents& contents);
// Writes the block into `out`, which holds QueryBlockSize bytes.
void WriteBlock(const BlockContents& contents, uint8_t* out);

} // namespace sprite_block
