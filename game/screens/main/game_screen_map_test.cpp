// The game screen's orders from the map: a right click while the ship list shows launches the
// ship of its current row from orbit and gives it the order.
#include "game/screens/main/map_screen_test_fixture.h"

namespace {

using map_screen_test::SectorMapTest;
using M = GameScreenMode;

classStarship* g_listChoice = nullptr;

class LaunchFromOrbitTest : public SectorMapTest {
protected:
    void SetUp() override {
        SectorMapTest::SetUp();
        SetShipListChoice([] { return g_listChoice; });
    }
    void TearDown() override {
        SetShipListChoice(nullptr);
        g_listChoice = nullptr;
        SectorMapTest::TearDown();
    }
};

TEST_F(LaunchFromOrbitTest, ARightClickWithTheShipListShowingLaunchesItsShipFromOrbit) {
    classStar* home = galaxy_->QueryStar(0);
    ASSERT_NE(home, nullptr);
    classStarship* orbiting = AddShip(0, home->QueryTileX(), home->QueryTileY());
    ASSERT_EQ(home->EnterOrbit(orbiting), 0);
    ASSERT_TRUE(orbiting->IsInOrbit());
    orbiting->SetMovesLeft(3);
    g_listChoice = orbiting;
    const int32_t goalX = (home->QueryTileX() + 3) * 64 + 32, goalY = home->QueryTileY() * 64 + 32;

    // With the context panel showing, the list's choice stays in orbit.
    screen_->SetFrameMode(M::kFrameContext);
    map_->RightClickAt(goalX, goalY);
    EXPECT_TRUE(orbiting->IsInOrbit());
    EXPECT_NE(screen_->QuerySelectedShip(), orbiting);

    // With the ship list showing it leaves the orbit, becomes the selected ship and takes the order.
    screen_->SetFrameMode(M::kFrameShipList);
    map_->RightClickAt(goalX, goalY);
    EXPECT_FALSE(orbiting->IsInOrbit());
    EXPECT_EQ(screen_->QuerySelectedShip(), orbiting);
    EXPECT_TRUE(orbiting->HasDestination());
    EXPECT_EQ(orbiting->QueryMarkerX(), goalX / 64);
    EXPECT_GT(orbiting->CountPathSteps(), 0);
    for (int32_t slot = 0; slot < 16; ++slot)
        EXPECT_NE(home->QueryOrbitingShip(slot), orbiting) << slot;
}

} // namespace
