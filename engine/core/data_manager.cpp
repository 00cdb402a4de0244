/*
 * Keeps loaded books in numbered slots, with one array per property and the slot number as the
 * shared index. RequestBook finds a book by name or has LoadBook read it from the library, and
 * counts references. When the last reference goes, ReleaseBook only marks the book cached or kept,
 * so a later request can revive it until PurgeBooks or FreeReleasedBooks frees it. Tag lists and
 * palettes hang on the same slots. SetNumBooks sets how many slots there are, and the arrays come
 * from one shared pool.
 */
#include "engine/core/data_manager.h"

#include <cstring>

#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/core/missing_art_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"

namespace {

// Shared by all managers and only pointed to, so the table must outlive every palette held here.
const BookPaletteOps* g_paletteOps = nullptr;

void DestroyPalette(Palette** palette) {
    if (!*palette)
        return;
    if (g_paletteOps && g_paletteOps->destroy)
        g_paletteOps->destroy(*palette);
    else
        ENGINE_ASSERT(); // a palette with no graphics layer to delete it
    *palette = nullptr;
}

Palette* CopyPalette(const Palette* source, const char* name) {
    if (!source)
        return nullptr;
    if (!g_paletteOps || !g_paletteOps->copy) {
        ENGINE_ASSERT();
        return nullptr;
    }
    return g_paletteOps->copy(source, name, &DataManager::Pool());
}

template <class T> void FreeArray(T** array) {
    if (*array)
        DataManager::Pool().Free(array);
    *array = nullptr;
}

template <class... T> void FreeArrays(T**... arrays) {
    (FreeArray(arrays), ...);
}

template <class T> bool AllocateArray(T** array, uint32_t count) {
    *array = nullptr;
    return DataManager::Pool().Allocate(array, uint32_t(sizeof(T)) * count, __FILE__, __LINE__) == ERRORSTATUS_OK;
}

} // namespace

void SetBookPaletteOps(const BookPaletteOps* ops) {
    g_paletteOps = ops;
}

MemManager& DataManager::Pool() {
    static MemManager pool("DataMan");
    return pool;
}

DataManager::DataManager() = default;

DataManager::DataManager(Library* library) : library_(library) {}

// Palettes and tag lists go first because the arrays hold the pointers to them. FreeBook is not
// called, so book data is not released here.
DataManager::~DataManager() {
    for (uint32_t slot = 0; slot < capacity_; ++slot) {
        ReleaseBookPalette(uint16_t(slot));
        DeleteTagList(uint16_t(slot));
    }
    FreeArrays(&bookNames_, &states_, &itemCounts_, &originFlags_, &referenceCounts_, &tagLists_, &palettes_,
               &paletteNames_);
    DestroyPalette(&defaultPalette_);
}

void DataManager::SetLibrary(Library* library) {
    // A null library is reported but still stored; the methods that use library_ check it first.
    if (!library)
        ENGINE_ASSERT();
    library_ = library;
}

ERRORSTATUS DataManager::RegisterBlocks(const char* mask) {
    if (!library_) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    if (library_->RegisterBlocks(mask, blockType_) != ERRORSTATUS_OK)
        return Fail(library_->QueryError());
    return ERRORSTATUS_OK;
}

ERRORSTATUS DataManager::RequestSpecificContents(const char* libraryFile, _LIBDATA** list) {
    if (!library_) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    if (library_->RequestSpecificContents(libraryFile, blockType_, list) != ERRORSTATUS_OK)
        return Fail(library_->QueryError());
    return ERRORSTATUS_OK;
}

void DataManager::ReleaseSpecificContents(_LIBDATA** list) {
    if (library_)
        library_->ReleaseSpecificContents(list);
}

// ---- slots

