/*
 * Runs SaveGame and LoadGame on real folders in a temporary directory and judges them by the bytes
 * on disk and by what the loaded galaxy answers. The fixture generates a galaxy from a fixed seed;
 * a typical test then changes some state, saves, swaps in an empty galaxy and map with Fresh,
 * loads and compares. Damaged and older saves are made by editing the files of a good one, so
 * those tests follow the record layouts closely. The map, the file root, the random sequence and
 * the save hook are global, so pointers into a game do not outlive Fresh and the fixture puts the
 * root and the hook back.
 */
#include "game/world/galaxy_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/pending_talks.h"
#include "game/empire/planet.h"
#include "game/empire/save_folder.h"
#include "game/empire/save_record.h"
#include "game/empire/senate.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/yearly_status.h"
#include "game/map/anomaly.h"
#include "game/map/galaxy_map.h"
#include "game/map/galaxy_queries.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/anomaly_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "game/world/anomalies_file.h"
#include "game/world/galaxy_generator.h"
#include "game/world/resources_file.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Folder = std::map<std::string, std::string>;

// A resume file of format 3 (the one before the council's mark) without civilizations and
// colonies, ending in `tail`: the anomaly slots, the ships and the range grids.
std::string ResumeEndingIn(const std::string& tail) {
    // The lines are the format, four state values, the count of civilizations and the count of
    // colonies, both 0 here. With no civilizations or colonies to list, the yearly status values
    // follow at once, and the reader needs exactly kYearlyStatusMemoryValues of them before it
    // comes to the tail.
    std::string text = "3\n5\n0\n0\n0\n0\n0\n";
    for (size_t i = 0; i < kYearlyStatusMemoryValues; ++i)
        text += "0\n";
    // A caller that wants a later format overwrites the first character, which works because the
    // format is a single digit on the first line.
    return text + tail;
}

// Gives each test its own generated game under its own file root. Tests reach the galaxy as
// **galaxy_, through the owning pointer and then the TestGalaxy wrapper, and always afresh after
// Fresh, since that call destroys the old one.
class GalaxySaveTest : public ::testing::Test {
protected:
    // The rules are copied into the temporary Data folder because saves are written under
    // Data/SaveGames of the same root; the source tree is only read. The root must point there
    // before the galaxy is made and generated.
    void SetUp() override {
        fs::copy(fs::path(ORVANE_SOURCE_DIR) / "data" / "rules", dir_ / "Data", fs::copy_options::recursive);
        previousRoot_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir_.Path());
        Fresh();
        // The seed comes right before generation, so every run gets the same stars, planets and
        // slot order, on which the fixed indexes in the tests depend.
        SeedRandom(7);
        NewGameSetup setup;
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terrans");
        setup.galaxySize = 0;
        setup.advantageLevel = 5;
        setup.habitablePlanets = 10;
        // Two opponents are switched on, named "Empire 1" and "Empire 2". Several tests use
        // civilization 1 as a computer empire with a senate and colonies.
        for (int32_t i = 0; i < 2; ++i) {
            setup.opponentPresent[i] = 1;
            setup.opponentIntelligence[i] = 30;
            std::snprintf(setup.opponentEmpireNames[i], kSetupNameSize, "Empire %d", i + 1);
        }
        // A failed generation ends the set-up with a fatal failure, and GoogleTest then skips the
        // test body, so no test runs on a half-made galaxy.
        ASSERT_EQ(GenerateGalaxy(**galaxy_, &setup), 0);
    }
    // Undoes the global state a test may leave behind. The hook goes first, so that a test that
    // ended early while stopping saves does not stop those of the next one; the galaxy is
    // destroyed before the ship links are cleared and the old root returns.
    void TearDown() override {
        SetSaveFileHook(nullptr);
        galaxy_.reset();
        SetStarShipLinks(nullptr);
        platform::GameFiles().SetRoot(previousRoot_);
    }
    // Leaves an empty galaxy on a newly installed map, as a load finds them. The old galaxy is
    // destroyed before its map is replaced, and the new one is made only when the new map is in
    // place. Every pointer to a ship, star, planet or map from before the call is dead afterwards,
    // so tests keep serials and slot numbers instead.
    void Fresh() {
        galaxy_.reset();
        InstallGalaxyMap();
        galaxy_ = std::make_unique<testing_support::TestGalaxy>();
    }
    // Reads a save as a map from file name to bytes, so that two saves compare with ==, covering
    // both the set of files and their contents. A folder that does not exist gives an empty map
    // rather than an error.
    Folder Read(const std::string& name) {
        Folder files;
        const fs::path folder = dir_ / "Data" / "SaveGames" / name;
        if (!fs::is_directory(folder))
            return files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // Binary mode keeps the bytes as they are; text mode on Windows would turn line ends
            // around and make lengths and offsets disagree with the records.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
        return files;
    }

    fs::path PathOf(const std::string& name) const { return dir_ / "Data" / "SaveGames" / name; }
    // Replaces the whole file, so a shorter text leaves no rest of the old one. The folder must
    // exist already, since an output stream creates files but no directories.
    void WriteBytes(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The folder as the given older version wrote it: every record cut to that version's size.
    void Downgrade(const std::string& name, int32_t version) {
        // Works on a copy in memory and writes it back at the end. The cuts rely on the folder
        // being a whole save of the current version; running it twice on one folder would cut
        // records that are already short.
        Folder files = Read(name);
        // Keeps `head` bytes as they are, then the first `older` bytes of each record of `size`.
        // With size 10, older 8 and head 0, a file of 20 bytes becomes 16: bytes 8, 9, 18 and 19
        // are dropped. This fits records whose newer fields stand at their end.
        const auto cut = [&](const std::string& file, size_t size, size_t older, size_t head = 0) {
            // Not every save holds every file, and a file that is absent must stay absent rather
            // than appear empty.
            if (!files.count(file))
                return;
            const std::string& bytes = files.at(file);
            std::string out = bytes.substr(0, head);
            for (size_t at = head; at + size <= bytes.size(); at += size)
                out += bytes.substr(at, older);
            files[file] = out;
        };
        cut("game.galaxy", classGalaxy::kRecordSize,
            classGalaxy::kRecordSize - classGalaxy::QueryRecordSizeDelta(version));
        classStar star;
        cut("Stars.galaxy", classStar::kRecordSize, classStar::kRecordSize - star.QueryRecordSizeDelta(version));
        cut("Colonies.galaxy", kColonyRecordSize, kColonyRecordSize - classColony::QueryRecordSizeDelta(version));
        cut(kResourcesFileName, kResourceRecordSize, kResourceRecordSize - ResourceRecordSizeDelta(version));
        const std::string ships = files.at("Ships.galaxy");
        // The file begins with the count in digits, and std::stoul stops at the first character
        // that is no digit, so the binary records behind it do no harm. Everything that is not a
        // record is the head: with 3 records, the file size less 3 * kRecordSize.
        const size_t count = std::stoul(ships);
        cut("Ships.galaxy", classStarship::kRecordSize,
            classStarship::kRecordSize - classStarship::RecordSizeDelta(version),
            ships.size() - count * classStarship::kRecordSize);
        if (version <= 2) { // longer anomaly records: the reader passes over their tail
            std::string& anomalies = files.at(kAnomaliesFileName);
            std::string longer;
            // These versions had anomaly records 46 bytes longer. The filler is 'x' and not zero,
            // so a reader that took a wrong stride would read letters as field values instead of
            // harmless zeros.
            for (size_t at = 0; at < anomalies.size(); at += kAnomalyRecordSize)
                longer += anomalies.substr(at, kAnomalyRecordSize) + std::string(46, 'x');
            anomalies = longer;
        }
        // Matches by prefix, since each civilization has its own file with its number at the end.
        for (auto& [file, bytes] : files)
            if (file.rfind("Player.civ", 0) == 0) {
                const size_t tail = kCivAbilityCount * 4;
                // Here the missing bytes lie before the ability block and not at the end, so `cut`
                // does not fit. With a file of 200 bytes, a block of 40 and a shortfall of 8, the
                // erase starts at 200 - 40 - 8 = 152 and takes 8 bytes; the last 40 move up
                // unchanged.
                bytes.erase(bytes.size() - tail - classCivilization::QueryPlayerRecordShortfall(version),
                            classCivilization::QueryPlayerRecordShortfall(version));
            }
        // The version line is what tells a load which record sizes to expect, so it must change
        // together with the cuts.
        files["Settings.sav"] = std::to_string(version) + "\n";
        for (const auto& [file, bytes] : files)
            WriteBytes(PathOf(name) / file, bytes);
    }

    testing_support::TempDir dir_;
    fs::path previousRoot_;
    // Owned here so that Fresh and TearDown decide when the game ends; it must go before the map
    // or the file root it was made with is replaced.
    std::unique_ptr<testing_support::TestGalaxy> galaxy_;
};

