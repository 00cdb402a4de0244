// The senate's window (elections, government votes), the graphs page of the domestic hub and the
// yearly report window, on the data set's layouts and strings over a galaxy of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <numeric>
#include <string>

#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/senate.h"
#include "game/empire/yearly_status.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/rules/political_party_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "game/screens/council/council_screens.h"
#include "game/screens/council/domestic_graphs_screen.h"
#include "game/screens/council/senate_screen.h"
#include "game/screens/council/yearly_stats_win.h"
#include "game/screens/domestic/domestic_government_screen.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/domestic/domestic_screens.h"
#include "game/screens/empire/senate_vote.h"
#include "game/screens/events/event_window_test_fixture.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/planet/new_game_test_fixture.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/screens/widgets/line_graph.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/game_shell_state.h"

namespace {

using S = SenateScreen;

// Fixture with a small party landscape: parties 0 and 1 oppose each other, party 2 opposes party 0
// without being opposed in return, and the player belongs to party 0. A test builds just the
// screens it needs into the three pointers, after SetUp has installed the screen hooks.
class SenateTest : public events_test::EventWindowTest {
protected:
    void SetUp() override {
        EventWindowTest::SetUp();
        InstallDomesticScreens();
        InstallCouncilScreens();
        AddParties({{0, 1}, {1, 0}, {2, 0}});
        player_->SetParty(0);
        player_->ApplyParty();
    }
    // The screens were built on root_, so they are destroyed before the base fixture takes its own
    // state down.
    void TearDown() override {
        senate_.reset();
        yearly_.reset();
        hub_.reset();
        EventWindowTest::TearDown();
    }
    // Parties by id with the id of their opponent.
    void AddParties(std::initializer_list<std::pair<int32_t, int32_t>> parties) {
        for (const auto& [id, opposing] : parties) {
            const std::string name = "Party" + std::to_string(id);
            auto* party = static_cast<classPoliticalPartyType*>(galaxy_->QueryTypes().AddPoliticalPartyType(name.c_str()));
            party->id = id;
            std::snprintf(party->displayName, sizeof party->displayName, "%s", name.c_str());
            party->opposingPartyId = opposing;
            // Spreads the red values so that parties differ in colour: ids 0, 1 and 2 get 30, 70
            // and 110.
            party->red = static_cast<uint32_t>(40 * id + 30);
        }
    }
    // Rewrites every slot, so nothing carries over from an earlier call: a slot with a party
    // starts at 0, one without gets -1, and then the listed counts go in. SetSeats({{1, 100}})
    // leaves parties 0 and 2 at 0, party 1 at 100 and the other slots at -1. The majority is
    // worked out last because it depends on the final counts.
    void SetSeats(std::initializer_list<std::pair<int32_t, int32_t>> seats) {
        classSenate* senate = player_->QuerySenate();
        for (int32_t party = 0; party < kSenatePartySlots; ++party)
            senate->SetSeats(party, galaxy_->FindPoliticalParty(party) ? 0 : -1);
        for (const auto& [party, count] : seats)
            senate->SetSeats(party, count);
        senate->UpdateMajorityParty();
    }
    // Slots without a party hold -1, so each count is raised to at least 0 before adding;
    // otherwise every empty slot would take one seat off the total.
    int32_t SeatSum() const {
        int32_t sum = 0;
        for (int32_t party = 0; party < kSenatePartySlots; ++party)
            sum += std::max(0, player_->QuerySenate()->QuerySeats(party));
        return sum;
    }
    // Sends the message a control gives when it is activated, so a test goes through the same
    // handler as a click on the button.
    void Press(FieldScreen* screen, uint16_t key) { screen->HandleMessage(Activated(key), 0, 0); }

