/*
 * Exercises the galaxy's sizes, slot limits, calendar, starting tables, names and anomaly pictures
 * through its public calls. Each test makes its own TestGalaxy. The string table and the model
 * manager are set on the class, not on one galaxy, so the tests that use them install them before
 * the galaxy is made and take them away after it is gone.
 */
#include "game/empire/galaxy.h"

#include <gtest/gtest.h>

#include "engine/core/book_string_table.h"
#include "engine/core/element_pool.h"
#include "engine/render/model2d.h"
#include "engine/render/model2d_manager.h"
#include "game/empire/colony.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// One row of expected results for a galaxy size, with sectors counted along one side.
struct SizeCase {
    int32_t sectors;
    int32_t stars;
    int32_t planets;
    int32_t anomalies;
    int32_t resources;
};

TEST(Galaxy, MetricsOfTheSixSizes) {
    TestGalaxy galaxy;
    const SizeCase cases[] = {
        {4, 24, 48, 51, 8},      {5, 33, 66, 77, 9},      {8, 64, 128, 178, 14},
        {12, 113, 226, 368, 20}, {16, 169, 338, 400, 26}, {24, 299, 598, 400, 38},
    };
    // One galaxy is resized from row to row, so this also shows that no count carries over from
    // the size before.
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.sectors);
        ASSERT_EQ(galaxy->SetGalaxySize(c.sectors), 0);
        EXPECT_EQ(galaxy->QueryMapSquareWidth(), c.sectors * 12);
        // A sector is 12 squares wide and a square 64 pixels, so size 24 gives 18432 pixels.
        EXPECT_EQ(galaxy->QueryMapPixelWidth(), c.sectors * 12 * 64);
        EXPECT_EQ(galaxy->QueryNumSectors(), c.sectors * c.sectors);
        // Planets are twice the stars. This call works out and stores both counts again, and the
        // queries after it read the stored ones.
        EXPECT_EQ(galaxy->CalcPlanetCount(), c.planets);
        EXPECT_EQ(galaxy->QueryStarCount(), c.stars);
        EXPECT_EQ(galaxy->QueryPlanetCount(), c.planets);
        EXPECT_EQ(galaxy->CalcAnomalyCount(), c.anomalies);
        EXPECT_EQ(galaxy->QueryResourceCount(), c.resources);
    }
    // A refused size leaves the last accepted one, 24, in force.
    EXPECT_EQ(galaxy->SetGalaxySize(7), 1);
    EXPECT_EQ(galaxy->QuerySectorsPerSide(), 24);
}

