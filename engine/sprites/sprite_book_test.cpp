/*
 * Follows sprite books through their life in memory: blocks are built with sprite_builder, loaded
 * through sprite_book::Load, inspected, and in two tests saved and loaded again. Other tests patch
 * bytes of a built block by hand to get damaged or shared sprites, so they depend on the block
 * layout, a 24-byte header followed by 4-byte offsets. Loaded books and saved buffers go back to
 * the MemManager they came from before that pool leaves scope.
 */
#include "engine/sprites/sprite_book.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/mem_manager.h"
#include "engine/sprites/sprite_blit.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_test_pictures.h"
#include "tests/support/scoped_log.h"

namespace {

using namespace sprite_format;
using sprite_test::TestCanvas;
using testing_support::ScopedLog;

// Multiplying by a large odd constant gives neighbouring entries very different values: entry 1 is
// 0x9E36 and entry 255 is 0x98C8, so a shifted entry shows up in a comparison.
std::vector<uint16_t> FilePalette() {
    std::vector<uint16_t> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = static_cast<uint16_t>((i * 0x9E37) & 0xFFFE); // bit 0 is never stored
    return palette;
}

// Bit 0 of a file pixel does not survive the display layout; our fixtures keep it clear.
sprite_builder::Picture EvenPicture(uint32_t seed, uint16_t w, uint16_t h, bool alpha, uint32_t limit) {
    sprite_builder::Picture picture = sprite_test::RandomPicture(seed, w, h, alpha, limit);
    // Only 16-bit pictures are masked. With a limit of 256 the values are palette indices, and
    // clearing bit 0 there would leave the odd ones untested.
    if (limit > 256)
        for (auto& p : picture.pixels)
            p.value &= 0xFFFE;
    return picture;
}

// One kind of book for SourceBlock to build. `type` goes into the sprite records and `format` into
// the book header; the two agree in each row of kBooks.
struct BookCase {
    const char* name;
    uint32_t format;
    uint32_t flags;
    uint16_t type;
    bool palette;
    const char* paletteName;
};
// Tests pick rows by index: kBooks[0] must stay a 16-bit book without alpha runs or tags, and
// kBooks[2] the one with an embedded palette.
const BookCase kBooks[] = {
    {"16-bit book", kType16Uncompressed, kBook16Bit, kType16Uncompressed, false, ""},
    {"16-bit compressed book", kType16Compressed, kBook16Bit | kBookAlphaRuns | kBookDepthTags, kType16Compressed,
     false, ""},
    {"8-bit book with its palette", kType256Uncompressed, kBook8Bit | kBookEmbeddedPalette, kType256Uncompressed, true,
     ""},
    {"8N book with a palette name", kType8N, kBookAlphaRuns | kBookPaletteName, kType8N, false, "Space"},
};

// Builds a four-slot block that covers the slot kinds: slots 0 and 1 hold sprites with a short
// header, slot 2 is an empty record and so an empty slot, and slot 3 has a long header.
std::vector<uint8_t> SourceBlock(const BookCase& c) {
    sprite_builder::BookSource source;
    source.format = c.format;
    source.flags = c.flags;
    source.keptValue = 99;
    const bool alpha = (c.flags & kBookAlphaRuns) != 0;
    // The limit also decides whether EvenPicture clears bit 0, so it has to follow the book's
    // pixel size.
    const uint32_t limit = (c.flags & kBook16Bit) ? 65536 : 256;
    for (uint32_t i = 0; i < 4; ++i)
        source.sprites.push_back(
            i == 2 ? std::vector<uint8_t>{}
                   : sprite_builder::EncodeSprite(EvenPicture(i + 5, 12, 7, alpha, limit), c.type, c.flags, i == 3));
    source.extra = {9, 8, 7, 6};
    if (c.palette)
        source.palette = FilePalette();
    source.paletteName = c.paletteName;
    return sprite_builder::BuildBlock(source);
}

// Takes each book kind through load, save and load again, in a 5-6-5 and a 5-5-5 display layout.
// The saved bytes can equal the source block only because the fixtures keep bit 0 of 16-bit pixels
// and palette entries clear.
TEST(SpriteBook, ASavedBookIsTheBlockItWasLoadedFromAndReloadsIdentically) {
    const PixelFormat16 f555 = PixelFormat16::FromMasks(0x7C00, 0x03E0, 0x001F);
    for (const BookCase& c : kBooks) {
        for (const PixelFormat16* format : {&PixelFormat16::Rgb565(), &f555}) {
            MemManager pool("SpriteBookTest");
            const std::vector<uint8_t> block = SourceBlock(c);
            SpriteBook book;
            uint16_t code = 0;
            ASSERT_EQ(sprite_book::Load(c.name, block.data(), static_cast<uint32_t>(block.size()), &pool, *format,
                                        &book, &code),
                      0)
                << c.name;
            EXPECT_EQ(book.count, 4);
            // The empty slot 2 gives a null sprite but does not count as refused.
            EXPECT_EQ(book.refusedSprites, 0);
            EXPECT_EQ(sprite_book::QuerySprite(book, 2), nullptr);
            EXPECT_EQ(book.keptValue, 99u);
            EXPECT_STREQ(book.paletteName, c.paletteName);
            const std::vector<uint8_t> before(book.data, book.data + book.dataSize);

            uint8_t* saved = nullptr;
            uint32_t size = 0;
            ASSERT_EQ(sprite_book::BuildSaveBlock(book, nullptr, 0, &pool, *format, &saved, &size, &code), 0);
            EXPECT_EQ(std::vector<uint8_t>(saved, saved + size), block) << c.name;
            // Saving leaves the book's display pixels as they were.
            EXPECT_EQ(std::vector<uint8_t>(book.data, book.data + book.dataSize), before);

            SpriteBook again;
            ASSERT_EQ(sprite_book::Load(c.name, saved, size, &pool, *format, &again, &code), 0);
            EXPECT_EQ(std::vector<uint8_t>(again.data, again.data + again.dataSize), before);
            EXPECT_EQ(again.flags, book.flags);
            // ASSERT, since the memcmp below reads both palettes; its 512 bytes are 256 entries of
            // 2 bytes.
            ASSERT_EQ(again.palette16 == nullptr, book.palette16 == nullptr);
            if (book.palette16) {
                EXPECT_EQ(0, std::memcmp(again.palette16, book.palette16, 512));
            }
            pool.Free(&saved);
            sprite_book::Free(&again, &pool);
            sprite_book::Free(&book, &pool);
            EXPECT_EQ(pool.QueryBytesAllocated(), 0u);
        }
    }
}

// A non-empty paletteName wins over the embedded palette when the book is saved: the block then
// carries the name and its flag, and the reloaded book has no palette.
TEST(SpriteBook, EmbeddedPaletteIsKeptThroughASaveAndANameReplacesIt) {
    MemManager pool("SpriteBookTest");
    const std::vector<uint8_t> block = SourceBlock(kBooks[2]);
    SpriteBook book;
    uint16_t code = 0;
    ASSERT_EQ(sprite_book::Load("pal", block.data(), static_cast<uint32_t>(block.size()), &pool,
                                PixelFormat16::Rgb565(), &book, &code),
              0);
    ASSERT_NE(book.palette, nullptr);
    EXPECT_EQ(book.palette[255], FilePalette()[255]);
    EXPECT_EQ(book.palette16[255], PixelFormat16::Rgb565().FileToDisplay(FilePalette()[255]));

    std::strcpy(book.paletteName, "Nebula");
    uint8_t* saved = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(sprite_book::BuildSaveBlock(book, nullptr, 0, &pool, PixelFormat16::Rgb565(), &saved, &size, &code), 0);
    SpriteBook again;
    ASSERT_EQ(sprite_book::Load("pal", saved, size, &pool, PixelFormat16::Rgb565(), &again, &code), 0);
    EXPECT_EQ(again.palette, nullptr);
    EXPECT_EQ(again.flags & (kBookEmbeddedPalette | kBookPaletteName), kBookPaletteName);
    EXPECT_STREQ(again.paletteName, "Nebula");
    pool.Free(&saved);
    sprite_book::Free(&again, &pool);
    sprite_book::Free(&book, &pool);
}

// A damaged sprite costs its own slot and not the book: Load still returns 0, slot 0 stays usable,
// and the four others are refused and counted.
TEST(SpriteBook, BadSpritesBecomeEmptySlotsAndAreLogged) {
    ScopedLog log;
    MemManager pool("SpriteBookTest");
    const BookCase& c = kBooks[0];
    std::vector<uint8_t> good = sprite_builder::EncodeSprite(EvenPicture(3, 6, 4, false, 65536), c.type, c.flags);
    std::vector<uint8_t> wide = good;
    sprite_bytes::WriteU16(wide.data() + 2, 2); // rows wider than the sprite
    std::vector<uint8_t> tall = good;
    sprite_bytes::WriteU16(tall.data() + 4, 40); // more rows than the data holds
    sprite_builder::BookSource source;
    source.format = c.format;
    source.flags = c.flags;
    // `tall` goes last so that its 40 rows run off the end of the data and not into another
    // sprite.
    source.sprites = {good, wide, tall};
    std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
    // Slot 3 points past the data, slot 4 into the middle of slot 0's sprite.
    block[6] = 5;
    // The offset table starts at byte 24 and BuildBlock wrote three entries of 4 bytes, so slots 3
    // and 4 belong at byte 36. The new entries are 0xFFFF and 5, low byte first; the slot count in
    // byte 6 has to grow from 3 to 5 with them.
    block.insert(block.begin() + 24 + 12, {0xFF, 0xFF, 0, 0, 5, 0, 0, 0});
    SpriteBook book;
    uint16_t code = 0;
    ASSERT_EQ(sprite_book::Load("bad", block.data(), static_cast<uint32_t>(block.size()), &pool,
                                PixelFormat16::Rgb565(), &book, &code),
              0);
    EXPECT_NE(sprite_book::QuerySprite(book, 0), nullptr);
    for (uint16_t slot = 1; slot < 5; ++slot)
        EXPECT_EQ(sprite_book::QuerySprite(book, slot), nullptr) << slot;
    EXPECT_EQ(book.refusedSprites, 4);
    EXPECT_TRUE(log.Contains("Sprite book bad: sprite 1 refused, row wider than the sprite"));
    EXPECT_TRUE(log.Contains("Sprite book bad: sprite 3 refused, offset past the sprite data"));
    sprite_book::Free(&book, &pool);
}

// Both slots must share one record whose pixels are converted a single time. The second pixel is
// the one that tells: 0x003E becomes 0x001F in 5-6-5, and another pass would move the blue bits
// down again. 0xF800 is the same in both layouts.
TEST(SpriteBook, ASpriteInTwoSlotsIsConvertedOnce) {
    MemManager pool("SpriteBookTest");
    sprite_builder::Picture picture(2, 1);
    picture.At(0, 0) = {sprite_builder::Cell::kOpaque, 0xF800, 0, 0};
    picture.At(1, 0) = {sprite_builder::Cell::kOpaque, 0x003E, 0, 0};
    const auto sprite = sprite_builder::EncodeSprite(picture, kType16Uncompressed, kBook16Bit);
    sprite_builder::BookSource source;
    source.format = kType16Uncompressed;
    source.flags = kBook16Bit;
    source.sprites = {sprite};
    std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
    block[6] = 2;
    // The table's single offset ends at byte 28, which is 24 + 4. The four zero bytes are offset
    // 0, where the first record starts.
    block.insert(block.begin() + 28, {0, 0, 0, 0}); // slot 1 names the same sprite
    SpriteBook book;
    uint16_t code = 0;
    ASSERT_EQ(sprite_book::Load("twice", block.data(), static_cast<uint32_t>(block.size()), &pool,
                                PixelFormat16::Rgb565(), &book, &code),
              0);
    ASSERT_EQ(sprite_book::QuerySprite(book, 0), sprite_book::QuerySprite(book, 1));
    TestCanvas canvas(2, 1, 16, 0);
    sprite_blit::Blit(sprite_book::QuerySprite(book, 1), {book.format, book.flags, nullptr, nullptr}, 0, 0, 0,
                      ClipToView(canvas.view, nullptr), canvas.view, {});
    EXPECT_EQ(canvas.Get(0, 0), 0xF800u);
    EXPECT_EQ(canvas.Get(1, 0), 0x001Fu);
    sprite_book::Free(&book, &pool);
}

// An old block has no format or flags of its own, so Load works them out from a sprite. The empty
// slot 0 checks that the first filled slot is used. A kType8N sprite yields 0 for both.
TEST(SpriteBook, OldFormBooksTakeTheirFormatFromTheFirstSprite) {
    struct Case {
        uint16_t type;
        uint32_t format, flags;
    } cases[] = {
        {kType256Uncompressed, kType256Uncompressed, kBook8Bit},
        {kType16Uncompressed, kType16Uncompressed, kBook16Bit},
        {kType8N, 0, 0},
    };
    for (const Case& c : cases) {
        MemManager pool("SpriteBookTest");
        sprite_builder::Picture picture(1, 1);
        picture.At(0, 0) = {sprite_builder::Cell::kOpaque, 0x0842, 0, 0};
        const auto sprite = sprite_builder::EncodeSprite(picture, c.type, 0);
        const auto block = sprite_builder::BuildOldBlock({{}, sprite});
        SpriteBook book;
        uint16_t code = 0;
        ASSERT_EQ(sprite_book::Load("old", block.data(), static_cast<uint32_t>(block.size()), &pool,
                                    PixelFormat16::Rgb565(), &book, &code),
                  0);
        EXPECT_EQ(book.format, c.format);
        EXPECT_EQ(book.flags, c.flags);
        if (c.type == kType16Uncompressed) {
            // Byte 12 is the pixel: 10 bytes of short header, the row's sub-row count and the run
            // code come first. 0x0842 holds 1 in each 5-bit channel; in 5-6-5 only blue moves,
            // down by one bit, which gives 0x0841.
            EXPECT_EQ(sprite_bytes::ReadU16(book.sprites[1] + 12), 0x0841); // converted to the display layout
        }
        sprite_book::Free(&book, &pool);
    }
}

TEST(SpriteBook, AMalformedBlockLoadsNothing) {
    ScopedLog log;
    MemManager pool("SpriteBookTest");
    std::vector<uint8_t> block = SourceBlock(kBooks[0]);
    // Close enough to 2^32 for a 32-bit sum to wrap: the data starts at 24 + 4 * 4 = 40, and
    // 0xFFFFFFF0 + 40 gives 24, which would look as if it fitted.
    sprite_bytes::WriteU32(block.data() + 20, 0xFFFFFFF0); // data size
    SpriteBook book;
    uint16_t code = 0;
    EXPECT_EQ(sprite_book::Load("broken", block.data(), static_cast<uint32_t>(block.size()), &pool,
                                PixelFormat16::Rgb565(), &book, &code),
              1);
    EXPECT_EQ(code, kErrorBadBlock);
    EXPECT_EQ(pool.QueryBytesAllocated(), 0u);
    EXPECT_TRUE(log.Contains("Sprite book broken refused: sprite data past the end of the block"));
}

TEST(SpriteBook, TagBlocksAreCopiedOutOnlyWhenTheBlockHasThem) {
    MemManager pool("SpriteBookTest");
    sprite_builder::BookSource source;
    source.tags = {1, 0, 0, 0, 'a', 0};
    const auto tagged = sprite_builder::BuildBlock(source);
    uint8_t* tags = nullptr;
    uint32_t size = 0;
    uint16_t code = 0;
    ASSERT_EQ(
        sprite_book::CopyTagBlock(tagged.data(), static_cast<uint32_t>(tagged.size()), &pool, &tags, &size, &code), 0);
    EXPECT_EQ(std::vector<uint8_t>(tags, tags + size), source.tags);
    pool.Free(&tags);
    source.tags.clear();
    const auto plain = sprite_builder::BuildBlock(source);
    EXPECT_EQ(sprite_book::CopyTagBlock(plain.data(), static_cast<uint32_t>(plain.size()), &pool, &tags, &size, &code),
              1);
    const auto old = sprite_builder::BuildOldBlock({{}});
    EXPECT_EQ(sprite_book::CopyTagBlock(old.data(), static_cast<uint32_t>(old.size()), &pool, &tags, &size, &code), 1);
    // `tags` was last freed above, so the null also shows that neither refused copy left a buffer
    // behind.
    EXPECT_EQ(tags, nullptr);
}

} // namespace
