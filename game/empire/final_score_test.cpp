#include <gtest/gtest.h>

#include <string>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// The player (0) in a 16-sector galaxy against civilizations 1 and 2, with a minor race at 6.
class FinalScore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(galaxy->SetGalaxySize(16), 0);
        player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
        player->SetIntelligence(999); // not in the average, not an opponent
        player->SetColonyIncome(999);
        const int32_t population[] = {0, 2000, 4000, 6000, 8000};
        for (int32_t month = 0; month < 5; ++month)
            player->SetHistory(kHistoryPopulation, month, population[month]);
        galaxy->CreateCivilization("One", 1, 4, nullptr)->SetIntelligence(40);
        galaxy->CreateCivilization("Two", 2, 4, nullptr)->SetIntelligence(60);
        galaxy->CreateCivilization("Minor", 6, 5, nullptr)->SetIntelligence(50);
    }

    TestGalaxy galaxy;
    classCivilization* player = nullptr;
};

TEST_F(FinalScore, AHandMadeEndState) {
    EXPECT_EQ(galaxy->QueryAverageIntelligence(), 50u);
    ASSERT_EQ(galaxy->SetDate(2178, 5), 0); // four months played
    std::string report;
    // A = 7; S = 13; A = 28 x 13 = 364; H = 20 / 5^0.6 = 7; A = 3.6458 x 364 = 1327; x 7 = 9289;
    // + 1000^0.9 / 16 = 9320; / (2178^1.1 / 10) = 19; x 1.2 = 22.
    EXPECT_EQ(galaxy->CalcFinalScore(0, 6, &report), 22u);
    EXPECT_EQ(report, "7&2178&40&60&NA&NA&NA&");
    EXPECT_EQ(galaxy->CalcFinalScore(0, 6, nullptr), 22u);
}

TEST_F(FinalScore, TheFirstMonthHasNoHistory) {
    // H = 0, so step 5 keeps 364: x 7 = 2548; + 31 = 2579; / 469.7 = 5; x 1.2 = 6.
    std::string report;
    EXPECT_EQ(galaxy->CalcFinalScore(0, 6, &report), 6u);
    EXPECT_EQ(report.rfind("0&2178&", 0), 0u);
}

TEST_F(FinalScore, OutcomeFactors) {
    ASSERT_EQ(galaxy->SetDate(2178, 5), 0);
    // 1327 x factor + 31, then / 469.746 and x 1.2.
    struct Case {
        int32_t outcome;
        uint32_t score;
    } cases[] = {{0, 2}, {1, 33}, {4, 33}, {2, 13}, {6, 22}, {3, 1}, {5, 1}, {-1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(galaxy->CalcFinalScore(0, c.outcome, nullptr), c.score) << c.outcome;
}

TEST(FinalScoreAlone, OnlyTheEconomyCountsWithoutOpponents) {
    TestGalaxy galaxy;
    ASSERT_EQ(galaxy->SetGalaxySize(4), 0);
    classCivilization* player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
    player->SetColonyIncome(999999);
    EXPECT_EQ(galaxy->QueryAverageIntelligence(), 0u); // no civilization 1 to 6
    // 1e6^0.9 / 4 = 62797, divided by 2299^1.1 / 10 or by 2300^1.2 / 10, then x 1.2.
    ASSERT_EQ(galaxy->SetDate(2299, 1), 0);
    std::string report;
    EXPECT_EQ(galaxy->CalcFinalScore(0, 0, &report), 150u);
    EXPECT_EQ(report, "0&2299&NA&NA&NA&NA&NA&");
    ASSERT_EQ(galaxy->SetDate(2300, 1), 0);
    EXPECT_EQ(galaxy->CalcFinalScore(0, 0, nullptr), 69u);
    // Debt, an unknown civilization and a year of 0 give 0, never a fault.
    player->SetColonyIncome(-5000);
    EXPECT_EQ(galaxy->CalcFinalScore(0, 0, nullptr), 0u);
    EXPECT_EQ(galaxy->CalcFinalScore(30, 0, nullptr), 0u);
    ASSERT_EQ(galaxy->SetDate(0, 1), 0);
    EXPECT_EQ(galaxy->CalcFinalScore(0, 0, nullptr), 0u);
}

} // namespace