// The strictest check of the round trip: whatever a load drops or alters in the files shows up as
// a byte that differs in the second save.
TEST_F(GalaxySaveTest, SaveLoadAndSaveAgainGiveTheSameFolder) {
    QueryGalaxyMap().RebuildFog(); // as the first month does; a load rebuilds it too
    (**galaxy_).AppendResearchedTech(3);
    (**galaxy_).AppendResearchedTech(1);
    // The council's last answers: empire 2 chose the fourth option, the others none yet.
    (**galaxy_).SetUPVote(2, 3);
    const int32_t anomalies = (**galaxy_).QueryAnomalyCount();
    ASSERT_GT(anomalies, 0);
    // The last anomaly is compared because a wrong record stride adds up along the file and shows
    // most surely at its end.
    const std::string lastType = (**galaxy_).QueryAnomaly(anomalies - 1)->QueryType()->QueryName();
    ASSERT_EQ(SaveGame(**galaxy_, "First"), 1);
    const Folder first = Read("First");
    for (const char* file :
         {"game.galaxy", "FOW.galaxy", "Stars.galaxy", "Planets.galaxy", "Colonies.galaxy", "Anomolies.galaxy",
          "Ships.galaxy", "ResearchedTechList.sav", "Influence.galaxy", "Council.galaxy", "Settings.sav", "Player.civ0"})
        EXPECT_EQ(first.count(file), 1u) << file;
    EXPECT_EQ(first.at("game.galaxy").size(), size_t(classGalaxy::kRecordSize));
    // The settings file is the version line alone, because SaveGame was called without a settings
    // tail.
    EXPECT_EQ(first.at("Settings.sav"), "22\n");
    // The techs stand in the order they were researched, not sorted: 3 was appended before 1.
    EXPECT_EQ(first.at("ResearchedTechList.sav"), "3\n1\n");
    // Each line is a voter's answer plus one, so 0 can mean none: the vote 3 of empire 2 is
    // written as 4 on the third line, and the others' -1 as 0.
    EXPECT_EQ(first.at("Council.galaxy"), "0\n0\n4\n0\n0\n0\n");
    EXPECT_EQ(first.at("Anomolies.galaxy").size(), size_t(anomalies) * kAnomalyRecordSize);

    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "First"), 1);
    EXPECT_EQ((**galaxy_).QueryResearchedTechs(), (std::vector<uint32_t>{3, 1}));
    // The load takes the one off again, so voter 2 answers 3 and the rest answer -1.
    for (int32_t c = 0; c < classGalaxy::kUPVoters; ++c)
        EXPECT_EQ((**galaxy_).QueryUPVote(c), c == 2 ? 3 : -1) << c;
    ASSERT_EQ((**galaxy_).QueryAnomalyCount(), anomalies);
    EXPECT_EQ((**galaxy_).QueryAnomaly(anomalies - 1)->QueryType()->QueryName(), lastType);
    ASSERT_EQ(SaveGame(**galaxy_, "Second"), 1);
    const Folder second = Read("Second");
    // Equal counts here, with every first name found in the second save below, mean that neither
    // save holds a file the other lacks.
    ASSERT_EQ(second.size(), first.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_EQ(second.count(name), 1u) << name;
        const std::string& again = second.at(name);
        // Finds the first byte that differs, for the message only. When one file is the beginning
        // of the other, `at` stops at the shorter length.
        size_t at = 0;
        while (at < bytes.size() && at < again.size() && bytes[at] == again[at])
            ++at;
        EXPECT_TRUE(again == bytes) << name << " differs from byte " << at << " of " << bytes.size();
    }
}

// Covers what a starbase spreads over several files: the ship's record, the base's own file and
// the resource it mines, which the load has to tie together again.
TEST_F(GalaxySaveTest, StarbasesAndTheResourcesTheyMineComeBackWhole) {
    classGalaxy& galaxy = **galaxy_;
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    ASSERT_NE(map, nullptr);
    classResource* mined = galaxy.QueryResource(1);
    ASSERT_NE(mined, nullptr);
    classShipType* constructor = galaxy.FindShipTypeByName("Constructor");
    ASSERT_NE(constructor, nullptr);
    // Builds the ship by hand: model and type first, then a serial, a position and a home star,
    // and only then AddShip, so that it enters the map complete.
    classStarship* ship = map->CreateShipObject(constructor->QueryModel());
    ship->CreateFromType(constructor, 1);
    ship->SetSerial(map->QueryNextShipSerial());
    // Taking a serial does not move the counter on, so it is set past the one used; otherwise the
    // next ship would get the same serial, by which FindShip and the starbase's file name tell
    // ships apart.
    map->SetNextShipSerial(ship->QuerySerial() + 1);
    // The ship must stand on the resource before BuildStarbase, as the base is expected to take
    // the resource found there.
    ship->MoveTo(mined->QueryPosition());
    ship->SetHomeStar(galaxy.QueryStar(0));
    map->AddShip(ship);
    ship->BuildStarbase(nullptr);
    QueryGalaxyMap().RebuildFog();
    ASSERT_EQ(ship->QueryStarbase()->QueryResource(), mined);
    const classStarbaseModuleType* module = galaxy.QueryTypes().FindStarbaseModule(0);
    ASSERT_EQ(ship->AddStarbaseModule(module, nullptr), 1);
    // The same module is added twice so that the saved count is 2; a load that kept only whether a
    // module is present would give 1.
    ASSERT_EQ(ship->AddStarbaseModule(module, nullptr), 1);
    const int32_t serial = ship->QuerySerial();
    // Counts the slots in use, since the resources file holds a record for each of those and none
    // for empty slots.
    int32_t resources = 0;
    for (int32_t slot = 0; slot < kMaxResources; ++slot)
        resources += galaxy.QueryResource(slot) ? 1 : 0;

    ASSERT_EQ(SaveGame(galaxy, "First"), 1);
    const Folder first = Read("First");
    // The record length is a plain number here, not the constant, so a change of the written
    // length fails this line even when writer and reader agree.
    EXPECT_EQ(first.at("Resources.galaxy").size(), size_t(resources) * 206);
    // The name is made of the ship's serial and its owner's index: serial 12 of civilization 1
    // gives "Starbase12.civ1".
    const std::string starbaseFile = "Starbase" + std::to_string(serial) + ".civ1";
    ASSERT_EQ(first.count(starbaseFile), 1u);

    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "First"), 1);
    // Fresh installed another map, so the old pointer has to be fetched again before any lookup.
    map = QueryGalaxyMap().QueryGameMap();
    classStarship* loaded = map->FindShip(serial);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->QueryStarbase(), nullptr);
    EXPECT_EQ(loaded->QueryStarbase()->QueryModuleCount(0), 2u);
    classResource* back = (**galaxy_).QueryResource(1);
    ASSERT_NE(back, nullptr);
    // Compares addresses: the base must point at the very object in the galaxy's slot 1, not at a
    // copy with the same values.
    EXPECT_EQ(loaded->QueryStarbase()->QueryResource(), back);
    EXPECT_EQ(back->QueryOwner(), 1);
    EXPECT_EQ(loaded->QueryStarbase()->QueryMiningLevel(), 5);
    for (OVObject* r = map->QueryFirstResource(); r; r = r->QueryNext())
        EXPECT_NE(r, back) << "a mined resource stays off the map";

    ASSERT_EQ(SaveGame(**galaxy_, "Second"), 1);
    const Folder second = Read("Second");
    ASSERT_EQ(second.size(), first.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_EQ(second.count(name), 1u) << name;
        const std::string& again = second.at(name);
        size_t at = 0;
        while (at < bytes.size() && at < again.size() && bytes[at] == again[at])
            ++at;
        EXPECT_TRUE(again == bytes) << name << " differs from byte " << at << " of " << bytes.size();
    }
}

