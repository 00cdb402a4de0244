/*
 * Drives the victory check and the progress texts on a galaxy of 25 sectors with a human player
 * and one rival. Each test changes the few things its condition depends on, such as population,
 * relations, sector owners or technologies, then calls the check once for each month it wants to
 * pass. The outcomes are compared as plain numbers. Because the check keeps counters and flags
 * between calls, the order and number of calls inside a test are part of what it tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "game/empire/event_message_capture.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

// The human player and one computer empire, both living, in a galaxy of 5 × 5 sectors.
struct VictoryFixture {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
    // Both empires get people and the major class, so that neither defeat nor conquest ends the
    // check before the condition under test. The year 2190 is late enough for culture to count.
    VictoryFixture() {
        galaxy->SetGalaxySize(5);
        galaxy->SetDate(2190, 1);
        player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
        rival = galaxy->CreatePlainCivilization("Rival", 1, nullptr);
        for (classCivilization* c : {player, rival}) {
            c->SetPopulation(1000);
            c->SetClass(kCivMajorEmpire);
        }
        galaxy->ClearSectorGrids();
        // Drops whatever the setup has posted, so a test can count exactly the messages it causes.
        QueryEventMessages().Drain();
    }
    ~VictoryFixture() { QueryEventMessages().Drain(); }

    // Gives `owner` all but `left` sectors.
    void OwnSectors(int32_t owner, int32_t left = 0) {
        // Sectors are handed out in loop order by a running number from 0 to 24. With 2 left over,
        // numbers 0 to 22 go to the owner and the last two become unowned.
        int32_t given = 0;
        for (int32_t x = 0; x < 5; ++x)
            for (int32_t y = 0; y < 5; ++y)
                galaxy->SetSectorOwner(x, y, given++ < 25 - left ? owner : -1);
    }
    // Returns the technology so that the caller can fill in its requirements, which refer to other
    // technologies by id.
    classTechType* AddTech(const char* name, int32_t id, int32_t cost) {
        auto* tech = static_cast<classTechType*>(galaxy->QueryTypes().AddTechType(name, id));
        SafeStrNCpy(tech->name, name, sizeof tech->name);
        tech->researchCost = cost;
        return tech;
    }
    // Call it after the last AddTech, since it passes on the highest id of that moment, and before
    // setting any technology state.
    void ResetTechs() {
        for (classCivilization* c : {player, rival})
            c->ResetTechs(galaxy->QueryHighestTechID());
    }
    // Takes the formatter as a member pointer, so one helper serves all four progress texts.
    std::string Text(void (classGalaxy::*format)(char*, uint32_t) const) {
        char buffer[64] = {};
        ((*galaxy).*format)(buffer, sizeof buffer);
        return buffer;
    }

    TestGalaxy galaxy;
    classCivilization* player = nullptr;
    classCivilization* rival = nullptr;
};

// Without a player the check stops at once with no winner; with both empires alive and no switch
// set, no condition holds.
TEST(Victory, NoPlayerAndTheGameGoesOn) {
    TestGalaxy galaxy;
    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(galaxy->QueryWinner(), -1);
    VictoryFixture f;
    EXPECT_EQ(f.galaxy->CheckVictory(), 0);
    EXPECT_EQ(f.galaxy->QueryGameOutcome(), 0);
}

TEST(Victory, DefeatWhenThePlayerHasNoPeople) {
    VictoryFixture f;
    f.player->SetPopulation(0);
    EXPECT_EQ(f.galaxy->CheckVictory(), 3);
    EXPECT_EQ(f.player->QueryEliminated(), 1);
}

// Knowing the technology is not enough: the result stays 0 until switch 1 is on.
TEST(Victory, TechnologyNeedsTheSwitchAndTheTechnology) {
    VictoryFixture f;
    f.AddTech("Final Frontier", 1, 500);
    f.ResetTechs();
    f.player->SetTechState(1, kTechKnown);
    EXPECT_EQ(f.galaxy->CheckVictory(), 0);
    f.galaxy->SetVictorySwitch(1, 1);
    EXPECT_EQ(f.galaxy->CheckVictory(), 2);
}

// The minor race still has 50 people, but only a living major empire prevents conquest. The check
// itself marks the rival as eliminated.
TEST(Victory, ConquestCountsOnlyMajorEmpires) {
    VictoryFixture f;
    classCivilization* minor = f.galaxy->CreatePlainCivilization("Minor", 20, nullptr);
    minor->SetPopulation(50);
    minor->SetClass(kCivMinorRace);
    f.rival->SetPopulation(0); // eliminated on the way
    EXPECT_EQ(f.galaxy->CheckVictory(), 1);
    EXPECT_EQ(f.rival->QueryEliminated(), 1);
}

TEST(Victory, AllianceComesBeforeCulture) {
    VictoryFixture f;
    classCivilization* third = f.galaxy->CreatePlainCivilization("Third", 2, nullptr);
    third->SetPopulation(10);
    third->SetClass(kCivMajorEmpire);
    f.galaxy->SetVictorySwitch(0, 1);
    f.galaxy->SetVictorySwitch(2, 1);
    // Owning all 25 sectors meets the cultural threshold as well, so the final result of 4 shows
    // that alliance is tested first.
    f.OwnSectors(0);
    f.player->SetRelation(1, 9);
    EXPECT_EQ(f.galaxy->CheckVictory(), 0); // the third is not allied yet
    // One ally out of two living major empires: 100 / 2 = 50.
    EXPECT_EQ(f.Text(&classGalaxy::FormatAllianceProgress), "50%");
    f.player->SetRelation(2, 9);
    EXPECT_EQ(f.galaxy->CheckVictory(), 4);
    EXPECT_EQ(f.galaxy->QueryWinner(), 0);
    EXPECT_EQ(f.Text(&classGalaxy::FormatAllianceProgress), "100%");
}

// The first call only posts the notice. The next twelve raise the counter to 12, which is not yet
// above the limit, and the one after that wins.
TEST(Victory, CulturalVictoryAfterThirteenMonthsOfNotice) {
    VictoryFixture f;
    f.galaxy->SetVictorySwitch(0, 1);
    f.OwnSectors(0, 2); // 23 of 25: above nine tenths
    EXPECT_EQ(f.galaxy->CheckVictory(), 0);
    ASSERT_EQ(QueryEventMessages().Drain().size(), 1u); // the notice
    for (int month = 1; month <= 12; ++month)
        ASSERT_EQ(f.galaxy->CheckVictory(), 0) << month;
    EXPECT_EQ(f.Text(&classGalaxy::FormatCulturalProgress), "Imminent"); // the key: no strings loaded
    EXPECT_EQ(f.galaxy->CheckVictory(), 6);
    EXPECT_EQ(f.galaxy->QueryWinner(), 0);
}

TEST(Victory, AWarHoldsTheCulturalCountdown) {
    VictoryFixture f;
    f.galaxy->SetVictorySwitch(0, 1);
    f.OwnSectors(0, 2);
    // With the notice marked as given, a month without war would count at once, so a counter still
    // at 0 can only be the work of the war.
    f.galaxy->SetFirstTimeFlag(8, 1);
    f.player->SetRelation(1, 1);
    for (int month = 0; month < 20; ++month)
        ASSERT_EQ(f.galaxy->CheckVictory(), 0);
    EXPECT_EQ(f.player->QueryVictoryFlag(), 1);
    EXPECT_EQ(f.galaxy->QueryCulturalVictoryMonths(), 0);
    EXPECT_EQ(f.Text(&classGalaxy::FormatCulturalProgress), "War");
    // Not counted before 2181.
    f.player->SetRelation(1, 5);
    // Peace is restored, but 2180 is not greater than the last excluded year, so the counter still
    // does not move.
    f.galaxy->SetDate(2180, 12);
    f.galaxy->CheckVictory();
    EXPECT_EQ(f.galaxy->QueryCulturalVictoryMonths(), 0);
}

TEST(Victory, CulturalDefeatOnlyByAnEmpireThePlayerHasMet) {
    VictoryFixture f;
    f.galaxy->SetVictorySwitch(0, 1);
    f.OwnSectors(1, 1);
    // A fixed seed makes the random draws, and so the test, repeatable.
    SeedRandom(11);
    // The rival holds 24 sectors, yet the check returns before any draw while it has no relation
    // with the player, so even 200 months bring no warning.
    for (int month = 0; month < 200; ++month)
        ASSERT_EQ(f.galaxy->CheckVictory(), 0);
    EXPECT_EQ(f.galaxy->QueryCulturalDefeatWarned(), 0);

    f.rival->SetRelation(0, 5);
    int outcome = 0;
    int months = 0;
    // Warning and defeat each wait for a draw of one in ten. The limit of 1000 months keeps the
    // loop from running forever if neither comes.
    while (outcome == 0 && months < 1000) {
        outcome = f.galaxy->CheckVictory();
        ++months;
    }
    EXPECT_EQ(outcome, 5);
    EXPECT_EQ(f.galaxy->QueryWinner(), 1);
    EXPECT_EQ(f.galaxy->QueryCulturalDefeatWarned(), 1);
}

TEST(Victory, ProgressTextsWhenSwitchedOffOrEmpty) {
    VictoryFixture f;
    EXPECT_EQ(f.Text(&classGalaxy::FormatCulturalProgress), "OFF");
    EXPECT_EQ(f.Text(&classGalaxy::FormatAllianceProgress), "OFF");
    EXPECT_EQ(f.Text(&classGalaxy::FormatTechnologyProgress), "OFF");
    EXPECT_EQ(f.Text(&classGalaxy::FormatStarShare), "0%");
    for (int32_t i = 0; i < 3; ++i)
        f.galaxy->SetVictorySwitch(i, 1);
    EXPECT_EQ(f.Text(&classGalaxy::FormatCulturalProgress), "0%");
    // 25 less 14 leaves 11 sectors, and 1100 / 23 rounds down to 47.
    f.OwnSectors(0, 14); // 11 of a target of 23
    EXPECT_EQ(f.Text(&classGalaxy::FormatCulturalProgress), "47%");
    // With the only rival gone the count is 0, and the divisor of 1 keeps the division valid.
    f.rival->SetEliminated(1);
    EXPECT_EQ(f.Text(&classGalaxy::FormatAllianceProgress), "0%");     // nobody left to count
    EXPECT_EQ(f.Text(&classGalaxy::FormatTechnologyProgress), "100%"); // no such technology
}

TEST(Victory, TechnologyProgressCountsSharedPrerequisitesOnceAndSurvivesCycles) {
    VictoryFixture f;
    f.galaxy->SetVictorySwitch(1, 1);
    // FinalFrontier needs Left and Right, both of which need Shared, which needs Known.
    classTechType* target = f.AddTech("FinalFrontier", 1, 900);
    classTechType* left = f.AddTech("Left", 2, 300);
    classTechType* right = f.AddTech("Right", 3, 400);
    classTechType* shared = f.AddTech("Shared", 4, 200);
    f.AddTech("Known", 5, 980);
    target->requirements[0] = 2;
    target->requirements[1] = 3;
    left->requirements[0] = 4;
    right->requirements[0] = 4;
    shared->requirements[0] = 5;
    f.ResetTechs();
    f.player->SetTechState(5, kTechKnown);
    // Expected values go through QueryTechCost, as the formatter does, instead of repeating the
    // raw research costs. Shared lies below both Left and Right but adds a single 1.
    const uint32_t missing =
        f.player->QueryTechCost(1) / 100 + f.player->QueryTechCost(2) / 100 + f.player->QueryTechCost(3) / 100 + 1;
    const uint32_t known = 1 + f.player->QueryTechCost(5) / 98;
    EXPECT_EQ(f.Text(&classGalaxy::FormatTechnologyProgress), std::to_string(known * 100 / missing) + "%");

    // Rules that loop back on themselves still give an answer.
    shared->requirements[1] = 1;
    // Left and Right now require each other, and Shared leads back to the target. All three ids
    // are already marked when the walk meets them again, so the percentage must not change.
    left->requirements[1] = 3;
    right->requirements[1] = 2;
    EXPECT_EQ(f.Text(&classGalaxy::FormatTechnologyProgress), std::to_string(known * 100 / missing) + "%");

    // A target that costs almost nothing, with nothing missing below it, divides by one.
    target->requirements[0] = target->requirements[1] = 5;
    target->researchCost = 60;
    const uint32_t steps = f.player->QueryTechCost(1) / 100 > 0 ? f.player->QueryTechCost(1) / 100 : 1;
    EXPECT_EQ(f.Text(&classGalaxy::FormatTechnologyProgress), std::to_string(known * 100 / steps) + "%");
    // A known target skips the whole calculation, leaving 1 of 1.
    f.player->SetTechState(1, kTechKnown);
    EXPECT_EQ(f.Text(&classGalaxy::FormatTechnologyProgress), "100%");
}

} // namespace
