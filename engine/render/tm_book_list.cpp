/*
 * Keeps a linked list of unique book names and turns it into a byte block and back. ListToBlock
 * writes the entries from the one it is called on, so it belongs on the head of the list.
 * ListFromBlock reads the names back, passes each through IsSafeBookName and hands the accepted
 * ones to AddBook, which drops a name the list already holds.
 */
#include "engine/render/tm_book_list.h"

#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/little_endian.h"
#include "engine/core/mem_buffer.h"
#include "engine/graphics/tile_grid.h"

int TMBookList::AddBook(TMBookList* list, const char* bookName, TMBookList** head) {
    if (!bookName || FindBook(list, bookName))
        return 0;
    auto* entry = new TMBookList;
    // Copies at most 19 characters, so the last byte of the zeroed array stays NUL.
    std::strncpy(entry->name, bookName, kNameSize - 1);
    entry->AddToList(head);
    return 1;
}

TMBookList* TMBookList::FindBook(TMBookList* list, const char* bookName) {
    // Cut to 19 characters like the stored names, or a longer name would never be found; names
    // alike in those 19 count as one.
    char wanted[kNameSize] = {};
    std::strncpy(wanted, bookName, kNameSize - 1);
    for (TMBookList* entry = list; entry; entry = entry->QueryNext()) {
        if (std::strncmp(entry->name, wanted, kNameSize) == 0)
            return entry;
    }
    return nullptr;
}

ERRORSTATUS TMBookList::ListToBlock(uint8_t** data, uint32_t* size) const {
    *data = nullptr;
    *size = 0;
    MemBuffer buffer(&TileGrid::Pool());
    uint8_t count[4];
    little_endian::Write32(count, uint32_t(CountList()));
    buffer.Write(count, 4);
    for (const TMBookList* entry = this; entry; entry = entry->QueryNext())
        buffer.Write(entry->name, uint32_t(strnlen(entry->name, kNameSize - 1)) + 1);
    if (buffer.QueryError()) {
        DebugMessage("An error occured when trying to save data in TMBookList::ListToBlock");
        return ERRORSTATUS_FAILED;
    }
    void* bytes = nullptr;
    buffer.TrimToSize();
    // The caller gets the buffer's own bytes, so pointer and size are read before Detach.
    buffer.QueryData(&bytes, size);
    buffer.Detach();
    *data = static_cast<uint8_t*>(bytes);
    return ERRORSTATUS_OK;
}

ERRORSTATUS TMBookList::ListFromBlock(const uint8_t* data, uint32_t size, uint32_t* consumed, TMBookList** head) {
    *consumed = 0;
    if (size < 4)
        return ERRORSTATUS_FAILED;
    const uint32_t count = little_endian::Read32(data);
    uint32_t at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        // A count larger than the names present ends here, once at reaches size. For one name
        // "Sea", at starts at 4, the NUL is found at 7 and at becomes 8.
        const void* end = at < size ? std::memchr(data + at, 0, size - at) : nullptr;
        if (!end)
            return ERRORSTATUS_FAILED;
        const std::string bookName(reinterpret_cast<const char*>(data + at),
                                   size_t(static_cast<const uint8_t*>(end) - (data + at)));
        at += uint32_t(bookName.size()) + 1;
        // at has already moved on, so a refused name is skipped and the rest still load.
        if (!IsSafeBookName(bookName.c_str())) {
            DebugErrorF("Refused tile book name %.19s in a saved map", bookName.c_str());
            continue;
        }
        AddBook(*head, bookName.c_str(), head);
    }
    *consumed = at;
    return ERRORSTATUS_OK;
}

bool TMBookList::IsSafeBookName(const char* bookName) {
    if (!bookName || !*bookName || bookName[0] == '\\' || bookName[0] == '/')
        return false;
    if (std::strpbrk(bookName, "*?:") || std::strstr(bookName, ".."))
        return false;
    // No empty part between separators.
    for (const char* p = bookName; *p; ++p) {
        const bool separator = *p == '\\' || *p == '/';
        // Refuses "Gfx//Sea" and "Gfx/", while "Gfx/Sea" passes.
        if (separator && (p[1] == 0 || p[1] == '\\' || p[1] == '/'))
            return false;
    }
    return true;
}
