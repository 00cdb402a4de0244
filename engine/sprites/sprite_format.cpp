/*
 * Decodes the header at the front of a sprite record. QuerySpriteHeader reads it with no checks,
 * and ReadSpriteHeader wraps it with length checks for data of known size.
 */
#include "engine/sprites/sprite_format.h"

#include "engine/sprites/sprite_bytes.h"

namespace sprite_format {

SpriteHeader QuerySpriteHeader(const uint8_t* sprite) {
    using namespace sprite_bytes;
    SpriteHeader header;
    const uint16_t word = ReadU16(sprite);
    header.type = word & kTypeMask;
    header.width = ReadU16(sprite + 2);
    header.height = ReadU16(sprite + 4);
    header.hotX = ReadI16(sprite + 6);
    header.hotY = ReadI16(sprite + 8);
    header.headerSize = (word & kLongHeaderBit) ? kLongHeaderSize : kShortHeaderSize;
    return header;
}

bool ReadSpriteHeader(const uint8_t* sprite, uint32_t available, SpriteHeader* header) {
    if (!sprite || available < kShortHeaderSize)
        return false;
    const SpriteHeader read = QuerySpriteHeader(sprite);
    // The flag choosing 10 or 22 bytes sits in the first word, hence this second check.
    if (available < read.headerSize)
        return false;
    *header = read;
    return true;
}

} // namespace sprite_format
