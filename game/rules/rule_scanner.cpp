#include "game/rules/rule_scanner.h"

#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/parse_buffer.h"
#include "engine/core/string_utils.h"
#include "game/rules/define_table.h"
#include "game/rules/rule_include.h"
#include "game/rules/script_error.h"

namespace {

// Identifier characters: letters, digits, '_' and the accented letters of the code page.
struct IdentifierTable {
    bool member[256] = {};
    constexpr IdentifierTable() {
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
        for (const auto& range : ranges) {
            for (int c = range[0]; c <= range[1]; ++c)
                member[c] = true;
        }
    }
};
constexpr IdentifierTable kIdentifier;

bool IsIdentifierChar(char c) {
    return kIdentifier.member[static_cast<unsigned char>(c)];
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsIntegerSuffix(char c) {
    return c == 'u' || c == 'U' || c == 'l' || c == 'L';
}
bool IsRealSuffix(char c) {
    return c == 'f' || c == 'F' || c == 'l' || c == 'L';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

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
constexpr int32_t kRecordModes = 10;

bool Equals(const char* text, uint32_t length, const char* word) {
    return std::strlen(word) == length && std::memcmp(text, word, length) == 0;
}

// Number conversions as the 32-bit runtime did them: saturating at the ends of the type.
int32_t ToUnsigned32(const std::string& text) {
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 0);
    if (errno == ERANGE || value > 0xFFFFFFFFull)
        value = 0xFFFFFFFFull;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int32_t ToSigned32(const std::string& text) {
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 0);
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return static_cast<int32_t>(value);
}

float ToFloat(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace

struct RuleScanner::Include {
    Include* next;
    char* buffer;
    ParseBuffer* input;
    int32_t line;
    int32_t column;
    uint32_t position;
    uint32_t length;
    bool inputDone;
    bool atLineStart;
    char nameField[kNameSize];
    char includeName[kIncludeNameSize];
};

MemManager& DPLexPool() {
    static MemManager pool("DPLex");
    return pool;
}

RuleScanner::RuleScanner() = default;

RuleScanner::~RuleScanner() {
    DeleteInput();
}

void RuleScanner::CreateInput() {
    if (input_)
        return;
    input_ = new (std::nothrow) ParseBuffer();
    if (DPLexPool().Allocate(&buffer_, kBufferSize + 2, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        DebugError("Unable to allocate the rule scanner's buffer");
        buffer_ = nullptr;
    }
    Reset();
}

void RuleScanner::DeleteInput() {
    while (PopCurrBuffer(nullptr, 1) == 0) {
    }
    if (buffer_)
        DPLexPool().Free(&buffer_);
    delete input_;
    input_ = nullptr;
}

void RuleScanner::Reset() {
    // An include left open (a file stopped by a syntax error inside it) would otherwise take over
    // the next file's end of input.
    while (PopCurrBuffer(nullptr, 1) == 0) {
    }
    line_ = 1;
    column_ = 1;
    position_ = 0;
    length_ = 0;
    inputDone_ = false;
    atLineStart_ = true;
    // Every file starts outside any record, comment or declaration, whatever the last one did.
    mode_ = 0;
    commentReturnMode_ = 0;
    declarationReturnMode_ = 0;
    includeName_[0] = '\0';
}

ERRORSTATUS RuleScanner::PushCurrBuffer(const char* nameField) {
    Include* entry = nullptr;
    if (DPLexPool().Allocate(&entry, sizeof(Include), __FILE__, __LINE__) != ERRORSTATUS_OK) {
        DebugError("Memory allocation error in DPPushCurrBuffer");
        return ERRORSTATUS_FAILED;
    }
    char* buffer = nullptr;
    if (DPLexPool().Allocate(&buffer, kBufferSize + 2, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        DebugError("Unable to allocate a rule scanner buffer in DPPushCurrBuffer");
        DPLexPool().Free(&entry);
        return ERRORSTATUS_FAILED;
    }
    auto* input = new (std::nothrow) ParseBuffer();
    if (!input) {
        DebugError("Memory allocation error in DPPushCurrBuffer");
        DPLexPool().Free(&buffer);
        DPLexPool().Free(&entry);
        return ERRORSTATUS_FAILED;
    }
    entry->next = includes_;
    entry->buffer = buffer_;
    entry->input = input_;
    entry->line = line_;
    entry->column = column_;
    entry->position = position_;
    entry->length = length_;
    entry->inputDone = inputDone_;
    entry->atLineStart = atLineStart_;
    SafeStrNCpy(entry->nameField, nameField ? nameField : "", sizeof(entry->nameField));
    std::memcpy(entry->includeName, includeName_, sizeof(includeName_));
    includes_ = entry;
    ++depth_;

    buffer_ = buffer;
    input_ = input;
    position_ = 0;
    length_ = 0;
    inputDone_ = false;
    atLineStart_ = true;
    line_ = 1;
    column_ = 1;
    includeName_[0] = '\0';
    return ERRORSTATUS_OK;
}

int RuleScanner::PopCurrBuffer(char* nameField, int release) {
    Include* entry = includes_;
    if (!entry)
        return 1;
    if (buffer_)
        DPLexPool().Free(&buffer_);
    if (release && source_)
        source_->ReleaseScript(input_);
    delete input_;

    includes_ = entry->next;
    --depth_;
    buffer_ = entry->buffer;
    input_ = entry->input;
    line_ = entry->line;
    column_ = entry->column;
    position_ = entry->position;
    length_ = entry->length;
    inputDone_ = entry->inputDone;
    atLineStart_ = entry->atLineStart;
    std::memcpy(includeName_, entry->includeName, sizeof(includeName_));
    if (nameField)
        SafeStrNCpy(nameField, entry->nameField, kNameSize);
    DPLexPool().Free(&entry);
    return 0;
}

void RuleScanner::SetIncludeName(const char* name) {
    SafeStrNCpy(includeName_, name ? name : "", sizeof(includeName_));
}

int RuleScanner::IsIncludeOpen(const char* name) const {
    if (!name)
        return 0;
    char cut[kIncludeNameSize];
    SafeStrNCpy(cut, name, sizeof(cut));
    if (includeName_[0] && std::strcmp(includeName_, cut) == 0)
        return 1;
    for (const Include* entry = includes_; entry; entry = entry->next) {
        if (entry->includeName[0] && std::strcmp(entry->includeName, cut) == 0)
            return 1;
    }
    return 0;
}

void RuleScanner::Fill() {
    if (!buffer_ || inputDone_)
        return;
    if (position_ > 0) {
        std::memmove(buffer_, buffer_ + position_, length_ - position_);
        length_ -= position_;
        position_ = 0;
    }
    while (length_ < kBufferSize && !inputDone_) {
        const uint32_t room = kBufferSize - length_;
        const uint32_t taken = input_->Read(buffer_ + length_, room < kReadSize ? room : kReadSize);
        if (taken == 0)
            inputDone_ = true;
        length_ += taken;
    }
    buffer_[length_] = '\0';
    buffer_[length_ + 1] = '\0';
}

bool RuleScanner::MakeRoom() {
    if (inputDone_ || (position_ == 0 && length_ >= kBufferSize))
        return false;
    Fill();
    return true;
}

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
            column_ = column_ + 8 - column_ % 8;
        } else {
            ++column_;
        }
    }
    atLineStart_ = p[n - 1] == '\n';
}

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
        while (position_ + i < length_ && (IsIdentifierChar(p[i]) || p[i] == '.'))
            ++i;
        Consume(i);
        if (position_ < length_ || inputDone_)
            return;
        Fill();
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
    if (i == available && !inputDone_)
        return kNeedMore;
    return static_cast<int32_t>(i);
}

int32_t RuleScanner::MatchNumber(bool* isFloat) const {
    const char* p = buffer_ + position_;
    const uint32_t available = Available();
    bool short_ = false;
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
        if (digits == 1 && p[0] == '0' && (at(1) == 'x' || at(1) == 'X') && IsHexDigit(at(2))) {
            i = 2;
            while (IsHexDigit(at(i)))
                ++i;
        }
        while (IsIntegerSuffix(at(i)))
            ++i;
        best = i;
    }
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
    if (short_ && !inputDone_)
        return kNeedMore;
    return static_cast<int32_t>(best);
}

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
            i += 2;
        } else {
            // Runs of plain characters in one step: up to the next quote, or a backslash before it.
            const char* q = p + i;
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
    const void* semi = std::memchr(p + 1, ';', available - 1);
    if (!semi)
        return inputDone_ ? kNoMatch : kNeedMore;
    return static_cast<int32_t>(static_cast<const char*>(semi) - p) + 1;
}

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
        value->number = ToSigned32(text);
    } else {
        value->number = ToUnsigned32(text);
    }
    Consume(length);
    return isFloat ? DPToken::FLOATNUM : DPToken::NUMBER;
}

