/*
 * Tests the planet list over a newly generated game: its rows and totals, the sort keys and
 * direction, choosing a row, a lost colony, the type registration and the progress bars. The
 * fixture makes a planet screen and the list under one root window, and tests that need more rows
 * found further colonies at the home star. Rows cache what they show, so a test that changes the
 * galaxy has to call Refresh on the list or the row before it checks anything. Expected values are
 * mostly computed from the galaxy, because its contents are generated.
 */
#include "game/screens/planet/planet_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/mwin_slider.h"
#include "game/ai/game_model_links.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/star.h"
#include "game/rules/improvement_type.h"
#include "game/screens/planet/new_game_test_fixture.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

// The planet list on the data set's layouts, over a generated galaxy of a new game.
class PlanetListTest : public new_game_test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this test the
        // windows would be built over a game that was not set up.
        if (HasFatalFailure())
            return;
        // ChooseRow looks this window up through QueryPlanetDataWin, so it has to exist for the
        // test that clicks a row.
        screen_ = std::make_unique<CPlanetDataWin>(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager());
        list_ = std::make_unique<PlanetList>(&root_, nullptr, &QueryFontManager());
        root_.Show();
        list_->Show();
    }
    // Both windows were made under root_ and read the game's data, so they go before the base
    // fixture takes its part down.
    void TearDown() override {
        list_.reset();
        screen_.reset();
        NewGameTest::TearDown();
    }
    // Counts by the colony's owner alone, while the list also asks for the star's owner. The two
    // agree as long as the player's colonies lie at the player's stars.
    int32_t PlayerColonies() const {
        int32_t n = 0;
        for (int32_t slot = 0; slot < kMaxColonies; ++slot)
            if (const classColony* c = galaxy_->QueryColony(slot); c && c->QueryOwner() == 0)
                ++n;
        return n;
    }
    // A free planet of the home star, given a colony of the player's.
    classColony* SecondHomeColony() {
        // The home star is reached through the first row in the list's order, so the list must
        // already have a row.
        classStar* home = galaxy_->QueryStar(galaxy_->QueryPlanet(list_->QueryOrder()[0])->QueryStarIndex());
        // Each call takes the next planet without a colony, so two calls give two different
        // colonies. Null means the star has no free planet left, which is why callers assert on
        // the result.
        for (int32_t p = 0; p < home->QueryPlanetCount(); ++p)
            if (classPlanet* planet = home->QueryPlanet(p); planet && !planet->QueryColony())
                return FoundColony(*galaxy_, planet, 0, 100);
        return nullptr;
    }

    std::unique_ptr<CPlanetDataWin> screen_;
    std::unique_ptr<PlanetList> list_;
};

TEST_F(PlanetListTest, ANewGameListsEveryColonyOfThePlayerWithItsFigures) {
    EXPECT_EQ(list_->QueryWidth(), 254);
    ASSERT_NE(list_->QueryList(), nullptr);
    EXPECT_EQ(list_->QueryList()->QueryEntryCount(), PlayerColonies());
    ASSERT_GE(PlayerColonies(), 1);
    auto* row = dynamic_cast<PlanetListEntry*>(list_->QueryList()->QueryEntry(0));
    ASSERT_NE(row, nullptr);
    EXPECT_STRNE(row->QueryText(PlanetListEntry::kKeyName), "");
    // The row and the total read population in the unit the other screens use.
    char population[32];
    // The expected text comes from the same formatter and not from a literal, as the population
    // depends on the generated game.
    classGalaxy::FormatPopulation(row->QueryColony()->QueryPopulation(), population, sizeof population);
    EXPECT_STREQ(population, row->QueryText(PlanetListEntry::kKeyPopulation));
    classGalaxy::FormatPopulation(static_cast<uint32_t>(galaxy_->FindCivilization(0)->QueryPopulation()), population,
                                  sizeof population);
    EXPECT_STREQ(list_->QueryTotal(PlanetList::kKeyPopulation), population);
    EXPECT_STREQ(list_->QuerySortTitle(), "Class");
}

