// Contact between civilizations on the program's own map: every civilization's ships and stars
// carry sensor circles, and a computer player meets what its own sensors cover, not what the
// player's fog of war shows.
#include <gtest/gtest.h>

#include <cstring>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

// A galaxy of 4 x 4 sectors (48 x 48 squares) with the player and ten computer empires, and a
// probe design whose sensors reach 3 squares.
class Sensors : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir_.Path());
        InstallGalaxyMap();
        ASSERT_EQ(galaxy_->SetGalaxySize(4), 0);
        map_ = QueryGalaxyMap().QueryGameMap();
        ASSERT_NE(map_, nullptr);
        for (int32_t i = 0; i < kCivs; ++i)
            civ_[i] = galaxy_->CreatePlainCivilization(i == 0 ? "Player" : "Empire", i, "");
        std::strcpy(probe_.recordName, "Probe");
        std::strcpy(probe_.name, "Probe");
        std::strcpy(probe_.model, "Probe");
        probe_.hitPoints = 10;
        probe_.speed = 3;
        probe_.sensorRange = 3;
    }
    void TearDown() override {
        QueryGalaxyMap().ClearMap();
        classGalaxy::SetMapLinks(nullptr);
        platform::GameFiles().SetRoot(old_);
    }

    classStar* StarAt(int32_t x, int32_t y, int32_t owner) {
        classStar* star = map_->CreateStar(nullptr, 1);
        star->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
        star->SetStarPosition(x * 64 + 31, y * 64 + 31);
        star->SetOwner(owner);
        map_->AddStar(star);
        galaxy_->SetStar(stars_++, star);
        return star;
    }
    classStarship* ShipAt(int32_t x, int32_t y, int32_t owner) {
        classStarship* ship = map_->CreateShipObject("Probe");
        ship->CreateFromType(&probe_, owner);
        ship->PlaceAtSquare(x, y);
        map_->AddShip(ship);
        return ship;
    }
    int32_t Relation(int32_t a, int32_t b) const { return civ_[a]->QueryRelation(b); }

    testing_support::TestGalaxy galaxy_;
    testing_support::TempDir dir_;
    std::filesystem::path old_;
    OVTileMap* map_ = nullptr;
    static constexpr int32_t kCivs = 11;
    classCivilization* civ_[kCivs] = {};
    classShipType probe_;
    int32_t stars_ = 0;
};

TEST_F(Sensors, AComputerEmpireMeetsWhatItsOwnShipsAndStarsCover) {
    struct Case {
        const char* what;
        int32_t starX;   // the rival's star on row 10, -1 for none
        int32_t shipX;   // the rival's probe on row 10, -1 for none
        int32_t otherX;  // the third empire's probe on row 10
        int32_t expected;
    };
    const Case cases[] = {
        {"a ship 4 squares from the star (radius 5 reaches 4)", 10, -1, 14, 5},
        {"a ship 5 squares from the star", 10, -1, 15, 0},
        {"a ship 2 squares from a probe (range 3 reaches 2)", -1, 20, 22, 5},
        {"a ship 3 squares from a probe", -1, 20, 23, 0},
        {"a ship 6 squares from the star, 2 from a probe", 10, 14, 16, 5},
    };
    // Each case on its own row, with its own pair of empires (1 and 2, 3 and 4, ...).
    int32_t row = 2;
    int32_t first = 1;
    for (const Case& c : cases) {
        if (c.starX >= 0)
            StarAt(c.starX, row, first);
        if (c.shipX >= 0)
            ShipAt(c.shipX, row, first);
        ShipAt(c.otherX, row, first + 1);
        row += 10;
        first += 2;
    }
    first = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        civ_[first]->UpdateContacts();
        EXPECT_EQ(Relation(first, first + 1), c.expected);
        EXPECT_EQ(Relation(first + 1, first), c.expected);
        for (int32_t other = 1; other < kCivs; ++other)
            EXPECT_TRUE(other == first || other == first + 1 || Relation(first, other) == 0) << "met empire " << other;
        first += 2;
    }
}

TEST_F(Sensors, ThePlayersSightMakesNoContactBetweenOthers) {
    // The player's two probes see both empires' probes; those are 6 squares apart and never meet.
    ShipAt(19, 20, 0);
    ShipAt(23, 20, 0);
    ShipAt(18, 20, 1);
    ShipAt(24, 20, 2);
    QueryGalaxyMap().RebuildFog();
    civ_[0]->UpdateContacts();
    EXPECT_EQ(Relation(0, 1), 5) << "the player meets what his fog of war shows, no frame drawn";
    EXPECT_EQ(Relation(0, 2), 5);
    civ_[1]->UpdateContacts();
    civ_[2]->UpdateContacts();
    EXPECT_EQ(Relation(1, 2), 0);
    EXPECT_EQ(Relation(2, 1), 0);
}

TEST_F(Sensors, AComputerEmpireMeetsThePlayerThroughItsOwnSensors) {
    StarAt(30, 30, 0);
    ShipAt(32, 30, 2);
    QueryGalaxyMap().RebuildFog();
    civ_[2]->UpdateContacts();
    EXPECT_EQ(Relation(2, 0), 5);
    EXPECT_EQ(Relation(0, 2), 5);
    EXPECT_EQ(Relation(2, 1), 0);
}

TEST_F(Sensors, InactiveAndDestroyedShipsNeitherSeeNorAreSeen) {
    StarAt(10, 10, 1);
    ShipAt(12, 10, 2)->SetActive(0);
    classStarship* probe = ShipAt(30, 10, 1);
    ShipAt(31, 10, 2)->Destroy(0);
    civ_[1]->UpdateContacts();
    EXPECT_EQ(Relation(1, 2), 0);
    probe->SetActive(0);
    ShipAt(31, 10, 2);
    civ_[1]->UpdateContacts();
    EXPECT_EQ(Relation(1, 2), 0) << "the rival's only probe is off the map";
    probe->SetActive(1);
    civ_[1]->UpdateContacts();
    EXPECT_EQ(Relation(1, 2), 5);
}

} // namespace
