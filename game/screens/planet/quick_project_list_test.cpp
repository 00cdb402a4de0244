/*
 * Runs the quick project list over a real new game and checks a choice in three places: the
 * colony's project, the chooser's own texts and the planet list's row. The fixture keeps a planet
 * list and a chooser side by side under one root window, because a choice made in the chooser has
 * to show in the other. Choices go through the window's message handler with the row-chosen event,
 * so the path from message to colony is covered as well as the result. The other tests cover the
 * numbering of the governor's order, refused calls, and how the window is opened and hidden.
 */
#include "game/screens/planet/quick_project_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "game/ai/game_model_links.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/screens/planet/new_game_test_fixture.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/planet/planet_list.h"
#include "game/screens/planet/project_lists.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using Q = QuickProjectList;

// The quick project list and the planet list on the data set's layouts, over a new game.
class QuickProjectListTest : public new_game_test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so it has to be
        // asked for here before root_ and the colony are used.
        if (HasFatalFailure())
            return;
        planets_ = std::make_unique<PlanetList>(&root_, nullptr, &QueryFontManager());
        quick_ = std::make_unique<QuickProjectList>(&root_);
        root_.Show();
        planets_->Show();
        // HomeRow looks in this list, so an empty one would make every row check below
        // meaningless.
        ASSERT_GE(planets_->QueryOrder().size(), 1u);
    }
    void TearDown() override {
        // The windows go in the reverse of the order they were made, and before the base fixture's
        // own teardown, so neither outlives the game it reads.
        quick_.reset();
        planets_.reset();
        NewGameTest::TearDown();
    }
    EFListBox* List() { return quick_->QueryList(); }
    // Selects the row of the key and sends the list's choice as a click on it would.
    void Choose(uint32_t key) {
        // The row has to be selected before the message is sent, because the window writes the
        // selected row's project. A failed assertion here ends only this helper; the calling test
        // runs on.
        ASSERT_EQ(List()->SelectEntryByKey(key), 1) << key;
        const uint16_t id = List()->QuerySelectedEntry()->QueryID();
        quick_->SendMessage(MakeMessage(kEventListRowChosen, id), key, 0);
    }
    // The first row that is not the nothing row.
    uint32_t FirstProjectKey() {
        // With nothing but the nothing row, the result is kNoProjectKey. The tests then assert
        // that a type is found for the key before they choose it.
        for (uint16_t i = 0; i < List()->QueryEntryCount(); ++i)
            if (List()->QueryEntry(i)->QueryKey() != kNoProjectKey)
                return List()->QueryEntry(i)->QueryKey();
        return kNoProjectKey;
    }
    PlanetListEntry* HomeRow() {
        // Planet list rows are keyed by planet slot. The cast gives null when there is no such
        // row, or when it is of another type.
        return dynamic_cast<PlanetListEntry*>(planets_->QueryList()->FindEntry(uint32_t(home_->QueryPlanetIndex())));
    }

    std::unique_ptr<PlanetList> planets_;
    std::unique_ptr<QuickProjectList> quick_;
};

