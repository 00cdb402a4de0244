/*
 * Tests the record checks from both sides, then the pixel conversion. Encoded random pictures must
 * pass with their exact length and fail at each shorter one, while short hand-written rows break
 * the rules one at a time. The remaining tests convert pixels to the display layout and back, and
 * derive layouts from channel masks.
 */
#include "engine/sprites/sprite_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_test_pictures.h"

namespace {

using namespace sprite_format;
using sprite_stream::CheckSprite;

struct Kind {
    uint16_t type;
    uint32_t flags;
    // Given to RandomPicture: 256 for the types with one-byte pixels, 65536 for those with 16-bit
    // ones.
    uint32_t valueLimit;
};
// The flags are chosen so that depth tags occur in both entry sizes, two bytes in the type 9 kind
// and one byte in the first kType8N kind. The last kind repeats kType8N with no flags.
const Kind kKinds[] = {
    {kType256Uncompressed, 0, 256},
    {kType16Uncompressed, kBook16Bit, 65536},
    {kType16Compressed, kBook16Bit | kBookAlphaRuns | kBookDepthTags, 65536},
    {kType8N, kBookAlphaRuns | kBookDepthTags | kBookByteTags, 256},
    {kType8N, 0, 256},
};

TEST(SpriteStream, EncodedSpritesPassWithTheirExactLengthAndEveryTruncationFails) {
    for (const Kind& kind : kKinds) {
        for (bool longHeader : {false, true}) {
            // Alpha cells are asked for only where the book flags allow alpha runs.
            const bool alpha = (kind.flags & kBookAlphaRuns) != 0;
            const auto sprite = sprite_builder::EncodeSprite(
                sprite_test::RandomPicture(7, 40, 6, alpha, kind.valueLimit), kind.type, kind.flags, longHeader);
            const auto size = static_cast<uint32_t>(sprite.size());
            // Five bytes more than the record are offered, so the length has to come from walking
            // the rows and not from the limit.
            const sprite_stream::Check whole = CheckSprite(sprite.data(), size + 5, kind.flags);
            ASSERT_TRUE(whole.ok) << kind.type << " " << whole.reason;
            EXPECT_EQ(whole.length, size);
            // Starts at 0 to cover cuts inside the header as well as between and within runs.
            for (uint32_t cut = 0; cut < size; ++cut)
                EXPECT_FALSE(CheckSprite(sprite.data(), cut, kind.flags).ok) << kind.type << " cut " << cut;
        }
    }
}

// A 4-pixel-wide, one-row sprite of `type` with the given row bytes.
std::vector<uint8_t> OneRow(uint16_t type, std::vector<uint8_t> row) {
    // The header takes 10 bytes, with type, width and height at offsets 0, 2 and 4. Writing their
    // low bytes is enough for values this small.
    std::vector<uint8_t> sprite(10 + row.size(), 0);
    sprite[0] = static_cast<uint8_t>(type);
    sprite[2] = 4;
    sprite[4] = 1;
    for (size_t i = 0; i < row.size(); ++i)
        sprite[10 + i] = row[i];
    return sprite;
}

TEST(SpriteStream, RowsThatOverrunTheirSpriteOrRowAreRefused) {
    // The sprite is 4 pixels wide, so a skip of 5 (0xC5) is too long, and so is a fill of 3 (0x83)
    // followed by a literal of 2. The 16-bit fill 0x82 has one byte where its pixel needs two. In
    // "literal past the row size" both pixels are present, but the stated size of 5 ends the row
    // after the first. The last tag case puts two entries (0x82) behind a literal of one pixel.
    struct Case {
        const char* what;
        uint16_t type;
        uint32_t flags;
        std::vector<uint8_t> row;
    } cases[] = {
        {"skip past the width", kType256Uncompressed, 0, {1, 0xC5}},
        {"runs adding up past the width", kType256Uncompressed, 0, {2, 0x83, 7, 0x02, 1, 2}},
        {"literal data missing", kType256Uncompressed, 0, {1, 0x04, 1, 2, 3}},
        {"more sub-rows than bytes", kType16Uncompressed, kBook16Bit, {3, 0xC1}},
        {"fill pixel missing", kType16Uncompressed, kBook16Bit, {1, 0x82, 0}},
        {"row size below its header", kType8N, 0, {2, 0, 0}},
        {"row size past the sprite", kType8N, 0, {9, 0, 1, 0xC1}},
        {"literal past the row size", kType8N, 0, {5, 0, 1, 0x02, 1, 2}},
        {"tag with no run before it", kType8N, kBookByteTags, {5, 0, 1, 0x81, 9}},
        {"tag longer than its literal", kType8N, kBookByteTags, {9, 0, 2, 0x01, 5, 0x82, 1, 2, 0}},
        {"alpha entries past the row", kType16Compressed, kBook16Bit | kBookAlphaRuns, {7, 0, 1, 0x62, 1, 2, 3}},
        {"highlight reading as alpha run wider than the sprite",
         kType8N,
         kBookAlphaRuns,
         {13, 0, 1, 0x65, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const auto sprite = OneRow(c.type, c.row);
        EXPECT_FALSE(CheckSprite(sprite.data(), static_cast<uint32_t>(sprite.size()), c.flags).ok) << c.what;
    }
    // The same bytes read without the alpha flag are a highlight run of 37, also too wide.
    const auto highlight = OneRow(kType8N, {4, 0, 1, 0x65});
    // The 14 bytes are the 10 of the header and the 4 of the row, so the data fits and only the
    // width can be at fault.
    EXPECT_FALSE(CheckSprite(highlight.data(), 14, 0).ok);
    // 0x44 is a highlight of 4, exactly the sprite's width, and carries no data, so the row of 4
    // bytes is complete.
    const auto fits = OneRow(kType8N, {4, 0, 1, 0x44});
    EXPECT_TRUE(CheckSprite(fits.data(), 14, 0).ok);
}

TEST(SpriteStream, FileLayoutRoundTripsThroughTheDisplayLayoutTouchingOnlyPixels) {
    sprite_builder::Picture picture(3, 1);
    const uint16_t file[3] = {0xFFFE, 0x8642, 0x0842}; // red 11-15, green 6-10, blue 1-5, bit 0 clear
    for (int i = 0; i < 3; ++i)
        picture.At(i, 0) = {sprite_builder::Cell::kOpaque, file[i], 0, 0};
    for (uint16_t type : {kType16Uncompressed, kType16Compressed}) {
        const uint32_t flags = kBook16Bit | kBookDepthTags;
        std::vector<uint8_t> sprite = sprite_builder::EncodeSprite(picture, type, flags);
        const std::vector<uint8_t> original = sprite;
        sprite_stream::ConvertSpriteToDisplay(sprite.data(), flags, PixelFormat16::Rgb565());
        // Both types have a sub-row count and a code byte ahead of the pixels; type 9 puts a
        // two-byte row size before them.
        const uint32_t at = type == kType16Compressed ? 10 + 4 : 10 + 2; // first literal pixel
        // In 0x8642 red is 0x10, green 0x19 and blue 1. Red and green already sit where this
        // layout wants them, while blue moves down from bit 1 to bit 0, giving 0x8641.
        const uint16_t expected[3] = {0xFFDF, static_cast<uint16_t>((0x10 << 11) | (0x19 << 6) | 0x01),
                                      static_cast<uint16_t>((1 << 11) | (1 << 6) | 1)};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sprite_bytes::ReadU16(sprite.data() + at + 2 * i), expected[i]) << type;
        // Depth tags after the literal are not pixels.
        if (type == kType16Compressed) {
            // Three pixels of two bytes end at offset 6 from the first; from there to the end of
            // the record nothing may differ.
            EXPECT_EQ(0, std::memcmp(sprite.data() + at + 6, original.data() + at + 6, original.size() - at - 6));
        }
        sprite_stream::ConvertSpriteToFile(sprite.data(), flags, PixelFormat16::Rgb565());
        // Compares the whole record, codes and sizes included. The trip back can be exact because
        // bit 0 is clear in all three source pixels.
        EXPECT_EQ(sprite, original);
    }
}

TEST(SpriteStream, DisplayLayoutFollowsTheChannelMasks) {
    // Here all three channels move down by one bit, which turns 0xFFFE into 0x7FFF.
    const PixelFormat16 f555 = PixelFormat16::FromMasks(0x7C00, 0x03E0, 0x001F);
    EXPECT_EQ(f555.redShift, 10);
    EXPECT_EQ(f555.greenShift, 5);
    EXPECT_EQ(f555.FileToDisplay(0xFFFE), 0x7FFF);
    const PixelFormat16 f565 = PixelFormat16::FromMasks(0xF800, 0x07E0, 0x001F);
    // The green mask starts at bit 5, but the shift is 6: five bits of green fill the upper part
    // of a six-bit field.
    EXPECT_EQ(f565.greenShift, 6);
    EXPECT_EQ(f565.FromRgb(0xFFFFFF), 0xFFDF); // the lowest green bit stays clear
    // Only the low byte of the argument is set and the result is pure red, so FromRgb takes red
    // from the low byte.
    EXPECT_EQ(f565.FromRgb(0x0000FF), 0xF800);
}

} // namespace
