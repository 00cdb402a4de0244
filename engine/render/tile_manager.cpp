/*
 * Manages the storage of tile books: pixels, tile sizes and one palette set reference per slot
 * live in books_, which runs parallel to the slot arrays of the base class. LoadBook checks a
 * library block, copies its pixels, takes a slot and then loads the palette set; RequestSaveBlock
 * writes the same layout back. RequestTagBlock reads the tags from the block itself and needs no
 * loaded book. FreeBook undoes a load, and both resizing and destruction depend on it while books_
 * still exists.
 */
#include "engine/render/tile_manager.h"

#include <algorithm>
#include <cstring>

#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/core/little_endian.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/palette_manager.h"

using little_endian::Read16;
using little_endian::Read32;
using little_endian::Write16;
using little_endian::Write32;

MemManager& TileManager::ModulePool() {
    static MemManager pool("TileManager");
    return pool;
}

TileManager::TileManager() {
    Construct();
}

TileManager::TileManager(Library* library, PaletteManager* paletteManager)
    : DataManager(library), paletteManager_(paletteManager) {
    Construct();
}

// Runs inside the constructors, so the virtual SetNumBooks resolves to this class's version even
// when a derived class overrides it.
void TileManager::Construct() {
    blockType_ = kBlockType;
    SetNumBooks(kInitialBooks);
}

// The books have to go here: once the base destructor runs, a virtual FreeBook call no longer
// reaches this class. The array itself goes last because FreeBook reads it.
TileManager::~TileManager() {
    ReleaseAllBooks();
    FreeReleasedBooks();
    FreeAllBooks();
    for (uint32_t slot = 0; slot < arrayCount_; ++slot) {
        if (books_[slot].data)
            FreeBook(uint16_t(slot));
    }
    if (books_)
        Pool().Free(&books_);
    arrayCount_ = 0;
}

void TileManager::SetNumBooks(uint32_t count) {
    // The base frees the books beyond the new count through FreeBook, on the old arrays.
    DataManager::SetNumBooks(count);
    // The base's resulting capacity is used rather than the argument, so both sets of arrays agree
    // in length.
    count = capacity_;
    if (count == arrayCount_ && books_)
        return;
    Book* books = nullptr;
    if (count > 0 &&
        (Pool().Allocate(&books, uint32_t(sizeof(Book)) * count, __FILE__, __LINE__) != ERRORSTATUS_OK || !books)) {
        // On failure books_ and arrayCount_ keep their old values although capacity_ may have
        // changed, which is why slots are tested against arrayCount_ as well.
        DebugMessage("Memory allocation error");
        ENGINE_ASSERT();
        return;
    }
    // Copying an entry hands its pixel pointer and palette reference to the new array, so the old
    // array is freed without freeing those. New entries need kNoPalette, since 0 would read as a
    // reference held on set 0.
    for (uint32_t i = 0; i < count; ++i) {
        if (i < arrayCount_)
            books[i] = books_[i];
        else
            books[i] = Book{nullptr, 0, 0, 0, 0, kNoPalette, 0};
    }
    // Slots beyond the new count were freed above, so only their entries go.
    if (books_)
        Pool().Free(&books_);
    books_ = books;
    arrayCount_ = count;
}

void TileManager::ReleaseTagBlock(uint8_t** block) {
    if (block && *block)
        Pool().Free(block);
}

