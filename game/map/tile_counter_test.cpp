#include "game/map/tile_counter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/graphics/canvas.h"
#include "engine/render/tile_map_test_support.h"
#include "engine/sprites/sprite_compressor.h"
#include "engine/sprites/sprite_manager.h"
#include "game/map/ov_tile_map.h"

namespace {

TEST(TileCounterTest, APatternOfTilesIsCountedAndWrittenColumnByColumn) {
    tile_map_test::Module module({{0, "space_Stars_2x3"}});
    OVTileMap map;
    map.SetSquarePixelSize(64, 64);
    map.NewMap(4, 4);
    map.AddTileBook("Gfx\\Terrain.tiles", 1);
    TileBrush* brush = map.SelectBrush("Stars");
    ASSERT_NE(brush, nullptr);
    ASSERT_EQ(brush->QueryPatternWidth(), 2);
    ASSERT_EQ(brush->QueryPatternHeight(), 3);
    const TileCounter count = BrushTileCounter(TileMapShared().tileManager, nullptr, brush, 64, 64);
    uint32_t other = 0, white = 0, black = 0;
    ASSERT_TRUE(count(1, 2, &other, &white, &black));
    // The 32 x 32 tile covers a quarter of the square and leaves the rest empty.
    EXPECT_EQ(white, 1024u);
    EXPECT_EQ(black, 3072u);
    EXPECT_EQ(other, 0u);

    ASSERT_EQ(WriteTileMapInfo("Stars", 2, 3, count), 0);
    std::filesystem::path p;
    ASSERT_TRUE(platform::GameFiles().Resolve("Gfx\\Stars.ptb", p));
    std::ifstream in(p);
    std::string line, lines;
    while (std::getline(in, line))
        lines += line + ";";
    EXPECT_EQ(lines, "0,0,0,1024,3072;0,1,0,1024,3072;0,2,0,1024,3072;1,0,0,1024,3072;1,1,0,1024,3072;"
                     "1,2,0,1024,3072;");
    // Partly drawn squares keep their codes.
    const uint32_t before = map.QuerySquare(1, 1)[0];
    ReadTileMapInfo(&map, "Stars");
    EXPECT_EQ(map.QuerySquare(1, 1)[0], before);
    EXPECT_FALSE(BrushTileCounter(nullptr, nullptr, brush, 64, 64)(0, 0, &other, &white, &black));
}

// A sprite brush's frame is drawn by the sprite manager: its clear pixels count as empty, its
// solid ones as covered and the half-clear ones as neither.
TEST(TileCounterTest, ASpriteBrushsFramesAreCountedThroughTheSpriteManager) {
    tile_map_test::Module module({{0, "space_Stars_2x3"}});
    SpriteManager* sprites = TileMapShared().spriteManager;
    Canvas source(64, 64, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    source.Clear(0x40C0FF);
    // Left half solid, the top of the right half half-clear, the rest clear.
    std::vector<uint8_t> alpha(64 * 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            alpha[size_t(y) * 64 + size_t(x)] = x < 32 ? 255 : y < 32 ? 128 : 0;
    uint16_t book = 0;
    ASSERT_EQ(sprites->CreateBook("Glows", 1, &book), ERRORSTATUS_OK);
    sprites->SetSourceCanvas(&source, nullptr);
    namespace sc = sprite_compressor;
    ASSERT_EQ(sprites->CompressSprite16(book, 0, 0, 0, 64, 64, 0, 0, alpha.data(), 0, 64,
                                        sc::kFlagType9 | sc::kFlagNoHighlight | sc::kFlagAlphaRuns | sc::kFlagNoTrim),
              ERRORSTATUS_OK);
    sprites->ClearSourceCanvas();
    TileBrush brush;
    brush.flags = TileBrush::kSprite | TileBrush::kStamp;
    brush.book = int16_t(book);
    brush.firstSlot = 0;
    uint32_t other = 0, white = 0, black = 0;
    ASSERT_TRUE(BrushTileCounter(nullptr, sprites, &brush, 64, 64)(0, 0, &other, &white, &black));
    EXPECT_EQ(white, 2048u);
    EXPECT_EQ(other, 1024u);
    EXPECT_EQ(black, 1024u);
    // The tile manager cannot draw it.
    EXPECT_FALSE(BrushTileCounter(TileMapShared().tileManager, nullptr, &brush, 64, 64)(0, 0, &other, &white, &black));
}

} // namespace
