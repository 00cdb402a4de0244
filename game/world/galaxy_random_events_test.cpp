/*
 * Plays the random events with draws fixed in advance, so a chance wins or misses on purpose and
 * the outcome can be checked exactly. The first two tests run the whole roll; the others run one
 * catalogue row at a time and look at its return value, the state it changed and the messages it
 * queued. That state lives in the galaxy: game settings that remember which events are on, and the
 * planets, stars and civilizations. The message queue is shared and reading it empties it, so each
 * read sees only what was queued since the last one.
 */
#include "game/empire/event_message_capture.h"
#include "game/world/galaxy_random_events.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/empire/event_message.h"
#include "game/empire/event_words.h"
#include "game/empire/test_scripted_draw.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/star_test_support.h"
#include "game/rules/event_type.h"
#include "game/rules/type_database.h"

namespace {

using star_test::StarWorld;

using testing_support::ScriptedDraw;

// The world of these tests is one star with two planets of quality 20 and 10, which the galaxy
// lists as planets 1 and 2. The first is settled for empire 0, the player; the second stays
// unsettled, which the miracle test relies on.
class RandomEventTest : public ::testing::Test {
    // Messages for the player stay queued for the test to read.
    EventMessageCapture capture_;
protected:
    void SetUp() override {
        // Late enough for the dated events: the roll needs 2185, and a boom is still refused in
        // June 2190.
        world.galaxy->SetDate(2200, 1);
        classStar* home = world.AddStar(0, 10, 10, {20, 10});
        FoundColony(*world.galaxy, home->QueryPlanet(0), 0, 100);
        // Anything queued while the colony was founded is dropped here, so the first message a
        // test reads comes from its own event.
        QueryEventMessages().Drain();
    }
    void TearDown() override { QueryEventMessages().Drain(); }

    int32_t Word(int32_t word) { return world.galaxy->QueryGameSetting(word); }
    // Empties the queue as it reads, so a test that needs several facts from the messages must
    // keep the returned list.
    std::vector<EventMessage> Messages() { return QueryEventMessages().Drain(); }

    // Declared after capture_ and therefore destroyed before it, so the capture is still in place
    // while the world goes.
    StarWorld world;
};

// December 2184 and January 2185 are the two sides of the limit. A count of 0 draws shows that the
// date is checked before any chance is rolled, so an early turn does not move the random sequence.
TEST_F(RandomEventTest, NothingHappensBefore2185AndTheRollRunsFromThen) {
    world.galaxy->SetDate(2184, 12);
    ScriptedDraw zeros({}, 0);
    RunRandomEvents(*world.galaxy, zeros.Draw());
    EXPECT_EQ(zeros.drawn, 0);
    world.galaxy->SetDate(2185, 1);
    RunRandomEvents(*world.galaxy, zeros.Draw());
    EXPECT_GT(zeros.drawn, 0);
}

TEST_F(RandomEventTest, APlayerWithoutPlanetsSeesNoEvents) {
    // The date still allows events after SetUp, so what stops the roll here is the missing
    // planets, again before the first draw.
    world.galaxy->ClearWorld();
    ScriptedDraw zeros({}, 0);
    RunRandomEvents(*world.galaxy, zeros.Draw());
    EXPECT_EQ(zeros.drawn, 0);
}

TEST_F(RandomEventTest, ADataDrivenEventGoesToTheRandomEventWindowForThePlayersHome) {
    // The window callback captures nothing, so it can only reach a list with static storage. Such
    // a list outlives the test, hence the clear before use.
    static std::vector<std::pair<classEventType*, classPlanet*>> shown;
    shown.clear();
    ScriptedDraw zeros({}, 0);
    SetRandomEventWindow([](classEventType* type, classPlanet* planet) { shown.emplace_back(type, planet); });
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 1, zeros.Draw()), 0); // the rules have no event types
    auto* type = static_cast<classEventType*>(world.galaxy->QueryTypes().AddEventType());
    type->eventKind = 1;
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 1, zeros.Draw()), 0); // the roll goes on
    // Taken off before the first ASSERT, which could leave the test early and keep the callback
    // installed for later tests.
    SetRandomEventWindow(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, type);
    ASSERT_NE(shown[0].second, nullptr);
    EXPECT_EQ(shown[0].second, world.Civ(0)->QueryHomePlanet());
}

