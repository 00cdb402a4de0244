/*
 * Writes a planet number as text, from a table for 0 to 10 and in digits otherwise, so -1 gives
 * "-1".
 */
#include "game/map/roman_numeral.h"

#include <cstdio>

char* FormatRomanNumeral(char* buffer, size_t size, int32_t n) {
    static const char* const kNumerals[] = {"0", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    // With no room even for the terminator, nothing is written.
    if (!buffer || size == 0)
        return buffer;
    if (n >= 0 && n <= 10)
        std::snprintf(buffer, size, "%s", kNumerals[n]);
    else
        std::snprintf(buffer, size, "%d", int(n));
    return buffer;
}
