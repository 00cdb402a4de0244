// The shipped rule set loads without an error and defines every type the game's code names.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/rules/rule_parser.h"
#include "game/rules/type_database.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

// Loads the shipped rules once for the whole suite and lets every test look at the same database.
// A test that changed a record would change what the later ones see.
class DefaultRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new testing_support::TempDir();
        // The rules are copied under the name "Data" in a temporary folder, which then serves as
        // the game folder, so the load does not work on the source tree itself.
        std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data/rules", folder_->Path() / "Data",
                              std::filesystem::copy_options::recursive);
        previous_ = new std::filesystem::path(platform::GameFiles().Root());
        // The root must point at the copy and the log must be capturing before the parser and the
        // database start. Otherwise the load would read from another folder, and its errors would
        // be gone before LoadsWithoutAnyError looks for them.
        platform::GameFiles().SetRoot(folder_->Path());
        log_ = new testing_support::ScopedLog();
        DPInitParser();
        database_ = new TypeDatabase();
        database_->LoadTypeDatabase();
    }
    static void TearDownTestSuite() {
        // Taken down in the reverse order of set-up: the database goes while the parser is still
        // up, and the root is put back before previous_, which holds it, is deleted and before the
        // folder it pointed to goes.
        delete database_;
        DPShutdownParser();
        delete log_;
        platform::GameFiles().SetRoot(*previous_);
        delete previous_;
        delete folder_;
    }

    // Static because gtest makes a new fixture object for each test, while these last from
    // SetUpTestSuite to TearDownTestSuite, which own them.
    static testing_support::TempDir* folder_;
    static std::filesystem::path* previous_;
    static testing_support::ScopedLog* log_;
    static TypeDatabase* database_;
};

testing_support::TempDir* DefaultRulesTest::folder_ = nullptr;
std::filesystem::path* DefaultRulesTest::previous_ = nullptr;
testing_support::ScopedLog* DefaultRulesTest::log_ = nullptr;
TypeDatabase* DefaultRulesTest::database_ = nullptr;

TEST_F(DefaultRulesTest, LoadsWithoutAnyError) {
    // These lines were captured during set-up. An offending line is printed with the failure,
    // which shows what the loader complained about.
    for (const std::string& line : log_->Lines()) {
        EXPECT_EQ(line.find("Script Error"), std::string::npos) << line;
        EXPECT_EQ(line.find("DEBUG ERROR"), std::string::npos) << line;
    }
    // The database's own count must agree, so a problem it counted fails the test even when its
    // log line has neither marker.
    EXPECT_EQ(database_->QueryProblemCount(), 0);
}

TEST_F(DefaultRulesTest, DefinesEveryShipTypeTheCodeNames) {
    for (const char* name : {"ColonyShip", "SurveyShip", "Starbase", "Decoration", "Space Shark", "Corvette",
                             "Battleship", "Ranger", "Overlord", "Phoenix", "BattleHammer", "BattleCruiser"})
        EXPECT_NE(database_->FindShipTypeByName(name), nullptr) << name;
    // The ids the class hands out statically must be those of the records found by name, so that
    // both ways to the same type agree.
    EXPECT_EQ(classShipType::QueryStarbaseID(), database_->FindShipTypeByName("Starbase")->id);
    EXPECT_EQ(classShipType::QueryDecorationID(), database_->FindShipTypeByName("Decoration")->id);
    // Every role has a hull: each ability is found on some buildable type.
    for (uint32_t bit : {kShipColonize, kShipTrade, kShipTroops, kShipStealth, kShipDetectStealth, kShipSurvey,
                         kShipStarbase, kShipAttack, kShipDetonate, kShipBombard, kShipMissile}) {
        // A type fills the role only when it has the ability bit and its required technology
        // exists. A hull that needs an undefined technology does not count.
        bool found = false;
        for (classShipType* type = database_->QueryFirstShipType(); type; type = type->QueryNext())
            found = found || (type->abilities & bit && database_->QueryTech(type->techRequirement));
        EXPECT_TRUE(found) << bit;
    }
    for (classShipType* type = database_->QueryFirstShipType(); type; type = type->QueryNext()) {
        EXPECT_GT(type->cost, 0) << type->recordName; // the computer players divide by it
        EXPECT_NE(type->description[0], '\0') << type->recordName;
    }
}

