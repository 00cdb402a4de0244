/*
 * Pins the results of the shared text helpers with small literal inputs, each test standing on its
 * own. The formatting, tolerance, trimming and list tests call the helpers directly; the two
 * line-reading tests go through a temporary file filled by TextFile, because those readers take a
 * FILE. The edge cases include the 32-bit limits, a missing brace, an early NUL byte and a last
 * line without a line feed.
 */
#include "game/screens/widgets/text_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(FormatNumber, GroupsDigitsInThreesAfterTheAppendedZeros) {
    // The zeros are appended before the grouping: 1234 with two of them becomes 123400, then
    // "123,400".
    const struct {
        int32_t value;
        uint16_t zeros;
        const char* text;
    } cases[] = {
        {0, 2, "0"},
        {999, 0, "999"},
        {1000, 0, "1,000"},
        {1234567, 0, "1,234,567"},
        {5, 2, "500"},
        {1234, 2, "123,400"},
        {-1000, 0, "-1,000"},
        {INT32_MIN, 0, "-2,147,483,648"},
        {INT32_MAX, 3, "2,147,483,647,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.zeros), c.text) << c.value << " with " << c.zeros << " zeros";
}

TEST(WithinPercent, TakesTheBoundsAndRefusesANegativeTolerance) {
    // 20 per cent of 100 is 20, so 80 and 120 are the ends of the range and both count as inside.
    EXPECT_EQ(WithinPercent(100, 80, 20), 1);
    EXPECT_EQ(WithinPercent(100, 120, 20), 1);
    EXPECT_EQ(WithinPercent(100, 79, 20), 0);
    EXPECT_EQ(WithinPercent(100, 121, 20), 0);
    EXPECT_EQ(WithinPercent(-100, -100, 20), 0); // the tolerance is negative: nothing lies in range
    // A large reference's tolerance does not wrap around.
    EXPECT_EQ(WithinPercent(2000000000, 1500000000, 80), 1);
}

TEST(LineHelpers, CutCommentsAndBlanks) {
    EXPECT_STREQ(SkipBlanks("   x y"), "x y");
    char a[] = "Speed = 4 // the cruise";
    EXPECT_STREQ(StripComment(a), "Speed = 4 ");
    char b[] = "a   ";
    EXPECT_STREQ(TrimTrailingBlanks(b), "a");
    char c[] = "";
    EXPECT_STREQ(TrimTrailingBlanks(c), "");
}

TEST(ParseValueList, ReadsBracedValuesAndReportsAMissingBrace) {
    int32_t v[3] = {};
    EXPECT_EQ(ParseValueList("Range = {10 , 20, 30}", v, 3), 1);
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[1], 20);
    EXPECT_EQ(v[2], 30);
    int32_t w[3] = {};
    // The missing closing brace makes the result 0, yet the values read before the end are in the
    // array.
    EXPECT_EQ(ParseValueList("Range = {7, -8, 9", w, 3), 0);
    EXPECT_EQ(w[1], -8);
    EXPECT_EQ(w[2], 9);
    int32_t x[2] = {5, 5};
    EXPECT_EQ(ParseValueList("no list", x, 2), 0);
    EXPECT_EQ(x[0], 5);
    // Where no digit stands 0 is stored and nothing is read; an overlong number is held at the
    // largest value.
    int32_t y[2] = {9, 9};
    EXPECT_EQ(ParseValueList("{x, 5}", y, 2), 1);
    EXPECT_EQ(y[0], 0);
    EXPECT_EQ(y[1], 0);
    EXPECT_EQ(ParseValueList("{99999999999999}", y, 1), 1);
    EXPECT_EQ(y[0], INT32_MAX);
}

// Returns the file rewound, so that reading starts at its first byte. The caller closes it, which
// also removes it.
std::FILE* TextFile(const std::string& text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

TEST(ReadContentLine, SkipsEmptyAndCommentLinesAndKeepsALastLineWithoutLineFeed) {
    std::FILE* file = TextFile("    // only a comment\r\n\n   Speed = 4   // cruise\r\nLast = 1");
    std::vector<std::string> lines;
    std::string line;
    while (ReadContentLine(file, &line))
        lines.push_back(line);
    std::fclose(file);
    EXPECT_EQ(lines, (std::vector<std::string>{"Speed = 4", "Last = 1"}));
}

TEST(ReadLine, EndsAtANulByteAndAtTheEnd) {
    // The explicit length of 15 carries the NUL and the text behind it into the file; built from
    // the literal alone, the string would end after "two".
    std::FILE* file = TextFile(std::string("one\r\ntwo\0three\n", 15));
    std::string line;
    EXPECT_EQ(ReadLine(file, &line), 1);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(ReadLine(file, &line), 1);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(ReadLine(file, &line), 2);
    std::fclose(file);
}

} // namespace
