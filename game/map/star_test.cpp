/*
 * Checks a star's rules with fake ships and a small test world in place of the real game. Most
 * cases build a star, alone or on the world's map, settle colonies or put fake ships in orbit,
 * then compare the results with figures worked out by hand. The save tests write a record, change
 * bytes in it where needed and load it back, so they fix the offsets and the version rules. The
 * icon and sprite tests need StarModels to be created before the star gets its sprites.
 */
#include "game/map/star.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/mem_manager.h"
#include "game/empire/colony.h"
#include "game/empire/save_record.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/star_test_support.h"
#include "game/rules/improvement_type.h"
#include "game/rules/type_database.h"

namespace {

using star_test::Armed;
using star_test::FakeShip;
using star_test::FakeShips;
using star_test::StarModels;
using star_test::StarWorld;

// The slot must already hold a planet. The approval is set after founding, so a test gets the
// value it asked for, 50 unless it names another.
classColony* Settle(StarWorld& world, classStar* star, int32_t slot, int32_t owner, uint32_t population,
                    int32_t approval = 50) {
    classColony* colony = FoundColony(*world.galaxy, star->QueryPlanet(slot), owner, population);
    colony->SetApproval(approval);
    return colony;
}

TEST(StarTest, AFreshStarHasTheDocumentedDefaults) {
    classStar star;
    EXPECT_EQ(star.QueryKind(), map_kind::kStar);
    EXPECT_EQ(star.QueryOwner(), -1);
    EXPECT_EQ(star.QueryIndex(), -1);
    EXPECT_FLOAT_EQ(star.QueryRadius(), 31.0f);
    EXPECT_EQ(star.QuerySensorRadius(), 5);
    EXPECT_EQ(star.QueryLastSensorX(), -1);
    EXPECT_EQ(star.QueryLastSensorY(), -1);
    EXPECT_EQ(star.QueryNumFreeOrbitSlots(), 16);
    EXPECT_EQ(star.QueryOrbitingShip(-1), nullptr);
    EXPECT_EQ(star.QueryOrbitingShip(16), nullptr);
    for (int32_t i = 0; i < classStar::kPlanetSlots; ++i) {
        EXPECT_EQ(star.QueryPlanetSlot(i), -1);
        EXPECT_EQ(star.QueryColonySlot(i), -1);
    }
    // One past the last of the five slots: an index out of range reads as none.
    EXPECT_EQ(star.QueryPlanetSlot(5), -1);
    EXPECT_EQ(star.CalcLoyalty(), 0);
    EXPECT_EQ(star.QueryApproval(), 0);
    EXPECT_EQ(star.QueryPopulation(), 0u);
}

// Gives the fields distinct values, so that two swapped in the record would show, and checks some
// fields at fixed offsets besides comparing the two images.
TEST(StarTest, TheRecordRoundTripsByteForByte) {
    StarModels models;
    classStar star;
    star.SetSprite("Star01", 0);
    star.PlayAnimation("Default", Model2DInstance::kLoop, 0);
    star.SetName("Altair");
    star.SetIndex(4);
    star.SetPosition(832.0f, 96.0f, 3.0f);
    star.SetOwner(2);
    star.SetStarPosition(831, 95);
    star.SetType(3);
    for (int32_t p : {17, 18, 19})
        star.AddPlanet(p);
    star.SetColonySlot(1, 18);
    star.SetWarned(1);
    star.SetInfluenceBase(12);
    // The marks run from -50 to 55, so negative values make the trip as well.
    for (int32_t c = 0; c < classStar::kCivilizationMarks; ++c)
        star.SetCivilizationMark(c, c * 3 - 50);
    star.SetSensorRadius(4);
    star.SetRevolt(1);

    uint8_t first[classStar::kRecordSize], second[classStar::kRecordSize];
    // The buffers start with different bytes: one that SaveToRecord failed to write would be 0xAB
    // in the first and 0xCD in the second, and the comparison would fail.
    std::memset(first, 0xAB, sizeof first);
    std::memset(second, 0xCD, sizeof second);
    ASSERT_EQ(star.SaveToRecord(first), 1);
    RecordReader r(first + 198, classStar::kRecordSize - 198);
    EXPECT_EQ(r.GetInt32(), 2); // owner at 198
    r.Skip(4);
    EXPECT_EQ(r.GetInt32(), 18); // colony slot 1 at 206
    // From 210, three colony slots and three planet slots of 4 bytes each lead to 234.
    r.Skip(12 + 12);
    EXPECT_EQ(r.GetInt32(), -1); // planet slot 3 at 234
    // From 238, the last planet slot and the position, type and planet count lead to 258.
    r.Skip(4 + 16);
    EXPECT_EQ(r.GetInt32(), 1); // the warned flag at 258

    classStar copy;
    ASSERT_EQ(copy.LoadFromRecord(first, 22), 1);
    ASSERT_EQ(copy.SaveToRecord(second), 1);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
    EXPECT_STREQ(copy.QueryName(), "Altair");
    EXPECT_EQ(copy.QueryOwner(), 2);
    EXPECT_EQ(copy.QueryPlanetCount(), 3);
    EXPECT_EQ(copy.QuerySectorX(), 1);
    EXPECT_EQ(copy.QueryCivilizationMark(35), 55);
    EXPECT_EQ(copy.QueryWarned(), 1); // a foreshadowed defection survives the save
    EXPECT_EQ(copy.IsInRevolt(), 1);
    EXPECT_NE(copy.QuerySprite(classStar::kSlotLogo), nullptr); // the logo comes with the owner
    EXPECT_EQ(star.LoadFromRecord(nullptr, 22), 0);
}

// Loads one full-length record under several version numbers. The flags are set in the bytes
// throughout, so a 0 after loading shows that the version skipped them.
TEST(StarTest, OlderRecordsLackTheRevoltAndDestroyedFlags) {
    struct Case {
        int32_t version;
        // Version 8 has no size delta, yet both flags read as 0; versions 9, 10, 12 and 13 stand
        // on either side of the points where a flag came in.
        int32_t delta;
        int revolt, destroyed;
    } cases[] = {{8, 0, 0, 0}, {9, 8, 0, 0}, {10, 4, 1, 0}, {12, 4, 1, 0}, {13, 0, 1, 1}, {22, 0, 1, 1}};
    classStar star;
    star.SetRevolt(1);
    uint8_t record[classStar::kRecordSize];
    ASSERT_EQ(star.SaveToRecord(record), 1);
    // The last 4 bytes of the record, written directly so that the source star itself is not
    // destroyed.
    RecordWriter(record + 426, 4).PutInt32(1); // destroyed
    for (const Case& c : cases) {
        classStar loaded;
        EXPECT_EQ(loaded.QueryRecordSizeDelta(c.version), c.delta) << c.version;
        ASSERT_EQ(loaded.LoadFromRecord(record, c.version), 1);
        EXPECT_EQ(loaded.IsInRevolt(), c.revolt) << c.version;
        EXPECT_EQ(loaded.IsDestroyed(), c.destroyed) << c.version;
    }
}

TEST(StarTest, ALoadedDestroyedStarIsTakenOffTheMapButKept) {
    StarWorld world;
    classStar* star = world.AddStar(0, 3, 3, {});
    uint8_t record[classStar::kRecordSize];
    ASSERT_EQ(star->SaveToRecord(record), 1);
    RecordWriter(record + 426, 4).PutInt32(1);
    // Loaded into the star that is on the map, because retiring works through the star's own map.
    ASSERT_EQ(star->LoadFromRecord(record, 22), 1);
    EXPECT_EQ(world.map.QueryFirstStar(), nullptr);
    EXPECT_EQ(world.map.QueryStarIndex().size(), 0u);
    EXPECT_EQ(world.galaxy->QueryStar(0), star); // the map frees it when cleared
}

TEST(StarTest, SettingTheNameNumbersThePlanets) {
    StarWorld world;
    classStar* star = world.AddStar(0, 3, 3, {5, 6, 7});
    star->SetName("Vega");
    EXPECT_STREQ(star->QueryPlanet(0)->QueryName(), "Vega I");
    EXPECT_STREQ(star->QueryPlanet(2)->QueryName(), "Vega III");
    // Longer than the name buffer, so the star's name is cut. The planet still gets its numeral
    // after the 49 letters that remain.
    const std::string longName(60, 'x');
    star->SetName(longName.c_str());
    EXPECT_EQ(std::strlen(star->QueryName()), OVObject::kNameSize - 1);
    EXPECT_EQ(std::string(star->QueryPlanet(0)->QueryName()), std::string(49, 'x') + " I");
}

TEST(StarTest, ListNameMarksOwnedUndefendedStars) {
    FakeShips ships;
    classStar star;
    star.SetName("Deneb");
    EXPECT_STREQ(star.QueryListName(), "Deneb");
    star.SetOwner(1);
    EXPECT_STREQ(star.QueryListName(), "Deneb*");
    // Adds its defence of 3 and half its attack of 4, which makes the 5 expected below.
    classStarship* guard = ships.Add(Armed(5, 4, 3));
    ASSERT_EQ(star.EnterOrbit(guard), 0);
    EXPECT_EQ(star.QueryOrbitDefense(), 5);
    EXPECT_STREQ(star.QueryListName(), "Deneb");
    // With the guard gone the star is undefended again, so the mark must return.
    star.LeaveOrbit(guard);
    const std::string longName(45, 'n');
    star.SetName(longName.c_str());
    // The list name holds 32 characters: a long name gives up its end so that the mark still fits.
    EXPECT_EQ(std::string(star.QueryListName()), std::string(31, 'n') + "*");
}

TEST(StarTest, OrbitDefenceCountsLivingShipsOnly) {
    FakeShips ships;
    classStar star;
    classStarship* a = ships.Add(Armed(1, 3, 2.5f, 4));
    classStarship* b = ships.Add(Armed(1, 9, 0.4f));
    // No hit points left. If it counted, it would add 50 + 25 to the defence, be the strongest
    // defender and supply ability bit 8.
    classStarship* wreck = ships.Add(Armed(0, 50, 50, 8));
    for (classStarship* s : {a, b, wreck})
        ASSERT_EQ(star.EnterOrbit(s), 0);
    EXPECT_EQ(star.EnterOrbit(a), 1); // already in orbit
    // 2.5 + 1.5 = 4, then 4 + 0.4 + 4.5 = 8.9 -> 8.
    EXPECT_EQ(star.CalcDefenseStrength(), 8);
    EXPECT_EQ(star.QueryStrongestDefender(), b);
    EXPECT_EQ(star.HasOrbitingShipWithAbility(4), 1);
    EXPECT_EQ(star.HasOrbitingShipWithAbility(8), 0);
    // The wreck still takes up a slot: 16 − 3 = 13.
    EXPECT_EQ(star.QueryNumFreeOrbitSlots(), 13);
    EXPECT_EQ(ships[b].orbitSlot, 1);
}

// Entering with a fleet's lead brings its mates along until the slots run out.
TEST(StarTest, AFleetOfTwentyFillsTheSixteenSlots) {
    FakeShips ships;
    classStar star;
    std::vector<classStarship*> mates;
    classStarship* lead = ships.Add({});
    for (int i = 0; i < 19; ++i)
        mates.push_back(ships.Add({}));
    // The fleet list holds the 19 mates without the lead, which makes twenty ships.
    ships[lead].fleet = mates;
    // The result is 1 because not every ship found room, although the lead did get its slot.
    EXPECT_EQ(star.EnterOrbit(lead), 1);
    EXPECT_EQ(star.QueryNumFreeOrbitSlots(), 0);
    EXPECT_EQ(star.QueryOrbitingShip(0), lead);
    EXPECT_EQ(star.QueryOrbitingShip(1), mates.back()); // the last mate collected goes next
    int left = 0;
    for (classStarship* mate : mates)
        left += ships[mate].orbit == nullptr;
    // The lead takes one slot and 15 mates the others, so 19 − 15 = 4 stay outside.
    EXPECT_EQ(left, 4);
}

TEST(StarTest, LoyaltyOfMinorRacesIs505TimesAsStrong) {
    StarWorld world;
    classStar* empire = world.AddStar(0, 3, 3, {10});
    classStar* minor = world.AddStar(1, 30, 30, {10});
    Settle(world, empire, 0, 2, 1000, 80);
    // Owner 7 counts as a minor race here and owner 2 as an empire; population, approval and base
    // are the same.
    Settle(world, minor, 0, 7, 1000, 80);
    empire->SetLoyaltyBase(3);
    minor->SetLoyaltyBase(3);
    // 80 × 1000^0.3 / 10 = 63.2 -> 63, plus the base 3.
    EXPECT_EQ(empire->CalcLoyalty(), 66);
    // The factor covers the base too: (63 + 3) × 505 = 33330.
    EXPECT_EQ(minor->CalcLoyalty(), 66 * 505);
}

TEST(StarTest, InfluenceGrowsWithPopulationAndTheLaw) {
    StarWorld world;
    classStar* star = world.AddStar(0, 3, 3, {10, 10});
    star->SetInfluenceBase(7);
    EXPECT_EQ(star->CalcInfluence(), 7); // unowned
    classColony* colony = Settle(world, star, 1, 1, 8000);
    // sqrt(8000 / 1000 + 1) + 7 = 10.
    EXPECT_EQ(star->CalcInfluence(), 10);
    // Minus 250 % would make 10 into -15; such a bonus is ignored and the 10 stands.
    world.Civ(1)->SetBaseAbility(9, -250); // would turn the influence negative
    world.Civ(1)->RecalcAbility(9);
    EXPECT_EQ(star->CalcInfluence(), 10);
    world.Civ(1)->SetBaseAbility(9, 50);
    world.Civ(1)->RecalcAbility(9);
    // 10 plus 50 % gives 15.
    EXPECT_EQ(star->CalcInfluence(), 15);
    // The bonus is taken back, so the figures from here on start from 10 again.
    world.Civ(1)->SetBaseAbility(9, 0);
    world.Civ(1)->RecalcAbility(9);
    UPResolution* law = world.galaxy->QueryLaw(21);
    law->inForce = 1;
    law->parameter = colony->QueryPlanetIndex();
    // The law adds half to the 10. Setting 3 then brings it to 30, and setting 2 on top of that
    // back to 15.
    EXPECT_EQ(star->CalcInfluence(), 15);
    world.galaxy->SetGameSetting(3, 1);
    EXPECT_EQ(star->CalcInfluence(), 30);
    world.galaxy->SetGameSetting(2, 1);
    EXPECT_EQ(star->CalcInfluence(), 15);
    // An improvement taking more than the whole influence leaves none.
    auto* shame = static_cast<classImprovementType*>(world.galaxy->QueryTypes().AddImprovementType("Shame"));
    shame->cost = 10;
    shame->prestigeBonus = -300;
    // The type just added is the last in the list, and a progress of 10 equals its cost.
    colony->SetImprovementProgress(world.galaxy->QueryImprovementTypeCount() - 1, 10);
    EXPECT_EQ(star->CalcInfluence(), 0);
}

TEST(StarTest, PopulationIsTakenByShareAndAddedEvenly) {
    StarWorld world;
    classStar* star = world.AddStar(0, 3, 3, {10, 10, 10});
    star->RemovePopulation(100); // no population: nothing to divide
    star->AddPopulation(100, 0); // no colonies: nothing to divide
    classColony* a = Settle(world, star, 0, 1, 300);
    classColony* b = Settle(world, star, 2, 1, 100);
    // Half of the 400 people go, and each colony loses half of its own: 300 becomes 150 and 100
    // becomes 50.
    star->RemovePopulation(200);
    EXPECT_EQ(a->QueryPopulation(), 150u);
    EXPECT_EQ(b->QueryPopulation(), 50u);
    star->RemovePopulation(1000); // more than there is: nobody goes below 0
    EXPECT_EQ(star->QueryPopulation(), 0u);
    // Every one arrives: the first colony takes the one that does not divide.
    star->AddPopulation(101, 0);
    EXPECT_EQ(a->QueryPopulation(), 51u);
    EXPECT_EQ(b->QueryPopulation(), 50u);
    // With 1 as the second argument the number replaces the population: 10 over two colonies is 5
    // each, and the former 51 and 50 are gone.
    star->AddPopulation(10, 1);
    EXPECT_EQ(b->QueryPopulation(), 5u);
    EXPECT_EQ(star->QueryApproval(), 50);
    // 50 % of the population 10 × (100 − 50) / 100.
    EXPECT_EQ(star->CalcUnhappyCitizens(50), 2);
}

// An empty slot gives 0, so a missing icon fails the comparison as long as the expected frame is
// not 0.
uint16_t FrameIn(const classStar& star, int32_t slot) {
    return star.QuerySprite(slot) ? star.QuerySpriteFrameSlot(slot) : 0;
}

TEST(StarTest, IconsFollowTheOwnerAndHideAndReturn) {
    StarModels models;
    StarWorld world;
    classStar* star = world.AddStar(0, 3, 3, {10});
    Settle(world, star, 0, 1, 100, 20);
    EXPECT_EQ(star->QuerySpriteBook(classStar::kSlotLogo), star_test::kLogoBook);
    EXPECT_EQ(star->QuerySprite(classStar::kSlotShield), nullptr);
    star->UpdateIcons();
    EXPECT_EQ(FrameIn(*star, classStar::kSlotMood), star_test::IconFrames().at("Unhappy"));
    // Approval is still 20, so this shows that the revolt icon takes precedence over the unhappy
    // one.
    star->SetRevolt(1);
    star->UpdateIcons();
    EXPECT_EQ(FrameIn(*star, classStar::kSlotMood), star_test::IconFrames().at("Revolt"));
    star->HideIcons();
    EXPECT_EQ(star->QuerySprite(classStar::kSlotMood), nullptr);
    // The icons are worked out afresh from the star's state, so hiding them loses nothing.
    star->UpdateIcons();
    EXPECT_EQ(FrameIn(*star, classStar::kSlotMood), star_test::IconFrames().at("Revolt"));
    // The owner's only colony is its home planet.
    EXPECT_EQ(star->IsHomeworld(), 1);
    EXPECT_EQ(FrameIn(*star, classStar::kSlotHomeworld), star_test::IconFrames().at("Homeworld"));
    star->SetRevolt(0);
    // At 30 there is no mood icon, while 20 gave the unhappy one.
    star->QueryFirstColony()->SetApproval(30);
    star->UpdateIcons();
    EXPECT_EQ(star->QuerySprite(classStar::kSlotMood), nullptr);

    star->SetOwner(2); // no "Logo02"-less fallback needed; owner 1 had one too
    EXPECT_EQ(star->QuerySpriteBook(classStar::kSlotLogo), star_test::kLogoBook);
    // Owner 5 has no logo among the test models and gets the unknown one; without an owner the
    // slot is empty.
    star->SetOwner(5);
    EXPECT_EQ(star->QuerySpriteBook(classStar::kSlotLogo), star_test::kUnknownLogoBook);
    star->SetOwner(-1);
    EXPECT_EQ(star->QuerySprite(classStar::kSlotLogo), nullptr);
}

TEST(StarTest, SpritesGoOutInGroupsOfFourWithTheFirstMarked) {
    StarModels models;
    MemManager pool("StarTest");
    GfxManager gfx(&pool, nullptr);
    FakeShips ships;
    classStar star;
    star.SetSprite("Star01", 0);
    star.PlayAnimation("Default", Model2DInstance::kLoop, 0);
    star.SetOwner(1);
    ASSERT_EQ(star.EnterOrbit(ships.Add(Armed(10, 0, 1))), 0);
    star.ShowShieldIcon(1);
    // Together with the star, logo and shield these make seven sprites, enough for a second group.
    for (int32_t slot = 4; slot <= 7; ++slot) {
        star.SetSprite("Icons", slot);
        star.PlayAnimation("Tech", 34, slot);
    }
    star.SetPosition(64.9f, 128.0f, 2.0f);
    EXPECT_EQ(star.SubmitSprites(&gfx), 4u);
    std::vector<uint32_t> firstFlags;
    for (GfxDrawRequest* r = gfx.First(); r; r = gfx.Next()) {
        EXPECT_EQ(r->flags, 0x20050001u);
        // The fraction is cut off, not rounded: 64.9 gives 64.
        EXPECT_EQ(r->x, 64);
        EXPECT_EQ(r->userData, &star);
        firstFlags.push_back(r->spriteFlags[0]);
        EXPECT_EQ(r->spriteFlags[1], 0u);
    }
    // Two requests went out, and the mark is on the first sprite of the first one alone.
    EXPECT_EQ(firstFlags, (std::vector<uint32_t>{0x40000000u, 0u}));
}

} // namespace