    std::unique_ptr<SenateScreen> senate_;
    std::unique_ptr<YearlyStatsWin> yearly_;
    std::unique_ptr<DomesticPolicyScreen> hub_;
};

TEST_F(SenateTest, EachPartyShowsItsEmblemAndOneWithoutAPictureItsColour) {
    std::snprintf(galaxy_->FindPoliticalParty(0)->model, classPoliticalPartyType::kNameSize, "party_unity");
    std::snprintf(galaxy_->FindPoliticalParty(1)->model, classPoliticalPartyType::kNameSize, "party_none");
    // A model name that climbs out of its folder must not load a picture, even though
    // "party_unity" itself has one. Party 2 is therefore expected to fall back to the plain
    // colour, like party 1 whose picture does not exist.
    std::snprintf(galaxy_->FindPoliticalParty(2)->model, classPoliticalPartyType::kNameSize, "../party_unity");
    senate_ = std::make_unique<SenateScreen>(&root_);
    // Party 0 has both the player and the largest share of seats, so the own logo and the head
    // logo are expected to show its picture too.
    SetSeats({{0, 60}, {1, 30}, {2, 10}});
    ShellState().betweenTurns.electionDue = 1;
    senate_->Open(S::kElection);
    // Row logos are numbered from kKeyFirstLogo by party id while the list is unscrolled, so + 1
    // and + 2 are parties 1 and 2.
    struct Case {
        uint16_t key;
        uint16_t style;
    } cases[] = {{S::kKeyOwnLogo, MWin::kStylePicture},
                 {S::kKeyHeadLogo, MWin::kStylePicture},
                 {S::kKeyFirstLogo, MWin::kStylePicture},
                 {uint16_t(S::kKeyFirstLogo + 1), MWin::kStyleFill},
                 {uint16_t(S::kKeyFirstLogo + 2), MWin::kStyleFill}};
    for (const Case& c : cases) {
        const MWin* logo = senate_->QueryControl(c.key);
        ASSERT_NE(logo, nullptr) << c.key;
        EXPECT_EQ(logo->QueryDrawStyle(), c.style) << c.key;
    }
    EXPECT_NE(senate_->QueryControl(S::kKeyFirstLogo)->QueryPicture(), nullptr);
    // The first Done moves from the seats page to the result, the second closes the window.
    Press(senate_.get(), S::kKeyDone);
    Press(senate_.get(), S::kKeyDone);
}

TEST_F(SenateTest, AnElectionShowsTheSeatsThenElectsAHundredAndSetsTheNextOne) {
    senate_ = std::make_unique<SenateScreen>(&root_);
    // Three different counts, so a row that showed another party's seats would fail the checks on
    // row 1 (30) and row 2 (20).
    SetSeats({{0, 50}, {1, 30}, {2, 20}});
    ShellState().betweenTurns.electionDue = 1;
    senate_->Open(S::kElection);
    EXPECT_FALSE(senate_->QueryHidden());
    // Opening the senate must also count as a blocking window, which other windows test before
    // they open.
    EXPECT_EQ(IsModalWindowOpenNow(), 1);
    // The soundtrack finds the window through the hook the installation set, for its music.
    ASSERT_NE(QueryEventScreenHooks().senateScreen, nullptr);
    EXPECT_EQ(QueryEventScreenHooks().senateScreen(), senate_.get());
    EXPECT_EQ(senate_->QueryPage(), S::kElection);
    EXPECT_STREQ(senate_->QueryText(S::kKeyTitle), "The Senate of the Terran Union");
    EXPECT_STREQ(senate_->QueryText(S::kKeyFirstName + 1), "Party1");
    EXPECT_STREQ(senate_->QueryText(S::kKeyFirstVotes + 1), "30 votes");
    EXPECT_EQ(senate_->QuerySliderValue(2), 20u);
    EXPECT_STREQ(senate_->QueryText(S::kKeyFirstName + 3), "") << "no party 3";
    EXPECT_EQ(senate_->IsControlShown(S::kKeyFirstSlider + 3), 0);
    EXPECT_STREQ(senate_->QueryText(S::kKeyOwnText), "Your party: the Party0");

    // The first Done holds the election: the page changes and the seats are dealt anew, still
    // adding up to a hundred.
    Press(senate_.get(), S::kKeyDone);
    EXPECT_EQ(senate_->QueryPage(), S::kElectionResult);
    EXPECT_EQ(SeatSum(), 100);
    int32_t shown = 0;
    for (int32_t party = 0; party < 3; ++party)
        shown += senate_->QueryPartyValue(party);
    EXPECT_EQ(shown, 100) << "the rows show the new seats";
    const std::string paragraph = senate_->QueryText(S::kKeyParagraph);
    // The winner hangs on random draws, so the test does not fix it; it reads who rules now and
    // expects the matching opening words. rfind with position 0 finds the text only at the very
    // start, so the comparison with 0 is a prefix test.
    const bool rules = player_->QuerySenate()->QueryRulingParty() == 0;
    EXPECT_EQ(paragraph.rfind(rules ? "Your party keeps" : "Your party has lost", 0), 0u) << paragraph;

    // The second Done finishes the election: it sets the next date 25 months ahead, clears the due
    // flag and releases the modal state.
    Press(senate_.get(), S::kKeyDone);
    EXPECT_TRUE(senate_->QueryHidden());
    EXPECT_EQ(player_->QueryNextElection(), galaxy_->QueryElapsedMonths() + 25);
    EXPECT_EQ(ShellState().betweenTurns.electionDue, 0u);
    EXPECT_EQ(IsModalWindowOpenNow(), 0);
}

TEST_F(SenateTest, ElectionsAlwaysFillTheHundredSeatsAndEndWhateverPartiesExist) {
    // Parties only beyond the first nine ids: the leftover still finds a taker.
    const struct {
        const char* what;
        std::initializer_list<std::pair<int32_t, int32_t>> extra;
        int32_t own;
    } cases[] = {{"three parties", {}, 0}, {"far ids", {{20, 21}, {21, 20}, {30, 20}}, 20}};
    // Parties add up from case to case: the second runs with 20, 21 and 30 beside the fixture's 0,
    // 1 and 2, and with the player moved to party 20.
    for (const auto& c : cases) {
        AddParties(c.extra);
        for (int32_t seed = 1; seed <= 40; ++seed) {
            // Fixed seeds make a failure repeatable, and the message names the seed that caused
            // it.
            SeedRandom(static_cast<uint32_t>(seed));
            player_->SetParty(c.own);
            // The player and the senate each keep a record of the player's party, so both are set
            // before the election reads them.
            player_->QuerySenate()->SetOwnParty(c.own);
            S::ElectSenate(player_);
            ASSERT_EQ(SeatSum(), 100) << c.what << " seed " << seed;
            for (int32_t party = 0; party < kSenatePartySlots; ++party) {
                if (!galaxy_->FindPoliticalParty(party)) {
                    // An election must not hand seats to a slot that has no party, nor turn its -1
                    // into 0.
                    ASSERT_EQ(player_->QuerySenate()->QuerySeats(party), -1) << party;
                }
            }
        }
    }
}

// The seats left over go in lumps to party ids drawn as Random() % 9, an id without a party drawn
// again. Party 40's opponent does not exist, so no party gets support of its own and the whole
// hundred is leftover: replayed here draw by draw from the same seed.
TEST_F(SenateTest, TheLeftoverSeatsGoToPartyIdsDrawnAmongTheFirstNine) {
    AddParties({{40, 41}});
    player_->SetParty(40);
    player_->QuerySenate()->SetOwnParty(40);
    for (uint32_t seed : {3u, 11u, 29u}) {
        SeedRandom(seed);
        int32_t expected[3] = {};
        // Random() % left + 1 lies between 1 and left, so each lump moves the loop on and none
        // overdraws. With 100 left, a draw ending in 36 gives 37 seats and leaves 63.
        for (int32_t left = 100; left > 0;) {
            const int32_t id = Random() % 9;
            // Ids 3 to 8 have no party in this galaxy. Skipping one uses up exactly one draw and
            // takes no lump size, and the replay matches the election only if both spend their
            // draws in the same order.
            if (id >= 3)
                continue;
            const int32_t more = Random() % left + 1;
            expected[id] += more;
            left -= more;
        }
        // The replay has used up the sequence, so the generator is put back to the same seed
        // before the real election draws from it.
        SeedRandom(seed);
        S::ElectSenate(player_);
        for (int32_t party = 0; party < 3; ++party)
            EXPECT_EQ(player_->QuerySenate()->QuerySeats(party), expected[party]) << "seed " << seed;
        // Remainders of 9 run from 0 to 8, so id 40 can never be drawn, and without an opponent it
        // earned nothing of its own.
        EXPECT_EQ(player_->QuerySenate()->QuerySeats(40), 0);
    }
}

// The war vote on an attack by a ship sailing in a fleet: refused (the opposing party holds every
// seat and gives at most 9 votes), the whole fleet stops, not the ship alone.
TEST_F(SenateTest, ARefusedWarStopsTheWholeFleetTheShipSailsIn) {
    InstallGalaxyMap();
    ASSERT_EQ(galaxy_->SetGalaxySize(4), 0);
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    ASSERT_NE(map, nullptr);
    galaxy_->CreatePlainCivilization("Rivals", 2, "");
    // The type has attack, hit points and speed, and its model matches the name the map is asked
    // to create a ship object for.
    auto* type = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType("Cruiser"));
    SafeStrNCpy(type->model, "Probe", sizeof type->model);
    type->attack = 5;
    type->hitPoints = 20;
    type->speed = 4;
    // Makes a ship ready for play. It is given its type, owner and square before it joins the
    // map's list.
    auto ship = [&](int32_t owner, int32_t x, int32_t y) {
        classStarship* made = map->CreateShipObject("Probe");
        made->CreateFromType(type, owner);
        made->PlaceAtSquare(x, y);
        map->AddShip(made);
        return made;
    };
    classStarship* attacker = ship(0, 5, 5);
    classStarship* mate = ship(0, 5, 5);
    classStarship* target = ship(2, 9, 9);
    // Both ships stand on square (5, 5), so joining there puts them in one fleet. The two
    // assertions after this guard the premise: with separate fleets the test would prove nothing
    // about the mate.
    map->JoinFleetAt(attacker);
    map->JoinFleetAt(mate);
    ASSERT_NE(attacker->QueryFleet(), -1);
    ASSERT_EQ(mate->QueryFleet(), attacker->QueryFleet());
    // Gives the whole fleet an attack to call off; without it the null targets checked at the end
    // would hold from the start.
    map->SetFleetTargetShip(attacker->QueryFleet(), target);
    SetSeats({{1, 100}});

