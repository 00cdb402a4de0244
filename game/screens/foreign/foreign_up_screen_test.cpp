/*
 * These tests drive the United Planets page through the foreign policy hub, with the fixture's
 * galaxy, player and dialog behind it. A test sets laws, membership or influence in the model,
 * refreshes the page, and then reads back its texts, slots and control flags. The helpers write
 * straight into the law table and build the expected lines from the same string tables as the
 * game, so no wording is fixed here. The hub has to be called for before the page is used, which
 * Page() takes care of.
 */
#include "game/screens/foreign/foreign_up_screen.h"

#include <string>

#include "engine/core/text_formatter.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/foreign/foreign_screens.h"
#include "game/screens/foreign/foreign_test_fixture.h"
#include "game/screens/widgets/pie_chart.h"

namespace {

using U = ForeignUPScreen;

class ForeignUPScreenTest : public foreign_test::ForeignTest {
protected:
    void SetUp() override {
        ForeignTest::SetUp();
        // The page comes to the hub through the game's own installation.
        InstallForeignScreens();
    }
    // The hub is asked for first because the page pointer is dereferenced unchecked. The first
    // test asserts that the pointer is set once the hub has been called for.
    U& Page() {
        Hub();
        return *QueryForeignUPScreen();
    }
    // Writes the law in place and returns it, so that a caller can add an empire flag to the same
    // entry. Flags already set are left alone. An expiry of 0 stands for a law without a year in
    // its line.
    UPResolution& Law(int32_t kind, int32_t value, int32_t expiry = 0) {
        UPResolution& law = *galaxy_->QueryLaw(kind);
        law.inForce = 1;
        law.parameter = value;
        law.expiryYear = expiry;
        return law;
    }
    std::string Template(int32_t kind) {
        std::string key = "Description";
        key += std::to_string(kind);
        return QueryUIString("UPLaws", key.c_str());
    }
    // The control's own flag: the page itself may be hidden behind another page.
    bool PageShown(uint16_t key) {
        // A control that is missing counts as not shown, so a false result alone does not prove
        // that the control exists.
        MWin* control = Page().QueryControl(key);
        return control && !(control->QueryFlags() & MWin::kHidden);
    }
};

TEST_F(ForeignUPScreenTest, TheHubShowsItsUnitedPlanetsButtonAndPage) {
    Hub();
    ASSERT_NE(QueryForeignUPScreen(), nullptr);
    EXPECT_TRUE(Shown(ForeignPolicyScreen::kKeyUnitedPlanets));
    Press(ForeignPolicyScreen::kKeyUnitedPlanets);
    EXPECT_EQ(Hub().QueryMode(), ForeignPolicyScreen::kModeUnitedPlanets);
    EXPECT_FALSE(Page().QueryFlags() & MWin::kHidden);
    EXPECT_NE(Page().QueryControl(U::kKeyLaws), nullptr);
}

TEST_F(ForeignUPScreenTest, EachLawInForceReadsAsItsTextWithItsYear) {
    Race(1, 10);
    Race(2, 10);
    Hub().Refresh();
    // No law: the box is empty.
    Page().Refresh();
    EXPECT_STREQ(Page().QueryLaws(), "");
    const std::string through = QueryUIString("ForeignUP", "EffectiveThrough");
    // Kind 3 has an expiry, so its line must open with the year text; the others have 0 and begin
    // with their own text. For kind 13 the value 1 must read as the name of race 2, while for kind
    // 18 the value 2 is the government index itself.
    const struct {
        int32_t kind, value, expiry;
        std::string line;
    } cases[] = {
        {2, 0, 0, Template(2)},
        {3, 5, 2190, through + " 2190, " + FormatText(Template(3).c_str(), {5})},
        {13, 1, 0, FormatText(Template(13).c_str(), {Name(2)})},
        {18, 2, 0, FormatText(Template(18).c_str(), {galaxy_->QueryGovernmentName(2)})},
    };
    // LawLine reads the model directly, so no page refresh is needed. The entry is reset after its
    // check, which leaves the table empty for the exact comparison of the whole box below.
    for (const auto& c : cases) {
        Law(c.kind, c.value, c.expiry);
        EXPECT_EQ(U::LawLine(c.kind), c.line) << c.kind;
        *galaxy_->QueryLaw(c.kind) = UPResolution{};
        EXPECT_EQ(U::LawLine(c.kind), "") << c.kind;
    }
    // The two laws that name an empire each name their own, and the aid law puts its year first.
    Law(6, 50, 2186).empireFlag[1] = 1;
    Law(31, 1).empireFlag[2] = 1;
    EXPECT_EQ(U::LawLine(6), FormatText(Template(6).c_str(), {2186, Name(1)}));
    EXPECT_EQ(U::LawLine(31), FormatText(Template(31).c_str(), {Name(2), 1}));
    Page().Refresh();
    // Each law adds a space and a hyphen, its line, and then a space, a newline, a space, a
    // newline and a space. The trailing space of law 6 meets the leading space of law 31, hence
    // the two spaces before the second hyphen. Laws come in ascending order of kind.
    std::string laws = " -";
    laws += U::LawLine(6);
    laws += " \n \n  -";
    laws += U::LawLine(31);
    laws += " \n \n ";
    EXPECT_EQ(std::string(Page().QueryLaws()), laws);
}

TEST_F(ForeignUPScreenTest, ManyLongLawsAreCutToTheBoxNeverPastIt) {
    for (int32_t kind = U::kFirstLaw; kind <= U::kLastLaw; ++kind)
        Law(kind, 1, 2999);
    Page().Refresh();
    // The buffer holds 5000 bytes, so 4999 characters and the terminator fill it exactly.
    EXPECT_EQ(std::string(Page().QueryLaws()).size(), U::kLawsSize - 1);
}

TEST_F(ForeignUPScreenTest, TheSharesOfTheCouncilsInfluence) {
    player_->SetUPMember(1);
    // The pie weighs the accumulated points the council counts; last month's gains would give
    // the player 10% where the points give 75%.
    player_->SetInfluence(10);
    player_->SetInfluenceTotal(300);
    Race(1, 10)->SetInfluenceTotal(100);
    galaxy_->FindCivilization(1)->SetInfluence(90);
    Race(3, 10, false)->SetInfluenceTotal(900); // not met: not in the council's pie
    Race(4, 10)->SetInfluenceTotal(0);
    Hub().Refresh();
    Page().Refresh();
    // Slots are filled without gaps: race 3 is left out, so race 4 moves up to slot 2. The total
    // is 300 + 100 + 0 = 400, which gives 75%, 25% and 0%; the 900 of race 3 would have made the
    // player's share 23%.
    EXPECT_EQ(Page().QuerySlotCivilization(0), 0);
    EXPECT_EQ(Page().QuerySlotCivilization(1), 1);
    EXPECT_EQ(Page().QuerySlotCivilization(2), 4);
    EXPECT_EQ(Page().QuerySlotCivilization(3), -1);
    EXPECT_STREQ(Page().QuerySlotName(1), Name(1));
    EXPECT_STREQ(Page().QuerySlotShare(0), "75%");
    EXPECT_STREQ(Page().QuerySlotShare(1), "25%");
    EXPECT_STREQ(Page().QuerySlotShare(2), "0%");
    EXPECT_STREQ(Page().QuerySlotShare(3), "");
    ASSERT_NE(Page().QueryPie(), nullptr);
    // Race 4 counts as a slice although its share is zero.
    EXPECT_EQ(Page().QueryPie()->QuerySliceCount(), 3);
    // A hundred times a great influence does not wrap: the shares stay right.
    player_->SetInfluenceTotal(2000000000);
    // The sum of 4000000000 is already past the signed 32-bit range, and a hundred times one share
    // is 200000000000, so the arithmetic has to be wider than 32 bits.
    galaxy_->FindCivilization(1)->SetInfluenceTotal(2000000000);
    Page().Refresh();
    EXPECT_STREQ(Page().QuerySlotShare(0), "50%");
    EXPECT_STREQ(Page().QuerySlotShare(1), "50%");
    // Nobody with influence: every share reads 0%.
    for (int32_t c : {0, 1, 4})
        galaxy_->FindCivilization(c)->SetInfluenceTotal(0);
    // The total is now zero, so the shares must come out without dividing by it.
    Page().Refresh();
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_STREQ(Page().QuerySlotShare(slot), "0%") << slot;
}

TEST_F(ForeignUPScreenTest, LeavingClearsTheLawsAndThePageShowsTheOutsider) {
    GameDialogLinks links;
    SetDialogLinks(&links);
    player_->SetUPMember(1);
    Race(1, 10);
    Law(7, 1, 2190);
    Hub().Refresh();
    Press(ForeignPolicyScreen::kKeyUnitedPlanets);
    EXPECT_TRUE(PageShown(U::kKeyLeave));
    EXPECT_TRUE(PageShown(U::kKeyLeaveBox));
    EXPECT_STREQ(Page().QueryInfo(), QueryUIString("ForeignUP", "UPDescription_Normal"));
    // No: nothing changes.
    Page().HandleMessage(Activated(U::kKeyLeave), 0, 0);
    ASSERT_EQ(dialog_->QueryAction(), classGenericDialog::kLeaveUP);
    // The answer is set before Close, because the outcome is checked right after the dialog
    // closes.
    dialog_->SetAnswer(0);
    dialog_->Close();
    EXPECT_EQ(player_->QueryUPMember(), 1);
    EXPECT_EQ(galaxy_->QueryLaw(7)->inForce, 1);
    // Yes: out of the council, every law void, and the page says so at once.
    Page().HandleMessage(Activated(U::kKeyLeave), 0, 0);
    dialog_->SetAnswer(1);
    dialog_->Close();
    // The links are a local of this test, so the global pointer is withdrawn before they go out of
    // scope.
    SetDialogLinks(nullptr);
    EXPECT_EQ(player_->QueryUPMember(), 0);
    EXPECT_EQ(galaxy_->QueryLaw(7)->inForce, 0);
    EXPECT_EQ(galaxy_->QueryLaw(7)->expiryYear, 0);
    EXPECT_STREQ(Page().QueryLaws(), "");
    EXPECT_FALSE(PageShown(U::kKeyLeave));
    EXPECT_FALSE(PageShown(U::kKeyLeaveBox));
    EXPECT_STREQ(Page().QueryInfo(), QueryUIString("ForeignUP", "UPDescription_NotInUP"));
    // Outside the council the player still has its slice.
    EXPECT_EQ(Page().QuerySlotCivilization(0), 0);
    EXPECT_EQ(Page().QuerySlotCivilization(1), 1);
}

TEST_F(ForeignUPScreenTest, TheQuickBarChoosesTheCurrentRace) {
    Race(1, 30);
    Race(2, 10);
    Hub().Refresh();
    Page().Refresh();
    EXPECT_TRUE(PageShown(U::kKeyQuickBar));
    EXPECT_TRUE(PageShown(U::kKeyQuickBar + 1));
    EXPECT_FALSE(PageShown(U::kKeyQuickBar + 2));
    EXPECT_EQ(Hub().QueryCurrentRaceIndex(), 2);
    MWin* second = Page().QueryControl(U::kKeyQuickBar + 1);
    ASSERT_NE(second, nullptr);
    // The message carries the event in its upper 16 bits and the control's window ID in the lower
    // 16, not its layout key. The second logo stands for race 1 here, so the click moves the
    // current race from 2 to 1 and the marker to the second place.
    Page().HandleMessage((uint32_t(kEventLeftDown) << 16) | second->QueryID(), 0, 0);
    EXPECT_EQ(Hub().QueryCurrentRaceIndex(), 1);
    EXPECT_TRUE(PageShown(U::kKeyMarker + 1));
    EXPECT_FALSE(PageShown(U::kKeyMarker));
}

} // namespace
