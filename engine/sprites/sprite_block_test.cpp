/*
 * Checks the parsing and writing of blocks against each other and against blocks made by the
 * sprite builder. One fixture book with an empty middle slot, an extra block, a palette and tags
 * serves the layout, truncation and corrupted-size tests, so changing its parts changes what those
 * cover. The flag test instead sends contents without slots or data through QueryWrittenFlags,
 * QueryBlockSize, WriteBlock and ParseBlock in turn.
 */
#include "engine/sprites/sprite_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_test_pictures.h"

namespace {

using namespace sprite_format;
using sprite_block::ParseBlock;
using sprite_block::ParsedBlock;

// Builds the shared fixture. The second sprite is empty to get an empty slot, and the 8 tag bytes
// end the block, which the corrupted-size test relies on. Palette entry i holds i * 3, so a read
// shifted by an entry shows.
sprite_builder::BookSource FullBook() {
    sprite_builder::BookSource book;
    book.format = kType8N;
    book.flags = kBookAlphaRuns;
    book.keptValue = 0x12345678;
    book.sprites.push_back(
        sprite_builder::EncodeSprite(sprite_test::RandomPicture(1, 9, 5, true, 256), kType8N, book.flags));
    book.sprites.push_back({});
    book.sprites.push_back(
        sprite_builder::EncodeSprite(sprite_test::RandomPicture(2, 4, 3, true, 256), kType8N, book.flags));
    book.extra = {1, 2, 3};
    book.palette.assign(256, 0);
    for (int i = 0; i < 256; ++i)
        book.palette[i] = static_cast<uint16_t>(i * 3);
    book.tags = {1, 0, 2, 0, 'r', 'u', 'n', 0};
    return book;
}

TEST(SpriteBlock, ParsesEveryPartOfANewFormBlockAtItsPlace) {
    const sprite_builder::BookSource book = FullBook();
    const std::vector<uint8_t> block = sprite_builder::BuildBlock(book);
    ParsedBlock parsed;
    ASSERT_TRUE(ParseBlock(block.data(), static_cast<uint32_t>(block.size()), &parsed, nullptr));
    EXPECT_FALSE(parsed.oldForm);
    EXPECT_EQ(parsed.count, 3);
    EXPECT_EQ(parsed.format, kType8N);
    EXPECT_EQ(parsed.flags, kBookAlphaRuns | kBookEmbeddedPalette); // the tag bit is not kept
    EXPECT_EQ(parsed.keptValue, 0x12345678u);
    // The empty slot adds no bytes, so the sprite of slot 2 starts where that of slot 0 ends.
    EXPECT_EQ(parsed.dataSize, book.sprites[0].size() + book.sprites[2].size());
    EXPECT_EQ(sprite_block::QueryOffset(parsed, 0), 0u);
    EXPECT_EQ(sprite_block::QueryOffset(parsed, 1), sprite_block::kEmptyOffset);
    EXPECT_EQ(sprite_block::QueryOffset(parsed, 2), book.sprites[0].size());
    // Slot 3 is one past the count and must read as empty.
    EXPECT_EQ(sprite_block::QueryOffset(parsed, 3), sprite_block::kEmptyOffset);
    EXPECT_EQ(0, std::memcmp(parsed.data, book.sprites[0].data(), book.sprites[0].size()));
    ASSERT_EQ(parsed.extraSize, 3u);
    EXPECT_EQ(parsed.extra[2], 3);
    ASSERT_NE(parsed.palette, nullptr);
    EXPECT_EQ(sprite_bytes::ReadU16(parsed.palette + 2 * 255), 255 * 3); // the last colour too
    EXPECT_EQ(parsed.paletteName, nullptr);
    ASSERT_EQ(parsed.tagSize, book.tags.size());
    EXPECT_EQ(0, std::memcmp(parsed.tags, book.tags.data(), book.tags.size()));
}

TEST(SpriteBlock, EveryTruncationOfABlockIsRefused) {
    const std::vector<uint8_t> block = sprite_builder::BuildBlock(FullBook());
    // The parts fill the block to its last byte, so each shorter size cuts into one of them. Sizes
    // 0 and 1 fail before the first word is read.
    for (uint32_t size = 0; size < block.size(); ++size) {
        ParsedBlock parsed;
        const char* reason = nullptr;
        EXPECT_FALSE(ParseBlock(block.data(), size, &parsed, &reason)) << "size " << size;
        EXPECT_NE(reason, nullptr);
    }
}

TEST(SpriteBlock, SizesThatPointPastTheBlockAreRefused) {
    const std::vector<uint8_t> good = sprite_builder::BuildBlock(FullBook());
    // A case overwrites one field of a good block: `at` is its byte offset, and `wide` selects a
    // 32-bit write over a 16-bit one.
    struct Case {
        uint32_t at;
        uint32_t value;
        bool wide;
    } cases[] = {
        {6, 0xFFFF, false},     // count
        {12, 0xFFFFFFF0, true}, // extra size: would wrap a 32-bit sum
        {20, 0xFFFFFFFF, true}, // data size
        {20, 0x7FFFFFFF, true}, {static_cast<uint32_t>(good.size() - 8 - 4), 9, true}, // tag size one past the end
    };
    // Each case starts from a fresh copy, so one bad field cannot hide another. In 32 bits
    // 0xFFFFFFF0 would act as -16 and move the position backwards. The tag size lies 12 bytes
    // before the end, ahead of its 8 bytes, so 9 is one too many.
    for (const Case& c : cases) {
        std::vector<uint8_t> block = good;
        if (c.wide)
            sprite_bytes::WriteU32(block.data() + c.at, c.value);
        else
            sprite_bytes::WriteU16(block.data() + c.at, static_cast<uint16_t>(c.value));
        ParsedBlock parsed;
        EXPECT_FALSE(ParseBlock(block.data(), static_cast<uint32_t>(block.size()), &parsed, nullptr)) << c.at;
    }
}

TEST(SpriteBlock, OldFormTakesTheRestOfTheBlockAsDataAndRefusesATooShortTable) {
    const std::vector<uint8_t> sprite =
        sprite_builder::EncodeSprite(sprite_test::RandomPicture(3, 5, 5, false, 256), kType256Uncompressed, 0);
    // Two slots, the first empty: after the count and 8 bytes of offsets the rest is the sprite,
    // so slot 1 has offset 0.
    const std::vector<uint8_t> block = sprite_builder::BuildOldBlock({{}, sprite});
    ParsedBlock parsed;
    ASSERT_TRUE(ParseBlock(block.data(), static_cast<uint32_t>(block.size()), &parsed, nullptr));
    EXPECT_TRUE(parsed.oldForm);
    EXPECT_EQ(parsed.count, 2);
    EXPECT_EQ(parsed.dataSize, sprite.size());
    // ParseBlock leaves the format at 0 for the old form; sprite_book::Load derives it from a
    // sprite.
    EXPECT_EQ(parsed.format, 0u);
    EXPECT_EQ(parsed.extraSize, 0u);
    EXPECT_EQ(sprite_block::QueryOffset(parsed, 1), 0u);

    // A count whose offsets do not fit would make the data size negative.
    std::vector<uint8_t> shortBlock = {0x10, 0x00, 0, 0, 0, 0};
    // 16 slots need 2 + 64 bytes, and the block has 6.
    EXPECT_FALSE(ParseBlock(shortBlock.data(), static_cast<uint32_t>(shortBlock.size()), &parsed, nullptr));
    const uint8_t one = 1;
    EXPECT_FALSE(ParseBlock(&one, 1, &parsed, nullptr));
}

TEST(SpriteBlock, WrittenFlagsFollowWhatIsWritten) {
    uint16_t palette[256] = {};
    // No case has slots, sprite data or an extra block, so extraBytes is what the optional parts
    // add to the bare 24-byte header.
    struct Case {
        uint32_t flags;
        const uint16_t* palette;
        const char* name;
        bool tags;
        uint32_t expected;
        uint32_t extraBytes;
    } cases[] = {
        // A name wins over the palette, which is then not written.
        {kBookEmbeddedPalette, palette, "Space", false, kBookPaletteName, 20},
        // A palette without a name is written, so the reloaded book has its colours.
        {kBookEmbeddedPalette, palette, "", false, kBookEmbeddedPalette, 512},
        // Flags whose part is missing are cleared rather than promising bytes that are not there.
        {kBookEmbeddedPalette | kBookPaletteName | kBookTagBlock | kBookAlphaRuns, nullptr, nullptr, false,
         kBookAlphaRuns, 0},
        {0, nullptr, nullptr, true, kBookTagBlock, 4 + 3},
    };
    const uint8_t tags[3] = {0, 0, 0};
    for (const Case& c : cases) {
        sprite_block::BlockContents contents;
        contents.flags = c.flags;
        contents.palette = c.palette;
        contents.paletteName = c.name;
        contents.tags = c.tags ? tags : nullptr;
        contents.tagSize = c.tags ? 3 : 0;
        EXPECT_EQ(sprite_block::QueryWrittenFlags(contents), c.expected);
        const uint32_t size = sprite_block::QueryBlockSize(contents);
        EXPECT_EQ(size, sprite_block::kNewHeaderSize + c.extraBytes);
        // The buffer has exactly the measured size, so parsing it back also shows that the
        // measured and written parts agree.
        std::vector<uint8_t> block(size);
        sprite_block::WriteBlock(contents, block.data());
        ParsedBlock parsed;
        ASSERT_TRUE(ParseBlock(block.data(), size, &parsed, nullptr));
        EXPECT_EQ(parsed.flags, c.expected & ~kBookTagBlock);
        if (c.name && c.name[0]) {
            // The comparison needs the terminator that WriteBlock's zero padding leaves in the
            // field.
            EXPECT_STREQ(reinterpret_cast<const char*>(parsed.paletteName), c.name);
        }
    }
}

} // namespace
