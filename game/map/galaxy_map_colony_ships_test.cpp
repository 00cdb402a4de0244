#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/string_utils.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

// A galaxy of 4 × 4 sectors on the program's map, one star with the player's colony, and a
// frigate design.
class ColonyShipyard : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir_.Path());
        InstallGalaxyMap();
        ASSERT_EQ(galaxy_->SetGalaxySize(4), 0);
        map_ = QueryGalaxyMap().QueryGameMap();
        ASSERT_NE(map_, nullptr);
        galaxy_->CreatePlainCivilization("Player", 0, "");
        star_ = map_->CreateStar(nullptr, 1);
        star_->SetPosition(float(13 * 64 + 32), float(14 * 64 + 32), 0);
        star_->SetStarPosition(13 * 64 + 31, 14 * 64 + 31);
        map_->AddStar(star_);
        galaxy_->SetStar(0, star_);
        auto* planet = new classPlanet;
        planet->SetIndex(1);
        planet->SetStarIndex(0);
        planet->SetQuality(15);
        galaxy_->SetPlanet(1, planet);
        star_->AddPlanet(1);
        colony_ = FoundColony(*galaxy_, planet, 0, 1000);
        ASSERT_NE(colony_, nullptr);
        auto* frigate = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType("Frigate"));
        SafeStrNCpy(frigate->model, "Probe", sizeof frigate->model);
        frigate->cost = 100;
        frigate->hitPoints = 20;
        frigate->abilities = kShipTroops;
    }
    void TearDown() override {
        QueryGalaxyMap().ClearMap();
        classGalaxy::SetMapLinks(nullptr);
        platform::GameFiles().SetRoot(old_);
    }

    testing_support::TestGalaxy galaxy_;
    testing_support::TempDir dir_;
    std::filesystem::path old_;
    OVTileMap* map_ = nullptr;
    classStar* star_ = nullptr;
    classColony* colony_ = nullptr;
};

TEST_F(ColonyShipyard, APaidFrigateJoinsTheStarsOrbit) {
    ASSERT_EQ(colony_->SetMilitaryProject("Frigate", 4), 1);
    colony_->BuyMilitaryProject();
    EXPECT_EQ(colony_->CompleteMilitaryProject(), nullptr);
    classStarship* ship = map_->QueryFirstShip();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->QueryOwner(), 0);
    EXPECT_EQ(ship->QueryOrbitStar(), star_);
    EXPECT_EQ(ship->QueryHomeStar(), star_);
    EXPECT_EQ(ship->QueryBuildingColony(), colony_);
    EXPECT_EQ(ship->QueryAIRole(), 4);
    EXPECT_EQ(star_->QueryNumFreeOrbitSlots(), 15);
    EXPECT_STREQ(colony_->QueryMilitaryProjectName(), "Frigate"); // AutoBuild repeats it
    EXPECT_EQ(classGalaxy::QueryMapLinks().CountTroopShips(0), 1);
    EXPECT_EQ(classGalaxy::QueryMapLinks().QueryShipTypeId(ship), ship->QueryTypeID());
}

// The building colony's shipyard improvements raise its ships' attack and defence while the
// colony stands; a colony founded later on the same planet is not taken for it, by the ships or
// by a computer player that chose it as its shipyard.
TEST_F(ColonyShipyard, AShipyardColonyRaisesItsShipsUntilItIsDestroyed) {
    auto* yard = static_cast<classImprovementType*>(galaxy_->QueryTypes().AddImprovementType("Shipyard"));
    yard->cost = 10;
    yard->starshipQualityBonus = 50;
    auto* frigate = galaxy_->FindShipTypeByName("Frigate");
    frigate->attack = 10;
    frigate->defense = 6;
    frigate->abilities = kShipAttack;
    ASSERT_EQ(colony_->SetMilitaryProject("Frigate", 4), 1);
    colony_->BuyMilitaryProject();
    colony_->CompleteMilitaryProject();
    classStarship* ship = map_->QueryFirstShip();
    ASSERT_NE(ship, nullptr);
    // In orbit the attack of 10 counts as 16. No improvement yet: (1 + 100)% of 16 and 6.
    EXPECT_EQ(ship->QueryAttack(), 16);
    EXPECT_EQ(ship->QueryDefense(), 6);
    colony_->SetImprovementProgress(0, 10);
    EXPECT_EQ(colony_->QueryShipQualityBonus(), 50);
    EXPECT_EQ(ship->QueryAttack(), 24); // (51 + 100) * 16 / 100
    EXPECT_EQ(ship->QueryDefense(), 9); // (51 + 100) * 6 / 100

    const int32_t slot = colony_->QueryIndex();
    classCivilization* owner = galaxy_->FindCivilization(0);
    owner->SetAITargetColonySlot(slot);
    ASSERT_EQ(owner->QueryAITargetColony(), colony_);
    DestroyColony(*galaxy_, slot);
    colony_ = nullptr;
    EXPECT_EQ(owner->QueryAITargetColonySlot(), -1) << "nor is it the shipyard colony any more";
    EXPECT_EQ(ship->QueryBuildingColony(), nullptr);
    EXPECT_EQ(ship->QueryBuildingColonySlot(), -1);
    EXPECT_EQ(ship->QueryDefense(), 6);
    classColony* later = FoundColony(*galaxy_, galaxy_->QueryPlanet(slot), 0, 1000);
    ASSERT_NE(later, nullptr);
    later->SetImprovementProgress(0, 10);
    EXPECT_EQ(ship->QueryBuildingColony(), nullptr);
    EXPECT_EQ(ship->QueryDefense(), 6);
}

