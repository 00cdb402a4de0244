/*
 * Checks that a civilization written to a save folder comes back with the same values and the same
 * bytes. Most tests fill a civilization, save it, and load the files into a second one in the same
 * galaxy, often after editing bytes on disk in between. Save and Load report 1 for success and 0
 * for failure, and Load's last argument is the format version, 22 for records in the full layout.
 * The fixture redirects the process-wide game folder to a temporary one, so it must outlive every
 * file access in its test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"
#include "game/empire/senate.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/test_trade_map.h"
#include "game/empire/trade_route.h"
#include "game/rules/type_database.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

using testing_support::ScopedLog;
using testing_support::TempDir;
using testing_support::TestGalaxy;

namespace {

// Base names of one civilization's files. Save appends the slot number, so slot 1 writes
// Player.civ1. A populated civilization produces all seven, which lets the round-trip test compare
// two saves file by file.
const char* const kFiles[] = {"Player.civ",   "TradeGoods.civ",  "Events.civ", "Leases.civ",
                              "Tributes.civ", "TradeRoutes.civ", "Techs.civ"};

// A game folder of the test's own with a galaxy of a few technologies and parties.
struct SaveFixture {
    // The members are built before this body runs, so the temporary folder already exists when it
    // becomes the root. The old root has to be read first, because SetRoot replaces it.
    SaveFixture() {
        saved = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir.Path());
        for (const char* name : {"Red", "Blue", "Green"})
            galaxy->QueryTypes().AddPoliticalPartyType(name);
        // Ids start at 1, so the four technologies take 1 to 4. With the unused entry 0 that makes
        // five saved states, the count the player record test expects.
        int32_t id = 1;
        for (const char* name : {"Lasers", "Shields", "Drives", "Sensors"})
            galaxy->QueryTypes().AddTechType(name, id++);
        // Month 3 of 2180 is (2180 - 2178) * 12 + 3 - 1 = 26 elapsed months. That covers the
        // history month that Populate sets and stays below 1000, where histories are saved month
        // by month.
        galaxy->SetDate(2180, 3);
    }
    // The destructor body runs before the members are destroyed, so the shared root stops pointing
    // at the temporary folder before that folder goes away.
    ~SaveFixture() { platform::GameFiles().SetRoot(saved); }

    // Load wants the folder's path below the root, while Save takes the bare folder name and
    // places it under Data/SaveGames itself.
    std::string Folder(const char* name) const { return std::string("Data\\SaveGames\\") + name; }
    std::filesystem::path PathOf(const char* save, const char* file, int slot) const {
        return dir.Path() / "Data" / "SaveGames" / save / (std::string(file) + std::to_string(slot));
    }
    // A file that can't be opened also yields an empty vector, so an empty result alone doesn't
    // prove the file exists. Check PathOf with exists() first where the difference matters.
    std::vector<uint8_t> Bytes(const char* save, const char* file, int slot) const {
        std::ifstream in(PathOf(save, file, slot), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the whole file, since opening an ofstream this way truncates it. The stream is a
    // temporary that closes at the end of the statement, so a Load right after sees the bytes.
    void WriteBytes(const char* save, const char* file, int slot, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(PathOf(save, file, slot).parent_path());
        std::ofstream(PathOf(save, file, slot), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TempDir dir;
    std::filesystem::path saved;
    TestGalaxy galaxy;
};

// Fills a civilization with values in every part of its files.
void Populate(classCivilization* c) {
    // The literals here are repeated as expectations in several tests, so changing one means
    // changing those too. Negative numbers are included on purpose to show that signs survive the
    // files.
    c->SetName("Orvanese Union");
    c->SetLeaderName("Talis");
    c->SetTreasury(-1234);
    c->SetRelation(2, 9);
    c->SetRelation(3, 1);
    c->SetTaxRate(41);
    c->SetParty(2);
    c->ApplyParty();
    c->QuerySenate()->SetSeats(2, 60);
    c->QuerySenate()->SetSeats(1, 40);
    c->SetAlignment(73);
    c->SetDescription("A union of patient traders.");
    c->SetAIRegard(4, 17);
    c->SetAISocialPlan(2, 99, 5);
    c->SetBaseAbility(3, 12);
    // Ability totals are derived from the base values, so they are recalculated after
    // SetBaseAbility. Tests compare them with QueryAbility of the source rather than with a fixed
    // number.
    c->RecalcAbilities();
    c->SetEspionageShare(5, -7);
    c->SetTechState(2, kTechKnown);
    c->SetTechState(3, 250);
    c->SetHistory(kHistoryMilitary, 10, 555);
    c->QueryRecords().techsResearched = 4;
    std::strcpy(c->QueryRecords().mostPowerfulShipName, "Dawn Lance");
    c->QueryTradeGood(7)->kind = TradeGoodRecord::kHeld;
    std::strcpy(c->QueryTradeGood(7)->name, "Spice");
    c->AddEventLogText("First", "Second", 3, "Pic01");
    c->AddEventLogText("Third", "Fourth", 5, "");
    // This lease is added first and the 3-month one second. AddLease puts the newcomer at the
    // front, so the list runs 3 months, then 12.
    auto* lease = new LeaseRecord();
    lease->months = 12;
    lease->firstAmount = 300;
    lease->amount = 25;
    c->AddLease(lease);
    auto* older = new LeaseRecord();
    older->months = 3;
    older->amount = 7;
    c->AddLease(older);
    c->AddTribute(4, 10, -50);
}

TEST(CivilizationSave, SaveLoadSaveGivesTheSameFilesAndTheValuesBack) {
    SaveFixture f;
    classCivilization* c = f.galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    Populate(c);
    ASSERT_EQ(c->Save("One", 1), 1);
    for (const char* file : kFiles)
        EXPECT_TRUE(std::filesystem::exists(f.PathOf("One", file, 1))) << file;
    // The loop above has already shown that the file exists, so no bytes here means a file of zero
    // length and not a missing one.
    EXPECT_TRUE(f.Bytes("One", "TradeRoutes.civ", 1).empty()) << "no routes: an empty file";
    EXPECT_EQ(f.Bytes("One", "Player.civ", 1).size(), kCivPlayerRecordSize);
    EXPECT_EQ(f.Bytes("One", "TradeGoods.civ", 1).size(), 50 * kCivTradeGoodRecordSize);
    // The event file is a count written as text, one digit here, followed by fixed-size records: 1
    // + 2 records.
    EXPECT_EQ(f.Bytes("One", "Events.civ", 1).size(), 1 + 2 * kCivEventRecordSize);
    const std::vector<uint8_t> leases = f.Bytes("One", "Leases.civ", 1);
    // Each lease is three text lines: months, first amount, amount. The list order gives 3, 0, 7
    // before 12, 300, 25.
    EXPECT_EQ(std::string(leases.begin(), leases.end()), "3\n0\n7\n12\n300\n25\n");
    const std::vector<uint8_t> tributes = f.Bytes("One", "Tributes.civ", 1);
    // Amounts are written as unsigned 32-bit text, so -50 appears as 4294967296 - 50 = 4294967246.
    // The loaded value must turn back into -50, which is checked below.
    EXPECT_EQ(std::string(tributes.begin(), tributes.end()), "10\n0\n4294967246\n4\n");

    classCivilization* copy = f.galaxy->CreatePlainCivilization("Other", 1, nullptr);
    ASSERT_EQ(copy->Load(f.Folder("One").c_str(), 1, 22), 1);
    EXPECT_STREQ(copy->QueryName(), "Orvanese Union");
    EXPECT_STREQ(copy->QueryLeaderName(), "Talis");
    EXPECT_EQ(copy->QueryTreasury(), -1234);
    EXPECT_EQ(copy->QueryRelation(2), 9);
    EXPECT_EQ(copy->QueryParty(), 2);
    EXPECT_EQ(copy->QuerySenate()->QuerySeats(2), 60);
    EXPECT_EQ(copy->QuerySenate()->QueryRulingParty(), 2);
    EXPECT_EQ(copy->QueryAlignment(), 73);
    EXPECT_STREQ(copy->QueryDescription(), "A union of patient traders.");
    EXPECT_EQ(copy->QueryAISocialPlan(2, 99), 5);
    EXPECT_EQ(copy->QueryAbility(3), c->QueryAbility(3));
    EXPECT_EQ(copy->QueryEspionageShare(5), -7);
    EXPECT_EQ(copy->QueryTechState(3), 250u);
    EXPECT_EQ(copy->QueryHistory(kHistoryMilitary, 10), 555);
    EXPECT_STREQ(copy->QueryRecords().mostPowerfulShipName, "Dawn Lance");
    EXPECT_STREQ(copy->QueryTradeGood(7)->name, "Spice");
    EXPECT_EQ(copy->QueryEventCount(), 2);
    EXPECT_STREQ(copy->QueryEventEntry(1)->text2, "Fourth");
    EXPECT_EQ(copy->QueryFirstLease()->months, 12) << "a load reverses the agreements";
    EXPECT_EQ(copy->QueryFirstTribute()->amount, -50);

    ASSERT_EQ(copy->Save("Two", 1), 1);
    const std::vector<uint8_t> reversed = f.Bytes("Two", "Leases.civ", 1);
    // Loading puts each lease read at the front, so 3, 12 in the file becomes 12, 3 in memory and
    // in the next save. This is why the byte comparison below leaves Leases.civ out.
    EXPECT_EQ(std::string(reversed.begin(), reversed.end()), "12\n300\n25\n3\n0\n7\n");
    for (const char* file : kFiles) {
        if (std::strcmp(file, "Leases.civ") != 0) {
            EXPECT_EQ(f.Bytes("One", file, 1), f.Bytes("Two", file, 1)) << file;
        }
    }
}

// Pins the binary layout with literal offsets. A round trip alone would still pass if the writer
// and reader moved a field together, yet existing saves would then be misread.
TEST(CivilizationSave, PlayerRecordFieldsStandAtTheirOffsets) {
    SaveFixture f;
    classCivilization* c = f.galaxy->CreatePlainCivilization("Empire", 3, nullptr);
    Populate(c);
    std::vector<uint8_t> record;
    c->ToPlayerRecord(&record);
    ASSERT_EQ(record.size(), kCivPlayerRecordSize);
    // Builds a new reader for each call, so every offset counts from the start of the record and
    // the checks can stand in any order.
    const auto at = [&](size_t offset) {
        RecordReader r(record.data() + offset, 4);
        return r.GetInt32();
    };
    EXPECT_EQ(at(0), 3);
    // Building the string from a char pointer stops at the first zero byte, so this also needs the
    // text to be terminated inside its 32-byte field, which runs from 4 to 36.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[4])), "Orvanese Union");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[36])), "Talis");
    EXPECT_EQ(at(68), -1234);
    EXPECT_EQ(at(72), 3);
    EXPECT_EQ(at(4492 + 2 * 4), 9);
    EXPECT_EQ(at(28648), 41);
    EXPECT_EQ(at(28712), 2);
    EXPECT_EQ(at(28720), 73);
    // A series takes 4000 bytes, that is 1000 four-byte samples, so this value sits at 28728 +
    // 4000 + 40 = 32768. The fixed 1000 samples are what force longer games to be thinned out.
    EXPECT_EQ(at(28728 + 4000 + 10 * 4), 555) << "series 1, month 10";
    EXPECT_EQ(at(73719), 5) << "technology states saved";
    EXPECT_EQ(at(74715 + 2 * 4), 60);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[75203])), "A union of patient traders.");
    EXPECT_EQ(at(80203 + 4 * 4), 17);
    EXPECT_EQ(at(80975 + 99 * 4), 5);
    float grudge;
    // Offset 81519 is not a multiple of four, so the float is copied out instead of being read
    // through a cast pointer.
    std::memcpy(&grudge, &record[81519], 4);
    EXPECT_EQ(grudge, c->QueryGrudge(0));
    EXPECT_EQ(at(81663 + 3 * 4), c->QueryAbility(3));
}

// A history series has room for 1000 samples, so from 1000 elapsed months on just every step-th
// month is stored, with step = elapsed / 1000 + 1. The cases sit on both sides of that border and
// at the point where the table is exactly full.
TEST(CivilizationSave, LongGamesSaveEveryStepthMonth) {
    struct Case {
        int32_t year, month; // elapsed months = (year - 2178) * 12 + month - 1
        int32_t elapsed;
    } cases[] = {
        {2178 + 83, 4, 999},   // unsampled
        {2178 + 83, 5, 1000},  // step 2
        {2178 + 208, 5, 2500}, // step 3
        {2178 + 833, 4, 9999}, // step 10: the extra last sample would fall past the table
    };
    for (const Case& k : cases) {
        SaveFixture f;
        ASSERT_EQ(f.galaxy->SetDate(k.year, k.month), 0);
        ASSERT_EQ(f.galaxy->QueryElapsedMonths(), k.elapsed);
        classCivilization* c = f.galaxy->CreatePlainCivilization("Empire", 1, nullptr);
        for (int32_t m = 0; m < k.elapsed; ++m)
            c->SetHistory(kHistoryPopulation, m, m + 1);
        ASSERT_EQ(c->Save("Long", 1), 1);
        classCivilization* copy = f.galaxy->CreatePlainCivilization("Copy", 1, nullptr);
        ASSERT_EQ(copy->Load(f.Folder("Long").c_str(), 1, 22), 1);
        // Integer division: 999 gives 1, 1000 gives 2, 2500 gives 3 and 9999 gives 10. With step
        // 10, months 0, 10, ... 9990 already fill samples 0 to 999.
        const int32_t step = k.elapsed / 1000 + 1;
        if (k.elapsed < 1000) {
            EXPECT_EQ(copy->QueryHistory(kHistoryPopulation, 998), 999);
            continue;
        }
        EXPECT_EQ(copy->QueryHistory(kHistoryPopulation, 0), 1);
        // Month m shows sample (m - 1) / step, which holds month ((m - 1) / step) * step.
        for (int32_t m : {1, step, step + 1, 2 * step, k.elapsed / 2, k.elapsed - 1})
            EXPECT_EQ(copy->QueryHistory(kHistoryPopulation, m), ((m - 1) / step) * step + 1)
                << "month " << m << " of " << k.elapsed;
    }
}

TEST(CivilizationSave, OlderRecordsLoadTheirAbilityTailAndLackTheNewerFields) {
    SaveFixture f;
    classCivilization* c = f.galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    Populate(c);
    // Zero is stored so that the load has an alignment below 2 to raise to 1.
    c->SetAlignment(0);
    std::vector<uint8_t> record;
    c->ToPlayerRecord(&record);
    // A version-9 record ends after the seat counts and the war months, then the ability totals.
    const size_t shortfall = classCivilization::QueryPlayerRecordShortfall(9);
    ASSERT_EQ(shortfall, 6460u);
    // 81663 is where the ability totals begin in a full record, and 81663 - 6460 = 75203 is where
    // the description begins. The old record therefore stops just before the description, and the
    // 112 bytes of ability totals are attached there.
    std::vector<uint8_t> old(record.begin(), record.begin() + (81663 - static_cast<long>(shortfall)));
    old.insert(old.end(), record.end() - 112, record.end());
    f.WriteBytes("Old", "Player.civ", 1, old);
    classCivilization* copy = f.galaxy->CreatePlainCivilization("Copy", 1, nullptr);
    ASSERT_EQ(copy->Load(f.Folder("Old").c_str(), 1, 9), 1);
    EXPECT_EQ(copy->QueryTreasury(), -1234);
    EXPECT_EQ(copy->QuerySenate()->QuerySeats(2), 60);
    EXPECT_STREQ(copy->QueryDescription(), "");
    EXPECT_EQ(copy->QueryAIRegard(4), 0);
    EXPECT_EQ(copy->QueryAISocialPlan(2, 99), 0);
    EXPECT_EQ(copy->QueryGrudge(2), 0.0f) << "an old record leaves the grudge at zero";
    EXPECT_EQ(copy->QueryAbility(3), c->QueryAbility(3)) << "the ability totals end every version's record";
    EXPECT_EQ(copy->QueryAlignment(), 1) << "a stored alignment below 2 loads as 1";
    // Every version's shortfall is the sum of the fields added since.
    const std::pair<int32_t, uint32_t> table[] = {{1, 6952},  {6, 6952},  {7, 6948}, {8, 6748}, {10, 6460},
                                                  {11, 1460}, {13, 1460}, {14, 0},   {22, 0}};
    for (const auto& [version, bytes] : table)
        EXPECT_EQ(classCivilization::QueryPlayerRecordShortfall(version), bytes) << version;
}

TEST(CivilizationSave, DamagedFilesAreRefusedWithAReason) {
    SaveFixture f;
    ScopedLog log;
    classCivilization* c = f.galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    Populate(c);
    ASSERT_EQ(c->Save("Bad", 1), 1);
    classCivilization* copy = f.galaxy->CreatePlainCivilization("Copy", 1, nullptr);

    // A cut record.
    std::vector<uint8_t> player = f.Bytes("Bad", "Player.civ", 1);
    // An undamaged copy, put back before each new kind of damage so that one failure can't hide
    // behind another.
    const std::vector<uint8_t> whole = player;
    player.resize(5000);
    f.WriteBytes("Bad", "Player.civ", 1, player);
    EXPECT_EQ(copy->Load(f.Folder("Bad").c_str(), 1, 22), 0);
    EXPECT_TRUE(log.Contains("Player.civ1 holds 5000 bytes")) << log.Text();

    // Codes, bounds and parties out of their ranges are not taken as they stand.
    player = whole;
    RecordWriter w(player.data(), player.size());
    // The writer moves forward as it goes: the bound lands at 76, the colony count at 76 + 4 + 408
    // = 488, and the relation at 488 + 4 + 4000 = 4492.
    w.Skip(76);
    w.PutInt32(1000000); // technology bound
    w.Skip(4 + 400 + 4);
    w.PutInt32(-5); // colony count
    w.Skip(4000);
    w.PutInt32(77); // relation to civilization 0
    RecordWriter party(player.data() + 28712, 4);
    party.PutInt32(40);
    f.WriteBytes("Bad", "Player.civ", 1, player);
    log.Clear();
    // Out-of-range values are corrected during the load and do not fail it, unlike the cut record
    // above. The bound may not exceed 4 because the galaxy has four technologies.
    EXPECT_EQ(copy->Load(f.Folder("Bad").c_str(), 1, 22), 1);
    EXPECT_LE(copy->QueryTechBound(), 4);
    EXPECT_EQ(copy->QueryColonyCount(), 0);
    EXPECT_EQ(copy->QueryRelation(0), 0);
    EXPECT_EQ(copy->QueryParty(), 0);
    EXPECT_TRUE(log.Contains("names party 40")) << log.Text();

    // Values the month divides by or raises to a power come back within their ranges.
    player = whole;
    const auto put = [&player](size_t offset, int32_t value) {
        RecordWriter(player.data() + offset, 4).PutInt32(value);
    };
    put(28648, -20);        // tax rate
    put(28716, -100);       // intelligence
    put(74011 + 2 * 4, -1); // espionage points against civilization 2
    put(74155 + 4 * 4, -7); // destabilization points against civilization 4
    f.WriteBytes("Bad", "Player.civ", 1, player);
    log.Clear();
    EXPECT_EQ(copy->Load(f.Folder("Bad").c_str(), 1, 22), 1);
    EXPECT_EQ(copy->QueryTaxRate(), 0);
    EXPECT_EQ(copy->QueryIntelligence(), 0);
    EXPECT_EQ(copy->QueryEspionagePoints(2), 0);
    EXPECT_EQ(copy->QueryDestabilizePoints(4), 0);
    EXPECT_TRUE(log.Contains("holds intelligence -100; 0 is taken")) << log.Text();
    // With the player record whole again, the 0 returned below can come just from the list files.
    f.WriteBytes("Bad", "Player.civ", 1, whole);

    // An event count that disagrees with the records that follow, and a lease file with a bad line.
    std::vector<uint8_t> events = f.Bytes("Bad", "Events.civ", 1);
    // Two records follow a count of 3, so the length and the count disagree. The copy still holds
    // two events from the previous load, and the zero count below shows that these are dropped
    // too.
    events[0] = '3';
    f.WriteBytes("Bad", "Events.civ", 1, events);
    // The third line is not a number, so not even the first three-line lease is complete. Both
    // damage messages are expected, which shows that one bad file doesn't keep the others from
    // being read.
    const std::string junk = "12\n300\nlots\n";
    f.WriteBytes("Bad", "Leases.civ", 1, std::vector<uint8_t>(junk.begin(), junk.end()));
    log.Clear();
    EXPECT_EQ(copy->Load(f.Folder("Bad").c_str(), 1, 22), 0);
    EXPECT_EQ(copy->QueryEventCount(), 0);
    EXPECT_EQ(copy->QueryFirstLease(), nullptr);
    EXPECT_TRUE(log.Contains("Events.civ1 is damaged")) << log.Text();
    EXPECT_TRUE(log.Contains("Leases.civ1 is damaged after 0 entries")) << log.Text();
}

TEST(CivilizationSave, EventCountsAreFoundByLengthAndEmptyListsLeaveNoFiles) {
    SaveFixture f;
    classCivilization* c = f.galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    // The first record begins with a byte that reads as a digit: the count must still be 2.
    c->AddEventLogText("One", "", 0x31, "");
    c->AddEventLogText("Two", "", 0x32, "");
    ASSERT_EQ(c->Save("Digits", 1), 1);
    const std::vector<uint8_t> events = f.Bytes("Digits", "Events.civ", 1);
    ASSERT_EQ(events[0], '2');
    ASSERT_EQ(events[1], 0x31);
    classCivilization* copy = f.galaxy->CreatePlainCivilization("Copy", 1, nullptr);
    ASSERT_EQ(copy->Load(f.Folder("Digits").c_str(), 1, 22), 1);
    EXPECT_EQ(copy->QueryEventCount(), 2);
    EXPECT_EQ(copy->QueryEventEntry(0)->kind, 0x31);

    // No leases or tributes: no files, and none left over from an earlier save in the folder.
    f.WriteBytes("Digits", "Leases.civ", 1, {'1', '\n', '2', '\n', '3', '\n'});
    classCivilization* plain = f.galaxy->CreatePlainCivilization("Plain", 2, nullptr);
    ASSERT_EQ(plain->Save("Digits", 2), 1);
    EXPECT_FALSE(std::filesystem::exists(f.PathOf("Digits", "Leases.civ", 2)));
    EXPECT_FALSE(std::filesystem::exists(f.PathOf("Digits", "Tributes.civ", 2)));
    EXPECT_FALSE(std::filesystem::exists(f.PathOf("Digits", "Events.civ", 2)));
    ASSERT_EQ(c->Save("Digits", 1), 1);
    EXPECT_FALSE(std::filesystem::exists(f.PathOf("Digits", "Leases.civ", 1))) << "a stale file is removed";

    // A technology file of a larger galaxy loads only as many entries as this one has.
    std::vector<uint8_t> techs(4 * 40, 0xFF);
    f.WriteBytes("Digits", "Techs.civ", 1, techs);
    std::vector<uint8_t> player = f.Bytes("Digits", "Player.civ", 1);
    RecordWriter count(player.data() + 73719, 4);
    count.PutUInt32(40);
    f.WriteBytes("Digits", "Player.civ", 1, player);
    ASSERT_EQ(copy->Load(f.Folder("Digits").c_str(), 1, 22), 1);
    EXPECT_EQ(copy->QueryTechState(4), kTechKnown);
    EXPECT_EQ(copy->QueryTechState(5), 0u) << "past the galaxy's technologies";
}

TEST(CivilizationSave, TradeRoutesWithinTheLimitAreSavedBySlotAndForeignSlotsRefused) {
    SaveFixture f;
    testing_support::TradeMapLinks map;
    classStar* home = map.PlaceStar(0, 1000, 1000, 1);
    classStar* partner = map.PlaceStar(1, 1300, 1000, 2);
    f.galaxy->SetStar(0, home);
    f.galaxy->SetStar(1, partner);
    f.galaxy->SetTradeRouteAllowance(3);
    classCivilization* c = f.galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    // An allowance of 3 covers slots 0 to 2, so slot 2 is the last one saved. Slots 0 and 1 are
    // unused and write nothing, which leaves a single record in the file.
    c->QueryTradeRoute(2)->Start(map.PlaceShip(0, home, 1), home);
    c->QueryTradeRoute(2)->SetPartnerStar(partner);
    c->QueryTradeRoute(2)->SetValue(33);
    c->QueryTradeRoute(5)->Start(map.PlaceShip(1, home, 1), home); // beyond the limit: not saved
    ASSERT_EQ(c->Save("Routes", 1), 1);
    std::vector<uint8_t> routes = f.Bytes("Routes", "TradeRoutes.civ", 1);
    ASSERT_EQ(routes.size(), classTradeRoute::kRecordSize);
    classCivilization* copy = f.galaxy->CreatePlainCivilization("Copy", 1, nullptr);
    ASSERT_EQ(copy->Load(f.Folder("Routes").c_str(), 1, 22), 1);
    // The record carries its slot number, so the route returns to slot 2 although it is first in
    // the file.
    EXPECT_EQ(copy->QueryTradeRoute(2)->QueryPartnerStar(), partner);
    EXPECT_EQ(copy->QueryTradeRoute(2)->QueryValue(), 33);
    EXPECT_EQ(copy->QueryTradeRoute(5)->QueryHomeStar(), nullptr);
    // A record naming slot 12 is refused, the file's other records still load.
    std::vector<uint8_t> twice = routes;
    twice.insert(twice.end(), routes.begin(), routes.end());
    // The slot number stands 16 bytes into a record, so this changes the second copy and leaves
    // the first as saved. Slots run from 0 to 9.
    RecordWriter slot(twice.data() + classTradeRoute::kRecordSize + 16, 4);
    slot.PutInt32(12);
    f.WriteBytes("Routes", "TradeRoutes.civ", 1, twice);
    ScopedLog log;
    // One refused record makes the load report 0 even though the good route before it has been
    // taken in.
    EXPECT_EQ(copy->Load(f.Folder("Routes").c_str(), 1, 22), 0);
    EXPECT_EQ(copy->QueryTradeRoute(2)->QueryValue(), 33);
    EXPECT_TRUE(log.Contains("a route record for a slot outside the ten")) << log.Text();
}

TEST(CivilizationSave, MissingFilesAreSkippedAndUnsafeFolderNamesRefused) {
    SaveFixture f;
    classCivilization* c = f.galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    c->SetTreasury(99);
    // A missing file counts as nothing to read and not as an error, so the load returns 1 and the
    // treasury keeps its value.
    EXPECT_EQ(c->Load(f.Folder("Nowhere").c_str(), 1, 22), 1);
    EXPECT_EQ(c->QueryTreasury(), 99) << "nothing read, nothing changed but the reset";
    // Save expects a plain name below Data/SaveGames. A name that climbs out with ".." or begins
    // at the file system's root gets 0.
    EXPECT_EQ(c->Save("../Outside", 1), 0);
    EXPECT_EQ(c->Save("/tmp/abs", 1), 0);
    EXPECT_FALSE(std::filesystem::exists(f.dir.Path() / "Outside"));
}

} // namespace