TEST_F(DefaultRulesTest, DefinesEveryTechnologyTheCodeNamesAtItsFixedId) {
    // "Final Frontier" and "FinalFrontier" are both asked for, so the lookup has to find something
    // under each spelling.
    for (const char* name : {"DefenseTheory",
                             "Deflectors",
                             "CommunicationTheory",
                             "UniversalTranslator",
                             "Diplomacy",
                             "Trade",
                             "MedicalTheory",
                             "IndustrialTheory",
                             "PropulsionTheory",
                             "ColdFusion",
                             "ImpulseDrive",
                             "Photons",
                             "Phasers",
                             "CorvetteTech",
                             "BasicEnvironments",
                             "Shields",
                             "SpaceMilitarization",
                             "EnergyChanneling",
                             "TurboPhasers",
                             "WarpDrive",
                             "_1DPhasing",
                             "BistrontAlloy",
                             "AdvancedEngineering",
                             "LargeScaleBuilding",
                             "BeyondHuman",
                             "Final Frontier",
                             "FinalFrontier",
                             "Alliances",
                             "StarDemocracy",
                             "StarFederation"})
        EXPECT_NE(database_->FindTechByName(name), nullptr) << name;
    for (int32_t id : {0, 118, 119, 120, 121, 6,  122, 123, 9,  3,  1,  4,   102, 8,   40,
                       5, 54,  90,  91,  92,  50, 2,   55,  57, 66, 42, 100, 13,  140, 141})
        EXPECT_NE(database_->QueryTech(id), nullptr) << id;
    EXPECT_GE(database_->QueryTechCount(), 60);
    // Every prerequisite exists, and costs rise along the tree.
    for (int32_t id = 0; id <= database_->QueryHighestTechID(); ++id) {
        // Technology ids may have gaps, so an id without a record is passed over rather than
        // failed.
        const classTechType* tech = database_->QueryTech(id);
        if (!tech)
            continue;
        EXPECT_FALSE(tech->description.empty()) << tech->recordName;
        for (int32_t slot = 0; slot < classTechType::kRequirementSlots; ++slot) {
            // A negative prerequisite marks an empty slot. Slots are tested one by one, so a
            // filled slot may follow an empty one.
            const int32_t required = tech->QueryPrerequisite(slot);
            if (required < 0)
                continue;
            // Stops the test here, because the next line reads the prerequisite's cost through
            // this pointer.
            ASSERT_NE(database_->QueryTech(required), nullptr) << tech->recordName;
            // The cost must be strictly lower: a prerequisite of 100 fails under a technology of
            // 100 and passes under one of 101. This also rules out circles, since two technologies
            // that need each other cannot both be the cheaper one.
            EXPECT_LT(database_->QueryTech(required)->researchCost, tech->researchCost) << tech->recordName;
        }
    }
}

