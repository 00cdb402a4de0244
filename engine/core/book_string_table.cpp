/*
 * Keeps named strings in numbered slots. A slot holds one run of NUL-terminated texts, the run's
 * size and a tag list that maps a key to an offset in the run. LoadBook fills a slot from a
 * library block; CreateTable opens an empty one for AddString or for the text parser, whose
 * collected bytes CloseTable moves in. QueryString finds the slot by name, asks the library for a
 * book it does not hold, and returns a pointer into the run. RequestSaveBlock writes the layout
 * ReadBlockLayout checks, so a text table can come back as a block.
 */
#include "engine/core/book_string_table.h"

#include <cstring>

#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"

BookStringTable::BookStringTable() : collector_(&Pool()), disk_(&Pool()) {
    Init();
}

BookStringTable::BookStringTable(Library* library) : DataManager(library), collector_(&Pool()), disk_(&Pool()) {
    Init();
}

// Shared by both constructors. SetNumBooks resolves to this class's override here, so the text
// arrays are sized together with the base's.
void BookStringTable::Init() {
    blockType_ = kTypeStringTable;
    SetNumBooks(kInitialBooks);
}

BookStringTable::~BookStringTable() {
    // Any virtual call made from here still reaches this class's overrides, which would no longer
    // hold in the base destructor. The loop below then frees text left in a slot that was not
    // freed as a book.
    FreeAllBooks();
    for (char*& data : stringData_) {
        if (data)
            Pool().Free(&data);
    }
}

void BookStringTable::SetNumBooks(uint32_t count) {
    DataManager::SetNumBooks(count);
    // Sized by capacity_ after the base call, not by count, so every slot below capacity_ is a
    // valid index in both arrays. New entries start as null and 0.
    stringData_.resize(capacity_, nullptr);
    dataSizes_.resize(capacity_, 0);
}

