/*
 * Saves a ship to its 752-byte record, shortens or patches the bytes, and checks what a load makes
 * of them. Fields are addressed by byte offset, so these tests also pin the layout that
 * SaveToRecord writes. Two stars in galaxy slots 0 and 1 serve as target, orbit and home, and the
 * record names them as 1 and 2. A loaded ship takes its orbit slot in the star itself, so a test
 * that loads the same record repeatedly frees the slot with LeaveOrbit between loads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/empire/save_record.h"
#include "game/map/ship_test_fixture.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

constexpr size_t kTail = 2 * OVObject::kRecordSize;

class StarshipRecordChecksTest : public map_test::ShipFixture {
protected:
    StarshipRecordChecksTest() {
        galaxy_->CalcPlanetCount();
        for (int32_t slot = 0; slot < 2; ++slot) {
            // The index given to the star is its galaxy slot plus one, the same number the record
            // stores for it.
            stars_[slot] = map_.CreateStar("Star01", slot + 1);
            stars_[slot]->SetPosition(float(slot * 640 + 32), 32.0f, 0);
            map_.AddStar(stars_[slot]);
            galaxy_->SetStar(slot, stars_[slot]);
        }
    }
    // Runs before the base fixture is torn down, so the galaxy's table no longer points at these
    // stars by then.
    ~StarshipRecordChecksTest() override {
        for (int32_t slot = 0; slot < 2; ++slot)
            galaxy_->SetStar(slot, nullptr);
    }

    // A ship with a value in every field the record keeps.
    classStarship* FullShip() {
        classStarship* ship = ShipAt(3, 4);
        ship->SetName("9th Lancer"); // a name starting with a digit
        ship->SetSerial(41);
        ship->SetHitPoints(17);
        ship->SetExperiencePoints(230);
        ship->SetExperienceLevel(2);
        ship->SetMovesLeft(3);
        ship->SetTroops(5);
        ship->SetTargetStar(stars_[1]);
        ship->SetOrbitStar(stars_[0], 3);
        ship->SetHomeStar(stars_[1]);
        ship->SetAIControlled(1);
        ship->SetAIMission(6);
        ship->SetAIRole(2);
        ship->AddPursuer(4);
        ship->SetAutoPilot(1);
        ship->SetSentry(1);
        ship->SetGuard(1);
        ship->SetAutoAttack(1);
        ship->SetAutoSurvey(1);
        ship->SetAutoRetreat(1);
        ship->SetSectorSweep(1);
        ship->SetAttackBonus(2);
        ship->SetDefenseBonus(3);
        ship->SetBonusHitPoints(4);
        ship->SetBonusSpeed(1);
        ship->SetResetCounter(2);
        ship->SetSpeedAboveFleet(1);
        return ship;
    }
    std::vector<uint8_t> Save(const classStarship* ship) {
        std::vector<uint8_t> record(classStarship::kRecordSize);
        EXPECT_EQ(ship->SaveToRecord(record.data()), 1);
        return record;
    }
    // Reads through RecordReader, the class the load itself uses, so the test needs no assumption
    // of its own about byte order.
    static int32_t Field(const std::vector<uint8_t>& record, size_t offset) {
        RecordReader r(record.data() + offset, 4);
        return r.GetInt32();
    }
    static void SetField(std::vector<uint8_t>& record, size_t offset, int32_t value) {
        RecordWriter w(record.data() + offset, 4);
        w.PutInt32(value);
    }

    classStar* stars_[2] = {};
};

TEST_F(StarshipRecordChecksTest, ASavedShipLoadsBackAndSavesTheSameRecord) {
    const std::vector<uint8_t> first = Save(FullShip());
    EXPECT_EQ(Field(first, 396), 41);
    // This 3 is the owner, which ShipAt supplied, and not the x tile of FullShip.
    EXPECT_EQ(Field(first, 400), 3);
    EXPECT_EQ(Field(first, 432), 2); // target star: slot 1 + 1
    EXPECT_EQ(Field(first, 444), 1); // orbit star: slot 0 + 1
    EXPECT_EQ(Field(first, 448), 3);
    EXPECT_EQ(Field(first, 656), 2);
    char typeName[40];
    EXPECT_STREQ(classStarship::QueryRecordTypeName(first.data(), classStarship::kRecordSize, typeName), "Cruiser");

    classStarship* loaded = NewShip();
    ASSERT_EQ(loaded->LoadFromRecord(first.data(), classStarship::kRecordSize, 22), 1);
    map_.AddShip(loaded); // as the galaxy's load files it
    EXPECT_STREQ(loaded->QueryName(), "9th Lancer");
    EXPECT_EQ(loaded->QueryOrbitStar(), stars_[0]);
    EXPECT_EQ(stars_[0]->QueryOrbitingShip(3), loaded);
    EXPECT_EQ(loaded->QueryTargetStar(), stars_[1]);
    EXPECT_EQ(loaded->QueryHomeStar(), stars_[1]);
    EXPECT_EQ(loaded->QueryPursuers(4), 1);
    const std::vector<uint8_t> second = Save(loaded);
    // Comparing byte by byte reports the offset of a difference, which leads straight to the field
    // that was not restored.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(second[i], first[i]) << "byte " << i;
    stars_[0]->LeaveOrbit(loaded);
}

TEST_F(StarshipRecordChecksTest, OlderRecordsGiveTheMissingFieldsTheirDefaults) {
    const std::vector<uint8_t> full = Save(FullShip());
    struct Case {
        int32_t version;
        uint32_t size;
        int32_t autoAttack, sweepSector, fleet;
        bool hasColony;
    };
    // Each size is 752 less the version's delta: 752 - 40 = 712, 752 - 20 = 732, 752 - 12 = 740
    // and 752 - 4 = 748. Auto attack sits at 712, so the shortest record ends just before it and
    // gives 0, while 732 bytes still hold the saved 1. Version 10 has no delta and is full size.
    const Case cases[] = {
        {1, 712, 0, -1, -1, false}, {2, 712, 0, -1, -1, false}, {3, 732, 1, -1, -1, false},
        {10, 752, 1, -1, -1, true}, {11, 740, 1, -1, -1, false}, {21, 748, 1, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(classStarship::kRecordSize - uint32_t(classStarship::RecordSizeDelta(c.version)), c.size);
        classStarship* ship = NewShip();
        ASSERT_EQ(ship->LoadFromRecord(full.data(), c.size, c.version), 1);
        EXPECT_EQ(ship->QueryAutoAttack(), c.autoAttack);
        EXPECT_EQ(ship->QueryFleet(), c.fleet);
        EXPECT_EQ(ship->QueryBuildingColony(), nullptr);
        const std::vector<uint8_t> again = Save(ship);
        // The sweep sector is checked by saving the loaded ship again and reading offset 728. It
        // is -1 both when saved and when defaulted.
        EXPECT_EQ(Field(again, 728), c.sweepSector);
        EXPECT_EQ(Field(again, 748), -1);
        stars_[0]->LeaveOrbit(ship);
    }
}

TEST_F(StarshipRecordChecksTest, IndexesThatNameNothingAreRefusedOrCleared) {
    const std::vector<uint8_t> full = Save(FullShip());
    classStarship* ship = NewShip();
    EXPECT_EQ(ship->LoadFromRecord(full.data(), 751, 22), 0);
    // 748 bytes are a complete record for version 21 but too short for 22: the version decides the
    // required size.
    EXPECT_EQ(ship->LoadFromRecord(full.data(), 748, 22), 0);
    EXPECT_EQ(ship->LoadFromRecord(nullptr, 752, 22), 0);

    struct Case {
        size_t offset;
        int32_t value;
    };
    // The offsets are target star 432, target planet 440, orbit star 444, orbit slot 448, trade
    // route 644, home star 656 and building colony 748. A 3 at 444 means galaxy slot 2, where the
    // constructor puts no star.
    const Case cases[] = {{432, 999}, {432, -7}, {444, 3}, {448, 16}, {448, -1}, {644, 10}, {644, -2},
                          {656, 1000}, {440, 100000}, {748, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " = " << c.value);
        std::vector<uint8_t> bad = full;
        SetField(bad, c.offset, c.value);
        classStarship* loaded = NewShip();
        // A bad index costs the ship only that one reference; the load as a whole must still
        // succeed.
        ASSERT_EQ(loaded->LoadFromRecord(bad.data(), classStarship::kRecordSize, 22), 1);
        if (c.offset == 432) {
            EXPECT_EQ(loaded->QueryTargetStar(), nullptr);
        }
        if (c.offset == 444 || c.offset == 448) {
            EXPECT_FALSE(loaded->IsInOrbit());
            // The star must not list the ship either. This holds only because the previous case's
            // ship has already left slot 3.
            for (int32_t slot = 0; slot < classStar::kOrbitSlots; ++slot)
                EXPECT_EQ(stars_[0]->QueryOrbitingShip(slot), nullptr);
        }
        if (c.offset == 644) {
            EXPECT_EQ(loaded->QueryTradeRoute(), -1);
        }
        EXPECT_EQ(loaded->QueryTargetPlanet(), nullptr);
        EXPECT_EQ(loaded->QueryBuildingColony(), nullptr);
        stars_[0]->LeaveOrbit(loaded);
    }
}

TEST_F(StarshipRecordChecksTest, CombatValuesNoGameReachesAreCut) {
    std::vector<uint8_t> record = Save(FullShip());
    stars_[0]->LeaveOrbit(map_.QueryFirstShip());
    // Confirms that the offsets still belong to the bonuses FullShip set, so a moved layout stops
    // the test here instead of patching some other field.
    ASSERT_EQ(Field(record, 628), 2);
    ASSERT_EQ(Field(record, 636), 4);
    SetField(record, 636, 2000000000);  // bonus hit points
    SetField(record, 628, -2000000000); // attack bonus
    ASSERT_EQ(Field(record, 704), 2);
    SetField(record, 704, 1667585361);  // experience level
    classStarship* loaded = NewShip();
    ASSERT_EQ(loaded->LoadFromRecord(record.data(), classStarship::kRecordSize, 22), 1);
    // The cut keeps the sign: 2000000000 becomes 100000 and -2000000000 becomes -100000. The level
    // has its own range, 0 to 1000, and a value within bounds, such as the defense bonus 3, is
    // left alone.
    EXPECT_EQ(loaded->QueryBonusHitPoints(), 100000);
    EXPECT_EQ(loaded->QueryAttackBonus(), -100000);
    EXPECT_EQ(loaded->QueryExperienceLevel(), 1000);
    EXPECT_EQ(loaded->QueryDefenseBonus(), 3);
    loaded->QueryAttack(); // the strength sums stay in range
    loaded->QueryExperienceThreshold(loaded->QueryExperienceLevel() + 1);
    stars_[0]->LeaveOrbit(loaded);
}

TEST_F(StarshipRecordChecksTest, AnOrbitSlotTakenByAnotherShipIsNotOverwritten) {
    const std::vector<uint8_t> full = Save(FullShip());
    classStarship* first = NewShip();
    ASSERT_EQ(first->LoadFromRecord(full.data(), classStarship::kRecordSize, 22), 1);
    classStarship* second = NewShip();
    ASSERT_EQ(second->LoadFromRecord(full.data(), classStarship::kRecordSize, 22), 1);
    // Both ships come from the same bytes and ask for slot 3. The first load wins; the second
    // still returns 1 but ends with no orbit star, so the star and the ship never disagree about
    // who is in orbit.
    EXPECT_EQ(stars_[0]->QueryOrbitingShip(3), first);
    EXPECT_FALSE(second->IsInOrbit());
    stars_[0]->LeaveOrbit(first);
}

} // namespace
