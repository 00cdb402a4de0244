#pragma once
// The values shared by everything that reads, writes or draws sprites: sprite types, the sprite
// record header, book flags, draw flags and the codes this module keeps in its error field.
#include <cstdint>

namespace sprite_format {

// Sprite types: the low 12 bits of a sprite's first word.
inline constexpr uint16_t kTypeMask = 0x0FFF;
inline constexpr uint16_t kLongHeaderBit = 0x1000;
inline constexpr uint16_t kType256Uncompressed = 6; // palette-index run rows
inline constexpr uint16_t kType256Transparent = 7;  // named only; never drawn
inline constexpr uint16_t kType16Uncompressed = 8;  // 16-bit run rows
inline constexpr uint16_t kType16Compressed = 9;    // 16-bit rows with row sizes, tags and alpha runs
inline constexpr uint16_t kType8N = 10;             // palette-index rows with row sizes, tags and alpha runs

inline constexpr uint32_t kShortHeaderSize = 10;
inline constexpr uint32_t kLongHeaderSize = 22;

// Book flags (the format record's flags word).
inline constexpr uint32_t kBook16Bit = 0x1;
inline constexpr uint32_t kBook8Bit = 0x2;
inline constexpr uint32_t kBookEmbeddedPalette = 0x4;
inline constexpr uint32_t kBookCompressed = 0x8;
inline constexpr uint32_t kBookDepthTags = 0x10;
inline constexpr uint32_t kBookByteTags = 0x20;
inline constexpr uint32_t kBookAlphaRuns = 0x40;
inline constexpr uint32_t kBookPaletteName = 0x80;
inline constexpr uint32_t kBookTagBlock = 0x10000000;

// Draw flags.
inline constexpr uint32_t kDrawAtHotSpot = 0x1;
inline constexpr uint32_t kDrawAddHotSpot = 0x2;
inline constexpr uint32_t kDrawHighlight = 0x4;
inline constexpr uint32_t kDrawDepthRampThirds = 0x8;
inline constexpr uint32_t kDrawDepthRamp = 0x10;
inline constexpr uint32_t kDrawColorRamp = 0x20;
inline constexpr uint32_t kDrawColorRampThirds = 0x40;

inline constexpr uint16_t kNone = 0xFFFF;

// Codes kept in the data manager's error field.
inline constexpr uint16_t kErrorNoMemory = 1276;
inline constexpr uint16_t kErrorBadBook = 1279;
inline constexpr uint16_t kErrorBadSlot = 1280;
inline constexpr uint16_t kErrorSlotInUse = 1281;
inline constexpr uint16_t kErrorNoEmptySlot = 1282;
inline constexpr uint16_t kErrorBadBlock = 1285;

// The fields of a sprite record's header.
struct SpriteHeader {
    uint16_t type = 0; // the low 12 bits of the type word
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t hotX = 0;
    int16_t hotY = 0;
    uint32_t headerSize = 0; // where the rows start
};

// Reads the header of the sprite at `sprite`; false when it does not fit in `available` bytes.
bool ReadSpriteHeader(const uint8_t* sprite, uint32_t available, SpriteHeader* header);
// The header of a sprite already checked at load.
SpriteHeader QuerySpriteHeader(const uint8_t* sprite);

} // namespace sprite_format
