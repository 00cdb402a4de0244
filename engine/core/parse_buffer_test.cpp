/*
 * Runs the reader over short texts and checks cursor offsets, element ends and resulting strings.
 * The reading tests lend a string to the buffer through Borrow, while the editing and extraction
 * tests use CopyBuffer, because borrowed text cannot be edited in place. Word turns the pointer
 * and length from QueryWord into a string that can be compared.
 */
#include "engine/core/parse_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;

// The buffer keeps only the pointer, so the string must outlive its use; that is why callers pass
// named strings and not temporaries.
void Borrow(ParseBuffer& buffer, const std::string& text) {
    buffer.SetBuffer(text.data(), static_cast<uint32_t>(text.size()));
}

// Gives "<end>" when the element is used up, which on an empty line happens at once.
std::string Word(ParseBuffer& buffer) {
    const char* word = nullptr;
    uint32_t length = 0;
    if (buffer.QueryWord(&word, &length))
        return "<end>";
    return std::string(word, length);
}

TEST(ParseBuffer, SkipBlankLinesStopsAtContentBeforeComments) {
    const std::string text = "   // note\r\n\r\n  Word  // c\r\n";
    ParseBuffer buffer;
    Borrow(buffer, text);
    EXPECT_EQ(buffer.SkipBlankLines(), 0);
    // The comment line and the empty line take up offsets 0 to 13, and two blanks follow, so the
    // word starts at 16 and its element ends at 20, before the blanks and the comment.
    EXPECT_EQ(buffer.QueryPosition(), text.find("Word"));
    EXPECT_EQ(buffer.QueryElementEnd(), text.find("Word") + 4);
    EXPECT_EQ(Word(buffer), "Word");
    EXPECT_EQ(Word(buffer), "<end>") << "words stop at the element end";

    // Goes from the end of the word to the real line end, past the comment, and so reaches the end
    // of the text.
    buffer.NextLine();
    EXPECT_EQ(buffer.SkipBlankLines(), 1);
    const std::string empty = "  \r\n// only\n   \r\n";
    Borrow(buffer, empty);
    EXPECT_EQ(buffer.SkipBlankLines(), 1);
}

TEST(ParseBuffer, LineBreaksAndLines) {
    struct Case {
        std::string text;
        std::vector<std::string> lines; // the first word of each line NextLine visits
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\rb", {"a", "<end>", "b"}},
        {"a\r\n\r\nb", {"a", "<end>", "b"}},
    };
    for (const Case& c : cases) {
        ParseBuffer buffer;
        Borrow(buffer, c.text);
        std::vector<std::string> seen;
        while (!buffer.IsEndOfBuffer()) {
            // Without an element end the first word would run across the line break, since
            // QueryWord itself stops only at a blank.
            buffer.FindLineEnd();
            uint32_t start = buffer.QueryPosition();
            seen.push_back(Word(buffer));
            // Puts the cursor back so that NextLine has to cross the whole line itself.
            buffer.SetPosition(start);
            buffer.NextLine();
        }
        EXPECT_EQ(seen, c.lines) << c.text;
    }
}

TEST(ParseBuffer, PreviousAndLastLine) {
    const std::string text = "A\r\n\r\nB";
    ParseBuffer buffer;
    Borrow(buffer, text);
    buffer.NextLine();
    buffer.NextLine();
    // 'A' is at 0 and the two breaks fill 1 to 4.
    ASSERT_EQ(buffer.QueryPosition(), 5u);
    EXPECT_EQ(buffer.PreviousLine(), 0u) << "the empty line is skipped";
    EXPECT_EQ(buffer.QueryCurrentChar(), 'A');
    EXPECT_EQ(buffer.PreviousLine(), 0u);
    EXPECT_EQ(buffer.QueryPosition(), 0u);

    const std::string three = "one\ntwo\nthree";
    Borrow(buffer, three);
    buffer.GotoLastLine();
    // The lines start at 0, 4 and 8.
    EXPECT_EQ(buffer.QueryPosition(), 8u);
    buffer.SetPosition(static_cast<uint32_t>(three.size()));
    buffer.GotoLastLine();
    // No line is walked from here, so the remembered start is still its initial 0.
    EXPECT_EQ(buffer.QueryPosition(), 0u) << "already at the end";
}

