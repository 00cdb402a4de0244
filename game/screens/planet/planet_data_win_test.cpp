/*
 * Drives the planet screen and its details window through the messages that a press or a chosen
 * row sends, then checks the colony, the civilization and the galaxy as well as the texts shown.
 * The fixture makes both windows over a new game and loads the home colony into the first; tests
 * of the details window load it there themselves. Rules objects are often changed directly, and
 * then the list has to be refilled or the colony loaded again before the window's side is checked.
 * Tests that register window types or install hooks take them back at their end, since those
 * registrations outlive the fixture.
 */
#include "game/screens/planet/planet_data_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "game/ai/game_model_links.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/arrival_hooks.h"
#include "game/map/star.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/generic_dialog.h"
#include "game/screens/events/invasion_screen.h"
#include "game/screens/events/news_screen.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/planet/new_game_test_fixture.h"
#include "game/screens/planet/planet_details_win.h"
#include "game/screens/planet/planet_screens.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

// The two planet windows on the data set's layouts, over a generated galaxy of a new game.
class PlanetScreensTest : public new_game_test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would run with home_ or the galaxy not set.
        if (HasFatalFailure())
            return;
        screen_ = std::make_unique<CPlanetDataWin>(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager());
        details_ = std::make_unique<CPlanetDetailsWin>(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager());
        root_.Show();
        // The qualified call runs the base class's Show, whatever the planet screen's own class
        // may do under that name.
        screen_->MWin::Show();
        screen_->SetColony(home_, home_->QueryPlanet());
    }
    // The windows go before the base fixture is torn down, so their destructors still find what it
    // set up.
    void TearDown() override {
        details_.reset();
        screen_.reset();
        NewGameTest::TearDown();
    }

    // The improvement type of the rules with that kind (0 ordinary), the first one found.
    const classImprovementType* ImprovementOfKind(int32_t kind) {
        // An id without a type gives null and is passed over, so the ids may have gaps.
        for (int32_t i = 0; i < galaxy_->QueryTypes().QueryImprovementCount(); ++i)
            if (const classImprovementType* type = galaxy_->QueryImprovement(i); type && type->kind == kind)
                return type;
        // Null when the rules hold no improvement of that kind; the callers assert on it before
        // they use the result.
        return nullptr;
    }
    // A list that does not exist counts as not listing the key, so a test that needs the list
    // itself asserts on it separately.
    bool Lists(EFListBox* list, uint32_t key) { return list && list->FindEntry(key) != nullptr; }
    void Choose(uint16_t listKey, uint32_t rowKey) {
        EFListBox* list = screen_->QueryList(listKey);
        ASSERT_NE(list, nullptr);
        // The row has to be selected first, because the message below is built from the id of the
        // selected entry.
        ASSERT_EQ(list->SelectEntryByKey(rowKey), 1) << rowKey;
        // What a game list tells its window: the chosen row's id, with the row's key.
        screen_->HandleMessage(MakeMessage(kEventListRowChosen, list->QuerySelectedEntry()->QueryID()), rowKey, 0);
    }
    // The field key stands in the message where a real click would carry the id of the control.
    void Press(uint16_t key) { screen_->HandleMessage(MakeMessage(kEventActivated, key), 0, 0); }
    // A military project of that many points, nothing paid yet.
    void MilitaryProjectOf(int32_t cost) {
        // The first design lends its name alone; the cost comes from the test, so that the lease
        // sums start from a round number.
        const classShipType* ship = galaxy_->QueryFirstShipType();
        home_->SetMilitaryProject(ship->QueryName(), cost, 0);
        // With no progress the missing points equal the whole cost, which is the amount a lease is
        // worked out from.
        home_->SetMilitaryProgress(0);
        screen_->SetProjectKind(CPlanetDataWin::kMilitary);
        // The project was changed behind the window's back, so the colony is set again to make the
        // window read it.
        screen_->SetColony(home_, home_->QueryPlanet());
    }

    // Both windows belong to the fixture although root_ is their parent, which is why TearDown
    // resets them by hand.
    std::unique_ptr<CPlanetDataWin> screen_;
    std::unique_ptr<CPlanetDetailsWin> details_;
};

