/*
 * Builds a SpriteBook from a block, writes a book back as a block, and copies out a block's tags.
 * Load copies the parts found by ParseBlock into pool memory, fills the slot table with the
 * sprites that pass the check, and converts 16-bit pixels in place. Slots are addresses inside the
 * one data buffer, which BuildSaveBlock turns back into offsets. A loaded 16-bit book stays in the
 * display layout, so saving converts only the copy. The caller owns the save block and the tag
 * copy.
 */
#include "engine/sprites/sprite_book.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/string_utils.h"
#include "engine/sprites/sprite_block.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_stream.h"

namespace sprite_book {

namespace {

using namespace sprite_format;

// The distinct sprites of a book, by address, each once.
std::vector<uint8_t*> DistinctSprites(const SpriteBook& book) {
    // Two slots may hold the same address. Sorting brings equal addresses together, since unique
    // drops only neighbours; without this a shared sprite would be converted twice.
    std::vector<uint8_t*> sprites;
    for (uint16_t slot = 0; slot < book.count; ++slot)
        if (book.sprites[slot])
            sprites.push_back(book.sprites[slot]);
    std::sort(sprites.begin(), sprites.end());
    sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
    return sprites;
}

// Old-form blocks name no format: the first sprite's type decides.
void TakeFormatFromFirstSprite(const sprite_block::ParsedBlock& parsed, SpriteBook* book) {
    // Must run before FillSlots, whose sprite check uses the book's flags. Only the first slot
    // with an offset counts: if its header cannot be read or names another type, format and flags
    // stay 0 and no later sprite is tried.
    for (uint16_t slot = 0; slot < parsed.count; ++slot) {
        const uint32_t offset = sprite_block::QueryOffset(parsed, slot);
        if (offset == sprite_block::kEmptyOffset)
            continue;
        SpriteHeader header;
        if (offset < parsed.dataSize && ReadSpriteHeader(parsed.data + offset, parsed.dataSize - offset, &header)) {
            if (header.type == kType256Uncompressed || header.type == kType256Transparent) {
                book->format = header.type;
                book->flags = kBook8Bit;
            } else if (header.type == kType16Uncompressed) {
                book->format = header.type;
                book->flags = kBook16Bit;
            }
        }
        return;
    }
}

// Fills the slot table, leaving empty every slot whose sprite does not check out.
void FillSlots(const char* name, const sprite_block::ParsedBlock& parsed, SpriteBook* book) {
    struct Extent {
        uint32_t offset, end;
        uint16_t slot;
    };
    std::vector<Extent> extents;
    // book->data must already hold the copied bytes, since accepted slots point into it. A refused
    // slot stays null, is counted and logged, and the loop goes on.
    for (uint16_t slot = 0; slot < book->count; ++slot) {
        book->sprites[slot] = nullptr;
        const uint32_t offset = sprite_block::QueryOffset(parsed, slot);
        if (offset == sprite_block::kEmptyOffset)
            continue;
        const char* reason = "offset past the sprite data";
        if (offset < book->dataSize) {
            const sprite_stream::Check check =
                sprite_stream::CheckSprite(book->data + offset, book->dataSize - offset, book->flags);
            if (check.ok) {
                book->sprites[slot] = book->data + offset;
                extents.push_back({offset, offset + check.length, slot});
                continue;
            }
            reason = check.reason;
        }
        ++book->refusedSprites;
        DebugMessageF("Sprite book %s: sprite %u refused, %s", name, static_cast<unsigned>(slot), reason);
    }
    if (!(book->flags & kBook16Bit))
        return;
    // 16-bit pixels are converted in place, so a sprite whose bytes overlap another one's (other
    // than the very same sprite in two slots) could have its codes rewritten: refuse it.
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.slot < b.slot;
    });
    uint32_t lastOffset = 0, lastEnd = 0;
    bool any = false;
    for (const Extent& e : extents) {
        // lastOffset and lastEnd describe the last sprite kept; a refused one does not move them.
        // With extents 0-40, 20-60 and 40-80 the second starts inside the first and is dropped,
        // while the third starts at 40 and stays. An equal offset is one sprite shared by several
        // slots.
        if (any && e.offset != lastOffset && e.offset < lastEnd) {
            book->sprites[e.slot] = nullptr;
            ++book->refusedSprites;
            DebugMessageF("Sprite book %s: sprite %u refused, it overlaps another sprite", name,
                          static_cast<unsigned>(e.slot));
            continue;
        }
        if (!any || e.offset != lastOffset) {
            lastOffset = e.offset;
            lastEnd = e.end;
        }
        any = true;
    }
}

} // namespace

