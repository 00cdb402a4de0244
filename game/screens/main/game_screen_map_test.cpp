// The game screen's orders from the map: a right click while the ship list shows launches the
// ship of its current row from orbit and gives it the order; an order beyond one turn's moves is
// walked a turn's leg at a time; a click on a star shows its system.
#include "game/ai/turn_sequence.h"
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

// A right click far away plots the leg of this turn's moves; the ship walks it at once and keeps
// its marker for the legs of the next turns. (A headless run that looked at the ship after its
// move saw the marker without the rest of the way for this reason.)
TEST_F(SectorMapTest, AnOrderBeyondOneTurnsMovesIsWalkedALegAtATime) {
    classStarship* scout = nullptr;
    for (classStarship* ship = game_->QueryFirstShip(); ship && !scout; ship = ship->QueryNext())
        if (ship->QueryOwner() == 0 && ship->QueryMovesLeft() == 3)
            scout = ship;
    ASSERT_NE(scout, nullptr) << "the new game gives the player a survey ship";
    const int32_t startX = scout->QueryTileX(), startY = scout->QueryTileY();
    map_->ScrollTo(int32_t(scout->QueryX()), int32_t(scout->QueryY()));
    screen_->SelectShip(scout, 0);
    const struct {
        int32_t squares, path;
    } kOrders[] = {{4, 4}, {7, 3}};
    for (const auto& order : kOrders) {
        screen_->SelectShip(scout, 0);
        map_->RightClickAt((startX + order.squares) * 64 + 32, startY * 64 + 32);
        EXPECT_EQ(scout->CountPathSteps(), order.path) << order.squares;
        EXPECT_EQ(scout->QueryMarkerX(), startX + order.squares) << order.squares;
    }
    for (int frame = 0; frame < 400 && scout->QueryMovesLeft() > 0; ++frame)
        MoveTurnShipsInFrame(*galaxy_, 0.02f);
    EXPECT_EQ(scout->QueryTileX(), startX + 3);
    EXPECT_EQ(scout->QueryMovesLeft(), 0);
    EXPECT_TRUE(scout->HasDestination());
    EXPECT_EQ(scout->QueryMarkerX(), startX + 7);
}

// A stand-in for the star-system window that notes the object selected on the game screen when
// it is shown (the real window shows that star; the whole-program troop test clicks a star so).
OVObject* g_selectedWhenShown = nullptr;

class StarSystemStandIn : public MWin {
public:
    using MWin::MWin;
    void Show() override {
        if (classGameScreen* screen = QueryGameScreen())
            g_selectedWhenShown = screen->QuerySelectedObject();
        MWin::Show();
    }
};

MWin* MakeStarSystemStandIn(MWin* parent, SpriteManager*, uint16_t, MemManager*, uint16_t id, const int16_t*,
                            MWinFieldDef*, int16_t*) {
    auto* window = new StarSystemStandIn(parent);
    window->SetID(id);
    return window;
}

class StarClickTest : public SectorMapTest {
protected:
    void SetUp() override {
        ProvideGameWindowType(kTypeSysPlanetSelect, MakeStarSystemStandIn);
        SectorMapTest::SetUp();
    }
    void TearDown() override {
        SectorMapTest::TearDown();
        ProvideGameWindowType(kTypeSysPlanetSelect, nullptr);
        g_selectedWhenShown = nullptr;
    }
};

// The side frame shows the mini map; a click on a star brings up the star-system window, which
// finds the star already selected.
TEST_F(StarClickTest, AClickOnAStarShowsItsSystemWithTheStarSelected) {
    classStar* home = galaxy_->QueryStar(0);
    ASSERT_NE(home, nullptr);
    screen_->SetFrameMode(M::kFrameContext);
    ASSERT_EQ(screen_->QueryModes().context, M::kContextMiniMap);
    g_selectedWhenShown = nullptr;
    screen_->ClickStar(home);
    EXPECT_EQ(screen_->QueryModes().context, M::kContextStarSystem);
    EXPECT_EQ(screen_->QuerySelectedObject(), home);
    EXPECT_EQ(g_selectedWhenShown, home);
}

} // namespace