TEST_F(RandomEventTest, EachDiscoveryComesOncePerGame) {
    const struct {
        int32_t row;
        int32_t word;
        const char* text;
    } rows[] = {{12, kEventUltraDrive, "Event_UltraDrive"},
                {13, kEventResearchBreakthrough, "Event_Omnicron"},
                {14, kEventHyperSensors, "Event_HyperSensors"}};
    for (const auto& row : rows) {
        // A draw of 1 misses and 0 hits. The miss must leave the word at 0, or the hit after it
        // would find the discovery already made.
        ScriptedDraw miss({1});
        EXPECT_EQ(RunRandomEventRow(*world.galaxy, row.row, miss.Draw()), 0);
        EXPECT_EQ(Word(row.word), 0);
        ScriptedDraw hit({0});
        EXPECT_EQ(RunRandomEventRow(*world.galaxy, row.row, hit.Draw()), 1) << row.row;
        EXPECT_EQ(Word(row.word), 1);
        const auto messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, row.text);
        EXPECT_EQ(messages[0].picture, "gfx/Juggernaut01.pcx");
        // The word is 1 by now, so the row gives up without drawing, even though the script offers
        // another winning 0.
        ScriptedDraw again({0});
        EXPECT_EQ(RunRandomEventRow(*world.galaxy, row.row, again.Draw()), 0);
        EXPECT_EQ(again.drawn, 0);
    }
}

TEST_F(RandomEventTest, MoodsAndTheEconomySwingOnAndOffAndExcludeTheirOpposites) {
    const struct {
        int32_t row;
        int32_t word;
        int32_t opposite;
        const char* on;
        const char* off;
    } rows[] = {{24, kEventBoom, kEventRecession, "Event_BoomEconomy_1", "Event_BoomEconomy_2"},
                {25, kEventRecession, kEventBoom, "Event_Recession_1", "Event_Recession_2"},
                {26, kEventXenophobia, kEventXenophilia, "Event_Xenophobia_1", "Event_Xenophobia_2"},
                {27, kEventXenophilia, kEventXenophobia, "Event_Xenophile_1", "Event_Xenophile_2"}};
    for (const auto& row : rows) {
        // Every draw is 0 and would win, so only the opposite mood can hold the event back.
        world.galaxy->SetGameSetting(row.opposite, 1);
        ScriptedDraw zeros({}, 0);
        EXPECT_EQ(RunRandomEventRow(*world.galaxy, row.row, zeros.Draw()), 0) << row.row;
        EXPECT_EQ(Word(row.word), 0) << row.row;
        // Must be cleared before going on: the opposite of row 24 is the word row 25 switches, and
        // a leftover 1 would upset the next pass.
        world.galaxy->SetGameSetting(row.opposite, 0);

        EXPECT_EQ(RunRandomEventRow(*world.galaxy, row.row, zeros.Draw()), 1);
        EXPECT_EQ(Word(row.word), 1);
        // The same row with the same draws now ends the mood: the word goes 0, 1, 0, and both
        // changes end the roll and send a message.
        EXPECT_EQ(RunRandomEventRow(*world.galaxy, row.row, zeros.Draw()), 1);
        EXPECT_EQ(Word(row.word), 0);
        const auto messages = Messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].text, row.on);
        EXPECT_EQ(messages[1].text, row.off);
        EXPECT_EQ(messages[0].picture, "gfx/future_city.pcx");
    }
}

// The same zero draws start a boom in January 2200, so the date alone refuses it here.
TEST_F(RandomEventTest, ABoomCannotStartBeforeItsFirstYear) {
    world.galaxy->SetDate(2190, 6);
    ScriptedDraw zeros({}, 0);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 24, zeros.Draw()), 0);
    EXPECT_EQ(Word(kEventBoom), 0);
}

TEST_F(RandomEventTest, TheComebackFavoursAnEmpireThatIsNotTheLeader) {
    for (int32_t i : {3, 4, 5, 6})
        world.galaxy->CreatePlainCivilization(("Civ" + std::to_string(i)).c_str(), i, "");
    for (int32_t i = 1; i <= 6; ++i)
        world.Civ(i)->SetIntelligence(60);
    world.Civ(1)->SetMilitaryStrength(500); // the leader
    world.Civ(3)->SetAlignment(20);
    // The first draw wins the chance and the second picks the empire, counted from 1: 0 picks
    // civilization 1, the leader, and nothing happens, while the 2 further down picks civilization
    // 3.
    ScriptedDraw leader({0, 0});
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 7, leader.Draw()), 0);
    EXPECT_EQ(Word(kEventFavoured), 0);
    ScriptedDraw other({0, 2});
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 7, other.Draw()), 1);
    EXPECT_EQ(Word(kEventFavoured), 3);
    EXPECT_EQ(Messages().at(0).text, "Comeback_1");
}