// The order matters: the format record, then allocations and copies, then the slot checks, and the
// pixel conversion last. The conversion is given no size to stop at, so it may only see sprites
// that FillSlots accepted.
ERRORSTATUS Load(const char* name, const uint8_t* block, uint32_t size, MemManager* pool, const PixelFormat16& format,
                 SpriteBook* book, uint16_t* code) {
    *book = SpriteBook{};
    sprite_block::ParsedBlock parsed;
    const char* reason = "";
    if (!sprite_block::ParseBlock(block, size, &parsed, &reason)) {
        DebugMessageF("Sprite book %s refused: %s", name ? name : "", reason);
        *code = kErrorBadBlock;
        return ERRORSTATUS_FAILED;
    }
    book->count = parsed.count;
    book->format = parsed.format;
    book->flags = parsed.flags;
    book->extraSize = parsed.extraSize;
    book->keptValue = parsed.keptValue;
    book->dataSize = parsed.dataSize;
    if (parsed.oldForm)
        TakeFormatFromFirstSprite(parsed, book);

    // A zero size skips its allocation and leaves the pointer null. The chain stops at the first
    // failure, and Free returns what was already taken.
    const bool ok =
        (!book->count || pool->Allocate(&book->sprites, static_cast<uint32_t>(sizeof(uint8_t*)) * book->count, __FILE__,
                                        __LINE__) == 0) &&
        (!book->dataSize || pool->Allocate(&book->data, book->dataSize, __FILE__, __LINE__) == 0) &&
        (!book->extraSize || pool->Allocate(&book->extra, book->extraSize, __FILE__, __LINE__) == 0);
    if (!ok) {
        Free(book, pool);
        *code = kErrorNoMemory;
        return ERRORSTATUS_FAILED;
    }
    if (book->dataSize)
        std::memcpy(book->data, parsed.data, book->dataSize);
    if (book->extraSize)
        std::memcpy(book->extra, parsed.extra, book->extraSize);
    FillSlots(name ? name : "", parsed, book);

    if (parsed.palette) {
        // One allocation of 1024 bytes holds two tables of 256 two-byte colours: first the file
        // layout, which saving needs, then the display pixels.
        if (pool->Allocate(&book->palette, 2 * 256 * 2, __FILE__, __LINE__) != 0) {
            Free(book, pool);
            *code = kErrorNoMemory;
            return ERRORSTATUS_FAILED;
        }
        book->palette16 = book->palette + 256;
        for (int i = 0; i < 256; ++i) {
            book->palette[i] = sprite_bytes::ReadU16(parsed.palette + 2 * i);
            book->palette16[i] = format.FileToDisplay(book->palette[i]);
        }
    }
    if (parsed.paletteName) {
        // The stored field may fill all 20 bytes without a terminator; the extra zero byte ends
        // the string for the copy.
        char nameBuffer[sprite_block::kPaletteNameBytes + 1] = {};
        std::memcpy(nameBuffer, parsed.paletteName, sprite_block::kPaletteNameBytes);
        SafeStrNCpy(book->paletteName, nameBuffer, sizeof(book->paletteName));
    }
    if (book->flags & kBook16Bit)
        for (uint8_t* sprite : DistinctSprites(*book))
            sprite_stream::ConvertSpriteToDisplay(sprite, book->flags, format);
    return ERRORSTATUS_OK;
}

