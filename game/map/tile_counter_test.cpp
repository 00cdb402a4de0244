#include "game/map/tile_counter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/render/tile_map_test_support.h"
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
    const TileCounter count = BrushTileCounter(TileMapShared().tileManager, brush, 64, 64);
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
    EXPECT_FALSE(BrushTileCounter(nullptr, brush, 64, 64)(0, 0, &other, &white, &black));
}

} // namespace
