// The token rules of the scanner: what each character starts in each mode, how long the match
// runs, and the line and column counting of what it consumes.
#include "game/rules/rule_scanner.h"

#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "game/rules/define_table.h"
#include "game/rules/script_error.h"

namespace {

// Identifier characters: letters, digits, '_' and the accented letters of the code page.
struct IdentifierTable {
    // Indexed by the character's unsigned value; whatever the constructor does not set stays false
    // and ends an identifier.
    bool member[256] = {};
    constexpr IdentifierTable() {
        // The distance between the cases is 32, so the step that marks 'A' (65) also marks 'a'
        // (97).
        for (int c = 'A'; c <= 'Z'; ++c)
            member[c] = member[c + ('a' - 'A')] = true;
        for (int c = '0'; c <= '9'; ++c)
            member[c] = true;
        member[static_cast<unsigned char>('_')] = true;
        const int singles[] = {0x80, 0x83, 0x8E, 0xA2, 0xAB};
        for (int c : singles)
            member[c] = true;
        const int ranges[][2] = {{0x86, 0x87}, {0x8A, 0x8C}, {0x9A, 0x9C}, {0x9E, 0x9F}, {0xA4, 0xA5},
                                 {0xA7, 0xA8}, {0xB5, 0xB6}, {0xBA, 0xBB}, {0xC0, 0xFF}};
        // Both ends of a range belong to it, so a pair such as 0x86, 0x87 marks two entries.
        for (const auto& range : ranges) {
            for (int c = range[0]; c <= range[1]; ++c)
                member[c] = true;
        }
    }
};
constexpr IdentifierTable kIdentifier;

bool IsIdentifierChar(char c) {
    // Where char is signed, bytes from 0x80 up are negative, and without the cast they would index
    // in front of the table.
    return kIdentifier.member[static_cast<unsigned char>(c)];
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// MatchNumber takes a whole run of these behind an integer, but at most one of the real suffixes
// behind a real.
bool IsIntegerSuffix(char c) {
    return c == 'u' || c == 'U' || c == 'l' || c == 'L';
}
bool IsRealSuffix(char c) {
    return c == 'f' || c == 'F' || c == 'l' || c == 'L';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A record's opening word and its two tokens. The closing word is not stored: it is "END" followed
// by the same text.
struct Keyword {
    const char* text;
    DPToken opener;
    DPToken closer;
};
// In the order of the scanner modes 1 to 10.
constexpr Keyword kRecordKeywords[] = {
    {"SHIP", DPToken::QM_SHIPDEF, DPToken::QM_SHIPDEFEND},
    {"IMPROVEMENT", DPToken::IMP_IMPDEF, DPToken::IMP_IMPDEFEND},
    {"TECH", DPToken::TECH_TECHDEF, DPToken::TECH_TECHDEFEND},
    {"ANOMOLY", DPToken::ANOM_ANOMDEF, DPToken::ANOM_ANOMDEFEND},
    {"EVENT", DPToken::EVENT_EVENTDEF, DPToken::EVENT_EVENTDEFEND},
    {"UPISSUE", DPToken::UPISSUE_UPISSUEDEF, DPToken::UPISSUE_UPISSUEDEFEND},
    {"INVTACTIC", DPToken::INVTACTIC_INVTACTICDEF, DPToken::INVTACTIC_INVTACTICDEFEND},
    {"SBMOD", DPToken::SBMOD_SBMODDEF, DPToken::SBMOD_SBMODDEFEND},
    {"RESOURCE", DPToken::RESOURCE_RESOURCEDEF, DPToken::RESOURCE_RESOURCEDEFEND},
    {"POLITICALPARTY", DPToken::POLITICALPARTY_POLITICALPARTYDEF, DPToken::POLITICALPARTY_POLITICALPARTYDEFEND},
};
// Must equal the number of rows above. ScanIdentifier turns row i into mode i + 1 and reads row
// mode - 1 to find the closing word.
constexpr int32_t kRecordModes = 10;

// The text lies in the scan buffer and has no terminator, so the length is compared first. This
// also keeps "SHIPS" from passing as "SHIP".
bool Equals(const char* text, uint32_t length, const char* word) {
    return std::strlen(word) == length && std::memcmp(text, word, length) == 0;
}

// Number conversions as the 32-bit runtime did them: saturating at the ends of the type.
int32_t ToUnsigned32(const std::string& text) {
    errno = 0;
    // Base 0 reads the prefix: "0x1F" is 31 and "010" is 8. Conversion stops at suffix letters, so
    // these need no stripping.
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 0);
    if (errno == ERANGE || value > 0xFFFFFFFFull)
        value = 0xFFFFFFFFull;
    // The unsigned value keeps its bits in the signed result: 4294967295, and whatever was clamped
    // to it, comes back as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int32_t ToSigned32(const std::string& text) {
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 0);
    // The 64-bit result is clamped to 32 bits, so "-3000000000" becomes -2147483648 instead of
    // wrapping round to a positive number.
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return static_cast<int32_t>(value);
}

float ToFloat(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    // Converting a double beyond float's range is undefined in C++, so the overflow is turned into
    // infinity by hand; "1e39" takes this path.
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace

// Moves past n characters and keeps line, column and line-start flag in step. With keepColumn
// neither line nor column moves, so callers use it for text without a newline; a newline passed
// that way would go uncounted. The early return for 0 protects the look at the last character.
void RuleScanner::Consume(uint32_t n, bool keepColumn) {
    if (n == 0)
        return;
    const char* p = buffer_ + position_;
    position_ += n;
    if (keepColumn) {
        atLineStart_ = p[n - 1] == '\n';
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if (c == '\t') {
            // Moves on to the next multiple of 8: from column 3 to 8, and from column 8 to 16.
            column_ = column_ + 8 - column_ % 8;
        } else {
            ++column_;
        }
    }
    atLineStart_ = p[n - 1] == '\n';
}

// Logged before anything is skipped, so that the message gives the position where the token
// starts.
void RuleScanner::TooLong() {
    char message[100];
    std::snprintf(message, sizeof(message), "Token longer than %u characters skipped",
                  static_cast<unsigned>(kBufferSize));
    DPScriptError(message);
}

// The rest of an identifier or number too long for the buffer goes, across refills.
void RuleScanner::SkipTooLong() {
    for (;;) {
        uint32_t i = 0;
        const char* p = buffer_ + position_;
        // The point is included so that a long number's fraction goes with it and is not read as a
        // number of its own.
        while (position_ + i < length_ && (IsIdentifierChar(p[i]) || p[i] == '.'))
            ++i;
        Consume(i);
        // Characters left over mean that the token's end was found. Otherwise the token ran to the
        // end of the buffer, and its continuation is fetched and skipped in the next round.
        if (position_ < length_ || inputDone_)
            return;
        Fill();
        // Without this a refill that brings nothing would keep the loop running for good.
        if (Available() == 0)
            return;
    }
}

// "/*" ... "*/" filling a whole line, with only blanks or tabs around it and the newline.
int32_t RuleScanner::MatchWholeLineComment() const {
    const char* p = buffer_ + position_;
    const uint32_t available = Available();
    uint32_t i = 0;
    while (i < available && IsBlank(p[i]))
        ++i;
    if (i + 2 > available)
        return inputDone_ ? kNoMatch : kNeedMore;
    if (p[i] != '/' || p[i + 1] != '*')
        return kNoMatch;
    const uint32_t inside = i + 2;
    const void* found = std::memchr(p + inside, '\n', available - inside);
    if (!found)
        return inputDone_ ? kNoMatch : kNeedMore;
    const auto newline = static_cast<uint32_t>(static_cast<const char*>(found) - p);
    uint32_t end = newline;
    while (end > inside && IsBlank(p[end - 1]))
        --end;
    if (end >= inside + 2 && p[end - 2] == '*' && p[end - 1] == '/')
        return static_cast<int32_t>(newline + 1);
    return kNoMatch;
}

int32_t RuleScanner::MatchIdentifier() const {
    const char* p = buffer_ + position_;
    const uint32_t available = Available();
    uint32_t i = 0;
    while (i < available && IsIdentifierChar(p[i]))
        ++i;
    // A run that touches the end of the buffer may go on in the next read, so it counts as
    // finished only when the input is done.
    if (i == available && !inputDone_)
        return kNeedMore;
    return static_cast<int32_t>(i);
}

// Tries integer, digits with exponent, and digits with a point, and keeps the longest. For
// "1.5e3f" the integer gives 1; the point form takes "1.5", adds 2 for the exponent and 1 for the
// suffix, and wins with 6 as a real. A real form has to be longer than the best so far to replace
// it.
int32_t RuleScanner::MatchNumber(bool* isFloat) const {
    const char* p = buffer_ + position_;
    const uint32_t available = Available();
    bool short_ = false;
    // Reading past the buffered text yields a zero, which fits no character class and ends the
    // loops, and sets a flag that the decision rested on text not yet read.
    auto at = [&](uint32_t i) -> char {
        if (i >= available) {
            short_ = true;
            return '\0';
        }
        return p[i];
    };
    uint32_t best = 0;
    *isFloat = false;

    uint32_t digits = 0;
    while (IsDigit(at(digits)))
        ++digits;
    // Hexadecimal, octal and decimal integers with their suffix letters.
    if (digits > 0) {
        uint32_t i = digits;
        // The prefix needs a hex digit behind it. Without one, as in "0xg", the match is the 0
        // alone and the x starts the next token.
        if (digits == 1 && p[0] == '0' && (at(1) == 'x' || at(1) == 'X') && IsHexDigit(at(2))) {
            i = 2;
            while (IsHexDigit(at(i)))
                ++i;
        }
        while (IsIntegerSuffix(at(i)))
            ++i;
        best = i;
    }
    // Returns the exponent's length, or 0 if no digit follows the letter and sign, so that in
    // "2e+" just the 2 is taken.
    auto exponent = [&](uint32_t i) -> uint32_t {
        const char e = at(i);
        if (e != 'e' && e != 'E')
            return 0;
        uint32_t j = i + 1;
        if (at(j) == '+' || at(j) == '-')
            ++j;
        if (!IsDigit(at(j)))
            return 0;
        while (IsDigit(at(j)))
            ++j;
        return j - i;
    };
    // digits exponent
    if (digits > 0) {
        if (uint32_t e = exponent(digits)) {
            uint32_t i = digits + e;
            if (IsRealSuffix(at(i)))
                ++i;
            if (i > best) {
                best = i;
                *isFloat = true;
            }
        }
    }
    // digits "." digits, either side optional but not both
    if (at(digits) == '.') {
        uint32_t i = digits + 1;
        const uint32_t fractionStart = i;
        while (IsDigit(at(i)))
            ++i;
        // "5." and ".5" are both reals, but a point without digits on either side is not a number.
        if (digits > 0 || i > fractionStart) {
            i += exponent(i);
            if (IsRealSuffix(at(i)))
                ++i;
            if (i > best) {
                best = i;
                *isFloat = true;
            }
        }
    }
    // Even a match already found could still grow with more text, so nothing is decided until the
    // next read, unless there is none.
    if (short_ && !inputDone_)
        return kNeedMore;
    return static_cast<int32_t>(best);
}

// Expects the opening quote at the current position and returns the length with both quotes. A
// plain newline does not end a literal; a backslash directly before a newline makes it no match.
int32_t RuleScanner::MatchLiteral() const {
    const char* p = buffer_ + position_;
    const uint32_t available = Available();
    uint32_t i = 1;
    for (;;) {
        if (i >= available)
            return inputDone_ ? kNoMatch : kNeedMore;
        const char c = p[i];
        if (c == '"')
            return static_cast<int32_t>(i + 1);
        if (c == '\\') {
            if (i + 1 >= available)
                return inputDone_ ? kNoMatch : kNeedMore;
            if (p[i + 1] == '\n')
                return kNoMatch;
            // The backslash and the character behind it are passed together, so an escaped quote
            // does not close the literal.
            i += 2;
        } else {
            // Runs of plain characters in one step: up to the next quote, or a backslash before it.
            const char* q = p + i;
            // The backslash is searched for only up to the next quote, so one behind the literal
            // is not picked up. The run may stop at the quote, the backslash or the end of the
            // buffer, and the next round deals with each.
            const auto* quote = static_cast<const char*>(std::memchr(q, '"', available - i));
            const char* runEnd = quote ? quote : p + available;
            const auto* slash = static_cast<const char*>(std::memchr(q, '\\', static_cast<size_t>(runEnd - q)));
            i = static_cast<uint32_t>((slash ? slash : runEnd) - p);
        }
    }
}

// After "struct": the longer of an unnamed structure with its declarators, skipped at once, and
// the start of a named one, which enters the declaration mode (the unnamed form wins a tie).
RuleScanner::Declaration RuleScanner::MatchDeclaration(uint32_t start) const {
    // The start is the length of "struct", 6. In "struct {int a;} b;" the closing brace is at 14
    // and the semicolon at 17, so the whole form is 18 long, while the named form, which ends at
    // the opening brace, has 8. In "struct P { int a; };" the P rules out the whole form, and the
    // named one matches 10 characters.
    const char* p = buffer_ + position_;
    const uint32_t available = Available();
    bool undecided = false;

    // struct [ \t]* "{" [^}]* "}" [^;]* ";"
    uint32_t whole = 0;
    uint32_t i = start;
    while (i < available && IsBlank(p[i]))
        ++i;
    if (i >= available) {
        undecided = true;
    } else if (p[i] == '{') {
        const void* close = std::memchr(p + i + 1, '}', available - i - 1);
        const void* semi = nullptr;
        if (close) {
            const auto after = static_cast<uint32_t>(static_cast<const char*>(close) - p) + 1;
            semi = std::memchr(p + after, ';', available - after);
        }
        if (!semi)
            undecided = true;
        else
            whole = static_cast<uint32_t>(static_cast<const char*>(semi) - p) + 1;
    }
    // struct "{"  or  struct [ \t\r\n()|] [^{]* "{"
    uint32_t named = 0;
    if (start >= available) {
        undecided = true;
    } else if (p[start] == '{') {
        // strchr also finds the terminator of its set, so a zero byte in the text has to be
        // excluded first.
        named = start + 1;
    } else if (p[start] != '\0' && std::strchr(" \t\r\n()|", p[start])) {
        const void* open = std::memchr(p + start + 1, '{', available - start - 1);
        if (!open)
            undecided = true;
        else
            named = static_cast<uint32_t>(static_cast<const char*>(open) - p) + 1;
    }
    Declaration result;
    // Only a complete unnamed form is sure to be the longest; anything else may still grow.
    if (undecided && !inputDone_ && whole == 0) {
        result.needMore = true;
        return result;
    }
    // With neither form found the length stays 0, and the caller reads "struct" as an ordinary
    // word.
    if (whole > 0 && whole >= named) {
        result.length = whole;
    } else if (named > 0) {
        result.length = named;
        result.entersMode = true;
    }
    return result;
}

int32_t RuleScanner::MatchDeclarationEnd() const {
    const char* p = buffer_ + position_;
    const uint32_t available = Available();
    // The current character is the closing brace, so at least one is available and the search
    // starts behind it. Declarators between brace and semicolon are included in the length.
    const void* semi = std::memchr(p + 1, ';', available - 1);
    if (!semi)
        return inputDone_ ? kNoMatch : kNeedMore;
    return static_cast<int32_t>(static_cast<const char*>(semi) - p) + 1;
}

// Takes one small step inside a block comment and returns; Scan calls it again while the mode
// lasts.
void RuleScanner::ScanComment() {
    const char* p = buffer_ + position_;
    const uint32_t available = Available();
    const char c = p[0];
    const char next = available > 1 ? p[1] : '\0';
    if (c == '*' && next == '/') {
        uint32_t i = 2;
        while (i < available && IsBlank(p[i]))
            ++i;
        if (i >= available && MakeRoom())
            return; // scan again with more text
        // Blanks and the newline behind the closing mark go with it. If other text follows, only
        // the mark is consumed and the blanks are left to the ordinary rules.
        const bool withLine = i < available && p[i] == '\n';
        Consume(withLine ? i + 1 : 2);
        mode_ = commentReturnMode_;
    } else if (c == '\n') {
        Consume(1);
    } else if (available > 1 && next == '\n') {
        Consume(2);
    } else {
        Consume(1, true);
    }
}

// Skips to the first closing brace that has a semicolon behind it, then returns to the mode that
// was active at "struct", which may be that of an open record. A brace with no semicolon up to the
// end of the input is skipped like other characters.
void RuleScanner::ScanDeclaration() {
    if (buffer_[position_] == '}') {
        const int32_t length = MatchDeclarationEnd();
        if (length == kNeedMore && MakeRoom())
            return;
        if (length > 0) {
            Consume(static_cast<uint32_t>(length));
            mode_ = declarationReturnMode_;
            return;
        }
    }
    Consume(1);
}

DPToken RuleScanner::ScanNumber(uint32_t length, bool isFloat, DPTokenValue* value) {
    const std::string text(buffer_ + position_, length);
    if (isFloat) {
        value->real = ToFloat(text);
    } else if (text[0] == '+' || text[0] == '-') {
        // The sign chooses the range. "3000000000" fits as unsigned and keeps its bits, while
        // "+3000000000" is clamped to 2147483647.
        value->number = ToSigned32(text);
    } else {
        value->number = ToUnsigned32(text);
    }
    Consume(length);
    return isFloat ? DPToken::FLOATNUM : DPToken::NUMBER;
}

// The order of the checks decides what a word means: record keyword, then operator word, then
// declaration, then define, and a plain name last. When produced is false the returned token has
// no meaning and Scan goes on.
DPToken RuleScanner::ScanIdentifier(uint32_t length, DPTokenValue* value, bool* produced) {
    const char* text = buffer_ + position_;
    *produced = true;
    // Opening words count only outside a record; inside one, "TECH" is an ordinary name. The
    // closing word must fit the open record, so "ENDTECH" inside a SHIP is a name too.
    if (mode_ == 0) {
        for (int32_t i = 0; i < kRecordModes; ++i) {
            if (Equals(text, length, kRecordKeywords[i].text)) {
                mode_ = i + 1;
                Consume(length);
                return kRecordKeywords[i].opener;
            }
        }
    } else if (mode_ <= kRecordModes && length > 3 && std::memcmp(text, "END", 3) == 0 &&
               Equals(text + 3, length - 3, kRecordKeywords[mode_ - 1].text)) {
        const DPToken closer = kRecordKeywords[mode_ - 1].closer;
        mode_ = 0;
        Consume(length);
        return closer;
    }
    struct Word {
        const char* text;
        DPToken token;
    };
    // Two spellings of each are listed, so a mixed one such as "To" remains a name.
    static constexpr Word kWords[] = {{"TO", DPToken::TO},   {"to", DPToken::TO},       {"DUP", DPToken::DUP},
                                      {"dup", DPToken::DUP}, {"TIMES", DPToken::TIMES}, {"times", DPToken::TIMES}};
    for (const Word& word : kWords) {
        if (Equals(text, length, word.text)) {
            Consume(length);
            return word.token;
        }
    }
    if (Equals(text, length, "typedef")) {
        Consume(length);
        *produced = false;
        return DPToken::END_OF_INPUT;
    }
    if (Equals(text, length, "struct")) {
        const Declaration match = MatchDeclaration(length);
        // Nothing has been consumed yet, so after more text is read the next step meets "struct"
        // again and repeats the match from the start.
        if (match.needMore && MakeRoom()) {
            *produced = false; // scan again with more text
            return DPToken::END_OF_INPUT;
        }
        if (match.length > 0) {
            if (match.entersMode) {
                declarationReturnMode_ = mode_;
                mode_ = kModeDeclaration;
            }
            Consume(match.length);
            *produced = false;
            return DPToken::END_OF_INPUT;
        }
    }
    value->text.assign(text, length);
    Consume(length);
    int32_t defined = 0;
    // A defined word reaches the parser as its number and no longer as a name. That is why
    // defining the same word again is a syntax error: a NUMBER stands where the name should be.
    // Since this check comes last, a define cannot replace a keyword.
    if (defines_ && defines_->Find(value->text.c_str(), &defined)) {
        value->number = defined;
        value->text.clear();
        return DPToken::NUMBER;
    }
    return DPToken::STRING;
}

// Does one step of ordinary text, either producing a token or skipping something. Steps that lack
// text return without consuming once MakeRoom succeeds, and Scan repeats them; since the buffer
// may have changed by then, pointers into it must not be used after that call.
DPToken RuleScanner::ScanRecordText(DPTokenValue* value, bool* produced) {
    *produced = false;
    const char* p = buffer_ + position_;
    const uint32_t available = Available();
    const char c = p[0];
    const char next = available > 1 ? p[1] : '\0';

    if (atLineStart_ && (IsBlank(c) || c == '/')) {
        const int32_t length = MatchWholeLineComment();
        if (length == kNeedMore && MakeRoom())
            return DPToken::END_OF_INPUT;
        if (length > 0) {
            position_ += static_cast<uint32_t>(length);
            ++line_;
            column_ = 1;
            atLineStart_ = true;
            return DPToken::END_OF_INPUT;
        }
    }
    if (c == '/' && next == '*') {
        commentReturnMode_ = mode_;
        mode_ = kModeComment;
        Consume(2);
        return DPToken::END_OF_INPUT;
    }
    if (c == '/' && next == '/') {
        // The rest of the line, however long; the column stays where the comment began.
        for (;;) {
            const char* q = buffer_ + position_;
            const void* newline = std::memchr(q, '\n', Available());
            if (newline) {
                // The newline itself stays in the buffer, so that the whitespace rule counts the
                // line and resets the column.
                Consume(static_cast<uint32_t>(static_cast<const char*>(newline) - q), true);
                return DPToken::END_OF_INPUT;
            }
            Consume(Available(), true);
            if (inputDone_)
                return DPToken::END_OF_INPUT;
            Fill();
            if (Available() == 0)
                return DPToken::END_OF_INPUT;
        }
    }
    if (c == '#') {
        if (available >= 7 && std::memcmp(p, "#define", 7) == 0) {
            Consume(7);
            *produced = true;
            return DPToken::DEFINE;
        }
        if (available >= 8 && std::memcmp(p, "#include", 8) == 0) {
            Consume(8);
            *produced = true;
            return DPToken::INCLUDE;
        }
        // For other directives the sign alone is dropped, and the words behind it are read as
        // ordinary text.
        Consume(1, true);
        return DPToken::END_OF_INPUT;
    }
    if (IsDigit(c) || (c == '.' && IsDigit(next))) {
        bool isFloat = false;
        const int32_t length = MatchNumber(&isFloat);
        if (length == kNeedMore) {
            if (!MakeRoom()) {
                TooLong();
                SkipTooLong();
            }
            return DPToken::END_OF_INPUT;
        }
        *produced = true;
        return ScanNumber(static_cast<uint32_t>(length), isFloat, value);
    }
    // A sign directly before a digit belongs to the number: "1+2" gives 1 and +2, while "1 + 2"
    // gives three tokens.
    if ((c == '+' || c == '-') && IsDigit(next)) {
        uint32_t i = 1;
        while (i < available && IsDigit(p[i]))
            ++i;
        while (i < available && IsIntegerSuffix(p[i]))
            ++i;
        if (i >= available && !inputDone_) {
            if (!MakeRoom()) {
                TooLong();
                // The sign is consumed separately because SkipTooLong stops at once on a character
                // that is neither an identifier character nor a point.
                Consume(1);
                SkipTooLong();
            }
            return DPToken::END_OF_INPUT;
        }
        *produced = true;
        return ScanNumber(i, false, value);
    }
    switch (c) {
    case '(':
    case ')':
    case ',':
    case '|':
    case '+':
    case '-':
        Consume(1);
        *produced = true;
        // These tokens are the characters' own codes, so the token enum must keep its other values
        // clear of them.
        return static_cast<DPToken>(c);
    case '"': {
        const int32_t length = MatchLiteral();
        if (length == kNeedMore && MakeRoom())
            return DPToken::END_OF_INPUT;
        if (length > 0) {
            // Only the quotes are removed. Escapes stay as written, so \" reaches the parser as
            // two characters.
            value->text.assign(p + 1, static_cast<size_t>(length) - 2);
            Consume(static_cast<uint32_t>(length));
            *produced = true;
            return DPToken::STRING_LITERAL;
        }
        // The quote alone is skipped and what follows is read as ordinary text.
        DPScriptError(length == kNeedMore ? "String literal too long; its opening quote is skipped"
                                          : "Unterminated string literal; its opening quote is skipped");
        Consume(1, true);
        return DPToken::END_OF_INPUT;
    }
    case ' ':
    case '\t':
    case '\v':
    case '\f':
    case '\n':
        Consume(1);
        return DPToken::END_OF_INPUT;
    default:
        break;
    }
    if (IsIdentifierChar(c)) {
        const int32_t length = MatchIdentifier();
        if (length == kNeedMore) {
            if (!MakeRoom()) {
                TooLong();
                SkipTooLong();
            }
            return DPToken::END_OF_INPUT;
        }
        return ScanIdentifier(static_cast<uint32_t>(length), value, produced);
    }
    // Whatever no rule takes is dropped without moving the column. A carriage return ends up here,
    // so files with either kind of line ending report the same columns.
    Consume(1, true);
    return DPToken::END_OF_INPUT;
}

DPToken RuleScanner::Scan(DPTokenValue* value) {
    if (!input_ || !buffer_)
        return DPToken::END_OF_INPUT;
    for (;;) {
        if (Available() < kReadSize && !inputDone_)
            Fill();
        if (Available() == 0) {
            // A result of 0 means that an including file is open again, and scanning continues
            // there. The parser therefore sees no end of input at the end of an include.
            if (PopCurrBuffer(nameField_, 1) == 0)
                continue;
            return DPToken::END_OF_INPUT;
        }
        if (mode_ == kModeComment) {
            ScanComment();
            continue;
        }
        if (mode_ == kModeDeclaration) {
            ScanDeclaration();
            continue;
        }
        // The token alone cannot tell a skipped step from the real end, because both carry
        // END_OF_INPUT; this flag does.
        bool produced = false;
        const DPToken token = ScanRecordText(value, &produced);
        if (produced)
            return token;
    }
}
