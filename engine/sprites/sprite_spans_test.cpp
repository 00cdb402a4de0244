/*
 * Tests span lists at two levels: the order and content of a single sprite's list, and the table
 * built over a loaded book. Both start from MixedRuns, a picture whose four painted runs are known
 * by hand. LoadedBook passes its source through sprite_book::Load, so the table is built from what
 * the loader left in the book, including the slot of a refused sprite.
 */
#include "engine/sprites/sprite_spans.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/core/mem_manager.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_test_pictures.h"
#include "tests/support/scoped_log.h"

namespace {

using namespace sprite_format;
using sprite_builder::Cell;
using sprite_builder::Picture;

// Painted runs of several kinds and lengths: a literal of 3 pixels, a one-colour stretch of 4
// (type 8; a literal in type 9), a literal of 40 on the next row and a highlight on the last.
Picture MixedRuns() {
    Picture picture(50, 3);
    // Neighbouring pixels differ (2, 4, 6), which keeps this stretch a literal in both types.
    for (int x = 0; x < 3; ++x)
        picture.At(x, 0) = {Cell::kOpaque, static_cast<uint16_t>(2 * x + 2), 0, 0};
    // One value four times over. Columns 3 and 4 stay unpainted, so this run is listed at column 5
    // only if skips are counted.
    for (int x = 5; x < 9; ++x)
        picture.At(x, 0) = {Cell::kOpaque, 40, 0, 0};
    for (int x = 10; x < 50; ++x)
        picture.At(x, 1) = {Cell::kOpaque, static_cast<uint16_t>(2 * x), 0, 0};
    picture.At(7, 2).cell = Cell::kHighlight;
    return picture;
}

// The destructor body runs before the members are destroyed, so the book goes back to a pool that
// still exists. A table taken from this pool has to be freed before then too.
struct LoadedBook {
    MemManager pool{"SpanTest"};
    SpriteBook book;

    explicit LoadedBook(const sprite_builder::BookSource& source) {
        const std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
        uint16_t code = 0;
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_EQ(sprite_book::Load("spans", block.data(), static_cast<uint32_t>(block.size()), &pool,
                                    PixelFormat16::Rgb565(), &book, &code),
                  0);
    }
    ~LoadedBook() { sprite_book::Free(&book, &pool); }
};

TEST(SpriteSpans, LiteralsAreListedByLengthGroupAndTheOtherRunsAfterThem) {
    struct Entry {
        uint16_t row, col;
        uint8_t code;
    };
    // Literal codes are plain pixel counts, so 3 falls in group 1 and 40 in group 5. In type 8 the
    // stretch of four is the fill 0x84 and follows both literals, although it lies on an earlier
    // row than the second. In type 9 it is a literal with code 4, in group 2, and moves between
    // them.
    struct Case {
        uint16_t type;
        uint32_t flags;
        std::vector<uint32_t> literals;
        std::vector<Entry> spans;
    } cases[] = {
        {kType16Uncompressed, kBook16Bit, {0, 1, 0, 0, 0, 1}, {{0, 0, 3}, {1, 10, 40}, {0, 5, 0x84}, {2, 7, 0x41}}},
        // Depth tags paint nothing.
        {kType16Compressed,
         kBook16Bit | kBookDepthTags,
         {0, 1, 1, 0, 0, 1},
         {{0, 0, 3}, {0, 5, 4}, {1, 10, 40}, {2, 7, 0x41}}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> sprite = sprite_builder::EncodeSprite(MixedRuns(), c.type, c.flags);
        sprite_spans::SpanList list = sprite_spans::CountSpans(sprite.data(), c.flags);
        EXPECT_EQ(std::vector<uint32_t>(std::begin(list.literals), std::end(list.literals)), c.literals) << c.type;
        // Fatal, because the loop below indexes the expected spans by the size of the actual list.
        ASSERT_EQ(list.Count(), c.spans.size()) << c.type;
        std::vector<sprite_spans::Span> spans(list.Count());
        sprite_spans::FillSpans(sprite.data(), c.flags, spans.data(), &list);
        EXPECT_EQ(list.spans, spans.data());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].row, c.spans[i].row) << c.type << " span " << i;
            EXPECT_EQ(spans[i].col, c.spans[i].col) << c.type << " span " << i;
            // Reads the code back through the stored offset, which shows that `at` names the code
            // byte and not the data behind it.
            EXPECT_EQ(sprite[spans[i].at], c.spans[i].code) << c.type << " span " << i;
        }
    }
}

TEST(SpriteSpans, ABookTableListsOnlyTheCheckedSixteenBitSpritesItWasBuiltFor) {
    testing_support::ScopedLog log;
    sprite_builder::BookSource source;
    source.format = kType16Uncompressed;
    source.flags = kBook16Bit;
    const std::vector<uint8_t> good = sprite_builder::EncodeSprite(MixedRuns(), kType16Uncompressed, kBook16Bit);
    std::vector<uint8_t> wide = good;
    // The width field drops from 50 to 4, while row 0 already reaches column 5 with its literal of
    // 3 and skip of 2.
    sprite_bytes::WriteU16(wide.data() + 2, 4); // rows wider than the sprite: refused at load
    source.sprites = {good, wide, {}, good};
    LoadedBook loaded(source);
    ASSERT_EQ(loaded.book.refusedSprites, 1);
    sprite_spans::SpanTable* table = sprite_spans::BuildTable(loaded.book, &loaded.pool);
    // Fatal, since the queries below need the table. The expected size comes to 256 bytes and
    // relies on 8-byte pointers for the 32 and the 40.
    ASSERT_NE(table, nullptr);
    // The header, four slots of 40 bytes and twice four spans of 8.
    EXPECT_EQ(sprite_spans::QueryTableBytes(table), 32u + 4 * 40 + 8 * 8);

    const SpriteBook& book = loaded.book;
    sprite_spans::SpanList list;
    // Slots 0 and 3 hold equal sprites but separate lists, with two slots that have none in
    // between.
    for (uint16_t slot : {0, 3}) {
        ASSERT_TRUE(sprite_spans::QuerySpans(table, slot, book.sprites[slot], book.flags, &list)) << slot;
        EXPECT_EQ(list.Count(), 4u);
    }
    // The book's own pointers are passed for slots 1 and 2, so the refusal has to come from the
    // slot having no list and not from a differing record.
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 1, book.sprites[1], book.flags, &list)); // refused
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 2, book.sprites[2], book.flags, &list)); // empty
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 4, book.sprites[0], book.flags, &list)); // past the slots
    // A list is never handed out for another record or other book flags than it was built from.
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 0, good.data(), book.flags, &list));
    // Here the record matches and a single added flag is enough for a refusal. The call before it
    // has matching flags and equal bytes at another address, so records are compared by address.
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 0, book.sprites[0], book.flags | kBookAlphaRuns, &list));
    sprite_spans::FreeTable(&table, &loaded.pool);
    EXPECT_EQ(table, nullptr);

    // Books without 16-bit sprites have no table.
    sprite_builder::BookSource indexed;
    indexed.format = kType8N;
    indexed.flags = 0;
    indexed.sprites = {sprite_builder::EncodeSprite(MixedRuns(), kType8N, 0)};
    LoadedBook eightN(indexed);
    // The book lacks kBook16Bit, so BuildTable returns before it looks at a sprite.
    EXPECT_EQ(sprite_spans::BuildTable(eightN.book, &eightN.pool), nullptr);
}

} // namespace
