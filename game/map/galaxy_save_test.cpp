/*
 * Round-trip tests for saving and loading a galaxy, run against real files in a temporary folder.
 * The fixture copies the rules there, points the global game file root at it and generates a small
 * seeded galaxy, so each test starts from the same kind of game. Tests save under a name, read the
 * whole save folder back as a map from file name to bytes, and compare such maps. Root, save hook
 * and ship links are global state, so the teardown has to put them back before another test runs.
 */
#include "game/map/galaxy_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/random.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_folder.h"
#include "game/empire/test_galaxy.h"
#include "game/map/galaxy_generator.h"
#include "game/map/galaxy_map.h"
#include "game/map/star_links.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Folder = std::map<std::string, std::string>;

class GalaxySaveTest : public ::testing::Test {
protected:
    // The root must point at the temporary folder, with the rules already copied, before the
    // galaxy is built and generated; otherwise the test would work on the files of the previous
    // root.
    void SetUp() override {
        fs::copy(fs::path(ORVANE_SOURCE_DIR) / "data" / "rules", dir_ / "Data", fs::copy_options::recursive);
        previousRoot_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir_.Path());
        Fresh();
        // A fixed seed keeps the generated galaxy, and with it the saved bytes, repeatable from
        // run to run.
        SeedRandom(7);
        NewGameSetup setup;
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terrans");
        setup.galaxySize = 0;
        setup.advantageLevel = 5;
        setup.habitablePlanets = 10;
        for (int32_t i = 0; i < 2; ++i) {
            setup.opponentPresent[i] = 1;
            setup.opponentIntelligence[i] = 30;
            // The loop counts from 0 but the names from 1: i = 0 writes "Empire 1" and i = 1
            // writes "Empire 2".
            std::snprintf(setup.opponentEmpireNames[i], kSetupNameSize, "Empire %d", i + 1);
        }
        ASSERT_EQ(GenerateGalaxy(**galaxy_, &setup), 0);
    }
    // Runs while the members still exist, so the old root is back in force before the temporary
    // folder object is destroyed.
    void TearDown() override {
        SetSaveFileHook(nullptr);
        galaxy_.reset();
        SetStarShipLinks(nullptr);
        platform::GameFiles().SetRoot(previousRoot_);
    }
    // Drops the old galaxy before the map is installed anew, then builds another. Tests call it
    // ahead of a load so that nothing of the generated game can stand in for data the load should
    // bring.
    void Fresh() {
        galaxy_.reset();
        InstallGalaxyMap();
        galaxy_ = std::make_unique<testing_support::TestGalaxy>();
    }
    // A missing folder yields an empty map, not a failure. Binary mode keeps line ends untouched,
    // so the comparison is byte for byte.
    Folder Read(const std::string& name) {
        Folder files;
        const fs::path folder = dir_ / "Data" / "SaveGames" / name;
        if (!fs::is_directory(folder))
            return files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
        return files;
    }

    // Declared first and therefore destroyed last, after the galaxy below it.
    testing_support::TempDir dir_;
    fs::path previousRoot_;
    std::unique_ptr<testing_support::TestGalaxy> galaxy_;
};

TEST_F(GalaxySaveTest, SaveLoadAndSaveAgainGiveTheSameFolder) {
    QueryGalaxyMap().RebuildFog(); // as the first month does; a load rebuilds it too
    ASSERT_EQ(SaveGame(**galaxy_, "First"), 1);
    const Folder first = Read("First");
    for (const char* file : {"game.galaxy", "FOW.galaxy", "Stars.galaxy", "Planets.galaxy", "Colonies.galaxy",
                             "Ships.galaxy", "Influence.galaxy", "Settings.sav", "Player.civ0"})
        EXPECT_EQ(first.count(file), 1u) << file;
    EXPECT_EQ(first.at("game.galaxy").size(), size_t(classGalaxy::kRecordSize));
    EXPECT_EQ(first.at("Settings.sav"), "22\n");

    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "First"), 1);
    ASSERT_EQ(SaveGame(**galaxy_, "Second"), 1);
    const Folder second = Read("Second");
    ASSERT_EQ(second.size(), first.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_EQ(second.count(name), 1u) << name;
        const std::string& again = second.at(name);
        // Finds the first differing byte for the failure message; when one file is a prefix of the
        // other, it stops at the shorter length.
        size_t at = 0;
        while (at < bytes.size() && at < again.size() && bytes[at] == again[at])
            ++at;
        EXPECT_TRUE(again == bytes) << name << " differs from byte " << at << " of " << bytes.size();
    }
}

TEST_F(GalaxySaveTest, DamagedOrMissingGameFilesAreRefused) {
    ASSERT_EQ(SaveGame(**galaxy_, "Game"), 1);
    const fs::path folder = dir_ / "Data" / "SaveGames" / "Game";
    const int32_t stars = (**galaxy_).QueryStarCount();
    // One missing byte is the smallest truncation, and it must already be enough for a refusal.
    fs::resize_file(folder / "Stars.galaxy", fs::file_size(folder / "Stars.galaxy") - 1);
    EXPECT_EQ(LoadGame(**galaxy_, "Game"), 0);
    EXPECT_EQ((**galaxy_).QueryStarCount(), stars); // the game before the load stands
    fs::resize_file(folder / "game.galaxy", 1000);
    EXPECT_EQ(LoadGame(**galaxy_, "Game"), 0);
    fs::remove(folder / "game.galaxy");
    EXPECT_EQ(LoadGame(**galaxy_, "Game"), 0);
    EXPECT_EQ(LoadGame(**galaxy_, "..\\Game"), 0);
    EXPECT_EQ(LoadGame(**galaxy_, "Nothing"), 0);
    EXPECT_EQ(SaveGame(**galaxy_, "a/b"), 0);
}

TEST_F(GalaxySaveTest, ASaveStoppedBetweenFilesLeavesThePreviousSaveLoadable) {
    ASSERT_EQ(SaveGame(**galaxy_, "Game"), 1);
    const Folder before = Read("Game");
    for (const char* stopAt : {"Settings.sav", "Stars.galaxy", "Ships.galaxy", "game.galaxy", "Player.civ"}) {
        SCOPED_TRACE(stopAt);
        // A static can be read by the lambda without a capture, which the loop variable could not.
        static const char* stop;
        stop = stopAt;
        // Returning 0 stops the save at the named file; 1 lets it go on.
        SetSaveFileHook([](const char* name) { return std::string(name) == stop ? 0 : 1; });
        EXPECT_EQ(SaveGame(**galaxy_, "Game"), 0);
        SetSaveFileHook(nullptr);
        EXPECT_TRUE(Read("Game") == before);
        EXPECT_FALSE(fs::exists(dir_ / "Data" / "SaveGames" / "Game.writing"));
    }
    Fresh();
    EXPECT_EQ(LoadGame(**galaxy_, "Game"), 1);
}

} // namespace