    senate_ = std::make_unique<SenateScreen>(&root_);
    // The attacker and its target are passed by serial rather than by pointer.
    senate_->Open(S::kWarVote, attacker->QuerySerial(), target->QuerySerial());
    ASSERT_FALSE(senate_->QueryHidden());
    // The first Done takes the vote, and the refusal takes effect on the second, when the window
    // closes.
    Press(senate_.get(), S::kKeyDone);
    EXPECT_EQ(senate_->QueryPassed(), 0);
    Press(senate_.get(), S::kKeyDone);
    EXPECT_TRUE(senate_->QueryHidden());
    EXPECT_EQ(attacker->QueryTargetShip(), nullptr);
    EXPECT_EQ(mate->QueryTargetShip(), nullptr);
    // The map is reached through a global accessor, so the ships this test put on it are cleared
    // before the next test.
    QueryGalaxyMap().ClearMap();
}

TEST_F(SenateTest, TheRowsScrollWithinTheFiftyParties) {
    senate_ = std::make_unique<SenateScreen>(&root_);
    SetSeats({{0, 100}});
    senate_->Open(S::kElection);
    // The steps run on one open window, each starting where the last one stopped. One press moves
    // one row: up at 0 stays at 0, three down give 3, and sixty more stop at the end. Two up from
    // there must give 39, which puts kLastScroll at 41.
    const struct {
        uint16_t key;
        int times;
        int32_t expected;
    } steps[] = {{S::kKeyUp, 1, 0}, {S::kKeyDown, 3, 3}, {S::kKeyDown, 60, S::kLastScroll}, {S::kKeyUp, 2, 39}};
    for (const auto& step : steps) {
        for (int i = 0; i < step.times; ++i)
            Press(senate_.get(), step.key);
        EXPECT_EQ(senate_->QueryScroll(), step.expected);
    }
}

