/*
 * Tests the path of a new game's choices from the preferences file to the setup record. The first
 * tests write a small preferences file into a temporary folder, load it and check defaults, limits
 * and a full round trip. The ability tests run the point budget against a small table of strings
 * instead of the game's own, and the record test replaces the random draw with a fixed number so
 * that its results can be worked out by hand. The last test checks which names a party logo path
 * accepts.
 */
#include "game/screens/setup/setup_choices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/rules/political_party_type.h"
#include "game/screens/setup/ability_points.h"
#include "game/screens/setup/new_game_record.h"
#include "game/screens/setup/player_setup.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace {

// The files live as long as the test: profiles keep a reference to them.
platform::Files& FilesOf(testing_support::TempDir& dir) {
    // One object serves the whole program run, and each call destroys the one before. A profile
    // from an earlier call must therefore be finished with before this is called again.
    static std::unique_ptr<platform::Files> files;
    files = std::make_unique<platform::Files>(dir.Path());
    return *files;
}

// The file has to be written before Load, and the profile comes back already loaded, so a test can
// go straight to the readers.
platform::Profile ProfileWith(testing_support::TempDir& dir, const std::string& text) {
    dir.Write("Prefs.ini", text);
    platform::Profile profile("Prefs.ini", FilesOf(dir));
    profile.Load();
    return profile;
}

TEST(SetupChoices, WithoutAFileEveryChoiceHasItsDefault) {
    testing_support::TempDir dir;
    const platform::Profile profile = ProfileWith(dir, "");
    PlayerChoices player;
    ReadPlayerChoices(profile, &player);
    EXPECT_STREQ(player.leaderName, "Commander");
    EXPECT_STREQ(player.empireName, "Terran Alliance");
    // The numbers are unsigned and small after reading, so a sum of 0 means that each one is 0.
    EXPECT_EQ(player.galaxySize + player.habitablePlanets + player.starDensity + player.tutorial, 0u);
    // Each switch is held to 0 or 1, so a sum of 3 means that all three are on.
    EXPECT_EQ(player.victory[0] + player.victory[1] + player.victory[2], 3u);
    for (int32_t option : player.abilityOption)
        EXPECT_EQ(option, -1);
    OpponentChoices opponents;
    ReadOpponentChoices(profile, &opponents);
    EXPECT_EQ(AdvantageLevel(opponents), 10);
    for (int n = 0; n < kSetupOpponents; ++n)
        EXPECT_EQ(opponents.enabled[n], 1u);
}

// Covers both ends of the ranges: 99 comes down to the largest galaxy size, -3 goes up to 0, and
// an ability option of 9 is no choice at all and becomes -1 instead of the nearest option.
TEST(SetupChoices, ValuesOutOfRangeAreBroughtIntoRangeAndLongNamesCut) {
    testing_support::TempDir dir;
    // 80 characters are more than a name field holds, so the reader has to cut the name.
    const std::string longName(80, 'x');
    const platform::Profile profile = ProfileWith(
        dir, "[Setup]\nGalaxySize=99\nHabitablePlanets=-3\nStarDensity=7\nPoliticalParty=-2\nAbilityOption3=9\n"
             "AbilityOption4=4294967295\nAbilityOption5=2\nPlayerName=" +
                 longName +
                 "\nEnemyIntelligence0=12\nEnemyAlignment1=9\nEnemyAlignment2=-1\n"
                 "EnableEnemy0=0\nEnableEnemy1=0\nEnableEnemy2=0\nEnableEnemy3=0\nEnableEnemy4=0\n");
    PlayerChoices player;
    ReadPlayerChoices(profile, &player);
    EXPECT_EQ(player.galaxySize, kMaxGalaxySize);
    EXPECT_EQ(player.habitablePlanets, 0u);
    EXPECT_EQ(player.starDensity, kMaxStarDensity);
    EXPECT_EQ(player.party, 0u);
    EXPECT_EQ(player.abilityOption[3], -1);
    EXPECT_EQ(player.abilityOption[4], -1);
    EXPECT_EQ(player.abilityOption[5], 2);
    // One byte of the field is left for the terminating zero.
    EXPECT_EQ(std::strlen(player.leaderName), size_t(kSetupNameSize - 1));
    OpponentChoices opponents;
    ReadOpponentChoices(profile, &opponents);
    EXPECT_EQ(opponents.intelligence[0], kMaxIntelligence);
    EXPECT_EQ(opponents.alignment[1], kMaxAlignment);
    EXPECT_EQ(opponents.alignment[2], 0u);
    // With every opponent off the first is switched on.
    EXPECT_EQ(opponents.enabled[0], 1u);
    EXPECT_EQ(opponents.enabled[1] + opponents.enabled[4], 0u);
}

