/*
 * Tests planet quality, improvement destruction, display names and the save image. The fixture
 * links planet 4, its colony and the owning civilization 2 through a test galaxy, because the
 * planet finds the other two only by looking them up there. The tests of picture names and the
 * save record need no galaxy and use a bare planet.
 */
#include "game/empire/planet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/ability_code.h"
#include "game/rules/improvement_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;
using testing_support::TestMapLinks;

namespace {

// A galaxy with ten improvement types of cost 10, each worth 10 planet quality, and planet 4
// with a colony of civilization 2.
class PlanetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 10; ++i) {
            auto* type = static_cast<classImprovementType*>(galaxy->QueryTypes().AddImprovementType("Dome"));
            type->cost = 10;
            // With 10 points per finished type, three of them plus modifier 5 and ability 20 make
            // the bonus of 55 in the quality cases.
            type->planetaryQualityBonus = 10;
        }
        planet = new classPlanet();
        planet->SetIndex(4);
        planet->SetQuality(12);
        galaxy->SetPlanet(4, planet);
        colony = new classColony();
        colony->SetOwner(2);
        colony->SetPlanet(4);
        galaxy->SetColony(4, colony);
        owner = galaxy->CreatePlainCivilization("Owner", 2, nullptr);
    }

    // Progress 10 equals the cost of 10, so the first `count` types become complete. Types already
    // complete stay so, which lets a test refill after a random destruction without knowing which
    // ones went.
    void Build(int32_t count) {
        for (int32_t type = 0; type < count; ++type)
            colony->SetImprovementProgress(type, 10);
    }

    TestGalaxy galaxy;
    classPlanet* planet = nullptr;
    classColony* colony = nullptr;
    classCivilization* owner = nullptr;
};

TEST_F(PlanetTest, QualityWithAColony) {
    struct Case {
        int32_t built;
        int16_t modifier;
        int32_t ability;
        uint32_t quality;
    } cases[] = {
        {1, 0, -30, 12}, // 10 + 0 - 30 counts as 0
        {1, 0, 0, 13},   // 12 * 110 / 100
        {3, 5, 20, 18},  // 12 * 155 / 100
        {0, -20, 0, 12}, // negative: 0
        {0, 100, 0, 24},
    };
    for (const Case& c : cases) {
        // The cases share one colony, so the improvements of the case before must go first.
        for (int32_t type = 0; type < 10; ++type)
            colony->ClearImprovement(type);
        Build(c.built);
        planet->SetModifier(kPlanetModifierQuality, c.modifier);
        owner->SetBaseAbility(kAbilityPlanetQuality, c.ability);
        // QueryQuality reads the computed ability and not the base value, so the recalculation has
        // to come before the check.
        owner->RecalcAbilities();
        EXPECT_EQ(planet->QueryQuality(), c.quality) << c.built << " " << c.modifier << " " << c.ability;
    }
    // Without the colony the modifier of 100 left by the last case no longer counts, and the base
    // quality 12 comes back.
    galaxy->SetColony(4, nullptr);
    EXPECT_EQ(planet->QueryQuality(), 12u);
    EXPECT_EQ(planet->CountImprovements(), 0);
    EXPECT_EQ(planet->DestroyImprovements(100), 0);
}

TEST_F(PlanetTest, DestroyingImprovements) {
    Build(7);
    EXPECT_EQ(planet->CountImprovements(), 7);
    // 50 * 7 / 100 is 3.5, cut to 3.
    EXPECT_EQ(planet->DestroyImprovements(50), 3);
    EXPECT_EQ(planet->CountImprovements(), 4);
    Build(7);
    EXPECT_EQ(planet->DestroyImprovements(100), 7);
    EXPECT_EQ(planet->CountImprovements(), 0);
    Build(7);
    EXPECT_EQ(planet->DestroyImprovements(250), 7);
    Build(7);
    EXPECT_EQ(planet->DestroyImprovements(0), 0);
    EXPECT_EQ(planet->DestroyImprovements(-40), 0);
    EXPECT_EQ(planet->CountImprovements(), 7);
}