TEST(ParseBuffer, NumbersAndCharacters) {
    struct Case {
        std::string text;
        uint32_t from;
        char at; // NUL: at the end
        uint32_t position;
    } cases[] = {
        {"x -12", 0, '-', 2},
        {"x12", 0, '1', 1},
        {"-12", 0, '-', 0},
        {"abc", 0, '\0', 3},
    };
    for (const Case& c : cases) {
        ParseBuffer buffer;
        Borrow(buffer, c.text);
        buffer.SetPosition(c.from);
        buffer.FindLineEnd();
        // In "-12" the cursor first passes the sign to the digit at 1 and then steps back to 0.
        buffer.SkipToNumber();
        EXPECT_EQ(buffer.QueryCurrentChar(), c.at) << c.text;
        EXPECT_EQ(buffer.QueryPosition(), c.position) << c.text;
    }
    ParseBuffer buffer;
    const std::string text = "key = value";
    Borrow(buffer, text);
    buffer.FindLineEnd();
    EXPECT_EQ(buffer.SkipToChar('='), 0);
    EXPECT_EQ(buffer.QueryPosition(), 4u);
    // There is no '#', so the cursor runs to the end of the element and the result is 1.
    EXPECT_EQ(buffer.SkipToChar('#'), 1);
    EXPECT_EQ(ParseBuffer::LetterIndex('a'), 1);
    EXPECT_EQ(ParseBuffer::LetterIndex('Z'), 26);
    EXPECT_EQ(ParseBuffer::LetterIndex('5'), 0);
}

TEST(ParseBuffer, ReadAndStepBackStayInside) {
    const std::string text = "abcdef";
    ParseBuffer buffer;
    Borrow(buffer, text);
    buffer.SetPosition(3);
    // Only 3 characters lie before the cursor, so it does not move and its offset is returned.
    EXPECT_EQ(buffer.StepBack(5), 3u);
    EXPECT_EQ(buffer.QueryPosition(), 3u);
    char out[16] = {};
    EXPECT_EQ(buffer.Read(out, 10), 3u);
    // Read adds no terminator; the comparison works because out starts zeroed.
    EXPECT_STREQ(out, "def");
    EXPECT_EQ(buffer.Read(out, 10), 0u);
    const char* rest = nullptr;
    uint32_t length = 0;
    buffer.SetPosition(1);
    EXPECT_EQ(buffer.QueryRestOfLine(&rest, &length), 0);
    EXPECT_EQ(std::string(rest, length), "bcdef");
    EXPECT_EQ(buffer.QueryRestOfLine(&rest, &length), 1);
}

TEST(ParseBuffer, FindStringIsExact) {
    struct Case {
        std::string text, pattern;
        uint32_t start;
        int32_t found;
    } cases[] = {
        {"xxabcAbc", "Abc", 0, 5}, // the hash matches "abc" at 2, the comparison does not
        {"xxabcAbc", "abc", 3, -1}, {"one two", "two", 0, 4},
        {"ab", "abc", 0, -1},       {"a-b a+b", "a+b", 0, 4}, // non-letters hash alike
    };
    for (const Case& c : cases) {
        ParseBuffer buffer;
        Borrow(buffer, c.text);
        // The zero lengths make FindString measure the pattern itself and search to the end of the
        // text.
        EXPECT_EQ(buffer.FindString(c.pattern.c_str(), 0, c.start, 0), c.found) << c.text << " / " << c.pattern;
    }
}

TEST(ParseBuffer, BorrowedTextIsNeverWritten) {
    ScopedLog log;
    char text[] = "caller's text";
    const std::string original = text;
    ParseBuffer buffer;
    buffer.SetBuffer(text, sizeof(text) - 1);
    EXPECT_EQ(buffer.QueryFlags() & ParseBuffer::kBorrowed, ParseBuffer::kBorrowed);
    buffer.Clear();
    buffer.TrimBufferEnd();
    // On borrowed text this reaches the assertion and returns before it touches a byte.
    buffer.RemoveBytes(0, 3);
    buffer.SetBuffer(text, sizeof(text) - 1);
    // Ends the loan first, then copies the 36 characters into an area of the buffer's own.
    buffer.CopyBuffer("a much longer text than the caller's", 36);
    EXPECT_EQ(original, text);
    EXPECT_EQ(std::string(buffer.QueryText(), buffer.QueryLength()), "a much longer text than the caller's");
    EXPECT_EQ(buffer.QueryFlags() & ParseBuffer::kBorrowed, 0u);

    buffer.SetBuffer(text, sizeof(text) - 1);
    buffer.SetBuffer(nullptr, 0);
    EXPECT_EQ(original, text);
    EXPECT_TRUE(buffer.IsEndOfBuffer());
    // With no text length_ is 0, so the character query answers NUL without reading memory.
    EXPECT_EQ(buffer.QueryCurrentChar(), '\0');
}