TEST(SetupChoices, WrittenChoicesReadBackAlike) {
    testing_support::TempDir dir;
    // The file starts with a section the setup code does not touch; the last check shows that
    // saving the choices keeps it.
    platform::Profile profile = ProfileWith(dir, "[GameOptions]\nMusicVolume=3\n");
    PlayerChoices player;
    std::strcpy(player.leaderName, "Zara");
    player.galaxySize = 3;
    player.abilityOption[7] = 1;
    player.victory[2] = 0;
    WritePlayerChoices(profile, player);
    ASSERT_TRUE(profile.Save());
    // A second profile reads the file anew, so the checks see what reached the disk and not what
    // the first profile still had in memory.
    platform::Profile again("Prefs.ini", FilesOf(dir));
    ASSERT_TRUE(again.Load());
    PlayerChoices read;
    ReadPlayerChoices(again, &read);
    EXPECT_STREQ(read.leaderName, "Zara");
    EXPECT_EQ(read.galaxySize, 3u);
    EXPECT_EQ(read.abilityOption[7], 1);
    // Never set, so it travels through the file in the unsigned form of -1 and must come back as
    // -1.
    EXPECT_EQ(read.abilityOption[8], -1);
    EXPECT_EQ(read.victory[2], 0u);
    EXPECT_EQ(again.QueryInt("GameOptions", "MusicVolume", 0), 3);
}

// Two abilities: 0 with options costing 10, 10 and 4; 1 with one option costing 3.
const char* TestOption(const char* key) {
    // The keys have the form the ability table asks for: ability number, option number and the
    // part wanted. A key not listed gives null, which is how the table learns that ability 2 has
    // nothing to offer.
    static const struct {
        const char* key;
        const char* text;
    } kStrings[] = {{"A0_Option0Text", "Big"},   {"A0_Option0Bonus", "20"}, {"A0_Option0Cost", "10"},
                    {"A0_Option1Text", "Other"}, {"A0_Option1Bonus", "15"}, {"A0_Option1Cost", "10"},
                    {"A0_Option2Text", "Small"}, {"A0_Option2Bonus", "5"},  {"A0_Option2Cost", "4"},
                    {"A1_Option0Text", "Only"},  {"A1_Option0Bonus", "3"},  {"A1_Option0Cost", "-7"}};
    for (const auto& s : kStrings)
        if (std::strcmp(s.key, key) == 0)
            return s.text;
    return nullptr;
}

// The budget is 10 points, as the 10-point option leaves exactly 0. Swapping it for the other
// 10-point option works only because the old cost is given back before the new one is compared.
TEST(AbilityPoints, TheCurrentCostIsRefundedAndTheTotalNeverPassesTheBudget) {
    AbilityTable table;
    table.Load(TestOption);
    EXPECT_TRUE(table.Offered(0));
    EXPECT_FALSE(table.Offered(2));
    // A negative cost counts as 0.
    EXPECT_EQ(table.Find(1, 0)->cost, 0u);
    int32_t choices[kSetupAbilities];
    for (int32_t& c : choices)
        c = -1;
    EXPECT_EQ(ChooseAbilityOption(table, choices, 0, 0), ChoiceResult::kChosen);
    EXPECT_EQ(RemainingPoints(table, choices), 0);
    // Another option of the same ability at the same cost fits once the first is refunded.
    EXPECT_EQ(ChooseAbilityOption(table, choices, 0, 1), ChoiceResult::kChosen);
    EXPECT_EQ(choices[0], 1);
    // Choosing it again unchooses it and gives the points back.
    EXPECT_EQ(ChooseAbilityOption(table, choices, 0, 1), ChoiceResult::kUnchosen);
    EXPECT_EQ(RemainingPoints(table, choices), kAbilityPointBudget);
    // An option that does not exist is refused.
    EXPECT_EQ(ChooseAbilityOption(table, choices, 1, 3), ChoiceResult::kRefused);
    // Choices costing more than the budget (from an edited file) are all cleared.
    choices[0] = 0;
    choices[1] = 0;
    // 10 points and the free option make 10, which meets the budget without passing it, so nothing
    // is cleared.
    EXPECT_FALSE(ClearWhenOverspent(table, choices));
    choices[0] = 2;
    int32_t edited[kSetupAbilities];
    for (int32_t& c : edited)
        c = -1;
    edited[0] = 0;
    // A single 10-point choice also just meets the budget.
    EXPECT_FALSE(ClearWhenOverspent(table, edited));
}