// Follows one improvement from the choice to the colony and back to nothing. Done is never
// pressed: the project has to be written by the choice alone.
TEST_F(QuickProjectListTest, ASocialChoiceIsTheColonysProjectAtOnceAndThePlanetListRowFollows) {
    EXPECT_TRUE(quick_->QueryHidden());
    // The log would name a graphic the layout asks for and cannot find, so this checks that both
    // windows were built from complete layouts.
    EXPECT_FALSE(log_.Contains("Unable to find sprite sizing graphic"));
    EXPECT_EQ(quick_->QueryX(), Q::kLeft);
    EXPECT_EQ(quick_->QueryY(), Q::kTop);
    EXPECT_EQ(quick_->QueryWidth(), 280);
    quick_->ShowFor(home_, Q::kSocial);
    EXPECT_FALSE(quick_->QueryHidden());
    const std::string planet = galaxy_->QueryPlanet(home_->QueryPlanetIndex())->QueryName();
    EXPECT_EQ(std::string(quick_->QueryText(Q::kKeyTitle)), "Improvement for " + planet);
    // The nothing row and at least one improvement, which FirstProjectKey needs.
    ASSERT_GE(List()->QueryEntryCount(), 2);
    EXPECT_EQ(List()->QueryEntry(0)->QueryKey(), kNoProjectKey);
    EXPECT_STREQ(List()->QueryEntry(0)->QueryText(), QueryUIString("GameScrStrings", "BuildNothing"));
    const uint32_t key = FirstProjectKey();
    const classImprovementType* type = galaxy_->QueryImprovement(int32_t(key));
    ASSERT_NE(type, nullptr);
    Choose(key);
    EXPECT_EQ(home_->QuerySocialProject(), int32_t(key));
    EXPECT_EQ(quick_->QueryCurrentKey(), int32_t(key));
    EXPECT_STREQ(quick_->QueryText(Q::kKeyProjectName), type->QueryName());
    EXPECT_STREQ(HomeRow()->QueryText(PlanetListEntry::kKeySocialName), type->QueryName());
    // The statistics: the cost, the maintenance only when there is one, the bonuses above 0.
    const std::string stats = quick_->QueryText(Q::kKeyStats);
    // rfind from position 0 matches only at the start of the text. The newline closes the number:
    // for a cost of 5, a text starting with "Cost 50" does not pass.
    EXPECT_EQ(stats.rfind("Cost " + std::to_string(type->QueryCost()) + "\n", 0), 0u) << stats;
    // Compares two truths, so the test fails both when the line is missing for an improvement with
    // maintenance and when it is shown for one without.
    EXPECT_EQ(stats.find(QueryUIString("GameScrStrings", "Maintenance")) != std::string::npos,
              type->QueryMaintenance() > 0)
        << stats;
    // A bonus of 0 would read " +0%" and a negative one would start " +-"; neither may be listed.
    EXPECT_EQ(stats.find(" +0%"), std::string::npos);
    EXPECT_EQ(stats.find(" +-"), std::string::npos);
    // Nothing clears the project again.
    Choose(kNoProjectKey);
    // The list's key for nothing is kNoProjectKey, while the colony and QueryCurrentKey say -1;
    // the window translates between them.
    EXPECT_EQ(home_->QuerySocialProject(), -1);
    EXPECT_STREQ(quick_->QueryText(Q::kKeyProjectName), "");
    EXPECT_STREQ(HomeRow()->QueryText(PlanetListEntry::kKeySocialName), "");
}

TEST_F(QuickProjectListTest, TheThirdEntryOfTheGovernorsOrderIsNumberedBeforeItsName) {
    quick_->ShowFor(home_, Q::kSocial);
    const uint32_t key = FirstProjectKey();
    const classImprovementType* type = galaxy_->QueryImprovement(int32_t(key));
    ASSERT_NE(type, nullptr);
    // The order's number is used as an index in the writes below, so its range is asserted first.
    const int32_t order = home_->QueryBuildList();
    ASSERT_GE(order, 0);
    ASSERT_LT(order, kImprovementListCount);
    for (int32_t entry = 0; entry < kImprovementListLength; ++entry)
        galaxy_->SetImprovementListEntry(order, entry, 0xFFFF);
    // With the whole order cleared to 0xFFFF, the key stands only at index 2. The lists count from
    // 1, so it is shown as 3.
    galaxy_->SetImprovementListEntry(order, 2, uint16_t(key));
    // Shown again so that the rows are built from the changed order.
    quick_->ShowFor(home_, Q::kSocial);
    ASSERT_NE(List()->FindEntry(key), nullptr);
    // The name is cut to 24 characters and followed by a space, so a 30-character name loses its
    // last six.
    EXPECT_EQ(std::string(List()->FindEntry(key)->QueryText()), "3 - " + std::string(type->QueryName()).substr(0, 24) + " ");
    // The planet screen's list marks it after the name.
    CPlanetDataWin screen(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager());
    screen.SetColony(home_, galaxy_->QueryPlanet(home_->QueryPlanetIndex()));
    screen.FillSocialList(0);
    EFListBox* other = screen.QueryList(CPlanetDataWin::kKeySocialList);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->FindEntry(key), nullptr);
    EXPECT_EQ(std::string(other->FindEntry(key)->QueryText()), std::string(type->QueryName()).substr(0, 24) + " (3)");
}

