/*
 * Small rule scripts are written into a temporary game folder, loaded through LoadTypeDatabase,
 * and checked by asking the database for the resulting records. The fixture points the shared game
 * root at that folder, keeps the parser running for the length of a test and captures the log, so
 * stored values and reported errors can be compared together. One test loads a set of files that
 * refer to each other, others cover reloading, includes and failed lookups. The last runs a table
 * of faulty scripts through one database, so each row has to clear the files and log of the row
 * before.
 */
#include "game/rules/type_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/rules/rule_parser.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

// A game folder of the test's own, made the current one while the test lives.
class TypeDatabaseTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so previous_ holds the old root by the time
    // SetRoot replaces it.
    TypeDatabaseTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        DPInitParser();
    }
    // The body runs before the members are destroyed: the parser stops while the log and database
    // still exist, and the root moves away before dir_ goes.
    ~TypeDatabaseTest() override {
        DPShutdownParser();
        platform::GameFiles().SetRoot(previous_);
    }

    void Write(const std::string& relative, const std::string& text) { dir_.Write(relative, text); }

    // Returns the script errors in log order with the fixed prefix removed, leaving the file,
    // position and message, as in "Data\A.SHIP (L:3 C:7) - Unable to find...". Other log lines are
    // left out, so a test can compare the whole list.
    std::vector<std::string> ScriptErrors() const {
        std::vector<std::string> errors;
        for (const std::string& line : log_.Lines()) {
            const size_t at = line.find(") - ");
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test. The prefix is 25 characters long, which is the length cut off
            // below; the two must change together.
            if (line.rfind("**** Script Error **** : ", 0) == 0 && at != std::string::npos)
                errors.push_back(line.substr(25));
        }
        return errors;
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    // Declared before database_, so capturing starts before the database is built and ends after
    // it is destroyed.
    testing_support::ScopedLog log_;
    TypeDatabase database_;
};

