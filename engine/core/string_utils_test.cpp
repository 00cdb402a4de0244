/*
 * Checks the shared text, rounding and random helpers on small fixed inputs with known results.
 * The copy tests fill their buffers with 'x' first, so that a missing terminator or padding byte
 * shows. The random test seeds the generator itself, so earlier draws do not affect it.
 */
#include "engine/core/string_utils.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/random.h"

namespace {

TEST(StringUtils, CopiesAreBoundedAndTerminated) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    SafeStrNCpy(buffer, "abcdef", sizeof(buffer));
    // Comparing four bytes takes in the terminator, which a three-character comparison would miss.
    EXPECT_EQ(std::memcmp(buffer, "abc", 4), 0);
    SafeStrNCpy(buffer, nullptr, sizeof(buffer));
    EXPECT_STREQ(buffer, "");
    // A piece of a longer text: its length bounds the copy as much as the buffer does.
    const char* text = "land_grass_2x2";
    char piece[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    SafeStrNCpy(piece, text + 5, sizeof(piece), 5);
    EXPECT_EQ(std::memcmp(piece, "grass\0\0\0", 8), 0);
    // The length of 100 is far beyond the buffer, so the size decides: seven characters and a NUL.
    SafeStrNCpy(piece, text, sizeof(piece), 100);
    EXPECT_EQ(std::memcmp(piece, "land_gr\0", 8), 0);
    SafeStrNCpy(piece, "ab", sizeof(piece), 5);
    EXPECT_STREQ(piece, "ab") << "a NUL inside the length ends the copy";
    char joined[6] = "ab";
    StrNCatSafe(joined, "cdefgh", sizeof(joined));
    EXPECT_STREQ(joined, "abcde");
}

TEST(StringUtils, FileTitleStopsAtTheFirstDotAndFitsItsBuffer) {
    char title[32];
    ExtractFileTitle("Data\\Music\\song.final.mp3", title, sizeof(title));
    EXPECT_STREQ(title, "song");
    char small[4];
    ExtractFileTitle("Gfx\\Background.zkl", small, sizeof(small));
    EXPECT_STREQ(small, "Bac");
    ExtractFileTitle("plain", title, sizeof(title));
    EXPECT_STREQ(title, "plain");
}

TEST(StringUtils, RoundingAndDistance) {
    struct Case {
        double x;
        int32_t rounded;
    };
    // 2.5 must give 3: rounding halves to even would give 2.
    for (Case c : {Case{2.5, 3}, Case{2.49, 2}, Case{0.0, 0}, Case{7.99, 8}})
        EXPECT_EQ(RoundToInt(c.x), c.rounded) << c.x;
    EXPECT_EQ(RoundedDivide(7, 2), 4);
    EXPECT_EQ(RoundedDivide(13, 4), 3);
    EXPECT_EQ(RoundedDivide(6, 3), 2);
    EXPECT_EQ(IntDistance(0, 0, 3, 4), 5);
    // The true distance is about 1.41, so the whole-number result is 1.
    EXPECT_EQ(IntDistance(0, 0, 1, 1), 1);
    EXPECT_EQ(IsCharacterKey('a'), 1);
    EXPECT_EQ(IsCharacterKey(0x100), 0);
    EXPECT_EQ(IsUpperAlphaNumeric('Q'), 1);
    EXPECT_EQ(IsUpperAlphaNumeric('q'), 0);
}

TEST(Random, FollowsTheClassicSequence) {
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
    EXPECT_EQ(Random(), 18467);
    EXPECT_EQ(Random(), 6334);
    EXPECT_EQ(Random(), 26500);
    EXPECT_EQ(Random(), 19169);
    // Seeding again with the same value must start the same sequence over.
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
    for (int i = 0; i < 10000; ++i) {
        int32_t value = Random();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kRandomMax);
    }
}

} // namespace