void DataManager::SetNumBooks(uint32_t count) {
    if (count > kNoSlot)
        count = kNoSlot; // slot numbers are 16-bit and 0xFFFF means none
    // Books beyond the new end go whatever their references: their slots are about to vanish.
    for (uint32_t slot = count; slot < capacity_; ++slot) {
        if ((states_[slot] & kStateMask) != kStateFree && (states_[slot] & kStateMask) != 0)
            FreeBookAndPalette(uint16_t(slot));
    }
    // The new arrays are completed before the old ones are touched, so a failed allocation leaves
    // the old arrays and capacity in place, though books past the new end have been freed by then.
    char(*names)[kNameSize] = nullptr;
    uint8_t* states = nullptr;
    uint16_t* items = nullptr;
    uint8_t* origins = nullptr;
    uint32_t* references = nullptr;
    BookTag** tags = nullptr;
    Palette** palettes = nullptr;
    char(*paletteNames)[kNameSize] = nullptr;
    if (count > 0) {
        // The chain stops at the first failure and the remaining pointers are still null, which
        // FreeArrays accepts.
        bool ok = AllocateArray(&names, count) && AllocateArray(&states, count) && AllocateArray(&items, count) &&
                  AllocateArray(&origins, count) && AllocateArray(&references, count) && AllocateArray(&tags, count) &&
                  AllocateArray(&palettes, count) && AllocateArray(&paletteNames, count);
        if (!ok) {
            FreeArrays(&names, &states, &items, &origins, &references, &tags, &palettes, &paletteNames);
            DebugMessage("Memory allocation error");
            ENGINE_ASSERT();
            return;
        }
        const uint32_t kept = count < capacity_ ? count : capacity_;
        for (uint32_t i = 0; i < count; ++i) {
            // Growing from 4 to 6 slots copies 0 to 3 and sets up 4 and 5 as free. Tag lists and
            // palettes move as pointers, so freeing the old arrays below must not delete them.
            if (i < kept) {
                std::memcpy(names[i], bookNames_[i], kNameSize);
                states[i] = states_[i];
                items[i] = itemCounts_[i];
                origins[i] = originFlags_[i];
                references[i] = referenceCounts_[i];
                tags[i] = tagLists_[i];
                palettes[i] = palettes_[i];
                std::memcpy(paletteNames[i], paletteNames_[i], kNameSize);
            } else {
                // An unused name is filled with the character '0' and has no terminator, so name
                // searches check the state first and compare at most kNameSize characters.
                std::memset(names[i], '0', kNameSize);
                states[i] = kStateFree;
                items[i] = 0;
                origins[i] = 0;
                references[i] = 0;
                tags[i] = nullptr;
                palettes[i] = nullptr;
                std::memset(paletteNames[i], 0, kNameSize);
            }
        }
    }
    FreeArrays(&bookNames_, &states_, &itemCounts_, &originFlags_, &referenceCounts_, &tagLists_, &palettes_,
               &paletteNames_);
    bookNames_ = names;
    states_ = states;
    itemCounts_ = items;
    originFlags_ = origins;
    referenceCounts_ = references;
    tagLists_ = tags;
    palettes_ = palettes;
    paletteNames_ = paletteNames;
    capacity_ = count;
    // Loops run up to slotsInUse_, so it must not reach past the shorter arrays.
    if (slotsInUse_ > count)
        slotsInUse_ = uint16_t(count);
}

void DataManager::ClearSlot(uint16_t slot) {
    if (slot >= capacity_)
        return;
    std::memset(bookNames_[slot], '0', kNameSize);
    itemCounts_[slot] = 0;
    originFlags_[slot] = 0;
    referenceCounts_[slot] = 0;
    states_[slot] = kStateFree;
}

