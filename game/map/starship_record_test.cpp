/*
 * Checks that a saved ship, loaded into a new one and saved again, gives identical bytes, and that
 * shorter or older records are completed with defaults or refused. One star serves as target,
 * orbit and home, so the same object index 5 appears in three fields of the record. Expected
 * values are read at fixed byte offsets, which ties these tests to the order in which SaveToRecord
 * writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/map/ship_test_fixture.h"
#include "game/map/star.h"

namespace {

// Ships with every saved field set to a value of its own, one star in galaxy slot 4 (object
// index 5) that they aim at, orbit and call home.
class StarshipRecordTest : public map_test::ShipFixture {
protected:
    StarshipRecordTest() {
        star_ = map_.CreateStar("Star01", 5);
        map_.AddStar(star_);
        galaxy_->SetStar(4, star_);
    }
    ~StarshipRecordTest() override { galaxy_->SetStar(4, nullptr); }

    classStarship* FilledShip() {
        classStarship* ship = ShipAt(7, 9);
        ship->SetName("Record");
        ship->SetHitPoints(13);
        ship->SetMovesLeft(2);
        ship->SetTroops(40);
        ship->SetTargetStar(star_);
        ship->SetOrbitStar(star_, 6);
        ship->SetHomeStar(star_);
        ship->SetAIControlled(1);
        ship->SetAIMission(4);
        ship->SetAIRole(2);
        ship->AddPursuer(0);
        // 35 is the last of the 36 pursuer counts, so together with 0 it covers both ends of that
        // array.
        ship->AddPursuer(35);
        ship->SetSentry(1);
        ship->SetAttackBonus(3);
        ship->SetDefenseBonus(4);
        ship->SetBonusHitPoints(5);
        ship->SetBonusSpeed(1);
        ship->SetTradeRoute(2);
        ship->SetResetCounter(1);
        ship->SetExperiencePoints(77);
        ship->SetExperienceLevel(2);
        ship->SetAutoRetreat(1);
        ship->SetSpeedAboveFleet(3);
        return ship;
    }

    classStar* star_ = nullptr;
};

std::vector<uint8_t> Save(const classStarship* ship) {
    // The 0xAB fill imitates a used buffer. SaveToRecord zeroes the whole record before writing,
    // so none of it may remain.
    std::vector<uint8_t> record(classStarship::kRecordSize, 0xAB);
    EXPECT_EQ(ship->SaveToRecord(record.data()), 1);
    return record;
}

int32_t Int32At(const std::vector<uint8_t>& record, size_t offset) {
    int32_t value;
    std::memcpy(&value, record.data() + offset, 4);
    return value;
}

TEST_F(StarshipRecordTest, ARecordReadBackIsWrittenAgainByteForByte) {
    classStarship* ship = FilledShip();
    const std::vector<uint8_t> first = Save(ship);
    EXPECT_EQ(Int32At(first, 396), ship->QuerySerial());
    // This 7 is the type id, not the x tile FilledShip passes to ShipAt.
    EXPECT_EQ(Int32At(first, 404), 7);
    EXPECT_EQ(Int32At(first, 432), 5); // the target star's object index
    EXPECT_EQ(Int32At(first, 436), -1);
    EXPECT_EQ(Int32At(first, 448), 6);
    // The pursuer counts start at 464 with 4 bytes each, so the last lies at 464 + 140 = 604.
    EXPECT_EQ(Int32At(first, 464 + 35 * 4), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(first.data() + 660), "Cruiser");
    EXPECT_EQ(Int32At(first, 740), -1);
    EXPECT_EQ(Int32At(first, 748), -1);

    classStarship* copy = NewShip();
    ASSERT_EQ(copy->LoadFromRecord(first.data(), classStarship::kRecordSize, 22), 1);
    map_.AddShip(copy);
    EXPECT_EQ(Save(copy), first);
    EXPECT_STREQ(copy->QueryName(), "Record");
    EXPECT_EQ(copy->QueryOrbitStar(), star_);
    EXPECT_EQ(copy->QueryTargetShipSerial(), -1);
}

TEST_F(StarshipRecordTest, OlderRecordsLeaveTheMissingFieldsAtTheirDefaults) {
    classStarship* ship = FilledShip();
    ship->SetAutoAttack(1);
    // Fleet 0 and auto attack 1 differ from their defaults, -1 and 0, so a kept field can be told
    // from a missing one.
    map_.JoinFleetAt(ship);
    ASSERT_EQ(ship->QueryFleet(), 0);
    const std::vector<uint8_t> full = Save(ship);
    struct Case {
        int32_t version;
        uint32_t size;
        int32_t autoAttack, fleet;
    };
    // The fleet lies at 740: a 740-byte record ends right before it and gives -1, while 748 bytes
    // include it and give 0.
    for (const Case& c :
         {Case{1, 712, 0, -1}, Case{3, 732, 1, -1}, Case{11, 740, 1, -1}, Case{15, 748, 1, 0}, Case{22, 752, 1, 0}}) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(classStarship::RecordSizeDelta(c.version), int32_t(classStarship::kRecordSize - c.size));
        classStarship* copy = NewShip();
        // The copies stay in orbit, so later ones find slot 6 taken. That only leaves them out of
        // orbit; the load still returns 1.
        ASSERT_EQ(copy->LoadFromRecord(full.data(), c.size, c.version), 1);
        EXPECT_EQ(copy->QueryAutoAttack(), c.autoAttack);
        EXPECT_EQ(copy->QueryFleet(), c.fleet);
        EXPECT_EQ(copy->QueryBuildingColony(), nullptr);
        EXPECT_EQ(Int32At(Save(copy), 728), -1); // no sweep, saved or not
    }
}

TEST_F(StarshipRecordTest, AShortRecordIsRefused) {
    const std::vector<uint8_t> full = Save(FilledShip());
    classStarship* copy = NewShip();
    EXPECT_EQ(copy->LoadFromRecord(full.data(), 751, 22), 0);
    EXPECT_EQ(copy->LoadFromRecord(nullptr, 752, 22), 0);
    // The size check comes before any field is read, so the copy keeps its own 20 hit points and
    // not the 13 in the record.
    EXPECT_EQ(copy->QueryHitPoints(), 20);
}

} // namespace
