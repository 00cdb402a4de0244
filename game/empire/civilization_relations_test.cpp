/*
 * Checks contact, war, peace, alliances and elimination among the player in slot 0, a rival in
 * slot 1 and a minor race in slot 8. Tests set relation codes, make one empire act, and read the
 * result from both sides, because most of these calls change two empires at once. Messages arrive
 * in an event queue shared between tests, so the fixture empties it after setup and again at the
 * end. Its constructor flag decides whether a translator exists in the tech list, and with it
 * whether greetings are sent.
 */
#include <gtest/gtest.h>

#include "game/empire/event_message_capture.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

struct RelationsFixture {
    explicit RelationsFixture(bool translator) {
        // The translator becomes tech 1. Its cost must not come out as 0, because HasTech counts a
        // tech as known once its points reach the cost, and 0 points would be enough.
        if (translator)
            static_cast<classTechType*>(galaxy->QueryTypes().AddTechType("UniversalTranslator", 1))->researchCost =
                1000;
        player = galaxy->CreatePlainCivilization("Player", 0, nullptr);
        rival = galaxy->CreatePlainCivilization("Rival", 1, nullptr);
        minor = galaxy->CreatePlainCivilization("Minor", 8, nullptr);
        // Drops whatever creating the empires may have queued, so that the tests count just their
        // own messages.
        QueryEventMessages().Drain();
    }
    ~RelationsFixture() { QueryEventMessages().Drain(); }

    TestGalaxy galaxy;
    classCivilization* player = nullptr;
    classCivilization* rival = nullptr;
    classCivilization* minor = nullptr;
};

TEST(Relations, SecondWarDeclarationDoesNothing) {
    RelationsFixture f(false);
    f.galaxy->SetDate(2179, 1); // elapsed month 12: within 24 months of war month 0
    f.player->SetIntelligence(80);
    const float before = f.player->QueryGrudge(1);
    EXPECT_EQ(f.rival->DeclareWar(0), 1);
    EXPECT_EQ(f.rival->QueryRelation(0), 1);
    EXPECT_EQ(f.player->QueryRelation(1), 1);
    const int32_t month = f.galaxy->QueryElapsedMonths();
    EXPECT_EQ(f.rival->QueryWarMonth(0), month);
    EXPECT_EQ(f.player->QueryWarMonth(1), -month);
    const float grudge = f.player->QueryGrudge(1);
    // Intelligence 80 adds 80 / 100 = 0.8. The extra 0.25 is missing because the war month was 0,
    // not negative.
    EXPECT_FLOAT_EQ(grudge, before + 0.8f);
    // Moves on three years, so a second declaration that wrongly went through would show up as a
    // different war month.
    f.galaxy->SetDate(2182, 1);
    EXPECT_EQ(f.rival->DeclareWar(0), 0);
    EXPECT_FLOAT_EQ(f.player->QueryGrudge(1), grudge);
    EXPECT_EQ(f.rival->QueryWarMonth(0), month);
    // Peace gives 4, not the former code.
    f.rival->MakePeace(0);
    EXPECT_EQ(f.rival->QueryRelation(0), 4);
    EXPECT_EQ(f.player->QueryRelation(1), 4);
    // Not on the eliminated, not on a missing empire.
    f.minor->SetEliminated(1);
    EXPECT_EQ(f.rival->DeclareWar(8), 0);
    EXPECT_EQ(f.rival->DeclareWar(20), 0);
}

TEST(Relations, ComputerAllyAtWarCallsOnThePlayer) {
    RelationsFixture f(false);
    EventMessageCapture dialog;
    f.rival->SetRelation(0, 9);
    f.player->SetRelation(1, 9);
    // Code 5 towards the minor race is neither war nor alliance, which is the case where the
    // player is asked.
    f.player->SetRelation(8, 5);
    f.rival->DeclareWar(8);
    EXPECT_EQ(f.rival->TakeAllianceCall(), 8);
    // Taking the call clears it, so the second read gives -1.
    EXPECT_EQ(f.rival->TakeAllianceCall(), -1);
    // The player is asked, with the turn's messages: a question naming the ally and the enemy.
    ASSERT_EQ(QueryEventMessages().QueryCount(), 1u);
    EventMessage question;
    ASSERT_EQ(QueryEventMessages().PopFront(&question), 1);
    EXPECT_EQ(question.action, 13);
    EXPECT_EQ(question.isQuestion, 1);
    EXPECT_EQ(question.ally, 1);
    EXPECT_EQ(question.enemy, 8);
    EXPECT_FALSE(question.text.empty());
    // A war the player already wages asks nothing.
    f.player->SetRelation(3, 1);
    f.rival->SetRelation(3, 5);
    // Slot 3 must hold an empire, or DeclareWar would return early and the empty queue would prove
    // nothing.
    ASSERT_NE(f.galaxy->CreatePlainCivilization("Third", 3, nullptr), nullptr);
    f.rival->DeclareWar(3);
    EXPECT_EQ(QueryEventMessages().QueryCount(), 0u);
}