// Starts the book with one reference, so a single ReleaseBook gives it up. slotsInUse_ is one past
// the highest slot taken: taking slot 4 when it is 2 makes it 5, and the searches then step over
// the free slots between.
void DataManager::TakeSlot(uint16_t slot, const char* name, uint16_t itemCount, uint8_t originFlag) {
    if (slot >= capacity_)
        return;
    std::memset(bookNames_[slot], 0, kNameSize);
    if (name)
        std::strncpy(bookNames_[slot], name, kNameSize - 1);
    itemCounts_[slot] = itemCount;
    originFlags_[slot] = originFlag;
    referenceCounts_[slot] = 1;
    SetBookState(slot, kStateInUse);
    if (slot >= slotsInUse_)
        slotsInUse_ = uint16_t(slot + 1);
}

void DataManager::DeleteTagList(uint16_t slot) {
    if (slot < capacity_ && tagLists_ && tagLists_[slot]) {
        tagLists_[slot]->DeleteList();
        tagLists_[slot] = nullptr;
    }
}

void DataManager::FreeBookAndPalette(uint16_t slot) {
    FreeBook(slot);
    ReleaseBookPalette(slot);
}

// Bits outside kStateMask are kept as they are.
void DataManager::SetBookState(uint16_t slot, uint8_t state) {
    if (slot < capacity_)
        states_[slot] = uint8_t((states_[slot] & ~kStateMask) | (state & kStateMask));
}

// The first pass takes a free slot as it is. If there is none, cached books are freed and the
// second pass looks again; books marked kept or in use do not give way.
ERRORSTATUS DataManager::FindFreeBookSlot(uint16_t* slot) {
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < capacity_; ++i) {
            if ((states_[i] & kStateMask) == kStateFree) {
                *slot = uint16_t(i);
                return ERRORSTATUS_OK;
            }
        }
        if (pass == 0)
            FreeReleasedBooks();
    }
    return Fail(kErrorNoSlot);
}

// ---- books

ERRORSTATUS DataManager::RequestBook(const char* name, uint16_t* slot, int useGiven) {
    if (!slot || !name)
        return Fail(kErrorNoBook);
    // The given slot is accepted as it stands: the name is not compared and no reference is added.
    if (useGiven && *slot < capacity_ && (states_[*slot] & kStateMask) == kStateInUse)
        return ERRORSTATUS_OK;
    if (!useGiven)
        *slot = kNoSlot;
    for (uint32_t i = 0; i < slotsInUse_; ++i) {
        uint8_t state = states_[i] & kStateMask;
        // Cached and kept books match too, so a released book comes back without a load: its count
        // goes from 0 to 1 and its state to in use.
        if (state != kStateFree && std::strncmp(bookNames_[i], name, kNameSize) == 0) {
            ++referenceCounts_[i];
            SetBookState(uint16_t(i), kStateInUse);
            *slot = uint16_t(i);
            return ERRORSTATUS_OK;
        }
    }
    if (!library_) {
        ENGINE_ASSERT();
        return Fail(kErrorNoBook);
    }
    // Checking the pool before and after the load shows whether damage was there already or came
    // with this book.
    if (!Pool().CheckMemoryIntegrity())
        ENGINE_ASSERT();
    void* data = nullptr;
    uint32_t size = 0;
    if (library_->RequestLibrary(name, &data, &size) != ERRORSTATUS_OK) {
        // Only a name that the library cannot find is reported as missing art; an entry that
        // exists but could not be read is just an error.
        if (!library_->FindLibrary(name))
            ReportMissingArt(MissingArt::kBook, name);
        return Fail(library_->QueryError());
    }
    ERRORSTATUS result = LoadBook(name, static_cast<const uint8_t*>(data), size, slot);
    if (!Pool().CheckMemoryIntegrity())
        ENGINE_ASSERT();
    library_->ReleaseLibrary(&data);
    return result;
}

// Looks at books in use only and adds no reference; slot may be null to ask just whether the book
// is there.
ERRORSTATUS DataManager::FindBook(const char* name, uint16_t* slot) {
    for (uint32_t i = 0; name && i < slotsInUse_; ++i) {
        if ((states_[i] & kStateMask) == kStateInUse && std::strncmp(bookNames_[i], name, kNameSize) == 0) {
            if (slot)
                *slot = uint16_t(i);
            return ERRORSTATUS_OK;
        }
    }
    return Fail(kErrorNoBook);
}

