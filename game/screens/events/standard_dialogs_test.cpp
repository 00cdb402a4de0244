// The standard questions and the helpers around them on the data set's own dialog layout and
// texts, with a galaxy of the test's own.
#include "game/screens/events/standard_dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/event_screens.h"
#include "game/screens/events/generic_dialog.h"
#include "game/empire/galaxy_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/events/news_screen.h"
#include "game/screens/events/random_event_win.h"
#include "game/screens/events/research_news_win.h"
#include "game/shell/game_shell.h"
#include "game/shell/ui_layer.h"

namespace {

using D = classGenericDialog;
using testing_support::TestGalaxy;

// The star-system window as the naming helper sees it, and civilizations by the galaxy.
class Links : public DialogLinks {
public:
    // The galaxy is tested first, so a call without one answers 0; a civilization that is found
    // gives 1, not its pointer.
    int CivilizationExists(int32_t civ) override { return QueryGalaxy() && QueryGalaxy()->FindCivilization(civ); }
    int32_t QueryStarWindowStar() override { return windowStar; }
    // -1 means that the window shows no star; a test sets a slot here to open it on one.
    int32_t windowStar = -1;
};

// Each test gets its own galaxy, links and dialog, while the UI layer, the font manager, the
// registered links and the modal test are global and have to be undone in TearDown.
class StandardDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        // The sprite, font and layout paths are relative, so the test runs from the game's data
        // directory and TearDown goes back.
        std::filesystem::current_path(ORVANE_GAME_DIR);
        SetInterfaceThread();
        CreateUILayer();
        // The font manager gets its sprite manager and the blocks are registered before the fonts
        // load, and all of it comes before the dialog that uses them.
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Setup\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        dialog_ = std::make_unique<D>(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager());
        // From here on, posted messages come up in this dialog.
        SetEventMessageDialog(dialog_.get());
        SetDialogLinks(&links_);
        // Index 0 is the player, whose log ShowNextCivEvent walks. The alliance tests use 2 and 3
        // as ally and enemy.
        player_ = galaxy_->CreatePlainCivilization("Terran Union", 0, nullptr);
        ally_ = galaxy_->CreatePlainCivilization("Selvarin Accord", 2, nullptr);
        enemy_ = galaxy_->CreatePlainCivilization("Quorin Hegemony", 3, nullptr);
    }
    void TearDown() override {
        // The modal test is global; left in place, it would let a later test see an open senate.
        SetModalTest(ModalRow::Senate, nullptr);
        SetDialogLinks(nullptr);
        // The dialog was built on the UI layer's sprite manager, so it is destroyed before the
        // layer.
        dialog_.reset();
        DestroyUILayer();
        std::filesystem::current_path(previous_);
    }
    bool Shown() const { return !dialog_->QueryHidden(); }
    void Press(uint16_t key) { dialog_->HandleMessage((uint32_t(kEventActivatedCode) << 16) | key, 0, 0); }

    static constexpr uint16_t kEventActivatedCode = 0x8020;
    std::filesystem::path previous_;
    TestGalaxy galaxy_;
    Links links_;
    MWin root_;
    std::unique_ptr<D> dialog_;
    classCivilization *player_ = nullptr, *ally_ = nullptr, *enemy_ = nullptr;
};