TEST_F(RandomEventTest, LowIntelligenceKeepsTheHardEventsAway) {
    for (int32_t i = 1; i <= 2; ++i)
        world.Civ(i)->SetIntelligence(30);
    // Zeros win the chance, so it is the intelligence of 30 that stops row 7, which ran for
    // empires with 60.
    ScriptedDraw zeros({}, 0);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 7, zeros.Draw()), 0);
    EXPECT_EQ(Word(kEventFavoured), 0);
}

TEST_F(RandomEventTest, AParadisePlanetRaisesAColonysQuality) {
    world.Civ(1)->SetMilitaryStrength(500); // the leader, so the player may be blessed
    world.Civ(1)->SetIntelligence(60);
    ScriptedDraw script({0, 0});
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 8, script.Draw()), 1);
    // Planet 1 is the colony from SetUp, so its quality went from 20 to 35.
    EXPECT_EQ(world.galaxy->QueryPlanet(1)->QueryQuality(), 35u);
    EXPECT_EQ(Messages().at(0).text, "Gaia_2");
}

TEST_F(RandomEventTest, AssassinationsAndInsultsStartWars) {
    world.Civ(1)->SetClass(4);
    world.Civ(2)->SetClass(4);
    world.Civ(1)->SetMilitaryStrength(300);
    world.Civ(2)->SetMilitaryStrength(300);
    world.Civ(1)->SetRelation(2, 5);
    // g = 40, then civilization 1 and civilization 2 each win their 1 in 3.
    ScriptedDraw assassination({40, 0, 0});
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 30, assassination.Draw()), 1);
    EXPECT_EQ(world.Civ(2)->QueryRelation(1), 1);
    EXPECT_EQ(Messages().at(0).sound, "war");

    // Without peace in between, the relation of 1 checked below could be left over from the
    // assassination's war.
    world.Civ(1)->MakePeace(2);
    ScriptedDraw insult({40, 0, 0});
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 32, insult.Draw()), 1);
    EXPECT_EQ(world.Civ(2)->QueryRelation(1), 1);
    EXPECT_EQ(Messages().at(0).text, "Event_Insult_Alien");

    // One above the 40 that led to war, and the row does nothing.
    ScriptedDraw quiet({41});
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 32, quiet.Draw()), 0);
}

// Unlike row 32, which ends the roll when it starts a war between two computer empires, row 33
// returns 0 after a war with the player, so later rows can still fire in the same turn.
TEST_F(RandomEventTest, AnInsultDrawsThePlayerIntoWarAndTheRollGoesOn) {
    world.Civ(1)->SetClass(4);
    world.Civ(1)->SetMilitaryStrength(300);
    world.Civ(1)->SetRelation(0, 5);
    ScriptedDraw insult({40, 0, 499});
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 33, insult.Draw()), 0);
    EXPECT_EQ(world.Civ(1)->QueryRelation(0), 1);
    EXPECT_EQ(Messages().at(0).text, "Event_Insult_Human");
}

// Switches on and off like the moods, but returns 0 both times, so it never uses up the turn's
// roll here.
TEST_F(RandomEventTest, ThePopulationBoomComesAndGoes) {
    ScriptedDraw zeros({}, 0);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 34, zeros.Draw()), 0);
    EXPECT_EQ(Word(kEventPopulationBoom), 1);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 34, zeros.Draw()), 0);
    EXPECT_EQ(Word(kEventPopulationBoom), 0);
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(RandomEventTest, AnAbilityDriftsOnlyForALowAlignment) {
    world.Civ(1)->SetAlignment(10);
    // civilization 1, the 1 in 10, alignment roll 4 < 5, ability 3 grows by 2.
    ScriptedDraw drift({0, 0, 4, 3, 2});
    const int32_t before = world.Civ(1)->QueryBaseAbility(3);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 2, drift.Draw()), 0);
    EXPECT_EQ(world.Civ(1)->QueryBaseAbility(3), before + 2);
    // The alignment roll is now 5, which is not below 5, so the drift fails. Had it passed, the
    // same last two draws would have raised ability 3 to before + 4.
    ScriptedDraw steady({0, 0, 5, 3, 2});
    RunRandomEventRow(*world.galaxy, 2, steady.Draw());
    EXPECT_EQ(world.Civ(1)->QueryBaseAbility(3), before + 2);
}

