#pragma once
// The base of every book manager (sprites, palettes, tiles, string tables). A book is one named
// library block turned into a ready-to-use object. The manager keeps a table of book slots, loads
// a book from its Library on first request, counts references, keeps released books until memory
// is needed, names the items of each book with tags, carries an optional palette per book and
// writes books back into library files. Subclasses say how a book is built from a block, freed
// and turned back into a block.
//
// Palettes belong to the graphics layer: the manager only holds them, and copies or deletes
// them through the operations the graphics layer installs with SetBookPaletteOps.
#include <cstdint>

#include "engine/core/error_status.h"

class BookTag;
class Library;
class MemManager;
class Palette;

struct _LIBDATA;

// How book palettes are copied and deleted.
struct BookPaletteOps {
    // A new palette on `pool` with the colours of `source`, named `name` (or as the source when
    // null); null when it cannot be made.
    Palette* (*copy)(const Palette* source, const char* name, MemManager* pool);
    void (*destroy)(Palette* palette);
};
void SetBookPaletteOps(const BookPaletteOps* ops);

// One entry of DataManager::RequestBookList.
struct _BOOKLIST {
    _BOOKLIST* next;
    char name[20];
    uint16_t slot;
    uint16_t itemCount;
    uint32_t referenceCount;
};

class DataManager {
public:
    static constexpr uint32_t kNameSize = 20;
    static constexpr uint16_t kNoSlot = 0xFFFF;

    static constexpr uint8_t kStateFree = 1;
    static constexpr uint8_t kStateInUse = 2;
    static constexpr uint8_t kStateCached = 4;
    static constexpr uint8_t kStateKept = 8;
    static constexpr uint8_t kStateMask = 0x0F;

    static constexpr uint16_t kErrorNoSlot = 1277;
    static constexpr uint16_t kErrorBookList = 1296;
    static constexpr uint16_t kErrorNotInUse = 1298;
    static constexpr uint16_t kErrorNoBook = 1299;

    // SetBookPalette flags.
    static constexpr uint32_t kAdoptPalette = 1;

    DataManager();
    explicit DataManager(Library* library);
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;
    virtual ~DataManager();

    virtual void SetNumBooks(uint32_t count);
    virtual ERRORSTATUS ReleaseBook(const char* name, int keep);
    virtual void ReleaseTagBlock(uint8_t** block) = 0;
    virtual ERRORSTATUS LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) = 0;
    virtual ERRORSTATUS RequestTagBlock(const uint8_t* data, uint32_t size, uint8_t** block, uint32_t* blockSize) = 0;
    virtual void FreeBook(uint16_t slot) = 0;
    virtual ERRORSTATUS RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) = 0;
    virtual void ReleaseSaveBlock(uint8_t** block) = 0;
    virtual Palette* QueryBookPalette(uint16_t slot);

    // Set-up.
    void SetLibrary(Library* library);
    Library* QueryLibrary() const { return library_; }
    ERRORSTATUS RegisterBlocks(const char* mask);
    ERRORSTATUS RequestSpecificContents(const char* libraryFile, _LIBDATA** list);
    void ReleaseSpecificContents(_LIBDATA** list);

    // Books.
    ERRORSTATUS RequestBook(const char* name, uint16_t* slot, int useGiven);
    ERRORSTATUS FindBook(const char* name, uint16_t* slot);
    ERRORSTATUS ReleaseBook(uint16_t slot, int keep);
    void ReleaseAllBooks();
    void FreeReleasedBooks();
    void FreeAllBooks();
    void PurgeBooks();
    void SetMemoryLimit(uint32_t bytes) { memoryLimit_ = bytes; }
    ERRORSTATUS FindFreeBookSlot(uint16_t* slot);
    ERRORSTATUS QueryBookName(uint16_t slot, char name[kNameSize]);
    ERRORSTATUS RequestBookList(_BOOKLIST** list);
    void ReleaseBookList(_BOOKLIST** list);
    ERRORSTATUS SaveBook(uint16_t slot);
    ERRORSTATUS SaveBookAs(uint16_t slot, const char* libraryFile);
    void SetBookState(uint16_t slot, uint8_t state);

    // Tags.
    ERRORSTATUS LoadBookTags(const char* name, uint8_t** block, uint32_t* size);
    void AttachBookTags(const char* name, const uint8_t* block, uint32_t size);
    ERRORSTATUS FindTag(uint16_t slot, const char* name, uint16_t* item, uint32_t flags);
    const char* QueryTagName(uint16_t slot, uint16_t item);
    const BookTag* QueryTag(uint16_t slot, uint16_t item);
    void SetTag(uint16_t slot, const char* name, uint16_t item);
    void RemoveTag(uint16_t slot, uint16_t item);

    // Palettes.
    ERRORSTATUS SetBookPaletteName(uint16_t slot, const char* name);
    const char* QueryBookPaletteName(uint16_t slot);
    void SetBookPalette(uint16_t slot, Palette* palette, uint32_t flags, const char* name);
    void SetDefaultPalette(const Palette* palette);
    void ReleaseBookPalette(uint16_t slot);
    void ReleaseAllPalettes();

    // Queries for tests and tools.
    uint16_t QueryError() const { return error_; }
    uint32_t QueryBlockType() const { return blockType_; }
    uint16_t QuerySlotsInUse() const { return slotsInUse_; }
    uint32_t QueryCapacity() const { return capacity_; }
    uint32_t QueryMemoryUsed() const { return memoryUsed_; }
    uint8_t QueryBookState(uint16_t slot) const { return slot < capacity_ ? states_[slot] & kStateMask : 0; }
    uint32_t QueryReferenceCount(uint16_t slot) const { return slot < capacity_ ? referenceCounts_[slot] : 0; }
    uint16_t QueryItemCount(uint16_t slot) const { return slot < capacity_ ? itemCounts_[slot] : 0; }

    // The module's pool, "DataMan".
    static MemManager& Pool();

protected:
    ERRORSTATUS Fail(uint16_t code) {
        error_ = code;
        return ERRORSTATUS_FAILED;
    }
    bool IsInUse(uint16_t slot) const { return slot < slotsInUse_ && (states_[slot] & kStateMask) == kStateInUse; }
    // Makes a slot free: the name of twenty '0's, counts, flags and the whole state byte cleared,
    // then state free. Subclasses call it from FreeBook after freeing their data.
    void ClearSlot(uint16_t slot);
    // Marks a freshly filled slot in use with one reference and raises the slots in use.
    void TakeSlot(uint16_t slot, const char* name, uint16_t itemCount, uint8_t originFlag);
    void FreeBookAndPalette(uint16_t slot);
    void DeleteTagList(uint16_t slot);

    uint16_t error_ = 0;
    uint32_t blockType_ = 0;
    Library* library_ = nullptr;
    uint16_t slotsInUse_ = 0;
    uint32_t memoryUsed_ = 0;
    uint32_t memoryLimit_ = 0;
    uint32_t capacity_ = 0;
    char (*bookNames_)[kNameSize] = nullptr;
    uint8_t* states_ = nullptr;
    uint16_t* itemCounts_ = nullptr;
    uint8_t* originFlags_ = nullptr;
    uint32_t* referenceCounts_ = nullptr;
    BookTag** tagLists_ = nullptr;
    Palette** palettes_ = nullptr;
    Palette* defaultPalette_ = nullptr;
    char (*paletteNames_)[kNameSize] = nullptr;
};
