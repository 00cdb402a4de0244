/*
 * These tests put ships on squares of a fixture map, form fleets with JoinFleetAt and check the
 * numbers, moves, records and index entries that result. One call for one ship is enough to gather
 * its owner's other ships on the square, so most tests create all ships first and join once. Moves
 * are then set by hand, because joining levels them to the lowest, and QueryTurnMoves is called
 * where held-back speed matters. The last two tests move a fleet over a sector border and count
 * the entries in the ship index.
 */
#include <gtest/gtest.h>

#include "game/map/fleet_record.h"
#include "game/map/ship_test_fixture.h"

namespace {

using FleetTest = map_test::ShipFixture;

TEST_F(FleetTest, ALoneShipBecomesAFleetOfOneAndAnotherArrivingJoinsIt) {
    // No fleet exists yet, so the first number handed out is 0.
    classStarship* first = ShipAt(3, 3);
    map_.JoinFleetAt(first);
    EXPECT_EQ(first->QueryFleet(), 0);
    EXPECT_EQ(map_.QueryHighestFleet(), 0);
    EXPECT_EQ(map_.QueryFleetIndex().count(0), 1u);

    classStarship* second = ShipAt(3, 3);
    classStarship* stranger = ShipAt(3, 3, 4);
    // The search finds the first ship's fleet on the square and draws the second in. The stranger
    // stands there too but has another owner.
    map_.JoinFleetAt(second);
    EXPECT_EQ(second->QueryFleet(), 0);
    EXPECT_EQ(stranger->QueryFleet(), -1);
    EXPECT_EQ(map_.QueryFleetIndex().count(0), 2u);

    // A ship elsewhere gets the next number, which is never handed out twice.
    classStarship* third = ShipAt(9, 9);
    map_.JoinFleetAt(third);
    EXPECT_EQ(third->QueryFleet(), 1);
}

TEST_F(FleetTest, StarbasesTradeShipsAndWrecksNeverSail) {
    classShipType* list = nullptr;
    classShipType* starbase = classShipType::AddToList("Starbase", &list, nullptr);
    classShipType* freighter = classShipType::AddToList("Decoration", &list, nullptr);
    // With a speed above 0 the freighter cannot be turned away for being immobile, so its refusal
    // shows the trade ship rule at work.
    freighter->speed = 4;
    classStarship* wreck = ShipAt(3, 3);
    wreck->SetDestroyed(1, 0);
    classStarship* base = ShipAt(3, 3, 3, starbase);
    classStarship* trader = ShipAt(3, 3, 3, freighter);
    EXPECT_EQ(base->QuerySpeed(), 0);
    for (classStarship* ship : {wreck, base, trader}) {
        map_.JoinFleetAt(ship);
        EXPECT_EQ(ship->QueryFleet(), -1);
    }
    // A ship that forms a fleet there leaves them alone too.
    classStarship* cruiser = ShipAt(3, 3);
    map_.JoinFleetAt(cruiser);
    // The size covers all fleets, so the cruiser is the only ship filed anywhere.
    EXPECT_EQ(map_.QueryFleetIndex().size(), 1u);
    // The ships on the map were built with these types, so FillMap runs before the types are
    // deleted.
    map_.FillMap(nullptr, 0);
    delete list->QueryNext();
    delete list;
    classShipType::ResetSpecialIDs();
}

TEST_F(FleetTest, SpeedsThreeAndFiveGiveAFleetSpeedOfThree) {
    classStarship* slow = ShipAt(5, 5, 3, slow_);
    classStarship* fast = ShipAt(5, 5, 3, fast_);
    slow->SetMovesLeft(3);
    fast->SetMovesLeft(5);
    // Only the slow ship is named; the fast one is pulled in from the same square and its moves
    // drop from 5 to 3.
    map_.JoinFleetAt(slow);
    ASSERT_EQ(fast->QueryFleet(), slow->QueryFleet());
    const FleetRecord* record = map_.QueryFleetRecord(slow->QueryFleet());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->speed, 3);
    // The record takes the widest sensor range of the members, whereas its speed is the lowest.
    EXPECT_EQ(record->sensorRange, 2);
    EXPECT_EQ(slow->QueryMovesLeft(), 3);
    EXPECT_EQ(fast->QueryMovesLeft(), 3);
    // Each turn both get the fleet's speed; the fast one is held back by 2.
    EXPECT_EQ(fast->QueryTurnMoves(), 3);
    EXPECT_EQ(fast->QuerySpeedAboveFleet(), 2);
    EXPECT_EQ(slow->QueryTurnMoves(), 3);
    EXPECT_EQ(slow->QuerySpeedAboveFleet(), 0);
}