ERRORSTATUS DataManager::ReleaseBook(uint16_t slot, int keep) {
    if (slot >= slotsInUse_) {
        DebugMessageF("ReleaseBook: Out of range book passed to routine (%d)", int(slot));
        return ERRORSTATUS_FAILED;
    }
    if ((states_[slot] & kStateMask) == kStateInUse && referenceCounts_[slot] > 0) {
        // Going from 2 to 1 leaves the book in use. At 0 it is only marked, and its data stays
        // until something frees it: FreeReleasedBooks takes cached books and skips kept ones,
        // PurgeBooks takes both when memory is over the limit.
        if (--referenceCounts_[slot] == 0) {
            SetBookState(slot, keep ? kStateKept : kStateCached);
            PurgeBooks();
        }
        return ERRORSTATUS_OK;
    }
    DebugMessageF("Release Book: Unable to locate book %d", int(slot));
    return ERRORSTATUS_FAILED;
}

ERRORSTATUS DataManager::ReleaseBook(const char* name, int keep) {
    for (uint32_t i = 0; name && i < slotsInUse_; ++i) {
        if ((states_[i] & kStateMask) == kStateInUse && referenceCounts_[i] > 0 &&
            std::strncmp(bookNames_[i], name, kNameSize) == 0) {
            if (ReleaseBook(uint16_t(i), keep) != ERRORSTATUS_OK) {
                DebugMessageF("Release Book: Unable to locate book %s", name);
                return ERRORSTATUS_FAILED;
            }
            return ERRORSTATUS_OK;
        }
    }
    ENGINE_ASSERT();
    DebugMessageF("Release Book: Unable to locate book %s", name ? name : "");
    return ERRORSTATUS_FAILED;
}

void DataManager::ReleaseAllBooks() {
    for (uint32_t i = 0; i < slotsInUse_; ++i) {
        // References are dropped whatever their number, so callers still holding a slot number no
        // longer keep its book loaded.
        if ((states_[i] & kStateMask) == kStateInUse) {
            referenceCounts_[i] = 0;
            SetBookState(uint16_t(i), kStateCached);
        }
    }
    PurgeBooks();
}

void DataManager::FreeReleasedBooks() {
    for (uint32_t i = 0; i < slotsInUse_; ++i) {
        if ((states_[i] & kStateMask) == kStateCached)
            FreeBookAndPalette(uint16_t(i));
    }
}

// Books released earlier with keep are not cached, so they survive this call unless the purge in
// ReleaseAllBooks frees them.
void DataManager::FreeAllBooks() {
    ReleaseAllBooks();
    FreeReleasedBooks();
}

// Frees from slot 0 upwards, not by age, and rechecks memoryUsed_ before each slot, so it stops
// once the total is at or under the limit. Books in use are passed over, so the total can stay
// above it.
void DataManager::PurgeBooks() {
    for (uint32_t i = 0; i < slotsInUse_ && memoryUsed_ > memoryLimit_; ++i) {
        uint8_t state = states_[i] & kStateMask;
        if (state == kStateCached || state == kStateKept)
            FreeBookAndPalette(uint16_t(i));
    }
}

ERRORSTATUS DataManager::QueryBookName(uint16_t slot, char name[kNameSize]) {
    if (!IsInUse(slot) || !name)
        return Fail(kErrorNotInUse);
    std::memcpy(name, bookNames_[slot], kNameSize);
    name[kNameSize - 1] = '\0';
    return ERRORSTATUS_OK;
}

