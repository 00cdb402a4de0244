// The domestic hub and its pages on the data set's layouts and strings, over a galaxy of the
// test's own: what the player does on each page reaches the player's civilization.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>

#include "engine/render/model2d.h"
#include "engine/render/model2d_manager.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_slider.h"
#include "game/empire/colony.h"
#include "game/empire/planet.h"
#include "game/empire/senate.h"
#include "game/rules/improvement_type.h"
#include "game/rules/political_party_type.h"
#include "game/screens/domestic/domestic_economics_screen.h"
#include "game/screens/domestic/domestic_government_screen.h"
#include "game/screens/domestic/domestic_governors_screen.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/domestic/domestic_screens.h"
#include "game/screens/domestic/domestic_stats_screen.h"
#include "game/screens/widgets/box_lines_test_support.h"
#include "game/screens/domestic/galactic_senate_overlay.h"
#include "game/screens/empire/senate_vote.h"
#include "game/screens/events/event_window_test_fixture.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/shell/field_row.h"
#include "game/shell/game_options.h"

namespace {

using D = DomesticPolicyScreen;

// Each test starts from the same state: the base fixture's galaxy and player, three political
// parties, the player in party 0, and a hub made last, so that its constructor finds the page
// types and the parties in place. Tests then press buttons through Press or call a page directly,
// and read the result back from player_, galaxy_ or the page's own queries.
class DomesticTest : public events_test::EventWindowTest {
protected:
    void SetUp() override {
        EventWindowTest::SetUp();
        // This has to come before the hub is made: the hub builds page rows just for the types
        // provided by then, and the page queries the tests use rely on those pages existing.
        InstallDomesticScreens();
        // Three parties: 0 and 1 oppose each other.
        const struct {
            const char* name;
            // The number is the id of another row of this table. Party 2 also names party 0 as its
            // opponent, but party 0 names party 1, so that relation runs one way.
            int32_t opposing;
            uint32_t red;
        } parties[] = {{"Unity", 1, 200}, {"Liberty", 0, 60}, {"Industry", 0, 90}};
        for (int32_t id = 0; id < 3; ++id) {
            auto* party =
                static_cast<classPoliticalPartyType*>(galaxy_->QueryTypes().AddPoliticalPartyType(parties[id].name));
            // The id is set by hand to the table's index, because opposingPartyId, SetParty and
            // SetSeats all refer to parties by this number.
            party->id = id;
            std::snprintf(party->displayName, sizeof party->displayName, "%s Party", parties[id].name);
            party->opposingPartyId = parties[id].opposing;
            party->red = parties[id].red;
        }
        // The parties must exist before the player joins one. ApplyParty follows SetParty so that
        // the player has taken on party 0 before the hub is built over it.
        player_->SetParty(0);
        player_->ApplyParty();
        hub_ = std::make_unique<DomesticPolicyScreen>(&root_, nullptr, nullptr, 0);
    }
    void TearDown() override {
        // The hub is a child of root_ and shows the base fixture's galaxy, so it goes before the
        // base takes its own state down. Resetting it twice does no harm: the logo test has
        // already emptied the pointer when it gets here.
        hub_.reset();
        EventWindowTest::TearDown();
    }
    // Hands the screen the message that an activated control with this key would send, so the
    // button's real handler runs without any mouse input or hit testing.
    void Press(FieldScreen* screen, uint16_t key) { screen->HandleMessage(Activated(key), 0, 0); }
    // Puts a planet and a colony of the player (owner 0) into the same slot number, which is how
    // the colony finds its planet. Both are handed to the galaxy as raw pointers and not deleted
    // here. The colony is returned so that a test can set its build list and project. Within a
    // test each colony needs a slot of its own.
    classColony* AddColony(int32_t slot, uint32_t population, int32_t quality) {
        auto* planet = new classPlanet();
        planet->SetIndex(slot);
        planet->SetQuality(quality);
        galaxy_->SetPlanet(slot, planet);
        auto* colony = new classColony();
        colony->SetIndex(slot);
        colony->SetOwner(0);
        colony->SetPlanet(slot);
        colony->SetPopulation(population);
        // A fixed approval keeps the colonies alike, so that tests differ just in population,
        // quality and project.
        colony->SetApproval(60);
        galaxy_->SetColony(slot, colony);
        return colony;
    }
    // Returns the id the galaxy's type list gave the improvement; colony projects and governors'
    // build orders hold this id. The kind decides whether the governors page offers it: ordinary
    // improvements are offered, wonders are not.
    int32_t AddImprovement(const char* name, int32_t kind) {
        auto* type = static_cast<classImprovementType*>(galaxy_->QueryTypes().AddImprovementType(name));
        std::snprintf(type->name, sizeof type->name, "%s", name);
        type->kind = kind;
        type->cost = 100;
        type->techRequirement = 0; // always known
        return type->QueryID();
    }
    std::unique_ptr<DomesticPolicyScreen> hub_;
};

// Whole-number shares have to add up to 100 even when the exact ones are fractions. Settings 50,
// 50, 50 are 33.3 each and come out as 34, 33, 33; settings 1, 1, 6 are 12.5, 12.5 and 75 and come
// out as 12, 13, 75. Equal settings may therefore differ by one.
TEST(DomesticShares, EverySliderSettingNormalisesToExactlyOneHundred) {
    const struct {
        int32_t m, s, r;
        int32_t expected[3];
    } cases[] = {{50, 50, 50, {34, 33, 33}},
                 {1, 1, 6, {12, 13, 75}},
                 {1, 0, 0, {100, 0, 0}},
                 {0, 0, 7, {0, 0, 100}},
                 {100, 100, 0, {50, 50, 0}}};
    for (const auto& c : cases) {
        int32_t out[3] = {};
        ASSERT_TRUE(DomesticEconomicsScreen::NormaliseShares(c.m, c.s, c.r, out));
        EXPECT_EQ(std::vector<int32_t>(out, out + 3), std::vector<int32_t>(c.expected, c.expected + 3))
            << c.m << " " << c.s << " " << c.r;
    }
    // The array starts at -1, a value no valid share has, so the check below shows that a refused
    // call leaves the output untouched.
    int32_t out[3] = {-1, -1, -1};
    EXPECT_FALSE(DomesticEconomicsScreen::NormaliseShares(0, 0, 0, out)) << "nothing to share";
    EXPECT_EQ(out[0], -1);
    for (int32_t m = 0; m <= 100; m += 3)
        for (int32_t s = 0; s <= 100; s += 7)
            for (int32_t r = 0; r <= 100; r += 11) {
                // The loops begin at 0, 0, 0, the setting refused above, which has no shares to
                // add up.
                if (!DomesticEconomicsScreen::NormaliseShares(m, s, r, out))
                    continue;
                ASSERT_EQ(out[0] + out[1] + out[2], 100) << m << " " << s << " " << r;
                for (int32_t share : out)
                    ASSERT_TRUE(share >= 0 && share <= 100);
            }
}

// The first button pressed leads away from economics and the last one back to it, so each press
// has to change the page. The trade and graphs buttons are not pressed: their state depends on
// what the player knows and how long the game has run.
TEST_F(DomesticTest, TheHubOpensOnEconomicsAndItsButtonsSwitchPages) {
    EXPECT_EQ(hub_->QuerySubScreen(), D::kEconomics);
    // Keys are how messages and lookups reach a row, so two rows with one key would make one of
    // them unreachable. The check returns the number of clashes, 0 for the hub's own table.
    EXPECT_EQ(FieldScreen::CheckUniqueKeys(hub_->QueryTable().data(), "hub"), 0);
    const struct {
        uint16_t button;
        uint32_t page;
    } cases[] = {{D::kKeyStats, D::kStats},
                 {D::kKeyGovernor, D::kGovernors},
                 {D::kKeyGovernment, D::kGovernment},
                 {D::kKeyEconomic, D::kEconomics}};
    for (const auto& c : cases) {
        Press(hub_.get(), c.button);
        EXPECT_EQ(hub_->QuerySubScreen(), c.page);
    }
    // A table whose key names two rows is reported.
    const MWinFieldDef twice[] = {FieldRow(kFieldLabel, "A", 45), FieldRow(kFieldButton, "B", 45),
                                  FieldRow(kFieldEnd, "", 0)};
    // Key 45 stands on two rows, which counts as one clash; the end row closes the table.
    EXPECT_EQ(FieldScreen::CheckUniqueKeys(twice, "test"), 1);
}

TEST_F(DomesticTest, TheSeatPictureSumsToOneHundredAndRefusesBadShares) {
    classSenate* senate = player_->QuerySenate();
    ASSERT_NE(senate, nullptr);
    // Slots with a party start at 0 seats and slots without one at -1, the mark for a missing
    // party. The three parties then get 60 + 25 + 15 = 100 seats, so a -1 that slipped into the
    // picture would spoil the sum.
    for (int32_t party = 0; party < kSenatePartySlots; ++party)
        senate->SetSeats(party, galaxy_->FindPoliticalParty(party) ? 0 : -1);
    senate->SetSeats(0, 60);
    senate->SetSeats(1, 25);
    senate->SetSeats(2, 15);
    // The seats were written straight into the senate, so the hub has to be told to carry them
    // over to the overlay.
    hub_->UpdateSenateTexts();
    GalacticSenateOverlay* overlay = hub_->QueryOverlay();
    ASSERT_NE(overlay, nullptr);
    int32_t sum = 0;
    for (int32_t party = 0; party < GalacticSenateOverlay::kParties; ++party) {
        EXPECT_GE(overlay->QueryPartyShare(party), 0) << "a missing party's -1 seats count as none";
        sum += overlay->QueryPartyShare(party);
    }
    EXPECT_EQ(sum, 100);
    // A share above 100 and the party numbers 50 and -1 are refused, so party 0 keeps its 60.
    overlay->SetPartyShare(0, 101);
    overlay->SetPartyShare(50, 10);
    overlay->SetPartyShare(-1, 10);
    EXPECT_EQ(overlay->QueryPartyShare(0), 60);
    // A negative share is treated differently from one that is too large: it is stored as none,
    // and party 1 drops from 25 to 0 instead of keeping its old share.
    overlay->SetPartyShare(1, -1);
    EXPECT_EQ(overlay->QueryPartyShare(1), 0);

    // 100 seats of one party fill both areas of a 60-pixel width, five rows each.
    int16_t shares[GalacticSenateOverlay::kParties] = {};
    shares[3] = 100;
    // Stands in for the galaxy's party lookup: it gives a colour through the pointer and says that
    // just party 3 exists, so every piece laid out belongs to that party.
    auto exists = [](int32_t party, uint32_t* colour) {
        *colour = 0x123456;
        return party == 3 ? 1 : 0;
    };
    // Ten full rows for 100 seats make ten seats to a row, or 6 pixels a seat at this width.
    const auto full = GalacticSenateOverlay::LayOutSeats(shares, 7, exists, 60);
    ASSERT_EQ(full.size(), 10u);
    // Areas count from 0 and each starts its rows at the top again, so the last piece lies in area
    // 1 at row index 4, the fifth row, and not at row index 9.
    EXPECT_EQ(full.back().area, 1);
    EXPECT_EQ(full.back().y1, 4 * GalacticSenateOverlay::kRowHeight);
    // A narrower area draws nothing beyond its tenth row.
    const auto narrow = GalacticSenateOverlay::LayOutSeats(shares, 7, exists, 40);
    // Ten rows of 40 pixels hold 400 pixels, less than the 600 filled above. The layout still
    // stops after ten pieces, and the last one ends exactly at the area's edge.
    ASSERT_EQ(narrow.size(), 10u);
    EXPECT_EQ(narrow.back().x2, 40);
}

// The senate stores the election as an absolute month, and the hub shows the difference from the
// galaxy's elapsed months. Differences from 0 to 499 are shown; an election already past (-1) and
// one 500 or more months away both read N/A.
TEST_F(DomesticTest, TheNextElectionShowsMonthsOnlyWithinFiveHundred) {
    const struct {
        int32_t ahead;
        const char* text;
    } cases[] = {{-1, "N/A"}, {0, "0 mts."}, {499, "499 mts."}, {500, "N/A"}};
    for (const auto& c : cases) {
        player_->SetNextElection(galaxy_->QueryElapsedMonths() + c.ahead);
        hub_->UpdateSenateTexts();
        EXPECT_STREQ(hub_->QueryText(D::kKeyElectionValue), c.text) << c.ahead;
    }
}

TEST_F(DomesticTest, TheTaxButtonsMoveTheRateWithinItsRangeAndTheIncomeFollows) {
    DomesticEconomicsScreen* economics = QueryDomesticEconomicsScreen();
    ASSERT_NE(economics, nullptr);
    AddColony(5, 100000, 16);
    player_->SetTaxRate(20);
    // The rate was set on the player behind the page's back. Refresh reads it into the page, so
    // that the presses below count from 20.
    economics->Refresh();
    const int32_t before = player_->QueryColonyIncome();
    // Each press moves the rate by one point: ten presses take it from 20 to 30.
    for (int i = 0; i < 10; ++i)
        Press(economics, DomesticEconomicsScreen::kKeyTaxRight);
    EXPECT_EQ(player_->QueryTaxRate(), 30);
    // The colony's tax by hand: people^0.325 at the rate, doubled by the base economy and divided
    // back to a hundredth, plus 2 for a planet of quality 16.
    auto byHand = [](double rate) { return int32_t(std::pow(100000.0, 0.325) * rate / 100.0 * 2.0 + 2.0); };
    // 100000^0.325 is about 42.17. At 20 percent that gives 42.17 * 0.2 * 2 + 2 = 18.87, cut to
    // 18; at 30 percent it gives 27.30, cut to 27. The cast drops the fraction and does not round.
    EXPECT_EQ(before, byHand(20));
    EXPECT_EQ(player_->QueryColonyIncome(), byHand(30));
    EXPECT_EQ(std::string(economics->QueryText(DomesticEconomicsScreen::kKeyTaxText)), "30%");

    // At either end of the range a further press must leave the rate where it is, neither passing
    // 100 or 0 nor wrapping round.
    player_->SetTaxRate(100);
    economics->Refresh();
    Press(economics, DomesticEconomicsScreen::kKeyTaxRight);
    EXPECT_EQ(player_->QueryTaxRate(), 100);
    player_->SetTaxRate(0);
    economics->Refresh();
    Press(economics, DomesticEconomicsScreen::kKeyTaxLeft);
    EXPECT_EQ(player_->QueryTaxRate(), 0);
}

TEST_F(DomesticTest, SliderMovesWriteSharesThatSumToOneHundred) {
    DomesticEconomicsScreen* economics = QueryDomesticEconomicsScreen();
    ASSERT_NE(economics, nullptr);
    // Raw slider positions run against the shares: a higher position means a smaller share, and
    // 100 means none. With all three at 50 the split is even and the odd point goes to the
    // military.
    economics->SetRawPositions(50, 50, 50);
    economics->Recalculate();
    // The player's distribution has its own order: index 1 is the military, 0 is social and 2 is
    // research.
    EXPECT_EQ(player_->QueryDistribution(1), 34);
    EXPECT_EQ(player_->QueryDistribution(0), 33);
    EXPECT_EQ(player_->QueryDistribution(2), 33);
    // Each RateDown press raises the raw position, which lowers that share; the sum stays 100.
    for (int i = 0; i < 30; ++i) {
        // Two sliders move in each round, and the sum is checked after every round, so a rounding
        // slip at any step on the way is caught and not just one at the end.
        Press(economics, DomesticEconomicsScreen::kKeyMilitaryDown);
        Press(economics, DomesticEconomicsScreen::kKeyResearchUp);
        ASSERT_EQ(player_->QueryDistribution(0) + player_->QueryDistribution(1) + player_->QueryDistribution(2), 100);
    }
    EXPECT_LT(player_->QueryDistribution(1), 34);
    // All three at the bottom write nothing.
    economics->SetRawPositions(100, 100, 100);
    // With no share left to divide, normalising is refused and Recalculate has nothing to write.
    // The player must keep the distribution from before, not get three zeros.
    const int32_t military = player_->QueryDistribution(1);
    economics->Recalculate();
    EXPECT_EQ(player_->QueryDistribution(1), military);
}

TEST_F(DomesticTest, AStepUpChangesTheGovernmentAndAStepBackGoesToTheSenate) {
    DomesticGovernmentScreen* government = QueryDomesticGovernmentScreen();
    ASSERT_NE(government, nullptr);
    // The second number picks the wording: up to 32 is the evil text, 33 to 66 the plain one, and
    // 67 and above the good one. The four calls sit on both sides of each border.
    EXPECT_EQ(DomesticGovernmentScreen::DescriptionKey(1, 32), "Gov1Evil");
    EXPECT_EQ(DomesticGovernmentScreen::DescriptionKey(1, 33), "Gov1");
    EXPECT_EQ(DomesticGovernmentScreen::DescriptionKey(1, 66), "Gov1");
    EXPECT_EQ(DomesticGovernmentScreen::DescriptionKey(1, 67), "Gov1Good");
    // Only Imperial is offered without the technologies; a hidden kind cannot be selected.
    government->Refresh();
    // Selecting a kind that is not offered is ignored, so the selection stays on kind 0, Imperial.
    government->Select(2);
    EXPECT_EQ(government->QuerySelected(), 0);

    // The United Planets' government law offers its kind and forbids changes.
    UPResolution* law = galaxy_->QueryLaw(DomesticGovernmentScreen::kGovernmentLaw);
    // The law needs both fields: inForce switches it on and parameter names the government kind it
    // is about. Refresh comes after them, so that the page offers kind 2 before it is selected.
    law->inForce = 1;
    law->parameter = 2;
    government->Refresh();
    government->Select(2);
    EXPECT_EQ(government->QuerySelected(), 2);
    Press(government, DomesticGovernmentScreen::kKeyChange);
    EXPECT_EQ(player_->QueryGovernment(), 0) << "the law forbids the change";
    // Just the force is lifted; the parameter stays at 2 and the page is not refreshed. Kind 2
    // must still be selectable, and now the change goes through.
    law->inForce = 0;
    government->Select(2);
    Press(government, DomesticGovernmentScreen::kKeyChange);
    EXPECT_EQ(player_->QueryGovernment(), 2) << "a step up is immediate";
    EXPECT_EQ(player_->QueryNextElection(), galaxy_->QueryElapsedMonths() + 1) << "the first election is set";

    // Back to Imperial: the senate, all of it the player's own party, agrees.
    law->inForce = 0;
    law->parameter = 0;
    government->Refresh();
    government->Select(0);
    Press(government, DomesticGovernmentScreen::kKeyChange);
    EXPECT_EQ(player_->QueryGovernment(), 0);

    // A senate held by the opposing party refuses a step back.
    player_->ChangeGovernment(2);
    classSenate* senate = player_->QuerySenate();
    // The player is in party 0, whose opponent is party 1, so party 1 gets all 100 seats and every
    // other slot gets 0.
    const int32_t opposing = galaxy_->FindPoliticalParty(player_->QueryParty())->QueryOpposingParty();
    for (int32_t party = 0; party < kSenatePartySlots; ++party)
        senate->SetSeats(party, party == opposing ? 100 : 0);
    // The majority is worked out from the seats and has to be brought up to date after they are
    // rewritten, before the vote is held.
    senate->UpdateMajorityParty();
    const SenateVoteResult vote = RunGovernmentVote(player_, 1);
    EXPECT_EQ(vote.passed, 0);
    EXPECT_LT(vote.yes, 10);
    EXPECT_EQ(player_->QueryGovernment(), 2);
    // The report shown to the player must quote the same number of yes votes that the result
    // carries.
    EXPECT_NE(vote.report.find(std::to_string(vote.yes)), std::string::npos);
}

// Follows governor 1's build order through its life: adding entries, applying them to the
// colonies, swapping, removing, and leaving the page. Three colonies on that order cover the cases
// that apply tells apart: no project, a wonder in progress and an ordinary project in progress.
// Each block builds on the order the last one left.
TEST_F(DomesticTest, GovernorEditsReachTheColoniesAndSurviveAReshow) {
    DomesticGovernorsScreen* governors = QueryDomesticGovernorsScreen();
    ASSERT_NE(governors, nullptr);
    const std::vector<int32_t> normal = {AddImprovement("Farms", kImprovementNormal),
                                         AddImprovement("Mines", kImprovementNormal)};
    const int32_t wonderId = AddImprovement("Beacon", kImprovementWonder);
    // The lists are reset once the improvements exist, so every governor's order starts with all
    // its entries free.
    galaxy_->ResetImprovementLists();
    classColony* idle = AddColony(7, 1000, 16);
    // Ties the colony to governor 1's order; the other two colonies get the same number.
    idle->SetBuildList(1);
    // A project of -1 means that the colony is building nothing.
    idle->SetSocialProject(-1);
    classColony* wonder = AddColony(8, 1000, 16);
    wonder->SetBuildList(1);
    wonder->SetSocialProject(wonderId);
    classColony* busy = AddColony(9, 1000, 16);
    busy->SetBuildList(1);
    busy->SetSocialProject(normal[1]);
    governors->Show();
    governors->SelectGovernor(1);
    ASSERT_EQ(governors->QueryUpperCount(), int32_t(normal.size())) << "the ordinary improvements only";
    // A first click selects, a second adds the row's improvement to the order.
    governors->ClickUpperRow(0);
    governors->ClickUpperRow(0);
    EXPECT_EQ(galaxy_->QueryImprovementListEntry(1, 0), normal[0]);
    EXPECT_EQ(governors->QueryChanged(1), 1);
    EXPECT_EQ(governors->QueryUpperCount(), int32_t(normal.size()) - 1) << "an entry of the order is no longer offered";
    // Showing the page again applies the edits before clearing the marks.
    QueryGameOptions().govOverridesProject = 1;
    governors->Show();
    EXPECT_EQ(governors->QueryChanged(1), 0);
    EXPECT_EQ(idle->QuerySocialProject(), normal[0]) << "a colony without a project takes the first entry";
    EXPECT_EQ(wonder->QuerySocialProject(), wonderId) << "a wonder is never replaced";
    EXPECT_EQ(busy->QuerySocialProject(), normal[0]) << "with the option on, an ordinary project gives way";

    // The priority buttons swap and mark; removing alone does not mark the governor.
    governors->ClickUpperRow(0);
    governors->ClickUpperRow(0);
    ASSERT_EQ(galaxy_->QueryImprovementListEntry(1, 1), normal[1]);
    governors->ClickLowerRow(1);
    // Moves the selected entry one place towards the front, so the order changes from Farms, Mines
    // to Mines, Farms.
    governors->MovePriority(-1);
    EXPECT_EQ(galaxy_->QueryImprovementListEntry(1, 0), normal[1]);
    EXPECT_EQ(galaxy_->QueryImprovementListEntry(1, 1), normal[0]);
    EXPECT_EQ(governors->QueryChanged(1), 1);
    // Applying clears governor 1's mark from the swap. Without this the check after the removal
    // could not show that removing leaves the mark alone.
    governors->ApplyGovernors();
    governors->ClickLowerRow(0);
    // Taking Mines out of the first place closes the gap: Farms moves up to entry 0 and entry 1 is
    // free again.
    governors->ClickLowerRow(0);
    EXPECT_EQ(galaxy_->QueryImprovementListEntry(1, 0), normal[0]);
    EXPECT_EQ(galaxy_->QueryImprovementListEntry(1, 1), kFreeImprovementEntry);
    EXPECT_EQ(governors->QueryChanged(1), 0);
    // The option lives outside the fixture, so it is put back by hand and does not carry over into
    // what follows.
    QueryGameOptions().govOverridesProject = 0;

    // Leaving the page through the hub applies as well.
    hub_->SetSubScreen(D::kGovernors);
    governors->ClickUpperRow(0);
    governors->ClickUpperRow(0);
    // The project is cleared after the edit, so the one thing left that can fill it is the apply
    // on leaving the page. The colony then takes the first entry, Farms, and not Mines, which was
    // just added.
    idle->SetSocialProject(-1);
    hub_->SetSubScreen(D::kStats);
    EXPECT_EQ(idle->QuerySocialProject(), normal[0]);

    // In the military mode a second click on an upper row writes no entry but marks its governor,
    // so the next apply takes the governor's colonies in hand.
    governors->Show();
    governors->SelectGovernor(2);
    governors->SetMode(DomesticGovernorsScreen::kMilitary);
    ASSERT_EQ(governors->QueryChanged(2), 0);
    governors->ClickUpperRow(0);
    EXPECT_EQ(governors->QueryChanged(2), 0) << "a first click only selects";
    governors->ClickUpperRow(0);
    EXPECT_EQ(governors->QueryChanged(2), 1);
    EXPECT_EQ(galaxy_->QueryImprovementListEntry(2, 0), kFreeImprovementEntry);
}

TEST_F(DomesticTest, TheScrollStaysInsideTheBuildOrder) {
    DomesticGovernorsScreen* governors = QueryDomesticGovernorsScreen();
    ASSERT_NE(governors, nullptr);
    for (int i = 0; i < 400; ++i)
        governors->ScrollLower(1);
    // The last scroll position is the one that still fills every visible row, so it is the order's
    // length less the rows shown.
    EXPECT_EQ(governors->QueryLowerScroll(),
              DomesticGovernorsScreen::kOrderLength - DomesticGovernorsScreen::kLowerRows);
    for (int i = 0; i < 400; ++i)
        governors->ScrollUpper(1);
    EXPECT_EQ(governors->QueryUpperScroll(), 0) << "nothing on offer to scroll to";
    // With a full order, moving the last shown entry down stops at the order's end.
    AddImprovement("Farms", kImprovementNormal);
    // Every place of the order is filled, so no free entry can stop the move before the end does.
    for (int32_t i = 0; i < DomesticGovernorsScreen::kOrderLength; ++i)
        galaxy_->SetImprovementListEntry(1, i, 0);
    governors->SelectGovernor(1);
    governors->ClickLowerRow(DomesticGovernorsScreen::kLowerRows - 1);
    ASSERT_EQ(governors->QueryLowerSelection(), DomesticGovernorsScreen::kLowerRows - 1);
    for (int i = 0; i < 5; ++i)
        governors->MovePriority(1);
    // The scroll plus the selected row is the entry's place in the whole order. However the page
    // splits it between the two, it has to stop at the last place.
    EXPECT_EQ(governors->QueryLowerScroll() + governors->QueryLowerSelection(),
              DomesticGovernorsScreen::kOrderLength - 1);
}

// The tally rows go round: with 7 entries and a scroll of 5 the rows show 5, 6, 0, 1, 2. With
// fewer entries than rows nothing is shown twice; the spare rows get -1, as do all five when there
// are no entries.
TEST_F(DomesticTest, TheStatisticsTalliesRotateAndGuardTheirFigures) {
    const struct {
        int32_t entries, scroll;
        std::vector<int32_t> rows;
    } cases[] = {{7, 5, {5, 6, 0, 1, 2}}, {2, 0, {0, 1, -1, -1, -1}}, {0, 0, {-1, -1, -1, -1, -1}}};
    for (const auto& c : cases) {
        std::vector<int32_t> rows;
        for (int row = 1; row <= 5; ++row)
            rows.push_back(DomesticStatsScreen::TallyEntryOfRow(row, c.entries, c.scroll));
        EXPECT_EQ(rows, c.rows) << c.entries << " " << c.scroll;
    }
    // A total of zero or less has no meaningful share, so the text is N/A and nothing is divided
    // by it.
    EXPECT_EQ(DomesticStatsScreen::MaintenanceShare(50, 0), "N/A");
    EXPECT_EQ(DomesticStatsScreen::MaintenanceShare(50, -1), "N/A");
    // 50 of 1000 is 5 percent. Searching backwards from position 0 tests just the start of the
    // text, so the wording after the number is left open.
    EXPECT_EQ(DomesticStatsScreen::MaintenanceShare(50, 1000).rfind("5 ", 0), 0u);

    DomesticStatsScreen* stats = QueryDomesticStatsScreen();
    ASSERT_NE(stats, nullptr);
    galaxy_->SetDate(kFirstYear, 3);
    // A record may name a colony that does not exist; its tally row then shows dashes.
    player_->QueryRecords().happiestColony = 4321; // names no colony
    stats->Refresh();
    ASSERT_FALSE(stats->QueryTallies().empty());
    EXPECT_EQ(stats->QueryTallies()[1].value, "---");
    for (uint16_t key : {DomesticStatsScreen::kKeySocialFilter, DomesticStatsScreen::kKeyMilitaryFilter,
                         DomesticStatsScreen::kKeyTechFilter})
        stats->ToggleFilter(key);
    // The filters start switched on, so one toggle of each hides every tally, and the scroll
    // button goes with them.
    EXPECT_TRUE(stats->QueryTallies().empty());
    EXPECT_FALSE(stats->IsControlShown(DomesticStatsScreen::kKeyTallyUp));
    // An ability title its box wraps pushes its value down by one; a long one that fits does not.
    stats->AppendRow(DomesticStatsScreen::kSectionAbilities, "Population Growth", "+7%");
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    // Titles and values sit in two separate boxes and line up by their line breaks alone, so a
    // title that fits on one line must add as many breaks as its value does.
    EXPECT_EQ(lines(stats->QuerySectionValues(DomesticStatsScreen::kSectionAbilities)),
              lines(stats->QuerySectionTitles(DomesticStatsScreen::kSectionAbilities)));
    stats->AppendRow(DomesticStatsScreen::kSectionAbilities,
                     "An ability name far too long for one line of the box", "+5%");
    EXPECT_EQ(stats->QuerySectionValues(DomesticStatsScreen::kSectionAbilities).back(), '\n');
    EXPECT_NE(stats->QuerySectionValues(DomesticStatsScreen::kSectionAbilities).find("\n+5%"), std::string::npos);
}

} // namespace