// What the records alone do not hold comes back with the load: fleets and the fleet counter, a
// ship in orbit, the planets' claims, the civilizations' order, the random sequence, the turn
// state, the range grids as the month left them, the computer players' running values,
// diplomacy memory and waiting talks, the ships' orders, the anomalies' slots and the next ship
// serial; and a resume file of an older format loads with what it lacks as a load of its day.
TEST_F(GalaxySaveTest, ALoadedGameHoldsWhatARunningGameNeeds) {
    classGalaxy& galaxy = **galaxy_;
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    ASSERT_NE(galaxy.FindShipTypeByName("SurveyShip"), nullptr);
    // The galaxy of the moment: the load below replaces it.
    const auto launch = [&](int32_t owner, float x, float y) {
        // Looked up at each call, because the types belong to the galaxy and Fresh replaces it.
        // `map` is captured by reference for the same reason: once it is assigned anew after the
        // load, the lambda launches into the loaded map.
        classShipType* type = (**galaxy_).FindShipTypeByName("SurveyShip");
        classStarship* ship = map->CreateShipObject(type->QueryModel());
        ship->CreateFromType(type, owner);
        ship->SetSerial(map->QueryNextShipSerial());
        map->SetNextShipSerial(ship->QuerySerial() + 1);
        ship->MoveTo(Vector3{x, y, 0});
        ship->SetHomeStar((**galaxy_).QueryStar(0));
        map->AddShip(ship);
        return ship;
    };
    classStarship* lead = launch(1, 704, 704);
    classStarship* mate = launch(1, 704, 704);
    // Two ships on one spot make the fleet: the lead gets a number here (-1 would be none), and
    // the mate is then given the same one.
    map->JoinFleetAt(lead);
    ASSERT_NE(lead->QueryFleet(), -1);
    map->AssignToFleet(mate, lead->QueryFleet());
    const int32_t fleet = lead->QueryFleet();
    const int32_t highestFleet = map->QueryHighestFleet();
    classStar* star = galaxy.QueryStar(2);
    classStarship* orbiting = launch(2, star->QueryX(), star->QueryY());
    // Entering orbit answers 0 on success and makes the ship inactive, which is how the loaded
    // ship is recognised as still in orbit.
    ASSERT_EQ(star->EnterOrbit(orbiting), 0);
    ASSERT_FALSE(orbiting->IsActive());
    classPlanet* claimed = galaxy.QueryPlanet(3);
    claimed->SetClaim(1, 40);
    std::vector<int32_t> order;
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot)
        if (const classCivilization* c = galaxy.QueryCivilizationSlot(slot))
            order.push_back(c->QueryIndex());
    // Without this the order check below would prove nothing: a load that put the civilizations in
    // index order would pass it by luck.
    ASSERT_FALSE(std::is_sorted(order.begin(), order.end())) << "the generator's slots are not in index order";
    galaxy.SetTurnMode(2);
    galaxy.SetFirstMonth(0);
    galaxy.SetMonthDue(0);
    // The January advance marked a meeting the between-turns sequence has not held yet.
    galaxy.SetUPVoteDue(1);
    const int32_t side = galaxy.QuerySectorsPerSide();
    // The range to the far corner is computed once before the save, so that the loaded grid has a
    // known positive value to give back.
    const int32_t range = CalcRangeDistance(galaxy, 1, side - 1, side - 1, nullptr);
    ASSERT_GT(range, 0);
    // Pointers end with Fresh; the serials are what finds these ships in the loaded map.
    const int32_t orbitingSerial = orbiting->QuerySerial(), leadSerial = lead->QuerySerial();
    // A new computer empire's senate counts the party it was made with, not the one it favours.
    classCivilization* empire = galaxy.FindCivilization(1);
    classSenate* senate = empire->QuerySenate();
    ASSERT_NE(senate, nullptr);
    // Sets the empire's party apart from its senate's, so that a load taking one for the other is
    // noticed.
    empire->SetParty(senate->QueryOwnParty() == 0 ? 1 : 0);
    // The colony whose production times its designs is the computer player's own choice.
    int32_t shipyard = -1;
    // A colony's slot number is kept rather than its address, as the slot is the same in the
    // loaded galaxy.
    for (int32_t slot = 0; slot < kMaxColonies && shipyard < 0; ++slot)
        if (const classColony* colony = galaxy.QueryColony(slot); colony && colony->QueryOwner() == 1)
            shipyard = slot;
    ASSERT_GE(shipyard, 0);
    empire->SetAITargetColonySlot(shipyard);
    // Its diplomacy's memory of calls for help and border incidents.
    DiplomacyMemory& memory = empire->QueryDiplomacyMemory();
    memory.lastHelpRequestYear[3] = 2190;
    memory.lastIncidentYear = 2185;
    memory.lastIncidentObject = lead->QuerySerial();
    memory.lastIncidentSector = OVTileMap::MakeSectorKey(2, 1);
    // A talk it asked for that no screen took yet.
    ASSERT_EQ(PostPendingTalk(1, 12, lead->QuerySerial()), 1);
    // A surveyed anomaly leaves its slot free for the next one: the slots stay as they were.
    const int32_t anomalySlots = galaxy.QueryAnomalyCount();
    // Slots 0, 1 and 2 must be filled: 1 becomes the hole, and 2 shows whether what stands behind
    // a hole keeps its place.
    ASSERT_GE(anomalySlots, 3);
    classAnomaly* surveyed = galaxy.QueryAnomaly(1);
    galaxy.SetAnomaly(1, nullptr);
    // The slot is emptied before the map retires the anomaly, so the galaxy no longer names it
    // when it leaves the map.
    map->RetireAnomaly(surveyed);
    // What a ship's orders and its last move left.
    lead->SetTargetAnomaly(galaxy.QueryAnomaly(2));
    lead->SetGoalSquare(5, 6);
    lead->SetStarbaseRole(3);
    lead->SetRelocated(1);
    const std::vector<int32_t> leadRunning = lead->QueryRunningValues();
    // A ship that died after the last one was built leaves its serial unused; a range grid is
    // refilled only after a change of owner, so a stale sector stays stale.
    map->SetNextShipSerial(map->QueryNextShipSerial() + 5);
    const int32_t nextSerial = map->QueryNextShipSerial();
    // The value 7 is put in by hand, so a load that computed the grid again instead of reading it
    // would most likely lose it. With the ownership flag cleared in the next step, nothing asks
    // for a refill.
    galaxy.SetRangeDistance(1, 0, 0, 7);
    galaxy.SetOwnershipChanged(0);
    // An orbit counts its strength only as ships come and go, so the count may be older than its
    // ships' strengths.
    const int32_t countedDefence = star->QueryOrbitDefense();
    // Makes the stored strength differ by 3 from what the ships add up to, which tells a strength
    // read from the file from one counted again.
    star->RestoreOrbitDefense(countedDefence + 3);
    const std::vector<int32_t> running = empire->QueryRunningValues();
    const std::vector<int32_t> colonyRunning = galaxy.QueryColony(shipyard)->QueryRunningValues();
    const int32_t senateParty = senate->QueryOwnParty();
    std::vector<int32_t> modifiers;
    for (int32_t ability = 0; ability < kSenateAbilityCount; ++ability)
        modifiers.push_back(senate->QueryAbilityModifier(ability));
    // The order matters: seed, save, then draw. The number drawn after the save is the one a
    // loaded game must draw first.
    SeedRandom(4711);
    ASSERT_EQ(SaveGame(galaxy, "Running"), 1);
    const int32_t nextDraw = Random();

    Fresh();
    PostPendingTalk(4, 9); // of the game left behind
    // Moves the sequence elsewhere, so that an equal draw after the load can only come from the
    // saved state.
    SeedRandom(1);
    ASSERT_EQ(LoadGame(**galaxy_, "Running"), 1);
    EXPECT_EQ(Random(), nextDraw);
    classGalaxy& loaded = **galaxy_;
    map = QueryGalaxyMap().QueryGameMap();
    // Read before the launch below, which takes a serial itself and moves the counter on.
    const int32_t loadedNextSerial = map->QueryNextShipSerial();
    std::vector<classStarship*> members;
    EXPECT_EQ(map->QueryFleetMembers(fleet, &members, 0), 2);
    EXPECT_EQ(map->QueryHighestFleet(), highestFleet);
    // The loner stands away from the others, so it has to start a fleet of its own; its number
    // shows whether the fleet counter came back.
    classStarship* loner = launch(3, 1200, 1200);
    map->JoinFleetAt(loner);
    EXPECT_GT(loner->QueryFleet(), fleet) << "a new fleet takes a new number";
    EXPECT_FALSE(map->FindShip(orbitingSerial)->IsActive()) << "a ship in orbit stays in orbit";
    EXPECT_TRUE(map->FindShip(leadSerial)->IsActive());
    EXPECT_EQ(loaded.QueryPlanet(3)->QueryClaim(1), 40);
    std::vector<int32_t> loadedOrder;
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot)
        if (const classCivilization* c = loaded.QueryCivilizationSlot(slot))
            loadedOrder.push_back(c->QueryIndex());
    EXPECT_EQ(loadedOrder, order);
    EXPECT_EQ(loaded.QueryShipUpdateMode(), 4) << "the computer players' ships go on moving";
    EXPECT_EQ(loaded.QueryAIPlanningDone(), 1);
    EXPECT_EQ(loaded.QueryAIThreadDone(), 1);
    EXPECT_EQ(loaded.QueryFirstMonth(), 0);
    EXPECT_EQ(loaded.QueryMonthDue(), 0);
    EXPECT_EQ(loaded.QueryUPVoteDue(), 1);
    EXPECT_EQ(loaded.QueryRangeDistance(1, side - 1, side - 1), range);
    EXPECT_EQ(loaded.QueryRangeDistance(1, 0, 0), 7);
    EXPECT_EQ(loaded.QueryOwnershipChanged(), 0);
    EXPECT_EQ(loaded.QueryStar(2)->QueryOrbitDefense(), countedDefence + 3);
    EXPECT_EQ(loadedNextSerial, nextSerial);
    EXPECT_EQ(loaded.QueryAnomalyCount(), anomalySlots);
    EXPECT_EQ(loaded.QueryAnomaly(1), nullptr);
    ASSERT_NE(loaded.QueryAnomaly(2), nullptr);
    EXPECT_EQ(loaded.QueryAnomaly(2)->QueryIndex(), 2);
    const classStarship* loadedLead = map->FindShip(leadSerial);
    EXPECT_EQ(loadedLead->QueryTargetAnomaly(), loaded.QueryAnomaly(2));
    EXPECT_EQ(loadedLead->QueryRunningValues(), leadRunning);
    EXPECT_EQ(loadedLead->QueryRelocated(), 1);
    const DiplomacyMemory& loadedMemory = loaded.FindCivilization(1)->QueryDiplomacyMemory();
    EXPECT_EQ(loadedMemory.lastHelpRequestYear[3], 2190);
    EXPECT_EQ(loadedMemory.lastIncidentObject, leadSerial);
    // The sector is kept in a wider type than MakeSectorKey gives, as -1 stands for no sector; the
    // cast makes both sides the same type.
    EXPECT_EQ(loadedMemory.lastIncidentSector, int64_t(OVTileMap::MakeSectorKey(2, 1)));
    EXPECT_EQ(QueryPendingTalkMode(1), 12);
    EXPECT_EQ(QueryPendingTalkSubject(1), leadSerial);
    EXPECT_EQ(QueryPendingTalkMode(4), 0) << "the talks of the game left behind go with it";
    const classSenate* loadedSenate = loaded.FindCivilization(1)->QuerySenate();
    EXPECT_EQ(loadedSenate->QueryOwnParty(), senateParty);
    EXPECT_EQ(loaded.FindCivilization(1)->QueryAITargetColony(), loaded.QueryColony(shipyard));
    EXPECT_EQ(loaded.FindCivilization(1)->QueryRunningValues(), running);
    EXPECT_EQ(loaded.QueryColony(shipyard)->QueryRunningValues(), colonyRunning);
    for (int32_t ability = 0; ability < kSenateAbilityCount; ++ability)
        EXPECT_EQ(loadedSenate->QueryAbilityModifier(ability), modifiers[size_t(ability)]) << "ability " << ability;

    // A resume file of format 1 holds no senate's party: the senate follows the empire's own.
    std::istringstream lines(Read("Running").at("Resume.galaxy"));
    // One entry a line, so values[0] is the format, values[1] to values[5] the header ending in
    // the count of civilizations, and the blocks start at values[6]. The older formats below are
    // cut from these lines.
    std::vector<std::string> values;
    for (std::string line; std::getline(lines, line);)
        values.push_back(line);
    // A resume file of format 4 ends before the stars' orbit strengths: the orbits count theirs
    // as their ships come back.
    const size_t stars = std::stoul(values[values.size() - 1 - 2 * size_t(loaded.QueryStarCount())]);
    ASSERT_EQ(stars, size_t(loaded.QueryStarCount()));
    std::string fourth = "4\n";
    for (size_t i = 1; i + 1 + 2 * stars < values.size(); ++i)
        fourth += values[i] + "\n";
    WriteBytes(PathOf("Running") / "Resume.galaxy", fourth);
    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "Running"), 1);
    // Without the stored strengths the orbit counts its ships anew, so the 3 added by hand are
    // gone. The council's mark is part of format 4 and stays.
    EXPECT_EQ((**galaxy_).QueryStar(2)->QueryOrbitDefense(), countedDefence);
    EXPECT_EQ((**galaxy_).QueryUPVoteDue(), 1);
    // A resume file of format 2 holds its blocks without their lengths, in the layout of its day
    // (54 values a civilization, 4 a colony), and neither anomaly slots, ships nor range grids:
    // what it lacks loads as a load of its day left it.
    std::string second = "2\n";
    // Starts after the format line, which was written anew. `at` is a cursor shared with the
    // lambda below: each step must consume exactly the lines of its part, or everything after it
    // is misread.
    size_t at = 1;
    for (; at < 6; ++at)
        second += values[at] + "\n";
    // Turns a block with a length into one without: the length is read but not written, the first
    // `keep` values are copied and the rest skipped. With length 60 and keep 54, 54 lines are
    // written and the cursor moves on by 61.
    const auto copyBlock = [&](size_t keep) {
        const size_t length = std::stoul(values[at++]);
        for (size_t i = 0; i < length; ++i, ++at)
            if (i < keep)
                second += values[at] + "\n";
    };
    // Each civilization has two lines of its own before its block of running values.
    for (size_t n = 0; n < size_t(std::stoul(values[5])); ++n) {
        second += values[at] + "\n" + values[at + 1] + "\n";
        at += 2;
        copyBlock(54);
    }
    const size_t colonies = std::stoul(values[at]);
    second += values[at++] + "\n";
    for (size_t n = 0; n < colonies; ++n) {
        second += values[at++] + "\n";
        copyBlock(4);
    }
    // The yearly status values close a file of format 2; the later parts are left behind by simply
    // not copying them.
    for (size_t i = 0; i < kYearlyStatusMemoryValues; ++i)
        second += values[at++] + "\n";
    WriteBytes(PathOf("Running") / "Resume.galaxy", second);
    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "Running"), 1);
    const classCivilization* secondEmpire = (**galaxy_).FindCivilization(1);
    const std::vector<int32_t> secondRunning = secondEmpire->QueryRunningValues();
    // Only the 54 values that format 2 holds can be equal; those after them take their defaults,
    // two of which are checked next.
    EXPECT_TRUE(std::equal(running.begin(), running.begin() + 54, secondRunning.begin()));
    EXPECT_EQ(secondEmpire->QueryDiplomacyMemory().lastIncidentSector, -1);
    EXPECT_EQ(secondEmpire->QueryDiplomacyMemory().lastHelpRequestYear[3], 0);
    EXPECT_EQ((**galaxy_).QueryColony(shipyard)->QueryRunningValues(), colonyRunning);
    EXPECT_EQ(QueryGalaxyMap().QueryGameMap()->FindShip(leadSerial)->QueryTargetAnomaly(), nullptr);
    // With no slots on file, the hole closes: anomalies in slots 0 and 2 of three load into 0 and
    // 1, which makes a count of 2.
    EXPECT_EQ((**galaxy_).QueryAnomalyCount(), anomalySlots - 1) << "the anomalies fill slots from 0";

    std::string older = "1\n";
    for (size_t i = 1; i < 6; ++i)
        older += values[i] + "\n";
    // Lines a civilization takes in the current file: its two own lines, the length of its block
    // and the running values. Format 1 keeps only the first two, so the loop jumps this far from
    // one to the next.
    const size_t each = 3 + classCivilization::RunningValueCount();
    for (size_t n = 0, i = 6; n < size_t(std::stoul(values[5])); ++n, i += each)
        older += values[i] + "\n" + values[i + 1] + "\n";
    WriteBytes(PathOf("Running") / "Resume.galaxy", older);
    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "Running"), 1);
    const classCivilization* olderEmpire = (**galaxy_).FindCivilization(1);
    // The two parties were set apart before the save, so being equal here shows that the senate
    // took the empire's party and not a stored one.
    EXPECT_EQ(olderEmpire->QuerySenate()->QueryOwnParty(), olderEmpire->QueryParty());
}