TEST_F(ColonyShipyard, AFullStarBuildsNothing) {
    for (int32_t i = 0; i < classStar::kOrbitSlots; ++i) {
        ASSERT_EQ(colony_->SetMilitaryProject("Frigate", 0), 1) << i;
        colony_->BuyMilitaryProject();
        colony_->CompleteMilitaryProject();
    }
    EXPECT_EQ(star_->QueryNumFreeOrbitSlots(), 0);
    EXPECT_STREQ(colony_->QueryMilitaryProjectName(), ""); // no slot left to repeat it
    EXPECT_EQ(colony_->SetMilitaryProject("Frigate", 0), 0);
}

TEST_F(ColonyShipyard, AWaitingShipTakesTheFirstFreedSlot) {
    for (int32_t i = 0; i < classStar::kOrbitSlots; ++i) {
        ASSERT_EQ(colony_->SetMilitaryProject("Frigate", 0), 1) << i;
        colony_->BuyMilitaryProject();
        colony_->CompleteMilitaryProject();
    }
    // A ship finished as the last slot was taken waits beside the star.
    classStarship* waiting = QueryGalaxyMap().BuildColonyShip("Frigate", 0, colony_, star_);
    ASSERT_NE(waiting, nullptr);
    colony_->SetPendingShip(waiting);
    EXPECT_EQ(colony_->PlacePendingShip(), 1);
    star_->LeaveOrbit(star_->QueryOrbitingShip(3));
    EXPECT_EQ(colony_->QueryPendingShip(), nullptr);
    EXPECT_EQ(waiting->QueryOrbitStar(), star_);
    EXPECT_EQ(star_->QueryNumFreeOrbitSlots(), 0);
}

} // namespace

// An empire's fleet totals as the treasury and the standings read them from the map: only
// active ships that are not destroyed count, each with its type's maintenance and strength.
TEST_F(ColonyShipyard, MaintenanceAndStrengthCountTheActiveShipsOfTheEmpire) {
    classShipType* frigate = galaxy_->FindShipTypeByName("Frigate");
    ASSERT_NE(frigate, nullptr);
    frigate->maintenance = 3;
    frigate->attack = 8;
    frigate->defense = 20;
    frigate->abilities = 0;
    auto ship = [&](int32_t owner, int active) {
        classStarship* s = map_->CreateShipObject(frigate->model);
        s->CreateFromType(frigate, owner);
        s->MoveTo(star_->QueryPosition());
        map_->IndexShip(s);
        s->SetActive(active);
        return s;
    };
    ship(0, 1);
    ship(0, 1);
    ship(0, 0);             // in the shipyard, not yet on the map
    ship(1, 1);             // another empire's
    ship(0, 1)->Destroy(0); // a wreck waiting for the purge
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    EXPECT_EQ(links.CalcShipMaintenance(0), 2 * 3);
    const int32_t each = 20 / 10 + 8;
    EXPECT_EQ(links.CalcMilitaryStrength(0), 2 * each + 0) << "the wreck has no hit points left to fight";
    EXPECT_EQ(galaxy_->FindCivilization(0)->CalcMilitaryStrength(), links.CalcMilitaryStrength(0));
}
