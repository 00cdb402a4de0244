/*
 * Checks SpriteManager by drawing small sprites on small canvases and comparing the stored pixels
 * with worked-out values. Pictures made in code are encoded by Block into the bytes of a sprite
 * book, Load hands these to a manager, and the returned slot names the book in the draws that
 * follow. A canvas has to be associated with the manager before a draw can succeed. Raw and Pixels
 * read the result straight from the canvas rows, so no colour conversion hides an error. Tests of
 * rejected calls also read the captured log, which they clear first when earlier lines could
 * satisfy the check.
 */
#include "engine/sprites/sprite_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_test_pictures.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace sprite_format;
using sprite_builder::Cell;
using sprite_builder::Picture;
using testing_support::ScopedLog;
using testing_support::TempDir;

// A depth other than 8 or 16 yields the 32-bit flag.
uint32_t DepthFlag(int depth) {
    return depth == 8 ? Canvas::kDepth8 : depth == 16 ? Canvas::kDepth16 : Canvas::kDepth32;
}

// The stored pixel value (QueryPixel answers colours on 16-bit canvases).
uint32_t Raw(const Canvas& canvas, int x, int y) {
    // Bytes are joined low byte first, so a 16-bit pixel stored as 03 01 reads as 0x103.
    const uint8_t* row = canvas.QueryRowAddress(y);
    if (canvas.QueryDepth() == 8)
        return row[x];
    if (canvas.QueryDepth() == 16)
        return static_cast<uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
    return static_cast<uint32_t>(row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 | row[4 * x + 3] << 24);
}

std::vector<uint32_t> Pixels(const Canvas& canvas) {
    // Pixels are listed row by row from the top, so pixel (x, y) sits at index y * width + x. The
    // test of writes outside the canvas indexes the list this way.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < canvas.QueryHeight(); ++y)
        for (int x = 0; x < canvas.QueryWidth(); ++x)
            pixels.push_back(Raw(canvas, x, y));
    return pixels;
}

// A solid 16-bit sprite whose pixel at column k, row r shows as base + k + 0x800 * r (5-6-5).
Picture Solid(uint16_t width, uint16_t height, int16_t hotX, int16_t hotY, uint16_t base) {
    Picture picture(width, height);
    picture.hotX = hotX;
    picture.hotY = hotY;
    // The wanted display value is converted back to the stored layout here, so that tests can
    // compare canvas pixels with plain numbers. With base 0x100, column 3 of row 0 shows as 0x103
    // and column 0 of row 1 as 0x900.
    for (int r = 0; r < height; ++r)
        for (int k = 0; k < width; ++k)
            picture.At(k, r) = {Cell::kOpaque,
                                PixelFormat16::Rgb565().DisplayToFile(static_cast<uint16_t>(base + k + 0x800 * r)), 0,
                                0};
    return picture;
}

std::vector<uint8_t> Block(uint32_t format, uint32_t flags, const std::vector<Picture>& pictures,
                           const std::vector<uint16_t>& palette = {}) {
    sprite_builder::BookSource source;
    source.format = format;
    source.flags = flags;
    // A picture of width 0 is not encoded but becomes an empty record, which gives the book an
    // empty slot at that position.
    for (const Picture& p : pictures)
        source.sprites.push_back(p.width ? sprite_builder::EncodeSprite(p, static_cast<uint16_t>(format), flags)
                                         : std::vector<uint8_t>{});
    source.palette = palette;
    return sprite_builder::BuildBlock(source);
}

uint16_t Load(SpriteManager& manager, const char* name, const std::vector<uint8_t>& block) {
    // The slot starts as kNone and a failed load is only an EXPECT, so the test goes on after
    // reporting the book's name.
    uint16_t slot = kNone;
    EXPECT_EQ(manager.LoadBook(name, block.data(), static_cast<uint32_t>(block.size()), &slot), 0) << name;
    return slot;
}

std::vector<uint16_t> GreyPalette() {
    std::vector<uint16_t> palette(256);
    // Red takes the low five bits of i, green bits 3 to 7 and blue the low bits of 255 - i, with
    // bit 0 left clear. Entry 9 is 0x4800 | 0x40 | 0x2C = 0x486C. Red and green together hold all
    // bits of i, so the 256 entries differ and a wrong index shows up as a wrong pixel.
    for (int i = 0; i < 256; ++i)
        palette[i] = static_cast<uint16_t>(((i & 31) << 11) | (((i >> 3) & 31) << 6) | (((255 - i) & 31) << 1));
    return palette;
}

// Points the shared game file root at a temporary directory for the length of a test and captures
// the log.
class SpriteManagerTest : public ::testing::Test {
protected:
    // The old root is saved in the initialiser list, before the body replaces it.
    SpriteManagerTest() : previous_(platform::GameFiles().Root()) { platform::GameFiles().SetRoot(dir_.Path()); }
    // The destructor body runs before the members are destroyed, so the root is put back while
    // dir_ still exists.
    ~SpriteManagerTest() override { platform::GameFiles().SetRoot(previous_); }

    TempDir dir_;
    ScopedLog log_;

private:
    std::filesystem::path previous_;
};

