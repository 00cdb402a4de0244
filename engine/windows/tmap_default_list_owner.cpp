/*
 * Keeps the window's map list alive and swaps it. ReadMaps parses a block into a new list and
 * passes it to Replace, which shows that list before it frees the old one, while CompileMaps turns
 * the current list back into a block. The block goes back to the TileGrid pool at the next compile
 * or in the destructor, so a pointer given out by CompileMaps lasts only until then.
 */
#include "engine/windows/tmap_default_list_owner.h"

#include "engine/core/mem_manager.h"
#include "engine/render/tile_map.h"

TMapDefaultListOwner::TMapDefaultListOwner(TMap* window, std::unique_ptr<TileMap> prototype, uint32_t blockType)
    : window_(window), prototype_(std::move(prototype)), blockType_(blockType) {
    if (window_)
        window_->SetListOwner(this);
}

TMapDefaultListOwner::~TMapDefaultListOwner() {
    Replace(nullptr);
    if (window_ && window_->QueryListOwner() == this)
        window_->SetListOwner(nullptr);
    FreeBlock();
}

void TMapDefaultListOwner::FreeBlock() {
    if (block_)
        TileGrid::Pool().Free(&block_);
    blockSize_ = 0;
}

void TMapDefaultListOwner::Replace(TileMap* list) {
    // The window and its editor let go of the old maps before they are freed.
    if (window_) {
        window_->SetMapList(list);
        // Maps read from a block show the place the window was showing.
        window_->SetView(window_->QueryViewX(), window_->QueryViewY());
        if (TMapEditorLink* editor = window_->QueryEditor())
            editor->MapListChanged();
    }
    while (TileMap* map = list_) {
        map->RemoveFromList(&list_);
        delete map;
    }
    list_ = list;
}

int TMapDefaultListOwner::ReadMaps(const uint8_t* data, uint32_t size) {
    if (!data)
        return 0;
    if (!prototype_)
        return 1;
    TileMap* list = nullptr;
    uint32_t used = 0;
    // The new list is parsed in full before Replace runs, so a block that fails here leaves the
    // shown maps as they were.
    if (prototype_->ListFromBlock(data, size, &used, &list) != ERRORSTATUS_OK)
        return 1;
    Replace(list);
    return 0;
}

int TMapDefaultListOwner::CompileMaps(const uint8_t** data, uint32_t* size) {
    FreeBlock();
    if (!list_ || list_->ListToBlock(&block_, &blockSize_) != ERRORSTATUS_OK)
        return 1;
    *data = block_;
    *size = blockSize_;
    return 0;
}

Library* TMapDefaultListOwner::QueryLibrary() {
    return TileMapShared().library;
}