TEST(ParseBuffer, OwnedTextEditing) {
    ParseBuffer buffer;
    buffer.CopyBuffer("hello cruel world", 17);
    // Offset 12 is the 'w' of "world"; removing the 6 bytes of " cruel" moves it to 6 along with
    // its letter.
    buffer.SetPosition(12);
    buffer.RemoveBytes(5, 6);
    EXPECT_STREQ(buffer.QueryText(), "hello world");
    EXPECT_EQ(buffer.QueryLength(), 11u);
    EXPECT_EQ(buffer.QueryPosition(), 6u);

    buffer.CopyBuffer("text  \r\n  ", 10);
    buffer.TrimBufferEnd();
    EXPECT_STREQ(buffer.QueryText(), "text");
    // Areas of one byte or none have nothing to trim and must not underflow.
    for (uint32_t capacity : {0u, 1u, 2u}) {
        ParseBuffer tiny;
        // The constructor has already reserved 128 bytes, which would satisfy these small
        // requests; freeing them makes the requested capacity take effect.
        tiny.FreeBuffer();
        tiny.ReserveBuffer(capacity);
        tiny.TrimBufferEnd();
        tiny.RemoveBytes(0, 5);
    }
}

TEST(ParseBuffer, StripAndExtract) {
    ParseBuffer source;
    const std::string text = "junk\n<begin>  first // c  \n  second\n<end>tail";
    source.CopyBuffer(text.data(), static_cast<uint32_t>(text.size()));
    ParseBuffer section;
    uint32_t flags = ParseBuffer::kFindStartMarker | ParseBuffer::kFindEndMarker | ParseBuffer::kExcludeMarkers |
                     ParseBuffer::kSkipLeadingBlanks | ParseBuffer::kStripComments | ParseBuffer::kTrimTrailingBlanks;
    ASSERT_EQ(section.ExtractSection(source, flags, "<begin>", "<end>"), 0);
    EXPECT_EQ(std::string(section.QueryText(), section.QueryLength()), "first\nsecond\n");
    EXPECT_EQ(source.QueryCurrentChar(), 't');
    // The first call left the source behind "<end>", and no other "<begin>" follows.
    EXPECT_EQ(section.ExtractSection(source, flags, "<begin>", "<end>"), 1);

    ScopedLog log;
    ParseBuffer literal;
    const std::string code = "say \"a //b\"   \"c\" // note\nopen \"x\n";
    literal.CopyBuffer(code.data(), static_cast<uint32_t>(code.size()));
    literal.StripElementsFromBuffer(ParseBuffer::kLiterals | ParseBuffer::kStripComments |
                                    ParseBuffer::kTrimTrailingBlanks);
    // The "//" inside the first literal stays, the two literals join, and the note goes with the
    // blank before it. The second line keeps its break because its literal is still open.
    EXPECT_EQ(std::string(literal.QueryText(), literal.QueryLength()), "say \"a //bc\"open \"x\n")
        << "no line break after a line that ends in a closed literal";
    EXPECT_TRUE(log.Contains("A string literal spans the end of a line"));
}

TEST(ParseBuffer, FreeFunctions) {
    uint32_t remaining = 5;
    const char* p = SkipLeadingBlanks("   ab", &remaining);
    EXPECT_EQ(*p, 'a');
    EXPECT_EQ(remaining, 2u);
    // The assignment yields remaining itself, so its address can be passed; 15 is the length of
    // the whole text.
    p = SkipToWordEnd("name=value rest", &(remaining = 15), '=');
    EXPECT_EQ(*p, '=');
    EXPECT_EQ(QueryWordLength("word\r\n", 10), 4u);
    EXPECT_EQ(QueryWordLength("longword", 3), 3u);
    EXPECT_EQ(IsLineEnd("\n"), 1);
    EXPECT_EQ(IsLineEnd("x"), 0);
}

} // namespace
