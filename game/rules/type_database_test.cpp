#include "game/rules/type_database.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    TypeDatabaseTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        DPInitParser();
    }
    ~TypeDatabaseTest() override {
        DPShutdownParser();
        platform::GameFiles().SetRoot(previous_);
    }

    void Write(const std::string& relative, const std::string& text) { dir_.Write(relative, text); }

    std::vector<std::string> ScriptErrors() const {
        std::vector<std::string> errors;
        for (const std::string& line : log_.Lines()) {
            const size_t at = line.find(") - ");
            if (line.rfind("**** Script Error **** : ", 0) == 0 && at != std::string::npos)
                errors.push_back(line.substr(25));
        }
        return errors;
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    testing_support::ScopedLog log_;
    TypeDatabase database_;
};

TEST_F(TypeDatabaseTest, LoadsEveryKindInOrderAndResolvesNamesAcrossFiles) {
    // B.TECH is read after A.TECH, so Lasers' requirement waits for the deferred pass.
    Write("Data/A.TECH", "TECH 3 Lasers\n Name \"Laser Optics\"\n Tech_Requirement \"Fusion\"\n"
                         " Research_Cost 200\nENDTECH\n");
    Write("Data/B.TECH", "TECH 1 Fusion\n Name \"Fusion Power\"\n Ability \"Weapons\"\n Ability \"Sensors\"\n"
                         "ENDTECH\n");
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
    Write("Data/Dock.SBMODULE", "SBMOD 1 Upper\n Module_Requirement \"Lower\"\n Tech_Requirement \"Fusion\"\n"
                                "ENDSBMOD\nSBMOD 2 Lower\n LocalAbility \"Mining\"\n LocalAbilityValue 4\nENDSBMOD\n");
    Write("Data/All.PARTY", "POLITICALPARTY Greens\n DisplayName \"Green League\"\n OpposingParty \"Reds\"\n"
                            " ColorRed 255\n ColorGreen 128\nENDPOLITICALPARTY\n"
                            "POLITICALPARTY Reds\n OpposingParty \"Green League\"\nENDPOLITICALPARTY\n");

    EXPECT_EQ(database_.LoadTypeDatabase(), 0);
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
    EXPECT_EQ(database_.QueryProblemCount(), 0);

    const classTechType* lasers = database_.FindTechByName("Laser Optics");
    ASSERT_NE(lasers, nullptr);
    EXPECT_EQ(lasers, database_.QueryTech(3));
    EXPECT_EQ(lasers, database_.FindTechByName("Lasers"));
    EXPECT_TRUE(lasers->HasRequirement(1));
    EXPECT_EQ(database_.QueryTech(2), nullptr);
    EXPECT_EQ(database_.QueryTech(4), nullptr);
    EXPECT_EQ(database_.QueryHighestTechID(), 3);
    EXPECT_EQ(database_.QueryTech(1)->QueryAbility(kAbilityWeapons), 10);
    EXPECT_EQ(database_.QueryTech(1)->QueryAbility(kAbilitySensors), 1);

    const classShipType* scout = database_.FindShipTypeByName("Scout");
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->techRequirement, 3);
    EXPECT_EQ(scout->abilities, kShipSurvey | kShipTrade);
    EXPECT_EQ(classShipType::QueryStarbaseID(), 1);
    EXPECT_EQ(database_.FindShipTypeByName("Starbase")->abilities, kShipAttack);

    EXPECT_EQ(database_.FindImprovementID("Deep Mine"), 0);
    EXPECT_EQ(database_.QueryImprovement(0)->techRequirement, 1);
    EXPECT_EQ(database_.QueryImprovement(1)->wonderIndex, 7);
    EXPECT_EQ(database_.QueryImprovement(1)->kind, kImprovementWonder);
    EXPECT_EQ(database_.QueryNextImprovement(database_.QueryImprovement(1)), nullptr);

    EXPECT_EQ(database_.FindAnomalyTypeByName("Drift")->QueryGraphicClass(), 3);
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
    EXPECT_EQ(greens->QueryColor(), 0x80FFu);

    SeedRandom(5);
    EXPECT_EQ(database_.PickRandomEventType(1), database_.QueryEventType(0));
    EXPECT_EQ(database_.PickRandomEventType(0), nullptr);
}

TEST_F(TypeDatabaseTest, ReloadingStartsFromEmptyTables) {
    Write("Data/A.TECH", "TECH 0 Root\n Research_Cost 1\nENDTECH\n");
    Write("Data/A.SHIP", "SHIP Scout\n Speed 2\nENDSHIP\n");
    database_.LoadTypeDatabase();
    database_.LoadTypeDatabase();
    EXPECT_EQ(database_.QueryTechCount(), 1);
    EXPECT_EQ(database_.QueryShipTypeCount(), 1);
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

} // namespace