TEST(Planet, PictureNames) {
    struct Case {
        int32_t quality;
        const char* name;
    } cases[] = {{0, "Planet00"},  {7, "Planet07"},  {19, "Planet19"},  {20, "Planet20"},
                 {25, "Planet20"}, {26, "Planet26"}, {400, "Planet26"}, {-3, "Planet00"}};
    for (const Case& c : cases) {
        classPlanet planet;
        planet.SetQuality(c.quality);
        EXPECT_STREQ(planet.QueryGraphicName(), c.name) << c.quality;
    }
}

TEST_F(PlanetTest, ListNameMarksAnOwnedUndefendedStar) {
    TestMapLinks links;
    planet->SetName("Terra Nova");
    EXPECT_STREQ(planet->QueryListName(), "Terra Nova"); // no star
    // Only an address, with no star behind it. It will do because QueryListName merely tests it
    // for null and passes it to the links, whose answers the test sets.
    auto* star = reinterpret_cast<classStar*>(0x2000);
    galaxy->SetStar(7, star);
    planet->SetStarIndex(7);
    EXPECT_STREQ(planet->QueryListName(), "Terra Nova"); // unowned
    links.starOwner = 3;
    EXPECT_STREQ(planet->QueryListName(), "Terra Nova*");
    links.starDefended = 1;
    EXPECT_STREQ(planet->QueryListName(), "Terra Nova");
    // Taken out again so the galaxy is not left holding an address that is no star.
    galaxy->SetStar(7, nullptr);
}

TEST(Planet, SaveRecordRoundTrip) {
    classPlanet planet;
    planet.SetName(std::string(80, 'x').c_str());
    EXPECT_EQ(std::strlen(planet.QueryName()), 53u);
    planet.SetName("Vega II");
    planet.SetIndex(321);
    planet.SetStarIndex(64);
    planet.SetColonized(1);
    planet.SetQuality(17);
    // The claims run from -5 to 100, so both signs pass through the record.
    for (int32_t civ = 0; civ < 36; ++civ)
        planet.SetClaim(civ, civ * 3 - 5);
    for (int32_t m = 0; m < 10; ++m)
        planet.SetModifier(m, static_cast<int16_t>(-m * 100));

    uint8_t record[kPlanetRecordSize];
    // This fill and the different one for the second record make any byte the save leaves
    // unwritten show up in the comparison.
    std::memset(record, 0xEE, sizeof record);
    ASSERT_EQ(planet.SaveToRecord(record), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(record), "Vega II");
    // 321 is 0x0141, stored low byte first straight after the 54 bytes of name.
    EXPECT_EQ(record[54], 0x41); // 321
    EXPECT_EQ(record[55], 0x01);
    // The claims start at 54 + 4 * 4 = 70.
    EXPECT_EQ(record[70], 0xFB);  // claim 0: -5
    // The modifiers start at 70 + 36 * 4 = 214, two bytes each, so modifier 1 is at 216; -100 is
    // 0xFF9C.
    EXPECT_EQ(record[216], 0x9C); // modifier 1: -100
    EXPECT_EQ(record[217], 0xFF);

    classPlanet copy;
    ASSERT_EQ(copy.LoadFromRecord(record), 1);
    uint8_t again[kPlanetRecordSize];
    std::memset(again, 0x11, sizeof again);
    copy.SaveToRecord(again);
    EXPECT_EQ(std::memcmp(record, again, sizeof record), 0);
    EXPECT_EQ(copy.QueryStarIndex(), 64);
    EXPECT_EQ(copy.QueryClaim(35), 100);
    EXPECT_EQ(copy.QueryModifier(9), -900);
    EXPECT_EQ(copy.QueryClaim(36), 0);
    EXPECT_EQ(copy.QueryModifier(10), 0);

    // A name filling its whole field is cut by one to its terminator.
    std::memset(record, 'N', classPlanet::kNameSize);
    // The name field now has no terminator at all, so the load has to supply one.
    copy.LoadFromRecord(record);
    EXPECT_EQ(std::strlen(copy.QueryName()), 53u);
}

} // namespace
