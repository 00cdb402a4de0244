#include "engine/sprites/sprite_painters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Literal runs of palette indices on a 16-bit canvas, across the lengths where the painter changes
// method (pairs, vector lookups with a masked last round), with and without the pair table; the
// pixels either side of the run stay untouched.
TEST(IndexTo16Painter, LiteralRunsOfEveryLengthMatchTheTable) {
    std::vector<uint16_t> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint16_t>(i * 257 ^ 0x5A3C);
    std::vector<uint32_t> pairs(65536);
    for (uint32_t high = 0; high < 256; ++high)
        for (uint32_t low = 0; low < 256; ++low)
            pairs[high << 8 | low] = uint32_t(table[low]) | uint32_t(table[high]) << 16;
    std::vector<uint8_t> indices(200);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i * 37 + 11);
    const uint32_t* const pairTables[] = {nullptr, pairs.data()};
    for (const uint32_t* pairTable : pairTables) {
        for (uint32_t n : {1u, 2u, 7u, 16u, 31u, 47u, 48u, 63u, 64u, 65u, 127u, 200u}) {
            sprite_paint::IndexTo16 painter;
            painter.table = table.data();
            painter.pairs = pairTable;
            std::vector<uint16_t> row(n + 4, 0xBEEF);
            painter.Literal<1>(reinterpret_cast<uint8_t*>(row.data()), 2, n, indices.data());
            EXPECT_EQ(row[0], 0xBEEF) << n;
            EXPECT_EQ(row[1], 0xBEEF) << n;
            EXPECT_EQ(row[n + 2], 0xBEEF) << n;
            EXPECT_EQ(row[n + 3], 0xBEEF) << n;
            for (uint32_t i = 0; i < n; ++i)
                ASSERT_EQ(row[2 + i], table[indices[i]]) << "run " << n << " pixel " << i;
        }
    }
}

} // namespace