DPToken RuleScanner::ScanIdentifier(uint32_t length, DPTokenValue* value, bool* produced) {
    const char* text = buffer_ + position_;
    *produced = true;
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
    if (defines_ && defines_->Find(value->text.c_str(), &defined)) {
        value->number = defined;
        value->text.clear();
        return DPToken::NUMBER;
    }
    return DPToken::STRING;
}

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
    if ((c == '+' || c == '-') && IsDigit(next)) {
        uint32_t i = 1;
        while (i < available && IsDigit(p[i]))
            ++i;
        while (i < available && IsIntegerSuffix(p[i]))
            ++i;
        if (i >= available && !inputDone_) {
            if (!MakeRoom()) {
                TooLong();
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
        return static_cast<DPToken>(c);
    case '"': {
        const int32_t length = MatchLiteral();
        if (length == kNeedMore && MakeRoom())
            return DPToken::END_OF_INPUT;
        if (length > 0) {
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
        bool produced = false;
        const DPToken token = ScanRecordText(value, &produced);
        if (produced)
            return token;
    }
}

const char* DPTokenName(DPToken token) {
    switch (token) {
    case DPToken::END_OF_INPUT:
        return "$";
    case DPToken::LPAREN:
        return "'('";
    case DPToken::RPAREN:
        return "')'";
    case DPToken::COMMA:
        return "','";
    case DPToken::BAR:
        return "'|'";
    case DPToken::PLUS:
        return "'+'";
    case DPToken::MINUS:
        return "'-'";
    case DPToken::STRING:
        return "STRING";
    case DPToken::STRING_LITERAL:
        return "STRING_LITERAL";
    case DPToken::NUMBER:
        return "NUMBER";
    case DPToken::DEFINE:
        return "DEFINE";
    case DPToken::INCLUDE:
        return "INCLUDE";
    case DPToken::FLOATNUM:
        return "FLOATNUM";
    case DPToken::QM_SHIPDEF:
        return "QM_SHIPDEF";
    case DPToken::QM_SHIPDEFEND:
        return "QM_SHIPDEFEND";
    case DPToken::QM_MODEL:
        return "QM_MODEL";
    case DPToken::IMP_IMPDEF:
        return "IMP_IMPDEF";
    case DPToken::IMP_IMPDEFEND:
        return "IMP_IMPDEFEND";
    case DPToken::TECH_TECHDEF:
        return "TECH_TECHDEF";
    case DPToken::TECH_TECHDEFEND:
        return "TECH_TECHDEFEND";
    case DPToken::ANOM_ANOMDEF:
        return "ANOM_ANOMDEF";
    case DPToken::ANOM_ANOMDEFEND:
        return "ANOM_ANOMDEFEND";
    case DPToken::EVENT_EVENTDEF:
        return "EVENT_EVENTDEF";
    case DPToken::EVENT_EVENTDEFEND:
        return "EVENT_EVENTDEFEND";
    case DPToken::UPISSUE_UPISSUEDEF:
        return "UPISSUE_UPISSUEDEF";
    case DPToken::UPISSUE_UPISSUEDEFEND:
        return "UPISSUE_UPISSUEDEFEND";
    case DPToken::INVTACTIC_INVTACTICDEF:
        return "INVTACTIC_INVTACTICDEF";
    case DPToken::INVTACTIC_INVTACTICDEFEND:
        return "INVTACTIC_INVTACTICDEFEND";
    case DPToken::SBMOD_SBMODDEF:
        return "SBMOD_SBMODDEF";
    case DPToken::SBMOD_SBMODDEFEND:
        return "SBMOD_SBMODDEFEND";
    case DPToken::RESOURCE_RESOURCEDEF:
        return "RESOURCE_RESOURCEDEF";
    case DPToken::RESOURCE_RESOURCEDEFEND:
        return "RESOURCE_RESOURCEDEFEND";
    case DPToken::POLITICALPARTY_POLITICALPARTYDEF:
        return "POLITICALPARTY_POLITICALPARTYDEF";
    case DPToken::POLITICALPARTY_POLITICALPARTYDEFEND:
        return "POLITICALPARTY_POLITICALPARTYDEFEND";
    case DPToken::TO:
        return "TO";
    case DPToken::DUP:
        return "DUP";
    case DPToken::TIMES:
        return "TIMES";
    }
    return "?";
}

namespace {
DPTokenValue gTokenValue;
} // namespace

RuleScanner& DPScanner() {
    // Never destroyed: its buffers belong to pools that may be gone by the time statics die, so
    // the parser's shutdown releases them instead.
    static RuleScanner* scanner = new RuleScanner();
    return *scanner;
}
DPToken DPScanToken() {
    return DPScanner().Scan(&gTokenValue);
}
const DPTokenValue& DPQueryTokenValue() {
    return gTokenValue;
}
void DPResetScanner() {
    DPScanner().Reset();
}
void DPCreateScannerInput() {
    DPScanner().CreateInput();
}
void DPDeleteScannerInput() {
    DPScanner().DeleteInput();
}
ERRORSTATUS DPPushCurrBuffer(const char* nameField) {
    return DPScanner().PushCurrBuffer(nameField);
}
int DPPopCurrBuffer(char* nameField, int release) {
    return DPScanner().PopCurrBuffer(nameField, release);
}
