#include "engine/core/name_hash.h"

#include <gtest/gtest.h>

TEST(NameHash, SumsBytesAboveTheAsciiRangeUnsigned) {
    struct Case {
        const char* name;
        uint32_t hash;
    } cases[] = {
        {"", 0},
        {"A", 65},
        {"AB", 65 * 32 + 66},
        {"\xFF", 4991}, // -1 wraps to 2^32 - 1 before the remainder
        {"\xE9", 4969}, // -23 likewise
        {"\x80", 4294967168u % 33554393u},
        {"A\xFF", (65u * 32u - 1u) % 33554393u}, // a running sum that stays positive
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameHash(c.name), c.hash) << c.name;
    // A name that starts below 0 goes on from the wrapped value.
    EXPECT_EQ(NameHash("\xFF"
                       "A"),
              (4991u * 32u + 65u) % 33554393u);
    EXPECT_EQ(NameHash(nullptr), 0u);
}
