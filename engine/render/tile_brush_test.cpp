/*
 * Checks how tag names become brushes, how pattern variants repeat and which codes painting leaves
 * in a map. The first two tests work on brushes without a map; the others share a fixture whose
 * book has four tags. In those, indexes follow the order in which brushes are first selected, so
 * moving a SelectBrush call changes the expected numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/book_tag.h"
#include "engine/core/name_hash.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map_test_support.h"
#include "tests/support/scoped_log.h"

namespace {

using tile_map_test::Module;
using tile_map_test::TestMap;

// Builds a tag list from pairs of item and name. The caller frees it with DeleteList.
BookTag* Tags(const std::vector<std::pair<uint16_t, std::string>>& tags) {
    BookTag* list = nullptr;
    for (const auto& [item, name] : tags)
        BookTag::SetTag(&list, name.c_str(), item);
    return list;
}

// Reads one set of tags twice, as a tile book and as a sprite book. In CSV12x3x1 the V takes the
// 12, and the x left after it is an unknown letter, so the C and S before it are lost too.
TEST(TileBrushTest, TagNamesGiveTheBrushesTheyDescribe) {
    testing_support::ScopedLog log;
    BookTag* tags = Tags({{0, "land_grass_B2x2"},
                          {4, "land_grass_to_sand_1x1"},
                          {5, "land_dust_Q"},
                          {6, "land_plain"},
                          {7, "sea_wave_CSV12x3x1"},
                          {8, "sea_reef_V7S"},
                          {9, "land_a_b_c"},
                          {10, "land_rock_B"}});
    TileBrush* list = nullptr;
    TileBrush::ParseTileBrushes(&list, tags, "Terrain");
    struct Expected {
        const char* name;
        const char* group;
        uint16_t flags, w, h, first, variant;
    } expected[] = {
        {"grass", "land", TileBrush::kSetMarks, 2, 2, 0, 0},
        {"grass_to_sand", "land", TileBrush::kEdger, 1, 1, 4, 0},
        {"dust", "land", 0, 1, 1, 5, 0}, // Q stops the parse: nothing applied
        {"wave", "sea", 0, 1, 1, 7, 0},  // "x1" after the size is no option
        {"reef", "sea", TileBrush::kVariantNumber | TileBrush::kStamp, 1, 1, 8, 7},
        {"rock", "land", TileBrush::kSetMarks, 1, 1, 10, 0}, // no size: one square
    };
    // Walks the list and the table together, so the brushes must come in tag order with nothing
    // between them for the two tags that make none.
    TileBrush* brush = list;
    for (const Expected& e : expected) {
        ASSERT_NE(brush, nullptr) << e.name;
        EXPECT_STREQ(brush->QueryName(), e.name);
        EXPECT_STREQ(brush->QueryGroup(), e.group);
        EXPECT_EQ(brush->flags, e.flags) << e.name;
        EXPECT_EQ(brush->QueryPatternWidth(), e.w) << e.name;
        EXPECT_EQ(brush->QueryPatternHeight(), e.h) << e.name;
        EXPECT_EQ(brush->firstSlot, e.first) << e.name;
        EXPECT_EQ(brush->variantOption, e.variant) << e.name;
        EXPECT_STREQ(brush->bookName, "Terrain");
        brush = brush->QueryNext();
    }
    EXPECT_EQ(brush, nullptr); // "land_plain" makes no tile brush
    EXPECT_TRUE(log.Contains("Don't know how to parse tile brush name: land_a_b_c"));
    // Capitals find the lower-case name because both the hash and the comparison ignore case.
    EXPECT_EQ(TileBrush::FindBrushByName(list, "GRASS_TO_SAND"), list->QueryNext());

    // In a sprite book two pieces make a sprite brush.
    TileBrush* sprites = nullptr;
    TileBrush::ParseSpriteBrushes(&sprites, tags, "Ships");
    TileBrush* plain = TileBrush::FindBrushByName(sprites, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->flags, TileBrush::kSprite);
    // The sprite flag set before parsing must survive the options.
    EXPECT_EQ(TileBrush::FindBrushByName(sprites, "grass")->flags, TileBrush::kSprite | TileBrush::kSetMarks);
    sprites->DeleteList();
    list->DeleteList();
    tags->DeleteList();
}

// The expected values are column + 4 * row in a 4 by 2 pattern.
TEST(TileBrushTest, PatternVariants) {
    TileBrush brush;
    brush.patternWidth = 4;
    brush.patternHeight = 2;
    EXPECT_EQ(brush.PatternVariant(1, 0), 0u);
    // One square left of the first column wraps round to the last, 3.
    EXPECT_EQ(brush.PatternVariant(0, 0), 3u);
    EXPECT_EQ(brush.PatternVariant(2, 1), 5u);
    // x gives -3 - 1 = -4, which is column 0, and y = -1 is row 1, so the result is 4.
    EXPECT_EQ(brush.PatternVariant(-3, -1), 4u);
    brush.flags = TileBrush::kStaggered;
    // Row 2 lies in band 1, which shifts by half of 4: column 2, row 0.
    EXPECT_EQ(brush.PatternVariant(1, 2), 2u);
    EXPECT_EQ(brush.PatternVariant(1, 0), 0u);
    brush.flags = TileBrush::kStamp;
    EXPECT_EQ(brush.PatternVariant(3, 1), 0u);
    brush.flags = TileBrush::kEdger;
    EXPECT_EQ(brush.PatternVariant(3, 1), 0u);
    // A pattern of no size paints its first tile instead of dividing by zero.
    brush.flags = 0;
    brush.patternWidth = 0;
    brush.patternHeight = 0;
    EXPECT_EQ(brush.PatternVariant(5, 5), 0u);
}

// A 6 by 4 map with one tile book: two plain terrains, the edger between them and a stamp two
// squares wide. Members are built in the order declared and destroyed in reverse, so the map goes
// before the module and the log lasts longest.
class TileMapBrushTest : public ::testing::Test {
protected:
    TileMapBrushTest()
        : module_(
              {{0, "land_grass_B2x2"}, {4, "land_sand_4x2"}, {12, "land_grass_to_sand_1x1"}, {13, "land_moss_S2x1"}}) {
        map_.NewMap(6, 4);
        map_.AddTileBook("Gfx\\Terrain.tiles", 1);
    }
    testing_support::ScopedLog log_;
    Module module_;
    TestMap map_;
};

TEST_F(TileMapBrushTest, BooksRegisterBrushesAndUseGivesIndexes) {
    ASSERT_NE(map_.FindBrush("grass"), nullptr);
    TileBrush* edger = map_.SelectBrush("grass_to_sand");
    ASSERT_NE(edger, nullptr);
    // Selected first, the edger takes index 0 ahead of the terrains it joins.
    EXPECT_EQ(edger->QueryIndex(), 0);
    EXPECT_EQ(edger->fromTerrain, -1); // the terrains are not in use yet
    TileBrush* grass = map_.SelectBrush("Grass");
    TileBrush* sand = map_.SelectBrush("sand");
    EXPECT_EQ(grass->QueryIndex(), 1);
    EXPECT_EQ(sand->QueryIndex(), 2);
    // Selecting the edger again keeps its index and fills in its terrains, which have indexes by
    // now.
    EXPECT_EQ(map_.SelectBrush("grass_to_sand"), edger);
    EXPECT_EQ(edger->fromTerrain, 1);
    EXPECT_EQ(edger->toTerrain, 2);
    EXPECT_EQ(map_.QueryBrush(2), sand);
    // Selecting a brush also requests its book.
    EXPECT_GE(sand->book, 0);
    EXPECT_EQ(map_.SelectBrush("nothing"), nullptr);
    ASSERT_NE(map_.QueryBookList(), nullptr);
}

// The order of selection gives grass index 0, sand 1 and, further down, moss 2.
TEST_F(TileMapBrushTest, PaintingWritesSquareCodes) {
    TileBrush* grass = map_.SelectBrush("grass");
    TileBrush* sand = map_.SelectBrush("sand");
    *map_.QuerySquare(1, 1) = TileMap::kHidden | TileMap::kOpaque | 0x12345;
    grass->Paint(&map_, 1, 1, 0);
    // Grass: kind 2, pattern variant of (1, 1) in 2 × 2 = 2, the mark bits, the top bits kept.
    EXPECT_EQ(*map_.QuerySquare(1, 1), 0xC0000000u | (2u << 27) | TileBrush::kMarkBits | (2u << 11) | 0u);
    // The same terrain again with skipSame leaves the square, marks and all.
    *map_.QuerySquare(1, 1) &= ~TileBrush::kMarkBits;
    const uint32_t before = *map_.QuerySquare(1, 1);
    grass->Paint(&map_, 1, 1, 1);
    EXPECT_EQ(*map_.QuerySquare(1, 1), before);
    // In sand's pattern of width 4, x = 0 falls in column 3, hence variant 3.
    sand->Paint(&map_, 0, 0, 1);
    EXPECT_EQ(*map_.QuerySquare(0, 0), (2u << 27) | (3u << 11) | 1u);
    // A stamp lays the whole pattern at once, one variant per square; off the map nothing.
    TileBrush* moss = map_.SelectBrush("moss");
    // The stamp just fits, as column 5 is the last of the map.
    moss->Paint(&map_, 4, 3, 0);
    EXPECT_EQ(*map_.QuerySquare(4, 3), (2u << 27) | (0u << 11) | 2u);
    EXPECT_EQ(*map_.QuerySquare(5, 3), (2u << 27) | (1u << 11) | 2u);
    // Here the second square would be column 6; it is dropped while the first is still written.
    moss->Paint(&map_, 5, 3, 0);
    moss->PaintSquare(&map_, 6, 0, 0, 0);
    // A variant too large for its bits never reaches the kind or the top bits.
    moss->PaintSquare(&map_, 2, 2, 0, 0xFFFFFFFF);
    // The mask keeps the kind and the top two bits, where the oversized variant must leave no
    // trace.
    EXPECT_EQ(*map_.QuerySquare(2, 2) & 0xF8000000u, 2u << 27);
}

TEST_F(TileMapBrushTest, IndexesStopAt0x7FE) {
    // 2047 brushes take indexes 0 to 0x7FE; the next one is refused rather than given 0x7FF.
    for (int i = 0; i < 2048; ++i) {
        auto* brush = new TileBrush;
        std::snprintf(brush->name, sizeof(brush->name), "T%d", i);
        // No parser fills in the hash for these brushes. The plain NameHash matches the upper-case
        // hash of the lookup because the names have no lower-case letters.
        brush->nameHash = NameHash(brush->name);
        map_.AddBrush(brush);
    }
    TileBrush* last = nullptr;
    int given = 0;
    for (TileBrush* b = map_.QueryBrushList(); b; b = b->QueryNext()) {
        // The book's own brushes are passed over so that they take none of the indexes.
        if (b->name[0] != 'T')
            continue;
        last = b;
        if (map_.SelectBrush(b->name))
            ++given;
    }
    EXPECT_EQ(given, 2047);
    // The refused brush is the last one tried, and it must be left without an index.
    EXPECT_EQ(last->QueryIndex(), TileBrush::kNoIndex);
    EXPECT_TRUE(log_.Contains("Max number of terrains in map reached."));
}

} // namespace