TEST_F(DefaultRulesTest, DefinesImprovementsOfEveryKindAndTheCapitals) {
    // 0 counts as a found id here; only a negative result means that the name is unknown.
    for (const char* name : {"Economic Capital", "Manufacturing Capital", "Technological Capital"})
        EXPECT_GE(database_->FindImprovementID(name), 0) << name;
    std::set<int32_t> kinds;
    // One set for each kind, so a wonder and a trade good may share an index while two of the same
    // kind may not.
    std::set<int32_t> wonders[4];
    for (classImprovementType* imp = database_->QueryFirstImprovement(); imp;
         imp = database_->QueryNextImprovement(imp)) {
        kinds.insert(imp->kind);
        EXPECT_LT(imp->id, 200);
        EXPECT_NE(imp->description[0], '\0') << imp->recordName;
        EXPECT_NE(database_->QueryTech(imp->techRequirement), nullptr) << imp->recordName;
        if (imp->kind >= kImprovementWonder) {
            // insert reports false for an index already in the set. If two wonders both had index
            // 5, the second one read would fail and be named.
            EXPECT_TRUE(wonders[imp->kind].insert(imp->wonderIndex).second) << imp->recordName;
        }
    }
    // Equality works both ways: each of the four kinds needs at least one improvement, and no
    // other kind may appear.
    EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(DefaultRulesTest, DefinesModulesForEveryStarbaseAbility) {
    std::set<std::string> abilities;
    // Summed over all modules with the TerrorStar ability, not checked module by module.
    int32_t terror = 0;
    for (classStarbaseModuleType* module = database_->QueryFirstStarbaseModule(); module;
         module = module->QueryNext()) {
        abilities.insert(module->localAbility);
        EXPECT_LT(module->id, 100);
        EXPECT_GE(module->type, 1u);
        EXPECT_LE(module->type, 5u);
        EXPECT_NE(module->description[0], '\0') << module->name;
        EXPECT_NE(module->requiredModule, -1) << module->name; // every named requirement resolved
        if (std::strcmp(module->localAbility, "TerrorStar") == 0)
            terror += module->localAbilityValue;
    }
    for (const char* ability :
         {"StarbaseDefense", "AttackAssist", "Trade", "Culture", "Mining", "ProductionAssist", "ShipDocking",
          "RepairAssist", "TerrorStar", "DefenseAssist", "SpeedAssist", "SlowEnemies"})
        EXPECT_TRUE(abilities.count(ability)) << ability;
    // The total must be exactly 100, so adding such a module means lowering others: four of 25
    // pass, five of 25 make 125 and fail.
    EXPECT_EQ(terror, 100); // a full Terror Star moves
    // Module ids must run from 0 to the count less one without a gap, whatever order the records
    // come in.
    for (int32_t id = 0; id < database_->QueryStarbaseModuleCount(); ++id)
        EXPECT_NE(database_->FindStarbaseModule(id), nullptr) << id;
}

TEST_F(DefaultRulesTest, DefinesPartiesIssuesTacticsEventsAnomaliesAndResources) {
    for (int32_t id = 0; id <= 6; ++id) {
        const classPoliticalPartyType* party = database_->FindPoliticalParty(id);
        // Ends the test on a missing party, since the next line asks this one for its opponent.
        // The opponent must be a defined party too.
        ASSERT_NE(party, nullptr) << id;
        EXPECT_NE(database_->FindPoliticalParty(party->QueryOpposingParty()), nullptr) << party->name;
    }
    std::set<uint32_t> issueKinds;
    for (int32_t slot = 0; slot < database_->QueryUPIssueTypeCount(); ++slot)
        issueKinds.insert(database_->QueryUPIssueType(slot)->kind);
    // Each kind from 1 to 31 needs an issue, but a kind outside that range would not fail here.
    // The bonus kinds below are stricter: they must be exactly 1 to 5.
    for (uint32_t kind = 1; kind <= 31; ++kind)
        EXPECT_TRUE(issueKinds.count(kind)) << kind;
    std::set<uint32_t> bonusKinds;
    for (int32_t slot = 0; slot < database_->QueryInvTacticTypeCount(); ++slot)
        bonusKinds.insert(database_->QueryInvTacticType(slot)->bonusKind);
    EXPECT_EQ(bonusKinds, (std::set<uint32_t>{1, 2, 3, 4, 5}));
    // The pick is random, so only its success is checked: with 0 and with 1 it must find some
    // event.
    EXPECT_NE(database_->PickRandomEventType(0), nullptr);
    EXPECT_NE(database_->PickRandomEventType(1), nullptr);
    std::set<int32_t> classes;
    std::set<uint32_t> effects;
    for (int32_t slot = 0; slot < database_->QueryAnomalyTypeCount(); ++slot) {
        classes.insert(database_->QueryAnomalyType(slot)->QueryGraphicClass());
        effects.insert(database_->QueryAnomalyType(slot)->type);
    }
    // The sets drop repeats, so these sizes count distinct values: several anomalies may share a
    // class or an effect, but ten classes and twelve effects must occur.
    EXPECT_EQ(classes.size(), 10u);
    EXPECT_EQ(effects.size(), 12u);
    const int32_t resources = database_->QueryResourceTypeCount();
    EXPECT_GT(resources, 0);
    // Resource ids start at 1, unlike the party and module ids above, so the loop includes the
    // count itself.
    for (int32_t id = 1; id <= resources; ++id) {
        const classResourceType* type = database_->FindResourceType(id);
        ASSERT_NE(type, nullptr) << id; // ids 1..T without a gap
        EXPECT_GE(type->kind, 1u);
        EXPECT_LE(type->kind, 5u);
    }
}

TEST_F(DefaultRulesTest, StarNamesAreManyAndDistinct) {
    // Read straight from the source tree, so this test depends on neither the copied folder nor
    // the loaded database.
    std::ifstream file(std::filesystem::path(ORVANE_SOURCE_DIR) / "data/rules/stars.lst");
    std::set<std::string> names;
    int32_t count = 0;
    for (std::string line; std::getline(file, line);) {
        // Cuts off a trailing comment. Without one, find returns npos and substr keeps the whole
        // line.
        line = line.substr(0, line.find("//"));
        // On a blank line nothing is found and npos erases everything. The next line then works on
        // an empty string, where npos + 1 wraps to 0 and erases nothing, so the line is skipped as
        // empty.
        line.erase(0, line.find_first_not_of(" \t\r"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty())
            continue;
        ++count;
        EXPECT_LT(line.size(), 255u);
        names.insert(line);
    }
    EXPECT_GE(count, 300);
    // The set holds each name once, so a repeat makes it smaller than the count: 300 lines with
    // one repeated name give 299. Names that differ only in case count as distinct.
    EXPECT_EQ(names.size(), static_cast<size_t>(count));
}

} // namespace
