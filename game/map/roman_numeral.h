#pragma once
// Planet numbering: "I" to "X" for 1 to 10, "0" for 0 and plain digits above 10.
#include <cstddef>
#include <cstdint>

// Writes the numeral of n into the buffer (always terminated) and gives the buffer.
char* FormatRomanNumeral(char* buffer, size_t size, int32_t n);
