#pragma once
// The hash that keys library entries, book tags, rule defines, script labels and tile-map lists:
// h = (h * 32 + signed byte) mod 33554393 over the name.
#include <cstdint>

inline constexpr int32_t kNameHashModulus = 33554393;

inline uint32_t NameHash(const char* name) {
    int32_t h = 0;
    if (name) {
        for (const char* p = name; *p; ++p)
            h = (h * 32 + static_cast<int32_t>(static_cast<signed char>(*p))) % kNameHashModulus;
    }
    return static_cast<uint32_t>(h);
}
