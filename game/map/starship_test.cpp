#include "game/map/starship.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/empire/civilization.h"
#include "game/empire/test_galaxy.h"
#include "game/map/map_test_models.h"
#include "game/map/ov_tile_map.h"
#include "game/rules/ship_type.h"

namespace {

using map_test::ModelFixture;
using testing_support::TestGalaxy;

// A galaxy with civilization 3 whose abilities a test sets, a 2 × 2-sector map and a ship type.
class StarshipTest : public ::testing::Test {
protected:
    StarshipTest() {
        civ_ = galaxy_->CreatePlainCivilization("Tester", 3, "");
        map_.SetSquarePixelSize(64, 64);
        map_.SetSectorSize(12, 12);
        map_.NewMap(24, 24);
        type_.id = 7;
        std::strcpy(type_.recordName, "Cruiser");
        std::strcpy(type_.name, "Light Cruiser");
        std::strcpy(type_.model, "Probe");
        type_.hitPoints = 20;
        type_.speed = 4;
        type_.sensorRange = 2;
        type_.attack = 10;
        type_.defense = 6;
    }
    ~StarshipTest() override { SetRaceShipTraits(3, RaceShipTraits{}); }

    void SetAbility(int32_t ability, int32_t value) {
        civ_->SetBaseAbility(ability, value);
        civ_->RecalcAbility(ability);
    }
    classStarship* NewShip(int32_t owner = 3) {
        classStarship* ship = map_.CreateShipObject("Probe");
        ship->CreateFromType(&type_, owner);
        return ship;
    }

    ModelFixture models_;
    TestGalaxy galaxy_;
    classCivilization* civ_ = nullptr;
    OVTileMap map_;
    classShipType type_;
};

TEST_F(StarshipTest, ANewShipHasTheDocumentedDefaults) {
    classStarship ship;
    EXPECT_EQ(ship.QueryKind(), map_kind::kShip);
    EXPECT_EQ(ship.QueryOwner(), -1);
    EXPECT_EQ(ship.QueryTypeID(), -1);
    EXPECT_EQ(ship.QueryFleet(), -1);
    EXPECT_EQ(ship.QueryTradeRoute(), -1);
    EXPECT_EQ(ship.QueryAIMission(), -1);
    EXPECT_EQ(ship.QueryStarbaseRole(), -1);
    EXPECT_EQ(ship.QuerySensorSquareX(), -1);
    EXPECT_EQ(ship.QueryRadiusSquared(), 961.0f);
    EXPECT_FALSE(ship.IsInOrbit());
}

TEST_F(StarshipTest, CreatedFromATypeTheShipIsInactiveWithTheTypesValues) {
    classStarship* ship = NewShip();
    EXPECT_EQ(ship->QueryTypeID(), 7);
    EXPECT_EQ(ship->QueryHitPoints(), 20);
    EXPECT_EQ(ship->QueryMovesLeft(), 4);
    EXPECT_FALSE(ship->IsActive());
    EXPECT_STREQ(ship->QueryClassName(), "Light Cruiser");
    EXPECT_STREQ(ship->QueryTypeName(), "Cruiser");
    EXPECT_EQ(map_.FindShip(ship->QuerySerial()), ship);
}

TEST_F(StarshipTest, TheMarkerIsNamedOnlyThroughSetName) {
    classStarship* ship = NewShip();
    ASSERT_NE(ship->QueryDestinationMarker(), nullptr);
    EXPECT_STREQ(ship->QueryDestinationMarker()->QueryName(), "");
    ship->SetName("Valiant");
    EXPECT_STREQ(ship->QueryDestinationMarker()->QueryName(), "Valiant Destination");
    ship->SetName("");
    EXPECT_STREQ(ship->QueryName(), "Valiant");
    EXPECT_STREQ(ship->QueryDestinationMarker()->QueryName(), "Valiant Destination");
    // The marker is parked off the map until the ship has a destination.
    EXPECT_FALSE(ship->QueryDestinationMarker()->IsActive());
    EXPECT_EQ(ship->QueryDestinationMarker()->QueryX(), -1.0f);
}

TEST_F(StarshipTest, DerivedValuesFollowTheOwnersAbilities) {
    struct Case {
        int32_t hitPointAbility, speedAbility, sensorAbility, speedPercent, bonusSpeed;
        int32_t maxHitPoints, speed, sensorRange;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 20, 4, 2},   {50, 0, 0, 0, 0, 30, 4, 2}, {-100, 0, 0, 0, 0, 1, 4, 2}, // never below 1
        {0, 25, 0, 0, 0, 20, 6, 2},  // a tenth of the speed ability
        {0, 0, 3, 0, 0, 20, 4, 5},   // sensor bonus in squares
        {0, 0, 0, 50, 2, 20, 9, 2},  // (4 + 2) + 6 * 50%
        {0, 0, 0, 0, -4, 20, 1, 2},  // a sum of exactly 0 becomes 1
        {0, 0, 0, 0, -6, 20, -2, 2}, // a negative sum stays negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPointAbility << " " << c.speedAbility << " " << c.bonusSpeed);
        SetAbility(classStarship::kAbilityHitPoints, c.hitPointAbility);
        SetAbility(classStarship::kAbilitySpeed, c.speedAbility);
        SetAbility(classStarship::kAbilitySensors, c.sensorAbility);
        SetRaceShipTraits(3, RaceShipTraits{c.speedPercent, 0});
        classStarship* ship = NewShip();
        ship->SetBonusSpeed(c.bonusSpeed);
        EXPECT_EQ(ship->QueryMaxHitPoints(), c.maxHitPoints);
        EXPECT_EQ(ship->QuerySpeed(), c.speed);
        EXPECT_EQ(ship->QuerySensorRange(), c.sensorRange);
    }
}