// Loads one file or more of each kind at once, with references that point forward, across files
// and in both directions, and expects no error at all before looking at single records.
TEST_F(TypeDatabaseTest, LoadsEveryKindInOrderAndResolvesNamesAcrossFiles) {
    // B.TECH is read after A.TECH, so Lasers' requirement waits for the deferred pass.
    Write("Data/A.TECH", "TECH 3 Lasers\n Name \"Laser Optics\"\n Tech_Requirement \"Fusion\"\n"
                         " Research_Cost 200\nENDTECH\n");
    Write("Data/B.TECH", "TECH 1 Fusion\n Name \"Fusion Power\"\n Ability \"Weapons\"\n Ability \"Sensors\"\n"
                         "ENDTECH\n");
    // Scout names its tech by display name and has Attack 0, while Starbase has Attack 3; the pair
    // shows that only a nonzero attack gives the attack ability.
    Write("Data/Hulls.SHIP", "SHIP Scout\n Name \"Scout\"\n Tech_Requirement \"Laser Optics\"\n"
                             " Ability \"Survey\"\n Ability \"Trade\"\n Attack 0\nENDSHIP\n"
                             "SHIP Starbase\n Attack 3\nENDSHIP\n");
    Write("Data/Base.IMP", "IMPROVEMENT Mine\n Name \"Deep Mine\"\n Tech_Requirement \"Fusion\"\n Cost 40\n"
                           "ENDIMPROVEMENT\nIMPROVEMENT Spire\n Type \"Wonder\"\n ID 7\nENDIMPROVEMENT\n");
    Write("Data/Odd.ANOMALY", "ANOMOLY Drift\n Model \"3\"\n Type 0\n Power 2.5\nENDANOMOLY\n");
    Write("Data/Odd.EVENT", "EVENT Flood\n EventType 1\n EvilValue 20\nENDEVENT\n");
    Write("Data/UP_Issues/Law.UPISSUE", "UPISSUE Tax\n Attribute 5\n OptionVal05 3\n OptionVal06 4\nENDUPISSUE\n");
    Write("Data/Rocks.RESOURCE", "RESOURCE 1 Ore\n Type 3\nENDRESOURCE\n");
    Write("Data/InvasionTactics/Swarm.INVTACTIC", "INVTACTIC Swarm\n DisplayName \"Swarm\"\n BonusType 1\n"
                                                  "ENDINVTACTIC\n");
    // Upper names a module that comes later in the same file, so its requirement can be settled
    // only after Lower has been read.
    Write("Data/Dock.SBMODULE", "SBMOD 1 Upper\n Module_Requirement \"Lower\"\n Tech_Requirement \"Fusion\"\n"
                                "ENDSBMOD\nSBMOD 2 Lower\n LocalAbility \"Mining\"\n LocalAbilityValue 4\nENDSBMOD\n");
    // The parties oppose each other. Greens is named by its display name, but Reds has none and is
    // found by the name on its opening line.
    Write("Data/All.PARTY", "POLITICALPARTY Greens\n DisplayName \"Green League\"\n OpposingParty \"Reds\"\n"
                            " ColorRed 255\n ColorGreen 128\nENDPOLITICALPARTY\n"
                            "POLITICALPARTY Reds\n OpposingParty \"Green League\"\nENDPOLITICALPARTY\n");

    EXPECT_EQ(database_.LoadTypeDatabase(), 0);
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
    EXPECT_EQ(database_.QueryProblemCount(), 0);

    const classTechType* lasers = database_.FindTechByName("Laser Optics");
    ASSERT_NE(lasers, nullptr);
    // The id, the display name and the name on the TECH line must all lead to the same record, not
    // to equal copies.
    EXPECT_EQ(lasers, database_.QueryTech(3));
    EXPECT_EQ(lasers, database_.FindTechByName("Lasers"));
    EXPECT_TRUE(lasers->HasRequirement(1));
    // Id 2 is a gap between the loaded techs and id 4 lies past the highest; both lookups must
    // give null.
    EXPECT_EQ(database_.QueryTech(2), nullptr);
    EXPECT_EQ(database_.QueryTech(4), nullptr);
    EXPECT_EQ(database_.QueryHighestTechID(), 3);
    // An Ability line carries no amount, so the amount depends on the ability: Weapons gives 10
    // and Sensors gives 1.
    EXPECT_EQ(database_.QueryTech(1)->QueryAbility(kAbilityWeapons), 10);
    EXPECT_EQ(database_.QueryTech(1)->QueryAbility(kAbilitySensors), 1);

    const classShipType* scout = database_.FindShipTypeByName("Scout");
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->techRequirement, 3);
    // The whole set is compared rather than single bits, so an attack bit set by "Attack 0" would
    // fail here.
    EXPECT_EQ(scout->abilities, kShipSurvey | kShipTrade);
    EXPECT_EQ(scout->id, 1) << "the first ship type is 1";
    // The starbase's id is asked of the class, not of a database object. It is 2 because Starbase
    // is the second ship type read.
    EXPECT_EQ(classShipType::QueryStarbaseID(), 2);
    EXPECT_EQ(database_.FindShipTypeByName("Starbase")->abilities, kShipAttack);

    // Improvements are numbered from 0, unlike ship types, so 0 is a hit here.
    EXPECT_EQ(database_.FindImprovementID("Deep Mine"), 0);
    EXPECT_EQ(database_.QueryImprovement(0)->techRequirement, 1);
    EXPECT_EQ(database_.QueryImprovement(1)->wonderIndex, 7);
    EXPECT_EQ(database_.QueryImprovement(1)->kind, kImprovementWonder);
    EXPECT_EQ(database_.QueryNextImprovement(database_.QueryImprovement(1)), nullptr);

    EXPECT_EQ(database_.FindAnomalyTypeByName("Drift")->QueryGraphicClass(), 3);
    // The script numbers options from 1 and the array from 0: OptionVal05 lands in slot 4 and
    // OptionVal06 in slot 5.
    EXPECT_EQ(database_.QueryUPIssueType(0)->optionValues[4], 3u);
    EXPECT_EQ(database_.QueryUPIssueType(0)->optionValues[5], 4u);
    EXPECT_EQ(database_.FindResourceType(1)->kind, 3u);
    EXPECT_STREQ(database_.QueryInvTacticType(0)->name, "Swarm");

    const classStarbaseModuleType* upper = database_.FindStarbaseModuleByName("Upper");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->requiredModule, 2);
    EXPECT_EQ(upper->requiredTechs[0], 1);
    EXPECT_EQ(database_.FindStarbaseModuleByName(""), nullptr);

    const classPoliticalPartyType* greens = database_.FindPoliticalParty(0);
    ASSERT_NE(greens, nullptr);
    EXPECT_EQ(greens->QueryOpposingParty(), 1);
    EXPECT_EQ(database_.FindPoliticalParty(1)->QueryOpposingParty(), 0);
    // Red fills the lowest byte and green the next: 255 + 128 * 256 is 0x80FF, with blue left at
    // 0.
    EXPECT_EQ(greens->QueryColor(), 0x80FFu);

    // Flood is the one event and has EventType 1, so asking for kind 1 has a single possible
    // answer whatever is rolled, and kind 0 has no candidate.
    SeedRandom(5);
    EXPECT_EQ(database_.PickRandomEventType(1), database_.QueryEventType(0));
    EXPECT_EQ(database_.PickRandomEventType(0), nullptr);
}