TEST_F(PlanetScreensTest, ChoosingASocialProjectOnTheHomeColonyBuildsItAfterItsMonths) {
    EXPECT_GT(screen_->QueryWidth(), 300);
    EXPECT_STRNE(screen_->QueryText(CPlanetDataWin::kKeyName), "");
    const classImprovementType* type = ImprovementOfKind(kImprovementNormal);
    ASSERT_NE(type, nullptr);
    // Something the player can build now: the first listed row that is not the nothing row.
    EFListBox* list = screen_->QueryList(CPlanetDataWin::kKeySocialList);
    ASSERT_NE(list, nullptr);
    // One row is the nothing row, so two are needed for there to be a project to choose.
    ASSERT_GE(list->QueryEntryCount(), 2);
    // 0xFFFFFFFF is -1 seen as an unsigned key, the same -1 that QuerySocialProject gives when no
    // project is set.
    EXPECT_EQ(list->QueryEntry(0)->QueryKey(), 0xFFFFFFFFu) << "the nothing row heads the list";
    const int32_t id = static_cast<int32_t>(list->QueryEntry(1)->QueryKey());
    Choose(CPlanetDataWin::kKeySocialList, static_cast<uint32_t>(id));
    ASSERT_EQ(home_->QuerySocialProject(), id);
    EXPECT_EQ(screen_->QueryProjectKind(), CPlanetDataWin::kSocial);
    EXPECT_STREQ(screen_->QueryText(CPlanetDataWin::kKeySocialName), galaxy_->QueryImprovement(id)->QueryName());
    EXPECT_STREQ(screen_->QueryText(CPlanetDataWin::kKeySocialStatus), "Building");
    const int32_t months = home_->QuerySocialTurnsLeft();
    // The bounds make sure the project moves forward at all and keep the month loop below short.
    ASSERT_GT(months, 0);
    ASSERT_LT(months, 200);
    // One month more than the estimate is allowed. The loop stops as soon as the progress reads
    // -1, the mark of a finished improvement, so the colony does not run on into later months.
    for (int32_t m = 0; m < months + 1 && home_->QueryImprovementProgress(id) != -1; ++m)
        home_->UpdateMonth();
    EXPECT_EQ(home_->QueryImprovementProgress(id), -1) << "built after " << months << " months";
    // Built here: it leaves the list; the nothing row clears the project.
    screen_->FillSocialList(0);
    EXPECT_FALSE(Lists(list, static_cast<uint32_t>(id)));
    // The project is put back directly, so that choosing the nothing row has something to clear.
    home_->SetSocialProject(id);
    Choose(CPlanetDataWin::kKeySocialList, 0xFFFFFFFFu);
    EXPECT_EQ(home_->QuerySocialProject(), -1);
}

TEST_F(PlanetScreensTest, TheMilitaryListLeavesOutDecorationsAndUnknownDesigns) {
    EFListBox* list = screen_->QueryList(CPlanetDataWin::kKeyMilitaryList);
    ASSERT_NE(list, nullptr);
    // Each design is checked in both directions: a known one that is no decoration must be listed,
    // and all others must be missing.
    for (const classShipType* ship = galaxy_->QueryFirstShipType(); ship; ship = ship->QueryNext()) {
        const bool decoration = std::strcmp(ship->QueryName(), "Decoration") == 0;
        EXPECT_EQ(Lists(list, static_cast<uint32_t>(ship->QueryID())),
                  !decoration && player_->HasTech(ship->QueryTechRequirement()) != 0)
            << ship->QueryName();
    }
}

