#include "game/empire/colony.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "tests/support/scoped_log.h"

using testing_support::TestGalaxy;

namespace {

// A colony with every saved field set to a value of its own.
void FillColony(classColony& colony) {
    uint8_t record[kColonyRecordSize] = {};
    for (size_t i = 0; i < sizeof record; ++i)
        record[i] = static_cast<uint8_t>(i * 7 + 3);
    // Planet index 12 and texts that end before their fields.
    const uint8_t planet[4] = {12, 0, 0, 0};
    std::memcpy(record + 20, planet, 4);
    std::memset(record + 844, 0, 50);
    std::memcpy(record + 844, "Cruiser Mk II", 13);
    std::memcpy(record + 926, record + 844, 50);
    ASSERT_EQ(colony.FromSaveRecord(record, sizeof record, 22), 0);
}

class ColonyTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int32_t slot : {3, 12}) {
            auto* planet = new classPlanet();
            planet->SetIndex(slot);
            galaxy->SetPlanet(slot, planet);
        }
    }
    TestGalaxy galaxy;
};

TEST_F(ColonyTest, SaveRecordRoundTripIsByteExact) {
    classColony colony;
    FillColony(colony);
    EXPECT_EQ(colony.QueryPlanetIndex(), 12);
    EXPECT_EQ(colony.QueryPlanet(), galaxy->QueryPlanet(12));
    EXPECT_STREQ(colony.QueryMilitaryProjectName(), "Cruiser Mk II");

    uint8_t first[kColonyRecordSize];
    std::memset(first, 0xAB, sizeof first);
    colony.ToSaveRecord(first);
    classColony copy;
    ASSERT_EQ(copy.FromSaveRecord(first, sizeof first, 22), 0);
    uint8_t second[kColonyRecordSize];
    std::memset(second, 0x55, sizeof second);
    copy.ToSaveRecord(second);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
    EXPECT_EQ(copy.QueryAcquisitionKind(), colony.QueryAcquisitionKind());
    EXPECT_EQ(copy.QueryPopulation(), colony.QueryPopulation());
    EXPECT_EQ(copy.QueryImprovementProgress(199), colony.QueryImprovementProgress(199));
}

// A colony that has ordered a ship but built none writes no design name; loaded, it still writes
// none, so a game loaded and saved again gives the same files.
TEST_F(ColonyTest, AColonyThatHasBuiltNoShipSavesAsItWasLoaded) {
    classColony colony;
    ASSERT_EQ(colony.SetPlanet(3), 0);
    colony.SetMilitaryProject("Scout", 40, 6);
    uint8_t first[kColonyRecordSize] = {};
    colony.ToSaveRecord(first);
    classColony loaded;
    ASSERT_EQ(loaded.FromSaveRecord(first, sizeof first, 22), 0);
    uint8_t second[kColonyRecordSize] = {};
    loaded.ToSaveRecord(second);
    EXPECT_EQ(second[926], 0);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);

    // Once a ship is built the slot is written, and a project cleared since keeps its letters past
    // the first: the slot still loads as written.
    std::memcpy(first + 844, "\0onstructor", 12);
    std::memcpy(first + 926, "\0onstructor", 12);
    ASSERT_EQ(loaded.FromSaveRecord(first, sizeof first, 22), 0);
    loaded.ToSaveRecord(second);
    EXPECT_EQ(std::memcmp(first + 926, second + 926, kColonyProjectNameSize), 0);
}

TEST_F(ColonyTest, RecordLayout) {
    classColony colony;
    colony.SetPopulation(0x01020304);
    ASSERT_EQ(colony.SetPlanet(3), 0);
    colony.SetOwner(2);
    colony.SetImprovementProgress(199, -2);
    colony.SetMilitaryProject("Scout", 40, 6);
    colony.SetAcquisition(2, 2190, 4);
    uint8_t record[kColonyRecordSize] = {};
    colony.ToSaveRecord(record);
    EXPECT_EQ(record[0], 0x04);
    EXPECT_EQ(record[3], 0x01);
    EXPECT_EQ(record[20], 3);    // planet index
    EXPECT_EQ(record[24], 2);    // owner
    EXPECT_EQ(record[36], 0xFF); // social project -1
    EXPECT_EQ(record[40 + 199 * 4], 0xFE);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 844), "Scout");
    EXPECT_EQ(record[898], 40); // military cost
    EXPECT_EQ(record[926], 0);  // no design name until a ship is built
    EXPECT_EQ(record[976], 6);  // role
    EXPECT_EQ(record[980], 1);  // build list
    EXPECT_EQ(record[984], 2);  // acquisition kind
    EXPECT_EQ(record[986], 2190 & 0xFF);
    EXPECT_EQ(record[990], 4);
}

