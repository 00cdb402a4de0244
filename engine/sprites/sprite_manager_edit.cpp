// Book editing of SpriteManager: books created, resized and filled in memory. Every book keeps its
// sprites in one data block with a table of addresses into it; each change builds the new block
// first and swaps it in only once it is complete, so a failed allocation leaves the book as it was.
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/palette.h"
#include "engine/sprites/display_format.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/sprites/sprite_stream.h"

namespace {

using namespace sprite_format;

// Expanded at each check, so __LINE__ names the check that failed.
#define SPRMAN_ASSERT() _AssertMsg("SPRMAN", __LINE__)

// Byte offsets, from the start of a sprite, of two 32-bit values that only the long header has.
constexpr uint32_t kExtentX = 14;
constexpr uint32_t kExtentY = 18;

} // namespace

// Sizes aren't stored; a sprite runs to the next higher address in the table, or to the end of the
// block. With 100 bytes and sprites at 0, 40 and 60, the one at 40 has 20 bytes and the one at 60
// has 40. Slots with the same address don't cut each other short, and bytes no slot points at
// count with the sprite before them.
uint32_t SpriteManager::SpriteBytes(const BookEntry& entry, const uint8_t* sprite) const {
    const uint8_t* end = entry.book.data + entry.book.dataSize;
    for (uint16_t i = 0; i < entry.book.count; ++i) {
        const uint8_t* other = entry.book.sprites[i];
        if (other && other > sprite && other < end)
            end = other;
    }
    return static_cast<uint32_t>(end - sprite);
}

// Two empty slots would also compare equal, so callers make sure first that the slot is filled.
bool SpriteManager::SharedSprite(const BookEntry& entry, uint16_t slot) const {
    for (uint16_t i = 0; i < entry.book.count; ++i)
        if (i != slot && entry.book.sprites[i] == entry.book.sprites[slot])
            return true;
    return false;
}

// Drops one sprite, appends another, or does both in a single pass; either pointer may be null.
// Every slot that holds the removed address is emptied, so callers pass a sprite here only when no
// other slot shares it. The added bytes belong to no slot until the caller stores addedAt.
ERRORSTATUS SpriteManager::RewriteData(BookEntry& entry, const uint8_t* removed, const uint8_t* added,
                                       uint32_t addedSize, uint8_t** addedAt) {
    SpriteBook& book = entry.book;
    const uint32_t removedSize = removed ? SpriteBytes(entry, removed) : 0;
    const uint32_t removedAt = removed ? static_cast<uint32_t>(removed - book.data) : 0;
    const uint32_t size = book.dataSize - removedSize + addedSize;
    uint8_t* data = nullptr;
    if (size && Pool().Allocate(&data, size, __FILE__, __LINE__) != 0)
        return Fail(kErrorNoMemory);
    // The bytes before the removed sprite, the bytes after it, then the added sprite.
    const uint32_t kept = book.dataSize - removedSize;
    // With 100 bytes, 20 removed at offset 40 and 30 added, size is 110, kept is 80 and before is
    // 40. The old bytes from 60 on move down to 40 and the new sprite starts at 80. With nothing
    // removed, before equals kept and the second copy falls away.
    const uint32_t before = removed ? removedAt : book.dataSize;
    if (before)
        std::memcpy(data, book.data, before);
    if (kept > before)
        std::memcpy(data + before, book.data + before + removedSize, kept - before);
    if (addedSize)
        std::memcpy(data + kept, added, addedSize);
    for (uint16_t i = 0; i < book.count; ++i) {
        uint8_t* sprite = book.sprites[i];
        if (!sprite)
            continue;
        if (sprite == removed) {
            book.sprites[i] = nullptr;
            continue;
        }
        // Offsets are taken against the old block, so this loop has to run before it is freed.
        // Sprites behind the gap move down by its size: in the example above, 60 becomes 40.
        uint32_t offset = static_cast<uint32_t>(sprite - book.data);
        if (removed && offset > removedAt)
            offset -= removedSize;
        book.sprites[i] = data + offset;
    }
    // Freed only after the added bytes were copied, so these may lie in the old block themselves.
    // When the last bytes are gone, size is 0 and the book ends up with a null block.
    if (book.data)
        Pool().Free(&book.data);
    book.data = data;
    book.dataSize = size;
    if (addedAt)
        *addedAt = addedSize ? data + kept : nullptr;
    // Compares before subtracting, so the running total stops at 0 instead of wrapping round.
    memoryUsed_ = memoryUsed_ + addedSize >= removedSize ? memoryUsed_ + addedSize - removedSize : 0;
    MarkEdited(entry);
    return ERRORSTATUS_OK;
}

