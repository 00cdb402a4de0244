// The galaxy map's objects drawn by code: the names they answer to, and that every order icon has
// a sign of its own on the same disc.
#include "tools/sprite/drawn_map_objects.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tools/sprite/drawn_pictures.h"

namespace sprite_tool {
namespace {

TEST(DrawnMapObjects, NamesThatDrawAndNamesThatDoNot) {
    Picture p;
    for (const char* good : {"mapstar:1:0", "mapstar:7:3", "anomaly:0", "anomaly:9", "bracket:3", "cursor:0",
                             "explosion:7", "order:0", "order:10"})
        EXPECT_TRUE(DrawPicture(good, &p)) << good;
    for (const char* bad : {"mapstar:0:0", "mapstar:8:0", "mapstar:1:4", "anomaly:10", "bracket:4", "explosion:8",
                            "order:11", "order:", "order:x", "order:1:2"})
        EXPECT_FALSE(DrawMapObjectPicture(bad, &p)) << bad;
}

TEST(DrawnMapObjects, EveryOrderIconHasItsOwnSign) {
    std::set<std::vector<uint32_t>> seen;
    for (int kind = 0; kind <= 10; ++kind) {
        Picture p;
        ASSERT_TRUE(DrawMapObjectPicture("order:" + std::to_string(kind), &p));
        EXPECT_EQ(p.width, 32);
        EXPECT_EQ(p.height, 32);
        EXPECT_EQ(p.hotX, 16);
        // The disc is opaque in the middle and the corners stay clear.
        EXPECT_GT(p.mask[p.Index(16, 16)], 200) << kind;
        EXPECT_EQ(p.mask[p.Index(0, 0)], 0) << kind;
        EXPECT_TRUE(seen.insert(p.colors).second) << "order " << kind << " looks like another";
    }
}

} // namespace
} // namespace sprite_tool