TEST_F(StarshipTest, GalaxyEventsSpeedUpDrivesAndWidenSensors) {
    classStarship* ship = NewShip();
    galaxy_->SetGameSetting(classStarship::kUltraDriveSetting, 1);
    galaxy_->SetGameSetting(classStarship::kHyperSensorSetting, 1);
    EXPECT_EQ(ship->QuerySpeed(), 6);
    EXPECT_EQ(ship->QuerySensorRange(), 6);
}

TEST_F(StarshipTest, MaxHitPointsCutTheCurrentHitPointsAndIgnoreAMissingOwner) {
    classStarship* ship = NewShip(20);
    ship->SetHitPoints(99);
    EXPECT_EQ(ship->QueryMaxHitPoints(), 20);
    EXPECT_EQ(ship->QueryHitPoints(), 20);
}

TEST_F(StarshipTest, ALoneShipsTurnMovesAreNeverNegative) {
    classStarship* ship = NewShip();
    ship->SetBonusSpeed(-6);
    EXPECT_EQ(ship->QueryTurnMoves(), 0);
    ship->SetBonusSpeed(0);
    EXPECT_EQ(ship->QueryTurnMoves(), 4);
    EXPECT_EQ(ship->QuerySpeedAboveFleet(), 0);
}

TEST_F(StarshipTest, AModelWithAHighlightVariantFillsTwoPairedSlots) {
    models_.Manager().AddModels(new Model2D("ProbeHL"));
    classStarship ship;
    EXPECT_EQ(ship.SetModel("Other", 0), 0);
    EXPECT_FALSE(ship.QueryPairedSprite(0));
    EXPECT_EQ(ship.QuerySprite(1), nullptr);
    EXPECT_EQ(ship.SetModel("Probe", 0), 0);
    EXPECT_TRUE(ship.QueryPairedSprite(0));
    EXPECT_STREQ(ship.QuerySprite(0)->QueryModelName(), "ProbeHL");
    EXPECT_STREQ(ship.QuerySprite(1)->QueryModelName(), "Probe");
    EXPECT_STREQ(ship.QueryModelName(), "Probe");
    // Back to a model without a variant: the pair is undone.
    EXPECT_EQ(ship.SetModel("Other", 0), 0);
    EXPECT_FALSE(ship.QueryPairedSprite(0));
    EXPECT_EQ(ship.QuerySprite(1), nullptr);
    EXPECT_EQ(ship.SetModel("Missing", 0), 1);
}

} // namespace