namespace {

TEST_F(DomesticTest, TheStatisticsPageShowsEachFigureBesideItsLabel) {
    DomesticStatsScreen* stats = QueryDomesticStatsScreen();
    ASSERT_NE(stats, nullptr);
    // Long and short ability names: none of them may shift the figures below it.
    const struct {
        int32_t ability, value;
    } abilities[] = {{0, 5}, {5, 10}, {7, 20}, {8, 15}, {10, -5}};
    for (const auto& a : abilities) {
        player_->SetBaseAbility(a.ability, a.value);
        // Setting the base is not enough: the ability's current figure, which the page shows, is
        // worked out anew by this call.
        player_->RecalcAbility(a.ability);
    }
    hub_->SetSubScreen(D::kStats);
    using S = DomesticStatsScreen;
    const std::string& titles = stats->QuerySectionTitles(S::kSectionAbilities);
    const std::string& values = stats->QuerySectionValues(S::kSectionAbilities);
    // Compares the lines on which rows begin once each control has wrapped its text. This catches
    // a shift that counting the rows would miss, since a title that wraps pushes later titles down
    // while the values stay put.
    const std::vector<int> titleLines = box_lines_test::RowStartLines(stats->QueryControl(S::kKeyTitles), titles);
    const std::vector<int> valueLines = box_lines_test::RowStartLines(stats->QueryControl(S::kKeyValues), values);
    EXPECT_EQ(titleLines.size(), std::size(abilities)) << titles;
    EXPECT_EQ(titleLines, valueLines) << titles << "|" << values;
    // The page shows the section it built: a month later the boxes hold the new figures.
    player_->SetBaseAbility(5, 30);
    player_->RecalcAbility(5);
    stats->Refresh();
    EXPECT_NE(stats->QuerySectionValues(S::kSectionAbilities).find("+30%"), std::string::npos);
    // The titles do not change with the month, so the new values must still begin on the title
    // lines measured before.
    EXPECT_EQ(box_lines_test::RowStartLines(stats->QueryControl(S::kKeyValues),
                                            stats->QuerySectionValues(S::kSectionAbilities)),
              titleLines);
}

TEST_F(DomesticTest, TheShareIconsShowASmallMiddleOrLargeShare) {
    DomesticEconomicsScreen* economics = QueryDomesticEconomicsScreen();
    ASSERT_NE(economics, nullptr);
    using E = DomesticEconomicsScreen;
    const struct {
        uint32_t military, social, research;
    } cases[] = {{50, 50, 50}, {1, 0, 0}, {0, 100, 100}, {0, 0, 100}, {90, 10, 40}};
    for (const auto& c : cases) {
        economics->SetRawPositions(c.military, c.social, c.research);
        economics->Recalculate();
        // Arranged as military, social, research to match the order of the icon keys below, which
        // is not the order of the player's distribution.
        const int32_t shares[3] = {player_->QueryDistribution(1), player_->QueryDistribution(0),
                                   player_->QueryDistribution(2)};
        int at = 0;
        for (uint16_t key : {E::kKeyMilitaryIcon, E::kKeySocialIcon, E::kKeyResearchIcon}) {
            MWin* icon = economics->QueryControl(key);
            ASSERT_NE(icon, nullptr) << key;
            // Under 33 is the small picture, 33 to 65 the middle one, and 66 and above the large
            // one. Raw 50, 50, 50 gives 34, 33, 33 and three middle pictures; raw 0, 100, 100
            // gives 100, 0, 0, one large and two small.
            const uint16_t expected = shares[at] < 33 ? 0 : shares[at] < 66 ? 1 : 2;
            EXPECT_EQ(icon->QueryBackgroundSprite(), expected) << c.military << " " << key;
            // 0xFFFF marks a control without a background book, where the sprite number alone
            // would draw nothing.
            EXPECT_NE(icon->QueryBackgroundBook(), 0xFFFF) << "the data set has the icon books";
            ++at;
        }
    }
}

// The income column's boxes stack without covering each other, so the revenue title stays readable.
TEST_F(DomesticTest, TheIncomeColumnsBoxesDoNotOverlap) {
    DomesticEconomicsScreen* economics = QueryDomesticEconomicsScreen();
    ASSERT_NE(economics, nullptr);
    using E = DomesticEconomicsScreen;
    // Listed from top to bottom; each box is compared with the next one down. Touching edges are
    // allowed, so a box may start exactly where the one above it ends.
    const uint16_t column[] = {E::kKeyIncomeLabels, 11, E::kKeyApproval};
    for (size_t i = 0; i + 1 < std::size(column); ++i) {
        MWin* above = economics->QueryControl(column[i]);
        MWin* below = economics->QueryControl(column[i + 1]);
        ASSERT_NE(above, nullptr) << column[i];
        ASSERT_NE(below, nullptr) << column[i + 1];
        EXPECT_LE(above->QueryY() + above->QueryHeight(), below->QueryY()) << column[i] << " over " << column[i + 1];
    }
    MWin* revenue = economics->QueryControl(E::kKeyRevenue);
    MWin* net = economics->QueryControl(E::kKeyNetValue);
    ASSERT_NE(revenue, nullptr);
    ASSERT_NE(net, nullptr);
    EXPECT_LE(revenue->QueryY() + revenue->QueryHeight(), net->QueryY());
}

TEST_F(DomesticTest, TheGovernorsPageShowsItsPictureForEachMode) {
    DomesticGovernorsScreen* governors = QueryDomesticGovernorsScreen();
    ASSERT_NE(governors, nullptr);
    governors->SetMode(DomesticGovernorsScreen::kSocial);
    EXPECT_EQ(governors->QueryPicture(), DomesticGovernorsScreen::kGovernorPicture);
    governors->SetMode(DomesticGovernorsScreen::kMilitary);
    EXPECT_EQ(governors->QueryPicture(), DomesticGovernorsScreen::kSwapPicture);
    // Changing the picture must not hide its control.
    EXPECT_TRUE(governors->IsControlShown(DomesticGovernorsScreen::kKeyPicture));
}

TEST_F(DomesticTest, OneScrollBarMovesTheSectionsTitlesAndValuesTogether) {
    DomesticStatsScreen* stats = QueryDomesticStatsScreen();
    ASSERT_NE(stats, nullptr);
    auto* bar = dynamic_cast<MWinScrollBar*>(stats->QueryControl(DomesticStatsScreen::kKeyScrollBar));
    ASSERT_NE(bar, nullptr);
    for (uint16_t key : {DomesticStatsScreen::kKeyTitles, DomesticStatsScreen::kKeyValues}) {
        auto* box = dynamic_cast<FTDisplayWindow*>(stats->QueryControl(key));
        ASSERT_NE(box, nullptr);
        // Both boxes have to hold the very same bar; two bars, even at equal positions, could let
        // titles and values drift apart.
        EXPECT_EQ(box->QueryScrollBar(), bar) << key;
    }
    // A section longer than the boxes gives the bar a range; another section starts at the top.
    for (int i = 0; i < 60; ++i)
        stats->AppendRow(DomesticStatsScreen::kSectionMilitary, "Row", std::to_string(i));
    // The section is selected after its sixty rows are added, so the boxes hold all of them when
    // the range is read.
    stats->SelectSection(DomesticStatsScreen::kSectionMilitary);
    EXPECT_GT(bar->QuerySlider()->QueryRange(), 0);
    bar->SetPosition(10);
    // A position kept from the long section could lie beyond the end of a shorter one, so a change
    // of section goes back to the top.
    stats->SelectSection(DomesticStatsScreen::kSectionEconomic);
    EXPECT_EQ(bar->QueryPosition(), 0);
}

TEST_F(DomesticTest, ThePartyListScrollsAndTheSeatRowsFollowIt) {
    // Nine parties: two more than the rows.
    for (int32_t id = 3; id < 9; ++id) {
        std::string name = "Party";
        name += std::to_string(id);
        auto* party = static_cast<classPoliticalPartyType*>(galaxy_->QueryTypes().AddPoliticalPartyType(name.c_str()));
        party->id = id;
        std::snprintf(party->displayName, sizeof party->displayName, "Party %d", id);
    }
    classSenate* senate = player_->QuerySenate();
    for (int32_t id = 0; id < 9; ++id)
        senate->SetSeats(id, id + 1);
    // The hub was built when there were just three parties; showing it again has to rebuild the
    // list with all nine.
    hub_->Show();
    EFListBox* list = hub_->QueryPartyList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->QueryEntryCount(), 9);
    EXPECT_EQ(list->QueryVisibleRows(), D::kPartyRows);
    // Reads the seat value beside a row of the list. A row without text gives "?", which makes the
    // comparison fail instead of building a string from null.
    const auto seats = [&](int row) {
        const char* text = hub_->QueryText(static_cast<uint16_t>(D::kKeyFirstParty + row));
        return std::string(text ? text : "?");
    };
    EXPECT_EQ(seats(0), "  1");
    hub_->ScrollParties(1);
    EXPECT_EQ(hub_->QueryPartyScroll(), 1);
    EXPECT_EQ(seats(0), "  2");
    // Row 6 with a scroll of 1 is party 7, which has 8 seats.
    EXPECT_EQ(seats(6), "  8");
    // The end of the list stops the scroll, and so does the top.
    for (int i = 0; i < 5; ++i)
        hub_->ScrollParties(1);
    // Nine parties less seven rows leave 2 as the last scroll position.
    EXPECT_EQ(hub_->QueryPartyScroll(), 2);
    for (int i = 0; i < 5; ++i)
        hub_->ScrollParties(-1);
    EXPECT_EQ(hub_->QueryPartyScroll(), 0);
}

TEST_F(DomesticTest, TheHubsLogoPlaysThePlayersSign) {
    ASSERT_NE(dynamic_cast<ModelMWin*>(hub_->QueryControl(D::kKeyLogo)), nullptr);
    // Without the model the place stays empty; a later showing finds it.
    Model2DManager models(nullptr);
    Model2DManager* previous = ModelMWinQueryModelManager();
    // Puts an empty manager in place, so the logo's model cannot be found however the base fixture
    // was set up.
    ModelMWinSetModelManager(&models);
    hub_->Show();
    EXPECT_FALSE(hub_->IsControlShown(D::kKeyLogo));
    auto* model = new Model2D("Logo00");
    model->AddAnimation("Default", "Logos");
    models.AddModels(model);
    hub_->Show();
    EXPECT_TRUE(hub_->IsControlShown(D::kKeyLogo));
    // The hub's logo draws on the local manager, which is destroyed when this test's body ends,
    // before TearDown runs. So the hub goes first, and then the earlier manager is put back.
    hub_.reset();
    ModelMWinSetModelManager(previous);
}

} // namespace