TEST_F(SpriteManagerTest, ANewManagerHasFreeSlotsAndSavedBooksReloadAndDrawIdentically) {
    Library library;
    SpriteManager manager(&library, nullptr);
    EXPECT_EQ(manager.QueryCapacity(), 256u);
    EXPECT_EQ(manager.QueryBlockType(), MakeTypeId('S', 'P', 'R', '1'));
    // Slot 255 is the last one of a manager with 256 slots.
    EXPECT_EQ(manager.QueryBookState(255), DataManager::kStateFree);

    struct Kind {
        const char* name;
        uint32_t format, flags;
        bool palette;
        uint32_t limit;
    } kinds[] = {
        {"Ships", kType16Uncompressed, kBook16Bit, false, 65536},
        {"Planets", kType256Uncompressed, kBook8Bit, true, 256},
        {"Fleet", kType8N, kBookAlphaRuns, true, 256},
    };
    for (const Kind& kind : kinds) {
        std::vector<Picture> pictures;
        for (uint32_t i = 0; i < 3; ++i) {
            Picture p = sprite_test::RandomPicture(20 + i, 13, 9, kind.format == kType8N, kind.limit);
            // 16-bit values lose bit 0, so 0x1235 becomes 0x1234, and palette indices stay within
            // 0 to 255.
            for (auto& px : p.pixels)
                px.value &= kind.limit > 256 ? 0xFFFE : 0xFF;
            pictures.push_back(p);
        }
        const uint16_t slot =
            Load(manager, kind.name,
                 Block(kind.format, kind.flags, pictures, kind.palette ? GreyPalette() : std::vector<uint16_t>{}));
        // The tag is set before the save, so the reloaded book must bring it back as item 1.
        manager.SetTag(slot, "turn", 1);
        // All three books go into the same file, so a later save must not replace an earlier book.
        // The second loop requests each one by name to prove it.
        ASSERT_EQ(manager.SaveBookAs(slot, "Saved.zkl"), 0) << kind.name;
    }

    Library reloaded;
    ASSERT_EQ(reloaded.RegisterBlocks("Saved.zkl", SpriteManager::kBlockType), 0);
    SpriteManager again(&reloaded, nullptr);
    for (const Kind& kind : kinds) {
        uint16_t first = 0, second = 0;
        ASSERT_EQ(manager.FindBook(kind.name, &first), 0);
        // The book is found by name because its slot in the second manager need not equal its slot
        // in the first.
        ASSERT_EQ(again.RequestBook(kind.name, &second, 0), 0) << kind.name;
        ASSERT_EQ(again.LoadBookTags(kind.name, nullptr, nullptr), 0);
        uint16_t item = 0;
        EXPECT_EQ(again.FindTag(second, "turn", &item, 0), 0);
        EXPECT_EQ(item, 1);
        EXPECT_EQ(again.QueryBookFormat(second).flags, manager.QueryBookFormat(first).flags);
        Canvas a(40, 30, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        Canvas b(40, 30, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        // Both canvases start from the same background, and not from 0, because alpha pixels scale
        // what lies under them and would show no difference in that step on black.
        a.FillValue(0x4208);
        b.FillValue(0x4208);
        manager.AssociateCanvas(&a);
        again.AssociateCanvas(&b);
        for (uint16_t s = 0; s < 3; ++s) {
            EXPECT_EQ(manager.DrawSprite(3 + 11 * s, 4, first, s, kDrawHighlight), 1);
            EXPECT_EQ(again.DrawSprite(3 + 11 * s, 4, second, s, kDrawHighlight), 1);
            // From x = -2 the first mirrored sprite begins at column -1, so clipping at the left
            // edge is compared between the two managers as well.
            manager.DrawSpriteMirrored(-2 + 11 * s, 17, first, s, 0);
            again.DrawSpriteMirrored(-2 + 11 * s, 17, second, s, 0);
        }
        EXPECT_EQ(Pixels(a), Pixels(b)) << kind.name;
        // The canvases end with this pass of the loop while the managers live on, so both let go
        // of them here.
        manager.DissociateCanvas();
        again.DissociateCanvas();
    }
}

TEST_F(SpriteManagerTest, HotSpotsPlaceSpritesAndEdgesClipThem) {
    SpriteManager manager;
    const uint16_t book = Load(manager, "Solid", Block(kType16Uncompressed, kBook16Bit, {Solid(4, 3, 1, 2, 0x100)}));
    Canvas canvas(32, 24, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    manager.AssociateCanvas(&canvas);
    // Draws on a cleared canvas and counts the pixels that changed. The scan runs row by row, so
    // the first hit is the top left pixel drawn. The count is negated when the draw reports 0, so
    // a rejected draw that still wrote something gives a negative number. This works because no
    // pixel of the sprite has the value 0.
    auto drawnColumns = [&](int32_t x, int32_t y, uint32_t flags, int* firstColumn, int* firstRow) {
        canvas.FillValue(0);
        const int result = manager.DrawSprite(x, y, book, 0, flags);
        int count = 0;
        *firstColumn = *firstRow = -1;
        for (int cy = 0; cy < 24; ++cy)
            for (int cx = 0; cx < 32; ++cx)
                if (Raw(canvas, cx, cy)) {
                    if (*firstColumn < 0) {
                        *firstColumn = cx;
                        *firstRow = cy;
                    }
                    ++count;
                }
        return result ? count : -count;
    };
    int column = 0, row = 0;
    // The hot spot is (1, 2), so the sprite's corner lands on (10 - 1, 10 - 2) = (9, 8), and all 4
    // * 3 = 12 pixels show.
    EXPECT_EQ(drawnColumns(10, 10, kDrawAtHotSpot, &column, &row), 12);
    EXPECT_EQ(column, 9);
    EXPECT_EQ(row, 8);
    // This flag adds the hot spot instead, which puts the corner on (11, 12).
    EXPECT_EQ(drawnColumns(10, 10, kDrawAddHotSpot, &column, &row), 12);
    EXPECT_EQ(column, 11);
    EXPECT_EQ(row, 12);
    // At x = -4 the four columns cover -4 to -1. One step further right, sprite column 3 falls on
    // canvas column 0 with the value 0x103 in its first row.
    EXPECT_EQ(drawnColumns(-4, 5, 0, &column, &row), 0) << "one column left of the canvas is rejected";
    EXPECT_EQ(drawnColumns(-3, 5, 0, &column, &row), 3) << "the last column shows";
    EXPECT_EQ(Raw(canvas, 0, 5), 0x103u);
    // 28 + 4 = 32 and 21 + 3 = 24 are exactly the canvas size, so nothing is cut. At (31, 23) only
    // the sprite's corner pixel remains.
    EXPECT_EQ(drawnColumns(28, 21, 0, &column, &row), 12) << "touching the right and bottom edges, drawn whole";
    EXPECT_EQ(drawnColumns(31, 23, 0, &column, &row), 1);
    EXPECT_EQ(drawnColumns(32, 0, 0, &column, &row), 0);
    // Coordinates far outside the 16-bit range neither wrap nor come back onto the canvas.
    EXPECT_EQ(drawnColumns(65536 + 5, 5, 0, &column, &row), 0);
    // Cut to 16 bits, 65541 and -65531 would both become 5 and the sprite would appear at a valid
    // place.
    EXPECT_EQ(drawnColumns(5, -65536 + 5, 0, &column, &row), 0);
    // A sprite drawn at its hot spot in a clip rectangle stays inside it.
    canvas.FillValue(0);
    // The rectangle is left, top, right, bottom with the right edge left out, so only column 10
    // may change. The sprite starts at column 9, hence its column 1 shows there as 0x101.
    const int32_t clip[4] = {10, 0, 11, 24};
    EXPECT_EQ(manager.DrawSprite(10, 10, book, 0, kDrawAtHotSpot, 0, clip), 1);
    EXPECT_EQ(Raw(canvas, 9, 8), 0u);
    EXPECT_EQ(Raw(canvas, 10, 8), 0x101u);
    EXPECT_EQ(Raw(canvas, 11, 8), 0u);
}

TEST_F(SpriteManagerTest, MirroredSpritesLandOnXPlusOneToXPlusWidthAndStayOnTheCanvas) {
    SpriteManager manager;
    const uint16_t book = Load(manager, "Solid", Block(kType16Uncompressed, kBook16Bit, {Solid(4, 1, 0, 0, 0x100)}));
    Canvas canvas(12, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    manager.AssociateCanvas(&canvas);
    canvas.FillValue(0);
    // Sprite column k lands on x + width - k. With x = 2 and width 4, column 0 goes to 6 and
    // column 3 to 3.
    EXPECT_EQ(manager.DrawSpriteMirrored(2, 0, book, 0, 0), 1);
    EXPECT_EQ(Pixels(canvas), (std::vector<uint32_t>{0, 0, 0, 0x103, 0x102, 0x101, 0x100, 0, 0, 0, 0, 0}));
    canvas.FillValue(0);
    EXPECT_EQ(manager.DrawSpriteMirrored(8, 0, book, 0, 0), 1) << "the image ends at column x + width";
    EXPECT_EQ(Pixels(canvas), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x103, 0x102, 0x101}));
    canvas.FillValue(0);
    // The image covers columns -2 to 1, so sprite columns 3 and 2 are cut and 1 and 0 remain.
    EXPECT_EQ(manager.DrawSpriteMirrored(-3, 0, book, 0, 0), 1);
    EXPECT_EQ(Pixels(canvas), (std::vector<uint32_t>{0x101, 0x100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    canvas.FillValue(0);
    EXPECT_EQ(manager.DrawSpriteMirrored(-4, 0, book, 0, 0), 1) << "column x + width is 0";
    EXPECT_EQ(Pixels(canvas), (std::vector<uint32_t>{0x100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // At x = -5 the last column would be -1, and at x = 11 the first would be 12 on a canvas 12
    // wide. Both draws are rejected as wholly outside.
    EXPECT_EQ(manager.DrawSpriteMirrored(-5, 0, book, 0, 0), 0);
    EXPECT_EQ(manager.DrawSpriteMirrored(11, 0, book, 0, 0), 0);
}

// Draws every kind of book on a sub-canvas in the middle of a larger one. A write past an edge of
// the sub-canvas then lands in the parent's pixels, where it can be seen.
TEST_F(SpriteManagerTest, NoDrawEverWritesOutsideItsCanvas) {
    const std::vector<uint16_t> palette = GreyPalette();
    struct Kind {
        uint32_t format, flags;
        uint32_t limit;
    } kinds[] = {
        {kType16Uncompressed, kBook16Bit, 65536},
        {kType256Uncompressed, 0, 256},
        {kType8N, kBookAlphaRuns, 256},
    };
    for (int depth : {8, 16}) {
        for (const Kind& kind : kinds) {
            SpriteManager manager;
            std::vector<Picture> pictures = {sprite_test::RandomPicture(5, 9, 7, kind.format == kType8N, kind.limit),
                                             sprite_test::RandomPicture(6, 30, 26, kind.format == kType8N, kind.limit)};
            const uint16_t book = Load(manager, "Any", Block(kind.format, kind.flags, pictures, palette));
            Canvas parent(64, 48, 1, Canvas::kOwnBuffer | DepthFlag(depth));
            parent.FillValue(0x99);
            // The sub-canvas covers columns 16 to 39 and rows 12 to 31 of the parent, which are
            // the bounds tested below.
            auto sub = Canvas::CreateSubCanvas(16, 12, 24, 20, &parent, 0);
            ASSERT_EQ(sub->Lock(nullptr), 0);
            // The snapshot is taken after the fill and before the first draw, so any difference
            // comes from the draws.
            const std::vector<uint32_t> before = Pixels(parent);
            manager.AssociateCanvas(sub.get());
            manager.SetDrawColor(0xFFFFFF);
            for (uint16_t slot = 0; slot < 2; ++slot) {
                // The sweep runs from wholly above and left of the sub-canvas to wholly below and
                // right of it, even for the 30 x 26 picture: -30 + 26 = -4 is still above, and the
                // last x, 25, is past the width of 24. Each edge and corner is crossed on the way.
                for (int32_t y = -30; y <= 24; y += 3) {
                    for (int32_t x = -32; x <= 26; x += 3) {
                        manager.DrawSprite(x, y, book, slot, kDrawHighlight);
                        manager.DrawSprite(x, y, book, slot, kDrawAtHotSpot | kDrawAddHotSpot);
                        manager.DrawSpriteColored(x, y, book, slot, kDrawColorRamp | kDrawColorRampThirds);
                        manager.DrawSpriteMirrored(x, y, book, slot, kDrawHighlight);
                    }
                }
                // The tiled area spans columns -5 to 34 and rows -7 to 32, so it overhangs the 24
                // x 20 sub-canvas on all four sides.
                manager.TileSprite(-5, -7, 40, 40, book, slot, 0);
            }
            const std::vector<uint32_t> after = Pixels(parent);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    if (x < 16 || x >= 40 || y < 12 || y >= 32) {
                        // The check is fatal, so a stray write reports its first position and ends
                        // the test instead of repeating for each pixel.
                        ASSERT_EQ(after[y * 64 + x], before[y * 64 + x])
                            << depth << " " << kind.format << " at " << x << "," << y;
                    }
            // Books of 16-bit sprites draw nothing on an 8-bit canvas, so a change is demanded
            // only for the other pairings. Without this check the test would pass even if no draw
            // did anything.
            if (depth == 16 || !(kind.flags & kBook16Bit)) {
                EXPECT_NE(after, before) << "something was drawn inside";
            }
            manager.DissociateCanvas();
        }
    }
}

TEST_F(SpriteManagerTest, SixteenBitBooksOnOtherDepthsDrawNothingAndAreLoggedOnce) {
    SpriteManager manager;
    const uint16_t book = Load(manager, "Wide", Block(kType16Uncompressed, kBook16Bit, {Solid(4, 3, 0, 0, 0x100)}));
    for (int depth : {8, 32}) {
        Canvas canvas(16, 16, 1, Canvas::kOwnBuffer | DepthFlag(depth));
        // The canvas is not filled first, so the draws are judged against whatever it held before
        // them.
        const std::vector<uint32_t> before = Pixels(canvas);
        manager.AssociateCanvas(&canvas);
        EXPECT_EQ(manager.DrawSprite(2, 2, book, 0, 0), 0);
        EXPECT_EQ(manager.DrawSpriteMirrored(6, 2, book, 0, 0), 0);
        EXPECT_EQ(manager.DrawSpriteColored(2, 2, book, 0, 0), 0);
        EXPECT_EQ(Pixels(canvas), before);
    }
    int lines = 0;
    // Each matching line adds 1. The text names the 8-bit canvas, so the three refused draws there
    // must leave a single line between them, and a line about the 32-bit canvas would not be
    // counted.
    for (const std::string& line : log_.Lines())
        lines += line.find("Sprite book Wide (format 8): sprites of type 8 are not drawn on a 8-bit canvas") !=
                 std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SpriteManagerTest, BadArgumentsAreAssertedAndDrawNothing) {
    SpriteManager manager;
    const uint16_t book = Load(manager, "Two", Block(kType16Uncompressed, kBook16Bit, {Solid(2, 2, 0, 0, 1), {}}));
    // No canvas is associated yet, so even a valid book and sprite are refused, and this refusal
    // is logged.
    EXPECT_EQ(manager.DrawSprite(0, 0, book, 0, 0), 0);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR in file SPRMAN")) << "no canvas";
    Canvas canvas(8, 8, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    manager.AssociateCanvas(&canvas);
    log_.Clear();
    // kNone as book or sprite, and a slot without a sprite, are quiet refusals: they return 0 and
    // leave the log empty.
    EXPECT_EQ(manager.DrawSprite(0, 0, kNone, 0, 0), 0);
    EXPECT_EQ(manager.DrawSprite(0, 0, book, kNone, 0), 0);
    EXPECT_EQ(manager.DrawSprite(0, 0, book, 1, 0), 0) << "an empty slot";
    EXPECT_TRUE(log_.Lines().empty());
    // The book has two slots, so 2 is the first index past the end and 0xCCCC lies far beyond it.
    // Unlike kNone, both must be logged.
    for (uint16_t bad : {uint16_t(2), uint16_t(0xCCCC)}) {
        log_.Clear();
        EXPECT_EQ(manager.DrawSprite(0, 0, book, bad, 0), 0);
        EXPECT_TRUE(log_.Contains("ASSERT ERROR in file SPRMAN")) << bad;
    }
    log_.Clear();
    // Slot 7 holds no book. A draw reports failure as 0, while QuerySpriteInfo reports it as 1.
    // The log check after these calls covers them together and does not tell which one wrote the
    // line.
    EXPECT_EQ(manager.DrawSprite(0, 0, 7, 0, 0), 0);
    EXPECT_EQ(manager.IsPixelSet(0, 0, 7, 0, 0), 0);
    EXPECT_EQ(manager.QuerySpriteInfo(7, 0, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR in file SPRMAN"));
    // 77 is a marker that shows whether the failed query wrote to its output.
    uint16_t width = 77;
    EXPECT_EQ(manager.QuerySpriteInfo(book, 1, &width, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(width, 77) << "outputs stay untouched";
}

TEST_F(SpriteManagerTest, TileSpriteRepeatsAcrossTheRectangleAndCutsTheLastTiles) {
    SpriteManager manager;
    const uint16_t book =
        Load(manager, "Tile",
             Block(kType16Uncompressed, kBook16Bit, {Solid(3, 2, 1, 1, 0x100), Picture(0, 0), Solid(1, 1, 0, 0, 5)}));
    Canvas canvas(20, 16, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.FillValue(0);
    manager.AssociateCanvas(&canvas);
    // Tiles of 3 x 2 fill an area of 8 x 5 from (5, 4), so the third column of tiles is cut to two
    // pixels and the third row of tiles to one. The hot spot (1, 1) has no effect without a flag.
    manager.TileSprite(5, 4, 8, 5, book, 0, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 13 && y >= 4 && y < 9;
            // Pixel (12, 8) is 7 columns and 4 rows into the area, so it takes tile column 1 and
            // row 0, which is 0x101.
            const uint32_t expected = inside ? 0x100 + (x - 5) % 3 + 0x800 * ((y - 4) % 2) : 0;
            ASSERT_EQ(Raw(canvas, x, y), expected) << x << "," << y;
        }
    }
    log_.Clear();
    manager.TileSprite(0, 0, 20, 16, book, 1, 0); // an empty slot: asserted, nothing drawn
    EXPECT_TRUE(log_.Contains("ASSERT ERROR in file SPRMAN"));
    // A tile far off the canvas costs nothing and draws nothing.
    manager.TileSprite(-100000, -100000, 100003, 100002, book, 2, 0);
    EXPECT_EQ(Raw(canvas, 0, 0), 5u);
    EXPECT_EQ(Raw(canvas, 2, 1), 5u);
    EXPECT_EQ(Raw(canvas, 3, 1), 0u);
    EXPECT_EQ(Raw(canvas, 2, 2), 0u);
}

TEST_F(SpriteManagerTest, ZeroSizedSpritesTileNothingAndEnd) {
    SpriteManager manager;
    // A sprite record of width 0 and height 0 is what an encoder makes of a blank rectangle.
    sprite_builder::BookSource source;
    source.format = kType16Uncompressed;
    source.flags = kBook16Bit;
    // The record is written by hand because Block would turn a picture of width 0 into an empty
    // slot, and this test needs a sprite that exists but has no size.
    source.sprites = {{8, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    const uint16_t book = Load(manager, "Blank", sprite_builder::BuildBlock(source));
    Canvas canvas(8, 8, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    manager.AssociateCanvas(&canvas);
    // A tile of size 0 gives a step of 0, so a loop that advances by the tile size would not end.
    // Returning at all is what is tested here.
    manager.TileSprite(0, 0, 8, 8, book, 0, 0);
    EXPECT_EQ(manager.DrawSprite(0, 0, book, 0, 0), 0);
}

TEST_F(SpriteManagerTest, PixelTestsAndRectanglesFollowTheHotSpot) {
    SpriteManager manager;
    Picture picture(3, 2);
    picture.hotX = 1;
    picture.hotY = 1;
    picture.At(0, 0) = {Cell::kOpaque, 1, 0, 0};
    picture.At(1, 0) = {Cell::kHighlight, 0, 0, 0};
    picture.At(2, 1) = {Cell::kOpaque, 1, 0, 0};
    const uint16_t book = Load(manager, "Probe", Block(kType8N, 0, {picture}));
    EXPECT_EQ(manager.IsPixelSet(0, 0, book, 0, 0), 1);
    EXPECT_EQ(manager.IsPixelSet(1, 0, book, 0, 0), 0) << "highlight pixels are not set";
    // At the hot spot (1, 1) the tested point moves by the same amount: (-1, -1) becomes sprite
    // pixel (0, 0), and (1, 0) becomes (2, 1). Both are opaque.
    EXPECT_EQ(manager.IsPixelSet(-1, -1, book, 0, kDrawAtHotSpot), 1);
    EXPECT_EQ(manager.IsPixelSet(1, 0, book, 0, kDrawAtHotSpot), 1);
    // Column 3 is just past the width of 3 and counts as not set.
    EXPECT_EQ(manager.IsPixelSet(3, 0, book, 0, 0), 0);
    // Here kNone as the sprite is not a quiet refusal as it is for a draw: it returns 0 and logs
    // the message checked next.
    EXPECT_EQ(manager.IsPixelSet(0, 0, book, kNone, 0), 0);
    EXPECT_TRUE(log_.Contains("Error in sprman8n, explosion sprite causing invalid sprite page."));
    int32_t x = 10, y = 10, w = 0, h = 0;
    // x and y are passed in as the draw position and come back as the top left corner, here 10 - 1
    // = 9 for both.
    EXPECT_EQ(manager.QuerySpriteRect(&x, &y, &w, &h, book, 0, kDrawAtHotSpot), 1);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(manager.QuerySpriteRect(&x, &y, &w, &h, kNone, 0, 0), 0);
    Canvas canvas(12, 10, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    manager.AssociateCanvas(&canvas);
    // At x = -2 the three columns cover -2 to 0, so one is on the canvas, while at -3 the last is
    // column -1.
    EXPECT_EQ(manager.IsSpriteOnCanvas(-2, 5, book, 0, 0), 1);
    EXPECT_EQ(manager.IsSpriteOnCanvas(-3, 5, book, 0, 0), 0);
    // The hot spot moves x = 12 back to 11, the last column of the canvas, and x = 13 to 12, which
    // is outside.
    EXPECT_EQ(manager.IsSpriteOnCanvas(12, 5, book, 0, kDrawAtHotSpot), 1);
    EXPECT_EQ(manager.IsSpriteOnCanvas(13, 5, book, 0, kDrawAtHotSpot), 0);
}

TEST_F(SpriteManagerTest, DrawColoursAndHighlightRuns) {
    SpriteManager manager;
    // Colours hold red in the low byte, so 0x0000FF gives the full red pixel 0xF800.
    manager.SetDrawColor(0x0000FF);
    EXPECT_EQ(manager.QueryDrawPixel(), 0xF800);
    Palette global;
    global.SetRGB(5, 0, 255, 0, 0);
    // The global palette is shared by all canvases and now points at a local, so the earlier one
    // is kept and restored below. The checks in between are EXPECTs, which do not return early and
    // skip the restore.
    Palette* previous = Canvas::QueryGlobalPalette();
    Canvas::SetGlobalPalette(&global);
    manager.SetDrawColorIndex(5);
    EXPECT_EQ(manager.QueryDrawColorFromIndex(), 0x00FF00u);
    // Full green fills bits 6 to 10 only, and bit 5 stays clear, so the pixel is 0x07C0 and not
    // 0x07E0.
    EXPECT_EQ(manager.QueryDrawPixel(), 0x07C0);
    manager.SetDrawColor(0xFF0000);
    EXPECT_EQ(manager.QueryDrawColorFromIndex(), 0x00FF00u) << "kept by SetDrawColor";
    EXPECT_EQ(manager.QueryDrawValue(), 0xFF0000u);
    Canvas::SetGlobalPalette(previous);

    Picture picture(2, 1);
    picture.At(0, 0) = {Cell::kHighlight, 0, 0, 0};
    // The stored layout keeps blue one bit higher than the display does, so 0x0842 shows as
    // 0x0841.
    picture.At(1, 0) = {Cell::kOpaque, 0x0842, 0, 0};
    const uint16_t book = Load(manager, "Lit", Block(kType16Uncompressed, kBook16Bit, {picture}));
    Canvas canvas(4, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.FillValue(7);
    manager.AssociateCanvas(&canvas);
    // Without kDrawHighlight the highlight pixel leaves the background value 7 in place. With it,
    // the pixel takes the draw colour set above, blue as 0x001F.
    manager.DrawSprite(0, 0, book, 0, 0);
    EXPECT_EQ(Pixels(canvas), (std::vector<uint32_t>{7, 0x0841, 7, 7}));
    manager.DrawSprite(0, 0, book, 0, kDrawHighlight);
    EXPECT_EQ(Pixels(canvas), (std::vector<uint32_t>{0x001F, 0x0841, 7, 7}));
}

TEST_F(SpriteManagerTest, PatternFillsTileTheSourceRectangleFromTheOrigin) {
    // Pattern pixel (px, py) holds 10 * py + px + 1.
    Canvas pattern8(8, 6, 1, Canvas::kOwnBuffer | Canvas::kDepth8 | Canvas::kTopDown);
    Canvas pattern16(8, 6, 1, Canvas::kOwnBuffer | Canvas::kDepth16 | Canvas::kTopDown);
    for (int py = 0; py < 6; ++py) {
        for (int px = 0; px < 8; ++px) {
            // Each pattern pixel has its own value from 1 to 58, so a wrong row or column shows
            // up, and 0 is left to mean not painted. The 16-bit pattern holds the same numbers
            // with a high byte of 0.
            pattern8.QueryRowAddress(py)[px] = static_cast<uint8_t>(10 * py + px + 1);
            pattern16.QueryRowAddress(py)[2 * px] = static_cast<uint8_t>(10 * py + px + 1);
            pattern16.QueryRowAddress(py)[2 * px + 1] = 0;
        }
    }
    // Columns 0 to 3 share the value 9 and the rest differ, so the picture offers both repeated
    // and varying pixels, with a hole at (3, 2). None of these values may reach the canvas, as
    // only the shape counts.
    Picture picture(7, 5);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 7; ++k)
            picture.At(k, r) = {k == 3 && r == 2 ? Cell::kClear : Cell::kOpaque, static_cast<uint16_t>(k < 4 ? 9 : k),
                                0, 0};
    const std::vector<uint16_t> palette = GreyPalette();
    struct Case {
        const char* what;
        uint32_t format;
        int depth;
        int32_t x, y;
    } cases[] = {
        {"8-bit", kType256Uncompressed, 8, 3, 2},
        {"8-bit across the left and top edges", kType256Uncompressed, 8, -2, -3},
        {"16-bit through the palette", kType256Uncompressed, 16, 9, 4},
        {"8N from the whole pattern", kType8N, 16, 2, 1},
        {"8N across the right edge", kType8N, 16, 10, 9},
    };
    for (const Case& c : cases) {
        SpriteManager manager;
        const uint16_t book = Load(manager, "Pattern", Block(c.format, 0, {picture}, palette));
        Canvas canvas(16, 12, 1, Canvas::kOwnBuffer | DepthFlag(c.depth));
        canvas.FillValue(0);
        manager.AssociateCanvas(&canvas);
        // For 8N sprites the source rectangle is not used: the whole 16-bit pattern is tiled, and
        // the origin counts with the opposite sign.
        const bool whole = c.format == kType8N;
        // Source rectangle (1, 2, 3 x 4) tiled from origin (5, 7); 8N: all 8 x 6 from -(5, 7).
        ASSERT_EQ(manager.DrawSpriteTextured(c.x, c.y, book, 0, 5, 7, 1, 2, 3, 4, whole ? &pattern16 : &pattern8, 0), 1)
            << c.what;
        const int sw = whole ? 8 : 3, sh = whole ? 6 : 4, sx = whole ? 0 : 1, sy = whole ? 0 : 2;
        // The remainder of a negative number is negative in C++, so the width is added and the
        // remainder taken again. For x = -2 this gives -7 % 3 = -1, then 2.
        const int colPhase = whole ? ((c.x + 5) % sw + sw) % sw : ((c.x - 5) % sw + sw) % sw;
        const int rowPhase = whole ? ((c.y + 7) % sh + sh) % sh : ((c.y - 7) % sh + sh) % sh;
        for (int cy = 0; cy < 12; ++cy) {
            for (int cx = 0; cx < 16; ++cx) {
                const int k = cx - c.x, r = cy - c.y;
                uint32_t expected = 0;
                if (k >= 0 && k < 7 && r >= 0 && r < 5 && !(k == 3 && r == 2)) {
                    // In the case at (9, 4) the phases are 4 mod 3 = 1 and -3 mod 4 = 1, so the
                    // sprite's first pixel takes 10 * (2 + 1) + 1 + 1 + 1 = 33.
                    const uint32_t index = 10 * (sy + (rowPhase + r) % sh) + sx + (colPhase + k) % sw + 1;
                    // An 8-bit pattern on a 16-bit canvas is looked up in the book's palette,
                    // while the other cases show the pattern value itself.
                    expected = c.depth == 8 || whole ? index : PixelFormat16::Rgb565().FileToDisplay(palette[index]);
                }
                ASSERT_EQ(Raw(canvas, cx, cy), expected) << c.what << " at " << cx << "," << cy;
            }
        }
    }
}

TEST_F(SpriteManagerTest, DepthMapsWriteTheValueOverTheShape) {
    struct Case {
        uint32_t format, flags;
        uint32_t drawFlags;
        std::vector<uint32_t> rows; // the value in each row; empty: nothing written
    } cases[] = {
        {kType16Uncompressed, kBook16Bit, 0, {300, 300, 300}},
        {kType8N, 0, kDrawColorRamp, {299, 300, 301}},
        {kType8N, kBookDepthTags, 0, {300, 300, 300}}, // the value plus each pixel's tag, 0 here
        {kType256Uncompressed, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SpriteManager manager;
        Picture picture = Solid(2, 3, 0, 1, 0x100);
        const uint16_t book = Load(manager, "Depth", Block(c.format, c.flags, {picture}));
        Canvas canvas(4, 3, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        // 7 marks pixels that no draw has touched.
        canvas.FillValue(7);
        manager.AssociateCanvas(&canvas);
        EXPECT_EQ(manager.DrawSpriteDepthMap(1, 0, book, 0, c.drawFlags, 300), c.rows.empty() ? 0 : 1) << c.format;
        for (int r = 0; r < 3; ++r) {
            // Drawn at x = 1, the two-column sprite covers canvas columns 1 and 2. Column 0 must
            // keep the background, and column 2 shows the sprite's last column.
            EXPECT_EQ(Raw(canvas, 0, r), 7u);
            EXPECT_EQ(Raw(canvas, 2, r), c.rows.empty() ? 7u : c.rows[r]) << c.format << " row " << r;
        }
    }
}

TEST_F(SpriteManagerTest, BooksWithoutAPaletteDrawThroughTheDefaultPalette) {
    {
        SpriteManager manager;
        Picture picture(1, 1);
        picture.At(0, 0) = {Cell::kOpaque, 9, 0, 0};
        const uint16_t own = Load(manager, "Own", Block(kType256Uncompressed, 0, {picture}, GreyPalette()));
        const uint16_t plain = Load(manager, "Plain", Block(kType256Uncompressed, 0, {picture}));
        EXPECT_EQ(manager.QueryBookPalette16(plain), nullptr);
        Canvas canvas(4, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        canvas.FillValue(0);
        manager.AssociateCanvas(&canvas);
        EXPECT_EQ(manager.DrawSprite(0, 0, plain, 0, 0), 0) << "no palette, nothing drawn";
        Palette base;
        // Entry 9 is red here but 0x486C in the book's own palette, so the two draws below show
        // which palette was used.
        base.SetRGB(9, 255, 0, 0, 0);
        manager.SetDefaultPalette(&base);
        EXPECT_EQ(manager.DrawSprite(0, 0, plain, 0, 0), 1);
        // A default palette does not replace one the book brings along: this pixel still comes
        // from entry 9 of the book.
        EXPECT_EQ(manager.DrawSprite(1, 0, own, 0, 0), 1);
        EXPECT_EQ(Raw(canvas, 0, 0), 0xF800u);
        EXPECT_EQ(Raw(canvas, 1, 0), PixelFormat16::Rgb565().FileToDisplay(GreyPalette()[9]));
        // Repeated calls must give the same palette object for a book, and a book with its own
        // palette must not be given the default one.
        EXPECT_EQ(manager.QueryBookPalette(own), manager.QueryBookPalette(own));
        EXPECT_NE(manager.QueryBookPalette(own), manager.QueryBookPalette(plain));
    }
}

// 8N literals on 16-bit canvases go through pairs of display pixels, which follow the palette.
TEST_F(SpriteManagerTest, EightNLiteralsFollowAnEditedDefaultPalette) {
    SpriteManager manager;
    Picture picture(11, 1);
    // The indices 1, 4, 7 up to 31 all differ, so no two neighbours repeat. Eleven pixels make
    // five pairs and one left over, which covers the single lookup at the end too.
    for (int k = 0; k < 11; ++k)
        picture.At(k, 0) = {Cell::kOpaque, static_cast<uint16_t>(3 * k + 1), 0, 0};
    const uint16_t book = Load(manager, "Pairs", Block(kType8N, 0, {picture}));
    Canvas canvas(12, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas.FillValue(0);
    manager.AssociateCanvas(&canvas);
    Palette base;
    for (int i = 0; i < 256; ++i)
        base.SetRGB(static_cast<uint32_t>(i), static_cast<uint8_t>(i), 0, 0, 0);
    manager.SetDefaultPalette(&base);
    // The first pass draws with shades of red, the second with the green ones set at the end of
    // the first.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(manager.DrawSprite(1, 0, book, 0, 0), 1);
        // The table is asked for again in each pass, so the pixels are compared with the colours
        // as last refreshed.
        const uint16_t* table = manager.QueryBookPalette16(book);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Raw(canvas, 0, 0), 0u);
        for (int k = 0; k < 11; ++k)
            EXPECT_EQ(Raw(canvas, 1 + k, 0), table[3 * k + 1]) << k;
        // The colours change in place; the tables are refreshed as after any palette edit.
        for (int i = 0; i < 256; ++i)
            base.SetRGB(static_cast<uint32_t>(i), 0, static_cast<uint8_t>(i), 0, 0);
        manager.RefreshPaletteTables();
    }
    // Pixel 5 shows index 13, which is bright enough to leave a nonzero green. This rules out that
    // the comparisons matched only because the table was all zeros.
    EXPECT_NE(Raw(canvas, 5, 0), 0u);
}

TEST_F(SpriteManagerTest, SlotTablesResizeAndKeptBooksStayKept) {
    SpriteManager manager;
    const uint16_t a = Load(manager, "A", Block(kType16Uncompressed, kBook16Bit, {Solid(2, 2, 0, 0, 1)}));
    const uint16_t b = Load(manager, "B", Block(kType16Uncompressed, kBook16Bit, {Solid(3, 3, 0, 0, 1)}));
    // Shrinking to two slots must leave both loaded books usable, as the width of the second
    // shows.
    manager.SetNumBooks(2);
    uint16_t width = 0;
    EXPECT_EQ(manager.QuerySpriteInfo(b, 0, &width, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(width, 3);
    // Growing adds free slots at the end and keeps the books already loaded.
    manager.SetNumBooks(300);
    EXPECT_EQ(manager.QueryBookState(299), DataManager::kStateFree);
    EXPECT_EQ(manager.QuerySpriteInfo(a, 0, &width, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(width, 2);
    // With one slot left, the second book's slot lies past the end, so its query fails with 1.
    manager.SetNumBooks(1);
    EXPECT_EQ(manager.QuerySpriteInfo(b, 0, &width, nullptr, nullptr, nullptr), 1);

    // The limit is set before the release. The released book then stays as kept, FreeBook does not
    // change that state, and the memory counter still reads 0.
    manager.SetMemoryLimit(1u << 30);
    manager.ReleaseBook(a, 1);
    EXPECT_EQ(manager.QueryBookState(a), DataManager::kStateKept);
    manager.FreeBook(a);
    EXPECT_EQ(manager.QueryBookState(a), DataManager::kStateKept);
    EXPECT_EQ(manager.QueryMemoryUsed(), 0u);
}

} // namespace
