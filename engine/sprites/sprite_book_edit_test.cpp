/*
 * Edits sprite books through SpriteManager and checks the records, sizes and drawn pixels that the
 * slots then hold. The fixture makes a 16-bit book of 6 slots with sprites in slots 0 to 2 and
 * keeps their encoded bytes, which the tests compare with what the manager hands back. Expected
 * drawings come from sprite_blit run on the stored record. Edit calls are expected to return 0 on
 * success and 1 on refusal, while DrawSprite returns 1 here for a drawn sprite.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_blit.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/sprites/sprite_test_pictures.h"
#include "tests/support/scoped_log.h"

namespace {

using namespace sprite_format;
using sprite_builder::Cell;
using sprite_builder::Picture;

// A 16-bit sprite of `width` x 2 cells whose values start at `base`.
std::vector<uint8_t> Sprite(uint16_t width, uint16_t base) {
    // Values vary by column and row, then bit 5 is cleared: base 100, column 1, row 1 gives 166,
    // stored as 134. The last argument of EncodeSprite asks for the longer header, whose extent
    // fields the extent test needs.
    Picture picture(width, 2);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < width; ++k)
            // The low green bit stays clear: saved books keep five bits a channel.
            picture.At(k, r) = {Cell::kOpaque, static_cast<uint16_t>((base + 2 * k + 64 * r) & 0xFFDF), 0, 0};
    return sprite_builder::EncodeSprite(picture, kType16Uncompressed, kBook16Bit, true);
}

// Copies the bytes out, so a result can still be compared after later edits change the book's
// data. An empty slot is also expected to answer 0 and gives an empty vector.
std::vector<uint8_t> Stored(SpriteManager& manager, uint16_t book, uint16_t slot) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(manager.QuerySpriteData(&data, &size, book, slot), 0);
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>{};
}

class BookEditTest : public ::testing::Test {
protected:
    // The ASSERT macros return from the function and so cannot be used in a constructor, hence
    // EXPECT. The sprites are 3, 4 and 5 cells wide, and slots 3 to 5 stay empty for the tests to
    // fill.
    BookEditTest() {
        EXPECT_EQ(manager.CreateBook("Edited", 6, &book), 0);
        manager.SetBookFormat(book, kType16Uncompressed, kBook16Bit);
        for (uint16_t slot = 0; slot < 3; ++slot) {
            sprites.push_back(Sprite(static_cast<uint16_t>(3 + slot), static_cast<uint16_t>(100 * slot)));
            EXPECT_EQ(
                manager.AddSprite(sprites.back().data(), static_cast<uint32_t>(sprites.back().size()), book, slot), 0);
        }
    }

    // Declared before the manager, so it is built first, destroyed last and covers the manager's
    // whole life.
    testing_support::ScopedLog log;
    SpriteManager manager;
    uint16_t book = kNone;
    std::vector<std::vector<uint8_t>> sprites;
};

TEST_F(BookEditTest, AddedSpritesReadBackWithTheirSizesAndDeletingCompactsTheBlock) {
    EXPECT_EQ(manager.QueryItemCount(book), 6);
    EXPECT_EQ(manager.QueryBookModified(book), 1);
    for (uint16_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(Stored(manager, book, slot), sprites[slot]) << slot;
    // Starts at 99, so the 0 expected below must have been written by the call.
    uint32_t size = 99;
    EXPECT_EQ(manager.QuerySpriteSize(book, 3, &size), 0);
    EXPECT_EQ(size, 0u); // empty slot
    const uint32_t used = manager.QueryMemoryUsed();

    // Deleting the middle sprite moves the last one down; the others read back unchanged.
    ASSERT_EQ(manager.DeleteSprite(book, 1), 0);
    // Only the record's bytes go; the slot stays, so the other sprites keep their slot numbers.
    EXPECT_EQ(manager.QueryMemoryUsed(), used - sprites[1].size());
    EXPECT_EQ(Stored(manager, book, 0), sprites[0]);
    EXPECT_TRUE(Stored(manager, book, 1).empty());
    EXPECT_EQ(Stored(manager, book, 2), sprites[2]); // the last sprite runs to the end of the block
    EXPECT_EQ(manager.DeleteSprite(book, 1), 0);     // already empty: nothing to do

    // Down to nothing, then a fresh block for a new sprite.
    ASSERT_EQ(manager.DeleteSprite(book, 0), 0);
    ASSERT_EQ(manager.DeleteSprite(book, 2), 0);
    EXPECT_EQ(manager.QueryMemoryUsed(), used - sprites[0].size() - sprites[1].size() - sprites[2].size());
    ASSERT_EQ(manager.AddSprite(sprites[1].data(), static_cast<uint32_t>(sprites[1].size()), book, 5), 0);
    EXPECT_EQ(Stored(manager, book, 5), sprites[1]);
    uint16_t width = 0;
    EXPECT_EQ(manager.QuerySpriteInfo(book, 5, &width, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(width, 4);
}

TEST_F(BookEditTest, ResizingKeepsTheFirstSlotsAndDropsTheSpritesBeyondTheNewCount) {
    ASSERT_EQ(manager.SetBookSize(book, 2), 0);
    EXPECT_EQ(manager.QueryItemCount(book), 2);
    EXPECT_EQ(Stored(manager, book, 1), sprites[1]);
    uint32_t size = 0;
    EXPECT_EQ(manager.QuerySpriteSize(book, 1, &size), 0);
    EXPECT_EQ(size, sprites[1].size()); // slot 2's bytes left the block
    // Slot 2 is now beyond the count, which is an error and not an empty slot.
    EXPECT_EQ(manager.QuerySpriteSize(book, 2, &size), 1);
    ASSERT_EQ(manager.SetBookSize(book, 4), 0);
    EXPECT_EQ(Stored(manager, book, 0), sprites[0]);
    EXPECT_TRUE(Stored(manager, book, 3).empty());
}

TEST_F(BookEditTest, MovedRunsLandIntactInEitherDirectionUpToTheLastSlot) {
    // Slots 0-2 hold a, b, c. Overlapping move up by two: the run ends at the last slot (5).
    ASSERT_EQ(manager.MoveSprites(book, 0, 3, 3), 0);
    // The arguments are first source slot, first target slot and run length: 0, 3, 3 takes slots
    // 0-2 to 3-5 and leaves the source slots empty.
    for (uint16_t slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(Stored(manager, book, slot).empty()) << slot;
        EXPECT_EQ(Stored(manager, book, static_cast<uint16_t>(slot + 3)), sprites[slot]) << slot;
    }
    // Slots 3-5 go to 1-3, so slot 3 is both source and target. Taken from the low end, its sprite
    // reaches slot 1 before the one from slot 5 arrives; taken from the high end, it would be
    // overwritten first.
    ASSERT_EQ(manager.MoveSprites(book, 3, 1, 3), 0); // overlapping, downwards
    EXPECT_TRUE(Stored(manager, book, 0).empty());
    for (uint16_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(Stored(manager, book, static_cast<uint16_t>(slot + 1)), sprites[slot]) << slot;
    EXPECT_TRUE(Stored(manager, book, 4).empty());
    EXPECT_TRUE(Stored(manager, book, 5).empty());
    EXPECT_EQ(manager.MoveSprites(book, 1, 4, 3), 1); // would end past the last slot
    EXPECT_EQ(manager.QueryError(), kErrorBadSlot);
}

TEST_F(BookEditTest, BadCallsLeaveTheBookAndReportTheirCode) {
    const std::vector<uint8_t> extra = Sprite(2, 7);
    const auto size = static_cast<uint32_t>(extra.size());
    // The lambdas capture by reference, so they may run only while `extra`, `size` and the fixture
    // exist.
    struct Case {
        const char* what;
        std::function<ERRORSTATUS()> call;
        uint16_t code;
    } cases[] = {
        {"add to a book not in use", [&] { return manager.AddSprite(extra.data(), size, 77, 0); }, kErrorBadBook},
        {"add past the count", [&] { return manager.AddSprite(extra.data(), size, book, 6); }, kErrorBadSlot},
        {"add to a full slot", [&] { return manager.AddSprite(extra.data(), size, book, 0); }, kErrorSlotInUse},
        {"add a broken sprite", [&] { return manager.AddSprite(extra.data(), size - 3, book, 4); }, kErrorBadBlock},
        {"delete past the count", [&] { return manager.DeleteSprite(book, 9); }, kErrorBadSlot},
        {"resize a book not in use", [&] { return manager.SetBookSize(200, 3); }, kErrorBadBook},
        {"grow the extra block of a book not in use", [&] { return manager.GrowExtraBlock(201, 3); }, kErrorBadBook},
    };
    // The broken sprite is aimed at empty slot 4, so a full slot cannot be the cause of its
    // refusal; `size - 3` cuts its record short.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), 1) << c.what;
        EXPECT_EQ(manager.QueryError(), c.code) << c.what;
    }
    // A null sprite is reported as an assertion in the log, so the log is searched here and no
    // code is compared.
    EXPECT_EQ(manager.AddSprite(nullptr, 0, book, 4), 1);
    EXPECT_TRUE(log.Contains("ASSERT ERROR"));
    for (uint16_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(Stored(manager, book, slot), sprites[slot]);

    uint16_t empty = 0;
    EXPECT_EQ(manager.FindEmptySlot(book, &empty), 0);
    // Slots 0 to 2 are taken, so 3 is the first free one; cutting the count to 3 then leaves none.
    EXPECT_EQ(empty, 3);
    ASSERT_EQ(manager.SetBookSize(book, 3), 0);
    EXPECT_EQ(manager.FindEmptySlot(book, &empty), 1);
    EXPECT_EQ(manager.QueryError(), kErrorNoEmptySlot);
}

TEST_F(BookEditTest, HotSpotsExtentsAndTheExtraBlockAreWrittenInPlace) {
    ASSERT_EQ(manager.SetSpriteHotSpot(-4, 9, book, 1), 0);
    int16_t hx = 0, hy = 0;
    manager.QuerySpriteInfo(book, 1, nullptr, nullptr, &hx, &hy);
    EXPECT_EQ(hx, -4);
    EXPECT_EQ(hy, 9);
    // Both values lie outside 16 bits: cut to 16, -70000 would come back as -4464.
    ASSERT_EQ(manager.SetSpriteExtent(book, 1, -70000, 123456), 0);
    int32_t ex = 0, ey = 0;
    ASSERT_EQ(manager.QuerySpriteExtent(book, 1, &ex, &ey), 0);
    EXPECT_EQ(ex, -70000);
    EXPECT_EQ(ey, 123456);
    // Must come before the AddSprite below, which fills slot 4.
    EXPECT_EQ(manager.SetSpriteHotSpot(0, 0, book, 4), 1); // empty slot
    // A short header has no extent fields.
    Picture small(2, 1);
    small.At(0, 0) = {Cell::kOpaque, 2, 0, 0};
    const std::vector<uint8_t> shortHeader = sprite_builder::EncodeSprite(small, kType16Uncompressed, kBook16Bit);
    ASSERT_EQ(manager.AddSprite(shortHeader.data(), uint32_t(shortHeader.size()), book, 4), 0);
    EXPECT_EQ(manager.SetSpriteExtent(book, 4, 1, 1), 1);

    ASSERT_EQ(manager.GrowExtraBlock(book, 5), 0);
    ASSERT_EQ(manager.GrowExtraBlock(book, 3), 0);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(manager.RequestSaveBlock(book, &block, &size), 0);
    SpriteManager again;
    uint16_t reloaded = kNone;
    ASSERT_EQ(again.LoadBook("Again", block, size, &reloaded), 0);
    // The save block is given back before the new book is read, so the reloaded sprites must not
    // depend on it.
    manager.ReleaseSaveBlock(&block);
    // Compared with the edited book and not with `sprites`, as slot 1 has a new hot spot and
    // extent.
    for (uint16_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(Stored(again, reloaded, slot), Stored(manager, book, slot)) << slot;
    ASSERT_EQ(again.QuerySpriteExtent(reloaded, 1, &ex, &ey), 0);
    EXPECT_EQ(ey, 123456);
}

// A type-8 sprite of `width` x 3 cells with a clear stretch, a one-colour stretch and a highlight.
std::vector<uint8_t> HoledSprite(uint16_t width, uint16_t base) {
    // Cells where (k + r) % 4 is 1 stay clear, such as columns 1 and 5 of row 0. Row 2 then gets
    // one colour in its first four columns, which covers the clear cell at column 3. The last cell
    // of row 1 becomes a highlight, whether it was clear or not.
    Picture picture(width, 3);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < width; ++k)
            if ((k + r) % 4 != 1)
                picture.At(k, r) = {Cell::kOpaque, static_cast<uint16_t>((base + 2 * k + 64 * r) & 0xFFDF), 0, 0};
    for (int k = 0; k < width && k < 4; ++k)
        picture.At(k, 2) = {Cell::kOpaque, 0x2222, 0, 0};
    picture.At(width - 1, 1).cell = Cell::kHighlight;
    return sprite_builder::EncodeSprite(picture, kType16Uncompressed, kBook16Bit, true);
}

// Draws the slot whole inside a 16-bit canvas through the manager and expects the pixels the
// row walker draws from the record the slot now holds.
void ExpectDrawsItsRecord(SpriteManager& manager, uint16_t book, uint16_t slot, const char* what) {
    // A sprite of 9 x 3 drawn at 2, 1 leaves a margin on this canvas, so stray pixels around it
    // are caught too. A failing ASSERT ends only this helper, not the test that called it.
    constexpr int kWidth = 16, kHeight = 5;
    Canvas canvas(kWidth, kHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth16 | Canvas::kTopDown);
    manager.AssociateCanvas(&canvas);
    manager.SetDrawColor(0x00FF00);
    ASSERT_EQ(manager.DrawSprite(2, 1, book, slot, kDrawHighlight), 1) << what;
    manager.DissociateCanvas();
    const std::vector<uint8_t> record = Stored(manager, book, slot);
    sprite_test::TestCanvas expected(kWidth, kHeight, 16, 0);
    sprite_blit::DrawColors colors;
    // Taken from the manager after SetDrawColor, so both drawings use the same pixel value.
    colors.drawPixel = manager.QueryDrawPixel();
    sprite_blit::Blit(record.data(), {kType16Uncompressed, kBook16Bit, nullptr, nullptr}, 2, 1, kDrawHighlight,
                      ClipToView(expected.view, nullptr), expected.view, colors);
    // The whole canvas is compared, which needs both canvases to start from equal pixels. The two
    // bytes of a pixel are joined low byte first.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* at = canvas.QueryRowAddress(y) + 2 * x;
            ASSERT_EQ(static_cast<uint32_t>(at[0] | at[1] << 8), expected.Get(x, y))
                << what << ": slot " << slot << " pixel " << x << "," << y;
        }
}

// Drawing keeps up with every edit of a book's sprites and slots.
TEST_F(BookEditTest, EditedSpritesDrawWhatTheirSlotsHoldAfterEachEdit) {
    // Drawing before the first replacement gives any state kept from a drawing the chance to go
    // stale and show in the later rounds.
    for (uint16_t slot = 0; slot < 3; ++slot)
        ExpectDrawsItsRecord(manager, book, slot, "added");
    const std::vector<uint8_t> holed = HoledSprite(9, 300);
    // The new picture is 9 x 3 where the old one was 4 x 2. The neighbours are drawn again as
    // well, since a record of another size may shift them in the data.
    ASSERT_EQ(manager.ReplaceSprite(holed.data(), static_cast<uint32_t>(holed.size()), book, 1), 0);
    ASSERT_EQ(Stored(manager, book, 1), holed);
    for (uint16_t slot = 0; slot < 3; ++slot)
        ExpectDrawsItsRecord(manager, book, slot, "replaced");
    // Sources 0-2 and targets 2-4 share slot 2, so this run overlaps upwards.
    ASSERT_EQ(manager.MoveSprites(book, 0, 2, 3), 0);
    for (uint16_t slot = 2; slot < 5; ++slot)
        ExpectDrawsItsRecord(manager, book, slot, "moved");
    ASSERT_EQ(manager.DeleteSprite(book, 2), 0);
    const std::vector<uint8_t> other = HoledSprite(6, 900);
    ASSERT_EQ(manager.AddSprite(other.data(), static_cast<uint32_t>(other.size()), book, 0), 0);
    // Slot 0 holds the new sprite, slot 3 the replaced one and slot 4 the original third; slots 1
    // and 2 are empty by now.
    for (uint16_t slot : {0, 3, 4})
        ExpectDrawsItsRecord(manager, book, slot, "deleted and added");
}

TEST(BookEdit, ALongNameIsCutAndTerminated) {
    SpriteManager manager;
    uint16_t book = kNone;
    ASSERT_EQ(manager.CreateBook("ANameMuchLongerThanTwentyCharacters", 0, &book), 0);
    char name[DataManager::kNameSize];
    ASSERT_EQ(manager.QueryBookName(book, name), 0);
    EXPECT_EQ(std::strlen(name), DataManager::kNameSize - 1u);
    EXPECT_EQ(std::strncmp(name, "ANameMuchLongerThanT", DataManager::kNameSize - 1), 0);
    uint16_t found = kNone;
    // The look-up gets 19 characters and not the name passed at creation, so it must succeed on
    // the cut form.
    EXPECT_EQ(manager.FindBook("ANameMuchLongerThan", &found), 0);
}

TEST(BookEdit, ASpriteSharedByTwoSlotsStaysForTheOtherWhenOneIsDeleted) {
    sprite_builder::BookSource source;
    source.format = kType16Uncompressed;
    source.flags = kBook16Bit;
    source.sprites = {Sprite(3, 10), Sprite(4, 20)};
    // The offsets follow the 24-byte header at 4 bytes a slot: slot 0's entry is at 24 and slot
    // 1's at 28.
    std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
    // Point slot 1 at slot 0's sprite.
    std::memcpy(block.data() + 24 + 4, block.data() + 24, 4);
    SpriteManager manager;
    uint16_t book = kNone;
    ASSERT_EQ(manager.LoadBook("Shared", block.data(), uint32_t(block.size()), &book), 0);
    // Read after loading, so it is in the display layout, like the bytes it is compared with
    // below.
    const std::vector<uint8_t> first = Stored(manager, book, 0);
    ASSERT_EQ(manager.DeleteSprite(book, 0), 0);
    EXPECT_TRUE(Stored(manager, book, 0).empty());
    EXPECT_EQ(Stored(manager, book, 1), first);
}

} // namespace