// The slot is taken only after the pixels are copied, so a bad block or a failed allocation
// returns before TakeSlot.
ERRORSTATUS TileManager::LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) {
    uint16_t free = kNoSlot;
    if (FindFreeBookSlot(&free) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    if (free >= arrayCount_)
        return Fail(kErrorNoSlot);
    // Every size in the header is checked against the block before anything is taken from it.
    if (!data || size < kHeaderSize) {
        DebugErrorF("Tile book %.19s: block of %u bytes is too short", name ? name : "", size);
        return Fail(kErrorBadBlock);
    }
    const uint16_t count = Read16(data + 4);
    const uint32_t flags = Read32(data + 6);
    const uint32_t dataSize = Read32(data + 10);
    const uint16_t width = Read16(data + 14);
    const uint16_t height = Read16(data + 16);
    // The product needs 64 bits: 4096 tiles of 1024x1024 make 2^32, which would wrap to 0 in 32
    // bits and match a block claiming no pixels.
    const uint64_t expected = uint64_t(count) * width * height;
    const uint64_t named = (flags & kFlagPaletteName) ? kPaletteNameSize : 0;
    if (dataSize != expected || kHeaderSize + uint64_t(dataSize) + named > size) {
        DebugErrorF("Tile book %.19s: %u pixel bytes for %u tiles of %ux%u in a block of %u bytes", name ? name : "",
                    dataSize, count, width, height, size);
        return Fail(kErrorBadBlock);
    }

    Book& book = books_[free];
    if (book.data)
        Pool().Free(&book.data);
    if (dataSize != 0) {
        if (Pool().Allocate(&book.data, dataSize, __FILE__, __LINE__) != ERRORSTATUS_OK || !book.data) {
            book.data = nullptr;
            return Fail(kErrorNoMemory);
        }
        std::memcpy(book.data, data + kHeaderSize, dataSize);
    }
    book.dataSize = dataSize;
    book.width = width;
    book.height = height;
    book.tileBytes = uint32_t(width) * height;

    TakeSlot(free, name, count, 0);
    memoryUsed_ += dataSize;
    PurgeBooks();

    if (flags & kFlagPaletteName) {
        char paletteName[kPaletteNameSize + 1] = {};
        std::memcpy(paletteName, data + kHeaderSize + dataSize, kPaletteNameSize);
        // Ends the name within its 20 bytes even if the block fills them all, so at most 19
        // characters count, as in RequestSaveBlock.
        paletteName[kPaletteNameSize - 1] = 0;
        SetBookPaletteName(free, paletteName);
        // A missing palette set does not fail the load: the book stays, with kNoPalette, and the
        // draw calls skip it.
        if (paletteManager_ && LoadPaletteSet(free, paletteName) != ERRORSTATUS_OK)
            DebugErrorF("Unable to load tile palette %s", paletteName);
    } else {
        SetBookPaletteName(free, "");
    }
    if (slot)
        *slot = free;
    return ERRORSTATUS_OK;
}

// The old reference is given back first, so a failed load leaves the book with no set rather than
// the previous one.
ERRORSTATUS TileManager::LoadPaletteSet(uint16_t book, const char* name) {
    ReleasePaletteSet(book);
    uint16_t set = kNoPalette;
    if (!paletteManager_ || paletteManager_->LoadPalette(name, &set) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    books_[book].palette = set;
    return ERRORSTATUS_OK;
}

void TileManager::ReleasePaletteSet(uint16_t book) {
    // Each book holds one reference on its set, given back when the book goes.
    if (book < arrayCount_ && books_[book].palette != kNoPalette) {
        if (paletteManager_)
            paletteManager_->ReleaseBook(books_[book].palette, 1);
        books_[book].palette = kNoPalette;
    }
}

ERRORSTATUS TileManager::SetBookPaletteSet(uint16_t book, const char* paletteName) {
    if (!IsInUse(book) || book >= arrayCount_)
        return Fail(kErrorBadBook);
    SetBookPaletteName(book, paletteName);
    return LoadPaletteSet(book, paletteName);
}

// Success with a null block and size 0 means the book has no tags. Otherwise the caller owns the
// block and returns it through ReleaseTagBlock, which frees it to the same pool.
ERRORSTATUS TileManager::RequestTagBlock(const uint8_t* data, uint32_t size, uint8_t** block, uint32_t* blockSize) {
    *block = nullptr;
    *blockSize = 0;
    if (!data || size < kHeaderSize)
        return Fail(kErrorBadBlock);
    const uint32_t flags = Read32(data + 6);
    // Two 32x16 tiles and a palette name put the tag size at 18 + 1024 + 20 = 1062 and the tags at
    // 1066. The sum is 64-bit so that a huge pixel size cannot wrap past the checks below.
    const uint64_t at = uint64_t(kHeaderSize) + Read32(data + 10) + ((flags & kFlagPaletteName) ? kPaletteNameSize : 0);
    if (at + 4 > size)
        return Fail(kErrorBadBlock);
    const uint32_t tagSize = Read32(data + at);
    if (at + 4 + tagSize > size)
        return Fail(kErrorBadBlock);
    if (tagSize == 0)
        return ERRORSTATUS_OK;
    if (Pool().Allocate(block, tagSize, __FILE__, __LINE__) != ERRORSTATUS_OK || !*block) {
        *block = nullptr;
        return Fail(kErrorNoTagMemory);
    }
    std::memcpy(*block, data + at + 4, tagSize);
    *blockSize = tagSize;
    return ERRORSTATUS_OK;
}

void TileManager::FreeBook(uint16_t slot) {
    if (slot >= capacity_)
        return;
    if (slot < arrayCount_) {
        Book& book = books_[slot];
        if (book.data)
            Pool().Free(&book.data);
        // The subtraction is capped because the unsigned total would otherwise wrap to a huge
        // value.
        memoryUsed_ -= std::min(memoryUsed_, book.dataSize);
        // Must come before the entry is reset, which would lose the index of the set to release.
        ReleasePaletteSet(slot);
        book = Book{nullptr, 0, 0, 0, 0, kNoPalette, 0};
    }
    ReleaseBookPalette(slot);
    DeleteTagList(slot);
    // Read before ClearSlot and put back after it, so a kept slot is still marked as kept once it
    // is empty.
    const bool kept = (states_[slot] & kStateMask) == kStateKept;
    ClearSlot(slot);
    if (kept)
        SetBookState(slot, kStateKept);
    std::memset(paletteNames_[slot], 0, kNameSize);
}

ERRORSTATUS TileManager::RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) {
    *block = nullptr;
    *size = 0;
    if (!IsInUse(slot) || slot >= arrayCount_)
        return Fail(kErrorBadBook);
    uint8_t* tags = nullptr;
    uint32_t tagSize = 0;
    if (tagLists_[slot] && BookTag::ListToBlock(tagLists_[slot], &tags, &tagSize) != ERRORSTATUS_OK)
        return Fail(kErrorNoMemory);
    const Book& book = books_[slot];
    const bool named = paletteNames_[slot][0] != 0;
    const uint32_t total = kHeaderSize + book.dataSize + (named ? kPaletteNameSize : 0) + 4 + tagSize;
    uint8_t* out = nullptr;
    if (Pool().Allocate(&out, total, __FILE__, __LINE__) != ERRORSTATUS_OK || !out) {
        // The tag block is a separate allocation and has to be released on this path too.
        BookTag::ReleaseBlock(&tags);
        return Fail(kErrorNoMemory);
    }
    Write32(out, 1);
    Write16(out + 4, itemCounts_[slot]);
    Write32(out + 6, named ? kFlagPaletteName : 0);
    Write32(out + 10, book.dataSize);
    Write16(out + 14, book.width);
    Write16(out + 16, book.height);
    uint32_t at = kHeaderSize;
    if (book.dataSize && book.data)
        std::memcpy(out + at, book.data, book.dataSize);
    at += book.dataSize;
    if (named) {
        std::memset(out + at, 0, kPaletteNameSize);
        // Copies at most 19 characters over zeroed bytes, so the field ends in a zero.
        std::memcpy(out + at, paletteNames_[slot], strnlen(paletteNames_[slot], kPaletteNameSize - 1));
        at += kPaletteNameSize;
    }
    // Written even when it is 0, because RequestTagBlock rejects a block that ends before this
    // field.
    Write32(out + at, tagSize);
    if (tagSize)
        std::memcpy(out + at + 4, tags, tagSize);
    BookTag::ReleaseBlock(&tags);
    *block = out;
    *size = total;
    return ERRORSTATUS_OK;
}

void TileManager::ReleaseSaveBlock(uint8_t** block) {
    if (block && *block)
        Pool().Free(block);
}

// Returns the previous canvas so that a caller can put it back afterwards.
Canvas* TileManager::SetCanvas(Canvas* canvas) {
    Canvas* previous = canvas_;
    canvas_ = canvas;
    return previous;
}