TEST_F(FleetTest, LeavingAndDisbandingGiveTheHeldBackMovesBack) {
    classStarship* slow = ShipAt(5, 5, 3, slow_);
    classStarship* fast = ShipAt(5, 5, 3, fast_);
    map_.JoinFleetAt(slow);
    const int32_t fleet = slow->QueryFleet();
    // This call is what records the 2 moves held back (speed 5 in a fleet of 3). Leaving then
    // gives 3 + 2 = 5.
    fast->QueryTurnMoves();
    fast->SetMovesLeft(3);
    map_.LeaveFleet(fast);
    EXPECT_EQ(fast->QueryFleet(), -1);
    EXPECT_EQ(fast->QueryMovesLeft(), 5);
    // The other is still a fleet of one, flagged for a refresh until the records are updated.
    EXPECT_EQ(slow->QueryFleet(), fleet);
    // LeaveFleet flags the record and UpdateFleetRecords clears the flag, because the slow ship is
    // still a member.
    EXPECT_EQ(map_.QueryFleetRecord(fleet)->needsRefresh, 1);
    map_.UpdateFleetRecords();
    EXPECT_EQ(map_.QueryFleetRecord(fleet)->needsRefresh, 0);

    map_.AssignToFleet(fast, fleet);
    // Asked again so that the fast ship is once more held back by 2 in the fleet it has rejoined.
    fast->QueryTurnMoves();
    map_.SetFleetMoves(fleet, 1);
    // Both had 1 move: the fast ship ends with 1 + 2 = 3, the slow one, which was never held back,
    // with 1.
    map_.DisbandFleet(fleet);
    EXPECT_EQ(slow->QueryFleet(), -1);
    EXPECT_EQ(fast->QueryFleet(), -1);
    EXPECT_EQ(fast->QueryMovesLeft(), 3);
    EXPECT_EQ(slow->QueryMovesLeft(), 1);
    EXPECT_EQ(map_.QueryFleetIndex().count(fleet), 0u);
    // Disbanding empties the index entry but keeps the record.
    EXPECT_NE(map_.QueryFleetRecord(fleet), nullptr);
}

TEST_F(FleetTest, DeactivatingAMemberTakesItOutOfTheFleetUnlessThePlanetSelectWindowHoldsIt) {
    classStarship* a = ShipAt(5, 5);
    classStarship* b = ShipAt(5, 5);
    classStarship* held = ShipAt(5, 5);
    map_.JoinFleetAt(a);
    ASSERT_EQ(held->QueryFleet(), a->QueryFleet());
    // The plain case comes first, so that the held ship staying in its fleet is seen to depend on
    // the call below.
    b->SetActive(0);
    EXPECT_EQ(b->QueryFleet(), -1);
    SetPlanetSelectShip(held);
    held->SetActive(0);
    EXPECT_EQ(held->QueryFleet(), a->QueryFleet());
    SetPlanetSelectShip(nullptr);
}

TEST_F(FleetTest, GuardAndSentryStopEveryMember) {
    classStarship* a = ShipAt(5, 5);
    classStarship* b = ShipAt(5, 5);
    map_.JoinFleetAt(a);
    map_.SetFleetGuard(1, a->QueryFleet());
    EXPECT_EQ(a->QueryMovesLeft(), 0);
    EXPECT_EQ(b->QueryMovesLeft(), 0);
    EXPECT_EQ(b->QueryGuard(), 1);
    // Only the guard is checked after switching it off, since the moves it took are not returned.
    map_.SetFleetGuard(0, a->QueryFleet());
    EXPECT_EQ(b->QueryGuard(), 0);
    map_.SetFleetSentry(1, a->QueryFleet());
    EXPECT_EQ(a->QuerySentry(), 1);
}

TEST_F(FleetTest, AFleetDestinationSendsEveryMemberAndNoStranger) {
    classStarship* a = ShipAt(5, 5);
    classStarship* b = ShipAt(5, 5);
    classStarship* stranger = ShipAt(5, 5, 4);
    map_.JoinFleetAt(a);
    ASSERT_EQ(a->QueryFleet(), b->QueryFleet());
    ASSERT_NE(a->QueryDestinationMarker(), nullptr);
    // Squares are 64 pixels wide, so this is the middle of square (9, 7): 9 x 64 + 32 = 608 and 7
    // x 64 + 32 = 480.
    map_.SetFleetDestination(a->QueryFleet(), Vector3{9 * 64 + 32, 7 * 64 + 32, 0});
    for (classStarship* member : {a, b}) {
        EXPECT_EQ(member->QueryMarkerX(), 9);
        EXPECT_EQ(member->QueryMarkerY(), 7);
        EXPECT_TRUE(member->HasDestination());
    }
    EXPECT_FALSE(stranger->HasDestination());
}