TEST(Relations, BreakingAnAllianceOnlyFromNine) {
    RelationsFixture f(false);
    f.rival->SetRelation(0, 8);
    f.rival->BreakAlliance(0);
    EXPECT_EQ(f.rival->QueryRelation(0), 8);
    f.rival->SetRelation(0, 9);
    // Both sides start at 9 here, so the 7 read from the player shows that the break reaches the
    // other empire.
    f.player->SetRelation(1, 9);
    f.rival->BreakAlliance(0);
    EXPECT_EQ(f.rival->QueryRelation(0), 7);
    EXPECT_EQ(f.player->QueryRelation(1), 7);
}

TEST(Relations, NoTranslatorTypeGivesASilentContact) {
    RelationsFixture f(false);
    f.player->MeetCivilization(1, 4, 5);
    f.rival->MeetCivilization(0, 4, 5);
    EXPECT_EQ(f.player->QueryRelation(1), 5);
    EXPECT_EQ(f.rival->QueryRelation(0), 5);
    // With no translator in the tech list the refusal is silent too, which the empty queue below
    // confirms.
    EXPECT_EQ(f.player->SpeakTo(1), 0);
    EXPECT_EQ(QueryEventMessages().QueryCount(), 0u);
}

TEST(Relations, GreetingsDependOnTheTranslator) {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture;
    RelationsFixture f(true);
    f.player->MeetCivilization(1, 4, 5);
    std::vector<EventMessage> messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    // The expected texts are the keys themselves: QueryGameText hands back the key when no string
    // is found for it.
    EXPECT_EQ(messages[0].text, "WelcomeGarbled");
    EXPECT_EQ(messages[0].picture, "Gfx\\Message_RaceImage01.pcx");
    EXPECT_EQ(messages[0].sound, "Race01");
    EXPECT_EQ(messages[0].x, 4);
    EXPECT_EQ(messages[0].forced, 1);
    EXPECT_EQ(f.player->SpeakTo(1), 0);
    messages = QueryEventMessages().Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "CannotSpeak");
    EXPECT_EQ(messages[0].x, -1);

    f.player->CompleteTech(1);
    EXPECT_EQ(f.player->SpeakTo(1), 1);
    // 85 / 40 gives 2, the last digit of the key expected below. The minor race in slot 8 is above
    // 5 and gets the plain key.
    f.rival->SetAlignment(85);
    f.player->MeetCivilization(1, 0, 0);
    f.player->MeetCivilization(8, 0, 0);
    f.minor->MeetCivilization(0, 0, 0); // a computer empire greets with its own picture
    f.minor->MeetCivilization(1, 0, 0); // and meets the others silently
    messages = QueryEventMessages().Drain();
    // Four meetings give three messages, since the one between the two computer empires posts
    // none.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "1_WelcomeMessage_2");
    EXPECT_EQ(messages[1].text, "WelcomeMessage");
    EXPECT_EQ(messages[1].picture, "Gfx\\Message_RaceImage08.pcx");
    EXPECT_EQ(messages[2].text, "WelcomeMessage");
    EXPECT_EQ(messages[2].sound, "Race08");
}

TEST(Relations, MinorContactAndElimination) {
    RelationsFixture f(false);
    classCivilization* skipped = f.galaxy->CreatePlainCivilization("Skipped", 13, nullptr);
    // Slot 13 is left out of the minor-race tests, so contact with it does not count.
    f.player->SetRelation(13, 5);
    EXPECT_EQ(f.player->HasMinorContact(), 0);
    f.player->SetRelation(8, 5);
    EXPECT_EQ(f.player->HasMinorContact(), 1);
    f.minor->SetPopulation(10);
    EXPECT_EQ(f.player->AllMinorsGone(), 0);
    f.minor->SetPopulation(0);
    // The call itself eliminates the minor race, now without people. Slot 13 is passed over and
    // keeps its flag at 0.
    EXPECT_EQ(f.player->AllMinorsGone(), 1);
    EXPECT_EQ(f.minor->QueryEliminated(), 1);
    EXPECT_EQ(skipped->QueryEliminated(), 0);
    // A monster with no people is reported gone but keeps going.
    classCivilization* monster = f.galaxy->CreatePlainCivilization("Monster", 30, nullptr);
    monster->SetClass(kCivMonster);
    EXPECT_EQ(monster->CheckEliminated(), 1);
    EXPECT_EQ(monster->QueryEliminated(), 0);
}

} // namespace