TEST(Galaxy, SlotsAreBoundedOnBothSides) {
    TestGalaxy galaxy;
    // A made-up address is enough here because the test only stores and compares it.
    auto* star = reinterpret_cast<classStar*>(0x1000);
    ASSERT_EQ(galaxy->SetStar(999, star), 0);
    EXPECT_EQ(galaxy->QueryStar(999), star);
    EXPECT_EQ(galaxy->QueryStar(1000), nullptr);
    EXPECT_EQ(galaxy->QueryStar(-1), nullptr);
    EXPECT_EQ(galaxy->SetStar(1000, star), 1);
    // The false pointer is taken out before the galaxy is destroyed, so that nothing can treat it
    // as a real star then.
    galaxy->SetStar(999, nullptr);

    // Once SetPlanet accepts the planet it belongs to the galaxy, which is why the test does not
    // delete it.
    auto* planet = new classPlanet();
    ASSERT_EQ(galaxy->SetPlanet(4999, planet), 0);
    EXPECT_EQ(galaxy->QueryPlanet(4999), planet);
    // The values lie just outside both ends of 0..4999, far beyond them, and at the limits of the
    // type.
    for (int32_t bad : {-1, -2, 5000, 100000, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(galaxy->QueryPlanet(bad), nullptr) << bad;
        EXPECT_EQ(galaxy->QueryColony(bad), nullptr) << bad;
    }
    // A refused slot does not take the object over.
    classColony colony;
    // The colony lives on the stack, so the galaxy must not keep it or try to delete it.
    EXPECT_EQ(galaxy->SetColony(5000, &colony), 1);
    EXPECT_EQ(galaxy->QueryCivilizationSlot(36), nullptr);
    // Slot 3 is within range but empty, and gives null just as a bad index does.
    EXPECT_EQ(galaxy->FindCivilization(3), nullptr);
}

TEST(Galaxy, CalendarAndMonthNames) {
    TestGalaxy galaxy;
    EXPECT_EQ(galaxy->QueryYear(), 2178);
    EXPECT_EQ(galaxy->QueryMonth(), 1);
    EXPECT_EQ(galaxy->QueryElapsedMonths(), 0);
    EXPECT_STREQ(galaxy->QueryMonthName(0), "Jan");
    ASSERT_EQ(galaxy->SetDate(2179, 1), 0);
    // Counted from January 2178: one year and no further months make 12.
    EXPECT_EQ(galaxy->QueryElapsedMonths(), 12);
    ASSERT_EQ(galaxy->SetDate(2180, 12), 0);
    // Two years are 24 months, and December adds 11 more.
    EXPECT_EQ(galaxy->QueryElapsedMonths(), 35);
    // Month 0 stands for the current month, while 1 to 12 name a fixed one. Other numbers give an
    // empty text, not null.
    EXPECT_STREQ(galaxy->QueryMonthName(0), "Dec");
    EXPECT_STREQ(galaxy->QueryMonthName(6), "Jun");
    EXPECT_STREQ(galaxy->QueryMonthName(13), "");
    EXPECT_STREQ(galaxy->QueryMonthName(-1), "");
    EXPECT_EQ(galaxy->SetDate(2180, 13), 1);
}

TEST(Galaxy, InitializedTables) {
    TestGalaxy galaxy;
    EXPECT_EQ(galaxy->QuerySectorsPerSide(), 5);
    EXPECT_EQ(galaxy->QueryTradeRouteAllowance(), 1);
    EXPECT_EQ(galaxy->QueryWinner(), -1);
    EXPECT_EQ(galaxy->QueryImprovementListEntry(0, 0), kFreeImprovementEntry);
    EXPECT_EQ(galaxy->QueryImprovementListEntry(4, 199), kFreeImprovementEntry);
    EXPECT_EQ(galaxy->QueryLaw(109)->inForce, 0);
    // Law 109 is the last entry, and the first index past it gives null.
    EXPECT_EQ(galaxy->QueryLaw(110), nullptr);
    EXPECT_EQ(galaxy->QuerySectorOwner(0, 0), -1);
    // Column 24 is outside even the largest map, and it reads as unowned like a free sector.
    EXPECT_EQ(galaxy->QuerySectorOwner(24, 0), -1);
    EXPECT_EQ(galaxy->QueryAIPlanningDone(), 1);
    EXPECT_EQ(galaxy->QueryAIThreadDone(), 1);
    galaxy->SetTradeRouteAllowance(12);
    // An allowance of 12 is stored as 9, not refused.
    EXPECT_EQ(galaxy->QueryTradeRouteAllowance(), 9);
    ASSERT_NE(QueryPathStepPool(), nullptr);
    EXPECT_EQ(QueryPathStepPool()->QueryElementSize(), kPathStepSize);
    EXPECT_EQ(QueryPathStepPool()->QueryBlockCount(), 1u);
    EXPECT_FLOAT_EQ(QueryDirectionVector(1).x, -1.0f);
    EXPECT_FLOAT_EQ(QueryDirectionVector(1).y, 1.0f);
    EXPECT_FLOAT_EQ(QueryDirectionVector(4).y, -1.0f);
    EXPECT_FLOAT_EQ(QueryDirectionVector(9).x, 0.0f);
}

TEST(Galaxy, GovernorAndGovernmentNamesComeFromTheStringTable) {
    testing_support::ScopedLog log;
    BookStringTable strings;
    const std::string text = "[TABLEALIAS DomesticGovernors]\n[DefaultGovernor0]\nAda\n[DefaultGovernor1]\nBo\n"
                             "[DefaultGovernor2]\nCy\n[DefaultGovernor3]\nDee\n[DefaultGovernor4]\nEve\n[TABLEEND]\n"
                             "[TABLEALIAS DomGovernmentScreen]\n[Democracy]\nRule of the many\n[TABLEEND]\n";
    ASSERT_EQ(strings.ParseText(text.data(), uint32_t(text.size())), ERRORSTATUS_OK);
    classGalaxy::SetStringTable(&strings);
    {
        TestGalaxy galaxy;
        const char* expected[] = {"Ada", "Bo", "Cy", "Dee", "Eve"};
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_STREQ(galaxy->QueryGovernorName(i), expected[i]);
        EXPECT_STREQ(galaxy->QueryGovernmentName(2), "Rule of the many");
        // The table has no text for this government, so its name is empty and not null.
        EXPECT_STREQ(galaxy->QueryGovernmentName(4), "");
    }
    classGalaxy::SetStringTable(nullptr);
}

TEST(Galaxy, InitializeTwiceKeepsTheOneGalaxy) {
    TestGalaxy galaxy;
    classGalaxy* first = QueryGalaxy();
    // A second call reports success and leaves the existing galaxy in place.
    EXPECT_EQ(GalaxyInitialize(), 0);
    EXPECT_EQ(QueryGalaxy(), first);
}

} // namespace

namespace {

TEST(Galaxy, AnomalyPicturesAreCountedUpToTheFirstGap) {
    Model2DManager models(nullptr);
    // The first digit is the kind and the second numbers its pictures from 0. Kind 0 has 00, 01
    // and 03, so its count stops at 2 because 02 is missing.
    for (const char* name : {"Anomaly00", "Anomaly01", "Anomaly03", "Anomaly20", "Anomaly90", "Anomaly91"})
        models.AddModels(new Model2D(name));
    classGalaxy::SetModelManager(&models);
    {
        TestGalaxy galaxy;
        const uint16_t expected[10] = {2, 0, 1, 0, 0, 0, 0, 0, 0, 2};
        for (int32_t c = 0; c < 10; ++c)
            EXPECT_EQ(galaxy->QueryAnomalyPictureCount(c), expected[c]) << c;
        // A kind past the last one has no pictures.
        EXPECT_EQ(galaxy->QueryAnomalyPictureCount(10), 0);
    }
    classGalaxy::SetModelManager(nullptr);
}

} // namespace