ERRORSTATUS DataManager::RequestBookList(_BOOKLIST** list) {
    if (!list)
        return Fail(kErrorBookList);
    *list = nullptr;
    _BOOKLIST* tail = nullptr;
    // Counts down without wrapping: with slotsInUse_ at 3 it visits 2, 1 and 0, and as entries are
    // appended the list runs from the highest slot to the lowest.
    for (uint32_t i = slotsInUse_; i-- > 0;) {
        if ((states_[i] & kStateMask) != kStateInUse)
            continue;
        _BOOKLIST* entry = nullptr;
        if (Pool().Allocate(&entry, sizeof(_BOOKLIST), __FILE__, __LINE__) != ERRORSTATUS_OK) {
            ReleaseBookList(list);
            return Fail(kErrorBookList);
        }
        // Clearing also nulls next, which ends the list at the newest entry.
        std::memset(entry, 0, sizeof(*entry));
        std::memcpy(entry->name, bookNames_[i], kNameSize);
        entry->name[kNameSize - 1] = '\0';
        entry->slot = uint16_t(i);
        entry->itemCount = itemCounts_[i];
        entry->referenceCount = referenceCounts_[i];
        if (tail)
            tail->next = entry;
        else
            *list = entry;
        tail = entry;
    }
    return ERRORSTATUS_OK;
}

void DataManager::ReleaseBookList(_BOOKLIST** list) {
    while (list && *list) {
        _BOOKLIST* next = (*list)->next;
        Pool().Free(list);
        *list = next;
    }
}

ERRORSTATUS DataManager::SaveBook(uint16_t slot) {
    return SaveBookAs(slot, nullptr);
}

