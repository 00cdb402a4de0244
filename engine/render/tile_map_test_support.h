#pragma once
// A concrete map for tests, the shared managers made for a test's game folder, and a tile book
// with terrain tags written into that folder as "Gfx\Terrain.tiles".
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/library.h"
#include "engine/core/little_endian.h"
#include "engine/core/name_hash.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/render/gfx_manager.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_manager.h"
#include "engine/render/tile_map.h"
#include "engine/sprites/sprite_compressor.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace tile_map_test {

class TestMap : public TileMap {
public:
    ~TestMap() override { FreeMap(); }
    TileMap* CreateNew() override { return new TestMap; }
    void AddObjectsToDisplayList(int32_t firstColumn, int32_t firstRow, int32_t columns, int32_t rows) override {
        objectRange[0] = firstColumn;
        objectRange[1] = firstRow;
        objectRange[2] = columns;
        objectRange[3] = rows;
        if (objectBook != 0xFFFF) {
            const uint16_t books[4] = {objectBook, 0xFFFF, 0xFFFF, 0xFFFF};
            const uint16_t slots[4] = {0, 0, 0, 0};
            QueryGfxManager()->AddDrawRequest(1, objectX, objectY, books, slots, 1, nullptr, 0, 0, 0, nullptr, nullptr,
                                              nullptr);
        }
    }
    void UpdateVisibleObjects() override {}
    void AddBrush(TileBrush* brush) { brush->AddToList(&brushes_); }

    int32_t objectRange[4] = {-1, -1, -1, -1};
    // One object put into the display list while the map draws: a sprite at a map pixel.
    uint16_t objectBook = 0xFFFF;
    int32_t objectX = 0, objectY = 0;
};

// A book "Buoys" of one 12 × 12 sprite, white with a blue (0x2080FF) middle, made the map's
// sprite brush "BUOY" and selected; the brush.
inline TileBrush* AddBuoyBrush(TestMap* map, uint16_t* bookOut) {
    SpriteManager* sprites = TileMapShared().spriteManager;
    Canvas source(12, 12, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    source.Clear(0xFFFFFF);
    source.SetRGBColor(0x2080FF);
    source.FillRect(3, 3, 8, 8);
    std::vector<uint8_t> mask(144, 255);
    uint16_t book = 0;
    sprites->CreateBook("Buoys", 1, &book);
    sprites->SetSourceCanvas(&source, nullptr);
    sprites->CompressSprite16(book, 0, 0, 0, 12, 12, 0, 0, mask.data(), 0xF81F, 12,
                              sprite_compressor::kFlagType8 | sprite_compressor::kFlagNoHighlight);
    sprites->ClearSourceCanvas();
    auto* buoy = new TileBrush;
    std::strcpy(buoy->name, "BUOY");
    buoy->nameHash = NameHash("BUOY");
    buoy->flags = TileBrush::kSprite;
    buoy->book = int16_t(book);
    buoy->firstSlot = 0;
    map->AddBrush(buoy);
    map->SelectBrush("buoy");
    if (bookOut)
        *bookOut = book;
    return buoy;
}

inline void Put16(std::vector<uint8_t>* b, uint16_t v) {
    b->push_back(uint8_t(v));
    b->push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>* b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b->push_back(uint8_t(v >> (8 * i)));
}

// count w × h tiles; tile t is filled with colour index 16 + t and has a border of index 1.
inline std::vector<uint8_t> TerrainBlock(uint16_t count, uint16_t w, uint16_t h,
                                         const std::vector<std::pair<uint16_t, std::string>>& tags) {
    std::vector<uint8_t> b;
    Put32(&b, 1);
    Put16(&b, count);
    Put32(&b, 1);
    Put32(&b, uint32_t(count) * w * h);
    Put16(&b, w);
    Put16(&b, h);
    for (uint32_t t = 0; t < count; ++t)
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                b.push_back(x == 0 || y == 0 ? 1 : uint8_t(16 + t));
    char name[20] = "Space";
    b.insert(b.end(), name, name + 20);
    std::vector<uint8_t> tagBlock;
    Put16(&tagBlock, uint16_t(tags.size()));
    for (const auto& [item, tag] : tags) {
        Put16(&tagBlock, item);
        tagBlock.insert(tagBlock.end(), tag.begin(), tag.end());
        tagBlock.push_back(0);
    }
    Put32(&b, uint32_t(tagBlock.size()));
    b.insert(b.end(), tagBlock.begin(), tagBlock.end());
    return b;
}

// The shared managers on a fresh game folder holding "Gfx\Terrain.tiles" and a palette set.
class Module {
public:
    explicit Module(const std::vector<std::pair<uint16_t, std::string>>& tags, uint16_t tiles = 16)
        : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        TileMapStartup();
        TileMapModule& m = TileMapShared();
        m.paletteManager->CreatePaletteSet("Space", 256, &set_);
        Palette palette;
        for (uint32_t i = 0; i < 256; ++i)
            palette.SetRGB(i, uint8_t(i * 5), uint8_t(255 - i), uint8_t(i * 3), 0);
        m.paletteManager->BuildShadeTables(&palette, set_);
        const std::vector<uint8_t> block = TerrainBlock(tiles, 32, 32, tags);
        uint32_t stored = 0;
        std::filesystem::create_directories(dir_.Path() / "Gfx");
        m.library->AddLibrary("Gfx\\Terrain.tiles", "Terrain", TileManager::kBlockType, block.data(),
                              uint32_t(block.size()), &stored, Library::kCreate | Library::kReplace);
    }
    ~Module() {
        TileMapShutdown();
        platform::GameFiles().SetRoot(previous_);
    }
    uint16_t Set() const { return set_; }

private:
    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    uint16_t set_ = 0;
};

} // namespace tile_map_test
