/*
 * Checks the ordinals, the standing codes, the military rank and the choice of leader against
 * small hand-made galaxies. The standings tests supply strengths by civilization number through
 * TestMapLinks and then run UpdateMilitaryStandings, which stores the levels they read back. The
 * rank and leader tests set the strength on the civilizations directly, since those queries work
 * from stored values.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/empire/civilization.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

std::string Ordinal(uint32_t n) {
    char text[16];
    classGalaxy::FormatOrdinal(n, text, sizeof text);
    return text;
}

TEST(Standings, OrdinalsAreEnglishFromOneTo112) {
    const std::map<uint32_t, std::string> special = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {10, "10th"},   {11, "11th"},
        {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"},   {31, "31st"},
        {100, "100th"}, {101, "101st"}, {102, "102nd"}, {103, "103rd"}, {111, "111th"}, {112, "112th"}};
    // The loop derives each suffix from the tens digit first, while the table holds fixed texts,
    // so a mistake in the rule itself would still show against the table.
    for (uint32_t n = 1; n <= 112; ++n) {
        const uint32_t tens = n % 100 / 10;
        const char* suffix = tens == 1 ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
        EXPECT_EQ(Ordinal(n), std::to_string(n) + suffix);
    }
    for (const auto& [n, text] : special)
        EXPECT_EQ(Ordinal(n), text);
    // Three bytes hold two characters and the terminator, so the suffix is cut off and the digits
    // remain.
    char tiny[3];
    classGalaxy::FormatOrdinal(21, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "21");
}

TEST(Standings, ThePlayerAloneIsTheHighest) {
    TestGalaxy galaxy;
    testing_support::TestMapLinks links;
    classCivilization* player = galaxy->CreatePlainCivilization("Us", 0, "");
    classCivilization* stranger = galaxy->CreatePlainCivilization("Them", 1, "");
    links.strength = {{0, 10}, {1, 500}};
    player->SetEliminated(1); // the player takes part even so
    galaxy->UpdateMilitaryStandings(6);
    // The stranger's 500 is not counted, so the player's 10 is both the highest and the lowest
    // value, and the highest is tested first.
    EXPECT_EQ(player->QueryMilitaryLevel(), 5);
    EXPECT_EQ(stranger->QueryMilitaryLevel(), 0); // not in contact
}

TEST(Standings, CodesByDistanceFromTheAverage) {
    TestGalaxy galaxy;
    testing_support::TestMapLinks links;
    classCivilization* c[6];
    for (int32_t i = 0; i < 6; ++i)
        c[i] = galaxy->CreatePlainCivilization("Empire", i, "");
    for (int32_t i = 1; i < 6; ++i)
        c[0]->SetRelation(i, 5);
    // Sum 600 over 6: average 100, a third 33.
    links.strength = {{0, 100}, {1, 10}, {2, 200}, {3, 66}, {4, 134}, {5, 90}};
    galaxy->UpdateMilitaryStandings(6);
    // The limits are 67 and 133: 66 falls just below and gets 2, 134 just above and gets 4, while
    // 100 and 90 lie between them and get 3.
    const int32_t expected[6] = {3, 1, 5, 2, 4, 3};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(c[i]->QueryMilitaryLevel(), expected[i]) << i;
    // Losing contact with the strongest empire takes its 200 out of the comparison, so 134 becomes
    // the highest and moves from 4 to 5.
    c[0]->SetRelation(2, 0);
    galaxy->UpdateMilitaryStandings(6);
    EXPECT_EQ(c[2]->QueryMilitaryLevel(), 0);
    EXPECT_EQ(c[4]->QueryMilitaryLevel(), 5);
}

TEST(Standings, MilitaryRankIsTheTruePlaceAndTiesShareTheBetterOne) {
    TestGalaxy galaxy;
    classCivilization* c[4];
    for (int32_t i = 0; i < 4; ++i)
        c[i] = galaxy->CreatePlainCivilization("Empire", i, "");
    c[0]->SetMilitaryStrength(50);
    c[1]->SetMilitaryStrength(80);
    c[2]->SetMilitaryStrength(50);
    c[3]->SetMilitaryStrength(900);
    c[3]->SetEliminated(1);
    uint32_t count = 0;
    // Only the 80 beats 50. The equal 50 does not push the rank down, and the 900 belongs to an
    // eliminated empire.
    EXPECT_EQ(galaxy->QueryMilitaryRank(0, &count), 2);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(galaxy->QueryMilitaryRank(2, &count), 2);
    EXPECT_EQ(galaxy->QueryMilitaryRank(1, nullptr), 1);
    // Measured as 0, it stands behind all three living empires, one place beyond the count of 3.
    EXPECT_EQ(galaxy->QueryMilitaryRank(3, &count), 4); // eliminated counts as 0
}

TEST(Standings, LeadingCivilizationIsTheFirstStrictlyLargest) {
    TestGalaxy galaxy;
    // With no civilizations at all the answer is still slot 0.
    EXPECT_EQ(galaxy->FindLeadingCivilization(), 0);
    classCivilization* c[3];
    for (int32_t i = 0; i < 3; ++i) {
        c[i] = galaxy->CreatePlainCivilization("Empire", i, "");
        c[i]->SetClass(kCivMajorEmpire);
    }
    c[0]->SetMilitaryStrength(10);
    c[1]->SetMilitaryStrength(300);
    c[2]->SetMilitaryStrength(300);
    // Slots 1 and 2 tie, and the later one does not replace the earlier.
    EXPECT_EQ(galaxy->FindLeadingCivilization(), 1);
}

} // namespace