ERRORSTATUS BookStringTable::CreateTable(const char* name, uint16_t* slot) {
    if (FindFreeBookSlot(slot) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    stringData_[*slot] = nullptr;
    dataSizes_[*slot] = 0;
    // The last argument marks a text table; LoadBook passes 0 there. IsTextTable reports the mark
    // and FreeBook uses it for the memory count.
    TakeSlot(*slot, name, 0, 1);
    ReleaseBookPalette(*slot);
    std::memset(paletteNames_[*slot], 0, kNameSize);
    return ERRORSTATUS_OK;
}

// Moves the collector's bytes into the slot and sets the caller's slot to kNoSlot, so a second
// call does nothing.
void BookStringTable::CloseTable(uint16_t* slot) {
    if (*slot == kNoSlot)
        return;
    collector_.TrimToSize();
    void* data = nullptr;
    uint32_t size = 0;
    collector_.QueryData(&data, &size);
    // Detached after the pointer is taken: from here the slot owns the bytes, and the collector
    // must not reuse or free them.
    collector_.Detach();
    if (*slot < capacity_) {
        if (stringData_[*slot])
            Pool().Free(&stringData_[*slot]);
        stringData_[*slot] = static_cast<char*>(data);
        dataSizes_[*slot] = size;
        itemCounts_[*slot] = uint16_t(tagLists_[*slot] ? tagLists_[*slot]->CountList() : 0);
    } else if (data) {
        // No slot can take the bytes, and the collector has already given them up, so they are
        // freed here.
        Pool().Free(&data);
    }
    *slot = kNoSlot;
}

// Appends the text with its NUL and tags the key with the old size as offset. "value" goes to 0
// and takes 6 bytes, then "second" goes to 6 and makes the size 13. Adding a key again appends
// too, so the earlier text still counts toward the size.
ERRORSTATUS BookStringTable::AddString(uint16_t slot, const char* key, const char* text) {
    if (!IsInUse(slot) || !key || !text) {
        DebugErrorF("Invalid book passed for string entry %s", key ? key : "");
        return ERRORSTATUS_FAILED;
    }
    const uint32_t offset = dataSizes_[slot];
    const uint32_t length = uint32_t(std::strlen(text)) + 1;
    // Limits where a string starts, not where it ends: 65534 is accepted, 65535 is not. The last
    // string may therefore run past 64 KB, which RequestSaveBlock then refuses to save.
    if (offset > kLargestOffset) {
        ENGINE_ASSERT();
        DebugMessageF("String table %s is full: %s not added", bookNames_[slot], key);
        return ERRORSTATUS_FAILED;
    }
    // Works on a copy of the pointer, so the slot's pointer and size change only once the resize
    // has succeeded.
    char* grown = stringData_[slot];
    if (Pool().Resize(&grown, offset + length) != ERRORSTATUS_OK)
        return Fail(kErrorStringMemory);
    std::memcpy(grown + offset, text, length);
    stringData_[slot] = grown;
    dataSizes_[slot] = offset + length;
    BookTag::SetTag(&tagLists_[slot], key, uint16_t(offset));
    return ERRORSTATUS_OK;
}

int BookStringTable::IsTextTable(uint16_t slot) {
    if (!IsInUse(slot)) {
        ENGINE_ASSERT();
        return 0;
    }
    return originFlags_[slot];
}

void BookStringTable::ReportParseError(const char* message, int line, int column) {
    DebugErrorF("String Table Parse error (%d, %d): %s", line, column, message ? message : "");
}

const char* BookStringTable::QueryString(const char* book, const char* key, int nullIfMissing, int logMissing) {
    uint16_t slot = kNoSlot;
    uint16_t code = error_;
    if (!book || FindBook(book, &slot) != ERRORSTATUS_OK) {
        error_ = code; // a lookup is no failure of the table
        slot = kNoSlot;
        // RequestBook loads the book from the library and fills in slot. A table without a library
        // ends the search here.
        if (!book || !library_ || RequestBook(book, &slot, 0) != ERRORSTATUS_OK) {
            if (logMissing && book && key)
                DebugMessageF("Error. String Not Found.  Book:%s String: %s", book, key);
            return nullIfMissing ? nullptr : kNotFound;
        }
    }
    return QueryString(slot, key, nullIfMissing, logMissing);
}

// The returned pointer lies inside the slot's run, so freeing the book or growing it with
// AddString can leave it dangling. Callers that keep the text need a copy.
const char* BookStringTable::QueryString(uint16_t slot, const char* key, int nullIfMissing, int logMissing) {
    if (slot == kNoSlot)
        return nullIfMissing ? nullptr : kNotFound;
    uint16_t offset = 0;
    // The offset is checked against the run's size because tags from a damaged block can point
    // past the text, such as 240 in a run of 13 bytes.
    if (IsInUse(slot) && tagLists_[slot] && key && tagLists_[slot]->FindItem(key, &offset, 0) == ERRORSTATUS_OK &&
        offset < dataSizes_[slot] && stringData_[slot])
        return stringData_[slot] + offset;
    if (nullIfMissing)
        return nullptr;
    if (key && logMissing)
        DebugMessageF("Error. String Not Found.  Book:%s String: %s", slot < capacity_ ? bookNames_[slot] : "", key);
    return kNotFound;
}

// ---- blocks

bool BookStringTable::ReadBlockLayout(const uint8_t* data, uint32_t size, uint32_t* dataSize, uint32_t* tagOffset,
                                      uint32_t* tagSize) {
    // With at least 16 bytes present, the subtractions below cannot wrap under zero.
    if (!data || size < kBlockHeaderSize + 4) {
        DebugMessage("String table block too small");
        return false;
    }
    // A block of another version is reported and read the same way; the size checks below keep it safe.
    if (ReadLE32(data) != kBlockVersion)
        ENGINE_ASSERT();
    const uint32_t n = ReadLE32(data + 8);
    // Compared by subtraction, since adding could overflow: a claimed 0xFFFFFFFF plus 16 would
    // wrap to 15 and pass.
    if (n > size - kBlockHeaderSize - 4) {
        DebugMessageF("String table block claims %u bytes of text in %u", n, size);
        return false;
    }
    // The tag size follows the text directly: with 13 bytes of text it sits at 25 and the tags
    // start at 29.
    const uint32_t t = ReadLE32(data + kBlockHeaderSize + n);
    if (t > size - kBlockHeaderSize - 4 - n) {
        DebugMessageF("String table block claims %u bytes of tags", t);
        return false;
    }
    *dataSize = n;
    *tagOffset = kBlockHeaderSize + n + 4;
    *tagSize = t;
    return true;
}

ERRORSTATUS BookStringTable::LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) {
    uint32_t n = 0, tagOffset = 0, tagSize = 0;
    // The layout is checked before a slot is looked for, and the text is allocated before the slot
    // is taken, so a failure up to there leaves no half-filled book.
    if (!ReadBlockLayout(data, size, &n, &tagOffset, &tagSize))
        return Fail(kErrorBadBlock);
    if (FindFreeBookSlot(slot) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    // One byte more than the text, always NUL, so every offset below the size ends in the data.
    char* strings = nullptr;
    if (Pool().Allocate(&strings, n + 1, __FILE__, __LINE__) != ERRORSTATUS_OK)
        return Fail(kErrorStringMemory);
    std::memcpy(strings, data + kBlockHeaderSize, n);
    strings[n] = '\0';
    stringData_[*slot] = strings;
    dataSizes_[*slot] = n;
    TakeSlot(*slot, name, 0, 0);
    memoryUsed_ += n;
    // Damaged tags do not fail the load. The book stays, and a key without a usable tag is
    // answered as missing.
    if (BookTag::ListFromBlock(&tagLists_[*slot], data + tagOffset, tagSize) != ERRORSTATUS_OK)
        DebugMessageF("String table %s has a damaged tag block", name ? name : "");
    itemCounts_[*slot] = uint16_t(tagLists_[*slot] ? tagLists_[*slot]->CountList() : 0);
    PurgeBooks();
    return ERRORSTATUS_OK;
}

// Copies just the tags out of a raw block, without loading a book. The caller returns the copy
// through ReleaseTagBlock.
ERRORSTATUS BookStringTable::RequestTagBlock(const uint8_t* data, uint32_t size, uint8_t** block, uint32_t* blockSize) {
    uint32_t n = 0, tagOffset = 0, tagSize = 0;
    *block = nullptr;
    *blockSize = 0;
    if (!ReadBlockLayout(data, size, &n, &tagOffset, &tagSize))
        return Fail(kErrorBadBlock);
    // A block without tags still asks for one byte, so success gives a real allocation with
    // blockSize 0.
    if (Pool().Allocate(block, tagSize ? tagSize : 1u, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        *block = nullptr;
        return Fail(kErrorTagMemory);
    }
    std::memcpy(*block, data + tagOffset, tagSize);
    *blockSize = tagSize;
    return ERRORSTATUS_OK;
}

void BookStringTable::ReleaseTagBlock(uint8_t** block) {
    if (block && *block)
        Pool().Free(block);
}

void BookStringTable::ReleaseSaveBlock(uint8_t** block) {
    if (block && *block)
        Pool().Free(block);
}

// The memory count needs dataSizes_ and originFlags_, so it is settled before the size is zeroed
// and the slot cleared. The subtraction stops at zero because the counter is unsigned.
void BookStringTable::FreeBook(uint16_t slot) {
    if (slot >= capacity_)
        return;
    if (stringData_[slot])
        Pool().Free(&stringData_[slot]);
    DeleteTagList(slot);
    // Only books read from blocks count their memory; text tables never did.
    if (originFlags_[slot] == 0)
        memoryUsed_ -= dataSizes_[slot] < memoryUsed_ ? dataSizes_[slot] : memoryUsed_;
    dataSizes_[slot] = 0;
    ClearSlot(slot);
}

ERRORSTATUS BookStringTable::RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) {
    *block = nullptr;
    if (!IsInUse(slot)) {
        DebugError("Invalid book passed for BookStringTable::RequestSaveBlock");
        return ERRORSTATUS_FAILED;
    }
    const uint32_t n = dataSizes_[slot];
    // At most 65535 bytes pass, so every offset inside a saved run fits in 16 bits.
    if (n > kLargestOffset + 1) {
        DebugMessageF("String table %s holds %u bytes of text; its 16-bit offsets reach only 64 KB: not saved",
                      bookNames_[slot], n);
        return ERRORSTATUS_FAILED;
    }
    uint8_t* tags = nullptr;
    uint32_t t = 0;
    if (BookTag::ListToBlock(tagLists_[slot], &tags, &t) != ERRORSTATUS_OK)
        return Fail(kErrorTagMemory);
    // Header, text, tag size and tags: 13 bytes of text give 29 bytes plus the tags.
    const uint32_t total = kBlockHeaderSize + n + 4 + t;
    uint8_t* out = nullptr;
    if (Pool().Allocate(&out, total, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        BookTag::ReleaseBlock(&tags);
        return Fail(kErrorStringMemory);
    }
    WriteLE32(out, kBlockVersion);
    WriteLE32(out + 4, 0);
    WriteLE32(out + 8, n);
    // A table without strings may have no text pointer at all, and memcpy must not be given null.
    if (n)
        std::memcpy(out + kBlockHeaderSize, stringData_[slot], n);
    WriteLE32(out + kBlockHeaderSize + n, t);
    std::memcpy(out + kBlockHeaderSize + n + 4, tags, t);
    BookTag::ReleaseBlock(&tags);
    *block = out;
    *size = total;
    return ERRORSTATUS_OK;
}
