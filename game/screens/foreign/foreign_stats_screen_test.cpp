/*
 * Checks the statistics page through the hub fixture. A test sets up a race, or none, refreshes
 * the hub so that the page can be reached, and refreshes the page again after changing race or
 * player data, because the text is rebuilt only then. Most expectations look up the same UI string
 * keys instead of spelling out the wording. Together they cover the espionage thresholds, the
 * alignment names, the circular record list and the page without a race.
 */
#include "game/screens/foreign/foreign_stats_screen.h"

#include <string>

#include "game/screens/foreign/foreign_test_fixture.h"

namespace {

using S = ForeignStatsScreen;

class ForeignStatsTest : public foreign_test::ForeignTest {
protected:
    // Dereferences the lookup without a check, so Hub().Refresh() has to come first.
    S& Stats() { return *QueryForeignStatsScreen(); }
    std::string Values(int section) { return Stats().QueryValues(section); }
    std::string Titles(int section) { return Stats().QueryTitles(section); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(ForeignStatsTest, WhatTheSpiesKnowGrowsAtOneHundredAndThreeHundredPoints) {
    classCivilization* race = Race(2, 10);
    race->SetBaseAbility(8, 5);
    race->RecalcAbility(8);
    race->SetTreasury(-40);
    Hub().Refresh();
    ASSERT_NE(QueryForeignStatsScreen(), nullptr);
    const std::string noInfo = QueryUIString("ForeignStats", "NoInfo");
    const std::string treasury = QueryUIString("ForeignStats", "Treasury");
    // Both thresholds are tried from each side, 99 against 100 and 299 against 300, so a
    // comparison that is off by one fails.
    const struct {
        int32_t points;
        bool figures, exact;
    } cases[] = {{0, false, false}, {99, false, false}, {100, true, false}, {299, true, false}, {300, true, true}};
    for (const auto& c : cases) {
        player_->SetEspionagePoints(2, c.points);
        Stats().Refresh();
        EXPECT_EQ(Has(Titles(S::kEconomy), noInfo), !c.figures) << c.points;
        EXPECT_EQ(Has(Titles(S::kAbilities), noInfo), !c.figures) << c.points;
        EXPECT_EQ(Has(Titles(S::kSociety), QueryUIString("ForeignStats", "Population")), c.figures) << c.points;
        EXPECT_TRUE(Has(Titles(S::kSociety), QueryUIString("ForeignStats", "Leader"))) << c.points;
        EXPECT_EQ(Has(Titles(S::kEconomy), treasury), c.exact) << c.points;
        if (c.figures) {
            // From 100 to 299 points the ability of 5 shows its sign but hides the amount, and at
            // 300 it reads "+5%".
            EXPECT_TRUE(Has(Values(S::kAbilities), c.exact ? "+5%" : " +?%")) << c.points << Values(S::kAbilities);
        }
        // Below 100 points the records list only what the player spent.
        EXPECT_EQ(Stats().QueryTallyCount() > 2, c.figures) << c.points;
    }
    // The loop ended at 300 points, so the treasury line is still visible here.
    EXPECT_TRUE(Has(Values(S::kEconomy), "-40 bc")) << Values(S::kEconomy);
    race->SetTreasury(0);
    Stats().Refresh();
    // The newline ties the match to the start of a line; a bare "0 bc" would also be found inside
    // "-40 bc".
    EXPECT_TRUE(Has(Values(S::kEconomy), "\n0 bc")) << Values(S::kEconomy);
}

TEST_F(ForeignStatsTest, TheAlignmentNamesTheRacesMorality) {
    classCivilization* race = Race(1, 10);
    Hub().Refresh();
    // 90 still counts as Good; the top name starts above it, at 91.
    const struct {
        int32_t alignment;
        const char* key;
    } cases[] = {{91, "ChaoticGood"}, {90, "Good"}, {50, "Neutral"}, {30, "Evil"}, {10, "ChaoticEvil"}};
    for (const auto& c : cases) {
        race->SetAlignment(c.alignment);
        Stats().Refresh();
        EXPECT_TRUE(Has(Values(S::kSociety), QueryUIString("ForeignStats", c.key))) << c.alignment;
    }
}

TEST_F(ForeignStatsTest, TheRecordRowsGoRoundTheListAndTheTogglesRestartIt) {
    Race(3, 10);
    player_->SetEspionagePoints(3, 300);
    Hub().Refresh();
    Stats().Refresh();
    // Spending twice, social three, military five, technology one (no current research): eleven.
    const int count = Stats().QueryTallyCount();
    ASSERT_EQ(count, 11);
    // The setter only stores the index, and Refresh refills the rows. With 11 records and a start
    // of 9, the rows take records 9 and 10, then wrap to 0.
    Stats().SetFirstTally(count - 2);
    Stats().Refresh();
    EXPECT_EQ(Stats().QueryShownTitle(0), QueryUIString("TallyInfo", "SoldiersKilled"));
    EXPECT_EQ(Stats().QueryShownTitle(1), QueryUIString("TallyInfo", "MostTimeIntensiveTech"));
    EXPECT_EQ(Stats().QueryShownTitle(2), QueryUIString("TallyInfo", "EspionageSpending"));
    // Two steps go from 9 to 10 and then from 10 to 0; the step back goes from 0 to 10.
    Stats().ScrollTallies(1);
    Stats().ScrollTallies(1);
    EXPECT_EQ(Stats().QueryFirstTally(), 0) << "past the last line the list starts again";
    Stats().ScrollTallies(-1);
    EXPECT_EQ(Stats().QueryFirstTally(), count - 1);
    // All toggles start switched on, so this removes the five military records and leaves 6. The
    // old start of 10 would lie past that shorter list, hence the return to 0.
    Stats().Toggle(S::kMilitary);
    EXPECT_EQ(Stats().QueryFirstTally(), 0);
    EXPECT_EQ(Stats().QueryTallyCount(), count - 5);
}

TEST_F(ForeignStatsTest, WithoutARaceTheRecordsShowTwoDashedLines) {
    Hub().Refresh();
    ASSERT_NE(QueryForeignStatsScreen(), nullptr);
    Stats().Refresh();
    ASSERT_EQ(Stats().QueryTallyCount(), 2);
    EXPECT_EQ(Stats().QueryShownValue(0), "---");
    EXPECT_EQ(Stats().QueryShownValue(1), "---");
    // A list shorter than the five rows leaves the rest empty instead of wrapping round to repeat
    // its records.
    EXPECT_EQ(Stats().QueryShownTitle(2), "");
    EXPECT_STREQ(Stats().QueryOverall(), "---");
}

} // namespace
