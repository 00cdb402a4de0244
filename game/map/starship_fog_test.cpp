#include <gtest/gtest.h>

#include "game/map/fog_test_maps.h"
#include "game/map/ship_test_fixture.h"
#include "game/map/starship_star_links.h"

namespace {

// The program's fog of war bound to a 24 × 24 fog layer over the fixture's game map.
class StarshipFogTest : public map_test::ShipFixture {
protected:
    StarshipFogTest() {
        fogMap_.SetSquarePixelSize(64, 64);
        fogMap_.SetSectorSize(12, 12);
        fogMap_.SetCellsPerSquare(3, 0xFFFFFFFF);
        fogMap_.SetDefaultCodes(OVFogOfWar::FogCode(), OVFogOfWar::FogCode());
        fogMap_.NewMap(24, 24);
        const uint32_t unexplored[2] = {0xFFFFFFFF, 0xFFFFFFFF};
        fogMap_.FillMap(unexplored, 0);
        FogOfWar().Init(&fogMap_, &map_);
    }
    ~StarshipFogTest() override {
        FogOfWar().Init(nullptr, nullptr);
        FogOfWar().Clear();
    }
    uint8_t Byte(int32_t x, int32_t y) const { return fog::FogByteGet(fogMap_.QuerySquare(x, y), 0); }

    OVTileMap fogMap_;
};

TEST_F(StarshipFogTest, AHumanShipsCircleMovesWithItAndLeavesWhereItWasAdded) {
    classStarship* ship = ShipAt(5, 5, 0);
    ship->UpdateSensorFog(0);
    EXPECT_EQ(Byte(5, 5), 1);
    EXPECT_EQ(ship->QuerySensorSquareX(), 5);
    // Moved two squares: the old circle is taken out, the new one put in.
    ship->PlaceAtSquare(7, 5);
    ship->UpdateSensorFog(0);
    EXPECT_EQ(Byte(7, 5), 1);
    EXPECT_EQ(Byte(4, 5), 0); // explored, no longer seen
    // Removed after a move that was not followed: the circle leaves from where it was added.
    ship->PlaceAtSquare(15, 15);
    ship->UpdateSensorFog(1);
    EXPECT_EQ(Byte(7, 5), 0);
    EXPECT_EQ(Byte(15, 15), 255);
    EXPECT_EQ(ship->QuerySensorSquareX(), -1);
    ship->UpdateSensorFog(1); // nothing left to remove
    EXPECT_EQ(Byte(7, 5), 0);
}

TEST_F(StarshipFogTest, ARangeThatGrewMeanwhileTakesOutOnlyTheCircleAdded) {
    // (12, 10) is seen by the neighbour only: outside the ship's circle of range 2, inside one of 4.
    classStarship* neighbour = ShipAt(13, 10, 0);
    neighbour->UpdateSensorFog(0);
    classStarship* ship = ShipAt(10, 10, 0);
    ship->UpdateSensorFog(0);
    ASSERT_EQ(Byte(12, 10), 1);
    SetAbility(classStarship::kAbilitySensors, 2); // range 2 -> 4 for both
    FogOfWar().RemoveShipSensor(ship);
    EXPECT_EQ(Byte(10, 10), 0);
    EXPECT_EQ(Byte(11, 10), 0);
    EXPECT_EQ(Byte(12, 10), 1); // still seen by the neighbour
}

TEST_F(StarshipFogTest, AShipTakenFromThePlayerTakesItsCircleAlong) {
    classStarship* ship = ShipAt(5, 5, 0);
    ship->UpdateSensorFog(0);
    ship->ChangeOwner(3);
    EXPECT_EQ(Byte(5, 5), 0);
    ship->ChangeOwner(0);
    EXPECT_EQ(Byte(5, 5), 1);
    // Other owners add nothing.
    classStarship* other = ShipAt(20, 20, 3);
    other->UpdateSensorFog(0);
    EXPECT_EQ(Byte(20, 20), 255);
}

// A ship going down with its star (taken off the map at once) leaves no circle in the fog.
TEST_F(StarshipFogTest, AShipKilledWithItsStarTakesItsCircleAlong) {
    StarshipStarLinks links;
    links.SetGameMap(&map_);
    classStarship* ship = ShipAt(5, 5, 0);
    ship->UpdateSensorFog(0);
    ASSERT_EQ(Byte(5, 5), 1);
    links.Kill(ship);
    EXPECT_EQ(Byte(5, 5), 0);
    EXPECT_EQ(ship->QuerySensorSquareX(), -1);
}

} // namespace