TEST_F(SenateTest, AStepBackInGovernmentGoesToTheSenateWindowAndPassesOnlyOnDone) {
    senate_ = std::make_unique<SenateScreen>(&root_);
    hub_ = std::make_unique<DomesticPolicyScreen>(&root_, nullptr, nullptr, 0);
    player_->ChangeGovernment(2);
    const struct {
        const char* what;
        std::initializer_list<std::pair<int32_t, int32_t>> seats;
        int passes;
    } cases[] = {{"own senate", {{0, 100}}, 1}, {"opposing senate", {{1, 100}}, 0}};
    for (const auto& c : cases) {
        // A passed motion leaves the player in government 1, so each case goes back to 2 first;
        // otherwise the second motion would not be a step back.
        player_->ChangeGovernment(2);
        SetSeats(c.seats);
        OpenGovernmentVote(1);
        ASSERT_FALSE(senate_->QueryHidden()) << c.what;
        EXPECT_EQ(senate_->QueryPage(), S::kGovernmentVote);
        // The names come from the galaxy, so the expected sentence follows the data set instead of
        // repeating its words.
        const std::string from = galaxy_->QueryGovernmentName(2), to = galaxy_->QueryGovernmentName(1);
        EXPECT_EQ(senate_->QueryText(S::kKeyParagraph),
                  "The motion before the senate: to leave the " + from + " and take up the " + to + ".");
        Press(senate_.get(), S::kKeyDone);
        EXPECT_EQ(senate_->QueryPage(), S::kGovernmentResult);
        EXPECT_EQ(senate_->QueryPassed(), c.passes) << c.what;
        EXPECT_EQ(player_->QueryGovernment(), 2) << "nothing changes before Done";
        // Only this second Done applies the result: government 1 if the motion passed, still 2 if
        // it failed.
        Press(senate_.get(), S::kKeyDone);
        EXPECT_TRUE(senate_->QueryHidden());
        EXPECT_EQ(player_->QueryGovernment(), c.passes ? 1 : 2) << c.what;
    }
    // A war vote with nothing to attack is refused at once.
    senate_->Open(S::kWarVote, -1, -1, -1);
    EXPECT_TRUE(senate_->QueryHidden());
}