TEST_F(StandardDialogsTest, ChangingAMilitaryProjectNamesTheDesignBuiltNowAndTheNewOne) {
    auto* frigate = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType("Frigate"));
    auto* cruiser = static_cast<classShipType*>(galaxy_->QueryTypes().AddShipType("Cruiser"));
    // The type's name field is written here, as the question takes the design's name from the
    // type.
    std::snprintf(frigate->name, sizeof frigate->name, "Frigate");
    std::snprintf(cruiser->name, sizeof cruiser->name, "Cruiser");
    auto* colony = new classColony();
    // The index matches the slot in the galaxy, and it is the number expected in projectColony.
    colony->SetIndex(4);
    colony->SetOwner(0);
    galaxy_->SetColony(4, colony);
    // The colony holds only the name, which the question looks up among the galaxy's ship types.
    colony->SetMilitaryProject("Frigate", 100, 0);
    DialogChangeMilitaryProject(cruiser, colony);
    ASSERT_TRUE(Shown());
    const std::string text = dialog_->QueryText();
    // Only the parts that carry the names are compared: the old design must be the one being built
    // and the new one its replacement, so swapped values would fail.
    EXPECT_NE(text.find("building the Frigate"), std::string::npos) << text;
    EXPECT_NE(text.find("with the Cruiser"), std::string::npos) << text;
    EXPECT_EQ(dialog_->QueryAction(), D::kMilitaryProject);
    EXPECT_EQ(dialog_->QueryQuestion(), 1);
    EXPECT_EQ(dialog_->QueryObjects().projectColony, 4);
    EXPECT_EQ(dialog_->QueryObjects().projectDesign, "Cruiser");
    // Nothing without a design or a colony.
    dialog_->Close();
    // One argument is null at a time, so each check is tried by itself. The dialog was closed
    // first, otherwise it would still be up from the first question.
    DialogChangeMilitaryProject(nullptr, colony);
    DialogChangeMilitaryProject(frigate, nullptr);
    EXPECT_FALSE(Shown());
}

TEST_F(StandardDialogsTest, TheAllianceConfirmationComesUpAtOnceAndNeverForAFallenCivilization) {
    // Static, so the lambda can read it without a capture. It is set in a separate statement
    // because a static's initializer runs only once, even if the test is repeated.
    static int senate;
    senate = 1;
    SetModalTest(ModalRow::Senate, [] { return senate; });
    // The plain question waits while the senate is open; the confirmation does not.
    DialogHumanHonorAlliance(2, 3);
    EXPECT_FALSE(Shown());
    // The question was kept, not dropped: one message waits in the queue.
    EXPECT_EQ(QueryEventMessages().QueryCount(), 1u);
    DialogHumanHonorAllianceConfirm(2, 3);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(dialog_->QueryAction(), D::kHonorAlliance);
    EXPECT_EQ(dialog_->QueryObjects().ally, 2);
    EXPECT_EQ(dialog_->QueryObjects().enemy, 3);
    const std::string text = dialog_->QueryText();
    EXPECT_NE(text.find("Selvarin Accord"), std::string::npos) << text;
    EXPECT_NE(text.find("Quorin Hegemony"), std::string::npos) << text;
    dialog_->Close();
    senate = 0;
    // The waiting question is thrown away, so that it cannot come up and make the last check fail.
    ClearEventMessages();
    // The enemy still exists but is eliminated, which alone must stop the question. The call with
    // 9 covers an index without a civilization.
    enemy_->SetEliminated(1);
    DialogHumanHonorAllianceConfirm(2, 3);
    DialogHumanHonorAllianceConfirm(2, 9); // nobody there
    EXPECT_FALSE(Shown());
}

TEST_F(StandardDialogsTest, TheLoggedMessagesComeUpOneByOneAndTheWalkEndsByClosing) {
    // The return value is a status, not the entry's number: all three calls give 0 while they fill
    // entries 0, 1 and 2.
    ASSERT_EQ(player_->AddEventLogText("First news", "", 7, "Gfx/Shot.pcx"), 0);
    ASSERT_EQ(player_->AddEventLogEntry(1, 3, 0, "A farm"), 0); // about a planet: not walked
    ASSERT_EQ(player_->AddEventLogText("Second news", "", 7, ""), 0);
    ShowNextCivEvent();
    ASSERT_TRUE(Shown());
    EXPECT_STREQ(dialog_->QueryText(), "First news");
    EXPECT_EQ(player_->QueryEventEntry(0)->used, kCivEventShown);
    // The posted message comes up as a notice, and any action but a clip starts the walk over.
    EXPECT_EQ(dialog_->QueryCivEventCursor(), 0u);
    // Set by hand, since the notice has just put the cursor back to 0. The clip action must leave
    // it at 1 and the notice action must clear it.
    dialog_->SetCivEventCursor(1);
    dialog_->SetAction(D::kModelClip);
    EXPECT_EQ(dialog_->QueryCivEventCursor(), 1u);
    dialog_->SetAction(D::kNotice);
    EXPECT_EQ(dialog_->QueryCivEventCursor(), 0u);
    // From entry 1 the entry about a planet is passed over (a message waits while the dialog is up).
    dialog_->Close();
    dialog_->SetCivEventCursor(1);
    ShowNextCivEvent();
    EXPECT_STREQ(dialog_->QueryText(), "Second news");
    // Still 1: an entry that is passed over is not marked as shown.
    EXPECT_EQ(player_->QueryEventEntry(1)->used, 1);
    EXPECT_EQ(player_->QueryEventEntry(2)->used, kCivEventShown);
    // Nothing left after the last entry: the dialog closes and the walk starts over.
    dialog_->SetCivEventCursor(3);
    // The walk begins behind the three entries added above, finds nothing to show in the rest of
    // the log and ends.
    ShowNextCivEvent();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(dialog_->QueryCivEventCursor(), 0u);
    EXPECT_EQ(dialog_->QueryAction(), D::kNotice);
}

