/*
 * Checks the scanner from outside, through its entry points, on short texts held in memory. Each
 * test hands text to Tokens, which resets the scanner, scans to the end of input and returns every
 * token as a tagged string such as "N:3", so that expected lists can be compared whole. Tests that
 * care about messages also look at the captured log, and the position test reads the line and
 * column the scan left behind.
 */
#include "game/rules/rule_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/parse_buffer.h"
#include "game/rules/define_table.h"
#include "game/rules/rule_parser.h"
#include "tests/support/scoped_log.h"

namespace {

std::string Describe(DPToken token, const DPTokenValue& value) {
    switch (token) {
    case DPToken::STRING:
        return "S:" + value.text;
    case DPToken::STRING_LITERAL:
        return "L:" + value.text;
    case DPToken::NUMBER:
        return "N:" + std::to_string(value.number);
    case DPToken::FLOATNUM: {
        // "%g" rounds to six significant digits, so the float nearest 0.15 prints as 0.15 and can
        // be compared as text.
        char text[40];
        std::snprintf(text, sizeof(text), "F:%g", static_cast<double>(value.real));
        return text;
    }
    default:
        return DPTokenName(token);
    }
}

class RuleScannerTest : public ::testing::Test {
protected:
    // The parser has to be started first: Tokens uses QueryInput() unchecked, and that is null
    // until the scanner's input is created.
    RuleScannerTest() { DPInitParser(); }
    ~RuleScannerTest() override { DPShutdownParser(); }

    // Resets before the new text is set, because a scanner that has seen the end of its input
    // reads no more until then. The line and column are left as the last scan set them, which
    // LinesAndColumns relies on.
    std::vector<std::string> Tokens(const std::string& text) {
        DPResetScanner();
        DPScanner().QueryInput()->SetBuffer(text.data(), static_cast<uint32_t>(text.size()));
        std::vector<std::string> tokens;
        for (DPToken token = DPScanToken(); token != DPToken::END_OF_INPUT; token = DPScanToken())
            tokens.push_back(Describe(token, DPQueryTokenValue()));
        DPScanner().QueryInput()->SetBuffer(nullptr, 0);
        return tokens;
    }

