// The research news over a long game: in 60 whole turns of the tool (the program's registration of
// the game model, the worker threads, the computer players), the technologies the player finds
// reach the research news once each, taken after every turn as the between-turns sequence takes
// them, and none of them was known before.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_tool_fixture.h"
#include "tools/galaxy/galaxy_turns.h"

namespace {

class GalaxyResearchNews : public galaxy_tool_test::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        SetDebugLogPath((folder_.Path() / "debug.err").c_str());
        old_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(folder_.Path().string());
        galaxy_tool::RegisterToolGameModel();
        ASSERT_EQ(GalaxyInitialize(), 0);
    }
    void TearDown() override {
        GalaxyUninitialize();
        platform::GameFiles().SetRoot(old_);
    }

    std::filesystem::path old_;
};

TEST_F(GalaxyResearchNews, EveryTechnologyFoundInSixtyTurnsIsAnnouncedOnce) {
    galaxy_tool::NewGameOptions options;
    options.sectors = 5;
    options.seed = 2;
    options.gameFolder = folder_.Path().string();
    classGalaxy& galaxy = *QueryGalaxy();
    ASSERT_EQ(galaxy_tool::StartNewGame(galaxy, options), 0);
    classCivilization* player = galaxy.FindCivilization(0);
    ASSERT_NE(player, nullptr);
    // What the new game gives the player is not news.
    player->TakeNewTechs();
    std::set<int32_t> knownAtStart;
    for (int32_t id = 0; id < player->QueryTechBound(); ++id)
        if (player->HasTech(id))
            knownAtStart.insert(id);
    const int32_t researchedAtStart = player->QueryRecords().techsResearched;

    // The player picks the next research as the research window does after each announcement:
    // the first technology open to him.
    auto chooseResearch = [&] {
        if (player->QueryCurrentResearch() >= 0)
            return;
        for (int32_t id = 1; id < player->QueryTechBound(); ++id)
            if (!player->HasTech(id) && player->CanResearchTech(id)) {
                player->SetResearch(id);
                return;
            }
    };
    chooseResearch();
    std::vector<int32_t> announced;
    std::ostringstream out, errors;
    for (int32_t turn = 1; turn <= 60; ++turn) {
        ASSERT_EQ(galaxy_tool::PlayTurns(galaxy, 1, out, errors, turn), 0) << errors.str();
        GalaxyLock hold(galaxy);
        for (int32_t id : player->TakeNewTechs())
            announced.push_back(id);
        chooseResearch();
    }

    const std::set<int32_t> once(announced.begin(), announced.end());
    EXPECT_EQ(once.size(), announced.size()) << "a technology was announced twice";
    // Every research the player completed is among them.
    EXPECT_GE(static_cast<int32_t>(announced.size()), player->QueryRecords().techsResearched - researchedAtStart);
    EXPECT_GT(announced.size(), 0u) << "sixty turns found no technology";
    for (int32_t id : announced) {
        EXPECT_TRUE(player->HasTech(id)) << id;
        EXPECT_EQ(knownAtStart.count(id), 0u) << id << " was known from the start";
    }
    // And every technology known now that was not known at the start was announced.
    for (int32_t id = 0; id < player->QueryTechBound(); ++id)
        if (player->HasTech(id) && !knownAtStart.count(id)) {
            EXPECT_EQ(once.count(id), 1u) << "technology " << id << " was found but never announced";
        }
}

} // namespace
