// Making and editing tile books, for the map editor and the data tools.
#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/render/tile_manager.h"

// Gate shared by the editing calls. A slot that is not in use, or lies past the end of books_,
// records kErrorBadBook here, so callers just return ERRORSTATUS_FAILED and leave the error code
// alone.
bool TileManager::Modifiable(uint16_t book) {
    if (!IsInUse(book) || book >= arrayCount_) {
        Fail(kErrorBadBook);
        return false;
    }
    return true;
}

// Takes a slot with an empty book in it, then lets SetTileSize allocate the blank pixels. TakeSlot
// has to run first because SetTileSize reads the tile count back from itemCounts_. The slot number
// is written out on success and left untouched on failure.
ERRORSTATUS TileManager::CreateBook(const char* name, uint16_t count, uint16_t width, uint16_t height, uint16_t* slot) {
    uint16_t free = kNoSlot;
    if (FindFreeBookSlot(&free) != ERRORSTATUS_OK || free >= arrayCount_)
        return ERRORSTATUS_FAILED;
    TakeSlot(free, name, count, 0);
    SetBookPaletteName(free, "");
    // The null data and zero size matter: SetTileSize would otherwise free a buffer and subtract a
    // size that do not belong to this book.
    books_[free] = Book{nullptr, 0, 0, 0, 0, kNoPalette, 1};
    if (SetTileSize(free, width, height) != ERRORSTATUS_OK) {
        FreeBook(free);
        return ERRORSTATUS_FAILED;
    }
    if (slot)
        *slot = free;
    return ERRORSTATUS_OK;
}

// Gives the book a new zeroed buffer, so the old pixels are lost even when the size stays the
// same. Allocation comes before the old buffer is freed, which leaves the book unchanged if memory
// runs out.
ERRORSTATUS TileManager::SetTileSize(uint16_t book, uint16_t width, uint16_t height) {
    if (!Modifiable(book))
        return ERRORSTATUS_FAILED;
    Book& b = books_[book];
    // Computed in 64 bits: 1000 tiles of 3000 x 3000 make 9,000,000,000 bytes, which would wrap in
    // 32.
    const uint64_t bytes = uint64_t(itemCounts_[book]) * width * height;
    if (bytes > 0x7FFFFFFF)
        return Fail(kErrorNoMemory);
    uint8_t* data = nullptr;
    // Zero bytes is a valid size; the book then has null data and nothing is allocated.
    if (bytes && (Pool().Allocate(&data, uint32_t(bytes), __FILE__, __LINE__) != ERRORSTATUS_OK || !data))
        return Fail(kErrorNoMemory);
    if (data)
        std::memset(data, 0, size_t(bytes));
    if (b.data)
        Pool().Free(&b.data);
    // The min keeps the unsigned total from wrapping below zero.
    memoryUsed_ -= std::min(memoryUsed_, b.dataSize);
    b.data = data;
    b.dataSize = uint32_t(bytes);
    b.width = width;
    b.height = height;
    b.tileBytes = uint32_t(width) * height;
    memoryUsed_ += b.dataSize;
    books_[book].modified = 1;
    PurgeBooks();
    return ERRORSTATUS_OK;
}

// Keeps the leading tiles and blanks the added ones. For 2 x 2 tiles, going from 2 to 4 copies 8
// of 16 bytes; going down to 1 copies 4. The buffer is replaced, so addresses from
// QueryTileAddress no longer hold.
ERRORSTATUS TileManager::SetTileCount(uint16_t book, uint16_t count) {
    if (!Modifiable(book))
        return ERRORSTATUS_FAILED;
    Book& b = books_[book];
    const uint64_t bytes = uint64_t(count) * b.tileBytes;
    if (bytes > 0x7FFFFFFF)
        return Fail(kErrorNoMemory);
    uint8_t* data = nullptr;
    if (bytes && (Pool().Allocate(&data, uint32_t(bytes), __FILE__, __LINE__) != ERRORSTATUS_OK || !data))
        return Fail(kErrorNoMemory);
    if (data) {
        std::memset(data, 0, size_t(bytes));
        if (b.data)
            std::memcpy(data, b.data, std::min<size_t>(size_t(bytes), b.dataSize));
    }
    if (b.data)
        Pool().Free(&b.data);
    memoryUsed_ -= std::min(memoryUsed_, b.dataSize);
    b.data = data;
    b.dataSize = uint32_t(bytes);
    memoryUsed_ += b.dataSize;
    itemCounts_[book] = count;
    books_[book].modified = 1;
    return ERRORSTATUS_OK;
}

// Hands out a pointer into the live buffer; either output may be null. It does not mark the book
// as modified, so ClearTile and SetTile do that themselves after writing.
ERRORSTATUS TileManager::QueryTileAddress(uint8_t** pixels, uint32_t* size, uint16_t book, uint16_t tile) {
    if (!Modifiable(book))
        return ERRORSTATUS_FAILED;
    if (!ValidTile(book, tile))
        return Fail(kErrorTileRange);
    if (pixels)
        *pixels = books_[book].data + uint32_t(tile) * books_[book].tileBytes;
    if (size)
        *size = books_[book].tileBytes;
    return ERRORSTATUS_OK;
}