TEST_F(ColonyTest, OlderVersionsAreShorter) {
    struct Case {
        int32_t version;
        size_t delta;
    } cases[] = {{1, 26}, {10, 26}, {13, 26}, {14, 4}, {20, 4}, {21, 0}, {22, 0}};
    classColony source;
    FillColony(source);
    uint8_t record[kColonyRecordSize];
    source.ToSaveRecord(record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(classColony::QueryRecordSizeDelta(c.version), c.delta);
        std::vector<uint8_t> shortRecord(record, record + kColonyRecordSize - c.delta);
        classColony colony;
        ASSERT_EQ(colony.FromSaveRecord(shortRecord.data(), shortRecord.size(), c.version), 0);
        EXPECT_EQ(colony.QueryPopulation(), source.QueryPopulation());
        if (c.delta == 26) {
            EXPECT_EQ(colony.QueryAcquisitionKind(), 0);
            EXPECT_EQ(colony.QueryAcquisitionValue(0), -1);
            EXPECT_EQ(colony.QueryAcquisitionValue(1), -1);
        } else {
            EXPECT_EQ(colony.QueryAcquisitionValue(0), source.QueryAcquisitionValue(0));
        }
    }
    EXPECT_EQ(kColonyRecordSize - classColony::QueryRecordSizeDelta(10), 984u);
}

TEST_F(ColonyTest, BadRecordsAreRefused) {
    testing_support::ScopedLog log;
    classColony source;
    FillColony(source);
    uint8_t record[kColonyRecordSize];
    source.ToSaveRecord(record);

    classColony colony;
    EXPECT_EQ(colony.FromSaveRecord(record, kColonyRecordSize - 1, 22), 1);
    EXPECT_EQ(colony.FromSaveRecord(record, 983, 10), 1);
    EXPECT_EQ(colony.FromSaveRecord(nullptr, 0, 22), 1);
    EXPECT_EQ(colony.FromSaveRecord(record, kColonyRecordSize, 0), 1);

    // Planet indexes that name no planet: read, logged, and left unbound.
    for (int32_t bad : {-1, 4, 5000, 0x7FFFFFFF}) {
        uint8_t copy[kColonyRecordSize];
        std::memcpy(copy, record, sizeof copy);
        for (int i = 0; i < 4; ++i)
            copy[20 + i] = static_cast<uint8_t>(uint32_t(bad) >> (8 * i));
        EXPECT_EQ(colony.FromSaveRecord(copy, sizeof copy, 22), 1) << bad;
        EXPECT_EQ(colony.QueryPlanet(), nullptr);
        EXPECT_EQ(colony.QueryPlanetIndex(), -1);
        EXPECT_EQ(colony.QuerySectorX(), -1);
    }
    EXPECT_TRUE(log.Contains("does not exist"));

    // A project name without its terminator is cut, never read beyond its field.
    uint8_t unterminated[kColonyRecordSize];
    std::memcpy(unterminated, record, sizeof unterminated);
    std::memset(unterminated + 844, 'A', 50);
    ASSERT_EQ(colony.FromSaveRecord(unterminated, sizeof unterminated, 22), 0);
    EXPECT_EQ(std::strlen(colony.QueryMilitaryProjectName()), 49u);

    // An improvement type count beyond the table is held to it.
    std::memcpy(unterminated, record, sizeof unterminated);
    unterminated[918] = 0x10;
    unterminated[919] = 0x27; // 10000
    ASSERT_EQ(colony.FromSaveRecord(unterminated, sizeof unterminated, 22), 0);
    EXPECT_EQ(colony.QueryImprovementTypeCount(), kColonyImprovementSlots);
}

