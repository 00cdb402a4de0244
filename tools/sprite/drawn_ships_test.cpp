// The ships and the battle art drawn by code: the names they answer to, and that each facing
// really points where the map's facings point.
#include "tools/sprite/drawn_ships.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/sprite/drawn_battle.h"
#include "tools/sprite/drawn_pictures.h"

namespace sprite_tool {
namespace {

// The centre of the painted pixels, relative to the hot spot.
struct Centroid {
    double x = 0, y = 0;
    int count = 0;
};
Centroid PaintedCentre(const Picture& p) {
    Centroid c;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.mask[p.Index(x, y)]) {
                c.x += x - p.hotX;
                c.y += y - p.hotY;
                ++c.count;
            }
    if (c.count) {
        c.x /= c.count;
        c.y /= c.count;
    }
    return c;
}

TEST(DrawnShips, NamesThatDrawAndNamesThatDoNot) {
    Picture p;
    for (const char* good :
         {"ship:scout:2020FF:0", "ship:starbase:FF2020:7", "ship:spaceshark:00FF13:3", "ship:scout:2020FF:icon",
          "weapon:Phasor:0:0", "weapon:Bite:7:5", "damage:1:0", "damage:3:3"}) {
        EXPECT_TRUE(DrawPicture(good, &p)) << good;
        EXPECT_GT(PaintedCentre(p).count, 0) << good;
    }
    for (const char* bad :
         {"ship:scout:2020FF:8", "ship:scout:2020FF:icons", "ship:yacht:2020FF:0", "ship:scout:20FF:0",
          "ship:scout:GG20FF:0", "ship:scout", "weapon:Laser:0:0", "weapon:Phasor:0:6", "weapon:Phasor:8:0",
          "damage:0:0", "damage:4:0", "damage:1:4", "damage:1:x", "ship:scout:2020FF:0:huge"})
        EXPECT_FALSE(DrawPicture(bad, &p)) << bad;
}

TEST(DrawnShips, TheBigPictureIsTheSameSizeForEveryHull) {
    Picture scout, battleship;
    ASSERT_TRUE(DrawShipPicture("ship:scout:2020FF:3:big", &scout));
    ASSERT_TRUE(DrawShipPicture("ship:battleship:2020FF:3:big", &battleship));
    EXPECT_EQ(scout.width, kBigShipLength + 8);
    EXPECT_EQ(battleship.width, scout.width);
    // A large share of the frame is hull.
    EXPECT_GT(PaintedCentre(scout).count, scout.width * scout.height / 20);
}

// The icons of the lists and the stacked-ship slots: 24 pixels square whatever the hull, nose up.
TEST(DrawnShips, IconsAreOneSizeAndPointUp) {
    for (const char* hull : {"scout", "overlord", "spaceshark"}) {
        Picture icon;
        ASSERT_TRUE(DrawShipPicture(std::string("ship:") + hull + ":2020FF:icon", &icon)) << hull;
        EXPECT_EQ(icon.width, kIconSize) << hull;
        EXPECT_EQ(icon.height, kIconSize) << hull;
        EXPECT_GT(PaintedCentre(icon).count, kIconSize * kIconSize / 10) << hull;
    }
    Picture icon, up;
    ASSERT_TRUE(DrawShipPicture("ship:frigate:2020FF:icon", &icon));
    ASSERT_TRUE(DrawShipPicture("ship:frigate:2020FF:4", &up));
    // The same silhouette as the map's facing 4, made smaller.
    EXPECT_LT(icon.width, up.width);
    EXPECT_NEAR(PaintedCentre(icon).y * up.width / icon.width, PaintedCentre(up).y, 2.0);
}

TEST(DrawnShips, OppositeFacingsAreTheSameShipTurnedHalfWay) {
    Picture down, up;
    ASSERT_TRUE(DrawShipPicture("ship:frigate:2020FF:0", &down));
    ASSERT_TRUE(DrawShipPicture("ship:frigate:2020FF:4", &up));
    ASSERT_EQ(down.width, up.width);
    int differ = 0;
    for (int y = 0; y < down.height; ++y)
        for (int x = 0; x < down.width; ++x)
            differ += down.mask[down.Index(x, y)] != up.mask[up.Index(down.width - 1 - x, down.height - 1 - y)];
    // Only the lit edge and rounding may tell them apart.
    EXPECT_LT(differ, down.width);
    // The canopy sits near the nose: facing 0 points down the screen.
    double canopyY = 0;
    int canopy = 0;
    for (int y = 0; y < down.height; ++y)
        for (int x = 0; x < down.width; ++x) {
            const uint32_t c = down.colors[down.Index(x, y)];
            if (down.mask[down.Index(x, y)] && (c & 0xFF) > 150 && ((c >> 8) & 0xFF) > 180 && (c >> 16) > 200) {
                canopyY += y - down.hotY;
                ++canopy;
            }
        }
    ASSERT_GT(canopy, 0);
    EXPECT_GT(canopyY / canopy, 5.0);
}

TEST(DrawnShips, AShotGoesTowardTheNeighbourInItsFacing) {
    struct Case {
        int facing;
        double dx, dy;
    };
    // Facing 0 is south, each next one 45 degrees clockwise on the screen.
    for (const Case c : {Case{0, 0, 1}, Case{1, -1, 1}, Case{2, -1, 0}, Case{4, 0, -1}, Case{6, 1, 0}, Case{7, 1, 1}}) {
        for (const std::string& weapon : DrawnWeaponNames()) {
            Picture p;
            ASSERT_TRUE(DrawBattlePicture("weapon:" + weapon + ":" + std::to_string(c.facing) + ":4", &p));
            const Centroid centre = PaintedCentre(p);
            EXPECT_GT(centre.x * c.dx + centre.y * c.dy, 20.0) << weapon << " " << c.facing;
        }
    }
}

} // namespace
} // namespace sprite_tool