// palette16 is not freed because it points into the palette allocation. The reset clears the
// pointers, so a second call finds nothing to free.
void Free(SpriteBook* book, MemManager* pool) {
    if (book->sprites)
        pool->Free(&book->sprites);
    if (book->data)
        pool->Free(&book->data);
    if (book->extra)
        pool->Free(&book->extra);
    if (book->palette)
        pool->Free(&book->palette);
    *book = SpriteBook{};
}

ERRORSTATUS BuildSaveBlock(const SpriteBook& book, const uint8_t* tags, uint32_t tagSize, MemManager* pool,
                           const PixelFormat16& format, uint8_t** block, uint32_t* size, uint16_t* code) {
    *block = nullptr;
    *size = 0;
    // Slots that share a sprite get the same offset, so the sharing survives a save.
    std::vector<uint32_t> offsets(book.count);
    for (uint16_t slot = 0; slot < book.count; ++slot)
        offsets[slot] =
            book.sprites[slot] ? static_cast<uint32_t>(book.sprites[slot] - book.data) : sprite_block::kEmptyOffset;
    sprite_block::BlockContents contents;
    contents.count = book.count;
    contents.format = book.format;
    contents.flags = book.flags;
    contents.keptValue = book.keptValue;
    contents.offsets = offsets.data();
    contents.data = book.data;
    contents.dataSize = book.dataSize;
    contents.extra = book.extra;
    contents.extraSize = book.extraSize;
    contents.palette = book.palette;
    contents.paletteName = book.paletteName;
    contents.tags = tags;
    contents.tagSize = tags ? tagSize : 0;
    const uint32_t bytes = sprite_block::QueryBlockSize(contents);
    uint8_t* out = nullptr;
    // A size of 0 means that the total does not fit in 32 bits; it is reported with the same code
    // as a failed allocation.
    if (!bytes || pool->Allocate(&out, bytes, __FILE__, __LINE__) != 0) {
        *code = kErrorNoMemory;
        return ERRORSTATUS_FAILED;
    }
    sprite_block::WriteBlock(contents, out);
    // The copies in the block go to the file layout; the book keeps its display pixels.
    if (book.flags & kBook16Bit) {
        // The sprite data follows the header and the offsets. With 3 slots, a sprite 40 bytes into
        // the book's data lies at out + 24 + 12 + 40 = out + 76.
        uint8_t* copy = out + sprite_block::kNewHeaderSize + 4u * book.count;
        for (uint8_t* sprite : DistinctSprites(book))
            sprite_stream::ConvertSpriteToFile(copy + (sprite - book.data), book.flags, format);
    }
    *block = out;
    *size = bytes;
    return ERRORSTATUS_OK;
}

// A block that has no tags or does not parse fails with `code` left as it was; only a failed
// allocation sets it. A caller who needs to tell these apart must give `code` a known value first.
ERRORSTATUS CopyTagBlock(const uint8_t* block, uint32_t size, MemManager* pool, uint8_t** tags, uint32_t* tagSize,
                         uint16_t* code) {
    *tags = nullptr;
    *tagSize = 0;
    sprite_block::ParsedBlock parsed;
    if (!sprite_block::ParseBlock(block, size, &parsed, nullptr) || parsed.oldForm || !parsed.tags || !parsed.tagSize)
        return ERRORSTATUS_FAILED;
    uint8_t* copy = nullptr;
    if (pool->Allocate(&copy, parsed.tagSize, __FILE__, __LINE__) != 0) {
        *code = kErrorNoMemory;
        return ERRORSTATUS_FAILED;
    }
    std::memcpy(copy, parsed.tags, parsed.tagSize);
    *tags = copy;
    *tagSize = parsed.tagSize;
    return ERRORSTATUS_OK;
}

} // namespace sprite_book