TEST(DomesticGraphSpan, TheSpanThinsLongHistoriesAndStartsNoEarlierThanTheFirstMonth) {
    // The slider cuts months off the front: 600 months at 50 start at 300, and at 100 only the
    // last 5 remain. A slider of 250 acts like 100. The width never falls below 5, even with 3
    // months or none of history. The step thins the points: 300 months at step 2 and 450 at step 3
    // both give 150, while 199 months still go one by one.
    const struct {
        int32_t elapsed;
        uint32_t slider;
        int32_t start, step, points, width;
        bool whole;
    } cases[] = {
        {450, 0, 0, 3, 150, 450, true},  {199, 0, 0, 1, 199, 199, true},  {600, 100, 595, 1, 5, 5, false},
        {600, 50, 300, 2, 150, 300, false}, {3, 0, 0, 1, 3, 5, true},       {0, 0, 0, 1, 0, 5, true},
        {400, 250, 395, 1, 5, 5, false},
    };
    for (const auto& c : cases) {
        const DomesticGraphsScreen::Span span = DomesticGraphsScreen::ComputeSpan(c.elapsed, c.slider);
        EXPECT_EQ(span.start, c.start) << c.elapsed << " " << c.slider;
        EXPECT_EQ(span.step, c.step) << c.elapsed << " " << c.slider;
        EXPECT_EQ(span.points, c.points) << c.elapsed << " " << c.slider;
        EXPECT_EQ(span.width, c.width) << c.elapsed << " " << c.slider;
        EXPECT_EQ(span.whole, c.whole) << c.elapsed << " " << c.slider;
        // Checked for every case, since a span with more points than the graph holds could not be
        // drawn.
        EXPECT_LE(span.points, classLineGraph::kMaxPoints);
    }
    // The graph's colour words carry red in the low byte: military draws red, population yellow,
    // influence blue.
    const struct {
        int slot;
        uint32_t red, green, blue;
    } colours[] = {{0, 0xFF, 0x20, 0x20}, {1, 0xFF, 0xFF, 0x20}, {4, 0x20, 0x20, 0xFF}};
    for (const auto& c : colours) {
        const uint32_t word = DomesticGraphsScreen::SlotColour(c.slot);
        EXPECT_EQ(word & 0xFF, c.red) << c.slot;
        // The shift binds tighter than the mask, so this takes the second byte, and the next check
        // takes the third.
        EXPECT_EQ(word >> 8 & 0xFF, c.green) << c.slot;
        EXPECT_EQ(word >> 16 & 0xFF, c.blue) << c.slot;
    }
}

