/*
 * Tests a starship's state away from combat and movement: its defaults, the values derived from
 * type and owner, its models, the start of a turn, a change of owner and the purge of wrecks. The
 * fixture supplies the map, galaxy, owner and ship type, and is built anew for each test. Within
 * one test its settings last, so loops over several cases set every ability they rely on before
 * asking the ship.
 */
#include "game/map/starship.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/empire/event_words.h"
#include "game/map/ship_test_fixture.h"

namespace {

using StarshipTest = map_test::ShipFixture;

// The value -1 stands for none in these fields, since 0 is a valid owner and a valid fleet.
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
    // 961 is 31 * 31; the radius is kept squared.
    EXPECT_EQ(ship.QueryRadiusSquared(), 961.0f);
    EXPECT_FALSE(ship.IsInOrbit());
}

TEST_F(StarshipTest, CreatedFromATypeTheShipIsInactiveWithTheTypesValues) {
    // The type's name is made to differ from "Cruiser", so the two name queries below cannot be
    // mixed up unnoticed.
    std::strcpy(type_->name, "Light Cruiser");
    classStarship* ship = NewShip();
    EXPECT_EQ(ship->QueryTypeID(), 7);
    EXPECT_EQ(ship->QueryHitPoints(), 20);
    EXPECT_EQ(ship->QueryMovesLeft(), 4);
    EXPECT_FALSE(ship->IsActive());
    EXPECT_STREQ(ship->QueryClassName(), "Light Cruiser");
    EXPECT_STREQ(ship->QueryTypeName(), "Cruiser");
    EXPECT_EQ(map_.FindShip(ship->QuerySerial()), ship);
}

// The marker starts without a name and takes one from the ship's SetName.
TEST_F(StarshipTest, TheMarkerIsNamedOnlyThroughSetName) {
    classStarship* ship = NewShip();
    ASSERT_NE(ship->QueryDestinationMarker(), nullptr);
    EXPECT_STREQ(ship->QueryDestinationMarker()->QueryName(), "");
    ship->SetName("Valiant");
    EXPECT_STREQ(ship->QueryDestinationMarker()->QueryName(), "Valiant Destination");
    // An empty name is ignored, by the ship and by its marker.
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
    // The type gives 20 hit points, speed 4 and sensor range 2, as the first row shows. Hit points
    // change by percent: 50 makes 20 + 10 = 30, and -100 would make 0 but stops at 1. A speed
    // ability of 25 adds 2, the tenth cut to a whole number.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 20, 4, 2},   {50, 0, 0, 0, 0, 30, 4, 2}, {-100, 0, 0, 0, 0, 1, 4, 2}, // never below 1
        {0, 25, 0, 0, 0, 20, 6, 2},  // a tenth of the speed ability
        {0, 0, 3, 0, 0, 20, 4, 5},   // sensor bonus in squares
        {0, 0, 0, 50, 2, 20, 9, 2},  // (4 + 2) + 6 * 50%
        {0, 0, 0, 0, -4, 20, 1, 2},  // a sum of exactly 0 becomes 1
        {0, 0, 0, 0, -6, 20, -2, 2}, // a negative sum stays negative
    };
    // Every round sets all three abilities and the race traits again, so nothing carries over from
    // the row before. The bonus speed belongs to the ship, and each round makes a new one.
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

// The events are switched on after the ship is made, so its values must be worked out when asked
// for. Without the events they would be 4 and 2.
TEST_F(StarshipTest, GalaxyEventsSpeedUpDrivesAndWidenSensors) {
    classStarship* ship = NewShip();
    galaxy_->SetGameSetting(kEventUltraDrive, 1);
    galaxy_->SetGameSetting(kEventHyperSensors, 1);
    EXPECT_EQ(ship->QuerySpeed(), 6);
    EXPECT_EQ(ship->QuerySensorRange(), 6);
}

TEST_F(StarshipTest, MaxHitPointsCutTheCurrentHitPointsAndIgnoreAMissingOwner) {
    classStarship* ship = NewShip(20);
    // 99 lies above the type's 20 and must read as 20 afterwards.
    ship->SetHitPoints(99);
    EXPECT_EQ(ship->QueryMaxHitPoints(), 20);
    EXPECT_EQ(ship->QueryHitPoints(), 20);
}

