#pragma once
// The walk that brushes and models share: the books of a library path or mask are registered
// with their manager (and the palettes beside them), and each book of the manager's type hands
// its tag list to a callback.
#include "engine/core/book_tag.h"
#include "engine/core/data_manager.h"
#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/graphics/palette_manager.h"

// parse(const BookTag* tags, const char* blockName) runs once per book whose tags load; a book
// whose tags are damaged gives the tags read before the damage. Fails only when the path's
// blocks cannot be listed.
template <class Parse> ERRORSTATUS ForEachTaggedBook(DataManager* manager, const char* mask, Parse parse) {
    Library* library = manager ? manager->QueryLibrary() : nullptr;
    if (!library || !mask)
        return ERRORSTATUS_FAILED;
    manager->RegisterBlocks(mask);
    library->RegisterBlocks(mask, PaletteManager::kBlockType);
    _LIBDATA* contents = nullptr;
    if (library->RequestContents(mask, &contents) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    for (const _LIBDATA* entry = contents; entry; entry = entry->next) {
        if (entry->type != manager->QueryBlockType())
            continue;
        uint8_t* block = nullptr;
        uint32_t size = 0;
        if (manager->LoadBookTags(entry->name, &block, &size) != ERRORSTATUS_OK)
            continue; // a book without tags names nothing
        if (!block)
            continue;
        BookTag* tags = nullptr;
        if (BookTag::ListFromBlock(&tags, block, size) != ERRORSTATUS_OK)
            DebugMessageF("The tags of book %s are damaged; using those read", entry->name);
        parse(tags, entry->name);
        if (tags)
            tags->DeleteList();
        manager->ReleaseTagBlock(&block);
    }
    library->ReleaseContents(&contents);
    return ERRORSTATUS_OK;
}