TEST_F(PlanetListTest, TheSortKeyWrapsBothWaysAndTheDirectionTwiceRestoresTheOrder) {
    // Two more colonies bring the list to at least three rows, enough for an order to mean
    // something.
    ASSERT_NE(SecondHomeColony(), nullptr);
    ASSERT_NE(SecondHomeColony(), nullptr);
    list_->Refresh();
    ASSERT_EQ(list_->QueryList()->QueryEntryCount(), PlayerColonies());
    ASSERT_GE(PlayerColonies(), 3);
    // Descending quality at first.
    std::vector<int64_t> qualities;
    for (int32_t slot : list_->QueryOrder())
        qualities.push_back(galaxy_->QueryPlanet(slot)->QueryQuality());
    // Ascending when read backwards means descending when read forwards, with equal neighbours
    // allowed: 12, 9, 9 passes.
    EXPECT_TRUE(std::is_sorted(qualities.rbegin(), qualities.rend()));
    // One step back from key 0 wraps to 14, the last of the fifteen. One step on wraps to 0 again,
    // and the next lands on 1, the name.
    list_->StepSortKey(-1);
    EXPECT_EQ(list_->QuerySortKey(), 14);
    EXPECT_STREQ(list_->QuerySortTitle(), "Governor");
    list_->StepSortKey(1);
    EXPECT_EQ(list_->QuerySortKey(), 0);
    list_->StepSortKey(1);
    EXPECT_STREQ(list_->QuerySortTitle(), "Name");
    // Saved after the key has changed to the name, so the two toggles below are compared under the
    // same key.
    const std::vector<int32_t> before = list_->QueryOrder();
    list_->ToggleDirection();
    EXPECT_EQ(list_->QueryAscending(), 1);
    std::vector<const char*> names;
    for (int32_t slot : list_->QueryOrder())
        names.push_back(galaxy_->QueryPlanet(slot)->QueryListName());
    // The names are wrapped in std::string so that their characters are compared and not the
    // pointers.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LE(std::string(names[i - 1]), std::string(names[i]));
    list_->ToggleDirection();
    EXPECT_EQ(list_->QueryOrder(), before);
}

TEST_F(PlanetListTest, AClickedRowShowsItsColonyOnThePlanetScreenAndALostColonyLeavesTheList) {
    classColony* second = SecondHomeColony();
    ASSERT_NE(second, nullptr);
    list_->Refresh();
    // The entry key is the colony's planet slot, so the row is found wherever the sort has put it.
    auto* row = dynamic_cast<PlanetListEntry*>(list_->QueryList()->FindEntry(uint32_t(second->QueryPlanetIndex())));
    ASSERT_NE(row, nullptr);
    list_->ChooseRow(row, 0);
    EXPECT_EQ(screen_->QueryColony(), second);
    EXPECT_EQ(screen_->QueryReturnMode(), CPlanetDataWin::kFromPlanetList);
    EXPECT_TRUE(log_.Contains("Planet list: the colony on "));
    const int32_t count = list_->QueryList()->QueryEntryCount();
    // Taken while the colony still exists; the checks after DestroyColony use this number and no
    // longer touch the pointer.
    const int32_t slot = second->QueryPlanetIndex();
    DestroyColony(*galaxy_, slot);
    list_->Refresh();
    EXPECT_EQ(list_->QueryList()->QueryEntryCount(), count - 1);
    EXPECT_EQ(list_->QueryList()->FindEntry(uint32_t(slot)), nullptr);
}

TEST_F(PlanetListTest, TheGameScreensFieldSetMakesTheListThroughItsType) {
    RegisterPlanetListType();
    EXPECT_NE(QueryGameWindowType(kTypePlanetList), nullptr);
    // Holds through the list's constructor in SetUp and does not depend on the registration above.
    EXPECT_EQ(QueryPlanetList(), list_.get());
    // The registration outlives the fixture, so it is taken back here to keep other tests from
    // finding it.
    ProvideGameWindowType(kTypePlanetList, nullptr);
}

} // namespace

