/*
 * Checks a tile map's square storage, view, opaque and hidden marks, outline rules and saved
 * blocks by building small maps and reading single cells back. Most tests share a fixture that
 * sets up the module with a grass and a sand brush and captures the log, so a refusal can be
 * checked by its message as well as its status. The block tests save a map to bytes, patch fields
 * at known offsets and load the result into another map, which must either match or stay empty.
 * The expected numbers are worked out by hand from the map sizes, so a change to the block layout
 * or the clamping rules has to be carried over here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map_test_support.h"
#include "engine/render/tm_book_list.h"
#include "engine/render/tm_outline_list.h"
#include "tests/support/scoped_log.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tile_map_test::Module;
using tile_map_test::TestMap;

// Overwrites a little-endian field of a block in place.
// Kept out of line: inlined into vector copies, -O3 misjudges the destination size.
[[gnu::noinline]] void Patch(std::vector<uint8_t>* block, size_t at, uint32_t value, int bytes) {
    // Writes the low byte first, so 0x10001 over 4 bytes becomes 01 00 01 00. Nothing checks the
    // range: at + bytes must lie within the block.
    for (int i = 0; i < bytes; ++i)
        (*block)[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Saves the map and returns a copy of the bytes. The buffer comes from the grid's pool, so it goes
// back there once the copy is made.
Bytes Block(TileMap& map) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(map.ToBlock(&data, &size), ERRORSTATUS_OK);
    Bytes bytes(data, data + size);
    TileGrid::Pool().Free(&data);
    return bytes;
}

class TileMapTest : public ::testing::Test {
protected:
    // Declared ahead of the module, so the log is captured while the module is set up and until it
    // is gone.
    testing_support::ScopedLog log_;
    Module module_{{{0, "land_grass_B2x2"}, {4, "land_sand_4x2"}}};
};

// Uses no fixture because the fixture brings a module of its own. The reference is kept across the
// shutdown to see that the shared pointers are cleared and not just their objects deleted.
TEST(TileMapModuleTest, StartupMakesTheSharedObjectsAndShutdownDeletesThem) {
    TileMapStartup();
    const TileMapModule& m = TileMapShared();
    EXPECT_TRUE(m.library && m.paletteManager && m.spriteManager && m.tileManager && m.modelManager);
    EXPECT_EQ(m.tileManager->QueryBlockType(), TileManager::kBlockType);
    TileMapShutdown();
    EXPECT_FALSE(m.library || m.paletteManager || m.spriteManager || m.tileManager || m.modelManager);
}

TEST_F(TileMapTest, FillResizeAndBounds) {
    TestMap map;
    map.SetDefaultCodes(0xD, 0x5);
    ASSERT_EQ(map.NewMap(3, 2), ERRORSTATUS_OK);
    map.FillMap(nullptr, 1);
    // The fill alternates the two default codes: squares with x + y odd take the first (0xD), even
    // ones the second (5).
    const uint32_t expected[2][3] = {{5, 0xD, 5}, {0xD, 5, 0xD}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(*map.QuerySquare(x, y), expected[y][x]);
    EXPECT_EQ(map.QuerySquare(-1, 0), nullptr);
    EXPECT_EQ(map.QuerySquare(3, 0), nullptr);
    map.SetSquarePixelSize(64, 64);
    // One pixel left of the map gives column 0, not -1.
    EXPECT_EQ(map.PixelToColumn(-1), 0);
    int32_t x = 3, y = -4;
    map.ClampToMap(&x, &y); // a square of the map, never the width itself
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0);

    TestMap cells;
    cells.SetCellsPerSquare(2, 0);
    cells.SetDefaultCodes(7, 7);
    ASSERT_EQ(cells.NewMap(4, 4), ERRORSTATUS_OK);
    // Each second cell holds its own position, j * 4 + i + 100, so a cell that moved in the resize
    // shows up by its value.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            cells.SetCell(i, j, 1, uint32_t(j * 4 + i + 100));
    // Narrower and taller at once: the row length changes, so surviving rows must be copied one by
    // one. Cell (1, 3) keeps 3 * 4 + 1 + 100 = 113, and the new row 5 starts with the default code
    // 7 in cell 0 and 0 in cell 1.
    ASSERT_EQ(cells.ResizeMap(2, 6), ERRORSTATUS_OK);
    EXPECT_EQ(cells.QueryCell(1, 3, 1), 113u);
    EXPECT_EQ(cells.QueryCell(0, 2, 1), 108u);
    EXPECT_EQ(cells.QueryCell(1, 5, 1), 0u);
    EXPECT_EQ(cells.QueryCell(1, 5, 0), 7u);
    EXPECT_EQ(cells.QueryBaseWidth(), 4);
    // A size the map cannot allocate is refused and keeps the map as it was.
    ASSERT_EQ(cells.ResizeMap(9999, 9999 * 9), ERRORSTATUS_FAILED);
    // About 900 million squares of two 4-byte cells come to some 7.2 GB, more than a 32-bit size
    // can express.
    EXPECT_TRUE(log_.Contains("Memory allocation error in TileMap::ResizeMap"));
    EXPECT_EQ(cells.QueryWidth(), 2);
    EXPECT_EQ(cells.QueryHeight(), 6);
    EXPECT_EQ(cells.QueryCell(1, 3, 1), 113u);
    EXPECT_EQ(cells.QueryCell(1, 5, 0), 7u);
    // The first number is the mask of bits to clear, the second the bits to set: 100 is 0x64,
    // which becomes 0x04 and then 0x0E.
    cells.SetCell(0, 0, 1, 0xF0, 0x0A);
    EXPECT_EQ(cells.QueryCell(0, 0, 1), (100u & ~0xF0u) | 0x0A);
    // No columns means no squares: the map is 0 × 0, not 0 × a billion rows to walk.
    ASSERT_EQ(cells.NewMap(0, 1000000000), ERRORSTATUS_OK);
    EXPECT_EQ(cells.QueryHeight(), 0);
}

// Like the game's maps: emptying the map fills its squares before they are freed.
class FillingMap : public TestMap {
public:
    // The destructor calls FreeMap itself because a virtual call from the base destructor would no
    // longer reach this override.
    ~FillingMap() override { FreeMap(); }
    void FreeMap() override {
        // FreeMap can run more than once on a map, so an already empty one must not be filled.
        if (squares_)
            FillMap(nullptr, 0);
        TileMap::FreeMap();
    }
};

TEST_F(TileMapTest, ANewCellCountDropsTheSquaresLaidOutForTheOldOne) {
    FillingMap map;
    map.SetDefaultCodes(9, 9);
    ASSERT_EQ(map.NewMap(6, 6), ERRORSTATUS_OK);
    map.SetCellsPerSquare(1, 0); // the same count keeps the squares
    ASSERT_NE(map.QuerySquare(5, 5), nullptr);

    // The 6 x 6 one-cell squares hold 36 cells; filled as four-cell squares they would take 144
    // writes. The old squares therefore have to go before the new count is used.
    map.SetCellsPerSquare(4, 0xF);
    EXPECT_EQ(map.QuerySquare(0, 0), nullptr) << "no square is read in the old layout";
    EXPECT_EQ(map.QueryCellsPerSquare(), 4u);
    ASSERT_EQ(map.NewMap(6, 6), ERRORSTATUS_OK); // filled the old squares as four-cell ones before
    // The last cell of the last square, number 35 * 4 + 3 = 143, shows that the new storage is
    // laid out for all four cells.
    map.SetCell(5, 5, 3, 77);
    EXPECT_EQ(map.QueryCell(5, 5, 3), 77u);
    EXPECT_EQ(map.QueryCell(5, 5, 0), 9u);

    // A block of three-cell squares read into this map takes the same path.
    FillingMap three;
    // All three bits are set so that every cell is saved; a cell left out of the mask reads back
    // as 0.
    three.SetCellsPerSquare(3, 0b111);
    ASSERT_EQ(three.NewMap(2, 2), ERRORSTATUS_OK);
    three.SetCell(1, 1, 2, 55);
    const Bytes block = Block(three);
    FillingMap one;
    ASSERT_EQ(one.NewMap(8, 8), ERRORSTATUS_OK);
    // The receiving map still holds 8 x 8 one-cell squares when the count of three arrives.
    ASSERT_EQ(one.FromBlock(block.data(), uint32_t(block.size()), nullptr), ERRORSTATUS_OK);
    EXPECT_EQ(one.QueryCell(1, 1, 2), 55u);
    EXPECT_EQ(one.QueryWidth(), 2);
}

TEST_F(TileMapTest, ViewCentreClampsToTheMap) {
    TestMap map;
    map.SetSquarePixelSize(64, 64);
    map.NewMap(10, 10);
    // The map is 640 pixels each way and the view 200 x 100, so the centre may run from 100 to 539
    // across and from 50 to 589 down. The result is 1 when the centre had to be moved.
    EXPECT_EQ(map.SetViewCentre(320, 300, 200, 100), 0);
    EXPECT_EQ(map.QueryViewCentreX(), 320);
    EXPECT_EQ(map.QueryViewCentreY(), 300);
    EXPECT_EQ(map.SetViewCentre(20, 630, 200, 100), 1);
    EXPECT_EQ(map.QueryViewCentreX(), 100);
    EXPECT_EQ(map.QueryViewCentreY(), 640 - 50 - 1);
    // A view wider than the map ends at mapW − halfW − 1.
    EXPECT_EQ(map.SetViewCentre(320, 320, 1000, 100), 1);
    EXPECT_EQ(map.QueryViewCentreX(), 640 - 500 - 1);
    map.SetZoom(50);
    // The zoom scales the distance from the map's middle: 420 is 100 right of 320, and 50 percent
    // of that is 50. The view size of 0 x 0 keeps the clamp to the map out of the result.
    map.SetViewCentre(420, 320, 0, 0);
    EXPECT_EQ(map.QueryViewCentreX(), 320 + 50);
}

TEST_F(TileMapTest, OpaqueMarksErodeAndHideLowerLayers) {
    TestMap lower, upper;
    for (TestMap* m : {&lower, &upper}) {
        m->SetSquarePixelSize(32, 32);
        m->SetDefaultCodes(2u << 27, 0);
        m->NewMap(4, 3);
    }
    *upper.QuerySquare(3, 0) = 0; // kind 0: stays clear
    // Erosion works on marks already made, so the marking has to come first.
    upper.MarkOpaqueSquares();
    EXPECT_FALSE(*upper.QuerySquare(3, 0) & TileMap::kOpaque);
    upper.ErodeOpaqueSquares();
    EXPECT_FALSE(*upper.QuerySquare(2, 0) & TileMap::kOpaque); // its right neighbour is clear
    // Square (1, 0) keeps its mark although (2, 0) beside it has just lost one: erosion goes by
    // the marks as they were before it and takes a single ring. Square (3, 2) shows that the map's
    // edge does not count as a clear neighbour.
    EXPECT_TRUE(*upper.QuerySquare(1, 0) & TileMap::kOpaque);
    EXPECT_TRUE(*upper.QuerySquare(3, 2) & TileMap::kOpaque);
    Canvas canvas(64, 64, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    lower.SetCanvas(&canvas);
    upper.SetCanvas(&canvas);
    // A 64 x 64 view centred on (32, 32) shows columns 0 and 1 and rows 0 and 1.
    lower.SetViewCentre(32, 32, 64, 64);
    upper.SetViewCentre(32, 32, 64, 64);
    lower.HideUnder(&upper, 1);
    EXPECT_TRUE(*lower.QuerySquare(0, 0) & TileMap::kHidden);
    EXPECT_TRUE(*lower.QuerySquare(1, 1) & TileMap::kHidden);
    EXPECT_FALSE(*lower.QuerySquare(2, 0) & TileMap::kHidden); // outside the view
    lower.RevealView();
    EXPECT_FALSE(*lower.QuerySquare(0, 0) & TileMap::kHidden);
    *lower.QuerySquare(0, 0) |= 0x07800000;
    // The bits set above are 23 to 26, right under the kind that starts at bit 27; the clear must
    // take the former and leave the latter.
    lower.ClearSquareMarks();
    EXPECT_EQ(*lower.QuerySquare(0, 0), 2u << 27);
}

TEST_F(TileMapTest, OutlineRulesMatchAndMoveBetweenLists) {
    TMOutlineList* active = nullptr;
    TMOutlineList* inactive = nullptr;
    const uint32_t square[2] = {0x12, 0x300};
    EXPECT_EQ(TMOutlineList::Match(active, square, 2), -1);
    // A rule is an id, a cell, a mask, a value and a colour, and it fits when the masked cell
    // equals the value: 0x300 & 0xF00 is 0x300.
    TMOutlineList::AddOutline(&active, 1, 1, 0xF00, 0x300, 0xFF2020);
    TMOutlineList::AddOutline(&active, 2, 0, 0xFF, 0x12, 0x00FF00);
    TMOutlineList::AddOutline(&active, 3, 5, 0xFF, 0x12, 0x0000FF); // a cell the square lacks
    // Rules 1 and 2 both fit this square, and the one added first gives the colour.
    EXPECT_EQ(TMOutlineList::Match(active, square, 2), 0xFF2020);
    // Moves rule 1 to the other list, which lets rule 2 show. Both heads are passed by address
    // because either can change, as when a list becomes empty.
    TMOutlineList::SetOutlinesActive(active, 1, 0, &active, &inactive);
    EXPECT_EQ(TMOutlineList::Match(active, square, 2), 0x00FF00);
    ASSERT_NE(inactive, nullptr);
    EXPECT_EQ(inactive->flags & TMOutlineList::kActive, 0u);
    // An id of -1 takes every rule of the list.
    TMOutlineList::SetOutlinesActive(inactive, -1, 1, &active, &inactive);
    EXPECT_EQ(inactive, nullptr);
    EXPECT_EQ(active->CountList(), 3);
    active->DeleteList();
}

TEST_F(TileMapTest, BlocksRoundTripByteExact) {
    TestMap map;
    map.SetName("FOWLayer");
    // The mask 0b101 saves cells 0 and 2. Cell 1 is given values below only to show that they do
    // not come back.
    map.SetCellsPerSquare(3, 0b101);
    map.SetSquarePixelSize(64, 32);
    map.SetDefaultCodes(0x207FFFFF, 0x70000000);
    map.NewMap(5, 4);
    map.AddTileBook("Gfx\\Terrain.tiles", 1);
    TileBrush* sand = map.SelectBrush("sand");
    TileBrush* grass = map.SelectBrush("grass");
    ASSERT_TRUE(sand && grass);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            (x + y) % 2 ? sand->Paint(&map, x, y, 0) : grass->Paint(&map, x, y, 0);
            map.SetCell(x, y, 1, 0xAAAA0000u + uint32_t(x));
            map.SetCell(x, y, 2, 0x5555u + uint32_t(y));
        }
    map.SetViewCentre(100, 60, 0, 0);
    map.SetZoom(5);
    const Bytes block = Block(map);
    // 88 fixed bytes, the book list, two brushes, then two of three cells per square.
    const uint32_t books = 4 + 17 + 1;
    // The book list is a 4-byte count and a 17-character name with its end mark. The brushes are 2
    // bytes, then 2 bytes and a terminated name for each of "sand" and "grass". In all that makes
    // 88 + 22 + 17 + 160 = 287 bytes.
    const uint32_t brushes = 2 + (2 + 5) + (2 + 6);
    ASSERT_EQ(block.size(), 88u + books + brushes + 20u * 2 * 4);

    TestMap copy;
    uint32_t consumed = 0;
    ASSERT_EQ(copy.FromBlock(block.data(), uint32_t(block.size()), &consumed), ERRORSTATUS_OK);
    EXPECT_EQ(consumed, block.size());
    EXPECT_STREQ(copy.QueryName(), "FOWLayer");
    EXPECT_EQ(copy.QueryCell(3, 2, 1), 0u); // not saved
    EXPECT_EQ(copy.QueryCell(3, 2, 2), 0x5557u);
    EXPECT_EQ(copy.QueryBrush(grass->QueryIndex())->QueryName(), std::string("grass"));
    // Saving the copy again compares every saved field at once, including those not asked for by
    // name above.
    EXPECT_EQ(Block(copy), block);

    // A list of maps is a count and the blocks one after another.
    TestMap second;
    second.SetName("Second");
    second.NewMap(2, 2);
    map.QueryNext(); // map is alone until linked
    TileMap* list = nullptr;
    // The order of adding is the order in the block: the head of the loaded list is compared with
    // this map below.
    map.AddToList(&list);
    second.AddToList(&list);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(map.ListToBlock(&data, &size), ERRORSTATUS_OK);
    EXPECT_EQ(little_endian::Read32(data), 2u);
    TileMap* loaded = nullptr;
    ASSERT_EQ(copy.ListFromBlock(data, size, &consumed, &loaded), ERRORSTATUS_OK);
    EXPECT_EQ(consumed, size);
    ASSERT_NE(TileMap::FindMap(loaded, "Second"), nullptr);
    // Map names are matched with regard to case.
    EXPECT_EQ(TileMap::FindMap(loaded, "second"), nullptr);
    EXPECT_EQ(Block(*loaded), block);
    // The loaded maps belong to their list and are deleted with it. The two above are locals, so
    // they are only unlinked before they go out of scope.
    loaded->DeleteList();
    TileGrid::Pool().Free(&data);
    map.RemoveFromList(&list);
    second.RemoveFromList(&list);
}

TEST_F(TileMapTest, DamagedBlocksAreRefusedBeforeTheMapChanges) {
    TestMap map;
    map.SetName("Layer");
    map.NewMap(3, 3);
    map.AddTileBook("Gfx\\Terrain.tiles", 1);
    map.SelectBrush("grass");
    const Bytes block = Block(map);

    // Every cut-off block is refused.
    for (size_t n = 0; n < block.size(); ++n) {
        TestMap other;
        EXPECT_EQ(other.FromBlock(block.data(), uint32_t(n), nullptr), ERRORSTATUS_FAILED) << n;
        EXPECT_EQ(other.QueryWidth(), 0);
    }
    Bytes version = block;
    Patch(&version, 0, 0x10001, 4);
    TestMap other;
    EXPECT_EQ(other.FromBlock(version.data(), uint32_t(version.size()), nullptr), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("Unknown TileMap version"));
    // Width × height × cells far past the block is refused before anything is allocated.
    Bytes huge = block;
    // Offsets 28 and 32 hold the width and height. 0x10000 * 0x10000 is 2^32, which wraps to 0 in
    // 32 bits, so a size check done in 32 bits would let it through.
    Patch(&huge, 28, 0x10000, 4);
    Patch(&huge, 32, 0x10000, 4);
    EXPECT_EQ(other.FromBlock(huge.data(), uint32_t(huge.size()), nullptr), ERRORSTATUS_FAILED);
    // Now the cell count at offset 24 is the huge factor, with a small 3 x 3 map.
    Patch(&huge, 24, 0xFFFFFFFF, 4);
    Patch(&huge, 28, 3, 4);
    Patch(&huge, 32, 3, 4);
    EXPECT_EQ(other.FromBlock(huge.data(), uint32_t(huge.size()), nullptr), ERRORSTATUS_FAILED);
    // A brush name without its end is refused.
    Bytes unterminated(block.begin(), block.end() - 9 * 4);
    // Cutting the nine 4-byte squares off the end leaves the brush name last, and this replaces
    // its end mark.
    unterminated.back() = 'x';
    EXPECT_EQ(other.FromBlock(unterminated.data(), uint32_t(unterminated.size()), nullptr), ERRORSTATUS_FAILED);
    // The book list comes before the brush names, so it had been read by the time the block was
    // refused; it must not have reached the map.
    EXPECT_EQ(other.QueryBookList(), nullptr);

    // A brush no book provides is logged and skipped.
    Bytes unknown = block;
    const std::string grass = "grass";
    // The new name has the same length as the old one, so nothing after it moves and only the
    // lookup fails.
    auto at = std::search(unknown.begin(), unknown.end(), grass.begin(), grass.end());
    ASSERT_NE(at, unknown.end());
    *at = 'G';
    at[1] = 'X';
    EXPECT_EQ(other.FromBlock(unknown.data(), uint32_t(unknown.size()), nullptr), ERRORSTATUS_OK);
    EXPECT_TRUE(log_.Contains("Cannot locate terrain type: GXass"));
}

// The view fields of a block (square size, view centre, margins, zoom) are bounded so that the
// view and draw arithmetic stays in 32 bits: a block past the bounds is refused, one at them
// loads, takes a far view and draws without overflow.
TEST_F(TileMapTest, BlockViewFieldsAreBoundedOnLoad) {
    TestMap map;
    map.SetSquarePixelSize(32, 32);
    map.NewMap(4, 4);
    const Bytes block = Block(map);
    // Field offsets: square width 44, height 48, centre 52/56, margins 60/64, zoom 68.
    struct Case {
        size_t at;
        uint32_t value;
        bool loads;
    } cases[] = {
        {44, uint32_t(TileMap::kMaxSquarePixels), true},
        {44, uint32_t(TileMap::kMaxSquarePixels + 1), false},
        {48, 0xFFFFFFFF, false}, // negative square height
        {52, uint32_t(TileMap::kMaxPixelExtent), true},
        {52, uint32_t(TileMap::kMaxPixelExtent + 1), false},
        {56, uint32_t(-TileMap::kMaxPixelExtent), true},
        {56, 0x80000000, false},
        {60, uint32_t(TileMap::kMaxMargin), true},
        {60, 0x7FFFFFFF, false},
        {64, 0xFFFFFFFF, false},
        {68, uint32_t(TileMap::kMaxZoom), true},
        {68, 0x7FFFFFFF, false},
        {68, 0xFFFFFF9C, false}, // -100 percent
    };
    // Changes one field at a time in a block that otherwise loads, so a refusal can only come from
    // that field. Values at a bound must load and those one past it must not; a refused block
    // leaves the width at 0.
    for (const Case& c : cases) {
        Bytes patched = block;
        Patch(&patched, c.at, c.value, 4);
        TestMap other;
        EXPECT_EQ(other.FromBlock(patched.data(), uint32_t(patched.size()), nullptr),
                  c.loads ? ERRORSTATUS_OK : ERRORSTATUS_FAILED)
            << c.at << " = " << c.value;
        EXPECT_EQ(other.QueryWidth(), c.loads ? 4 : 0);
        if (!c.loads) {
            EXPECT_TRUE(log_.Contains("TileMap block view refused")) << log_.Text();
        }
    }
    // The map's pixel size is bounded too: 4 squares of the widest pixel size fit, 2^29 do not.
    Bytes wide = block;
    Patch(&wide, 44, uint32_t(TileMap::kMaxSquarePixels), 4);
    // One square more than fits at the widest square size. The height of 0 leaves no cells to
    // read, so it is the pixel width that gets the block refused.
    Patch(&wide, 28, uint32_t(TileMap::kMaxPixelExtent / TileMap::kMaxSquarePixels + 1), 4);
    Patch(&wide, 32, 0, 4);
    TestMap other;
    EXPECT_EQ(other.FromBlock(wide.data(), uint32_t(wide.size()), nullptr), ERRORSTATUS_FAILED);

    // Every bound at once: the view still lands inside 32-bit pixel positions and draws.
    Bytes extreme = block;
    Patch(&extreme, 52, uint32_t(TileMap::kMaxPixelExtent), 4);
    Patch(&extreme, 56, uint32_t(-TileMap::kMaxPixelExtent), 4);
    Patch(&extreme, 60, uint32_t(TileMap::kMaxMargin), 4);
    Patch(&extreme, 64, uint32_t(TileMap::kMaxMargin), 4);
    Patch(&extreme, 68, uint32_t(TileMap::kMaxZoom), 4);
    TestMap far;
    ASSERT_EQ(far.FromBlock(extreme.data(), uint32_t(extreme.size()), nullptr), ERRORSTATUS_OK);
    Canvas canvas(64, 48, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    far.SetCanvas(&canvas);
    far.Draw(nullptr);
    // Without a view size there is no clamp to the map and the result is 0, but the centre is
    // still held at the bound so that later sums stay within 32 bits.
    EXPECT_EQ(far.SetViewCentre(INT32_MAX, INT32_MIN, 0, 0), 0);
    EXPECT_EQ(far.QueryViewCentreX(), TileMap::kMaxPixelExtent) << "a far view is held at the bound";
    EXPECT_EQ(far.QueryViewCentreY(), -TileMap::kMaxPixelExtent);
    far.Draw(nullptr);
    // With a view size given, the map's edge decides: 128 - 32 - 1 = 95.
    EXPECT_EQ(far.SetViewCentre(INT32_MAX, INT32_MAX, 64, 48), 1);
    EXPECT_EQ(far.QueryViewCentreX(), 4 * 32 - 32 - 1) << "clamped to the map's right edge";
    far.Draw(nullptr);
}

TEST_F(TileMapTest, BookNamesFromBlocksStayInsideTheGameFolder) {
    // The names kept use single separators between plain parts. Those refused step to a parent
    // folder, start at a root or drive, hold a wildcard or double the separator.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"Gfx\\fowedges.tiles", true}, {"Space01", true},
                 {"..\\secret", false},         {"Gfx\\..\\x", false},
                 {"\\etc\\passwd", false},      {"/etc/passwd", false},
                 {"Gfx\\*.tiles", false},       {"C:stuff", false},
                 {"Gfx\\\\x", false},           {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TMBookList::IsSafeBookName(c.name), c.safe) << c.name;

    Bytes list;
    // The list announces three names, but one is refused and one is a repeat, so a single book
    // remains.
    tile_map_test::Put32(&list, 3);
    for (const char* name : {"Gfx\\Terrain.tiles", "..\\..\\etc", "Gfx\\Terrain.tiles"})
        list.insert(list.end(), name, name + std::strlen(name) + 1);
    TMBookList* head = nullptr;
    uint32_t consumed = 0;
    ASSERT_EQ(TMBookList::ListFromBlock(list.data(), uint32_t(list.size()), &consumed, &head), ERRORSTATUS_OK);
    // Dropped names still count as read; otherwise whatever follows the list in a block would be
    // looked for in the wrong place.
    EXPECT_EQ(consumed, list.size());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->CountList(), 1);
    EXPECT_TRUE(log_.Contains("Refused tile book name"));
    head->DeleteList();
    // A name of 25 characters is kept as its first 19.
    head = nullptr;
    TMBookList::AddBook(head, "ABCDEFGHIJKLMNOPQRSTUVWXY", &head);
    // The cut name still ends properly, since the comparison reads up to its end mark.
    EXPECT_STREQ(head->name, "ABCDEFGHIJKLMNOPQRS");
    head->DeleteList();
}

} // namespace
