/*
 * Checks the type-6 encoder through SpriteManager, byte by byte for hand-made pictures and by
 * drawing random ones back. A Fixture owns the source canvas, the manager and a two-slot book; a
 * test writes rows into the canvas, encodes a rectangle into slot 0 and compares the stored record
 * with a header and sub-rows built by hand. Encoding calls return 0 on success and 1 on refusal,
 * with the code left in QueryError, whereas DrawSprite returns 1 when it has drawn.
 */
#include "engine/sprites/sprite_compressor8.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "tests/support/scoped_log.h"

namespace {

using namespace sprite_format;
namespace sc = sprite_compressor;

constexpr uint8_t kClear = 0; // the transparent index of these tests
constexpr uint8_t kKey = 7;   // the highlight index

// An 8-bit source canvas written row by row, and the manager and book it is compressed into.
struct Fixture {
    // The manager is handed only the address of this canvas, so rows written later are seen by the
    // next encode, and a Fixture must not be copied or moved.
    Canvas source;
    SpriteManager manager;
    uint16_t book = kNone;
    uint8_t transparent[256] = {};

    Fixture(int width, int height) : source(width, height, 1, Canvas::kOwnBuffer | Canvas::kDepth8) {
        source.FillValue(kClear);
        transparent[kClear] = 1;
        manager.SetSourceCanvas(&source, nullptr);
        EXPECT_EQ(manager.CreateBook("Indexed", 2, &book), 0);
    }
    void Row(int y, int x, const std::vector<uint8_t>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            source.QueryRowAddress(y)[x + static_cast<int>(i)] = values[i];
    }
    ERRORSTATUS Compress(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint32_t flags, int16_t hotX = 0,
                         int16_t hotY = 0) {
        // An 8-bit canvas with kFlagType8 is expected to come out as a type-6 record. The
        // transparency table travels in the mask argument, with a pitch of 0 as it has no rows.
        return manager.CompressSprite16(book, 0, x, y, w, h, hotX, hotY, transparent, kKey, 0, sc::kFlagType8 | flags);
    }
    std::vector<uint8_t> Record() const {
        const uint8_t* sprite = manager.QuerySprite(book, 0);
        uint32_t size = 0;
        const_cast<SpriteManager&>(manager).QuerySpriteSize(book, 0, &size);
        return sprite ? std::vector<uint8_t>(sprite, sprite + size) : std::vector<uint8_t>{};
    }
};

std::vector<uint8_t> Header(uint16_t w, uint16_t h, int16_t hotX, int16_t hotY) {
    // Sixteen-bit fields go low byte first. A negative hot spot keeps its sign through the shift,
    // so -1 gives 0xFF, 0xFF.
    auto u = [](int v) { return static_cast<uint8_t>(v & 0xFF); };
    return {6, 0, u(w), u(w >> 8), u(h), u(h >> 8), u(hotX), u(hotX >> 8), u(hotY), u(hotY >> 8)};
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SpriteCompressor8, WritesSkipHighlightAndLiteralSubRows) {
    testing_support::ScopedLog log;
    Fixture f(80, 5);
    // Rect rows 1..4 of the canvas: a blank top row, two drawn rows, a blank bottom row.
    f.Row(2, 0, {3});
    // The last drawn pixel is at 74, so the row ends there and the sprite is 75 wide, not 80.
    std::vector<uint8_t> second(70, kClear);
    second.insert(second.end(), {5, 5, kKey, kKey, 9, kClear, kClear});
    f.Row(3, 0, second);
    ASSERT_EQ(f.Compress(0, 1, 80, 4, 0, 2, 3), 0);
    // The top row is trimmed (hot spot y - 1), the bottom one and trailing blanks are not stored;
    // 70 transparent pixels take two skips.
    const std::vector<uint8_t> rows = {1, 0x01, 3, 5, 0xC0 + 63, 0xC0 + 7, 0x02, 5, 5, 0x42, 0x01, 9};
    EXPECT_EQ(f.Record(), Join(Header(75, 2, 2, 2), rows));
    const SpriteMetrics* m = f.manager.QueryMetrics();
    EXPECT_EQ(m->width, 75);
    EXPECT_EQ(m->height, 2);
    EXPECT_EQ(m->depth, 8);
    EXPECT_EQ(m->format, kType256Uncompressed);
    // 10 bytes of header and 12 of rows. The literals are {3}, {5, 5} and {9}: three sub-rows,
    // four pixels.
    EXPECT_EQ(m->size, 22u);
    EXPECT_EQ(m->differentSubRows, 3);
    EXPECT_EQ(m->differentPixels, 4u);
    EXPECT_EQ(m->highlightSubRows, 1);
    EXPECT_TRUE(f.manager.QueryBookFormat(f.book).flags & kBook8Bit);
    // Every literal is logged with its length.
    EXPECT_TRUE(log.Contains("Diff length: 1"));
    EXPECT_TRUE(log.Contains("Diff length: 2"));

    // Without highlights the key index is an ordinary literal pixel.
    ASSERT_EQ(f.Compress(0, 1, 80, 4, sc::kFlagNoHighlight, 2, 3), 0);
    const std::vector<uint8_t> plain = {1, 0x01, 3, 3, 0xC0 + 63, 0xC0 + 7, 0x05, 5, 5, kKey, kKey, 9};
    EXPECT_EQ(f.Record(), Join(Header(75, 2, 2, 2), plain));
}

TEST(SpriteCompressor8, LongRunsSplitAtTheirLimits) {
    Fixture f(140, 2);
    f.Row(0, 0, std::vector<uint8_t>(64, 9));
    f.Row(1, 0, std::vector<uint8_t>(63, kKey));
    ASSERT_EQ(f.Compress(0, 0, 140, 2, 0), 0);
    // The width is the longer row's end, as the 76 blanks after it are not stored. 64 nines split
    // into 63 and 1, 63 key pixels into 62 and 1.
    std::vector<uint8_t> want = Header(64, 2, 0, 0);
    want.insert(want.end(), {2, 63});
    want.insert(want.end(), 63, 9);
    want.insert(want.end(), {1, 9});
    want.insert(want.end(), {2, 0x40 + 62, 0x40 + 1}); // highlight runs stop at 62
    EXPECT_EQ(f.Record(), want);
}

TEST(SpriteCompressor8, BlankRectanglesGiveAnEmptySpriteWithTheTrimmedHotSpot) {
    Fixture f(6, 5);
    // Success, not a refusal: the rows left after the trim code to nothing, so the record is the
    // header alone with sizes of 0, and 4 - 3 gives each hot spot coordinate.
    ASSERT_EQ(f.Compress(0, 0, 6, 5, 0, 4, 4), 0);
    // At most as many rows (columns) are trimmed as stay behind: 3 of 5 rows, 3 of 6 columns.
    EXPECT_EQ(f.Record(), Header(0, 0, 1, 1));
}

TEST(SpriteCompressor8, RefusalsAreLoggedWithTheirCodesAndKeepTheOldSprite) {
    testing_support::ScopedLog log;
    Fixture f(600, 2);
    f.Row(0, 0, {9, 9});
    ASSERT_EQ(f.Compress(0, 0, 2, 1, 0), 0);
    const std::vector<uint8_t> before = f.Record();

    // Every other pixel transparent: more than 255 sub-rows in the row.
    for (int x = 0; x < 600; x += 2)
        f.source.QueryRowAddress(1)[x] = 9;
    // 300 drawn pixels with 299 gaps make 599 sub-rows; the encoder gives up at the 256th.
    EXPECT_EQ(f.Compress(0, 1, 600, 1, 0), 1);
    EXPECT_EQ(f.manager.QueryError(), sc::kErrorSubRowOverflow);
    EXPECT_TRUE(log.Contains("SpriteError: Sub-Row Overflow"));

    struct Case {
        const char* what;
        uint16_t book, slot, x, width;
        uint16_t code;
        const char* message;
    } cases[] = {
        {"a book not in use", 40, 0, 0, 4, kErrorBadBook, "SpriteError: Invalid Slot"},
        {"a slot past the book", f.book, 2, 0, 4, kErrorBadSlot, "SpriteError: Out Of Bounds"},
        {"a rectangle past the source", f.book, 0, 597, 4, kErrorBadSlot, "SpriteError: Out Of Bounds"},
    };
    // The log is emptied for each case so that an earlier message cannot satisfy the check. The
    // rectangle ending at 601 gets kErrorBadSlot, not kErrorBadSource.
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(f.manager.CompressSprite8(c.book, c.slot, c.x, 0, c.width, 1, 0, 0, f.transparent, kKey, 0, 0), 1)
            << c.what;
        EXPECT_EQ(f.manager.QueryError(), c.code) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
    Canvas deep(4, 4, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    f.manager.SetSourceCanvas(&deep, nullptr);
    log.Clear();
    // CompressSprite8 is called directly, because a 16-bit canvas is a proper source for
    // kFlagType8 in CompressSprite16.
    EXPECT_EQ(f.manager.CompressSprite8(f.book, 0, 0, 0, 4, 4, 0, 0, f.transparent, kKey, 0, 0), 1);
    EXPECT_EQ(f.manager.QueryError(), sc::kErrorBadSource);
    EXPECT_TRUE(log.Contains("SpriteError: Wrong Source Depth"));
    EXPECT_EQ(f.Record(), before);
}

TEST(SpriteCompressor8, RandomPicturesDrawBackAsTheirSource) {
    // Seeded once, so the second pass draws a different picture from the first.
    SeedRandom(8);
    constexpr int kW = 150, kH = 12;
    constexpr uint8_t kBackground = 0xEE, kDrawIndex = 0x2A;
    for (uint32_t flags : {0u, sc::kFlagNoHighlight}) {
        SCOPED_TRACE(flags);
        Fixture f(kW + 4, kH + 4);
        f.transparent[200] = 1; // a second transparent index
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Long stretches of one kind now and then, so runs cross their limits.
                const int band = (x / 70 + y) % 3;
                // The 70-pixel bands pass the 63-pixel limit when blank. 150 columns cannot need
                // more than 255 sub-rows, so no row overflows.
                const uint32_t r = Random() % 10;
                uint8_t v = band == 0 ? kClear : static_cast<uint8_t>(1 + Random() % 250);
                if (band != 0 && r == 0)
                    v = kKey;
                else if (band != 0 && r == 1)
                    v = 200;
                f.source.QueryRowAddress(2 + y)[2 + x] = v;
            }
        ASSERT_EQ(f.Compress(2, 2, kW, kH, flags), 0);
        Canvas target(kW, kH, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
        target.FillValue(kBackground);
        f.manager.AssociateCanvas(&target);
        f.manager.SetDrawColor(kDrawIndex);
        ASSERT_EQ(f.manager.DrawSprite(0, 0, f.book, 0, kDrawHighlight), 1);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The expected pixel is derived from the canvas, not from the random choice above,
                // since 1 + Random() % 250 can also give 7 or 200.
                const uint8_t v = f.source.QueryRowAddress(2 + y)[2 + x];
                uint8_t want = v;
                if (f.transparent[v])
                    want = kBackground;
                else if (v == kKey && !flags)
                    want = kDrawIndex;
                ASSERT_EQ(target.QueryRowAddress(y)[x], want) << x << "," << y;
            }
    }
}

} // namespace
