// The starbase upgrade window over a map of the test's own: the constructors of a fleet build one
// module each, the lists follow the starbase, the rules and the law, and leaving ends the visit.
#include <gtest/gtest.h>

#include <memory>

#include "engine/windows/event_codes.h"
#include "game/map/starbase_test_fixture.h"
#include "game/screens/empire/sb_upgrade_win.h"
#include "game/screens/empire/tech_screens_test_ui.h"
#include "game/screens/events/generic_dialog.h"

namespace {

using W = SBUpgradeWin;

// Adds the player's civilization and the window under test to the starbase fixture. The window is
// created in the constructor's body, so ui_ and root_, which are members, already exist when it
// asks for the sprites and takes root_ as its parent.
class SBUpgradeWinTest : public map_test::StarbaseFixture {
protected:
    SBUpgradeWinTest() {
        player_ = galaxy_->CreatePlainCivilization("Player", 0, "");
        window_ = std::make_unique<SBUpgradeWin>(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager());
    }
    // The window goes while root_, its parent, and the base fixture still exist. Member order
    // would give the same result, since window_ is declared last.
    ~SBUpgradeWinTest() override { window_.reset(); }

    // A module of cost 0 is built by Apply at once; one with a cost opens the question dialog
    // instead, as the cost test shows.
    classStarbaseModuleType* Free(int32_t id, const char* ability, int32_t value, uint32_t category) {
        classStarbaseModuleType* module = Module(id, ability, value, category);
        module->cost = 0;
        return module;
    }
    // Searches only the five lines on show after the category is selected, so the module has to be
    // within the first five rows. The ASSERT ends this helper alone: a failure here is recorded,
    // but the calling test goes on.
    void Pick(int32_t category, int32_t module) {
        window_->SelectCategory(category);
        for (int line = 0; line < W::kLines; ++line)
            if (window_->QueryShownRow(line).module == module)
                window_->SelectModule(line);
        ASSERT_EQ(window_->QuerySelectedModule(), module);
        EXPECT_TRUE(window_->IsControlShown(W::kKeyApply));
    }
    // Calls with the same tile gather their ships into one fleet, since each new constructor joins
    // the fleet at the tile it stands on.
    classStarship* ConstructorInFleet(int32_t x, int32_t y) {
        classStarship* ship = Constructor(x, y, 0);
        map_.JoinFleetAt(ship);
        return ship;
    }