TEST_F(ColonyTest, PlainOperations) {
    classColony colony;
    EXPECT_EQ(colony.QueryOwner(), -1);
    EXPECT_EQ(colony.QueryPlanetIndex(), -1);
    EXPECT_EQ(colony.QuerySocialProject(), -1);
    EXPECT_EQ(colony.HasMilitaryProject(), 0);
    EXPECT_EQ(colony.QueryAcquisitionValue(0), -1);
    // Without a planet: no modifiers, no sector.
    EXPECT_EQ(colony.QuerySectorX(), -1);
    EXPECT_EQ(colony.QuerySectorY(), -1);
    EXPECT_EQ(colony.QueryResearchDisplayBonus(), 0);
    EXPECT_EQ(colony.QueryTaxDisplayBonus(), 0);
    EXPECT_EQ(colony.QueryPlanetExtraModifier(), 0);
    EXPECT_EQ(colony.QueryStar(), nullptr);
    EXPECT_EQ(colony.QueryRemainingSocialCost(), -1);
    EXPECT_STREQ(colony.QuerySocialProjectName(), "");

    colony.SetPopulation(10);
    colony.RemovePopulation(25);
    EXPECT_EQ(colony.QueryPopulation(), 0u);

    ASSERT_EQ(colony.SetPlanet(3), 0);
    galaxy->QueryPlanet(3)->SetModifier(kPlanetModifierResearch, 7);
    galaxy->QueryPlanet(3)->SetModifier(kPlanetModifierExtra, -4);
    EXPECT_EQ(colony.QueryResearchDisplayBonus(), 7);
    EXPECT_EQ(colony.QueryPlanetExtraModifier(), -4);
}

TEST(Colony, RankValue) {
    struct Case {
        int32_t production;
        uint32_t population;
        int32_t approval;
        int32_t rank;
    } cases[] = {{0, 250, 3, 3}, {10, 1000, 100, 10 + 10 + 102}, {-500, 0, 1, 0}, {5, 99, 2, 5}};
    for (const Case& c : cases) {
        classColony colony;
        colony.SetProduction(c.production);
        colony.SetPopulation(c.population);
        colony.SetApproval(c.approval);
        EXPECT_EQ(colony.CalcRankValue(), c.rank);
        EXPECT_EQ(colony.QueryRankValue(), c.rank);
    }
}

} // namespace

namespace {

// The prop level stays within 0 and 100 however it is set or saved, and goes with the save; its
// value grows with the level and with the colony's people.
TEST_F(ColonyTest, ThePropLevelStaysInItsRangeGoesWithTheSaveAndIsWorthMoreWithMorePeople) {
    classColony colony;
    ASSERT_EQ(colony.SetPlanet(3), 0);
    EXPECT_EQ(colony.QueryPropLevel(), 0);
    EXPECT_EQ(colony.QueryPropValue(), 0) << "no prop, no value";
    struct Case {
        int32_t set, kept;
    } cases[] = {{-5, 0}, {0, 0}, {35, 35}, {100, 100}, {105, 100}};
    for (const Case& c : cases) {
        colony.SetPropLevel(c.set);
        EXPECT_EQ(colony.QueryPropLevel(), c.kept) << c.set;
    }
    colony.SetPropLevel(50);
    uint8_t record[kColonyRecordSize] = {};
    colony.ToSaveRecord(record);
    classColony loaded;
    ASSERT_EQ(loaded.FromSaveRecord(record, sizeof record, 22), 0);
    EXPECT_EQ(loaded.QueryPropLevel(), 50);
    // 50^1.07 x 1^0.3 / 100 = 0.65, plus 1 for a level above 0; with 400 millions 21^0.3 more.
    colony.SetPopulation(0);
    EXPECT_EQ(colony.QueryPropValue(), 1);
    colony.SetPropLevel(100);
    colony.SetPopulation(400);
    // 100^1.07 = 138.0; 21^0.3 = 2.49; 138.0 x 2.49 / 100 = 3.43.
    EXPECT_EQ(colony.QueryPropValue(), 4);
    // A saved word beyond the range reads as its end.
    record[994] = 0xC8; // 200
    record[995] = record[996] = record[997] = 0;
    ASSERT_EQ(loaded.FromSaveRecord(record, sizeof record, 22), 0);
    EXPECT_EQ(loaded.QueryPropLevel(), 100);
}

} // namespace
