#pragma once
// The name of a run of items in a book (sprites, tiles, strings): a tag at item n names the items
// from n up to the next tag. A book's tags form one list in ascending item order. In library
// blocks the tags are stored as a tag block: a 16-bit count, then per tag a 16-bit item number
// and the NUL-terminated name, little-endian and unaligned.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/core/list_node.h"

class BookTag : public ListNode {
public:
    static constexpr uint32_t kNameSize = 100;
    static constexpr uint16_t kNoItem = 0xFFFF;
    static constexpr uint32_t kFindPrefix = 1;

    BookTag() = default;

    // Names `item` in the list: renames the item's tag, moves the name's tag, or adds a tag.
    static void SetTag(BookTag** list, const char* name, uint16_t item);
    void InsertSorted(BookTag** list);
    // Adds the tags of a tag block of `size` bytes; 1 (and the tags read so far) when the block is
    // damaged: a count or name running past its end.
    static ERRORSTATUS ListFromBlock(BookTag** list, const uint8_t* block, uint32_t size);
    // The list as a tag block from the "DataMan" pool; 1 (no block) when it cannot be made.
    static ERRORSTATUS ListToBlock(const BookTag* list, uint8_t** block, uint32_t* size);
    static void ReleaseBlock(uint8_t** block);

    // Searches starting at this tag (the list head).
    const BookTag* FindAtOrBefore(uint16_t item) const;
    const char* QueryNameAt(uint16_t item) const;
    const BookTag* FindByName(const char* name) const;
    const BookTag* FindItemByPrefix(const char* prefix) const;
    ERRORSTATUS FindItem(const char* name, uint16_t* item, uint32_t flags) const;
    static ERRORSTATUS RemoveItem(uint16_t item, BookTag** list);
    static ERRORSTATUS RemoveName(const char* name, BookTag** list);

    void SetName(const char* name);
    // Splits the name at each separator into at most `maximum` pieces; pieces[count] is null and
    // lengths[count] 0, so both arrays hold maximum + 1 entries.
    uint32_t SplitName(const char** pieces, uint32_t* lengths, char separator, uint32_t maximum) const;

    BookTag* QueryNext() const { return static_cast<BookTag*>(next_); }
    uint16_t QueryItem() const { return item_; }
    void SetItem(uint16_t item) { item_ = item; }
    const char* QueryName() const { return name_; }
    uint32_t QueryHash() const { return hash_; }

private:
    uint16_t item_ = kNoItem;
    uint32_t hash_ = 0;
    char name_[kNameSize] = {};
};