ERRORSTATUS SpriteManager::CreateBook(const char* name, uint16_t count, uint16_t* book) {
    uint16_t free = kNoSlot;
    if (FindFreeBookSlot(&free) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    if (free >= entryCount_)
        return Fail(kErrorNoSlot);
    BookEntry& entry = entries_[free];
    // Clears whatever the entry still holds before the new table is allocated over its pointer.
    FreeEntry(&entry);
    if (count &&
        Pool().Allocate(&entry.book.sprites, static_cast<uint32_t>(sizeof(uint8_t*)) * count, __FILE__, __LINE__) != 0)
        return Fail(kErrorNoMemory);
    for (uint16_t i = 0; i < count; ++i)
        entry.book.sprites[i] = nullptr;
    entry.book.count = count;
    // The base copies the name up to its last byte and terminates it, whatever its length.
    TakeSlot(free, name ? name : "", count, 0);
    MarkEdited(entry);
    // The table is charged at four bytes a slot, the rate SetBookSize uses when it adjusts the
    // total.
    memoryUsed_ += 4u * count;
    PurgeBooks();
    if (book)
        *book = free;
    return ERRORSTATUS_OK;
}

ERRORSTATUS SpriteManager::SetBookSize(uint16_t book, uint16_t count) {
    if (!InUse(book))
        return Fail(kErrorBadBook);
    BookEntry& entry = entries_[book];
    const uint16_t old = entry.book.count;
    if (count == old)
        return ERRORSTATUS_OK;
    // The new table is allocated before any sprite is deleted, so running out of memory here loses
    // nothing.
    uint8_t** table = nullptr;
    if (count && Pool().Allocate(&table, static_cast<uint32_t>(sizeof(uint8_t*)) * count, __FILE__, __LINE__) != 0)
        return Fail(kErrorNoMemory);
    // Slots past the new end are deleted one at a time so that their bytes leave the data block
    // too. If one deletion fails, the book keeps its old count, but the slots already deleted stay
    // empty.
    for (uint16_t slot = count; slot < old; ++slot)
        if (entry.book.sprites[slot] && DeleteSprite(book, slot) != ERRORSTATUS_OK) {
            if (table)
                Pool().Free(&table);
            return ERRORSTATUS_FAILED;
        }
    // Has to follow the deletions: each may move the data block and rewrite the addresses in the
    // old table, and an earlier copy would point into freed memory.
    for (uint16_t i = 0; i < count; ++i)
        table[i] = i < old ? entry.book.sprites[i] : nullptr;
    if (entry.book.sprites)
        Pool().Free(&entry.book.sprites);
    entry.book.sprites = table;
    entry.book.count = count;
    itemCounts_[book] = count;
    memoryUsed_ = memoryUsed_ + 4u * count >= 4u * old ? memoryUsed_ + 4u * count - 4u * old : 0;
    MarkEdited(entry);
    PurgeBooks();
    return ERRORSTATUS_OK;
}

// Adds only the rule that the slot must be empty; ReplaceSprite checks the sprite and stores it.
ERRORSTATUS SpriteManager::AddSprite(const uint8_t* sprite, uint32_t size, uint16_t book, uint16_t slot) {
    if (!sprite || !size) {
        SPRMAN_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    if (!InUse(book))
        return Fail(kErrorBadBook);
    BookEntry& entry = entries_[book];
    if (slot >= entry.book.count)
        return Fail(kErrorBadSlot);
    if (entry.book.sprites[slot])
        return Fail(kErrorSlotInUse);
    return ReplaceSprite(sprite, size, book, slot);
}

ERRORSTATUS SpriteManager::ReplaceSprite(const uint8_t* sprite, uint32_t size, uint16_t book, uint16_t slot) {
    if (!sprite || !size) {
        SPRMAN_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    if (!InUse(book))
        return Fail(kErrorBadBook);
    BookEntry& entry = entries_[book];
    if (slot >= entry.book.count)
        return Fail(kErrorBadSlot);
    // Drawing trusts the row streams of a book: a sprite comes in only when it checks out.
    const sprite_stream::Check check = sprite_stream::CheckSprite(sprite, size, entry.book.flags);
    if (!check.ok) {
        DebugMessageF("SpriteError: sprite for slot %u refused, %s", static_cast<unsigned>(slot), check.reason);
        return Fail(kErrorBadBlock);
    }
    // A sprite another slot shares stays in the block for that slot.
    const uint8_t* removed =
        entry.book.sprites[slot] && !SharedSprite(entry, slot) ? entry.book.sprites[slot] : nullptr;
    uint8_t* at = nullptr;
    if (RewriteData(entry, removed, sprite, size, &at) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    // Set last, because RewriteData first empties the slot or moves its old address along with the
    // block.
    entry.book.sprites[slot] = at;
    return ERRORSTATUS_OK;
}

// Deleting an empty slot succeeds and changes nothing.
ERRORSTATUS SpriteManager::DeleteSprite(uint16_t book, uint16_t slot) {
    if (!InUse(book))
        return Fail(kErrorBadBook);
    BookEntry& entry = entries_[book];
    if (slot >= entry.book.count)
        return Fail(kErrorBadSlot);
    if (!entry.book.sprites[slot])
        return ERRORSTATUS_OK;
    // Only this slot lets go; the bytes stay for the others that point at them.
    if (SharedSprite(entry, slot)) {
        entry.book.sprites[slot] = nullptr;
        MarkEdited(entry);
        return ERRORSTATUS_OK;
    }
    return RewriteData(entry, entry.book.sprites[slot], nullptr, 0, nullptr);
}

// Moves addresses only and leaves the data block alone. Slots the run leaves are emptied, and
// whatever the destination slots held is overwritten.
ERRORSTATUS SpriteManager::MoveSprites(uint16_t book, uint16_t from, uint16_t to, uint16_t count) {
    if (!InUse(book))
        return Fail(kErrorBadBook);
    if (from == to)
        return ERRORSTATUS_OK;
    SpriteBook& data = entries_[book].book;
    // A run may end at the last slot.
    if (uint32_t(from) + count > data.count || uint32_t(to) + count > data.count)
        return Fail(kErrorBadSlot);
    // The direction keeps overlapping runs intact. Moving 3 slots from 2 to 1 goes upwards, so
    // slot 3 is read before slot 4 is written into it. Moving towards higher slots has to start at
    // the end for the same reason.
    if (to < from) {
        for (uint32_t i = 0; i < count; ++i) {
            data.sprites[to + i] = data.sprites[from + i];
            data.sprites[from + i] = nullptr;
        }
    } else {
        // The test comes before the decrement, so i runs from count - 1 down to 0 and a count of 0
        // does nothing.
        for (uint32_t i = count; i-- > 0;) {
            data.sprites[to + i] = data.sprites[from + i];
            data.sprites[from + i] = nullptr;
        }
    }
    MarkEdited(entries_[book]);
    return ERRORSTATUS_OK;
}

// Finds the lowest empty slot but does not reserve it: a second call before a sprite is added
// gives the same one.
ERRORSTATUS SpriteManager::FindEmptySlot(uint16_t book, uint16_t* slot) {
    if (!InUse(book))
        return Fail(kErrorBadBook);
    const SpriteBook& data = entries_[book].book;
    for (uint16_t i = 0; i < data.count; ++i)
        if (!data.sprites[i]) {
            if (slot)
                *slot = i;
            return ERRORSTATUS_OK;
        }
    return Fail(kErrorNoEmptySlot);
}

ERRORSTATUS SpriteManager::QuerySpriteSize(uint16_t book, uint16_t slot, uint32_t* size) {
    return QuerySpriteData(nullptr, size, book, slot);
}

// An empty slot is a success with a null address and size 0. The address points into the book's
// block and goes stale as soon as an edit rebuilds it.
ERRORSTATUS SpriteManager::QuerySpriteData(const uint8_t** sprite, uint32_t* size, uint16_t book, uint16_t slot) {
    if (!InUse(book))
        return Fail(kErrorBadBook);
    const BookEntry& entry = entries_[book];
    if (slot >= entry.book.count)
        return Fail(kErrorBadSlot);
    const uint8_t* at = entry.book.sprites[slot];
    if (sprite)
        *sprite = at;
    if (size)
        *size = at ? SpriteBytes(entry, at) : 0;
    return ERRORSTATUS_OK;
}

// Writes into the sprite's header in place, so slots that share the sprite all get the new hot
// spot. Negative values keep their bits: -5 is stored as 0xFFFB.
ERRORSTATUS SpriteManager::SetSpriteHotSpot(int16_t x, int16_t y, uint16_t book, uint16_t slot) {
    if (!InUse(book) || slot >= entries_[book].book.count || !entries_[book].book.sprites[slot])
        return ERRORSTATUS_FAILED;
    uint8_t* sprite = entries_[book].book.sprites[slot];
    sprite_bytes::WriteU16(sprite + 6, static_cast<uint16_t>(x));
    sprite_bytes::WriteU16(sprite + 8, static_cast<uint16_t>(y));
    MarkEdited(entries_[book]);
    return ERRORSTATUS_OK;
}

ERRORSTATUS SpriteManager::SetSpriteExtent(uint16_t book, uint16_t slot, int32_t x, int32_t y) {
    if (!InUse(book) || slot >= entries_[book].book.count || !entries_[book].book.sprites[slot])
        return ERRORSTATUS_FAILED;
    uint8_t* sprite = entries_[book].book.sprites[slot];
    // The two values take up bytes 14 to 21, so with any other header size the write could land on
    // something else.
    if (QuerySpriteHeader(sprite).headerSize != kLongHeaderSize)
        return ERRORSTATUS_FAILED;
    sprite_bytes::WriteU32(sprite + kExtentX, static_cast<uint32_t>(x));
    sprite_bytes::WriteU32(sprite + kExtentY, static_cast<uint32_t>(y));
    MarkEdited(entries_[book]);
    return ERRORSTATUS_OK;
}

ERRORSTATUS SpriteManager::QuerySpriteExtent(uint16_t book, uint16_t slot, int32_t* x, int32_t* y) {
    if (!InUse(book) || slot >= entries_[book].book.count || !entries_[book].book.sprites[slot])
        return ERRORSTATUS_FAILED;
    const uint8_t* sprite = entries_[book].book.sprites[slot];
    if (QuerySpriteHeader(sprite).headerSize != kLongHeaderSize)
        return ERRORSTATUS_FAILED;
    if (x)
        *x = static_cast<int32_t>(sprite_bytes::ReadU32(sprite + kExtentX));
    if (y)
        *y = static_cast<int32_t>(sprite_bytes::ReadU32(sprite + kExtentY));
    return ERRORSTATUS_OK;
}

ERRORSTATUS SpriteManager::GrowExtraBlock(uint16_t book, uint32_t bytes) {
    if (!InUse(book))
        return Fail(kErrorBadBook);
    SpriteBook& data = entries_[book].book;
    if (!bytes)
        return ERRORSTATUS_OK;
    // Tests the room left instead of the sum, which could wrap: at an extra size of 0xFFFFFFF0
    // there is room for 15 bytes more, and 16 are refused.
    if (bytes > UINT32_MAX - data.extraSize)
        return Fail(kErrorNoMemory);
    uint8_t* extra = nullptr;
    if (Pool().Allocate(&extra, data.extraSize + bytes, __FILE__, __LINE__) != 0)
        return Fail(kErrorNoMemory);
    if (data.extraSize)
        std::memcpy(extra, data.extra, data.extraSize);
    // Old contents keep their offsets and the new tail reads as zero.
    std::memset(extra + data.extraSize, 0, bytes);
    if (data.extra)
        Pool().Free(&data.extra);
    data.extra = extra;
    data.extraSize += bytes;
    MarkEdited(entries_[book]);
    return ERRORSTATUS_OK;
}

// Changes only how the book is described; the sprites in it are not converted. ReplaceSprite
// checks incoming sprites against these flags, so set them before filling the book.
ERRORSTATUS SpriteManager::SetBookFormat(uint16_t book, uint32_t format, uint32_t flags) {
    if (!InUse(book))
        return Fail(kErrorBadBook);
    entries_[book].book.format = format;
    entries_[book].book.flags = flags;
    MarkEdited(entries_[book]);
    return ERRORSTATUS_OK;
}

ERRORSTATUS SpriteManager::SetBookOwnPalette(uint16_t book, const uint16_t* fileColors) {
    if (!InUse(book))
        return Fail(kErrorBadBook);
    if (!fileColors) {
        SPRMAN_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    BookEntry& entry = entries_[book];
    // Kept as the loader keeps an embedded palette: file colours, then display pixels.
    if (!entry.book.palette && Pool().Allocate(&entry.book.palette, 2 * 256 * 2, __FILE__, __LINE__) != 0)
        return Fail(kErrorNoMemory);
    entry.book.palette16 = entry.book.palette + 256;
    const PixelFormat16 format = CurrentDisplayFormat16();
    for (int i = 0; i < 256; ++i) {
        entry.book.palette[i] = fileColors[i];
        entry.book.palette16[i] = format.FileToDisplay(fileColors[i]);
    }
    if (!entry.palette)
        entry.palette = new Palette();
    // The Palette object takes the file colours from the first half, not the display pixels.
    entry.palette->SetValuesFromRaw16(entry.book.palette, 0, 256);
    entry.book.flags |= kBookEmbeddedPalette;
    MarkEdited(entry);
    return ERRORSTATUS_OK;
}
