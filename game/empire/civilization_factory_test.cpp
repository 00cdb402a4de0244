/*
 * Checks how a galaxy creates civilizations and books battle tallies for them. Each test builds
 * its own TestGalaxy, creates civilizations through it and reads them back either by slot, which
 * is the order of creation, or by index, which the caller passes in. The tests keep these two
 * numbers apart on purpose, because colours and tallies go by index.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

TEST(CreateCivilization, FillsSlotsInOrderUntilAllAreTaken) {
    TestGalaxy galaxy;
    galaxy->QueryTypes().AddTechType("Fusion", 6);
    // The index runs down from 35 while the slot runs up from 0, so the two differ on every pass
    // and a lookup that mixed them up would fail.
    for (int32_t i = 0; i < 36; ++i) {
        classCivilization* civilization = galaxy->CreateCivilization("Empire", 35 - i, 4, "Long ago");
        ASSERT_NE(civilization, nullptr) << i;
        EXPECT_EQ(galaxy->QueryCivilizationSlot(i), civilization);
        EXPECT_EQ(galaxy->FindCivilization(35 - i), civilization);
        EXPECT_STREQ(civilization->QueryDescription(), "Long ago");
        EXPECT_EQ(civilization->QueryTechBound(), 6);
        EXPECT_EQ(civilization->HasTech(0), 1);
    }
    EXPECT_EQ(galaxy->QueryCivilizationCount(), 36);
    // A refused creation returns null and must also leave the count at 36.
    EXPECT_EQ(galaxy->CreateCivilization("One too many", 3, 4, nullptr), nullptr);
    EXPECT_EQ(galaxy->CreatePlainCivilization("One too many", 3, nullptr), nullptr);
    EXPECT_EQ(galaxy->QueryCivilizationCount(), 36);
}

TEST(CreateCivilization, IndexChoosesTheColoursNotTheSlot) {
    TestGalaxy galaxy;
    // As the first civilization created it lands in slot 0, although its index is 17.
    classCivilization* monsters = galaxy->CreatePlainCivilization("Monsters", 17, nullptr);
    ASSERT_EQ(galaxy->QueryCivilizationSlot(0), monsters);
    const uint32_t row17[5] = {0x13FF00, 0x13FF00, 0x808080, 0x071548, 0x2080C0};
    for (int32_t n = 1; n <= 5; ++n)
        EXPECT_EQ(monsters->QueryColour(n), row17[n - 1]) << n;
    // Colours are numbered from 1. Index 17 has no sixth colour and yields 0, unlike indexes 0, 3
    // and 5 below.
    EXPECT_EQ(monsters->QueryColour(6), 0u);
    EXPECT_STREQ(monsters->QueryName(), "Monsters");
    // A null description reads back as an empty string, not as null.
    EXPECT_STREQ(monsters->QueryDescription(), "");

    struct Case {
        int32_t index;
        uint32_t first;
        uint32_t third;
        uint32_t sixth;
    } cases[] = {{0, 0xFF2020, 0x290500, 0x300000}, {3, 0x20FFFF, 0x2D2800, 0x003030},
                 {5, 0xDC20C8, 0x310930, 0x300830}, {6, 0x1358ED, 0x0E3EA7, 0},
                 {13, 0xDB5889, 0x808080, 0},       {35, 0x1358ED, 0x808080, 0}};
    for (const Case& c : cases) {
        classCivilization* civilization = galaxy->CreateCivilization("Civ", c.index, 2, nullptr);
        ASSERT_NE(civilization, nullptr);
        EXPECT_EQ(civilization->QueryColour(1), c.first) << c.index;
        EXPECT_EQ(civilization->QueryColour(3), c.third) << c.index;
        EXPECT_EQ(civilization->QueryColour(6), c.sixth) << c.index;
    }
}

TEST(CreateCivilization, RaceCodesWithoutAComputerPlayerArePlain) {
    TestGalaxy galaxy;
    classGalaxy::SetComputerPlayerFactory(nullptr);
    // All thirteen civilizations share index 1 and each is still created, so creation does not ask
    // for a unique index.
    for (int32_t race : {0, 2, 3, 4, 6, 11, -1, 1, 5, 7, 8, 9, 10}) {
        classCivilization* civilization = galaxy->CreateCivilization("Civ", 1, race, nullptr);
        ASSERT_NE(civilization, nullptr) << race;
        // An exact type match: an object of a derived class would fail here.
        EXPECT_EQ(typeid(*civilization), typeid(classCivilization)) << race;
    }
}

TEST(CreateCivilization, IndexesOutsideTheTablesAreRefused) {
    TestGalaxy galaxy;
    // 36 is the first index past the end, as 35 is accepted above; -1 is the first below the
    // start.
    EXPECT_EQ(galaxy->CreateCivilization("Civ", 36, 4, nullptr), nullptr);
    EXPECT_EQ(galaxy->CreatePlainCivilization("Civ", -1, nullptr), nullptr);
    EXPECT_EQ(galaxy->QueryCivilizationCount(), 0);
    EXPECT_EQ(galaxy->QueryCivilizationSlot(0), nullptr);
}

TEST(AddToTally, BattleTalliesByCode) {
    TestGalaxy galaxy;
    classCivilization* civilization = galaxy->CreatePlainCivilization("Civ", 4, nullptr);
    for (int32_t code : {10, 11, 20, 21, 23, 22, 0, 99})
        galaxy->AddToTally(4, code, 3);
    // Code 20 got 3 in the loop and gets 2 here, which gives the 5 expected in
    // alienShipsDestroyed. The other codes were booked once.
    galaxy->AddToTally(4, 20, 2);
    galaxy->AddToTally(9, 20, 50); // no such civilization
    const CivRecordsBlock& records = civilization->QueryRecords();
    EXPECT_EQ(records.techsResearched, 3);
    EXPECT_EQ(records.techsAcquired, 3);
    EXPECT_EQ(records.alienShipsDestroyed, 5);
    EXPECT_EQ(records.ownShipsLost, 3);
    EXPECT_EQ(records.soldiersKilled, 3);
    // Still 0 after every code in the loop, 22, 0 and 99 included.
    EXPECT_EQ(records.mostPowerfulShipValue, 0);
}

} // namespace
