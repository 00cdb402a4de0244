#pragma once
// The list owner of a map window whose maps nothing else owns (the map editor's own screen, its
// tests): it owns the shown list, compiles it into a map-list block and reads such a block back,
// making the maps with the prototype's CreateNew.
#include <cstdint>
#include <memory>

#include "engine/windows/tmap.h"

class TileMap;

class TMapDefaultListOwner : public TMapListOwner {
public:
    // The owner becomes the window's list owner.
    TMapDefaultListOwner(TMap* window, std::unique_ptr<TileMap> prototype, uint32_t blockType);
    ~TMapDefaultListOwner() override;
    TMapDefaultListOwner(const TMapDefaultListOwner&) = delete;
    TMapDefaultListOwner& operator=(const TMapDefaultListOwner&) = delete;

    // Frees the list shown so far and shows this one, which the owner owns from now on.
    void Replace(TileMap* list);
    TileMap* QueryList() const { return list_; }

    void EndEdit() override {}
    int ReadMaps(const uint8_t* data, uint32_t size) override;
    int QueryFocusPosition(float*, float*) override { return 0; }
    // The block stays the owner's until the next compile or its end.
    int CompileMaps(const uint8_t** data, uint32_t* size) override;
    uint32_t QueryBlockType() override { return blockType_; }
    Library* QueryLibrary() override;

private:
    void FreeBlock();

    TMap* window_;
    std::unique_ptr<TileMap> prototype_;
    uint32_t blockType_;
    TileMap* list_ = nullptr;
    uint8_t* block_ = nullptr;
    uint32_t blockSize_ = 0;
};