// A bonus of -6 brings the speed to 4 - 6 = -2, yet the moves for the turn stop at 0.
TEST_F(StarshipTest, ALoneShipsTurnMovesAreNeverNegative) {
    classStarship* ship = NewShip();
    ship->SetBonusSpeed(-6);
    EXPECT_EQ(ship->QueryTurnMoves(), 0);
    ship->SetBonusSpeed(0);
    EXPECT_EQ(ship->QueryTurnMoves(), 4);
    EXPECT_EQ(ship->QuerySpeedAboveFleet(), 0);
}

// A model with an "HL" twin takes two slots, the highlight in slot 0 and the plain model in slot
// 1, while the ship's model name stays the plain one. SetModel returns 0 on success and 1 for a
// model that does not exist.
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

namespace {

TEST_F(StarshipTest, TheTurnStartGrantsMovesRepairsAndClearsTheTurnsMarks) {
    classStarship* ship = ShipAt(2, 2);
    // The ship is put off the centre of its square on both axes; the turn start must bring it to 2
    // * 64 + 32 = 160.
    ship->SetPosition(2 * 64 + 10, 2 * 64 + 50, 0);
    ship->SetMovesLeft(0);
    ship->SetHitPoints(5);
    ship->SetPlayerOrder(1);
    ship->AddPursuer(4);
    ship->SetSelected(1);
    ship->SetMarked(1);
    ship->StartTurn(civ_);
    EXPECT_EQ(ship->QueryMovesLeft(), 4);
    EXPECT_EQ(ship->QueryX(), 2 * 64 + 32);
    EXPECT_EQ(ship->QueryY(), 2 * 64 + 32);
    // Repair depends on random draws, so only its bounds are checked: no loss, and no more than
    // the maximum of 20.
    EXPECT_GE(ship->QueryHitPoints(), 5);
    EXPECT_LE(ship->QueryHitPoints(), 20);
    EXPECT_EQ(ship->QueryPlayerOrder(), 0);
    EXPECT_EQ(ship->QueryPursuers(4), 0);
    EXPECT_FALSE(ship->IsSelected());
    EXPECT_FALSE(ship->IsMarked());
    // A wreck is left alone.
    ship->SetDestroyed(1, 0);
    ship->SetMovesLeft(0);
    ship->StartTurn(civ_);
    EXPECT_EQ(ship->QueryMovesLeft(), 0);
}

TEST_F(StarshipTest, ANegativeRepairAbilityRepairsLikeNone) {
    // Below 0 the ability would feed a draw modulo a negative number and a square root of one.
    for (int32_t ability : {-1, -2, -50}) {
        SetAbility(classStarship::kAbilityRepair, ability);
        classStarship* ship = ShipAt(1, 1);
        for (int turn = 0; turn < 20; ++turn) {
            // The hit points go back to 2 before every turn, so the upper bound stays 2 + 1 + 1 =
            // 4 and repairs do not add up. Twenty turns give the random draws a chance to stray.
            ship->SetHitPoints(2);
            ship->StartTurn(civ_);
            EXPECT_GE(ship->QueryHitPoints(), 2);
            EXPECT_LE(ship->QueryHitPoints(), 4); // at most 1 by chance and 1 by the small draw
        }
    }
}

TEST_F(StarshipTest, AKnockedOffTradeShipReturnsAtEveryThirdTurnStart) {
    classShipType* list = nullptr;
    classShipType* trade = classShipType::AddToList("Decoration", &list, nullptr);
    trade->speed = 2;
    classStarship* ship = ShipAt(1, 1, 3, trade);
    ASSERT_TRUE(ship->IsTradeShip());
    ship->SetResetCounter(1);
    // The qualified call runs the base class's version directly, whatever classStarship does in
    // its own.
    ship->OVObject::SetActive(0);
    // The counter rises by one each turn start, from 1 to 2 and then 3, where the ship becomes
    // active again.
    ship->StartTurn(civ_);
    EXPECT_EQ(ship->QueryResetCounter(), 2);
    EXPECT_FALSE(ship->IsActive());
    ship->StartTurn(civ_);
    EXPECT_EQ(ship->QueryResetCounter(), 3);
    EXPECT_TRUE(ship->IsActive());
    // The map is emptied before the list is deleted, because the ship on it still uses that type.
    // The reset of the special ids keeps this test's trade type from reaching later tests.
    map_.FillMap(nullptr, 0);
    delete list;
    classShipType::ResetSpecialIDs();
}

TEST_F(StarshipTest, TheListTurnStartTakesOneOwnerOrAllAndRecordsTheBestShip) {
    classStarship* own = ShipAt(1, 1);
    classStarship* other = ShipAt(2, 2, 4);
    own->SetName("Pride");
    own->SetMovesLeft(0);
    other->SetMovesLeft(0);
    // Only owner 3 is served, so the ship of owner 4 must still have 0 moves until the computer
    // players' turn start.
    map_.StartTurnForShips(3);
    EXPECT_EQ(own->QueryMovesLeft(), 4);
    EXPECT_EQ(other->QueryMovesLeft(), 0);
    map_.StartTurnForComputerShips();
    EXPECT_EQ(other->QueryMovesLeft(), 4);
    // 10 x 101% + 6 x 101% / 2.
    EXPECT_EQ(civ_->QueryRecords().mostPowerfulShipValue, 13);
    EXPECT_STREQ(civ_->QueryRecords().mostPowerfulShipName, "Pride");
}

TEST_F(StarshipTest, AChangeOfOwnerDropsFleetRouteOrdersAndDestination) {
    // Only the generic owner's model is added, which forces the fallback when the new owner's own
    // model is looked for.
    models_.Manager().AddModels(new Model2D("35Probe"));
    classStarship* ship = ShipAt(4, 4);
    classStarship* mate = ShipAt(4, 4);
    map_.JoinFleetAt(ship);
    ship->SetAbilities(kShipTrade);
    ship->SetTradeRoute(2);
    ship->SetAutoAttack(1);
    ship->SetSectorSweep(1);
    ship->SetAutoPilot(1);
    ship->ChangeOwner(4);
    EXPECT_EQ(ship->QueryOwner(), 4);
    EXPECT_EQ(ship->QueryFleet(), -1);
    // Only the ship that changed hands leaves; its mate stays in fleet 0.
    EXPECT_EQ(mate->QueryFleet(), 0);
    EXPECT_EQ(ship->QueryTradeRoute(), -1);
    EXPECT_EQ(ship->QueryAutoAttack(), 0);
    EXPECT_EQ(ship->QuerySectorSweep(), 0);
    EXPECT_EQ(ship->QueryAutoPilot(), 0);
    // "4Probe" does not exist: the generic owner's model is taken.
    EXPECT_STREQ(ship->QueryModelName(), "35Probe");
}

// The marker's name is the longer one, as it adds " Destination" to the ship's, so it is checked
// for the same limit. The record must take over the cut name whole.
TEST_F(StarshipTest, OverlongNamesAreCutWithATerminator) {
    classStarship* ship = NewShip();
    const std::string longName(80, 'N');
    ship->SetName(longName.c_str());
    EXPECT_EQ(std::strlen(ship->QueryName()), classStarship::kNameSize - 1);
    EXPECT_EQ(std::strlen(ship->QueryDestinationMarker()->QueryName()), classStarship::kNameSize - 1);
    ship->RecordBestShip();
    EXPECT_EQ(std::string(civ_->QueryRecords().mostPowerfulShipName), std::string(ship->QueryName()));
}

TEST_F(StarshipTest, ThePurgeDeletesOldWrecksButLeavesTheMarkersOfLivingShips) {
    classStarship* wreck = ShipAt(1, 1);
    classStarship* alive = ShipAt(2, 2);
    wreck->SetDestroyed(1, 3);
    // The serial is copied because the purge deletes the wreck, after which its pointer may no
    // longer be used.
    const int32_t wreckSerial = wreck->QuerySerial();
    OVObject* marker = alive->QueryDestinationMarker();
    map_.PurgeDeadShips(1, 4); // destroyed last month: stays
    EXPECT_EQ(map_.FindShip(wreck->QuerySerial()), wreck);
    map_.PurgeDeadShips(0, 5); // the month's planning is not done yet
    EXPECT_EQ(map_.FindShip(wreck->QuerySerial()), wreck);
    // Destroyed at 3, the wreck goes only when both conditions hold: the first argument is 1 and
    // the second is 5, two later. At 4 it is just one month old.
    map_.PurgeDeadShips(1, 5);
    EXPECT_EQ(map_.FindShip(wreckSerial), nullptr);
    // The parked marker was never animated; it stays with its ship.
    EXPECT_EQ(alive->QueryDestinationMarker(), marker);
    EXPECT_TRUE(marker->IsInList(map_.QueryPlainObjectListHead()));
    alive->CancelDestination();
}

} // namespace
