#pragma once
// The hash that keys library entries, book tags, rule defines, script labels and tile-map lists:
// h = (h * 32 + signed byte) mod 33554393 over the name, the sum taken in unsigned 32-bit
// arithmetic, so a byte of 0x80 and above that drives it below 0 wraps modulo 2^32.
#include <cstdint>

inline constexpr uint32_t kNameHashModulus = 33554393;

inline uint32_t NameHash(const char* name) {
    uint32_t h = 0;
    if (name) {
        for (const char* p = name; *p; ++p)
            h = (h * 32 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)))) % kNameHashModulus;
    }
    return h;
}