    empire_test::GameFolderUI ui_;
    MWin root_;
    classCivilization* player_ = nullptr;
    std::unique_ptr<SBUpgradeWin> window_;
};

// The number in the title counts the constructors still to be used, the present one included: it
// starts at +3 for the fleet of three and falls by one with each Apply.
TEST_F(SBUpgradeWinTest, AFleetOfThreeConstructorsBuildsThreeModulesAndTheStarbaseGainsTheirAbilities) {
    Free(0, "AttackAssist", 3, 1);
    Free(1, "StarbaseDefense", 5, 4);
    Free(2, "Trade", 10, 2);
    classStarship* base = StarbaseAt(8, 8, 0);
    classStarship* first = ConstructorInFleet(9, 9);
    classStarship* second = ConstructorInFleet(9, 9);
    classStarship* third = ConstructorInFleet(9, 9);
    // Rules out -1 first, because two ships without a fleet would also satisfy the equality that
    // follows.
    ASSERT_NE(first->QueryFleet(), -1);
    ASSERT_EQ(second->QueryFleet(), first->QueryFleet());

    // Reached through the starbase, as the model opens it for the player's constructor.
    base->UpgradeStarbase(first);
    ASSERT_FALSE(window_->QueryHidden());
    EXPECT_EQ(QueryStarbaseHooks().isUpgradeWindowShowing(), 1);
    EXPECT_NE(std::string(window_->QueryTitle()).find("(+3 "), std::string::npos) << window_->QueryTitle();
    EXPECT_FALSE(window_->IsControlShown(W::kKeyApply)) << "nothing chosen yet";

    Pick(1, 0);
    window_->Apply();
    EXPECT_NE(std::string(window_->QueryTitle()).find("(+2 "), std::string::npos) << window_->QueryTitle();
    EXPECT_EQ(window_->QuerySelectedCategory(), 1) << "the category stays for the next constructor";
    Pick(4, 1);
    window_->Apply();
    EXPECT_NE(std::string(window_->QueryTitle()).find("(+1 "), std::string::npos) << window_->QueryTitle();
    Pick(2, 2);
    window_->Apply();
    EXPECT_TRUE(window_->QueryHidden()) << "the last constructor ends the visit";

    // The three types have different abilities, so each sum below shows the value of one module: 3
    // for module 0, 5 for module 1, 10 for module 2.
    const classStarbase* modules = base->QueryStarbase();
    EXPECT_EQ(modules->CountModuleTypes(), 3);
    EXPECT_EQ(modules->SumAbility("AttackAssist"), 3);
    EXPECT_EQ(modules->QueryStarbaseDefense(), 5);
    EXPECT_EQ(modules->QueryTrade(), 10);
    // The pointers are read after the ships are spent, so this relies on destroyed ships still
    // being in memory here.
    for (classStarship* ship : {first, second, third})
        EXPECT_TRUE(ship->IsDestroyed()) << "each constructor is used up";
}

// Five of the six modules are in category 1. Module 0 lacks technology 12 and module 3 lacks
// module 4, which leaves 2, 4 and the already built 5. Module 1 is alone in category 5.
TEST_F(SBUpgradeWinTest, TheListFollowsTheStarbaseTheRulesAndTheLaw) {
    classStarbaseModuleType* needsTech = Free(0, "AttackAssist", 3, 1);
    needsTech->AddRequiredTech(12);
    Free(1, "Mining", 4, 5);
    Free(2, "TerrorStar", 30, 1);
    classStarbaseModuleType* needsModule = Free(3, "RepairAssist", 2, 1);
    needsModule->SetRequiredModule(4);
    Free(4, "ShipDocking", 1, 1);
    Free(5, "Culture", 2, 1);
    classStarship* base = StarbaseAt(8, 8, 0);
    // Built directly on the starbase with no constructor, so the module is already there when the
    // window opens.
    base->AddStarbaseModule(galaxy_->QueryTypes().FindStarbaseModule(5), nullptr);
    window_->Open(Constructor(8, 8, 0), base);

    // Military: the module of an unknown technology and the one whose module is missing are left
    // out; the built one comes last and cannot be chosen.
    ASSERT_EQ(window_->QueryModuleCount(), 3);
    EXPECT_EQ(window_->QueryRow(0).module, 2);
    EXPECT_EQ(window_->QueryRow(1).module, 4);
    EXPECT_EQ(window_->QueryRow(2).module, 5);
    EXPECT_EQ(window_->QueryRow(2).built, 1);
    EXPECT_STREQ(window_->QueryRow(2).animation, "Red");
    EXPECT_STREQ(window_->QueryRow(0).animation, "None");
    window_->SelectModule(0);
    window_->SelectModule(2);
    EXPECT_EQ(window_->QuerySelectedModule(), -1) << "a built module clears the choice";
    EXPECT_FALSE(window_->IsControlShown(W::kKeyApply));
    EXPECT_STREQ(window_->QueryRow(1).effect, "Berths for 1 visiting ships");

    // The law against terror stars bars them; mining needs a resource under the starbase.
    galaxy_->QueryLaw(25)->inForce = 1;
    // Selecting the category again rebuilds the list, which was made before the law came into
    // force. Module 2 drops out, and three rows become two.
    window_->SelectCategory(1);
    EXPECT_EQ(window_->QueryModuleCount(), 2);
    window_->SelectCategory(5);
    EXPECT_EQ(window_->QueryModuleCount(), 0);
    for (int line = 0; line < W::kLines; ++line)
        EXPECT_FALSE(window_->IsControlShown(uint16_t(W::kFirstModuleImage + line)));
    EXPECT_FALSE(window_->IsControlShown(W::kKeyUp));
    EXPECT_FALSE(window_->IsControlShown(W::kKeyDown));
    // Ends the first visit before another is opened on a different starbase.
    window_->Finish();
    classStarship* mined = StarbaseAt(2, 2, 0);
    // The same mining module that was left out at the first starbase is listed here, because this
    // one has a resource set.
    mined->QueryStarbase()->SetResource(ResourceAt(2, 2, 1));
    window_->Open(Constructor(2, 2, 0), mined);
    window_->SelectCategory(5);
    ASSERT_EQ(window_->QueryModuleCount(), 1);
    EXPECT_STREQ(window_->QueryRow(0).effect, "Mining: economy +4") << "the resource's kind names the text";
}

// With six rows and five lines the first shown row can only be 0 or 1, so a single step down
// reaches the end and swaps which arrow is visible.
TEST_F(SBUpgradeWinTest, FiveModulesFitAndASixthScrolls) {
    for (int32_t id = 0; id < 6; ++id)
        Free(id, "ShipDocking", id, 3);
    classStarship* base = StarbaseAt(8, 8, 0);
    window_->Open(Constructor(8, 8, 0), base);
    window_->SelectCategory(3);
    ASSERT_EQ(window_->QueryModuleCount(), 6);
    EXPECT_FALSE(window_->IsControlShown(W::kKeyUp));
    EXPECT_TRUE(window_->IsControlShown(W::kKeyDown));
    // The event code travels in the upper 16 bits of the message and the control's key in the
    // lower 16.
    window_->HandleMessage((uint32_t(kEventActivated) << 16) | W::kKeyDown, 0, 0);
    EXPECT_EQ(window_->QueryFirstRow(), 1);
    EXPECT_TRUE(window_->IsControlShown(W::kKeyUp));
    EXPECT_FALSE(window_->IsControlShown(W::kKeyDown));
    // The last line shows row 1 + 4 = 5, which is the sixth module.
    EXPECT_EQ(window_->QueryShownRow(4).module, 5);
    window_->Scroll(1);
    EXPECT_EQ(window_->QueryFirstRow(), 1) << "no scrolling past the last line";
}

TEST_F(SBUpgradeWinTest, AModuleWithACostAsksFirstAndLeavingCancelsTheTripAndGivesTheNoticeOnce) {
    Module(0, "StarbaseDefense", 5, 1); // costs 10
    // The dialog has to exist before Apply, since the cost question is shown in it.
    classGenericDialog dialog(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager());
    classStarship* base = StarbaseAt(8, 8, 0);
    // Cleared beforehand so that the 1 found after leaving must come from this visit.
    galaxy_->SetFirstTimeFlag(2, 0);
    classStarship* constructor = Constructor(8, 8, 0);
    // Gives the constructor a trip, so that its cancellation on leaving can be observed.
    ASSERT_EQ(constructor->SetDestination(4, 4, 0), 1);
    window_->Open(constructor, base);
    Pick(1, 0);
    window_->Apply();
    EXPECT_FALSE(dialog.QueryHidden());
    EXPECT_EQ(dialog.QueryAction(), classGenericDialog::kModuleCost);
    EXPECT_EQ(dialog.QueryObjects().module, 0);
    EXPECT_FALSE(window_->QueryHidden()) << "the window waits for the answer";
    EXPECT_EQ(base->QueryStarbase()->CountModuleTypes(), 0);

    // Escape goes straight to the window while the question is still unanswered. The visit ends,
    // nothing is built and the constructor survives.
    window_->HandleMessage(uint32_t(kEventKeyDown) << 16, kKeyEscape, 0);
    EXPECT_TRUE(window_->QueryHidden());
    EXPECT_EQ(constructor->HasDestination(), 0);
    EXPECT_EQ(galaxy_->QueryFirstTimeFlag(2), 1);
    EXPECT_FALSE(constructor->IsDestroyed());
}

// No category is selected here: the module is in category 1, the one the window starts with.
// Selecting its line has to leave the choice at -1, because there is no constructor to build with.
TEST_F(SBUpgradeWinTest, AStarbaseAloneShowsItsModulesWithoutAChoice) {
    Free(0, "StarbaseDefense", 5, 1);
    classStarship* base = StarbaseAt(8, 8, 0);
    window_->OpenForStarbase(base);
    EXPECT_EQ(window_->QueryMode(), W::kModeStarbase);
    EXPECT_STREQ(window_->QueryTitle(), base->QueryName());
    ASSERT_EQ(window_->QueryModuleCount(), 1);
    window_->SelectModule(0);
    EXPECT_EQ(window_->QuerySelectedModule(), -1);
    window_->Finish();
    EXPECT_TRUE(window_->QueryHidden());
}

} // namespace
