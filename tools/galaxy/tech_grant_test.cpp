// The tool's --grant: the words it takes and refuses, a technology given by name or by id to the
// player of a new game (known, with the improvements it opens on the player's list), and through
// the command line, a grant that names what the game does not hold refused with its reason.
#include "tools/galaxy/tech_grant.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/rules/tech_type.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_tool_fixture.h"
#include "tools/galaxy/galaxy_turns.h"

namespace {

TEST(TechGrant, TheWordsTakenAndRefused) {
    // In "5:8" the technology stays the text "8"; parsing does not decide whether it is an id or a
    // name.
    const struct {
        const char* text;
        bool taken;
        int32_t civilization;
        const char* tech;
    } cases[] = {
        {"0:UniversalTranslator", true, 0, "UniversalTranslator"},
        {"5:8", true, 5, "8"},
        {"35:Universal Translator", true, 35, "Universal Translator"},
        {"36:8", false, -1, ""},        // past the last slot
        {"-1:8", false, -1, ""},
        {"x:8", false, -1, ""},
        {"1x:8", false, -1, ""},
        {":8", false, -1, ""},
        {"0:", false, -1, ""},
        {"0", false, -1, ""},
        {"", false, -1, ""},
    };
    for (const auto& c : cases) {
        // A new grant for each case: the refused words expect -1 and an empty technology, its
        // defaults, which proves that a refusal writes nothing into it.
        galaxy_tool::TechGrant grant;
        EXPECT_EQ(galaxy_tool::ParseTechGrant(c.text, &grant), c.taken) << c.text;
        EXPECT_EQ(grant.civilization, c.civilization) << c.text;
        EXPECT_EQ(grant.tech, c.tech) << c.text;
    }
}

// Starts a small game directly instead of through the command line, so that the test can question
// the civilization itself before and after a grant.
class TechGrantGame : public galaxy_tool_test::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        SetDebugLogPath((folder_.Path() / "debug.err").c_str());
        // The root of the game files outlives the test, so the old one is kept here and put back
        // in TearDown.
        old_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(folder_.Path().string());
        galaxy_tool::RegisterToolGameModel();
        ASSERT_EQ(GalaxyInitialize(), 0);
        galaxy_tool::NewGameOptions options;
        options.sectors = 4;
        options.seed = 2;
        options.gameFolder = folder_.Path().string();
        // The game can only be started once the model is registered and the galaxy initialized,
        // since QueryGalaxy is dereferenced here.
        ASSERT_EQ(galaxy_tool::StartNewGame(*QueryGalaxy(), options), 0);
    }
    void TearDown() override {
        GalaxyUninitialize();
        platform::GameFiles().SetRoot(old_);
    }

    std::filesystem::path old_;
};

TEST_F(TechGrantGame, TheTechnologyIsKnownByNameOrIdAndWhatTheGameLacksIsRefused) {
    classGalaxy& galaxy = *QueryGalaxy();
    classCivilization* player = galaxy.FindCivilization(0);
    const classTechType* translator = galaxy.FindTechByName("UniversalTranslator");
    const classTechType* photons = galaxy.FindTechByName("Photons");
    ASSERT_TRUE(player && translator && photons);
    // Both must be unknown at first, or finding them known later would prove nothing about the
    // grants.
    ASSERT_FALSE(player->HasTech(translator->QueryID()));
    ASSERT_FALSE(player->HasTech(photons->QueryID()));
    // Empties the list of new technologies, so that the 2 counted below come from the grants
    // alone.
    player->TakeNewTechs();

    std::ostringstream errors;
    // One grant by name and one by id, which takes FindTech through both of its ways.
    ASSERT_EQ(galaxy_tool::ApplyTechGrants(
                  galaxy, {{0, "UniversalTranslator"}, {0, std::to_string(photons->QueryID())}}, errors),
              0)
        << errors.str();
    // Granted by the record name and asked for by the name with a blank: both mean the same
    // technology.
    EXPECT_TRUE(player->HasTechNamed("Universal Translator"));
    EXPECT_TRUE(player->HasTech(photons->QueryID()));
    // As research completes them: the research news has them to tell.
    EXPECT_EQ(player->TakeNewTechs().size(), 2u);

    // The first two fail on the technology, one read as a name and one as an id. The third names a
    // real technology, so only the civilization can be at fault; 30 is within the slots the parser
    // allows but not in this game.
    const struct {
        galaxy_tool::TechGrant grant;
        const char* reason;
    } refused[] = {
        {{0, "NoSuchTechnology"}, "no technology \"NoSuchTechnology\""},
        {{0, "100000"}, "no technology \"100000\""},
        {{30, "Photons"}, "civilization 30 is not in the game"},
    };
    for (const auto& r : refused) {
        std::ostringstream why;
        EXPECT_EQ(galaxy_tool::ApplyTechGrants(galaxy, {r.grant}, why), 2) << r.grant.tech;
        EXPECT_NE(why.str().find(r.reason), std::string::npos) << why.str();
    }
}

class TechGrantCommand : public galaxy_tool_test::GameFolderTest {};

TEST_F(TechGrantCommand, TheCommandLineRefusesABadGrantAndSavesNothing) {
    std::string out, errors;
    // These words fail by their form, in ParseTechGrant, whatever the game holds.
    for (const char* word : {"0", "x:UniversalTranslator", "0:"})
        EXPECT_EQ(RunCommand(galaxy_tool::Main, {"new", "--size", "4", "--grant", word}, &out, &errors), 2) << word;
    // This word is well formed, so only the rules of a started game can refuse it.
    EXPECT_EQ(RunCommand(galaxy_tool::Main,
                         {"new", "--size", "4", "--turns", "1", "--grant", "0:Nonsense", "--save", "Granted"}, &out,
                         &errors),
              2);
    EXPECT_NE(errors.find("the rules have no technology \"Nonsense\""), std::string::npos) << errors;
    // Has to be checked before the next command, which saves under the same name.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "Data" / "SaveGames" / "Granted"));
    // The same command with a technology that exists does save, so the missing save above is due
    // to the grant and not to a wrong path.
    EXPECT_EQ(RunCommand(galaxy_tool::Main,
                         {"new", "--size", "4", "--turns", "1", "--grant", "0:UniversalTranslator", "--save", "Granted"},
                         &out, &errors),
              0)
        << errors;
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "Data" / "SaveGames" / "Granted"));
}

} // namespace
