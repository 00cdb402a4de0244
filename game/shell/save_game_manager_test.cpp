/*
 * Runs the manager on a small generated galaxy with real files in a temporary game root, and
 * checks both the returned values and what is left on disk. The fixture points the shared file
 * layer at its own folder and restores the old root afterwards. Failures are brought about by
 * spoiling files directly or by a hook that lets one record fail; the tests then look at the
 * outcome, at the older save and at the game still in place.
 */
#include "game/shell/save_game_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/random.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_folder.h"
#include "game/empire/test_galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/star_links.h"
#include "game/shell/game_options.h"
#include "game/shell/ui_layer.h"
#include "game/world/galaxy_generator.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A small generated game in a folder of its own, saved and loaded through the manager.
class SaveGameManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        fs::copy(fs::path(ORVANE_SOURCE_DIR) / "data" / "rules", dir_ / "Data", fs::copy_options::recursive);
        previousRoot_ = platform::GameFiles().Root();
        // Set before anything is saved, so that the saves land in the temporary folder and not in
        // the real game's.
        platform::GameFiles().SetRoot(dir_.Path());
        InstallGalaxyMap();
        galaxy_ = std::make_unique<testing_support::TestGalaxy>();
        // A fixed seed makes the random choices repeat from run to run.
        SeedRandom(11);
        NewGameSetup setup;
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terrans");
        setup.galaxySize = 0;
        setup.advantageLevel = 5;
        setup.habitablePlanets = 10;
        setup.opponentPresent[0] = 1;
        setup.opponentIntelligence[0] = 30;
        std::snprintf(setup.opponentEmpireNames[0], kSetupNameSize, "Empire 1");
        ASSERT_EQ(GenerateGalaxy(**galaxy_, &setup), 0);
        // The options are shared by the whole process; without this reset a test would start with
        // what an earlier one set, such as autoSave.
        QueryGameOptions() = GameOptions{};
    }
    void TearDown() override {
        // Cleared here as well as in the tests, because a test that ends early at a failed ASSERT
        // would leave its hook to the next one.
        SetSaveFileHook(nullptr);
        galaxy_.reset();
        SetStarShipLinks(nullptr);
        platform::GameFiles().SetRoot(previousRoot_);
        platform::GameFiles().Forget();
    }
    fs::path Saves() const { return dir_ / "Data" / "SaveGames"; }
    // A file that cannot be opened reads as an empty string, not as an error.
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        // The stream wrote past GameFiles, so it has to forget what it knew before the manager
        // looks again.
        platform::GameFiles().Forget();
    }
    int32_t Year() const { return (*galaxy_)->QueryYear(); }

    testing_support::TempDir dir_;
    fs::path previousRoot_;
    std::unique_ptr<testing_support::TestGalaxy> galaxy_;
    // A manager of the fixture's own, not the shared one, so each test begins with a fresh
    // outcome.
    SaveGameManager saves_;
};

TEST_F(SaveGameManagerTest, ASaveHasItsSummaryAndTheOptionsAndLoadsBack) {
    QueryGameOptions().turnsBeforeAutoSaving = 7;
    ASSERT_EQ(saves_.Save("First Game"), 1);
    EXPECT_EQ(saves_.QueryOutcome(), SaveGameManager::Outcome::kDone);
    const std::string summary = Read(Saves() / "First Game.sav");
    // rfind with position 0 can match only at the start, which makes it a prefix test; the time
    // that follows differs with each run.
    EXPECT_EQ(summary.rfind("First Game\nTime: ", 0), 0u) << summary;
    const std::string settings = Read(Saves() / "First Game" / "Settings.sav");
    EXPECT_EQ(settings.rfind("22\n", 0), 0u);
    // The 7 is the turnsBeforeAutoSaving set above, which shows that the options reached the
    // settings file.
    EXPECT_NE(settings.find("\n7\n1\n1.200000\n"), std::string::npos) << settings;
    EXPECT_EQ(saves_.Exists("First Game"), 1);
    const auto listed = saves_.ListSaves();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "First Game");
    EXPECT_EQ(listed[0].timeLine.rfind("Time: ", 0), 0u);

    const int32_t year = Year();
    EXPECT_EQ(saves_.Load("First Game"), 1);
    EXPECT_EQ(Year(), year);
}