TEST_F(SenateTest, TheGraphsPageDrawsTheSwitchedOnHistoriesWithDebtAsZero) {
    // 37 whole years are 444 months, and July lies six months after January: 450 in all. From Jan
    // 2178 this gives the Jul 2215 expected below.
    ASSERT_EQ(galaxy_->SetDate(kFirstYear + 37, 7), 0); // 450 months
    // Military equals the month number, so the maximum tells which month was drawn last. The
    // treasury switches between 40 in even months and a debt of 50 in odd ones, so both signs turn
    // up among the drawn points.
    for (int32_t month = 0; month <= 450; ++month) {
        player_->SetHistory(kHistoryMilitary, month, month);
        player_->SetHistory(kHistoryTreasuryShare, month, month % 2 ? -50 : 40);
    }
    hub_ = std::make_unique<DomesticPolicyScreen>(&root_, nullptr, nullptr, 0);
    hub_->Show();
    EXPECT_EQ(hub_->IsControlShown(DomesticPolicyScreen::kKeyGraphs), 1) << "a year has passed";
    DomesticGraphsScreen* graphs = QueryDomesticGraphsScreen();
    ASSERT_NE(graphs, nullptr);
    // Until the page first shows, its figures read "N/A" though the military series is on.
    EXPECT_STREQ(graphs->QueryText(DomesticGraphsScreen::kKeyMax), QueryUIString("DomesticGraphs", "NA"));
    EXPECT_STREQ(graphs->QueryText(DomesticGraphsScreen::kKeySpanText), QueryUIString("DomesticGraphs", "NA"));
    graphs->Show();
    classLineGraph* graph = graphs->QueryGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graphs->IsSeriesShown(0), 1) << "military is on at first";
    EXPECT_EQ(graph->QueryPointCount(), 150);
    // 450 months at step 3 give 150 points, from month 0 to month 149 x 3 = 447; the months after
    // that are not drawn.
    EXPECT_EQ(graph->QueryMaximum(), 447u) << "month 3 x 149 is the last point";
    EXPECT_STREQ(graphs->QueryText(DomesticGraphsScreen::kKeyStartDate), "Jan 2178");
    EXPECT_STREQ(graphs->QueryText(DomesticGraphsScreen::kKeyEndDate), "Jul 2215");
    EXPECT_STREQ(graphs->QueryText(DomesticGraphsScreen::kKeySpanText), "Showing the whole history");

    // Military off, treasury on: debts lie at 0.
    Press(graphs, DomesticGraphsScreen::kKeyFirstOption + 0);
    Press(graphs, DomesticGraphsScreen::kKeyFirstOption + 8);
    EXPECT_EQ(graphs->IsSeriesShown(0), 0);
    EXPECT_EQ(graphs->IsControlShown(DomesticGraphsScreen::kKeyFirstColour + 0), 0);
    EXPECT_EQ(graphs->IsControlShown(DomesticGraphsScreen::kKeyFirstColour + 8), 1);
    // The drawn months 0, 3, 6 and so on switch between even and odd, so the points switch between
    // 40 and a debt raised to 0. A scale left over from the military series would still read 447.
    EXPECT_EQ(graph->QueryMaximum(), 40u) << "the clear dropped the military scale";
    Press(graphs, DomesticGraphsScreen::kKeyFirstOption + 13);
    EXPECT_EQ(graphs->IsSeriesShown(13), 0) << "an untyped slot has nothing to show";

    // The timeline: twenty steps right reach the shortest span.
    for (int i = 0; i < 25; ++i)
        Press(graphs, DomesticGraphsScreen::kKeyRight);
    EXPECT_EQ(graphs->QuerySlider(), 100u);
    EXPECT_EQ(graph->QueryPointCount(), 5);
    EXPECT_STREQ(graphs->QueryText(DomesticGraphsScreen::kKeySpanText), "Showing the last 5 months");
    Press(graphs, DomesticGraphsScreen::kKeyLeft);
    EXPECT_EQ(graphs->QuerySlider(), 95u);
}

