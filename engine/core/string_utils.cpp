/*
 * Bounded text copying, case-blind comparison and small integer arithmetic helpers. The copying
 * functions take the full buffer size, terminator included, and cut what does not fit.
 */
#include "engine/core/string_utils.h"

#include <cctype>
#include <cmath>
#include <cstring>

void SafeStrNCpy(char* destination, const char* source, size_t size) {
    SafeStrNCpy(destination, source, size, size);
}

void SafeStrNCpy(char* destination, const char* source, size_t size, size_t length) {
    if (!destination || size == 0)
        return;
    size_t copied = 0;
    if (source) {
        // The source is tested last, so it is not read beyond either limit. Size 5 and length 2
        // turn "abcdef" into "ab" plus three zero bytes.
        while (copied + 1 < size && copied < length && source[copied])
            ++copied;
        std::memcpy(destination, source, copied);
    }
    // Clears the whole rest, which terminates the text; a null source gives an all-zero buffer.
    std::memset(destination + copied, 0, size - copied);
}

void StrNCatSafe(char* destination, const char* source, size_t size) {
    if (!destination || size == 0 || !source)
        return;
    size_t used = strnlen(destination, size);
    if (used >= size) {
        // No terminator was found within size, so the last character is given up for one and
        // nothing is appended.
        destination[size - 1] = '\0';
        return;
    }
    SafeStrNCpy(destination + used, source, size - used);
}

void ExtractFileTitle(const char* path, char* destination, size_t size) {
    if (!path || !destination || size == 0)
        return;
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    size_t length = 0;
    // Stops at the first dot after the last separator: "sfx\a.b.wav" gives "a".
    while (name[length] && name[length] != '.' && length + 1 < size)
        ++length;
    std::memcpy(destination, name, length);
    destination[length] = '\0';
}

int StrICmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // tolower needs a value in the unsigned char range; a negative char would be undefined.
        int ca = std::tolower(static_cast<unsigned char>(*a));
        int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int StrNICmp(const char* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
    return 0;
}

int32_t RoundToInt(double x) {
    int32_t whole = static_cast<int32_t>(x);
    // Halves go up for positive x: 2.5 gives 25 - 20 = 5, so 3, while 2.4 gives 4 and stays 2.
    return 10.0 * x - 10.0 * whole >= 5.0 ? whole + 1 : whole;
}

int32_t RoundedDivide(int32_t a, int32_t b) {
    // A zero divisor yields 0 instead of a trap. Otherwise 7 / 2 compares 35 - 30 = 5 and returns
    // 4.
    if (b == 0)
        return 0;
    int32_t quotient = a / b;
    // 10 (a / b) taken exactly, as a real quotient, against ten times the integer one.
    return 10.0 * a / b - 10.0 * quotient >= 5.0 ? quotient + 1 : quotient;
}

int IsCharacterKey(uint32_t code) {
    return code < 256 ? 1 : 0;
}

int IsUpperAlphaNumeric(uint32_t code) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

int32_t IntDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Widened before subtracting, so far-apart coordinates do not overflow. The root is truncated:
    // a distance of (2, 2) is 2.83 and returns 2.
    double dx = double(x2) - x1, dy = double(y2) - y1;
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}