TEST_F(SaveGameManagerTest, HostileNamesAreRefusedAndNothingIsWrittenOrRemoved) {
    ASSERT_EQ(saves_.Save("Keep"), 1);
    // Ten names: empty, steps to the parent folder, separators, a wildcard, a drive, an extension,
    // a Windows device name and a leading space. Save must refuse each for its name, before it
    // looks at the game.
    for (const char* name : {"", "..", "../Keep", "..\\Keep", "a/b", "star*", "C:", "Keep.sav", "CON", " Keep"}) {
        EXPECT_EQ(saves_.Save(name), 0) << name;
        EXPECT_EQ(saves_.QueryOutcome(), SaveGameManager::Outcome::kNameRefused) << name;
        // Deleting goes no further than the name's own summary and folder, which are not there.
        saves_.Delete(name);
    }
    // Delete's answer is checked for these five only; for the other names above, the entry count
    // below is what matters.
    for (const char* name : {"", "..", "../Keep", "..\\Keep", "a/b"})
        EXPECT_EQ(saves_.Delete(name), 0) << name;
    EXPECT_EQ(saves_.Load("../Keep"), 0);
    // Counting catches both mistakes: a stray file raises the number, and a removal that reached
    // "Keep" lowers it.
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(Saves())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u); // Keep and Keep.sav
    EXPECT_FALSE(fs::exists(dir_ / "Data" / "a"));
}

TEST_F(SaveGameManagerTest, AFailedSaveKeepsTheOldOneAndSaysSo) {
    ASSERT_EQ(saves_.Save("Slot"), 1);
    const std::string before = Read(Saves() / "Slot" / "game.galaxy");
    const std::string summary = Read(Saves() / "Slot.sav");
    // Answers 0 for the ships' file alone, so the save fails at one record while the others are
    // let through.
    SetSaveFileHook([](const char* file) { return std::string(file) == "Ships.galaxy" ? 0 : 1; });
    EXPECT_EQ(saves_.Save("Slot"), 0);
    EXPECT_EQ(saves_.QueryOutcome(), SaveGameManager::Outcome::kWriteFailed);
    SetSaveFileHook(nullptr);
    // Folder and summary are both compared with their old bytes, since a new summary beside old
    // records would describe a game that is not there.
    EXPECT_EQ(Read(Saves() / "Slot" / "game.galaxy"), before);
    EXPECT_EQ(Read(Saves() / "Slot.sav"), summary);
    EXPECT_EQ(saves_.Load("Slot"), 1);
}

TEST_F(SaveGameManagerTest, DamagedOrUnfinishedSavesAreRefusedAndTheGameGoesOn) {
    ASSERT_EQ(saves_.Save("Good"), 1);
    const int32_t year = Year();
    struct Case {
        const char* what;
        // A plain function pointer, which the lambdas convert to because they capture nothing; the
        // fixture is passed in so that they can use Read and Write.
        void (*damage)(SaveGameManagerTest& t, const fs::path& folder);
        SaveGameManager::Outcome outcome;
    };
    // Only the first case is kMissing, because Load looks for the summary before anything else.
    // The other four have one and fail at the settings or the records.
    const Case cases[] = {
        {"no summary", [](SaveGameManagerTest&, const fs::path& f) { fs::remove(f.string() + ".sav"); },
         SaveGameManager::Outcome::kMissing},
        {"no settings", [](SaveGameManagerTest&, const fs::path& f) { fs::remove(f / "Settings.sav"); },
         SaveGameManager::Outcome::kDamaged},
        {"settings of words", [](SaveGameManagerTest& t, const fs::path& f) { t.Write(f / "Settings.sav", "22\nx\n"); },
         SaveGameManager::Outcome::kDamaged},
        {"a future version", [](SaveGameManagerTest& t, const fs::path& f) { t.Write(f / "Settings.sav", "99\n"); },
         SaveGameManager::Outcome::kDamaged},
        {"a cut record",
         [](SaveGameManagerTest& t, const fs::path& f) {
             // Settings.sav is left whole here, so this save passes the early checks and is
             // refused by LoadGame, after the threads were told to stop and the lock was taken. It
             // tests the way back into the running game.
             t.Write(f / "Stars.galaxy", t.Read(f / "Stars.galaxy").substr(0, 100));
         },
         SaveGameManager::Outcome::kDamaged},
    };
    for (const Case& c : cases) {
        // Each case starts from a new copy of the good save, so that damage does not add up.
        fs::remove_all(Saves() / "Bad");
        fs::remove(Saves() / "Bad.sav");
        fs::copy(Saves() / "Good", Saves() / "Bad");
        // The copy covers only the folder, so the summary beside it is written by hand.
        Write(Saves() / "Bad.sav", "Bad\nTime: 1-1-2200 0:0:0\n");
        c.damage(*this, Saves() / "Bad");
        // Needed once more because two of the cases remove files with fs::remove, not through
        // Write.
        platform::GameFiles().Forget();
        EXPECT_EQ(saves_.Load("Bad"), 0) << c.what;
        EXPECT_EQ(saves_.QueryOutcome(), c.outcome) << c.what;
        EXPECT_EQ(Year(), year) << c.what;
        EXPECT_TRUE(HasGalaxyMap()) << c.what;
    }
    EXPECT_EQ(saves_.Load("Good"), 1);
}