// A planet naming a star the galaxy lacks is left out, with its colony, and said so in the log;
// rules without resource types keep the resource count at 0 through a save.
TEST_F(GalaxySaveTest, APlanetOfNoStarIsLeftOutAndAResourceCountOfZeroStays) {
    classGalaxy& galaxy = **galaxy_;
    int32_t colonized = -1;
    // Finds the first planet with a colony. Planet and colony share a slot number, so this one
    // index serves for both.
    for (int32_t slot = 0; slot < galaxy.QueryPlanetCount() && colonized < 0; ++slot)
        if (galaxy.QueryColony(slot))
            colonized = slot;
    ASSERT_GE(colonized, 0);
    // Star indexes run from 0 to the count less one, so the count itself is the smallest index
    // that names no star; the next planet goes further beyond.
    galaxy.QueryPlanet(colonized)->SetStarIndex(galaxy.QueryStarCount());
    galaxy.QueryPlanet(colonized + 1)->SetStarIndex(galaxy.QueryStarCount() + 5);
    galaxy.SetResourceCount(0);
    ASSERT_EQ(SaveGame(galaxy, "Stray"), 1);
    Fresh();
    // Opened after the save and before the load, so the text searched below is the load's own.
    testing_support::ScopedLog log;
    ASSERT_EQ(LoadGame(**galaxy_, "Stray"), 1);
    EXPECT_EQ((**galaxy_).QueryPlanet(colonized), nullptr);
    EXPECT_EQ((**galaxy_).QueryColony(colonized), nullptr);
    EXPECT_EQ((**galaxy_).QueryPlanet(colonized + 1), nullptr);
    EXPECT_TRUE(log.Contains("planet " + std::to_string(colonized) + " names star")) << log.Text();
    EXPECT_EQ((**galaxy_).QueryResourceCount(), 0);
    // A count of 0 must also mean that no slot is filled, not just that the number was kept.
    for (int32_t slot = 0; slot < kMaxResources; ++slot)
        EXPECT_EQ((**galaxy_).QueryResource(slot), nullptr) << slot;
    // The colonies after the one left out keep their own records.
    for (int32_t slot = colonized + 1; slot < (**galaxy_).QueryPlanetCount(); ++slot) {
        if (const classColony* colony = (**galaxy_).QueryColony(slot)) {
            EXPECT_EQ(colony->QueryIndex(), slot);
        }
    }
}

