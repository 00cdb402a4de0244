/*
 * Checks the ship file by saving from the fixture's map, loading into a second map and comparing
 * names, a target link, serials and bytes. Damaged copies of a saved file are written back to see
 * them refused, and a table drives FindShipCount alone with small inputs. Files go through a Files
 * object rooted in a temporary directory, where each saving test first creates the Game folder.
 */
#include "game/world/ships_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/map/ship_test_fixture.h"
#include "game/rules/type_database.h"
#include "tests/support/temp_dir.h"

namespace {

class ShipsFileTest : public map_test::ShipFixture {
protected:
    ShipsFileTest() {
        // Records name their ship type, and LoadShips looks it up in the galaxy, so the type has
        // to be registered there for loading to succeed.
        saved_ = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType("Lancer"));
        std::strcpy(saved_->model, "Probe");
        saved_->hitPoints = 20;
        saved_->speed = 4;
        other_.SetSquarePixelSize(64, 64);
        other_.SetSectorSize(12, 12);
        other_.NewMap(24, 24);
    }
    ~ShipsFileTest() override { other_.FillMap(nullptr, 0); }

    classStarship* Ship(const char* name, int32_t x) {
        classStarship* ship = ShipAt(x, 2, 3, saved_);
        ship->SetName(name);
        return ship;
    }
    std::string File() { return dir_.Read("Game/Ships.galaxy"); }
    std::vector<std::string> Names(const OVTileMap& map) {
        std::vector<std::string> names;
        // Uses the same filter and order as SaveShipsFile, so the result lines up with the
        // records.
        for (const classStarship* ship = map.QueryFirstShip(); ship; ship = ship->QueryNext())
            if (!ship->IsDestroyed())
                names.push_back(ship->QueryName());
        return names;
    }

    testing_support::TempDir dir_;
    platform::Files files_{dir_.Path()};
    classShipType* saved_ = nullptr;
    OVTileMap other_;
};

TEST_F(ShipsFileTest, NoShipsGiveTheSingleCharacterZero) {
    std::filesystem::create_directories(dir_ / "Game");
    ASSERT_EQ(SaveShipsFile("Game", map_, files_), 1);
    EXPECT_EQ(File(), "0");
    // Zero is the number of ships made; a refused file would give -1.
    EXPECT_EQ(LoadShipsFile("Game", 22, other_, files_), 0);
}

TEST_F(ShipsFileTest, ShipsNamedWithDigitsLoadBackInOrderAndSaveTheSameFile) {
    std::filesystem::create_directories(dir_ / "Game");
    Ship("12 Monkeys", 1);
    Ship("Vesta", 2)->SetDestroyed(1, 3); // destroyed this turn: neither counted nor written
    classStarship* third = Ship("3", 3);
    Ship("7", 4)->SetTargetShip(third);
    ASSERT_EQ(SaveShipsFile("Game", map_, files_), 1);
    const std::string first = File();
    ASSERT_EQ(first.size(), 1 + 3 * size_t(classStarship::kRecordSize));
    // The count 3 runs straight into the name "12 Monkeys". Read greedily it would be 312, and
    // only the file's length settles on 3.
    EXPECT_EQ(first.substr(0, 3), "312");

    ASSERT_EQ(LoadShipsFile("Game", 22, other_, files_), 3);
    EXPECT_EQ(Names(other_), (std::vector<std::string>{"12 Monkeys", "3", "7"}));
    const classStarship* seventh = other_.QueryFirstShip()->QueryNext()->QueryNext();
    ASSERT_NE(seventh->QueryTargetShip(), nullptr);
    EXPECT_STREQ(seventh->QueryTargetShip()->QueryName(), "3");
    EXPECT_GT(other_.QueryNextShipSerial(), third->QuerySerial());
    // Comparing the bytes of a second save also covers record fields that no expectation above
    // names.
    ASSERT_EQ(SaveShipsFile("Game", other_, files_), 1);
    EXPECT_EQ(File(), first);
}

TEST_F(ShipsFileTest, DamagedFilesAreRefusedAndUnknownTypesSkipped) {
    std::filesystem::create_directories(dir_ / "Game");
    Ship("Alpha", 1);
    Ship("Beta", 2);
    ASSERT_EQ(SaveShipsFile("Game", map_, files_), 1);
    const std::string whole = File();
    // The damaged copies are edited in place: "3" + whole.substr(1) and the like inline into a
    // copy that GCC's -O3 misreads as overlapping (-Wrestrict).
    std::string wrongCount = whole, leadingByte = whole;
    // The file holds two records, so a count of 3 asks for one too many, and the "A" of "Alpha"
    // ends the digits there.
    wrongCount[0] = '3';
    leadingByte.insert(leadingByte.begin(), 'x');
    for (const std::string& bad : std::vector<std::string>{whole.substr(0, whole.size() - 1), whole + "x", wrongCount,
                                                           leadingByte, std::string("")}) {
        SCOPED_TRACE(bad.size());
        dir_.Write("Game/Ships.galaxy", bad);
        EXPECT_EQ(LoadShipsFile("Game", 22, other_, files_), -1);
        EXPECT_TRUE(Names(other_).empty());
    }
    std::string unknown = whole;
    // The 1 steps over the count digit, and 660 reaches the type name inside the first record. The
    // 12 bytes are the eleven letters and the closing zero.
    std::memcpy(&unknown[1 + 660], "Dreadnought", 12);
    dir_.Write("Game/Ships.galaxy", unknown);
    // The length is unchanged, so the count of 2 still fits and only the altered record is lost.
    EXPECT_EQ(LoadShipsFile("Game", 22, other_, files_), 1);
    EXPECT_EQ(Names(other_), (std::vector<std::string>{"Beta"}));
}

TEST(ShipCountTest, TheCountIsTheOneThatFitsTheLength) {
    struct Case {
        std::string file;
        uint32_t recordSize;
        int64_t count;
    };
    // "123xy" has 5 bytes. With 4-byte records 1 * 4 + 1 = 5 fits; with 3-byte records the
    // prefixes give 4, 38 and 372, and none fits.
    const Case cases[] = {
        {"123xy", 4, 1},           // "1", then a record that begins with digits
        {"21abcdefg", 4, 2},       // "2", then two records
        {"12abcdefghijkl", 1, 12}, // two digits of count
        {"0", 752, 0},             // no ships
        {"123xy", 3, -1},
        {"", 4, -1},
        {"a123", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(FindShipCount(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), c.recordSize), c.count);
    }
}

} // namespace