namespace {

// The "Governor" key orders the rows by each colony's governor, as the governors page set them:
// highest first, and lowest first the other way.
TEST_F(PlanetListTest, TheGovernorKeyOrdersTheRowsByEachColonysGovernor) {
    ASSERT_NE(SecondHomeColony(), nullptr);
    ASSERT_NE(SecondHomeColony(), nullptr);
    std::vector<classColony*> colonies;
    for (int32_t slot = 0; slot < kMaxPlanets; ++slot)
        if (classColony* colony = galaxy_->QueryColony(slot); colony && colony->QueryOwner() == 0)
            colonies.push_back(colony);
    ASSERT_GE(colonies.size(), 3u);
    // Against the quality order the list starts in: the last colony found gets the highest.
    for (size_t i = 0; i < colonies.size(); ++i)
        colonies[i]->SetBuildList(int32_t(i % 5));
    // Three colonies get 0, 1 and 2 from i % 5. The rows sort by the value they cached, so the new
    // governors count only after this refresh.
    list_->Refresh();
    // One step back from key 0 wraps straight to the last key.
    list_->StepSortKey(-1);
    ASSERT_STREQ(list_->QuerySortTitle(), "Governor");
    std::vector<int32_t> governors;
    for (int32_t slot : list_->QueryOrder())
        governors.push_back(galaxy_->QueryColony(slot)->QueryBuildList());
    EXPECT_TRUE(std::is_sorted(governors.rbegin(), governors.rend())) << ::testing::PrintToString(governors);
    EXPECT_NE(governors.front(), governors.back()) << "the governors differ, so the key orders something";
    list_->ToggleDirection();
    governors.clear();
    for (int32_t slot : list_->QueryOrder())
        governors.push_back(galaxy_->QueryColony(slot)->QueryBuildList());
    EXPECT_TRUE(std::is_sorted(governors.begin(), governors.end())) << ::testing::PrintToString(governors);
}

TEST_F(PlanetListTest, EachRowsBarsShowItsProjectsProgressOutOfTheirCost) {
    auto* row = dynamic_cast<PlanetListEntry*>(list_->QueryList()->QueryEntry(0));
    ASSERT_NE(row, nullptr);
    classColony* colony = row->QueryColony();
    auto bar = [&](uint16_t key) { return dynamic_cast<MWinSlider*>(row->QueryControl(key)); };
    ASSERT_NE(bar(PlanetListEntry::kKeyMilitaryBar), nullptr);
    ASSERT_NE(bar(PlanetListEntry::kKeySocialBar), nullptr);
    EXPECT_NE(row->QueryControl(PlanetListEntry::kKeyResourceIcon), nullptr);
    const classImprovementType* improvement = nullptr;
    // Takes the first id that yields an improvement, since an id may have none.
    for (int32_t id = 0; id < 400 && !improvement; ++id)
        improvement = galaxy_->QueryImprovement(id);
    ASSERT_NE(improvement, nullptr);
    // A cost of 1 would halve to 0 below and could not be told from an empty bar.
    ASSERT_GT(improvement->QueryCost(), 1);

    // The cases are part of the cost gathered, more than the cost, a negative amount, and points
    // left over with no project. The last expects range 1 and position 0, the form of an empty
    // bar.
    const struct {
        const char* design; // none: no military project
        int32_t cost, points, range, position;
    } military[] = {{"Scout", 120, 30, 120, 30}, {"Scout", 120, 500, 120, 120}, {"Scout", 120, -5, 120, 0},
                    {"", 0, 40, 1, 0}};
    for (const auto& c : military) {
        colony->SetMilitaryProject(c.design, c.cost, 0);
        colony->SetMilitaryProgress(c.points);
        // The bars hold only what Refresh last set, so each case needs its own call.
        row->Refresh();
        EXPECT_EQ(bar(PlanetListEntry::kKeyMilitaryBar)->QueryRange(), c.range) << c.design << " " << c.points;
        EXPECT_EQ(bar(PlanetListEntry::kKeyMilitaryBar)->QueryPosition(), c.position) << c.design << " " << c.points;
    }

    colony->SetSocialProject(improvement->QueryID());
    // Both sides use the same whole-number division, so an odd cost works too: 25 gives 12 here
    // and 12 in the check.
    colony->SetImprovementProgress(improvement->QueryID(), improvement->QueryCost() / 2);
    row->Refresh();
    EXPECT_EQ(bar(PlanetListEntry::kKeySocialBar)->QueryRange(), improvement->QueryCost());
    EXPECT_EQ(bar(PlanetListEntry::kKeySocialBar)->QueryPosition(), improvement->QueryCost() / 2);
    // A negative id stands for no project, and the bar must fall back to empty although the
    // improvement's progress was set above.
    colony->SetSocialProject(-1);
    row->Refresh();
    EXPECT_EQ(bar(PlanetListEntry::kKeySocialBar)->QueryPosition(), 0);
}

} // namespace