// A game that lost planets at its load saves every slot again: the next load takes it, the
// slots left empty stay empty and every other planet and colony keeps its slot.
TEST_F(GalaxySaveTest, AGameThatLostAPlanetAtItsLoadSavesAndLoadsAgain) {
    classGalaxy& galaxy = **galaxy_;
    int32_t colonized = -1;
    for (int32_t slot = 0; slot < galaxy.QueryPlanetCount() && colonized < 0; ++slot)
        if (galaxy.QueryColony(slot))
            colonized = slot;
    ASSERT_GE(colonized, 0);
    // The save writes the stray index as it stands; the planet is lost only when the load finds no
    // such star.
    galaxy.QueryPlanet(colonized)->SetStarIndex(galaxy.QueryStarCount() + 1);
    ASSERT_EQ(SaveGame(galaxy, "Lost"), 1);
    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "Lost"), 1);
    ASSERT_EQ((**galaxy_).QueryPlanet(colonized), nullptr);
    const int32_t planets = (**galaxy_).QueryPlanetCount();
    std::vector<std::string> names(static_cast<size_t>(planets));
    std::vector<int32_t> owners(size_t(planets), -1);
    for (int32_t slot = 0; slot < planets; ++slot) {
        if (const classPlanet* planet = (**galaxy_).QueryPlanet(slot))
            names[size_t(slot)] = planet->QueryName();
        if (const classColony* colony = (**galaxy_).QueryColony(slot))
            owners[size_t(slot)] = colony->QueryOwner();
    }
    ASSERT_EQ(SaveGame(**galaxy_, "Lost"), 1);
    const Folder first = Read("Lost");
    // The planets file holds a record for every slot, the empty one included. That keeps a
    // planet's place in the file equal to its slot number, unlike the anomalies file, which leaves
    // holes out.
    EXPECT_EQ(first.at("Planets.galaxy").size(), size_t(planets) * kPlanetRecordSize);
    Fresh();
    testing_support::ScopedLog log;
    ASSERT_EQ(LoadGame(**galaxy_, "Lost"), 1) << log.Text();
    // The lost planet must be saved as an empty slot, not as one that still names a star that does
    // not exist, or each load would report it again.
    EXPECT_FALSE(log.Contains("names star")) << log.Text();
    ASSERT_EQ((**galaxy_).QueryPlanetCount(), planets);
    EXPECT_EQ((**galaxy_).QueryPlanet(colonized), nullptr);
    EXPECT_EQ((**galaxy_).QueryColony(colonized), nullptr);
    for (int32_t slot = 0; slot < planets; ++slot) {
        const classPlanet* planet = (**galaxy_).QueryPlanet(slot);
        EXPECT_EQ(planet ? std::string(planet->QueryName()) : std::string(), names[size_t(slot)]) << slot;
        const classColony* colony = (**galaxy_).QueryColony(slot);
        EXPECT_EQ(colony ? colony->QueryOwner() : -1, owners[size_t(slot)]) << slot;
    }
    // And the third save is the second one byte for byte.
    ASSERT_EQ(SaveGame(**galaxy_, "Lost"), 1);
    EXPECT_EQ(Read("Lost").at("Planets.galaxy"), first.at("Planets.galaxy"));
    EXPECT_EQ(Read("Lost").at("Colonies.galaxy"), first.at("Colonies.galaxy"));
}

