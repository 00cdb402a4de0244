/*
 * Edits and searches a linked list of named tags and converts it to and from a packed byte block.
 * SetTag and ListFromBlock build the list through InsertSorted, and FindAtOrBefore relies on the
 * ascending order that gives. Edits take the address of the list head because the first node can
 * change, while searches start at the node they are called on, so callers use the head.
 * ListToBlock hands out pool memory, which goes back through ReleaseBlock.
 */
#include "engine/core/book_tag.h"

#include <cstring>
#include <new>

#include "engine/core/data_manager.h"
#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/name_hash.h"
#include "engine/core/string_utils.h"

// The field is cleared first and at most 99 characters are copied, so the name stays terminated.
// The hash is taken from the stored, possibly cut text and must change together with it, because
// FindByName compares hashes before text.
void BookTag::SetName(const char* name) {
    std::memset(name_, 0, sizeof(name_));
    if (name)
        std::strncpy(name_, name, kNameSize - 1);
    hash_ = NameHash(name_);
}

void BookTag::InsertSorted(BookTag** list) {
    BookTag* at = *list;
    // Stops at the first tag with an equal or higher item; if there is none, at is null and the
    // tag goes to the end.
    while (at && at->item_ < item_)
        at = at->QueryNext();
    InsertBefore(reinterpret_cast<ListNode**>(list), at);
}

// Keeps one tag per name and per item. With A at 5 and B at 9, setting A at 9 moves A there and
// deletes B, while setting C at 5 renames A to C.
void BookTag::SetTag(BookTag** list, const char* name, uint16_t item) {
    if (!list || !name)
        return;
    BookTag* byName = *list ? const_cast<BookTag*>((*list)->FindByName(name)) : nullptr;
    BookTag* byItem = nullptr;
    for (BookTag* t = *list; t; t = t->QueryNext()) {
        if (t->item_ == item) {
            byItem = t;
            break;
        }
    }
    if (!byName) {
        if (byItem) {
            byItem->SetName(name);
            return;
        }
        BookTag* tag = new (std::nothrow) BookTag;
        if (!tag) {
            ENGINE_ASSERT();
            return;
        }
        tag->SetName(name);
        tag->item_ = item;
        tag->InsertSorted(list);
        return;
    }
    if (byName == byItem)
        return;
    // The tag leaves the list before its item changes, then goes back in at the place the new
    // number demands.
    byName->RemoveFromList(list);
    byName->item_ = item;
    if (byItem) {
        byItem->RemoveFromList(list);
        delete byItem;
    }
    byName->InsertSorted(list);
}

ERRORSTATUS BookTag::ListFromBlock(BookTag** list, const uint8_t* block, uint32_t size) {
    if (!list || !block || size < 2) {
        DebugMessage("Book tag block too small");
        return ERRORSTATUS_FAILED;
    }
    const uint32_t count = uint32_t(block[0]) | uint32_t(block[1]) << 8;
    uint32_t at = 2;
    for (uint32_t i = 0; i < count; ++i) {
        // A tag takes at least 3 bytes: two for the item and one for the terminator. The offset
        // never passes size, so the subtraction cannot wrap.
        if (size - at < 3) {
            DebugMessageF("Book tag block ends before tag %u of %u", i + 1, count);
            return ERRORSTATUS_FAILED;
        }
        const uint16_t item = uint16_t(block[at] | block[at + 1] << 8);
        const char* name = reinterpret_cast<const char*>(block + at + 2);
        const uint32_t room = size - at - 2;
        const uint32_t length = static_cast<uint32_t>(strnlen(name, room));
        if (length == room) {
            DebugMessageF("Book tag %u of %u has no end in its block", i + 1, count);
            return ERRORSTATUS_FAILED;
        }
        char cut[kNameSize];
        SafeStrNCpy(cut, name, sizeof(cut), length);
        SetTag(list, cut, item);
        at += 2 + length + 1;
    }
    return ERRORSTATUS_OK;
}