ERRORSTATUS TileManager::ClearTile(uint16_t book, uint16_t tile) {
    uint8_t* pixels = nullptr;
    uint32_t size = 0;
    if (QueryTileAddress(&pixels, &size, book, tile) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    std::memset(pixels, 0, size);
    books_[book].modified = 1;
    return ERRORSTATUS_OK;
}

// The source must hold tileBytes bytes, with no length to check it against. A null source fails
// without recording an error.
ERRORSTATUS TileManager::SetTile(const uint8_t* source, uint16_t book, uint16_t tile) {
    uint8_t* pixels = nullptr;
    uint32_t size = 0;
    if (!source || QueryTileAddress(&pixels, &size, book, tile) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    std::memcpy(pixels, source, size);
    books_[book].modified = 1;
    return ERRORSTATUS_OK;
}

ERRORSTATUS TileManager::MoveTiles(uint16_t book, uint16_t from, uint16_t to, uint16_t count) {
    // A move that changes nothing succeeds before the book number is even looked at.
    if (from == to || count == 0)
        return ERRORSTATUS_OK;
    if (!Modifiable(book))
        return ERRORSTATUS_FAILED;
    // A range may end with the last tile.
    const uint32_t tiles = itemCounts_[book];
    if (uint32_t(from) + count > tiles || uint32_t(to) + count > tiles)
        return Fail(kErrorTileRange);
    Book& b = books_[book];
    if (uint64_t(tiles) * b.tileBytes > b.dataSize)
        return Fail(kErrorTileRange);
    if (b.tileBytes == 0)
        return ERRORSTATUS_OK; // tiles of no pixels: a book without data, nothing to move
    // memmove copies overlapping ranges correctly in either direction.
    std::memmove(b.data + uint32_t(to) * b.tileBytes, b.data + uint32_t(from) * b.tileBytes,
                 size_t(count) * b.tileBytes);
    // The source tiles the destination did not overwrite are vacated.
    for (uint32_t t = from; t < uint32_t(from) + count; ++t) {
        // Moving 3 tiles from 0 to 1 writes tiles 1-3 and clears tile 0; from 1 to 0 it clears
        // tile 3.
        if (t < to || t >= uint32_t(to) + count)
            std::memset(b.data + t * b.tileBytes, 0, b.tileBytes);
    }
    books_[book].modified = 1;
    return ERRORSTATUS_OK;
}

// Free means that all pixels are zero, so a tile left blank on purpose counts too. The index stays
// -1 on failure.
ERRORSTATUS TileManager::FindFreeTile(uint16_t book, int32_t* index) {
    if (index)
        *index = -1;
    if (!Modifiable(book))
        return ERRORSTATUS_FAILED;
    const Book& b = books_[book];
    for (uint32_t t = 0; t < itemCounts_[book] && uint64_t(t + 1) * b.tileBytes <= b.dataSize; ++t) {
        const uint8_t* pixels = b.data + t * b.tileBytes;
        if (std::all_of(pixels, pixels + b.tileBytes, [](uint8_t p) { return p == 0; })) {
            if (index)
                *index = int32_t(t);
            return ERRORSTATUS_OK;
        }
    }
    return Fail(kErrorNoFreeTile);
}

int TileManager::IsModified(uint16_t book) {
    if (!IsInUse(book)) {
        ENGINE_ASSERT();
        return 0;
    }
    return book < arrayCount_ && books_[book].modified ? 1 : 0;
}

// kNoTile fails quietly, while a missing canvas or a bad tile asserts.
ERRORSTATUS TileManager::GrabTile(uint16_t book, uint16_t tile, int32_t x, int32_t y) {
    if (tile == kNoTile)
        return ERRORSTATUS_FAILED;
    if (!grabCanvas_ || !ValidTile(book, tile)) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    const Book& b = books_[book];
    // Only whole tiles of an 8-bit canvas are taken: the rows must lie inside it.
    if (grabCanvas_->QueryDepth() != 8 || x < 0 || y < 0 || x + b.width > grabCanvas_->QueryWidth() ||
        y + b.height > grabCanvas_->QueryHeight())
        return Fail(kErrorTileRange);
    uint8_t* out = b.data + uint32_t(tile) * b.tileBytes;
    // Tile rows are packed without gaps, but canvas rows are fetched one at a time through
    // QueryLinePtr.
    for (int32_t r = 0; r < b.height; ++r, out += b.width)
        std::memcpy(out, grabCanvas_->QueryLinePtr(y + r) + x, b.width);
    books_[book].modified = 1;
    return ERRORSTATUS_OK;
}
