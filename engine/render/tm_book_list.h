#pragma once
// The names of the tile books a map's terrain came from, saved with the map so that loading can
// register the books (and so rebuild the brushes) again.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/core/list_node.h"

class TMBookList : public ListNode {
public:
    static constexpr uint32_t kNameSize = 20;

    char name[kNameSize] = {};

    TMBookList* QueryNext() const { return static_cast<TMBookList*>(next_); }

    // 1 when added, 0 when the name was there already.
    static int AddBook(TMBookList* list, const char* name, TMBookList** head);
    static TMBookList* FindBook(TMBookList* list, const char* name);
    // u32 count, then every name with its NUL.
    ERRORSTATUS ListToBlock(uint8_t** data, uint32_t* size) const;
    // Adds the names of such a block; 1 when a count or name runs past `size`.
    static ERRORSTATUS ListFromBlock(const uint8_t* data, uint32_t size, uint32_t* consumed, TMBookList** head);
    // A book name from a saved map: a relative name inside the game folder whose parts are plain
    // names (no wildcards, no "..", no drive, no leading separator).
    static bool IsSafeBookName(const char* name);
};
