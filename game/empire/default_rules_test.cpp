// The galaxy over the game's own default rule set, laid out as a game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/senate.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/political_party_type.h"
#include "game/rules/type_database.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test gets a temporary game folder with the source tree's rules copied in as "Data". The
// working directory belongs to the whole process, so it is switched for the test and must be put
// back afterwards.
class DefaultRules : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "rules", folder_ / "Data",
                              std::filesystem::copy_options::recursive);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
        // Built last, once the rules are copied and the folder is the current one.
        galaxy_ = std::make_unique<testing_support::TestGalaxy>();
    }
    void TearDown() override {
        // The galaxy goes while its folder is still current, and the old directory is restored
        // before folder_ is destroyed with the fixture.
        galaxy_.reset();
        std::filesystem::current_path(previous_);
    }

    testing_support::TempDir folder_;
    std::filesystem::path previous_;
    std::unique_ptr<testing_support::TestGalaxy> galaxy_;
};

TEST_F(DefaultRules, CivilizationsAndSenatesStandOnTheLoadedRules) {
    classGalaxy& galaxy = **galaxy_;
    ASSERT_GE(galaxy.QueryHighestTechID(), 60);
    ASSERT_GT(galaxy.QueryImprovementTypeCount(), 0);
    // Party IDs 0 to 6 must all exist, and the opponent each one names must be a loaded party too.
    for (int32_t party = 0; party <= 6; ++party) {
        const classPoliticalPartyType* type = galaxy.FindPoliticalParty(party);
        ASSERT_NE(type, nullptr) << party;
        EXPECT_NE(galaxy.FindPoliticalParty(type->QueryOpposingParty()), nullptr) << party;
    }

    classCivilization* player = galaxy.CreatePlainCivilization("Player", 0, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->QueryTechBound(), galaxy.QueryHighestTechID());
    EXPECT_EQ(player->HasTech(0), 1);
    EXPECT_EQ(player->HasTech(galaxy.QueryHighestTechID()), 0);
    player->ApplyParty();
    player->RecalcAbilities();
    const classPoliticalPartyType* own = galaxy.FindPoliticalParty(player->QueryParty());
    // With only the party applied, every ability must equal that party's bonus exactly; a bonus
    // from any other source would show up here.
    for (int32_t ability = 0; ability < kCivAbilityCount; ++ability)
        EXPECT_EQ(player->QueryAbility(ability), own->QueryBonus(ability)) << ability;
    int32_t votes[kSenatePartySlots] = {};
    // The total may fall short of 100 by up to 9 votes but may not exceed it.
    const int32_t total = player->QuerySenate()->CalcVotes(votes, kVoteGovernment, 1);
    EXPECT_GE(total, 91);
    EXPECT_LE(total, 100);
}

} // namespace