ERRORSTATUS BookTag::ListToBlock(const BookTag* list, uint8_t** block, uint32_t* size) {
    if (!block || !size)
        return ERRORSTATUS_FAILED;
    *block = nullptr;
    *size = 0;
    // Each tag needs its text plus 3 bytes, so one tag named ab makes a block of 2 + 5 = 7 bytes.
    // The 64-bit sum lets the size be checked before it is narrowed.
    uint64_t total = 2;
    uint32_t count = 0;
    for (const BookTag* t = list; t; t = t->QueryNext()) {
        total += std::strlen(t->name_) + 3;
        ++count;
    }
    if (count > 0xFFFF || total > UINT32_MAX) {
        DebugMessage("Too many book tags for one tag block");
        return ERRORSTATUS_FAILED;
    }
    uint8_t* out = nullptr;
    if (DataManager::Pool().Allocate(&out, uint32_t(total), __FILE__, __LINE__) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    out[0] = uint8_t(count);
    out[1] = uint8_t(count >> 8);
    uint32_t at = 2;
    for (const BookTag* t = list; t; t = t->QueryNext()) {
        out[at] = uint8_t(t->item_);
        out[at + 1] = uint8_t(t->item_ >> 8);
        const size_t length = std::strlen(t->name_);
        std::memcpy(out + at + 2, t->name_, length + 1);
        at += uint32_t(length) + 3;
    }
    *block = out;
    *size = uint32_t(total);
    return ERRORSTATUS_OK;
}

void BookTag::ReleaseBlock(uint8_t** block) {
    if (block && *block)
        DataManager::Pool().Free(block);
}

const BookTag* BookTag::FindAtOrBefore(uint16_t item) const {
    const BookTag* found = nullptr;
    // The walk goes on after a hit, so the last tag not above item wins. With tags at 0 and 10,
    // item 7 gives the tag at 0 and item 12 the one at 10; an item below the first tag gives null.
    for (const BookTag* t = this; t; t = t->QueryNext()) {
        if (t->item_ <= item)
            found = t;
    }
    return found;
}

const char* BookTag::QueryNameAt(uint16_t item) const {
    const BookTag* tag = FindAtOrBefore(item);
    return tag ? tag->name_ : nullptr;
}

const BookTag* BookTag::FindByName(const char* name) const {
    if (!name)
        return nullptr;
    const uint32_t hash = NameHash(name);
    for (const BookTag* t = this; t; t = t->QueryNext()) {
        if (t->hash_ == hash && std::strcmp(t->name_, name) == 0)
            return t;
    }
    return nullptr;
}

const BookTag* BookTag::FindItemByPrefix(const char* prefix) const {
    if (!prefix)
        return nullptr;
    // An empty prefix has length 0 and so matches the first tag.
    const size_t length = std::strlen(prefix);
    for (const BookTag* t = this; t; t = t->QueryNext()) {
        if (std::strncmp(t->name_, prefix, length) == 0)
            return t;
    }
    return nullptr;
}

ERRORSTATUS BookTag::FindItem(const char* name, uint16_t* item, uint32_t flags) const {
    const BookTag* tag = (flags & kFindPrefix) ? FindItemByPrefix(name) : FindByName(name);
    if (!tag)
        return ERRORSTATUS_FAILED;
    if (item)
        *item = tag->item_;
    return ERRORSTATUS_OK;
}

ERRORSTATUS BookTag::RemoveItem(uint16_t item, BookTag** list) {
    for (BookTag* t = list ? *list : nullptr; t; t = t->QueryNext()) {
        if (t->item_ == item) {
            t->RemoveFromList(list);
            delete t;
            return ERRORSTATUS_OK;
        }
    }
    return ERRORSTATUS_FAILED;
}

ERRORSTATUS BookTag::RemoveName(const char* name, BookTag** list) {
    BookTag* tag = list && *list ? const_cast<BookTag*>((*list)->FindByName(name)) : nullptr;
    if (!tag)
        return ERRORSTATUS_FAILED;
    tag->RemoveFromList(list);
    delete tag;
    return ERRORSTATUS_OK;
}

// Pieces point into name_ and are not terminated, so lengths is needed to read them. With a comma
// as separator, "a,,b" gives three pieces, the middle one of length 0, and "a," gives just one
// because the loop ends on an empty rest.
uint32_t BookTag::SplitName(const char** pieces, uint32_t* lengths, char separator, uint32_t maximum) const {
    uint32_t count = 0;
    const char* start = name_;
    while (count < maximum && *start) {
        const char* end = start;
        while (*end && *end != separator)
            ++end;
        pieces[count] = start;
        lengths[count] = static_cast<uint32_t>(end - start);
        ++count;
        if (!*end)
            break;
        start = end + 1;
    }
    pieces[count] = nullptr;
    lengths[count] = 0;
    return count;
}
