/*
 * Formats numbers and takes apart lines of text data. The trimming helpers work on the caller's
 * own characters, while the two readers fill strings; ReadContentLine calls ReadLine until a line
 * has something left after trimming. Trimming removes spaces but not tabs.
 */
#include "game/screens/widgets/text_support.h"

#include <cctype>
#include <cstring>

// Appends the given number of zeros to the value and groups the digits in threes. The text is
// built from the last digit backwards, so the zeros go first: 1234 with 2 zeros becomes "123,400".
// A value of 0 stays "0" whatever the zeros.
std::string FormatNumber(int32_t value, uint16_t zeros) {
    if (value == 0)
        return "0";
    // The magnitude as 64 bits, so the most negative value has one too.
    int64_t magnitude = value;
    const bool negative = magnitude < 0;
    if (negative)
        magnitude = -magnitude;
    std::string reversed;
    uint32_t placed = 0;
    auto place = [&](char c) {
        // The comma is set just before a further digit, so none can end up in front of the number.
        if (placed > 0 && placed % 3 == 0)
            reversed += ',';
        reversed += c;
        ++placed;
    };
    for (uint16_t i = 0; i < zeros; ++i)
        place('0');
    for (; magnitude > 0; magnitude /= 10)
        place(static_cast<char>('0' + magnitude % 10));
    std::string out = negative ? "-" : "";
    out.append(reversed.rbegin(), reversed.rend());
    return out;
}

int WithinPercent(int32_t reference, int32_t value, int32_t percent) {
    // The product in 64 bits: the tolerance of a large reference must not wrap around.
    const int64_t t = static_cast<int64_t>(reference) * percent / 100;
    return reference - t <= value && value <= reference + t ? 1 : 0;
}

const char* SkipBlanks(const char* text) {
    while (*text == ' ')
        ++text;
    return text;
}

// Cuts the caller's buffer in place, so it must be writable; the same pointer comes back.
char* StripComment(char* text) {
    if (char* comment = std::strstr(text, "//"))
        *comment = '\0';
    return text;
}

char* TrimTrailingBlanks(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
    return text;
}

// Reads up to count numbers after the first '{' and sets those not found to 0: "{1, -2}" with
// count 3 gives 1, -2, 0. Without a '{' the values stay untouched. The result tells whether a '}'
// follows, and the values are written even when it does not.
int ParseValueList(const char* text, int32_t* values, int count) {
    const char* p = std::strchr(text, '{');
    if (!p)
        return 0;
    ++p;
    for (int i = 0; i < count; ++i) {
        const char* q = p;
        while (std::isspace(static_cast<unsigned char>(*q)))
            ++q;
        const bool negative = *q == '-';
        if (*q == '-' || *q == '+')
            ++q;
        if (std::isdigit(static_cast<unsigned char>(*q))) {
            int64_t v = 0;
            // Adding digits stops once the value is past INT32_MAX, so v cannot overflow, but the
            // remaining digits are still consumed.
            for (; std::isdigit(static_cast<unsigned char>(*q)); ++q)
                if (v <= INT32_MAX)
                    v = v * 10 + (*q - '0');
            if (v > INT32_MAX)
                v = INT32_MAX;
            values[i] = static_cast<int32_t>(negative ? -v : v);
            p = q;
        } else {
            // p stays in front of text that is not a number, so the values after it become 0 as
            // well.
            values[i] = 0;
        }
        while (*p == ' ' || *p == ',')
            ++p;
    }
    return std::strchr(p, '}') ? 1 : 0;
}

// Returns 1 for a line, including an empty one or a last one without a newline, and 2 when nothing
// was left to read. The newline and a '\r' before it are dropped.
int ReadLine(std::FILE* file, std::string* line) {
    line->clear();
    bool any = false;
    for (;;) {
        const int c = std::fgetc(file);
        // Moving to the end makes the next call return 2 instead of reading on behind the NUL.
        if (c == '\0')
            std::fseek(file, 0, SEEK_END); // a NUL ends the text
        if (c == EOF || c == '\0') {
            if (!line->empty() && line->back() == '\r')
                line->pop_back();
            return any ? 1 : 2;
        }
        any = true;
        if (c == '\n') {
            if (!line->empty() && line->back() == '\r')
                line->pop_back();
            return 1;
        }
        *line += static_cast<char>(c);
    }
}

bool ReadContentLine(std::FILE* file, std::string* line) {
    std::string raw;
    while (ReadLine(file, &raw) == 1) {
        std::string text(SkipBlanks(raw.c_str()));
        // The comment is cut before the trailing spaces are removed, so those in front of it go
        // too: "  a b  // c" becomes "a b".
        if (const size_t comment = text.find("//"); comment != std::string::npos)
            text.resize(comment);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (!text.empty()) {
            *line = text;
            return true;
        }
    }
    // At the end of the file the caller's string keeps what it held before.
    return false;
}