TEST_F(TypeDatabaseTest, ReloadingStartsFromEmptyTables) {
    Write("Data/A.TECH", "TECH 0 Root\n Research_Cost 1\nENDTECH\n");
    Write("Data/A.SHIP", "SHIP Scout\n Speed 2\nENDSHIP\n");
    database_.LoadTypeDatabase();
    // Without emptying the tables first, this second load would find tech id 0 taken and count the
    // ship twice. The log is not cleared in between, so the error check below covers both loads.
    database_.LoadTypeDatabase();
    EXPECT_EQ(database_.QueryTechCount(), 1);
    EXPECT_EQ(database_.QueryShipTypeCount(), 1);
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

TEST_F(TypeDatabaseTest, IncludesComeFromTheGameFolderAndLookupsReportMisses) {
    // The include path uses backslashes and other letter case than the file written below, so
    // finding it takes a lookup that ignores both differences.
    Write("Data/Hulls.SHIP", "#include \"Data\\Common\\Hulls.h\"\nSHIP Frigate\n HitPoints HULL_POINTS\nENDSHIP\n");
    Write("Data/common/hulls.h", "#define HULL_POINTS 30\nSHIP Scout\n HitPoints 5\nENDSHIP\n");
    Write("Data/Odd.ANOMALY", "ANOMOLY Drift\n Type 3\nENDANOMOLY\n");
    database_.LoadTypeDatabase();
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
    ASSERT_NE(database_.FindShipTypeByName("Scout"), nullptr);
    EXPECT_EQ(database_.FindShipTypeByName("Frigate")->hitPoints, 30);
    // The included file brings a whole ship block as well as the macro. Scout is read at the
    // include and gets id 1, which makes Frigate 2.
    EXPECT_EQ(database_.FindShipType(2), database_.FindShipTypeByName("Frigate"));
    EXPECT_EQ(database_.FindShipTypeByName(nullptr), nullptr);
    // The first call searches by the Type value 3, the second by position 0; both must reach
    // Drift.
    EXPECT_EQ(database_.FindAnomalyTypeByType(3), database_.FindAnomalyType(0));
    EXPECT_EQ(database_.FindAnomalyType(1), nullptr);
    EXPECT_EQ(database_.FindAnomalyTypeByName("Fog"), nullptr);
    EXPECT_TRUE(log_.Contains("Anomaly type with ID 1 not found."));
    EXPECT_TRUE(log_.Contains("Anomaly type with name Fog not found."));
}

// One faulty script with the exact errors it must raise and, optionally, what must still be true
// of the database afterwards.
struct BrokenCase {
    const char* what;
    const char* file;
    std::string text;
    std::vector<std::string> errors; // script errors after "Data\<file> (L:", or log lines
    // Left null where the errors are all there is to check.
    std::function<bool(const TypeDatabase&)> holds;
};

TEST_F(TypeDatabaseTest, EachBrokenRuleFileGetsItsErrorAndLoadingGoesOn) {
    std::string tactics;
    for (int i = 0; i <= kMaxInvTacticTypes; ++i)
        tactics += "INVTACTIC T" + std::to_string(i) + "\n Cost 1\nENDINVTACTIC\n";
    const BrokenCase cases[] = {
        {"unknown stat",
         "A.SHIP",
         "SHIP S\n Bogus 3\n Speed 2\nENDSHIP\n",
         {"3 C:7) - Unable to find integer ship type stat named Bogus"},
         [](const TypeDatabase& d) { return d.FindShipTypeByName("S")->speed == 2; }},
        {"value out of its range",
         "A.IMP",
         "IMPROVEMENT Mine\n AbilityType 40\n Cost 5\nENDIMPROVEMENT\n",
         {"3 C:6) - Value 40 of AbilityType refused, it must be 0 to 27"},
         [](const TypeDatabase& d) {
             return d.QueryImprovement(0)->abilityType == 0 && d.QueryImprovement(0)->cost == 5;
         }},
        {"text longer than its field",
         "A.SHIP",
         "SHIP S\n Name \"" + std::string(60, 'n') + "\"\nENDSHIP\n",
         {"2 C:69) - Text of Name is 60 characters long; cut to 39"},
         [](const TypeDatabase& d) { return d.FindShipTypeByName(std::string(39, 'n').c_str()) != nullptr; }},
        {"duplicate tech id",
         "A.TECH",
         "TECH 1 A\n Research_Cost 1\nENDTECH\nTECH 1 B\n Research_Cost 2\nENDTECH\nTECH 2 C\n Research_Cost "
         "3\nENDTECH\n",
         {"4 C:9) - Tech B refused: its id 1 is already taken by A"},
         [](const TypeDatabase& d) {
             // The first holder of the id keeps it with its own cost, and tech C after the refused
             // block is still read.
             return !d.FindTechByName("B") && d.QueryTech(1)->researchCost == 1 && d.QueryTech(2)->researchCost == 3;
         }},
        {"huge tech id",
         "A.TECH",
         "TECH 40000 Huge\n Research_Cost 1\nENDTECH\nTECH 3 Fine\n Research_Cost 1\nENDTECH\n",
         {"1 C:16) - Tech Huge refused: its id 40000 is not from 0 to 4095"},
         [](const TypeDatabase& d) { return d.QueryHighestTechID() == 3 && d.QueryTechCount() == 1; }},
        {"duplicate module id",
         "A.SBMODULE",
         "SBMOD 1 A\n Type 1\nENDSBMOD\nSBMOD 1 B\n Type 2\nENDSBMOD\n",
         {"4 C:10) - Starbase module B refused: its id 1 is already taken by A"},
         [](const TypeDatabase& d) { return d.QueryStarbaseModuleCount() == 1 && d.FindStarbaseModule(1)->type == 1; }},
        {"duplicate resource id",
         "A.RESOURCE",
         "RESOURCE 1 A\n Type 1\nENDRESOURCE\nRESOURCE 1 B\n Type 2\nENDRESOURCE\n",
         {"4 C:13) - Resource type B refused: its id 1 is already taken by A"},
         [](const TypeDatabase& d) { return d.QueryResourceTypeCount() == 1; }},
        {"tech of no name",
         "A.SHIP",
         "SHIP S\n Tech_Requirement \"Nope\"\nENDSHIP\n",
         {"2 C:25) - Unable to find required tech Nope for ship type S."},
         [](const TypeDatabase& d) { return d.FindShipTypeByName("S")->techRequirement == -1; }},
        {"module of no name",
         "A.SBMODULE",
         "SBMOD 0 A\n Module_Requirement \"Nope\"\nENDSBMOD\n",
         {"2 C:27) - Starbase module A requires module Nope, which is no starbase module"},
         [](const TypeDatabase& d) { return d.FindStarbaseModule(0)->requiredModule == -1; }},
        {"tech of no name for a module",
         "A.SBMODULE",
         "SBMOD 0 A\n Type 1\n Tech_Requirement \"Nope\"\nENDSBMOD\n",
         {"3 C:25) - Starbase module A requires Nope, which is no technology"},
         nullptr},
        {"tech of no name for a tech",
         "A.TECH",
         "TECH 1 A\n Research_Cost 1\n Tech_Requirement \"Nope\"\nENDTECH\n",
         {"3 C:25) - Tech A requires Nope, which is no technology"},
         [](const TypeDatabase& d) { return d.QueryTech(1)->requirements[0] == -1; }},
        {"party id past the senate",
         "A.PARTY",
         "POLITICALPARTY P\n ID 50\nENDPOLITICALPARTY\n",
         {"3 C:18) - Value 50 of ID refused, it must be 0 to 49"},
         [](const TypeDatabase& d) { return d.FindPoliticalParty(0) != nullptr; }},
        {"tactic table full",
         "InvasionTactics/A.INVTACTIC",
         tactics,
         {"301 C:15) - Invasion tactic T100 refused: the table of 100 tactics is full"},
         [](const TypeDatabase& d) { return d.QueryInvTacticTypeCount() == kMaxInvTacticTypes; }},
        {"party ability code",
         "A.PARTY",
         "POLITICALPARTY P\n BonusType 30\n BonusValue 5\n PenaltyType 2\n PenaltyValue -3\nENDPOLITICALPARTY\n",
         {"3 C:12) - Value 30 of BonusType refused, it must be 0 to 27"},
         [](const TypeDatabase& d) { return d.FindPoliticalParty(0)->QueryPenalty(2) == -3; }},
        {"issue past the law slots",
         "UP_Issues/A.UPISSUE",
         "UPISSUE I\n Question \"Q?\"\n Attribute 200\n Value01 4\nENDUPISSUE\n"
         "UPISSUE J\n Attribute 3\nENDUPISSUE\n",
         {"4 C:9) - Value 200 of Attribute refused, it must be 1 to 109",
          "*DEBUG ERROR: *** Rule database: United Planets issue 0 (Q?) is refused: its Attribute 200 is not 1 to "
          "109 ***"},
         [](const TypeDatabase& d) { return d.QueryUPIssueTypeCount() == 1 && d.QueryUPIssueType(0)->kind == 3; }},
        {"issue of no kind",
         "UP_Issues/A.UPISSUE",
         "UPISSUE I\n Question \"Q?\"\nENDUPISSUE\n",
         {"*DEBUG ERROR: *** Rule database: United Planets issue 0 (Q?) is refused: its Attribute 0 is not 1 to "
          "109 ***"},
         [](const TypeDatabase& d) { return d.QueryUPIssueTypeCount() == 0; }},
        {"issue raising no ability",
         "UP_Issues/A.UPISSUE",
         "UPISSUE I\n Value01 28\n Attribute 8\nENDUPISSUE\nUPISSUE J\n Attribute 8\n Value01 27\nENDUPISSUE\n",
         {"*DEBUG ERROR: *** Rule database: United Planets issue 0 () is refused: it raises ability 28 (Value01), "
          "which is not 0 to 27 ***"},
         [](const TypeDatabase& d) {
             // The refused issue takes no slot, so J, with the highest allowed ability 27, is
             // issue 0.
             return d.QueryUPIssueTypeCount() == 1 && d.QueryUPIssueType(0)->values[0] == 27;
         }},
        {"anomaly class",
         "A.ANOMALY",
         "ANOMOLY A\n Model \"Z\"\nENDANOMOLY\n",
         {"2 C:11) - Model \"Z\" refused, it must be a graphic class 0 to 9"},
         [](const TypeDatabase& d) { return d.QueryAnomalyType(0)->QueryGraphicClass() == 0; }},
        {"anomaly ability",
         "A.ANOMALY",
         "ANOMOLY A\n Type 11\n Quantity 50\nENDANOMOLY\n",
         {"*DEBUG ERROR: *** Rule database: Anomaly type A raises ability 50, which is no ability code; it does "
          "nothing ***"},
         [](const TypeDatabase& d) { return d.QueryAnomalyType(0)->type == kAnomalyNothing; }},
        {"tactic roll",
         "InvasionTactics/A.INVTACTIC",
         "INVTACTIC T\n BonusValueMin 9\n BonusValueMax 9\nENDINVTACTIC\n",
         {"*DEBUG ERROR: *** Rule database: Invasion tactic T: BonusValueMax 9 is not above BonusValueMin 9; the "
          "minimum "
          "is always taken ***"},
         nullptr},
        {"neutral value without evil",
         "A.EVENT",
         "EVENT E\n Title \"Flood\"\n NeutralValue 5\nENDEVENT\n",
         {"*DEBUG ERROR: *** Rule database: Event type 0 (Flood): a positive NeutralValue needs an EvilValue; the "
          "neutral "
          "choice is worth 0 ***"},
         nullptr},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Files of the previous row would be loaded again if they stayed, bringing their errors
        // with them.
        std::filesystem::remove_all(dir_.Path() / "Data");
        log_.Clear();
        Write(std::string("Data/") + c.file, c.text);
        // The party rows look at party 0, which has to be the one just written, so parties of
        // earlier rows are dropped first.
        database_.FreePoliticalParties();
        database_.LoadTypeDatabase();
        // The log shows paths with backslashes, so "UP_Issues/A.UPISSUE" has to become
        // "Data\UP_Issues\A.UPISSUE" before comparing.
        std::string name = std::string("Data\\") + c.file;
        for (char& ch : name)
            if (ch == '/')
                ch = '\\';
        // Entries starting with an asterisk are complete log lines and stay as they are; the
        // others get the file name and " (L:" put in front.
        std::vector<std::string> expected;
        for (const std::string& error : c.errors)
            expected.push_back(error[0] == '*' ? error : name + " (L:" + error);
        // Script errors are gathered first and debug errors appended, so a row with both kinds
        // must list them in that order, whatever their order in the log.
        std::vector<std::string> found = ScriptErrors();
        for (const std::string& line : log_.Lines())
            if (line.rfind("*DEBUG ERROR", 0) == 0)
                found.push_back(line);
        // Comparing whole lists also catches errors that were not expected.
        EXPECT_EQ(found, expected);
        if (c.holds) {
            EXPECT_TRUE(c.holds(database_));
        }
    }
}

} // namespace
