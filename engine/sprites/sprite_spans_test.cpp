#include "engine/sprites/sprite_spans.h"

#include <gtest/gtest.h>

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

// Three painted runs: a literal, a one-colour stretch (type 8 only; a literal in type 9) and a
// highlight run, the last one row down; the rest is clear.
Picture ThreeRuns() {
    Picture picture(12, 3);
    for (int x = 0; x < 3; ++x)
        picture.At(x, 0) = {Cell::kOpaque, static_cast<uint16_t>(2 * x + 2), 0, 0};
    for (int x = 5; x < 9; ++x)
        picture.At(x, 0) = {Cell::kOpaque, 40, 0, 0};
    picture.At(7, 2).cell = Cell::kHighlight;
    return picture;
}

struct LoadedBook {
    MemManager pool{"SpanTest"};
    SpriteBook book;

    explicit LoadedBook(const sprite_builder::BookSource& source) {
        const std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
        uint16_t code = 0;
        EXPECT_EQ(sprite_book::Load("spans", block.data(), static_cast<uint32_t>(block.size()), &pool,
                                    PixelFormat16::Rgb565(), &book, &code),
                  0);
    }
    ~LoadedBook() { sprite_book::Free(&book, &pool); }
};

TEST(SpriteSpans, EveryPaintedRunIsListedWithItsRowColumnAndCode) {
    struct Case {
        uint16_t type;
        uint32_t flags;
        uint32_t literals, others;
    } cases[] = {
        {kType16Uncompressed, kBook16Bit, 1, 2},
        {kType16Compressed, kBook16Bit | kBookDepthTags, 2, 1}, // tags paint nothing
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> sprite = sprite_builder::EncodeSprite(ThreeRuns(), c.type, c.flags);
        uint32_t literals = 0, others = 0;
        sprite_spans::CountSpans(sprite.data(), c.flags, &literals, &others);
        ASSERT_EQ(literals, c.literals) << c.type;
        ASSERT_EQ(others, c.others) << c.type;
        std::vector<sprite_spans::Span> spans(literals + others);
        sprite_spans::FillSpans(sprite.data(), c.flags, spans.data(), literals);
        // Literals first; each entry's code byte is the run's.
        EXPECT_EQ(spans[0].row, 0);
        EXPECT_EQ(spans[0].col, 0);
        EXPECT_EQ(sprite[spans[0].at], 3);
        const sprite_spans::Span& stretch = spans[1]; // the one-colour run, or the second literal
        EXPECT_EQ(stretch.col, 5);
        EXPECT_EQ(sprite[stretch.at] & 0x3F, 4);
        EXPECT_EQ(sprite[stretch.at] & 0xC0, c.type == kType16Uncompressed ? 0x80 : 0x00);
        const sprite_spans::Span& highlight = spans.back();
        EXPECT_EQ(highlight.row, 2);
        EXPECT_EQ(highlight.col, 7);
        EXPECT_EQ(sprite[highlight.at], 0x41);
    }
}

TEST(SpriteSpans, ABookTableListsOnlyTheCheckedSixteenBitSpritesItWasBuiltFor) {
    testing_support::ScopedLog log;
    sprite_builder::BookSource source;
    source.format = kType16Uncompressed;
    source.flags = kBook16Bit;
    const std::vector<uint8_t> good = sprite_builder::EncodeSprite(ThreeRuns(), kType16Uncompressed, kBook16Bit);
    std::vector<uint8_t> wide = good;
    sprite_bytes::WriteU16(wide.data() + 2, 4); // rows wider than the sprite: refused at load
    source.sprites = {good, wide, {}, good};
    LoadedBook loaded(source);
    ASSERT_EQ(loaded.book.refusedSprites, 1);
    sprite_spans::SpanTable* table = sprite_spans::BuildTable(loaded.book, &loaded.pool);
    ASSERT_NE(table, nullptr);
    // The header, four slots of 24 bytes and twice three spans of 8.
    EXPECT_EQ(sprite_spans::QueryTableBytes(table), 32u + 4 * 24 + 6 * 8);

    const SpriteBook& book = loaded.book;
    sprite_spans::SpanList list;
    for (uint16_t slot : {0, 3}) {
        ASSERT_TRUE(sprite_spans::QuerySpans(table, slot, book.sprites[slot], book.flags, &list)) << slot;
        EXPECT_EQ(list.literals + list.others, 3u);
    }
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 1, book.sprites[1], book.flags, &list)); // refused
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 2, book.sprites[2], book.flags, &list)); // empty
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 4, book.sprites[0], book.flags, &list)); // past the slots
    // A list is never handed out for another record or other book flags than it was built from.
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 0, good.data(), book.flags, &list));
    EXPECT_FALSE(sprite_spans::QuerySpans(table, 0, book.sprites[0], book.flags | kBookAlphaRuns, &list));
    sprite_spans::FreeTable(&table, &loaded.pool);
    EXPECT_EQ(table, nullptr);

    // Books without 16-bit sprites have no table.
    sprite_builder::BookSource indexed;
    indexed.format = kType8N;
    indexed.flags = 0;
    indexed.sprites = {sprite_builder::EncodeSprite(ThreeRuns(), kType8N, 0)};
    LoadedBook eightN(indexed);
    EXPECT_EQ(sprite_spans::BuildTable(eightN.book, &eightN.pool), nullptr);
}

} // namespace
