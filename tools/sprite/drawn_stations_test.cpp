// The starbases and resources drawn by code: the names they answer to, and that larger bases
// really are larger.
#include "tools/sprite/drawn_stations.h"

#include <gtest/gtest.h>

#include "tools/sprite/drawn_pictures.h"

namespace sprite_tool {
namespace {

// Counts the pixels with a nonzero mask, the measure of size in the tests below.
int Painted(const Picture& p) {
    int count = 0;
    for (uint8_t m : p.mask)
        count += m ? 1 : 0;
    return count;
}

// Good names go through the general DrawPicture, so they also show that it reaches the station
// pictures. Bad ones are put to DrawStationPicture itself: numbers just outside the range or of
// two digits, short or non-hex colours, missing fields and an unknown suffix.
TEST(DrawnStations, NamesThatDrawAndNamesThatDoNot) {
    Picture p;
    for (const char* good : {"ecobase:1:2020FF", "ecobase:4:ED5813", "ecobase:2:2020FF:icon", "battlebase:1",
                             "battlebase:4", "resource:1", "resource:5:small"})
        EXPECT_TRUE(DrawPicture(good, &p)) << good;
    for (const char* bad : {"ecobase:0:2020FF", "ecobase:5:2020FF", "ecobase:2:20FF", "ecobase:2:GG20FF", "ecobase:2",
                            "battlebase:5", "battlebase:", "resource:6", "resource:0", "resource:2:large",
                            "resource:12"})
        EXPECT_FALSE(DrawStationPicture(bad, &p)) << bad;
}

TEST(DrawnStations, LargerBasesPaintMore) {
    Picture small, large;
    for (const char* kind : {"ecobase:%d:20FF20", "battlebase:%d"}) {
        char a[32], b[32];
        // `kind` is itself the format, with one %d for the size or level; the longest result,
        // "ecobase:4:20FF20", takes 17 of the 32 bytes with its terminator.
        std::snprintf(a, sizeof a, kind, 1);
        std::snprintf(b, sizeof b, kind, 4);
        ASSERT_TRUE(DrawStationPicture(a, &small));
        ASSERT_TRUE(DrawStationPicture(b, &large));
        EXPECT_GT(Painted(large), Painted(small)) << kind;
        EXPECT_EQ(small.hotX, small.width / 2);
    }
    ASSERT_TRUE(DrawStationPicture("resource:3", &large));
    ASSERT_TRUE(DrawStationPicture("resource:3:small", &small));
    EXPECT_GT(Painted(large), Painted(small));
    EXPECT_GT(Painted(small), 0);
    // The base's icon is 24 pixels square, its ring within.
    ASSERT_TRUE(DrawStationPicture("ecobase:4:2020FF:icon", &small));
    EXPECT_EQ(small.width, 24);
    EXPECT_EQ(small.height, 24);
    // The integer division gives 115, so at least 116 of the icon's 576 pixels must be painted.
    EXPECT_GT(Painted(small), 24 * 24 / 5);
}

} // namespace
} // namespace sprite_tool