// The refusals that need no look at the log: short files, a missing game file, and names that lead
// to no save. Each must answer 0.
TEST_F(GalaxySaveTest, DamagedOrMissingGameFilesAreRefused) {
    ASSERT_EQ(SaveGame(**galaxy_, "Game"), 1);
    const fs::path folder = dir_ / "Data" / "SaveGames" / "Game";
    const int32_t stars = (**galaxy_).QueryStarCount();
    // One byte less is enough, as the length no longer divides into whole star records.
    fs::resize_file(folder / "Stars.galaxy", fs::file_size(folder / "Stars.galaxy") - 1);
    EXPECT_EQ(LoadGame(**galaxy_, "Game"), 0);
    EXPECT_EQ((**galaxy_).QueryStarCount(), stars); // the game before the load stands
    fs::resize_file(folder / "game.galaxy", 1000);
    EXPECT_EQ(LoadGame(**galaxy_, "Game"), 0);
    fs::remove(folder / "game.galaxy");
    EXPECT_EQ(LoadGame(**galaxy_, "Game"), 0);
    // A name holding a path separator gives 0, as does a name without a save; SaveGame turns down
    // a separator too, so a name cannot lead out of its own folder.
    EXPECT_EQ(LoadGame(**galaxy_, "..\\Game"), 0);
    EXPECT_EQ(LoadGame(**galaxy_, "Nothing"), 0);
    EXPECT_EQ(SaveGame(**galaxy_, "a/b"), 0);
}

// Uses the save hook to break off at different files, early and late, and checks each time that
// the old folder is whole and the working folder gone.
TEST_F(GalaxySaveTest, ASaveStoppedBetweenFilesLeavesThePreviousSaveLoadable) {
    ASSERT_EQ(SaveGame(**galaxy_, "Game"), 1);
    const Folder before = Read("Game");
    // The hook is given "Player.civ" without a civilization's number, though the files on disk
    // carry one; the comparison is exact, so the number must not be added here.
    for (const char* stopAt : {"Settings.sav", "Stars.galaxy", "Ships.galaxy", "game.galaxy", "Player.civ"}) {
        SCOPED_TRACE(stopAt);
        // The hook is a lambda without captures. It can still name a static local, which is why
        // the loop's value is passed on through one.
        static const char* stop;
        stop = stopAt;
        // An answer of 0 stops the save at that file, 1 lets it go on.
        SetSaveFileHook([](const char* name) { return std::string(name) == stop ? 0 : 1; });
        EXPECT_EQ(SaveGame(**galaxy_, "Game"), 0);
        // Taken out before the next steps, since the hook is global and would also stop later
        // saves.
        SetSaveFileHook(nullptr);
        EXPECT_TRUE(Read("Game") == before);
        // The save is built in "<name>.writing" beside the old one; a failed save must remove it
        // and leave nothing for the next to trip over.
        EXPECT_FALSE(fs::exists(dir_ / "Data" / "SaveGames" / "Game.writing"));
    }
    Fresh();
    EXPECT_EQ(LoadGame(**galaxy_, "Game"), 1);
}

// The anomalies file holds no empty slots; the resume file names each anomaly's slot, so the
// load keeps the holes a new anomaly fills.
TEST_F(GalaxySaveTest, AnomalySlotsWithHolesSaveCompactlyAndLoadIntoTheirSlots) {
    classGalaxy& galaxy = **galaxy_;
    const int32_t anomalies = galaxy.QueryAnomalyCount();
    ASSERT_GE(anomalies, 3);
    const std::string second = galaxy.QueryAnomaly(2)->QueryName();
    galaxy.SetAnomaly(1, nullptr); // surveyed: the slot is empty
    ASSERT_EQ(SaveGame(galaxy, "Holes"), 1);
    const std::string record = Read("Holes").at("game.galaxy");
    // Bytes 20 to 23 of the game record hold the count of anomalies that exist, not of slots: with
    // 5 slots and one hole it is 4. A load checks such counts against the anomalies file.
    RecordReader count(reinterpret_cast<const uint8_t*>(record.data()) + 20, 4);
    EXPECT_EQ(count.GetInt32(), anomalies - 1);

    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "Holes"), 1);
    // The count of slots includes the hole again, so it equals the number from before the anomaly
    // was taken out.
    EXPECT_EQ((**galaxy_).QueryAnomalyCount(), anomalies);
    EXPECT_EQ((**galaxy_).QueryAnomaly(1), nullptr);
    ASSERT_NE((**galaxy_).QueryAnomaly(2), nullptr);
    EXPECT_EQ(std::string((**galaxy_).QueryAnomaly(2)->QueryName()), second);
    EXPECT_EQ((**galaxy_).QueryAnomaly(2)->QueryIndex(), 2);
    EXPECT_NE((**galaxy_).QueryAnomaly(anomalies - 1), nullptr);
    // Each record names its place in the file, so the loaded game saves the same file.
    ASSERT_EQ(SaveGame(**galaxy_, "Again"), 1);
    EXPECT_TRUE(Read("Again").at("Anomolies.galaxy") == Read("Holes").at("Anomolies.galaxy"));
}