TEST_F(SenateTest, TheYearlyPollRanksKnownMajorEmpiresWithTiesToTheLowerSlot) {
    // Unmet and Minor have the highest alignment, 99, so if the ranking failed to drop a relation
    // of 0 or class 5 they would come out on top. Beta and Gamma tie at 80 to test the order of
    // equals.
    const struct {
        const char* name;
        int32_t slot, alignment, relation, civClass;
    } civs[] = {{"Alpha", 1, 20, 3, 4}, {"Beta", 2, 80, 3, 4}, {"Gamma", 3, 80, 3, 4},
                {"Unmet", 4, 99, 0, 4}, {"Minor", 5, 99, 3, 5}};
    player_->SetAlignment(50);
    for (const auto& c : civs) {
        classCivilization* civ = galaxy_->CreatePlainCivilization(c.name, c.slot, nullptr);
        ASSERT_NE(civ, nullptr) << c.name;
        civ->SetAlignment(c.alignment);
        // Relation towards slot 0, the player; 0 marks an empire that has not been met.
        civ->SetRelation(0, c.relation);
        civ->SetClass(c.civClass);
    }
    int32_t ranking[YearlyStatsWin::kRanks];
    YearlyStatsWin::RankCivilizations(*galaxy_, 5, ranking);
    // Beta and Gamma at 80 go by lower slot first, then the player at 50 and Alpha at 20; ranks
    // without an empire are filled with -1.
    EXPECT_EQ(std::vector<int32_t>(ranking, ranking + 7), (std::vector<int32_t>{2, 3, 0, 1, -1, -1, -1}));
    YearlyStatsWin::RankCivilizations(*galaxy_, 6, ranking);
    // Poll 6 reads the same alignment the other way round, so Alpha with 20 leads.
    EXPECT_EQ(ranking[0], 1) << "the most evil first";
    YearlyStatsWin::RankCivilizations(*galaxy_, 12, ranking);
    EXPECT_EQ(ranking[0], -1) << "an unknown poll ranks nobody";
    // Reading the influence poll leaves the points as they were.
    classCivilization* alpha = galaxy_->FindCivilization(1);
    alpha->SetInfluence(7);
    alpha->SetInfluenceTotal(70);
    // The result is dropped on purpose: the call is made to show that reading a value does not
    // change the empire.
    YearlyStatsWin::PollValue(*galaxy_, 1, 4);
    EXPECT_EQ(alpha->QueryInfluence(), 7);
    EXPECT_EQ(alpha->QueryInfluenceTotal(), 70);

    // The window shows the composer's report and the poll; without a picture the neutral one.
    yearly_ = std::make_unique<YearlyStatsWin>(&root_);
    ShellState().betweenTurns.yearlyStatusDue = 1;
    // The composer draws at random and remembers earlier reports. Resetting the memory and the
    // seed before both runs makes the window's report the same as the one composed here.
    ResetYearlyStatusMemory();
    SeedRandom(7);
    const YearlyStatusReport report = galaxy_->ComposeYearlyStatus();
    ASSERT_FALSE(report.text.empty());
    ResetYearlyStatusMemory();
    SeedRandom(7);
    galaxy_->ShowYearlyStatus();
    EXPECT_FALSE(yearly_->QueryHidden());
    EXPECT_EQ(IsModalWindowOpenNow(), 1);
    // The window keeps at most kTextSize characters of a title, so the expected one is cut to
    // match.
    EXPECT_EQ(yearly_->QueryText(YearlyStatsWin::kKeyReportTitle), report.title.substr(0, YearlyStatsWin::kTextSize));
    yearly_->Show(5, "Title", "Text", "");
    EXPECT_EQ(yearly_->QueryPicture(), "Gfx\\Message_RobotNeutral.pcx");
    // The four are the player, Alpha, Beta and Gamma. The fifth name row therefore stays empty.
    EXPECT_STREQ(yearly_->QueryText(YearlyStatsWin::kKeyPollTitle), "Poll of the 4 known empires: Goodness");
    EXPECT_STREQ(yearly_->QueryText(YearlyStatsWin::kKeyFirstRank), "1.");
    EXPECT_STREQ(yearly_->QueryText(YearlyStatsWin::kKeyFirstName), "Beta");
    EXPECT_STREQ(yearly_->QueryText(YearlyStatsWin::kKeyFirstName + 4), "");
    // Escape closes the report and also clears its due flag.
    yearly_->HandleMessage(KeyDown(), kKeyEscape, 0);
    EXPECT_TRUE(yearly_->QueryHidden());
    EXPECT_EQ(ShellState().betweenTurns.yearlyStatusDue, 0u);
}

} // namespace