ERRORSTATUS DataManager::SaveBookAs(uint16_t slot, const char* libraryFile) {
    if (!IsInUse(slot))
        return Fail(kErrorNotInUse);
    if (!library_) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    char name[kNameSize];
    QueryBookName(slot, name);
    _LIBDATA entry;
    // A file named by the caller may be created; without one, the book goes back to the file its
    // library entry names, and kCreate is left out.
    uint32_t flags = Library::kCreate | Library::kReplace;
    if (!libraryFile) {
        if (library_->RequestLibData(name, &entry) != ERRORSTATUS_OK)
            return Fail(library_->QueryError());
        libraryFile = entry.path;
        flags = Library::kReplace;
    }
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (RequestSaveBlock(slot, &block, &size) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    uint32_t stored = 0;
    ERRORSTATUS result = library_->AddLibrary(libraryFile, name, blockType_, block, size, &stored, flags);
    ReleaseSaveBlock(&block);
    if (result != ERRORSTATUS_OK)
        return Fail(library_->QueryError());
    return ERRORSTATUS_OK;
}

// ---- tags

ERRORSTATUS DataManager::LoadBookTags(const char* name, uint8_t** block, uint32_t* size) {
    if (!library_) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    void* data = nullptr;
    uint32_t dataSize = 0;
    if (library_->RequestLibrary(name, &data, &dataSize) != ERRORSTATUS_OK)
        return Fail(library_->QueryError());
    uint8_t* tags = nullptr;
    uint32_t tagSize = 0;
    ERRORSTATUS result = RequestTagBlock(static_cast<const uint8_t*>(data), dataSize, &tags, &tagSize);
    if (result == ERRORSTATUS_OK) {
        AttachBookTags(name, tags, tagSize);
        // With block given, the tag block passes to the caller, who must release it; otherwise it
        // is released here. The list does not need it any more, as each tag holds its own copy of
        // the name.
        if (block) {
            *block = tags;
            if (size)
                *size = tagSize;
        } else {
            ReleaseTagBlock(&tags);
        }
    }
    library_->ReleaseLibrary(&data);
    return result;
}

void DataManager::AttachBookTags(const char* name, const uint8_t* block, uint32_t size) {
    for (uint32_t i = 0; name && i < capacity_; ++i) {
        // Every slot holding the book but no tags gets its own list, so there is no early exit. A
        // list already present is left alone, and a damaged block still leaves the tags read
        // before the damage.
        if ((states_[i] & kStateMask) != kStateFree && !tagLists_[i] &&
            std::strncmp(bookNames_[i], name, kNameSize) == 0) {
            if (BookTag::ListFromBlock(&tagLists_[i], block, size) != ERRORSTATUS_OK)
                DebugMessageF("Book %s has a damaged tag block", name);
        }
    }
}

ERRORSTATUS DataManager::FindTag(uint16_t slot, const char* name, uint16_t* item, uint32_t flags) {
    if (slot >= slotsInUse_ || !tagLists_[slot])
        return ERRORSTATUS_FAILED;
    return tagLists_[slot]->FindItem(name, item, flags);
}

// The text belongs to the tag, so the pointer is good only until that tag is renamed or removed.
const char* DataManager::QueryTagName(uint16_t slot, uint16_t item) {
    if (slot >= capacity_ || !tagLists_[slot])
        return nullptr;
    return tagLists_[slot]->QueryNameAt(item);
}

const BookTag* DataManager::QueryTag(uint16_t slot, uint16_t item) {
    if (slot >= capacity_ || !tagLists_[slot])
        return nullptr;
    return tagLists_[slot]->FindAtOrBefore(item);
}

void DataManager::SetTag(uint16_t slot, const char* name, uint16_t item) {
    if (slot >= capacity_) {
        ENGINE_ASSERT();
        return;
    }
    BookTag::SetTag(&tagLists_[slot], name, item);
}

void DataManager::RemoveTag(uint16_t slot, uint16_t item) {
    if (slot >= capacity_) {
        ENGINE_ASSERT();
        return;
    }
    BookTag::RemoveItem(item, &tagLists_[slot]);
}

// ---- palettes

Palette* DataManager::QueryBookPalette(uint16_t slot) {
    if (slot >= slotsInUse_)
        return nullptr;
    // The default palette is shared by the slots without one, so the result stays the manager's
    // and is not the caller's to destroy.
    return palettes_[slot] ? palettes_[slot] : defaultPalette_;
}

ERRORSTATUS DataManager::SetBookPaletteName(uint16_t slot, const char* name) {
    if (!IsInUse(slot))
        return Fail(kErrorNotInUse);
    std::memset(paletteNames_[slot], 0, kNameSize);
    if (name)
        std::strncpy(paletteNames_[slot], name, kNameSize - 1);
    return ERRORSTATUS_OK;
}

const char* DataManager::QueryBookPaletteName(uint16_t slot) {
    if (!IsInUse(slot)) {
        Fail(kErrorNotInUse);
        return nullptr;
    }
    return paletteNames_[slot][0] ? paletteNames_[slot] : nullptr;
}

void DataManager::SetBookPalette(uint16_t slot, Palette* palette, uint32_t flags, const char* name) {
    if (slot >= slotsInUse_) {
        ENGINE_ASSERT();
        return;
    }
    // The old palette is destroyed before the new one is read, so the two must be different
    // objects. With kAdoptPalette the slot takes the caller's palette itself and will destroy it
    // later; otherwise the caller keeps it and the slot holds a copy.
    DestroyPalette(&palettes_[slot]);
    if (!palette)
        return;
    palettes_[slot] = (flags & kAdoptPalette) ? palette : CopyPalette(palette, name);
}

void DataManager::SetDefaultPalette(const Palette* palette) {
    DestroyPalette(&defaultPalette_);
    defaultPalette_ = CopyPalette(palette, nullptr);
}

void DataManager::ReleaseBookPalette(uint16_t slot) {
    if (slot < capacity_ && palettes_)
        DestroyPalette(&palettes_[slot]);
}

// The default palette is not touched, so QueryBookPalette falls back to it for these slots
// afterwards.
void DataManager::ReleaseAllPalettes() {
    for (uint32_t i = 0; i < slotsInUse_; ++i)
        ReleaseBookPalette(uint16_t(i));
}
