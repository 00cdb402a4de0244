/*
 * Checks how research points turn a technology into a known one, and how technologies pass between
 * empires by theft, sharing, copying and learning. Each test builds its own ResearchFixture, a
 * small galaxy with a player made first and a rival second, so no technology state carries over
 * from one test to the next. The rival does the researching in the plain cases; the player comes
 * in where the result depends on being the human one, as for costs, news and improvement lists.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/core/random.h"
#include "game/empire/event_message_capture.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/improvement_type.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

// Five technologies: 1 and 2 free, 3 needs 1 and 2, 4 needs 3; technology 2 gives ability 5.
struct ResearchFixture {
    ResearchFixture() {
        for (int32_t id = 1; id <= 4; ++id) {
            const char* names[] = {"", "Lasers", "Optics", "Masers", "Grasers"};
            auto* tech = static_cast<classTechType*>(galaxy->QueryTypes().AddTechType(names[id], id));
            // The shown name differs from the name the type was added under, so a test can tell
            // which of the two a record or a search by name uses.
            std::snprintf(tech->name, sizeof tech->name, "Shown %s", names[id]);
            tech->researchCost = 1000;
        }
        galaxy->QueryTech(2)->abilities[5] = 7;
        galaxy->QueryTech(3)->requirements[0] = 1;
        galaxy->QueryTech(3)->requirements[1] = 2;
        galaxy->QueryTech(4)->requirements[0] = 3;
        player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
        rival = galaxy->CreatePlainCivilization("Rival", 1, nullptr);
        // The message queue outlives the fixture; emptying it here lets a test that counts
        // messages see only those its own steps cause.
        QueryEventMessages().Drain();
    }
    ~ResearchFixture() { QueryEventMessages().Drain(); }

    TestGalaxy galaxy;
    classCivilization* player = nullptr;
    classCivilization* rival = nullptr;
};

TEST(Research, CompletesWhenPointsReachTheCost) {
    ResearchFixture f;
    classCivilization& c = *f.rival;
    // The cost is asked for instead of taken as 1000, because it also depends on how many
    // technologies the player has researched.
    const uint32_t cost = c.QueryTechCost(1);
    ASSERT_GT(cost, 10u);
    EXPECT_EQ(c.SetResearch(1), 0);
    // One point short must not complete the technology, and the percentage rounds down: with a
    // cost of 1000, 999 points give 99.
    EXPECT_EQ(c.AddResearch(static_cast<int32_t>(cost) - 1), 0);
    EXPECT_EQ(c.QueryResearchPercent(1), static_cast<int32_t>((cost - 1) * 100ull / cost));
    EXPECT_EQ(c.HasTech(1), 0);
    EXPECT_EQ(c.AddResearch(1), 1);
    EXPECT_EQ(c.HasTech(1), 1);
    EXPECT_EQ(c.QueryCurrentResearch(), -1);
    EXPECT_EQ(c.QueryRecords().techsResearched, 1);
    // Costs follow the player's progress, not the researching empire's own.
    EXPECT_EQ(c.QueryTechCost(2), cost);
    // Ten technologies on the player's record raise the cost for both empires alike; the count is
    // put back to 0 so that the checks below start from the old state.
    f.player->QueryRecords().techsResearched = 10;
    EXPECT_EQ(f.rival->QueryTechCost(2), f.player->QueryTechCost(2));
    EXPECT_GT(f.rival->QueryTechCost(2), cost);
    f.player->QueryRecords().techsResearched = 0;
    // Each AddResearch call counts as a month, so the two calls above make the longest research 2.
    EXPECT_EQ(c.QueryRecords().longestResearch, 2);
    EXPECT_STREQ(c.QueryRecords().longestResearchName, "Shown Lasers");
    EXPECT_EQ(c.QueryResearchPercent(1), 100);
    // A known technology cannot be set again, and research on it credits nothing.
    EXPECT_EQ(c.SetResearch(1), 1);
    // Goes round the refusal of SetResearch to show that AddResearch itself drops a known
    // technology as the current research.
    c.SetCurrentResearch(1);
    EXPECT_EQ(c.AddResearch(500), 0);
    EXPECT_EQ(c.QueryCurrentResearch(), -1);
}

TEST(Research, PointsReachedElsewhereAreKnownAtTheFirstTest) {
    ResearchFixture f;
    classCivilization& c = *f.rival;
    // Puts the full cost in as points without completing anything; the first question about the
    // technology then turns the state into kTechKnown.
    c.SetTechState(2, c.QueryTechCost(2));
    EXPECT_EQ(c.QueryTechState(2), c.QueryTechCost(2));
    EXPECT_EQ(c.HasTechNamed("Shown Optics"), 1);
    EXPECT_EQ(c.QueryTechState(2), kTechKnown);
    EXPECT_EQ(c.HasTech(99), 0);
    EXPECT_EQ(c.HasTech(-1), 0);
}

TEST(Research, PrerequisitesTurnsAndScore) {
    ResearchFixture f;
    classCivilization& c = *f.rival;
    EXPECT_EQ(c.CanResearchTech(0), 1);
    EXPECT_EQ(c.CanResearchTech(1), 1);
    EXPECT_EQ(c.CanResearchTech(3), 0);
    c.CompleteTech(1);
    EXPECT_EQ(c.CanResearchTech(3), 0);
    c.CompleteTech(2);
    EXPECT_EQ(c.CanResearchTech(3), 1);
    EXPECT_EQ(c.CanResearchTech(4), 0);
    EXPECT_EQ(c.CanResearchTech(9), 0);
    // With no research output there is nothing to divide by, and 1000 turns is the answer, as it
    // is for an id that does not exist.
    EXPECT_EQ(c.QueryTurnsToResearch(3), 1000u);
    EXPECT_EQ(c.QueryTurnsToResearch(77), 1000u);
    c.SetResearchOutput(30);
    c.SetBonusResearch(10);
    // Output and bonus add up to 30 + 10 = 40 points a turn, and the division drops the remainder.
    EXPECT_EQ(c.QueryTurnsToResearch(3), c.QueryTechCost(3) / 40);
    EXPECT_EQ(c.QueryTechScore(), static_cast<int32_t>((c.QueryTechCost(1) + c.QueryTechCost(2)) / 100));
}

TEST(Research, CompletingAnotherTechnologyKeepsTheResearchRecords) {
    ResearchFixture f;
    classCivilization& c = *f.rival;
    c.SetResearch(1);
    // Starts the research clock with one month, which completing technology 2 from elsewhere must
    // neither reset nor credit as researched.
    c.AddResearch(3);
    c.CompleteTech(2);
    EXPECT_EQ(c.QueryResearchMonths(), 1);
    EXPECT_EQ(c.QueryRecords().techsResearched, 0);
    EXPECT_EQ(c.QueryCurrentResearch(), 1);
    EXPECT_EQ(c.QueryBaseAbility(5), 7);
    // Only the human player's completions go to the research news.
    EXPECT_TRUE(c.TakeNewTechs().empty());
    f.player->CompleteTech(2);
    EXPECT_EQ(f.player->TakeNewTechs(), std::vector<int32_t>{2});
}

TEST(Research, NoTheftAtOrBelow1789Points) {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture;
    ResearchFixture f;
    f.rival->CompleteTech(1);
    // 1789 is the highest number of points that still never brings a theft; the fixed seed makes
    // the 2000 tries the same in each run.
    f.player->SetEspionagePoints(1, 1789);
    SeedRandom(1);
    for (int32_t month = 0; month < 2000; ++month)
        f.player->TryEspionageTheft();
    EXPECT_EQ(f.player->HasTech(1), 0);
    // With many points a theft comes within the months, the player is told, at most one a month.
    f.player->SetEspionagePoints(1, 30000);
    f.rival->CompleteTech(2);
    int32_t months = 0;
    while (!f.player->HasTech(1) && !f.player->HasTech(2) && months < 5000) {
        f.player->TryEspionageTheft();
        ++months;
    }
    EXPECT_LT(months, 5000);
    // The loop ends with the first theft, so unequal answers prove that this month brought one
    // technology and not both.
    EXPECT_NE(f.player->HasTech(1), f.player->HasTech(2));
    // A single message also shows that the 2000 months without a theft told the player nothing.
    const std::vector<EventMessage> messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].picture, "Gfx/Breakthrough01.pcx");
    EXPECT_EQ(messages[0].sound, "Spy");
}

TEST(Research, StealingNeedsSomethingToTake) {
    ResearchFixture f;
    // The player knows no technology yet, so each try comes back empty whatever the random draw;
    // slot 30 has no civilization at all.
    for (int32_t tries = 0; tries < 50; ++tries)
        EXPECT_EQ(f.rival->StealTech(0), 0);
    EXPECT_EQ(f.rival->StealTech(30), 0);
}

TEST(Research, TransfersGiveEachTechnologyOnce) {
    ResearchFixture f;
    f.rival->CompleteTech(1);
    f.rival->CompleteTech(2);
    f.rival->CompleteTech(3);
    // The limit of 2 leaves technology 3 untold, which is then the one found to offer.
    f.rival->ShareTechs(2);
    EXPECT_EQ(f.player->HasTech(1), 1);
    EXPECT_EQ(f.player->HasTech(2), 1);
    EXPECT_EQ(f.player->HasTech(3), 0);
    EXPECT_EQ(f.rival->FindTechToOffer(f.player), f.galaxy->QueryTech(3));
    classCivilization* third = f.galaxy->CreatePlainCivilization("Third", 2, nullptr);
    third->CopyTechsOf(f.rival);
    // The second copy must change nothing: the ability stays 7 and does not become 14.
    third->CopyTechsOf(f.rival);
    EXPECT_EQ(third->HasTech(3), 1);
    EXPECT_EQ(third->QueryBaseAbility(5), 7);
    EXPECT_EQ(third->FindTechToOffer(f.rival), nullptr);
}

TEST(Research, LearningFromTheOthersTakesAtMostTheLimitFromEach) {
    ResearchFixture f;
    for (int32_t id : {1, 2, 3})
        f.rival->CompleteTech(id);
    f.player->CompleteTech(1);
    classCivilization* learner = f.galaxy->CreatePlainCivilization("Learner", 3, nullptr);
    learner->LearnTechsFromOthers(1); // 1 from the player, then 2 from the rival
    EXPECT_EQ(learner->HasTech(1), 1);
    EXPECT_EQ(learner->HasTech(2), 1);
    EXPECT_EQ(learner->HasTech(3), 0);
    // A limit of 0 does not stop the learning: technology 3 still comes over, while 4 stays
    // unknown because nobody has it.
    learner->LearnTechsFromOthers(0);
    EXPECT_EQ(learner->HasTech(3), 1);
    EXPECT_EQ(learner->HasTech(4), 0);
}

TEST(Research, APlayersNewTechnologyListsTheImprovementsItEnables) {
    ResearchFixture f;
    f.galaxy->ResetImprovementLists();
    TypeDatabase& types = f.galaxy->QueryTypes();
    // The new types are numbered from the present count, so Laser Lab is first, Optic Dome first +
    // 1 and Maser Mill first + 2.
    const int32_t first = f.galaxy->QueryImprovementTypeCount();
    for (const char* name : {"Laser Lab", "Optic Dome", "Maser Mill"}) {
        auto* type = static_cast<classImprovementType*>(types.AddImprovementType(name));
        type->techRequirement = std::strcmp(name, "Maser Mill") == 0 ? 3 : 2;
    }
    // A rival's completion must leave the player's list untouched; only the player's own one below
    // fills it.
    f.rival->CompleteTech(2);
    EXPECT_EQ(f.galaxy->QueryImprovementListEntry(0, 0), kFreeImprovementEntry);
    f.player->CompleteTech(2);
    EXPECT_EQ(f.galaxy->QueryImprovementListEntry(0, 0), first);
    EXPECT_EQ(f.galaxy->QueryImprovementListEntry(0, 1), first + 1);
    EXPECT_EQ(f.galaxy->QueryImprovementListEntry(0, 2), kFreeImprovementEntry);
}

} // namespace