// A game the galaxy marked anomalous (a treasury beyond reach so early) is still marked after a save
// and a load, so its score cannot be sent as clean; a save from before the mark was kept, whose
// word there is the zero of a reserved one, loads as a clean game.
TEST_F(GalaxySaveTest, AGameMarkedAnomalousStaysMarkedThroughASaveAndALoad) {
    classGalaxy& galaxy = **galaxy_;
    // The mark depends on the year as well as the treasury, so the test first makes sure the game
    // is still early enough.
    ASSERT_LT(galaxy.QueryYear(), 2185);
    galaxy.FindCivilization(0)->SetTreasury(20000);
    // Setting the treasury alone marks nothing; this step of the yearly advance looks at it and
    // sets the mark.
    galaxy.UpdateGalaxyBeforeAdvance();
    ASSERT_EQ(galaxy.QueryAnomalousScore(), 1);
    ASSERT_EQ(SaveGame(galaxy, "Marked"), 1);
    const Folder marked = Read("Marked");
    // The mark is the four bytes from offset 24, directly after the count of anomalies.
    RecordReader flag(reinterpret_cast<const uint8_t*>(marked.at("game.galaxy").data()) + 24, 4);
    EXPECT_EQ(flag.GetInt32(), 1);

    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "Marked"), 1);
    EXPECT_EQ((**galaxy_).QueryAnomalousScore(), 1);

    // WriteBytes creates no folders, so the copied save needs its folder first.
    fs::create_directories(PathOf("Older"));
    for (const auto& [file, bytes] : marked) {
        std::string copy = bytes;
        // Puts four zero bytes in place of the four at offset 24. The length stays the same, as a
        // record of another length would be refused.
        if (file == "game.galaxy")
            copy.replace(24, 4, 4, '\0');
        WriteBytes(PathOf("Older") / file, copy);
    }
    Fresh();
    ASSERT_EQ(LoadGame(**galaxy_, "Older"), 1);
    EXPECT_EQ((**galaxy_).QueryAnomalousScore(), 0);
}

// Each damaged file is refused with its reason before anything of the current game changes: a
// save of the game after the refused load is the save from before it.
TEST_F(GalaxySaveTest, ADamagedFileOfAnyKindLeavesTheCurrentGameUntouched) {
    (**galaxy_).AppendResearchedTech(2);
    // Fog is part of the save, so it is brought up to date before the first one; otherwise a later
    // change of it could be taken for damage done by a load.
    QueryGalaxyMap().RebuildFog();
    ASSERT_EQ(SaveGame(**galaxy_, "Game"), 1);
    const Folder good = Read("Game");
    // "Game" is the folder that gets damaged, "Before" the one the current game is saved into
    // again after each refusal. They are kept apart so that the damage never touches what is
    // compared.
    ASSERT_EQ(SaveGame(**galaxy_, "Before"), 1);
    const Folder before = Read("Before");
    const auto chop = [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 1); };
    const auto grow = [](const std::string& bytes) { return bytes + "1"; };
    // Changes one byte in the middle and keeps the length, so a check of the file's size cannot
    // notice it; the reader of the numbers has to.
    const auto letter = [](const std::string& bytes) {
        std::string damaged = bytes;
        damaged[damaged.size() / 2] = 'x';
        return damaged;
    };
    // One file, one kind of damage and the words the log must hold. The reason is checked too,
    // since a load may answer 0 for another cause than the one meant. `damage` is a plain function
    // pointer, to which lambdas without captures convert.
    struct Case {
        const char* file;
        std::string (*damage)(const std::string&);
        const char* reason;
    } cases[] = {
        {"Stars.galaxy", chop, "Stars.galaxy holds"},
        {"Planets.galaxy", grow, "Planets.galaxy holds"},
        {"Colonies.galaxy", chop, "Colonies.galaxy holds"},
        {"Anomolies.galaxy", chop, "Anomolies.galaxy holds"},
        {"Resources.galaxy", grow, "Resources.galaxy holds"},
        {"Ships.galaxy", chop, "fit no count"},
        {"Ships.galaxy", grow, "fit no count"},
        {"Influence.galaxy", chop, "Influence.galaxy"},
        {"Influence.galaxy", letter, "Influence.galaxy is damaged"},
        {"ResearchedTechList.sav", letter, "ResearchedTechList.sav is damaged"},
        {"Council.galaxy", [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 2); },
         "Council.galaxy holds no answer"},
        {"Council.galaxy", [](const std::string&) { return std::string("9\n0\n0\n0\n0\n0\n"); },
         "Council.galaxy holds no answer"},
        {"FOW.galaxy", chop, "FOW.galaxy is damaged"},
        {"Player.civ1", chop, "Player.civ1 holds"},
        {"Events.civ0", [](const std::string&) { return std::string("2") + std::string(100, 'e'); },
         "Events.civ0 is damaged"},
        {"Leases.civ0", [](const std::string&) { return std::string("12\n3\nx\n"); }, "Leases.civ0 is damaged"},
        {"TradeRoutes.civ0", [](const std::string&) { return std::string(10, 0); }, "not whole route records"},
        {"Resume.galaxy", letter, "Resume.galaxy is damaged"},
        {"Resume.galaxy", [](const std::string&) { return std::string("1\n5\n7\n0\n0\n0\n"); }, "flag other than"},
        {"Resume.galaxy", [](const std::string&) { return std::string("1\n5\n0\n0\n0\n2\n1\n7\n1\n7\n"); }, "twice"},
        {"Resume.galaxy", [](const std::string&) { return std::string("2\n5\n0\n0\n0\n1\n1\n7\n"); },
         "does not hold the civilizations"},
        {"Resume.galaxy", [](const std::string&) { return std::string("2\n5\n0\n0\n0\n0\n5001\n"); },
         "does not hold the colonies"},
        {"Resume.galaxy", [](const std::string&) { return std::string("2\n5\n0\n0\n0\n0\n1\n9\n0\n0\n0\n0\n7\n"); },
         "ends before the yearly"},
        {"Resume.galaxy",
         [](const std::string&) {
             // A whole file of format 2 with nothing in it, so the only thing wrong is the extra
             // line added at the end.
             std::string text = "2\n5\n0\n0\n0\n0\n0\n"; // no civilizations, no colonies
             for (size_t i = 0; i < kYearlyStatusMemoryValues; ++i)
                 text += "0\n";
             return text + "7\n";
         },
         "holds more than"},
        {"Resume.galaxy", [](const std::string&) { return std::string("6\n5\n0\n0\n0\n0\n"); }, "format 1 to 5"},
        {"Resume.galaxy",
         [](const std::string&) {
             // After the parts of format 3 come the council's mark 0 and a count of 2 stars, then
             // the pairs 3, 10 and 3, 12: star 3 has a strength twice.
             std::string text = ResumeEndingIn("0\n0\n1\n0\n0\n0\n0\n0\n2\n3\n10\n3\n12\n");
             text[0] = '5';
             return text;
         },
         "orbit strength twice"},
        {"Resume.galaxy",
         [](const std::string&) {
             // Says 2 stars but holds only the pair 3, 10, so the file ends before the second.
             std::string text = ResumeEndingIn("0\n0\n1\n0\n0\n0\n0\n0\n2\n3\n10\n");
             text[0] = '5';
             return text;
         },
         "does not hold the stars' orbit strengths"},
        {"Resume.galaxy",
         [](const std::string&) {
             // Format 4 adds one line after the range grids, the council's mark; 2 is neither of
             // its two values.
             std::string text = ResumeEndingIn("0\n0\n1\n0\n0\n0\n0\n2\n");
             text[0] = '4';
             return text;
         },
         "flag other than 0 or 1"},
        {"Resume.galaxy", [](const std::string&) { return std::string("3\n5\n0\n0\n0\n1\n1\n7\n9999\n"); },
         "does not hold the civilizations' running values"},
        {"Resume.galaxy", [](const std::string&) { return ResumeEndingIn("10\n2\n4\n4\n"); }, "anomaly slot twice"},
        {"Resume.galaxy", [](const std::string&) { return ResumeEndingIn("3\n4\n0\n1\n2\n"); },
         "does not hold the anomaly slots"},
        {"Resume.galaxy", [](const std::string&) { return ResumeEndingIn("0\n0\n1\n1\n7\n99\n"); },
         "does not hold the ships"},
        {"Resume.galaxy", [](const std::string&) { return ResumeEndingIn("0\n0\n1\n0\n0\n1\n1\n0\n99\n0\n"); },
         "farther than any galaxy's"},
        {"Resume.galaxy", [](const std::string&) { return ResumeEndingIn("0\n0\n1\n0\n0\n1\n1\n0\n0\n0\n"); },
         "range grids of 1 sectors a side"},
        {"Resume.galaxy", [](const std::string&) { return ResumeEndingIn("0\n0\n1\n0\n0\n0\n0\n"); },
         "names the slots of 0 anomalies"},
    };
    // The cases are independent: each starts from the good files and damages exactly one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + c.reason);
        for (const auto& [file, bytes] : good)
            WriteBytes(PathOf("Game") / file, bytes);
        // Some files here, such as a civilization's events, may not be in the good save. They get
        // 20 digits to start from, so that cutting off a byte works on them as well.
        const std::string original = good.count(c.file) ? good.at(c.file) : std::string(20, '1');
        WriteBytes(PathOf("Game") / c.file, c.damage(original));
        testing_support::ScopedLog log;
        EXPECT_EQ(LoadGame(**galaxy_, "Game"), 0);
        EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
        // Rewriting the good files would not remove a file they lack, so the damaged one is
        // deleted before it can spoil the next case.
        fs::remove(PathOf("Game") / c.file);
        // Saving the current game is the measure of whether the refused load changed it: any
        // altered value that a save holds makes the folders differ.
        ASSERT_EQ(SaveGame(**galaxy_, "Before"), 1);
        EXPECT_TRUE(Read("Before") == before);
    }
}