    testing_support::ScopedLog log_;
};

struct TokenCase {
    const char* text;
    std::vector<std::string> tokens;
};

TEST_F(RuleScannerTest, NumbersSignsAndReals) {
    // A sign touching an integer belongs to it, but reals take none, so "-1.5" is -1 and then .5.
    // A leading 0 means octal: "-010" is -8, and "089" stops being octal at the 8 and gives 0.
    // Unsigned values saturate at 4294967295, which is -1 as int32_t; signed ones stop at the
    // int32_t limits. An exponent without digits is split off as further tokens.
    const TokenCase cases[] = {
        {"3-1", {"N:3", "N:-1"}},
        {"3 - 1", {"N:3", "'-'", "N:1"}},
        {"+5 -010 089 0x1F 0X1fUL 7u", {"N:5", "N:-8", "N:0", "N:31", "N:31", "N:7"}},
        {"4294967295 99999999999", {"N:-1", "N:-1"}},
        {"-99999999999 +2147483648", {"N:-2147483648", "N:2147483647"}},
        {"5f 0x", {"N:5", "S:f", "N:0", "S:x"}},
        {"1e3 .5 2. 1.5e-1f 3E+2L", {"F:1000", "F:0.5", "F:2", "F:0.15", "F:300"}},
        {"1e 1e+ -1.5", {"N:1", "S:e", "N:1", "S:e", "'+'", "N:-1", "F:0.5"}},
        {"1e999", {"F:inf"}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST_F(RuleScannerTest, KeywordsIdentifiersAndModes) {
    // Inside a SHIP record TECH is plain text, and after ENDSHIP it is a keyword again. TO, DUP
    // and TIMES are known in all upper or all lower case only. A backslash before a newline spoils
    // a literal: the quote before the first y is dropped, both y's come out as names, and the next
    // quote opens the literal " z". Comments do not nest.
    const TokenCase cases[] = {
        {"SHIPX SHIP_ ENDSHIP", {"S:SHIPX", "S:SHIP_", "S:ENDSHIP"}},
        {"SHIP a TECH ENDTECH ENDSHIP TECH",
         {"QM_SHIPDEF", "S:a", "S:TECH", "S:ENDTECH", "QM_SHIPDEFEND", "TECH_TECHDEF"}},
        {"ANOMALY ANOMOLY x ENDANOMOLY", {"S:ANOMALY", "ANOM_ANOMDEF", "S:x", "ANOM_ANOMDEFEND"}},
        {"POLITICALPARTY p ENDPOLITICALPARTY",
         {"POLITICALPARTY_POLITICALPARTYDEF", "S:p", "POLITICALPARTY_POLITICALPARTYDEFEND"}},
        {"To to TO dup DUP times TIMES Times", {"S:To", "TO", "TO", "DUP", "DUP", "TIMES", "TIMES", "S:Times"}},
        {"#define#include # define", {"DEFINE", "INCLUDE", "S:define"}},
        {"( ) , | + - { } ; . \r x\x01y", {"'('", "')'", "','", "'|'", "'+'", "'-'", "S:x", "S:y"}},
        {"\xC9t\xE9 \x81z", {"S:\xC9t\xE9", "S:z"}},
        {"\"a\\\"b\" \"\" \"two\nlines\"", {"L:a\\\"b", "L:", "L:two\nlines"}},
        {"\"x\\\\\" \"y\\\ny\" z\"", {"L:x\\\\", "S:y", "S:y", "L: z"}},
        {"typedef struct { int a; } X; Y", {"S:Y"}},
        {"struct Foo { int b; }; Z", {"S:Z"}},
        {"struct{ x } ; W struct(q) { } ; V", {"S:W", "S:V"}},
        {"structure struct", {"S:structure", "S:struct"}},
        {"A /* x \n y */ B // c\nC", {"S:A", "S:B", "S:C"}},
        {"/* /* */ D */", {"S:D"}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST_F(RuleScannerTest, DefinedNamesScanAsNumbers) {
    DPQueryDefines().Add("LASERS", 12);
    DPQueryDefines().Add("LASERS", 99);
    EXPECT_EQ(Tokens("LASERS lasers SHIP LASERS"),
              (std::vector<std::string>{"N:12", "S:lasers", "QM_SHIPDEF", "N:12"}));
    // Only the first 40 characters of a defined name count in the table. The scanned name is not
    // cut, so the full 45 letters match nothing while the first 40 give 7.
    const std::string longName(45, 'N');
    DPQueryDefines().Add(longName.c_str(), 7);
    EXPECT_EQ(Tokens(longName + " " + longName.substr(0, 40)), (std::vector<std::string>{"S:" + longName, "N:7"}));
}

// A tab moves column 1 to 8 and column 9 to 16, so the X after it ends at 9 or 17. A trailing
// comment adds no columns: in "X // c" the X and the space alone give 3.
TEST_F(RuleScannerTest, LinesAndColumns) {
    struct Case {
        const char* text;
        int32_t line;
        int32_t column;
    };
    // Position after the last token.
    const Case cases[] = {
        {"   /* note */  \nX", 2, 2},
        {"   /* note */  \r\nX", 2, 2},
        {"\"a\nb\" X", 2, 5},
        {"\tX", 1, 9},
        {"abcdefgh\tX", 1, 17},
        {"// c\nX", 2, 2},
        {"X // c", 1, 3},
        {"/* a\nb */X", 2, 4},
        {"/* a */\n\nX", 3, 2},
        {"\rX;", 1, 2},
        {"struct S {\n int a;\n};\nX", 4, 2},
    };
    for (const Case& c : cases) {
        Tokens(c.text);
        EXPECT_EQ(DPScanner().QueryLine(), c.line) << c.text;
        EXPECT_EQ(DPScanner().QueryColumn(), c.column) << c.text;
    }
}

TEST_F(RuleScannerTest, TokensAcrossBufferRefillsComeOutWhole) {
    // Tokens of every length straddle the points where the scanner reads more input.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; text.size() < 3 * RuleScanner::kBufferSize; ++i) {
        std::string word = "W";
        word.append(std::to_string(i)).append(static_cast<size_t>(i % 50), 'x');
        text += word + " " + std::to_string(i) + " ";
        expected.push_back("S:" + word);
        expected.push_back("N:" + std::to_string(i));
        // These literals are longer than one read of 8192 characters yet fit the 16384 of the
        // scanner buffer, so they must come out whole however the reads fall.
        if (i % 97 == 0) {
            const std::string literal(static_cast<size_t>(9000 + i), 'q');
            text += "\"" + literal + "\" /* " + std::string(70, '*') + "\n */ ";
            expected.push_back("L:" + literal);
        }
    }
    EXPECT_EQ(Tokens(text), expected);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(RuleScannerTest, OverlongTokensAreReportedAndSkipped) {
    // The word is 10 characters longer than the buffer; its tail must be skipped too and not turn
    // up as a short name.
    const std::string word(RuleScanner::kBufferSize + 10, 'w');
    EXPECT_EQ(Tokens(word + " B"), (std::vector<std::string>{"S:B"}));
    EXPECT_TRUE(log_.Contains("Token longer than 16384 characters skipped"));

    // A literal longer than the buffer loses only its opening quote; the text is read as text.
    log_.Clear();
    // With the opening quote gone, the spaces are skipped and "inside" is a name. The closing
    // quote then seems to open a literal that never ends, hence the second message, and B still
    // follows.
    EXPECT_EQ(Tokens("\"" + std::string(RuleScanner::kBufferSize, ' ') + "inside\" B"),
              (std::vector<std::string>{"S:inside", "S:B"}));
    EXPECT_TRUE(log_.Contains("String literal too long; its opening quote is skipped"));
    EXPECT_TRUE(log_.Contains("Unterminated string literal"));

    // Comments are no tokens: they may run as far as they like.
    log_.Clear();
    EXPECT_EQ(Tokens("// " + std::string(40000, 'c') + "\n/*" + std::string(40000, 'd') + "*/ struct S " +
                     std::string(9000, ' ') + "{ } ; E"),
              (std::vector<std::string>{"S:E"}));
    EXPECT_TRUE(log_.Lines().empty());
}

} // namespace