TEST_F(StandardDialogsTest, NamingAStarIsAskedOnlyOfTheStarTheStarWindowShows) {
    // Eight raw bytes serve as the star, as the calls here compare only its address and never read
    // it.
    auto* star = reinterpret_cast<classStar*>(new char[8]);
    galaxy_->SetStar(6, star);
    // The dialog is still hidden here, so the answer is no before the action or the window's star
    // matters.
    EXPECT_EQ(IsNamingStar(star), 0);
    dialog_->SetAction(D::kNameStar);
    dialog_->Show();
    EXPECT_EQ(IsNamingStar(star), 0); // the window shows no star
    links_.windowStar = 6;
    EXPECT_EQ(IsNamingStar(star), 1);
    EXPECT_EQ(IsNamingStar(nullptr), 0);
    // The dialog stays visible and the window keeps slot 6, so only the action can turn the answer
    // back to 0.
    dialog_->SetAction(D::kNameShip);
    EXPECT_EQ(IsNamingStar(star), 0);
    // The slot is emptied before the bytes are freed, so the galaxy is not left with a dangling
    // pointer when the fixture goes.
    galaxy_->SetStar(6, nullptr);
    delete[] reinterpret_cast<char*>(star);
}

// Stands outside the fixture because it needs the windows made by the program's own registration,
// not a dialog built by hand.
TEST(EventScreens, TheProgramsRegistrationMakesTheWindowsAndShutdownRemovesThem) {
    TestGalaxy galaxy;
    SetInterfaceThread();
    // The screens are registered first, then the UI layer is made, and only then the dialog and
    // the event windows.
    InstallEventScreens();
    CreateUILayer();
    CreateMessageDialog();
    CreateEventWindows();
    ASSERT_NE(QueryGenericDialog(), nullptr);
    // The dialog that receives event messages and the one that asks the questions must be the same
    // object.
    EXPECT_EQ(QueryEventMessageDialog(), QueryGenericDialog());
    ASSERT_NE(QueryRandomEventWin(), nullptr);
    EXPECT_NE(QueryResearchNewsWin(), nullptr);
    EXPECT_NE(QueryNewsScreen(), nullptr);
    EXPECT_NE(QueryRandomEventWindow(), nullptr);
    EXPECT_NE(QueryRandomEventPopup(), nullptr);
    // The model's pop-up story comes up in the random-event window, not as a message.
    galaxy->ShowRandomEventMessage("A quiet month", "gfx/none.pcx", "", 0);
    EXPECT_STREQ(QueryRandomEventWin()->QueryParagraph(), "A quiet month");
    EXPECT_FALSE(QueryRandomEventWin()->QueryHidden());
    // The windows go while the UI layer still exists. Each query must then give null, so that no
    // caller is handed a deleted window.
    RemoveAddedScreens();
    EXPECT_EQ(QueryGenericDialog(), nullptr);
    EXPECT_EQ(QueryEventMessageDialog(), nullptr);
    EXPECT_EQ(QueryRandomEventWin(), nullptr);
    EXPECT_EQ(QueryRandomEventWindow(), nullptr);
    EXPECT_EQ(QueryRandomEventPopup(), nullptr);
    DestroyUILayer();
}

} // namespace