TEST_F(SaveGameManagerTest, TheAutosaveKeepsOneEarlierAutosave) {
    QueryGameOptions().autoSave = 0;
    EXPECT_EQ(saves_.AutoSave(), 0);
    EXPECT_EQ(saves_.QueryOutcome(), SaveGameManager::Outcome::kAutoSaveOff);
    EXPECT_FALSE(fs::exists(Saves() / "AutoSave"));
    QueryGameOptions().autoSave = 1;
    ASSERT_EQ(saves_.AutoSave(), 1);
    EXPECT_FALSE(fs::exists(Saves() / "PreviousAutoSave"));
    // Save does not write a file of this name, so the marker tells one folder from another: after
    // the next autosave it must have moved with the rename to PreviousAutoSave.
    Write(Saves() / "AutoSave" / "marker", "first");
    ASSERT_EQ(saves_.AutoSave(), 1);
    EXPECT_TRUE(fs::exists(Saves() / "PreviousAutoSave" / "marker"));
    EXPECT_TRUE(fs::exists(Saves() / "PreviousAutoSave.sav"));
    EXPECT_FALSE(fs::exists(Saves() / "AutoSave" / "marker"));
    EXPECT_EQ(saves_.Load("PreviousAutoSave"), 1);
    // A failed autosave leaves the last one as the autosave.
    Write(Saves() / "AutoSave" / "marker", "second");
    SetSaveFileHook([](const char* file) { return std::string(file) == "Ships.galaxy" ? 0 : 1; });
    // AutoSave first moves the folder marked "second" to the previous name, then Save fails, and
    // the renames bring it back. Finding the marker under AutoSave proves the whole round.
    EXPECT_EQ(saves_.AutoSave(), 0);
    SetSaveFileHook(nullptr);
    EXPECT_EQ(Read(Saves() / "AutoSave" / "marker"), "second");
    EXPECT_EQ(saves_.Exists("AutoSave"), 1);
}

TEST_F(SaveGameManagerTest, DeleteRemovesExactlyTheNamedSave) {
    // "One" is the beginning of "One Two", so a deletion that matched by prefix would take both.
    ASSERT_EQ(saves_.Save("One"), 1);
    ASSERT_EQ(saves_.Save("One Two"), 1);
    ASSERT_EQ(saves_.Delete("One"), 1);
    EXPECT_FALSE(fs::exists(Saves() / "One"));
    EXPECT_FALSE(fs::exists(Saves() / "One.sav"));
    EXPECT_TRUE(fs::exists(Saves() / "One Two" / "game.galaxy"));
    EXPECT_EQ(saves_.Exists("One Two"), 1);
    ASSERT_EQ(saves_.ListSaves().size(), 1u);
}

} // namespace
