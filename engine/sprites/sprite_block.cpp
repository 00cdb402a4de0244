/*
 * Locates the parts of a stored block and writes such a block back. ParseBlock walks the parts in
 * their stored order with one running position and copies nothing, so its pointers last only as
 * long as the block's memory. For writing, QueryWrittenFlags decides which optional parts exist;
 * QueryBlockSize and WriteBlock both ask it, which keeps the measured size and the written bytes
 * in step. Both must therefore be given the same contents, size first.
 */
#include "engine/sprites/sprite_block.h"

#include <cstring>

#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"

namespace sprite_block {

using namespace sprite_bytes;
using sprite_format::kBookEmbeddedPalette;
using sprite_format::kBookPaletteName;
using sprite_format::kBookTagBlock;

bool ParseBlock(const uint8_t* block, uint32_t size, ParsedBlock* parsed, const char** reason) {
    *parsed = ParsedBlock{};
    const char* ignored = nullptr;
    if (!reason)
        reason = &ignored;
    if (!block || size < kOldHeaderSize) {
        *reason = "block shorter than its header";
        return false;
    }
    const uint64_t total = size;
    uint64_t position = 0;
    // The first word tells the forms apart: nonzero is an old-form slot count, zero opens the new
    // header. An old-form block thus has at least one slot.
    const uint16_t first = ReadU16(block);
    uint32_t blockFlags = 0;
    if (first != 0) {
        parsed->oldForm = true;
        parsed->count = first;
        position = kOldHeaderSize;
        const uint64_t table = 4ull * first;
        if (position + table > total) {
            *reason = "slot offsets past the end of the block";
            return false;
        }
        // The old form stores no data size, so the data is whatever follows the table: a 50-byte
        // block with 2 slots leaves 50 - 2 - 8 = 40.
        parsed->dataSize = static_cast<uint32_t>(total - position - table);
    } else {
        if (size < kNewHeaderSize) {
            *reason = "block shorter than its header";
            return false;
        }
        parsed->format = ReadU32(block + 2);
        parsed->count = ReadU16(block + 6);
        blockFlags = ReadU32(block + 8);
        parsed->flags = blockFlags & ~kBookTagBlock;
        parsed->extraSize = ReadU32(block + 12);
        parsed->keptValue = ReadU32(block + 16);
        parsed->dataSize = ReadU32(block + 20);
        position = kNewHeaderSize;
    }
    // Claims the next part and moves past it, or fails without moving. The sum is made in 64 bits,
    // so a huge stored size cannot wrap around and pass the check.
    auto take = [&](uint64_t bytes, const uint8_t** where, const char* what) {
        if (position + bytes > total) {
            *reason = what;
            return false;
        }
        if (where)
            *where = block + position;
        position += bytes;
        return true;
    };
    if (!take(4ull * parsed->count, &parsed->offsets, "slot offsets past the end of the block") ||
        !take(parsed->dataSize, &parsed->data, "sprite data past the end of the block") ||
        !take(parsed->extraSize, &parsed->extra, "extra block past the end of the block"))
        return false;
    // An empty part gets null instead of an address that may lie one past the block.
    if (!parsed->dataSize)
        parsed->data = nullptr;
    if (!parsed->extraSize)
        parsed->extra = nullptr;
    if ((parsed->flags & kBookEmbeddedPalette) &&
        !take(kPaletteBytes, &parsed->palette, "palette past the end of the block"))
        return false;
    if ((parsed->flags & kBookPaletteName) &&
        !take(kPaletteNameBytes, &parsed->paletteName, "palette name past the end of the block"))
        return false;
    if (blockFlags & kBookTagBlock) {
        const uint8_t* sizeField = nullptr;
        if (!take(4, &sizeField, "tag block past the end of the block"))
            return false;
        parsed->tagSize = ReadU32(sizeField);
        if (!take(parsed->tagSize, &parsed->tags, "tag block past the end of the block"))
            return false;
    }
    return true;
}

// A slot past the count reads as empty. The offset is not compared with dataSize, so a caller must
// do that before following it.
uint32_t QueryOffset(const ParsedBlock& parsed, uint16_t slot) {
    if (slot >= parsed.count)
        return kEmptyOffset;
    return ReadU32(parsed.offsets + 4u * slot);
}

uint32_t QueryWrittenFlags(const BlockContents& contents) {
    // The three optional bits are cleared and set again from the parts at hand: 0x4 with both a
    // palette and a name comes out as 0x80.
    uint32_t flags = contents.flags & ~(kBookEmbeddedPalette | kBookPaletteName | kBookTagBlock);
    if (contents.paletteName && contents.paletteName[0])
        flags |= kBookPaletteName;
    else if (contents.palette)
        flags |= kBookEmbeddedPalette;
    if (contents.tags && contents.tagSize)
        flags |= kBookTagBlock;
    return flags;
}

uint32_t QueryBlockSize(const BlockContents& contents) {
    const uint32_t flags = QueryWrittenFlags(contents);
    // Summed in 64 bits so that an oversize total is noticed. For 2 slots, 100 data bytes, 3 extra
    // bytes and a palette: 24 + 8 + 100 + 3 + 512 = 647.
    uint64_t size = kNewHeaderSize + 4ull * contents.count + contents.dataSize + contents.extraSize;
    if (flags & kBookEmbeddedPalette)
        size += kPaletteBytes;
    if (flags & kBookPaletteName)
        size += kPaletteNameBytes;
    if (flags & kBookTagBlock)
        size += 4ull + contents.tagSize;
    return size > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(size);
}

void WriteBlock(const BlockContents& contents, uint8_t* out) {
    const uint32_t flags = QueryWrittenFlags(contents);
    WriteU16(out, 0);
    WriteU32(out + 2, contents.format);
    WriteU16(out + 6, contents.count);
    WriteU32(out + 8, flags);
    WriteU32(out + 12, contents.extraSize);
    WriteU32(out + 16, contents.keptValue);
    WriteU32(out + 20, contents.dataSize);
    // From here the parts must follow in the order in which ParseBlock takes them.
    uint8_t* p = out + kNewHeaderSize;
    for (uint32_t i = 0; i < contents.count; ++i, p += 4)
        WriteU32(p, contents.offsets[i]);
    if (contents.dataSize) {
        std::memcpy(p, contents.data, contents.dataSize);
        p += contents.dataSize;
    }
    if (contents.extraSize) {
        std::memcpy(p, contents.extra, contents.extraSize);
        p += contents.extraSize;
    }
    if (flags & kBookEmbeddedPalette) {
        for (uint32_t i = 0; i < 256; ++i, p += 2)
            WriteU16(p, contents.palette[i]);
    }
    if (flags & kBookPaletteName) {
        // Clearing the field and then copying at most 19 characters leaves the stored name
        // terminated and padded with zeros.
        std::memset(p, 0, kPaletteNameBytes);
        std::memcpy(p, contents.paletteName, strnlen(contents.paletteName, kPaletteNameBytes - 1));
        p += kPaletteNameBytes;
    }
    if (flags & kBookTagBlock) {
        WriteU32(p, contents.tagSize);
        std::memcpy(p + 4, contents.tags, contents.tagSize);
    }
}

} // namespace sprite_block