TEST_F(FleetTest, TheChampionHasTheBestScoreAndTheLeaderTheFirstMoves) {
    classStarship* weak = ShipAt(5, 5);
    classStarship* strong = ShipAt(5, 5);
    classStarship* tired = ShipAt(5, 5);
    map_.JoinFleetAt(weak);
    const int32_t fleet = weak->QueryFleet();
    // Score = trunc(attack x sqrt(hit points + defence + 1)); the type attacks 10 and defends 6.
    strong->SetAttackBonus(10);
    tired->SetAttackBonus(30);
    map_.SetFleetMoves(fleet, 2);
    // Set after SetFleetMoves, which would otherwise give the tired ship its moves back. It has
    // the top score but drops out once moves are required.
    tired->SetMovesLeft(0);
    EXPECT_EQ(map_.QueryFleetChampion(fleet, 0), tired);
    EXPECT_EQ(map_.QueryFleetChampion(fleet, 1), strong);
    EXPECT_EQ(map_.QueryFleetChampion(-1, 0), nullptr);
    // With the weak and the tired ship both at 0, the strong one is the only possible leader.
    weak->SetMovesLeft(0);
    EXPECT_EQ(map_.QueryFleetLeader(fleet), strong);

    std::vector<classStarship*> mates;
    EXPECT_EQ(map_.QueryFleetMates(strong, &mates, 0), 2);
    // Mates come in index order, without the ship that asks.
    EXPECT_EQ(mates, (std::vector<classStarship*>{weak, tired}));
    tired->SetAbilities(kShipTroops);
    EXPECT_EQ(map_.FindFleetMember(fleet, kShipTroops), tired);
}

TEST_F(FleetTest, MembersFollowTheMovedShipAndLeaveTheOldSectorTogether) {
    classStarship* lead = ShipAt(11, 5);
    classStarship* mate = ShipAt(11, 5);
    classStarship* other = ShipAt(10, 5, 4);
    map_.JoinFleetAt(lead);
    // Column 11 is the last of sector 0 and column 12 the first of sector 1, so one step changes
    // the sector key. The lead refiles itself, as MoveFleet handles only the others.
    lead->PlaceAtSquare(12, 5);
    lead->UpdateSectorIndex();
    map_.MoveFleet(lead);
    EXPECT_EQ(mate->QueryTileX(), 12);
    EXPECT_EQ(mate->QuerySectorKey(), int32_t(OVTileMap::MakeSectorKey(1, 0)));
    const auto& index = map_.QueryShipIndex();
    auto [first, last] = index.equal_range(OVTileMap::MakeSectorKey(0, 0));
    ASSERT_EQ(std::distance(first, last), 1);
    // The other owner's ship is the one entry that must survive in the old sector.
    EXPECT_EQ(first->second, other);
    // Exactly the lead and its mate, each filed once.
    EXPECT_EQ(index.count(OVTileMap::MakeSectorKey(1, 0)), 2u);
}

// A member filed nowhere (parked, as the colony ship the planet choice holds) does not keep the
// members after it filed under their old sector as well as the new one.
TEST_F(FleetTest, AMemberFiledNowhereLeavesTheOthersFiledOnce) {
    classStarship* lead = ShipAt(11, 5);
    classStarship* parked = ShipAt(11, 5);
    classStarship* mate = ShipAt(11, 5);
    classStarship* other = ShipAt(10, 5, 4);
    map_.JoinFleetAt(lead);
    ASSERT_EQ(parked->QueryFleet(), lead->QueryFleet());
    ASSERT_EQ(mate->QueryFleet(), lead->QueryFleet());
    // Parking happens after the fleet has formed, so the parked ship is still a member but has no
    // sector key.
    map_.ParkShip(parked);
    ASSERT_EQ(parked->QuerySectorKey(), -1);
    lead->PlaceAtSquare(12, 5);
    lead->UpdateSectorIndex();
    map_.MoveFleet(lead);
    const auto& index = map_.QueryShipIndex();
    auto [first, last] = index.equal_range(OVTileMap::MakeSectorKey(0, 0));
    ASSERT_EQ(std::distance(first, last), 1);
    EXPECT_EQ(first->second, other);
    // Counts over the whole index, so a leftover entry in any sector would show up as 2.
    size_t filed = 0;
    for (const auto& [key, object] : index)
        filed += object == mate ? 1 : 0;
    EXPECT_EQ(filed, 1u);
    // Takes the ship out of parking and puts it back on the map before the test ends.
    ASSERT_EQ(map_.UnparkShip(), parked);
    map_.AddShip(parked);
}

} // namespace
