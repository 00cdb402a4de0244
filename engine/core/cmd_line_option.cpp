/*
 * Splits a command line into words at blanks and applies each one to the first option in the list
 * whose name it begins with. ParseCommandLine moves a WordCursor over its own copy of the text,
 * picks the option and skips the option word; ApplyOption then reads a value from the next word if
 * the type takes one. Words that match nothing are logged and skipped, so parsing goes on to the
 * end.
 */
#include "engine/core/cmd_line_option.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A cursor over the command line's words.
class WordCursor {
public:
    explicit WordCursor(const char* text) : text_(text ? text : "") { SkipBlanks(); }

    // At the end, text_[position_] reads the string's terminator, so Peek and AtEnd are valid
    // there too.
    bool AtEnd() const { return text_[position_] == '\0'; }
    const char* Here() const { return text_.c_str() + position_; }
    char Peek() const { return text_[position_]; }
    void Step() { ++position_; }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek()))
            ++position_;
    }
    // Skips the word at the cursor and the blanks after it.
    void SkipWord() {
        while (!AtEnd() && !IsBlank(Peek()))
            ++position_;
        SkipBlanks();
    }
    void Advance(size_t count) { position_ += count; }
    size_t WordLength() const {
        size_t n = 0;
        while (text_[position_ + n] && !IsBlank(text_[position_ + n]))
            ++n;
        return n;
    }
    // The text quoted in log lines: 39 characters from the cursor.
    // The word at the cursor with the blanks after it, cut to 39 characters, as log lines quote it.
    std::string Quote() const {
        size_t end = position_ + WordLength();
        while (text_[end] && IsBlank(text_[end]))
            ++end;
        return text_.substr(position_, end - position_ < 39 ? end - position_ : 39);
    }

private:
    std::string text_;
    size_t position_ = 0;
};

void ApplyOption(const CmdLineOption& option, WordCursor& cursor) {
    switch (option.type & 0xF) {
    case CmdLineOption::kString:
        // A word starting with '-' is left for the parser as the next option, and the target keeps
        // its value; given is still set below.
        if (!cursor.AtEnd() && cursor.Peek() != '-' && option.maximumLength > 0) {
            char* target = static_cast<char*>(option.target);
            size_t length = cursor.WordLength();
            // The target holds maximumLength bytes: the copy always leaves room for the terminator.
            size_t room = option.maximumLength - 1;
            // With maximumLength 8, abcdefghij is cut to the 7 characters abcdefg, and the
            // clearing supplies the terminator.
            std::memset(target, 0, option.maximumLength);
            std::memcpy(target, cursor.Here(), length < room ? length : room);
            cursor.SkipWord();
        }
        break;
    case CmdLineOption::kLong:
        // Text that is not a number stores 0, the result strtoll gives when it converts nothing.
        if (!cursor.AtEnd() && cursor.Peek() != '-') {
            // The target is a 32-bit integer; the value saturates at its range.
            const long long value = std::strtoll(cursor.Here(), nullptr, 10);
            *static_cast<int32_t*>(option.target) = static_cast<int32_t>(value < INT32_MIN   ? INT32_MIN
                                                                         : value > INT32_MAX ? INT32_MAX
                                                                                             : value);
            cursor.SkipWord();
        }
        break;
    case CmdLineOption::kSetMask:
        *static_cast<uint32_t*>(option.target) |= option.mask;
        break;
    case CmdLineOption::kClearMask:
        *static_cast<uint32_t*>(option.target) &= ~option.mask;
        break;
    default:
        break;
    }
    if (option.given)
        *option.given = 1;
}

} // namespace

// The record keeps the caller's pointers, so target and given must still exist when the line is
// parsed.
CmdLineOption::CmdLineOption(const char* optionName, void* optionTarget, uint32_t optionMask, uint32_t maximum,
                             uint32_t optionType, int32_t* optionGiven)
    : target(optionTarget), mask(optionMask), maximumLength(maximum), type(optionType), given(optionGiven) {
    SafeStrNCpy(name, optionName, sizeof(name));
}

// The record is allocated here and deleted with the list. Records are appended, so the order of
// calls is the order in which names are tried.
void AddCommandLineOption(const char* name, void* target, uint32_t mask, uint32_t maximumLength, uint32_t type,
                          int32_t* given, CmdLineOption** list) {
    (new CmdLineOption(name, target, mask, maximumLength, type, given))->AddToList(list);
}

void ParseCommandLine(CmdLineOption* options, const char* commandLine, uint32_t flags) {
    WordCursor cursor(commandLine);
    const bool noDash = flags & kCmdLineNoDash;
    while (!cursor.AtEnd()) {
        if (!noDash) {
            if (cursor.Peek() != '-') {
                DebugMessageF("Invalid command line parameter (missing '-'): %s", cursor.Quote().c_str());
                cursor.SkipWord();
                continue;
            }
            // After a lone '-' the cursor stands on a blank or the end; the SkipWord calls below
            // still get past the blank, so the loop moves on.
            cursor.Step();
        }
        const CmdLineOption* match = nullptr;
        // The first name that begins the word wins, so N listed before NUM also takes the word
        // NUM, and MOUSEPAD counts as MOUSE.
        for (const CmdLineOption* option = options; option; option = option->QueryNext()) {
            size_t length = std::strlen(option->name);
            // An empty name begins every word, so it matches whatever comes.
            if (length == 0 || StrNICmp(cursor.Here(), option->name, length) == 0) {
                match = option;
                break;
            }
        }
        if (!match) {
            DebugMessageF("Unknown command line parameter: %s", cursor.Quote().c_str());
            cursor.SkipWord();
            continue;
        }
        // The whole word goes, so a value must be a word of its own: "-num42 7" stores 7.
        cursor.SkipWord();
        ApplyOption(*match, cursor);
    }
}