TEST_F(PlanetScreensTest, ProgressIsAPercentWithinItsBoundsWhateverTheCounterHolds) {
    // The cases cover a cost of 0, which must not be divided by, and 150 of 100, which stops at
    // 100. A counter of -1 means built and reads as 100. The last one has 2000000000 * 100, far
    // above the 2147483647 a signed 32-bit product can hold, and must still give 100.
    const struct {
        int32_t progress, cost, percent;
    } cases[] = {{0, 0, 0},      {50, 0, 0},  {50, 100, 50},       {150, 100, 100},
                 {-1, 100, 100}, {0, 100, 0}, {2000000000, 3, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(CPlanetDataWin::ProgressPercent(c.progress, c.cost), c.percent) << c.progress << "/" << c.cost;
}

TEST_F(PlanetScreensTest, EachLendersOfferFollowsItsTermsAndTheChosenOneIsTaken) {
    // The offers read the game's advantage level, never the computer players' difficulty.
    galaxy_->SetAdvantageLevel(0);
    // A difficulty well away from the advantage level of 0 makes the expected texts fail if the
    // offers ever read the wrong one of the two.
    galaxy_->SetDifficulty(80);
    player_->SetTreasury(5000);
    MilitaryProjectOf(100);
    Press(CPlanetDataWin::kKeyPurchase);
    ASSERT_EQ(screen_->QueryViewMode(), CPlanetDataWin::kLeaseView);
    // Nothing is paid yet, so the base of the lease is the full cost: 100 - 0 = 100.
    EXPECT_EQ(screen_->QueryLeaseBase(), 100);
    // 100 points missing price at 158 (100 ^ 1.1): a lender's first payment, monthly payment, months.
    const char* expected[CPlanetDataWin::kLenders] = {"1580 bc + 0 bc for 0 months", "1264 bc + 33 bc for 67 months",
                                                      "416 bc + 14 bc for 117 months", "258 bc + 7 bc for 289 months"};
    // The price and name keys run on from the first lender's key, so lender i sits at the key plus
    // i. The first lender takes 10 * 158 = 1580 at once and the second 8 * 158 = 1264, with the
    // rest in monthly payments.
    for (int i = 0; i < CPlanetDataWin::kLenders; ++i) {
        EXPECT_STREQ(screen_->QueryText(uint16_t(CPlanetDataWin::kKeyLenderPrice + i)), expected[i]) << i;
        EXPECT_STREQ(screen_->QueryText(uint16_t(CPlanetDataWin::kKeyLenderName + i)), CPlanetDataWin::LenderName(i));
    }
    // Option keys count from 0 and options from 1, so the key plus 1 selects option 2, the second
    // lender.
    Press(CPlanetDataWin::kKeyLeaseOption + 1);
    EXPECT_EQ(screen_->QueryLeaseOption(), 2);
    Press(CPlanetDataWin::kKeyLeaseAccept);
    // Accepting fills the project up to its cost in one go, while the treasury loses just the
    // first payment: 5000 - 1264 = 3736. The 33 bc for 67 months stay behind as a lease record.
    EXPECT_EQ(home_->QueryMilitaryProgress(), home_->QueryMilitaryProjectCost());
    EXPECT_EQ(player_->QueryTreasury(), 5000 - 1264);
    const LeaseRecord* lease = player_->QueryFirstLease();
    ASSERT_NE(lease, nullptr);
    EXPECT_EQ(lease->amount, 33);
    EXPECT_EQ(lease->months, 67);
    EXPECT_EQ(screen_->QueryViewMode(), CPlanetDataWin::kProjectView);
    EXPECT_STREQ(screen_->QueryText(CPlanetDataWin::kKeyMilitaryStatus), "Finished");
    // With the project finished there are no missing points left, so a further purchase is
    // refused.
    EXPECT_EQ(screen_->QueryPurchaseAllowed(), 0);
    // Advantage level 99 adds sqrt(100) - sqrt(1) = 9 months to the third lender's term.
    galaxy_->SetAdvantageLevel(99);
    LeaseRecord offer{};
    // The lender is given here as an index from 0, so 2 is the third one, whose 117 months become
    // 117 + 9 = 126. A result of 0 means that an offer was made.
    ASSERT_EQ(player_->CalcLeaseOffer(100, 2, &offer), 0);
    EXPECT_EQ(offer.months, 126);
}

TEST_F(PlanetScreensTest, AnOfferTheTreasuryCannotPayOrNoLenderIsRefused) {
    galaxy_->SetAdvantageLevel(0);
    MilitaryProjectOf(100);
    // One case fails for lack of money, 1000 against a first payment of 1580. The other has money
    // enough but an option key beyond the four lenders.
    const struct {
        int32_t treasury;
        uint16_t optionKey;
    } cases[] = {{1000, CPlanetDataWin::kKeyLeaseOption},      // 1580 at once
                 {5000, CPlanetDataWin::kKeyLeaseOption + 7}}; // no lender of that option
    for (const auto& c : cases) {
        player_->SetTreasury(c.treasury);
        // The view is set directly for each case, so the second does not depend on the mode in
        // which the first refusal left the screen.
        screen_->SetViewMode(CPlanetDataWin::kLeaseView);
        screen_->SelectLeaseOption(c.optionKey);
        // A refusal has to leave everything as it was: project progress, treasury and leases are
        // each checked after the 0.
        EXPECT_EQ(screen_->PurchaseProject(), 0) << c.treasury;
        EXPECT_EQ(home_->QueryMilitaryProgress(), 0);
        EXPECT_EQ(player_->QueryTreasury(), c.treasury);
        EXPECT_EQ(player_->QueryFirstLease(), nullptr);
    }
    // The civilization itself takes no lease of an option outside 1-4.
    player_->TakeLease(0, 100);
    player_->TakeLease(5, 100);
    EXPECT_EQ(player_->QueryFirstLease(), nullptr);
}

TEST_F(PlanetScreensTest, TheScrolledPriorityListMovesTheChosenEntryInTheGovernorsList) {
    details_->SetColony(home_);
    const int32_t governor = home_->QueryBuildList();
    EFListBox* list = details_->QueryList(CPlanetDetailsWin::kKeyGovernorList);
    ASSERT_NE(list, nullptr);
    // A build list longer than the rows the list shows, so the list scrolls.
    int32_t count = 0;
    // Takes up to twelve types that exist, in id order, as the first entries of the governor's
    // list.
    for (int32_t i = 0; i < galaxy_->QueryTypes().QueryImprovementCount() && count < 12; ++i)
        if (galaxy_->QueryImprovement(i))
            galaxy_->SetImprovementListEntry(governor, count++, static_cast<uint16_t>(i));
    // The remaining entries get 0xFFFF, which the window leaves out of its list, so the number of
    // rows equals count.
    for (int32_t e = count; e < kImprovementListLength; ++e)
        galaxy_->SetImprovementListEntry(governor, e, 0xFFFF);
    ASSERT_GE(count, 8);
    // The build list was changed in the galaxy, so the colony is loaded again to refill the rows.
    details_->LoadColony(home_);
    ASSERT_EQ(list->QueryEntryCount(), count);
    // Works near the end of the list so that the rows are scrolled. With 12 entries, entry 10 is
    // moved to 9, and the entry that stood at 9 has to take its place at 10.
    const uint16_t moved = galaxy_->QueryImprovementListEntry(governor, count - 2);
    const uint16_t before = galaxy_->QueryImprovementListEntry(governor, count - 3);
    list->ScrollToEntry(list->FindEntry(moved));
    list->SelectEntryByKey(moved);
    details_->HandleMessage(MakeMessage(kEventActivated, CPlanetDetailsWin::kKeyPriorityUp), 0, 0);
    EXPECT_EQ(galaxy_->QueryImprovementListEntry(governor, count - 3), moved);
    EXPECT_EQ(galaxy_->QueryImprovementListEntry(governor, count - 2), before);
    ASSERT_NE(list->QuerySelectedEntry(), nullptr);
    EXPECT_EQ(list->QuerySelectedEntry()->QueryKey(), moved) << "the moved entry stays chosen";
    // The first entry moves no further up, the last no further down.
    for (const auto& [entry, key] :
         {std::pair{0, CPlanetDetailsWin::kKeyPriorityUp}, std::pair{count - 1, CPlanetDetailsWin::kKeyPriorityDown}}) {
        // Above the first entry there is nothing, and below the last one there are just 0xFFFF
        // entries. In both cases the window finds no neighbour to change places with and leaves
        // the build list alone.
        const uint16_t type = galaxy_->QueryImprovementListEntry(governor, entry);
        list->SelectEntryByKey(type);
        details_->HandleMessage(MakeMessage(kEventActivated, key), 0, 0);
        EXPECT_EQ(galaxy_->QueryImprovementListEntry(governor, entry), type);
    }
}

TEST_F(PlanetScreensTest, KillProjectOnAWonderLetsItBeBuiltAgain) {
    const classImprovementType* wonder = ImprovementOfKind(kImprovementWonder);
    ASSERT_NE(wonder, nullptr);
    // The tech is given up front, because the wonder has to appear in the social list again once
    // it has been scrapped.
    if (wonder->QueryTechRequirement() > 0)
        player_->CompleteTech(wonder->QueryTechRequirement());
    const int32_t id = wonder->QueryID();
    // Taken before the wonder is built, so that it can be compared with the value after the kill.
    const int32_t before = player_->QueryAbility(wonder->abilityType);
    home_->SetSocialProject(id);
    // One point short of the cost, so the single point added next finishes the wonder; the 1
    // returned reports the completion.
    home_->SetImprovementProgress(id, wonder->QueryCost() - 1);
    ASSERT_EQ(home_->AddSocialProduction(1), 1);
    ASSERT_EQ(home_->QueryImprovementProgress(id), -1);
    ASSERT_NE(galaxy_->QueryWonderFlag(wonder->wonderIndex), 0);
    screen_->FillSocialList(0);
    EXPECT_FALSE(Lists(screen_->QueryList(CPlanetDataWin::kKeySocialList), uint32_t(id)));

    details_->SetColony(home_);
    EXPECT_TRUE(Lists(details_->QueryList(CPlanetDetailsWin::kKeyBuiltList), uint32_t(id)));
    // Showing the improvement also makes it the one that the kill button acts on.
    details_->ShowBuiltImprovement(id);
    EXPECT_STREQ(details_->QueryText(CPlanetDetailsWin::kKeyProjectName), wonder->QueryName());
    details_->HandleMessage(MakeMessage(kEventActivated, CPlanetDetailsWin::kKeyKill), 0, 0);
    // The progress goes from -1, built, to 0, not started, which together with the cleared flag
    // puts the wonder back on offer.
    EXPECT_EQ(home_->QueryImprovementProgress(id), 0);
    EXPECT_EQ(galaxy_->QueryWonderFlag(wonder->wonderIndex), 0);
    EXPECT_EQ(player_->QueryAbility(wonder->abilityType), before) << "the wonder's gift goes with it";
    EXPECT_FALSE(Lists(details_->QueryList(CPlanetDetailsWin::kKeyBuiltList), uint32_t(id)));
    screen_->FillSocialList(0);
    EXPECT_TRUE(Lists(screen_->QueryList(CPlanetDataWin::kKeySocialList), uint32_t(id)));
}

TEST_F(PlanetScreensTest, DestroyColonyAsksFirstAndTheAnswerDecides) {
    // The details window asks through an existing dialog and keeps the colony if there is none, so
    // one is made here.
    classGenericDialog dialog(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager());
    details_->SetColony(home_);
    // Kept as a number because home_ can no longer be used once the colony is destroyed.
    const int32_t slot = home_->QueryPlanetIndex();
    details_->HandleMessage(MakeMessage(kEventActivated, CPlanetDetailsWin::kKeyDestroy), 0, 0);
    EXPECT_EQ(galaxy_->QueryColony(slot), home_) << "nothing happens before the answer";
    EXPECT_EQ(dialog.QueryAction(), classGenericDialog::kCallback);
    EXPECT_NE(std::string(dialog.QueryText()).find(home_->QueryPlanet()->QueryName()), std::string::npos);
    // Calls what the dialog would call with its answer, first with 0 for no and then with 1 for
    // yes.
    CPlanetDetailsWin::DestroyColonyConfirmed(slot, 0);
    EXPECT_EQ(galaxy_->QueryColony(slot), home_);
    CPlanetDetailsWin::DestroyColonyConfirmed(slot, 1);
    EXPECT_EQ(galaxy_->QueryColony(slot), nullptr);
    // The screens hold the slot, not the colony: they simply have nothing to show now.
    EXPECT_EQ(screen_->QueryColony(), nullptr);
    EXPECT_EQ(details_->QueryColony(), nullptr);
    // Both calls have to cope with a screen that has no colony.
    screen_->StepColony(1);
    screen_->UpdateProjectInfo();
}

TEST_F(PlanetScreensTest, TheDetailsWorldParagraphFollowsThePlanetsClass) {
    // The cases sit on the borders of the classes: 6, 12 and 25 are the highest of theirs, 13 and
    // 26 the lowest.
    const struct {
        uint32_t quality;
        const char* key;
    } cases[] = {{6, "ParaVeryLowQuality"},
                 {12, "ParaLowQuality"},
                 {13, "ParaMidQuality"},
                 {25, "ParaHighQuality"},
                 {26, "ParaVeryHighQuality"}};
    for (const auto& c : cases)
        EXPECT_STREQ(CPlanetDetailsWin::WorldKey(c.quality), c.key) << c.quality;
    details_->SetColony(home_);
    EXPECT_STRNE(details_->QueryText(CPlanetDetailsWin::kKeyParagraph), "");
    EXPECT_NE(std::string(details_->QueryText(CPlanetDetailsWin::kKeyStats)).find("Population: "), std::string::npos);
}

TEST_F(PlanetScreensTest, TheGameScreensFieldSetMakesBothWindowsThroughTheirTypes) {
    // The fixture's windows go first, so that the window pointers checked below can refer only to
    // the ones made here.
    screen_.reset();
    details_.reset();
    RegisterPlanetDataWinType();
    RegisterPlanetDetailsWinType();
    for (int32_t type : {kTypePlanetDataWin, kTypePlanetDetailsWin}) {
        ASSERT_NE(QueryGameWindowType(type), nullptr);
        // Calls the registered maker as a field set would, with 42 as the control id that the new
        // window has to take on.
        MWin* made =
            QueryGameWindowType(type)(&root_, QueryUISpriteManager(), 0, nullptr, 42, nullptr, nullptr, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->QueryID(), 42);
        EXPECT_TRUE(type == kTypePlanetDataWin ? static_cast<MWin*>(QueryPlanetDataWin()) == made
                                               : static_cast<MWin*>(QueryPlanetDetailsWin()) == made);
        // The maker hands over a window made with new, so the test deletes it. Its destructor also
        // has to clear the window pointer, as the checks after the loop expect.
        delete made;
        ProvideGameWindowType(type, nullptr);
    }
    EXPECT_EQ(QueryPlanetDataWin(), nullptr);
    EXPECT_EQ(QueryPlanetDetailsWin(), nullptr);
}

TEST_F(PlanetScreensTest, AWonInvasionAndAnEventOfTheListOpenTheColonyOnThePlanetScreen) {
    InstallPlanetScreens();
    ASSERT_NE(QueryInvasionGameLinks().showConqueredStar, nullptr);
    ASSERT_NE(QueryGameScreenOpeners().planetScreen, nullptr);
    // Emptied before each way of opening, so that a colony left from the last one cannot pass the
    // check.
    screen_->SetColony(nullptr, nullptr);
    QueryInvasionGameLinks().showConqueredStar(home_->QueryStar());
    // The link is given a star, not a planet, and opens that star's first colonized planet, which
    // need not be the home world.
    EXPECT_EQ(screen_->QueryPlanetIndex(), home_->QueryStar()->QueryFirstColonizedPlanet()->QueryIndex());
    EXPECT_EQ(screen_->openedFromEvent, 1);
    EXPECT_EQ(screen_->QueryReturnMode(), CPlanetDataWin::kFromStarSystem);
    screen_->SetColony(nullptr, nullptr);
    QueryGameScreenOpeners().planetScreen(home_->QueryPlanetIndex());
    EXPECT_EQ(screen_->QueryColony(), home_);
    screen_->SetColony(nullptr, nullptr);
    ShowColonyOnPlanetScreen(home_, home_->QueryPlanet());
    EXPECT_EQ(screen_->QueryColony(), home_);
    // The links, openers and window types are shared by the whole program, so they are taken back
    // here before another test runs.
    SetPlanetScreenShower(nullptr);
    SetInvasionGameLinks(InvasionGameLinks{});
    QueryGameScreenOpeners().planetScreen = nullptr;
    ProvideGameWindowType(kTypePlanetDataWin, nullptr);
    ProvideGameWindowType(kTypePlanetDetailsWin, nullptr);
    ProvideGameWindowType(kTypeSysPlanetSelect, nullptr);
    ProvideGameWindowType(kTypeMiniPlanetData, nullptr);
    // The hooks are read, changed in one member and written back, which keeps the others as they
    // were.
    ArrivalHooks arrival = QueryArrivalHooks();
    arrival.choosePlanet = nullptr;
    SetArrivalHooks(arrival);
}


// Closing the month's news walks its colonies: each shown once in the news order, items about the
// same planet in a row shown once, and after the last one Done leaves for the map.
TEST_F(PlanetScreensTest, TheNewsWalkShowsEachNewsPlanetInTurnAndThenLeaves) {
    NewsScreen news(&root_, nullptr, &QueryUIGamePool(), QueryUISpriteManager(), &QueryFontManager());
    const int32_t home = home_->QueryPlanet()->QueryIndex();
    std::vector<int32_t> others;
    // Any two colonies besides the home world will do; the search ends as soon as it has them.
    for (int32_t slot = 0; slot < 5000 && others.size() < 2; ++slot)
        if (slot != home && galaxy_->QueryColony(slot) && galaxy_->QueryPlanet(slot))
            others.push_back(slot);
    ASSERT_EQ(others.size(), 2u);
    // The first case has the home world twice in a row and expects it once. In the third the same
    // planet comes back after another one and is expected twice, since only neighbours in the news
    // are merged.
    const struct {
        std::vector<int32_t> items;
        std::vector<int32_t> shown;
    } cases[] = {
        {{home, home, others[0], others[1]}, {home, others[0], others[1]}},
        {{others[0]}, {others[0]}},
        {{others[0], home, others[0]}, {others[0], home, others[0]}},
    };
    for (const auto& c : cases) {
        news.Reset();
        for (int32_t planet : c.items) {
            NewsScreen::Item item;
            item.kind = 1;
            item.planet = planet;
            news.AddItem(item);
        }
        // Setting the walk mode shows the first planet at once, which is why it is recorded before
        // a button is pressed.
        screen_->SetReturnMode(CPlanetDataWin::kNewsWalk);
        std::vector<int32_t> shown = {screen_->QueryPlanetIndex()};
        // The screen is expected to drop the walk mode on reaching the last planet, so a single
        // item needs no press at all. The limit of 8 presses ends the loop if the mode should stay
        // on.
        for (int press = 0; press < 8 && screen_->QueryReturnMode() == CPlanetDataWin::kNewsWalk; ++press) {
            Press(CPlanetDataWin::kKeyDone); // reading "Next" during the walk
            shown.push_back(screen_->QueryPlanetIndex());
        }
        EXPECT_EQ(shown, c.shown) << c.items.size();
        EXPECT_EQ(screen_->QueryReturnMode(), CPlanetDataWin::kFromStarSystem);
    }
}

} // namespace

namespace {

// The prop level on the details page: the step buttons move it by 5 within 0 and 100, the slider
// moved with the keyboard sets it, and each change is the colony's, shown as a percent and a value.
TEST_F(PlanetScreensTest, ThePropLevelFollowsItsButtonsAndSliderWithinItsRange) {
    details_->SetColony(home_);
    ASSERT_NE(details_->QueryControl(CPlanetDetailsWin::kKeyPropSlider), nullptr);
    ASSERT_NE(details_->QueryControl(CPlanetDetailsWin::kKeyPropLeft), nullptr);
    ASSERT_NE(details_->QueryControl(CPlanetDetailsWin::kKeyPropRight), nullptr);
    EXPECT_STREQ(details_->QueryText(CPlanetDetailsWin::kKeyPropTitle), "Prop level");
    EXPECT_STREQ(details_->QueryText(CPlanetDetailsWin::kKeyPropPercent), "0%");
    // A click tells the window the button's control id, which its field set turns into the key.
    auto press = [&](uint16_t key, int times) {
        const uint16_t id = details_->QueryControl(key)->QueryID();
        for (int i = 0; i < times; ++i)
            details_->HandleMessage(MakeMessage(kEventActivated, id), 0, 0);
    };
    press(CPlanetDetailsWin::kKeyPropLeft, 1);
    EXPECT_EQ(home_->QueryPropLevel(), 0) << "0 stays 0";
    // Three steps of 5 from 0 give 15.
    press(CPlanetDetailsWin::kKeyPropRight, 3);
    EXPECT_EQ(home_->QueryPropLevel(), 15);
    EXPECT_STREQ(details_->QueryText(CPlanetDetailsWin::kKeyPropPercent), "15%");
    EXPECT_EQ(details_->QueryText(CPlanetDetailsWin::kKeyPropValue),
              "Worth: " + std::to_string(home_->QueryPropValue()));
    // Thirty more steps would reach 15 + 150 = 165; the level has to stop at 100.
    press(CPlanetDetailsWin::kKeyPropRight, 30);
    EXPECT_EQ(home_->QueryPropLevel(), 100) << "100 stays 100";
    // The slider, moved a step down with the arrow key, is the level too.
    auto* slider = details_->QueryControl(CPlanetDetailsWin::kKeyPropSlider);
    // The key goes to the slider itself, so the new level reaches the colony through the slider's
    // change message to the window.
    slider->SendMessage(MakeMessage(kEventKeyDown, 0), kKeyLeft, 0);
    // The size of a keyboard step is the slider's own affair, so the test asks for a lower level
    // and not for a certain one.
    EXPECT_LT(home_->QueryPropLevel(), 100);
    EXPECT_EQ(details_->QueryText(CPlanetDetailsWin::kKeyPropPercent),
              std::to_string(home_->QueryPropLevel()) + "%");
    // At 3 the left button goes to 0, not below.
    home_->SetPropLevel(3);
    // The level was set on the colony directly, and the window takes it over when the colony is
    // loaded.
    details_->LoadColony(home_);
    EXPECT_STREQ(details_->QueryText(CPlanetDetailsWin::kKeyPropPercent), "3%");
    // A full step would give 3 - 5 = -2, which is held at 0.
    press(CPlanetDetailsWin::kKeyPropLeft, 1);
    EXPECT_EQ(home_->QueryPropLevel(), 0);
}

// "Rank in the empire" is the colony's rank among its owner's colonies as they stand when it is
// shown: a colony founded after the window was last opened from the planet screen, and shown from
// the planet list (or the star-system window, or the arrows), reads its own rank, not 0.
TEST_F(PlanetScreensTest, TheRankInTheEmpireIsTheColonysRankWhenItIsShown) {
    details_->SetColony(home_);
    const std::string homeFirst = details_->QueryText(CPlanetDetailsWin::kKeyStats);
    // The space and line break after the number are part of the search, so a rank of 10 cannot
    // pass for 1.
    EXPECT_NE(homeFirst.find("Rank in the empire: 1 \n"), std::string::npos) << homeFirst;

    // A second colony, well ahead of the home world in production.
    classColony* second = nullptr;
    {
        // The lock is held while a colony is added, and its scope ends before the window loads it.
        GalaxyLock hold(*galaxy_);
        // The search stays within the first 1000 slots, because colonies beyond the ranked ones
        // show no rank.
        for (int32_t slot = 0; slot < 1000 && !second; ++slot)
            if (galaxy_->QueryPlanet(slot) && !galaxy_->QueryColony(slot)) {
                second = new classColony;
                ASSERT_EQ(galaxy_->SetColony(slot, second), 0);
                second->SetIndex(slot);
                second->SetOwner(0);
                second->SetPlanet(slot);
                second->AddPopulation(100);
                // A production 1000 above the home world's rank value makes sure that the new
                // colony ranks first.
                second->SetProduction(home_->CalcRankValue() + 1000);
            }
    }
    ASSERT_NE(second, nullptr);
    // Loaded without any ranking by the test, so the rank has to come from the window's own
    // update. The home world then reads 2 where it read 1 before.
    details_->LoadColony(second);
    const std::string secondStats = details_->QueryText(CPlanetDetailsWin::kKeyStats);
    EXPECT_NE(secondStats.find("Rank in the empire: 1 \n"), std::string::npos) << secondStats;
    details_->LoadColony(home_);
    const std::string homeNow = details_->QueryText(CPlanetDetailsWin::kKeyStats);
    EXPECT_NE(homeNow.find("Rank in the empire: 2 \n"), std::string::npos) << homeNow;
}

} // namespace