TEST_F(RandomEventTest, AMiracleEnrichesTheUnsettledPlanetsOfAStar) {
    world.Civ(1)->SetMilitaryStrength(500); // the leader
    world.Civ(1)->SetIntelligence(70);
    ScriptedDraw zeros({}, 0);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 11, zeros.Draw()), 0);
    // The unsettled planet rises from 10 to 13, while its settled neighbour keeps its 20.
    EXPECT_EQ(world.galaxy->QueryPlanet(2)->QueryQuality(), 13u);
    EXPECT_EQ(world.galaxy->QueryPlanet(1)->QueryQuality(), 20u); // settled
    EXPECT_EQ(Messages().at(0).text, "Miracle_2");
}

TEST_F(RandomEventTest, ANewMinorRaceTakesAnUnusedSlotAndAnEliminatedOneStaysOut) {
    ScriptedDraw zeros({}, 0);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 16, zeros.Draw()), 1);
    classCivilization* race = world.Civ(20);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->QueryClass(), 3);
    race->SetEliminated(1);
    // An odd amount that serves as a marker: if the second roll founded the race anew, the
    // treasury would not be expected to still read 7.
    race->SetTreasury(7);
    // Throws away the news of the founding, so the empty queue checked at the end speaks for the
    // second roll alone.
    Messages();
    // The same draw names slot 20 again: the race stays out and nothing else is founded.
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 16, zeros.Draw()), 0);
    EXPECT_EQ(race->QueryEliminated(), 1);
    EXPECT_EQ(race->QueryTreasury(), 7);
    EXPECT_TRUE(Messages().empty());
}

// The player's empire is unhappy and evil: revolutionaries, moralists and a religious order
// take its stars.
class UprisingTest : public RandomEventTest {
protected:
    // The base SetUp must run first, since it makes the star and colony that the uprisings take.
    void SetUp() override {
        RandomEventTest::SetUp();
        for (int32_t i : {1, 2})
            world.Civ(i)->SetIntelligence(50);
        world.Civ(0)->SetAlignment(10);
        // Brings the population up to date before it is checked. The two ASSERTs guard the
        // starting point: if the empire has no people or its approval reaches 19, the test body is
        // not run, rather than failing for a misleading reason.
        world.Civ(0)->CalcPopulation();
        ASSERT_GT(world.Civ(0)->QueryPopulation(), 0);
        ASSERT_LT(world.Civ(0)->QueryAverageApproval(), 19);
    }
    // The only star in the world; a change of its owner is how these tests see that an uprising
    // took hold.
    classStar* Home() { return world.galaxy->QueryStar(0); }
};

TEST_F(UprisingTest, ARevolutionFoundsANewStateFromTheUnhappyEmpire) {
    ScriptedDraw zeros({}, 0);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 29, zeros.Draw()), 1);
    const classCivilization* rebels = world.Civ(9);
    ASSERT_NE(rebels, nullptr);
    EXPECT_STREQ(rebels->QueryName(), "Terran Confederacy");
    EXPECT_EQ(rebels->QueryIntelligence(), 200);
    EXPECT_EQ(rebels->QueryAlignment(), 1);
    EXPECT_EQ(Home()->QueryOwner(), 9);
    EXPECT_EQ(world.Civ(0)->QueryTreasury(), 10000);
    EXPECT_EQ(Messages().at(0).text, "RevolutionNews");
    // Slot 9 is taken now.
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 29, zeros.Draw()), 0);
}

TEST_F(UprisingTest, MoralistsRiseAgainstAnEvilEmpire) {
    // Only the first draw is set to 3; those after it fall back to 0.
    ScriptedDraw script({3}, 0);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 35, script.Draw()), 1);
    const classCivilization* moralists = world.Civ(14);
    ASSERT_NE(moralists, nullptr);
    EXPECT_STREQ(moralists->QueryName(), "Terran Theocracy");
    EXPECT_EQ(moralists->QueryAlignment(), 100);
    EXPECT_EQ(Home()->QueryOwner(), 14);
    EXPECT_EQ(Messages().at(0).text, "Event_MoralUprising_Human");
}

// The order takes the star for slot 30 but returns 0, whereas the revolution in slot 9 and the
// moralists in slot 14 end the roll.
TEST_F(UprisingTest, TheReligiousOrderTakesStarsFromEvilEmpires) {
    ScriptedDraw zeros({}, 0);
    EXPECT_EQ(RunRandomEventRow(*world.galaxy, 17, zeros.Draw()), 0);
    ASSERT_NE(world.Civ(30), nullptr);
    EXPECT_EQ(Home()->QueryOwner(), 30);
    EXPECT_EQ(Messages().at(0).text, "Event_EvilMustDie_1");
}

} // namespace
