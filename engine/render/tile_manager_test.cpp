/*
 * Checks tile books from loading to freeing, together with drawing, light, stipples and editing.
 * The tests build "TILE" blocks byte by byte, load them through a fixture that owns a library, a
 * palette manager and a tile manager, and compare canvas pixels with entries of the shade table.
 * Pixel values follow from tile number and position, so an expected index can be worked out by
 * hand. The fixture registers the palette set "Space" first, because blocks refer to their palette
 * by that name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/book_tag.h"
#include "engine/core/library.h"
#include "engine/core/little_endian.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/graphics/pixel_format.h"
#include "engine/render/tile_manager.h"
#include "tests/support/scoped_log.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites a little-endian field of a block in place.
// Kept out of line: inlined into vector copies, -O3 misjudges the destination size.
[[gnu::noinline]] void Patch(std::vector<uint8_t>* block, size_t at, uint32_t value, int bytes) {
    // Low byte first: value 31 over 4 bytes becomes 1F 00 00 00. There is no bounds check, so at +
    // bytes must stay within the block.
    for (int i = 0; i < bytes; ++i)
        (*block)[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(Bytes* b, uint16_t v) {
    b->push_back(uint8_t(v));
    b->push_back(uint8_t(v >> 8));
}
void Put32(Bytes* b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b->push_back(uint8_t(v >> (8 * i)));
}

// A "TILE" block of `count` tiles whose pixel i of tile t is (t * 16 + i) & 0xFF.
Bytes TileBlock(uint16_t count, uint16_t w, uint16_t h, const char* palette, const Bytes& tags) {
    // The fixed fields take 18 bytes: count at offset 4, palette flag at 6, data size at 10, width
    // at 14, height at 16. Pixels start at 18, followed by the optional 20-byte palette name, the
    // tag size and the tags. The damaged-block test patches and cuts by these offsets, so a change
    // of layout has to be carried over there.
    Bytes b;
    Put32(&b, 1);
    Put16(&b, count);
    Put32(&b, palette ? 1 : 0);
    Put32(&b, uint32_t(count) * w * h);
    Put16(&b, w);
    Put16(&b, h);
    for (uint32_t t = 0; t < count; ++t)
        for (uint32_t i = 0; i < uint32_t(w) * h; ++i)
            b.push_back(uint8_t(t * 16 + i));
    if (palette) {
        char name[20] = {};
        // Copying at most 19 characters leaves the last byte of the zeroed field as terminator.
        std::strncpy(name, palette, 19);
        b.insert(b.end(), name, name + 20);
    }
    // The tag size is written even when there are no tags, as a zero.
    Put32(&b, uint32_t(tags.size()));
    b.insert(b.end(), tags.begin(), tags.end());
    return b;
}

// Layout: a 16-bit tag count, then for each tag a 16-bit item number and a zero-terminated name.
// The tag {0, "a_b_1x1"} alone gives 2 + 2 + 8 = 12 bytes.
Bytes TagBlock(const std::vector<std::pair<uint16_t, std::string>>& tags) {
    Bytes b;
    Put16(&b, uint16_t(tags.size()));
    for (const auto& [item, name] : tags) {
        Put16(&b, item);
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
    }
    return b;
}

// Gives each index from 0 to 255 its own colour, as the top byte is 255 - i. Index 4 gives 28, 52
// and 251 from the low byte up, that is 0xFB341C.
uint32_t Colour(uint32_t i) {
    return (i * 7 & 0xFF) | (i * 13 & 0xFF) << 8 | (255 - i) << 16;
}

// Member order carries the lifetimes: the managers hold pointers to the library and the palette
// manager, so these are declared earlier and destroyed later. The constructor fills all 256
// colours and builds the shade tables before a test loads its first book.
class TileManagerTest : public ::testing::Test {
protected:
    TileManagerTest() {
        palettes_.CreatePaletteSet("Space", 256, &set_);
        Palette palette;
        for (uint32_t i = 0; i < 256; ++i)
            palette.SetRGB(i, uint8_t(Colour(i)), uint8_t(Colour(i) >> 8), uint8_t(Colour(i) >> 16), 0);
        palettes_.BuildShadeTables(&palette, set_);
    }

    // Returns 0xFFFF if the load does not set a slot. EXPECT_EQ lets the test run on after a
    // failure, so a test that would misuse such a slot has to check it.
    uint16_t Load(const Bytes& block, const char* name = "Book") {
        uint16_t slot = 0xFFFF;
        EXPECT_EQ(tiles_.LoadBook(name, block.data(), uint32_t(block.size()), &slot), ERRORSTATUS_OK);
        return slot;
    }
    // memcpy reads the two bytes without assuming that the row pointer is aligned for uint16_t.
    uint16_t Pixel16(const Canvas& c, int x, int y) const {
        uint16_t v;
        std::memcpy(&v, c.QueryLinePtr(y) + 2 * x, 2);
        return v;
    }
    uint32_t Pixel32(const Canvas& c, int x, int y) const {
        uint32_t v;
        std::memcpy(&v, c.QueryLinePtr(y) + 4 * x, 4);
        return v;
    }
    // The table holds 16 levels for each palette index, side by side. Index 6 at level 14 is entry
    // 6 * 16 + 14 = 110.
    uint16_t Shade(uint32_t index, uint32_t level) const { return palettes_.QueryShadeTable(set_)[index * 16 + level]; }

    testing_support::ScopedLog log_;
    Library library_;
    PaletteManager palettes_{&library_};
    uint16_t set_ = 0;
    TileManager tiles_{&library_, &palettes_};
};

// The block is 18 + 40 + 20 + 4 + 37 = 119 bytes, and saving has to give back every one of them.
// Comparing whole blocks also covers the palette name field and the tag size, which the separate
// queries do not show.
TEST_F(TileManagerTest, BlocksRoundTripByteExactWithPaletteNameAndTags) {
    const Bytes tags = TagBlock({{0, "space_stars_2x2"}, {4, "space_dust_1x1"}});
    const Bytes block = TileBlock(5, 4, 2, "Space", tags);
    const uint16_t book = Load(block, "Space01");
    EXPECT_EQ(tiles_.QueryItemCount(book), 5);
    EXPECT_EQ(tiles_.QueryTileWidth(book), 4);
    EXPECT_EQ(tiles_.QueryTileHeight(book), 2);
    EXPECT_STREQ(tiles_.QueryBookPaletteName(book), "Space");
    EXPECT_EQ(tiles_.QueryPaletteIndex(book), set_);
    EXPECT_EQ(tiles_.IsModified(book), 0);

    uint8_t* tagBlock = nullptr;
    uint32_t tagSize = 0;
    ASSERT_EQ(tiles_.RequestTagBlock(block.data(), uint32_t(block.size()), &tagBlock, &tagSize), ERRORSTATUS_OK);
    ASSERT_EQ(tagSize, tags.size());
    // Tags are attached under the book's name, not its slot, and this has to happen before the
    // save that is expected to contain them.
    tiles_.AttachBookTags("Space01", tagBlock, tagSize);
    tiles_.ReleaseTagBlock(&tagBlock);

    uint8_t* saved = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(tiles_.RequestSaveBlock(book, &saved, &size), ERRORSTATUS_OK);
    EXPECT_EQ(Bytes(saved, saved + size), block);
    tiles_.ReleaseSaveBlock(&saved);
}

// Covers the loads that lack something: no tiles, no palette name, an overlong book name, and a
// palette that the managers cannot find.
TEST_F(TileManagerTest, EmptyAndUnnamedBooksLoad) {
    const uint16_t empty = Load(TileBlock(0, 8, 8, nullptr, {}), "Empty");
    EXPECT_EQ(tiles_.QueryItemCount(empty), 0);
    EXPECT_EQ(tiles_.QueryDataSize(empty), 0u);
    const char* paletteName = tiles_.QueryBookPaletteName(empty);
    // Either a null pointer or an empty string is accepted as no palette name.
    EXPECT_TRUE(!paletteName || !*paletteName);
    // A name of 25 characters keeps 19.
    const uint16_t named = Load(TileBlock(1, 2, 2, nullptr, {}), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    char name[20];
    tiles_.QueryBookName(named, name);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRS");
    // A palette that cannot be had is logged; the book still loads.
    const uint16_t lost = Load(TileBlock(1, 2, 2, "Nowhere", {}), "Lost");
    EXPECT_TRUE(log_.Contains("Unable to load tile palette Nowhere"));
    EXPECT_EQ(tiles_.QueryPaletteIndex(lost), TileManager::kNoPalette);
}

TEST_F(TileManagerTest, DamagedBlocksAreRefusedWithALogLine) {
    // The intact block has 32 pixel bytes at 18, the palette name at 50, the tag size at 70 and 12
    // bytes of tags at 74.
    const Bytes good = TileBlock(2, 4, 4, "Space", TagBlock({{0, "a_b_1x1"}}));
    struct Case {
        const char* what;
        Bytes block;
    };
    std::vector<Case> cases;
    // One byte less than the 18 of the fixed fields.
    cases.push_back({"short header", Bytes(good.begin(), good.begin() + 17)});
    cases.push_back({"pixels cut off", Bytes(good.begin(), good.begin() + 30)});
    Bytes wrongSize = good;
    // Declares 31 bytes where 2 x 4 x 4 makes 32.
    Patch(&wrongSize, 10, 31, 4);
    cases.push_back({"data size against count x width x height", wrongSize});
    Bytes hugeCount = good;
    // 65535 tiles of 16 pixels would need 1,048,560 bytes, but the block still declares and holds
    // 32.
    Patch(&hugeCount, 4, 0xFFFF, 2);
    cases.push_back({"count without pixels", hugeCount});
    Bytes hugeSize = good;
    // Added to the 18 header bytes in 32 bits this wraps to 2, which would slip past a plain
    // end-of-block comparison.
    Patch(&hugeSize, 10, 0xFFFFFFF0, 4);
    cases.push_back({"wrapping data size", hugeSize});
    cases.push_back({"palette name cut off", Bytes(good.begin(), good.begin() + 18 + 32 + 10)});
    for (const Case& c : cases) {
        // Without the clear, a line logged for an earlier case would satisfy the check for this
        // one.
        log_.Clear();
        uint16_t slot = 0;
        EXPECT_EQ(tiles_.LoadBook("Bad", c.block.data(), uint32_t(c.block.size()), &slot), ERRORSTATUS_FAILED)
            << c.what;
        EXPECT_EQ(tiles_.QueryError(), TileManager::kErrorBadBlock) << c.what;
        EXPECT_TRUE(log_.Contains("Tile book Bad")) << c.what;
    }
    // Each refused load must have given its slot back.
    EXPECT_EQ(tiles_.QuerySlotsInUse(), 0);

    Bytes badTags = good;
    // Tag size of 500 with 12 bytes left in the block.
    Patch(&badTags, 18 + 32 + 20, 500, 4);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(tiles_.RequestTagBlock(badTags.data(), uint32_t(badTags.size()), &block, &size), ERRORSTATUS_FAILED);
    EXPECT_EQ(block, nullptr);
    // Sixty bytes end in the middle of the palette name, before the tag size can be read.
    EXPECT_EQ(tiles_.RequestTagBlock(good.data(), 60, &block, &size), ERRORSTATUS_FAILED);
}

// Checks the whole 16-bit canvas, so stray pixels outside the tile are caught as well. Level 14 is
// the full shade: the check on index 20 shows that it equals the palette colour itself.
TEST_F(TileManagerTest, TilesDrawThroughTheFullShadeAt16And32Bits) {
    const uint16_t book = Load(TileBlock(2, 4, 3, "Space", {}));
    Canvas c16(8, 6, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    c16.Clear(0);
    tiles_.SetCanvas(&c16);
    tiles_.DrawTile(1, 2, book, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 2 && y < 5;
            // Pixel i of tile 1 is 16 + i, so canvas (1, 3) expects 16 + 4 = 20. Outside the tile
            // the value is meaningless and is not used.
            const uint32_t index = 16 + (y - 2) * 4 + (x - 1);
            EXPECT_EQ(Pixel16(c16, x, y), inside ? Shade(index, 14) : 0) << x << "," << y;
        }
    EXPECT_EQ(Shade(20, 14), RGBToPixel16(Colour(20)));

    Canvas c32(8, 6, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    c32.Clear(0);
    tiles_.SetCanvas(&c32);
    tiles_.DrawTile(6, -1, book, 0); // cut at the right and the top
    // With the tile at y = -1 its row 0 is cut, so canvas row 0 shows tile row 1 and the first
    // pixel is 1 * 4 + 0 = 4. Canvas (7, 1) is row 2, column 1, hence 9.
    EXPECT_EQ(Pixel32(c32, 6, 0), Colour(4));
    EXPECT_EQ(Pixel32(c32, 7, 1), Colour(9));
    EXPECT_EQ(Pixel32(c32, 5, 0), 0u);
    EXPECT_EQ(Pixel32(c32, 6, 2), 0u);
}

TEST_F(TileManagerTest, ClippedFormsCutTheNamedSides) {
    const uint16_t book = Load(TileBlock(1, 4, 4, "Space", {}));
    Canvas canvas(8, 8, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.Clear(0);
    tiles_.SetCanvas(&canvas);
    // Rows 1-2 and columns 2-3 of the tile, drawn at (0, 0).
    tiles_.DrawTile16(0, 0, book, 0, 1, 1, 2, 0);
    // Row 1, column 2 of a tile 4 wide is 6; one step right and down is row 2, column 3, which is
    // 11.
    EXPECT_EQ(Pixel16(canvas, 0, 0), Shade(6, 14));
    EXPECT_EQ(Pixel16(canvas, 1, 1), Shade(11, 14));
    EXPECT_EQ(Pixel16(canvas, 2, 0), 0);
    EXPECT_EQ(Pixel16(canvas, 0, 2), 0);
    // Drawing past every edge writes nothing outside the canvas.
    tiles_.DrawTile16(-3, 6, book, 0);
    tiles_.DrawTile16(7, -3, book, 0, 0, 0, 0, 0);
    tiles_.DrawTile16(100, 100, book, 0);
    // At x = -3 the tile's column 3 lands on canvas column 0, giving index 3. At y = -3 its row 3
    // lands on canvas row 0, giving 3 * 4 = 12.
    EXPECT_EQ(Pixel16(canvas, 0, 6), Shade(3, 14));
    EXPECT_EQ(Pixel16(canvas, 7, 0), Shade(12, 14));
}

// kNoTile means an intended gap and must stay silent, while a tile past the end or an unknown book
// logs an assertion. The order matters: the log is checked for silence before the bad draws.
TEST_F(TileManagerTest, BadTilesAndNoTileDrawNothing) {
    const uint16_t book = Load(TileBlock(2, 4, 4, "Space", {}));
    Canvas canvas(8, 8, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.Clear(0);
    tiles_.SetCanvas(&canvas);
    tiles_.DrawTile(0, 0, book, TileManager::kNoTile);
    EXPECT_FALSE(log_.Contains("ASSERT"));
    // The book has tiles 0 and 1, so 2 is the first number out of range.
    tiles_.DrawTile(0, 0, book, 2);
    tiles_.DrawTile(0, 0, 77, 0);
    EXPECT_TRUE(log_.Contains("ASSERT"));
    tiles_.DrawTile16(0, 0, book, 9);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(Pixel16(canvas, x, y), 0);
}

TEST_F(TileManagerTest, WideAndTallTilesDrawWhole) {
    // Wider than 510 pixels and taller than 255 rows: counters must not wrap.
    uint16_t book = 0;
    ASSERT_EQ(tiles_.CreateBook("Wide", 1, 600, 300, &book), ERRORSTATUS_OK);
    // CreateBook leaves the book without a palette, so one has to be set before it can be drawn in
    // colour.
    ASSERT_EQ(tiles_.SetBookPaletteSet(book, "Space"), ERRORSTATUS_OK);
    std::vector<uint8_t> pixels(600 * 300, 9);
    ASSERT_EQ(tiles_.SetTile(pixels.data(), book, 0), ERRORSTATUS_OK);
    Canvas canvas(640, 320, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.Clear(0);
    tiles_.SetCanvas(&canvas);
    tiles_.DrawTile(0, 0, book, 0);
    // The last column and the last row must be drawn, and the pixels just beyond them must not.
    EXPECT_EQ(Pixel16(canvas, 599, 299), Shade(9, 14));
    EXPECT_EQ(Pixel16(canvas, 600, 299), 0);
    EXPECT_EQ(Pixel16(canvas, 599, 300), 0);
}

// One light pixel covers 8 canvas columns, so a 4-pixel-wide light canvas is enough for a tile of
// 16.
TEST_F(TileManagerTest, LitTilesTakeTheLevelOfTheLightCanvas) {
    const uint16_t book = Load(TileBlock(1, 16, 4, "Space", {}));
    Canvas canvas(16, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    Canvas light(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    light.Clear(0);
    // Column 1 of row 0 lights canvas x 8-15; the high bits are not part of the level.
    uint16_t level = 0xFF05;
    // Byte offset 2 is column 1, at two bytes a pixel. Of 0xFF05 the level taken is 5.
    std::memcpy(light.QueryLinePtr(0) + 2, &level, 2);
    tiles_.SetCanvas(&canvas);
    tiles_.DrawTileLit(0, 0, book, 0, &light);
    EXPECT_EQ(Pixel16(canvas, 0, 0), Shade(0, 0));
    EXPECT_EQ(Pixel16(canvas, 8, 0), Shade(8, 5));
    // Row 3, column 15 is index 3 * 16 + 15 = 63, still lit by light row 0.
    EXPECT_EQ(Pixel16(canvas, 15, 3), Shade((48 + 15) & 0xFF, 5));
}

// The stipple covers 32 x 16 pixels and colours those whose x + y is even: (31, 15) adds up to 46
// and is set, while (32, 0) and (0, 16) lie outside. The untouched pixels keep what the canvas
// held.
TEST_F(TileManagerTest, FillsAndTheStippleCheckerboard) {
    Canvas canvas(40, 20, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.Clear(0);
    tiles_.SetCanvas(&canvas);
    tiles_.FillStipple(0, 0, 0x1234);
    EXPECT_EQ(Pixel16(canvas, 0, 0), 0x1234);
    EXPECT_EQ(Pixel16(canvas, 1, 0), 0);
    EXPECT_EQ(Pixel16(canvas, 2, 0), 0x1234);
    EXPECT_EQ(Pixel16(canvas, 1, 1), 0x1234);
    EXPECT_EQ(Pixel16(canvas, 0, 1), 0);
    EXPECT_EQ(Pixel16(canvas, 31, 15), 0x1234);
    EXPECT_EQ(Pixel16(canvas, 32, 0), 0);
    EXPECT_EQ(Pixel16(canvas, 0, 16), 0);
    // A clipped stipple keeps the phase of the whole one: one column cut on the left.
    canvas.Clear(0);
    tiles_.FillStipple(0, 0, 0x1234, 0, 0, 1, 0);
    // Canvas x 0 now shows stipple column 1, which is odd and blank; x 1 shows column 2. Column 31
    // ends up at x 30, so x 31 lies past the end.
    EXPECT_EQ(Pixel16(canvas, 0, 0), 0);
    EXPECT_EQ(Pixel16(canvas, 1, 0), 0x1234);
    EXPECT_EQ(Pixel16(canvas, 30, 0), 0);
    EXPECT_EQ(Pixel16(canvas, 31, 0), 0);

    canvas.Clear(0);
    tiles_.FillSquare(30, 10, 0x4321);
    EXPECT_EQ(Pixel16(canvas, 39, 19), 0x4321);
    EXPECT_EQ(Pixel16(canvas, 29, 19), 0);
    Canvas c32(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth32);
    tiles_.SetCanvas(&c32);
    tiles_.FillSquare(-10, -10, RGBToPixel16(0xFF0000));
    // FillSquare takes a 16-bit colour on a 32-bit canvas too, so the expected value goes through
    // the same conversion there and back.
    EXPECT_EQ(Pixel32(c32, 3, 3), Pixel16ToRGB(RGBToPixel16(0xFF0000)));
}

// One book goes through the editing calls in turn, and each step relies on the pixels left by the
// one before. Steps cannot be reordered without working out the expected bytes again.
TEST_F(TileManagerTest, EditingBooks) {
    uint16_t book = 0;
    ASSERT_EQ(tiles_.CreateBook("Edit", 2, 2, 2, &book), ERRORSTATUS_OK);
    EXPECT_EQ(tiles_.IsModified(book), 1);
    const uint8_t a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
    tiles_.SetTile(a, book, 0);
    tiles_.SetTile(b, book, 1);
    // A move that ends at the last tile is allowed; the vacated tile is cleared.
    ASSERT_EQ(tiles_.MoveTiles(book, 0, 1, 1), ERRORSTATUS_OK);
    uint8_t* pixels = nullptr;
    uint32_t size = 0;
    tiles_.QueryTileAddress(&pixels, &size, book, 1);
    EXPECT_EQ(Bytes(pixels, pixels + 4), Bytes(a, a + 4));
    tiles_.QueryTileAddress(&pixels, &size, book, 0);
    EXPECT_EQ(Bytes(pixels, pixels + 4), Bytes(4, 0));
    int32_t free = -1;
    ASSERT_EQ(tiles_.FindFreeTile(book, &free), ERRORSTATUS_OK);
    EXPECT_EQ(free, 0);
    // Refused because 1 + 2 reaches past the 2 tiles of the book.
    EXPECT_EQ(tiles_.MoveTiles(book, 1, 0, 2), ERRORSTATUS_FAILED);
    EXPECT_EQ(tiles_.QueryError(), TileManager::kErrorTileRange);

    // Overlapping moves, both ways.
    ASSERT_EQ(tiles_.SetTileCount(book, 4), ERRORSTATUS_OK);
    // Each tile is filled with its number plus one, which keeps copied tiles distinct from cleared
    // ones.
    for (uint8_t t = 0; t < 4; ++t) {
        const uint8_t p[4] = {uint8_t(t + 1), uint8_t(t + 1), uint8_t(t + 1), uint8_t(t + 1)};
        tiles_.SetTile(p, book, t);
    }
    ASSERT_EQ(tiles_.MoveTiles(book, 0, 1, 3), ERRORSTATUS_OK);
    const uint8_t* data = tiles_.QueryTileData(book);
    EXPECT_EQ(Bytes(data, data + 16), (Bytes{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
    ASSERT_EQ(tiles_.MoveTiles(book, 1, 0, 3), ERRORSTATUS_OK);
    data = tiles_.QueryTileData(book);
    EXPECT_EQ(Bytes(data, data + 16), (Bytes{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0}));
    ASSERT_EQ(tiles_.FindFreeTile(book, &free), ERRORSTATUS_OK);
    EXPECT_EQ(free, 3);

    // Shrinking keeps tile 0 with its four ones, so no blank tile remains for the search below.
    ASSERT_EQ(tiles_.SetTileCount(book, 1), ERRORSTATUS_OK);
    EXPECT_EQ(tiles_.QueryDataSize(book), 4u);
    ASSERT_EQ(tiles_.FindFreeTile(book, &free), ERRORSTATUS_FAILED);
    EXPECT_EQ(tiles_.QueryError(), TileManager::kErrorNoFreeTile);
    EXPECT_EQ(tiles_.ClearTile(book, 0), ERRORSTATUS_OK);
    EXPECT_EQ(tiles_.ClearTile(book, 1), ERRORSTATUS_FAILED);
    EXPECT_EQ(tiles_.SetTileSize(55, 2, 2), ERRORSTATUS_FAILED);
    EXPECT_EQ(tiles_.QueryError(), TileManager::kErrorBadBook);

    // Grabbing copies rows of an 8-bit canvas, and refuses a rectangle off its edge.
    Canvas grab(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            grab.QueryLinePtr(y)[x] = uint8_t(y * 4 + x);
    tiles_.SetGrabCanvas(&grab);
    ASSERT_EQ(tiles_.GrabTile(book, 0, 1, 2), ERRORSTATUS_OK);
    data = tiles_.QueryTileData(book);
    // Canvas (1, 2) holds 2 * 4 + 1 = 9; the next row starts at 13.
    EXPECT_EQ(Bytes(data, data + 4), (Bytes{9, 10, 13, 14}));
    // A 2 x 2 tile at (3, 3) would reach column 5 of a canvas 4 wide.
    EXPECT_EQ(tiles_.GrabTile(book, 0, 3, 3), ERRORSTATUS_FAILED);
    EXPECT_EQ(tiles_.GrabTile(book, TileManager::kNoTile, 0, 0), ERRORSTATUS_FAILED);
}

// Books of tiles without pixels (0 × 0 or 0 × n) hold no data at all: moving their tiles moves
// nothing and is no error.
TEST_F(TileManagerTest, BooksOfEmptyTilesEditWithoutTouchingData) {
    struct Case {
        // Zero in both sides, in the width alone and in the height alone: each makes tileBytes 0
        // while the book still counts 4 tiles.
        uint16_t w, h;
    } cases[] = {{0, 0}, {0, 5}, {7, 0}};
    for (const Case& c : cases) {
        const uint16_t book = Load(TileBlock(4, c.w, c.h, nullptr, {}), "Empty");
        ASSERT_NE(book, 0xFFFF);
        EXPECT_EQ(tiles_.QueryDataSize(book), 0u);
        EXPECT_EQ(tiles_.MoveTiles(book, 0, 2, 2), ERRORSTATUS_OK) << c.w << "x" << c.h;
        EXPECT_EQ(tiles_.MoveTiles(book, 1, 0, 3), ERRORSTATUS_OK);
        // 2 + 3 exceeds 4 tiles, and MoveTiles tests the range before it returns early for empty
        // tiles.
        EXPECT_EQ(tiles_.MoveTiles(book, 1, 2, 3), ERRORSTATUS_FAILED) << "the range is still checked";
        // A tile without pixels has no address to write to.
        const uint8_t pixels[1] = {9};
        EXPECT_EQ(tiles_.SetTile(pixels, book, 3), ERRORSTATUS_FAILED);
        EXPECT_EQ(tiles_.ClearTile(book, 0), ERRORSTATUS_FAILED);
        tiles_.FreeBook(book);
    }
}

// Two tiles of 16 pixels account for the 32 bytes. Releasing and then freeing must undo all three
// effects of a load: memory, palette reference and slot. The reference count is compared with its
// value before the load, since the fixture may already hold some.
TEST_F(TileManagerTest, FreedBooksGiveBackTheirSlotAndPaletteReference) {
    const uint32_t before = palettes_.QueryReferenceCount(set_);
    const uint16_t book = Load(TileBlock(2, 4, 4, "Space", {}));
    EXPECT_EQ(palettes_.QueryReferenceCount(set_), before + 1);
    EXPECT_EQ(tiles_.QueryMemoryUsed(), 32u);
    tiles_.ReleaseBook(book, 0);
    tiles_.FreeReleasedBooks();
    EXPECT_EQ(tiles_.QueryMemoryUsed(), 0u);
    EXPECT_EQ(palettes_.QueryReferenceCount(set_), before);
    EXPECT_EQ(tiles_.QueryBookState(book), DataManager::kStateFree);
}

} // namespace