TEST_F(GalaxySaveTest, StarRecordsNamingNoPlanetOrOwnerReadAsNone) {
    ASSERT_EQ(SaveGame(**galaxy_, "Game"), 1);
    std::string stars = Read("Game").at("Stars.galaxy");
    // Points into the first star's record, right behind the part it shares with every map object.
    // The 12 bytes are three int32 fields, written in the order they stand in the file.
    RecordWriter w(reinterpret_cast<uint8_t*>(stars.data()) + OVObject::kRecordSize, 12);
    w.PutInt32(99);          // owner
    w.PutInt32(-7);          // colony slot 0
    // Slots run from 0 to kMaxPlanets - 1, so this is the first number past the end, while -7 lies
    // below the start. The file keeps its length, so the load takes it and reads these values as
    // none.
    w.PutInt32(kMaxPlanets); // colony slot 1
    WriteBytes(PathOf("Game") / "Stars.galaxy", stars);
    testing_support::ScopedLog log;
    ASSERT_EQ(LoadGame(**galaxy_, "Game"), 1);
    const classStar* star = (**galaxy_).QueryStar(0);
    EXPECT_EQ(star->QueryOwner(), -1);
    EXPECT_EQ(star->QueryColonySlot(0), -1);
    EXPECT_EQ(star->QueryColonySlot(1), -1);
    EXPECT_TRUE(log.Contains("planet slot -7"));
}

// Older versions' folders, made from our own save cut to the sizes of their records, load with
// their defaults and are at once brought up to the current version.
TEST_F(GalaxySaveTest, OlderVersionsLoadWithTheirDefaultsAndAreSavedAgainAtOnce) {
    const int32_t stars = (**galaxy_).QueryStarCount();
    // Counted by walking the map's list, and counted the same way after each load, as the map is
    // replaced each time.
    const int32_t ships = [] {
        int32_t n = 0;
        for (const classStarship* ship = QueryGalaxyMap().QueryGameMap()->QueryFirstShip(); ship;
             ship = ship->QueryNext())
            ++n;
        return n;
    }();
    // What each version should load. The current save holds victory switches 0, tutorial 1 and
    // first-time flag 0. Versions 19 to 21 give these back; from 18 down the first two load as 1
    // and 0 instead, and from 14 down the flag loads as 1.
    struct Case {
        int32_t version;
        int32_t victoryOn, tutorial, firstTimeShown;
    } cases[] = {{21, 0, 1, 0}, {20, 0, 1, 0}, {19, 0, 1, 0}, {18, 1, 0, 0}, {15, 1, 0, 0}, {14, 1, 0, 1},
                 {12, 1, 0, 1}, {9, 1, 0, 1},  {3, 1, 0, 1},  {2, 1, 0, 1},  {1, 1, 0, 1}};
    (**galaxy_).SetTutorialMode(1);
    // The saved values are the opposite of the defaults, so a field that an older record lacks is
    // told from one that was read.
    for (int32_t i = 0; i < 4; ++i)
        (**galaxy_).SetVictorySwitch(i, 0);
    (**galaxy_).SetFirstTimeFlag(0, 0);
    ASSERT_EQ(SaveGame(**galaxy_, "Current"), 1);
    const Folder current = Read("Current");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string name = "Old" + std::to_string(c.version);
        fs::create_directories(PathOf(name));
        for (const auto& [file, bytes] : current)
            WriteBytes(PathOf(name) / file, bytes);
        // Cuts the copied current files down to this version; it must run after they are written,
        // as it reads the folder first.
        Downgrade(name, c.version);
        Fresh();
        ASSERT_EQ(LoadGame(**galaxy_, name), 1);
        classGalaxy& galaxy = **galaxy_;
        EXPECT_EQ(galaxy.QueryStarCount(), stars);
        int32_t loadedShips = 0;
        for (const classStarship* ship = QueryGalaxyMap().QueryGameMap()->QueryFirstShip(); ship;
             ship = ship->QueryNext())
            ++loadedShips;
        EXPECT_EQ(loadedShips, ships);
        EXPECT_EQ(galaxy.QueryVictorySwitch(0) != 0, c.victoryOn != 0);
        EXPECT_EQ(galaxy.QueryTutorialMode(), c.tutorial);
        EXPECT_EQ(galaxy.QueryFirstTimeFlag(0) != 0, c.firstTimeShown != 0);
        // The expected count comes from the current file's size, so it also shows that the longer
        // records of versions 1 and 2 were stepped through correctly.
        EXPECT_EQ(galaxy.QueryAnomalyCount(), (int32_t)(current.at("Anomolies.galaxy").size() / kAnomalyRecordSize));
        // Loaded once, the folder holds the current version, and loads and saves the same again.
        const Folder resaved = Read(name);
        // The test has not saved under this name yet, so the current version on disk is the work
        // of LoadGame itself.
        EXPECT_EQ(resaved.at("Settings.sav"), "22\n");
        EXPECT_EQ(resaved.at("game.galaxy").size(), size_t(classGalaxy::kRecordSize));
        Fresh();
        ASSERT_EQ(LoadGame(**galaxy_, name), 1);
        ASSERT_EQ(SaveGame(**galaxy_, name), 1);
        // Nothing more changes once the folder is brought up to date: loading and saving it again
        // gives the same bytes.
        EXPECT_TRUE(Read(name) == resaved);
    }
}

} // namespace
