#pragma once
// Palette indices to 16-bit pixels through a table of 256, 32 at a time with the table held in
// vector registers, on processors that have the instructions (checked once at run time; the
// build assumes only the base instruction set).
#include <cstdint>

namespace index_convert {

// Converts all n indices of src into dst and returns 1, or returns 0 (nothing written) when the
// processor lacks the instructions.
int Convert16(uint8_t* dst, const uint8_t* src, uint32_t n, const uint16_t* table);

} // namespace index_convert