TEST_F(QuickProjectListTest, AShipChoiceSetsTheDesignAndNothingClearsIt) {
    quick_->ShowFor(home_, Q::kMilitary);
    const std::string planet = galaxy_->QueryPlanet(home_->QueryPlanetIndex())->QueryName();
    EXPECT_EQ(std::string(quick_->QueryText(Q::kKeyTitle)), "Ship to build at " + planet);
    EXPECT_EQ(List()->QueryEntry(0)->QueryKey(), kNoProjectKey);
    for (uint16_t i = 0; i < List()->QueryEntryCount(); ++i)
        EXPECT_STRNE(List()->QueryEntry(i)->QueryText(), "Decoration");
    const uint32_t key = FirstProjectKey();
    // A military row's key is not used as an improvement index; it has to be turned back into a
    // design through the galaxy.
    const classShipType* type = FindShipTypeOfKey(*galaxy_, key);
    ASSERT_NE(type, nullptr);
    Choose(key);
    ASSERT_TRUE(home_->HasMilitaryProject());
    // The project is kept as a name, which need not be the display name, so the comparison goes
    // through the galaxy's lookup to the design itself.
    EXPECT_EQ(galaxy_->FindShipTypeByName(home_->QueryMilitaryProjectName()), type);
    EXPECT_STREQ(quick_->QueryText(Q::kKeyProjectName), type->QueryName());
    const std::string stats = quick_->QueryText(Q::kKeyStats);
    EXPECT_EQ(stats.rfind("Cost " + std::to_string(type->QueryCost()) + "\n", 0), 0u) << stats;
    // The row shows the design's display name, whichever name the project keeps.
    EXPECT_STREQ(HomeRow()->QueryText(PlanetListEntry::kKeyMilitaryName), type->QueryName());
    // Shown again, the chooser selects the colony's design.
    quick_->ShowFor(home_, Q::kMilitary);
    ASSERT_NE(List()->QuerySelectedEntry(), nullptr);
    // ShowFor fills the list anew, so the selection has to come from the colony's project and not
    // from the earlier click.
    EXPECT_EQ(List()->QuerySelectedEntry()->QueryKey(), key);
    Choose(kNoProjectKey);
    EXPECT_FALSE(home_->HasMilitaryProject());
    EXPECT_EQ(quick_->QueryCurrentKey(), -1);
}

TEST_F(QuickProjectListTest, ANullColonyOrAnotherKindLeavesTheWindowAsItWas) {
    // Three refused calls before any accepted one: the kind stays at its initial 0 and the window
    // stays hidden.
    quick_->ShowFor(nullptr, Q::kSocial);
    quick_->ShowFor(home_, 3);
    quick_->ShowFor(home_, 0);
    EXPECT_TRUE(quick_->QueryHidden());
    EXPECT_EQ(quick_->QueryKind(), 0);
    quick_->ShowFor(home_, Q::kMilitary);
    // Refused while the window is open, the call must keep the ship list and not fall back to kind
    // 0.
    quick_->ShowFor(home_, 7);
    EXPECT_EQ(quick_->QueryKind(), Q::kMilitary);
    // Done hides it.
    quick_->SendMessage(MakeMessage(kEventActivated, Q::kKeyDone), 0, 0);
    EXPECT_TRUE(quick_->QueryHidden());
}

TEST_F(QuickProjectListTest, APlanetListRowsProjectColumnsOpenItAndTheGameScreensModeChangeHidesIt) {
    PlanetListEntry* row = HomeRow();
    ASSERT_NE(row, nullptr);
    MWin* social = row->QueryControl(PlanetListEntry::kKeySocialName);
    ASSERT_NE(social, nullptr);
    // The label's click as the window system delivers it to the row.
    row->SendMessage(MakeMessage(kEventControlClicked, social->QueryID()), 0, 0);
    EXPECT_FALSE(quick_->QueryHidden());
    EXPECT_EQ(quick_->QueryKind(), Q::kSocial);
    EXPECT_EQ(quick_->QueryPlanetIndex(), home_->QueryPlanetIndex());
    MWin* military = row->QueryControl(PlanetListEntry::kKeyMilitaryName);
    ASSERT_NE(military, nullptr);
    // The window is still open from the first click; a click in the other column switches it from
    // improvements to ships without a hide between.
    row->SendMessage(MakeMessage(kEventControlClicked, military->QueryID()), 0, 0);
    EXPECT_EQ(quick_->QueryKind(), Q::kMilitary);
    // The game screen hides it through the opener the window installs.
    InstallQuickProjectList();
    // The game screen knows only this function pointer, so it has to be set before a mode change
    // can hide the window.
    ASSERT_NE(QueryGameScreenOpeners().hideQuickProjects, nullptr);
    QueryGameScreenOpeners().hideQuickProjects();
    EXPECT_TRUE(quick_->QueryHidden());
}

} // namespace