TEST(AbilityPoints, AnUnaffordableOptionIsRefusedAndAnOverspentSetIsCleared) {
    AbilityTable table;
    table.Load(TestOption);
    int32_t choices[kSetupAbilities];
    for (int32_t& c : choices)
        c = -1;
    // 4 points on ability 0 and a free option on ability 1 leave 6: the 10-point option of ability
    // 0 fits only because its current 4 are refunded.
    choices[0] = 2;
    choices[1] = 0;
    // 10 - 4 - 0 = 6.
    EXPECT_EQ(RemainingPoints(table, choices), 6);
    EXPECT_EQ(ChooseAbilityOption(table, choices, 0, 0), ChoiceResult::kChosen);
    EXPECT_EQ(RemainingPoints(table, choices), 0);
    // With nothing left, ability 0's own small option still fits: its 10 points are refunded.
    EXPECT_EQ(ChooseAbilityOption(table, choices, 0, 2), ChoiceResult::kChosen);
    EXPECT_EQ(RemainingPoints(table, choices), 6);

    // A table where two choices cost 14: the set is cleared.
    AbilityTable costly;
    costly.Load(TestOption);
    // The table is changed after loading: ability 1 now costs 10, and with the 4 points of ability
    // 0 the set comes to 14 against a budget of 10.
    costly.options[1][0].cost = 10;
    choices[0] = 2;
    choices[1] = 0;
    EXPECT_TRUE(ClearWhenOverspent(costly, choices));
    EXPECT_EQ(choices[0], -1);
    EXPECT_EQ(choices[1], -1);
    EXPECT_EQ(RemainingPoints(costly, choices), kAbilityPointBudget);
    // The unaffordable pick is refused and changes nothing.
    choices[0] = 0;
    // Ability 0 has used all 10 points and ability 1 has no choice of its own to refund, so
    // another 10 cannot be paid.
    EXPECT_EQ(ChooseAbilityOption(costly, choices, 1, 0), ChoiceResult::kRefused);
    EXPECT_EQ(choices[1], -1);
}

// Stands in for the random draw: 12345 % 10 is 5, so the alignments checked below come out as 95
// and 5.
int32_t FixedDraw() {
    return 12345;
}

TEST(NewGameRecord, TheRecordCarriesThePlayersAndTheOpponentsChoices) {
    AbilityTable table;
    table.Load(TestOption);
    PlayerChoices player;
    std::strcpy(player.leaderName, "Zara");
    player.galaxySize = 2;
    player.habitablePlanets = 3;
    player.abilityOption[0] = 2;
    NewGameSetup setup;
    // The party is passed as its own argument, apart from the choices; the record must carry this
    // 4.
    ApplyPlayerChoices(player, table, 4, &setup);
    EXPECT_STREQ(setup.leaderName, "Zara");
    EXPECT_EQ(setup.politicalParty, 4);
    EXPECT_EQ(setup.galaxySize, 2);
    // The record holds a value looked up for the setting, not the setting itself: 3 becomes 45.
    EXPECT_EQ(setup.habitablePlanets, 45);
    // Option 2 of ability 0 has a bonus of 5, and it is the bonus that goes into the record, not
    // the option number or its cost of 4. An ability without a choice gives 0.
    EXPECT_EQ(setup.abilities[0], 5);
    EXPECT_EQ(setup.abilities[1], 0);

    OpponentChoices opponents;
    for (uint32_t& i : opponents.intelligence)
        i = 7;
    // Five opponents at the highest intelligence give level 1; with only the first left on, the
    // level rises to 8, so opponents that are off do not count.
    EXPECT_EQ(AdvantageLevel(opponents), 1);
    opponents.enabled[1] = opponents.enabled[2] = opponents.enabled[3] = opponents.enabled[4] = 0;
    EXPECT_EQ(AdvantageLevel(opponents), 8);
    opponents.alignment[0] = 0;
    opponents.alignment[1] = 4;
    ApplyOpponentChoices(opponents, FixedDraw, &setup);
    EXPECT_EQ(setup.advantageLevel, 8);
    // Alignment 0 lands in 90..99 and alignment 4 in 0..9: the scale of the record runs against
    // the order of the settings, and the draw picks the place within the ten.
    EXPECT_EQ(setup.opponentAlignment[0], 90 + 12345 % 10);
    EXPECT_EQ(setup.opponentAlignment[1], 12345 % 10);
    EXPECT_EQ(setup.opponentIntelligence[0], 120);
    // A slot switched off keeps its names and values.
    EXPECT_EQ(setup.opponentPresent[1], 0);
    EXPECT_STREQ(setup.opponentEmpireNames[1], "Selvarin Republic");
    EXPECT_EQ(setup.opponentIntelligence[1], 120);
}

// A plain name is built into a path with its size; a name holding a slash, a backslash or ".." is
// refused.
TEST(PartyLogo, ANameThatCouldLeaveTheLogoFolderIsRefused) {
    EXPECT_EQ(classPoliticalPartyType::LogoPath("party_green", "Large"), "gfx/PolPartyLogos/party_green_Large.pcx");
    for (const char* bad : {"../x", "a/b", "a\\b", "..", ""})
        EXPECT_EQ(classPoliticalPartyType::LogoPath(bad, "Small"), "") << bad;
}

} // namespace
