/*
 * Creates ships through the map list and checks their serial, values, colour, name, model and
 * layer, then the ways creation can fail. The fixture links a fog and a game layer into one list
 * and adds a type with known numbers, so the expected values can be worked out by hand. The
 * ability codes are tested on their own, without a galaxy.
 */
#include "game/map/ship_creation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/tile_map.h"
#include "game/map/ship_test_fixture.h"
#include "game/rules/type_database.h"
#include "tests/support/scoped_log.h"

namespace {

// Two layers as the galaxy has them, with a "Scout" type of the galaxy's rules whose model is
// "Probe" (in the test models with the prefix 35 only).
class ShipCreationTest : public map_test::ShipFixture {
protected:
    ShipCreationTest() {
        fog_.SetName("FOWLayer");
        map_.SetName("GameLayer");
        map_.AddToList(&layers_);
        fog_.AddToList(&layers_);
        // Done after both additions, when layers_ holds the head of the finished list.
        map_.SetMapList(layers_);
        fog_.SetMapList(layers_);
        scout_ = dynamic_cast<classShipType*>(galaxy_->QueryTypes().AddShipType("Scout"));
        std::strcpy(scout_->name, "Scout");
        std::strcpy(scout_->model, "Probe");
        // Base values that the tests compare with: 10 hit points and speed 2 before any ability.
        scout_->hitPoints = 10;
        scout_->speed = 2;
        models_.Manager().AddModels(new Model2D("35Probe"));
    }
    // fog_ is destroyed before map_, which belongs to the base class, so both leave the list while
    // both still exist. The game layer is cleared first, while the fog layer holding the ships'
    // markers is still there.
    ~ShipCreationTest() override {
        map_.FillMap(nullptr, 0);
        map_.RemoveFromList(&layers_);
        fog_.RemoveFromList(&layers_);
    }

    OVTileMap fog_;
    TileMap* layers_ = nullptr;
    classShipType* scout_ = nullptr;
};

TEST_F(ShipCreationTest, AShipOfAnExistingCivilizationIsFilledUpAndNamed) {
    SetAbility(classStarship::kAbilityHitPoints, 50);
    SetAbility(classStarship::kAbilitySpeed, 20);
    // Asking for a serial also uses it up, so the ship gets the one after.
    const int32_t serial = galaxy_->QueryNextShipSerial() + 1;
    classStarship* ship = CreateShip(layers_, "Scout", 3);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->QueryIndex(), serial);
    EXPECT_EQ(ship->QueryOwnerMap(), &map_);
    // The ability of 50 lifts 10 hit points to 15, and the speed ability of 20 lifts 2 moves to 4.
    EXPECT_EQ(ship->QueryHitPoints(), 15);
    EXPECT_EQ(ship->QueryMovesLeft(), 4);
    EXPECT_EQ(ship->QueryColour(), civ_->QueryColour(1));
    EXPECT_FALSE(ship->IsActive());
    // "3Probe" does not exist: the generic owner's model is taken.
    EXPECT_STREQ(ship->QueryModelName(), "35Probe");
    const std::string name = ship->QueryName();
    EXPECT_EQ(name.rfind("Scout ", 0), 0u);
    // "Scout " is six characters long, so the number starts at index 6.
    EXPECT_LT(std::stoi(name.substr(6)), 1000);
    // Its destination marker lives on the fog layer.
    EXPECT_EQ(ship->QueryDestinationMarker()->QueryOwnerMap(), &fog_);
}

TEST_F(ShipCreationTest, AShipWithoutACivilizationKeepsItsTypesValuesInTheUnownedColour) {
    // The galaxy here has no civilization 0, so the ship counts as unowned, yet owner 0 still gets
    // the "USS" name.
    classStarship* ship = CreateShip(layers_, "Scout", 0);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->QueryColour(), classStarship::kUnownedColour);
    EXPECT_EQ(ship->QueryHitPoints(), 10);
    EXPECT_EQ(ship->QueryMovesLeft(), 2);
    EXPECT_EQ(std::string(ship->QueryName()).rfind("USS Scout ", 0), 0u);
}

TEST_F(ShipCreationTest, FailuresGiveNullAndKeepTheSerialUsed) {
    const int32_t before = galaxy_->QueryNextShipSerial();
    EXPECT_EQ(CreateShip(layers_, "Battleship", 3), nullptr);
    EXPECT_EQ(CreateShip(fog_.QueryNext() ? fog_.QueryNext() : &fog_, "Scout", 3), nullptr); // no game layer
    // A failed creation leaves neither a ship on the game layer nor a marker on the fog layer.
    EXPECT_EQ(map_.QueryFirstShip(), nullptr);
    EXPECT_EQ(fog_.QueryFirstPlainObject(), nullptr);
    // The unknown type used one serial and this query takes the next, which makes two; the call
    // without a game layer used none.
    EXPECT_EQ(galaxy_->QueryNextShipSerial(), before + 2);
}

TEST_F(ShipCreationTest, AShipWhoseModelsAreMissingIsMadeWithoutAPicture) {
    testing_support::ScopedLog log;
    std::strcpy(scout_->model, "Nothing");
    classStarship* ship = CreateShip(layers_, "Scout", 3);
    ASSERT_NE(ship, nullptr);
    // The log names the owner's own model, not the generic "35Nothing" tried after it.
    EXPECT_TRUE(log.Contains("Unable to find ship model named 3Nothing"));
    EXPECT_EQ(ship->QuerySprite(0), nullptr);
    EXPECT_EQ(map_.QueryFirstShip(), ship);
    // No ability is set in this test, so the full hit points are the type's own 10.
    EXPECT_EQ(ship->QueryHitPoints(), 10);
    EXPECT_EQ(ship->QueryColour(), civ_->QueryColour(1));
    EXPECT_EQ(std::string(ship->QueryName()).rfind("Scout ", 0), 0u);
}

TEST(StarbaseAbilityTest, NamesGiveTheirCodesAndAnythingElseZero) {
    // Checks the first, a middle and the last entry, which pins the order of the table.
    EXPECT_EQ(QueryStarbaseAbility("StarbaseDefense"), 1);
    EXPECT_EQ(QueryStarbaseAbility("TerrorStar"), 9);
    EXPECT_EQ(QueryStarbaseAbility("SlowEnemies"), 12);
    EXPECT_EQ(QueryStarbaseAbility("slowenemies"), 0);
    EXPECT_EQ(QueryStarbaseAbility(""), 0);
    EXPECT_EQ(QueryStarbaseAbility(nullptr), 0);
}

} // namespace