namespace {

// The war vote over a generated galaxy: the player's ship and a fleet mate sailing on another
// empire's star.
class SenateWarTest : public new_game_test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be asked for here before the galaxy is used.
        if (HasFatalFailure())
            return;
        InstallCouncilScreens();
        OVTileMap* map = QueryGalaxyMap().QueryGameMap();
        ASSERT_NE(map, nullptr);
        // Takes the first ship of the player's that is neither a trade ship nor able to carry
        // troops. The search stops once attacker_ is set, and the assertion after it catches a
        // galaxy without such a ship.
        for (classStarship* ship = map->QueryFirstShip(); ship && !attacker_;
             ship = static_cast<classStarship*>(ship->QueryNext()))
            if (ship->QueryOwner() == 0 && !ship->IsTradeShip() && !ship->HasAbility(kShipTroops))
                attacker_ = ship;
        ASSERT_NE(attacker_, nullptr);
        // Same model, type and square as the attacker, so the two can join into one fleet.
        mate_ = map->CreateShipObject(attacker_->QueryModelName());
        mate_->CreateFromType(attacker_->QueryShipType(), 0);
        mate_->PlaceAtSquare(attacker_->QueryTileX(), attacker_->QueryTileY());
        map->AddShip(mate_);
        map->JoinFleetAt(attacker_);
        map->JoinFleetAt(mate_);
        ASSERT_NE(attacker_->QueryFleet(), -1);
        ASSERT_EQ(mate_->QueryFleet(), attacker_->QueryFleet());
        // The first star owned by empire 1 becomes the target. targetSlot_ starts at -1, which
        // keeps the loop going and also marks that nothing was found.
        for (int32_t slot = 0; slot < kMaxStars && targetSlot_ < 0; ++slot)
            if (classStar* star = galaxy_->QueryStar(slot); star && star->QueryOwner() == 1)
                targetSlot_ = slot;
        ASSERT_GE(targetSlot_, 0);
        senate_ = std::make_unique<SenateScreen>(&root_);
    }
    void TearDown() override {
        senate_.reset();
        NewGameTest::TearDown();
    }
    // Every seat to one party: the player's own votes for the war, its opponent against.
    void SeatsTo(int32_t party) {
        // Slots without a party are left untouched. The majority is refreshed after the last seat
        // is set.
        classSenate* senate = player_->QuerySenate();
        ASSERT_NE(senate, nullptr);
        for (int32_t slot = 0; slot < kSenatePartySlots; ++slot)
            if (galaxy_->FindPoliticalParty(slot))
                senate->SetSeats(slot, slot == party ? 100 : 0);
        senate->UpdateMajorityParty();
    }
    void Vote() {
        // The target ship is -1 because this attack is aimed at a star, named by its slot.
        senate_->Open(S::kWarVote, attacker_->QuerySerial(), -1, targetSlot_);
        ASSERT_FALSE(senate_->QueryHidden());
        // The event code goes in the upper 16 bits and the control's key in the lower 16. This
        // press takes the vote; the same message again carries it out and closes the window.
        senate_->HandleMessage((uint32_t(kEventActivated) << 16) | S::kKeyDone, 0, 0);
        ASSERT_EQ(senate_->QueryPage(), S::kWarResult);
        senate_->HandleMessage((uint32_t(kEventActivated) << 16) | S::kKeyDone, 0, 0);
        EXPECT_TRUE(senate_->QueryHidden());
    }

    classStarship* attacker_ = nullptr;
    classStarship* mate_ = nullptr;
    int32_t targetSlot_ = -1;
    std::unique_ptr<SenateScreen> senate_;
};

TEST_F(SenateWarTest, APassedWarVoteSendsTheWholeFleetOnTheEnemyStar) {
    SeatsTo(player_->QueryParty());
    Vote();
    EXPECT_EQ(senate_->QueryPassed(), 1);
    const classStar* star = galaxy_->QueryStar(targetSlot_);
    for (classStarship* ship : {attacker_, mate_}) {
        EXPECT_TRUE(ship->HasDestination()) << (ship == mate_ ? "mate" : "attacker");
        // Star positions are in map units and markers in tiles of 64, so a star at x = 640 is
        // expected at marker 10. The position is cut to a whole number before the division.
        EXPECT_EQ(ship->QueryMarkerX(), int32_t(star->QueryPosition().x) / 64);
        EXPECT_EQ(ship->QueryMarkerY(), int32_t(star->QueryPosition().y) / 64);
    }
}

TEST_F(SenateWarTest, AFailedWarVoteCallsTheAttackOff) {
    const classPoliticalPartyType* own = galaxy_->FindPoliticalParty(player_->QueryParty());
    ASSERT_NE(own, nullptr);
    // SeatsTo gives seats only to parties that exist. With a missing opponent no party would hold
    // a seat, and the vote would test something else.
    ASSERT_NE(galaxy_->FindPoliticalParty(own->QueryOpposingParty()), nullptr);
    SeatsTo(own->QueryOpposingParty());
    const classStar* star = galaxy_->QueryStar(targetSlot_);
    // The fleet is sent off first, so that the lost vote has a course to call off.
    QueryGalaxyMap().QueryGameMap()->SetFleetDestination(attacker_->QueryFleet(), star->QueryPosition());
    ASSERT_TRUE(attacker_->HasDestination());
    Vote();
    EXPECT_EQ(senate_->QueryPassed(), 0);
    EXPECT_FALSE(attacker_->HasDestination());
}

} // namespace
