/*
 * Checks the relations page, and at the end the report page, through the real screens that the
 * shared fixture provides. Each test adds races, refreshes the hub so that its race order takes
 * them in, updates the page and then reads its rows, fonts or texts.
 */
#include "game/screens/foreign/foreign_relations_screen.h"

#include "game/screens/foreign/foreign_report_screen.h"
#include "game/screens/foreign/foreign_test_fixture.h"

namespace {

using R = ForeignRelationsScreen;

// Adds shortcuts to the page under test.
class ForeignRelationsTest : public foreign_test::ForeignTest {
protected:
    // Dereferences without a test, so the fixture must have created the page first.
    R& Relations() { return *QueryForeignRelationsScreen(); }
    // The slider stands for the whole row, since FillRow shows it and ClearRow hides it along with
    // the row's other controls.
    bool RowShown(int r) {
        MWin* slider = Relations().QueryControl(static_cast<uint16_t>(R::kKeySlider + r));
        return slider && !slider->QueryHidden();
    }
};

// Two races fill rows 0 and 1, and rows 2 to 4 must hide. The Unknown text of row 2 also proves
// that the classes are written after the row is cleared.
TEST_F(ForeignRelationsTest, RowsFollowTheRaceOrderAndRowsPastItHide) {
    classCivilization* first = Race(2, 10);
    Race(5, 20);
    first->SetRelation(0, 9);
    Hub().Refresh();
    Relations().UpdateRaceRows();
    EXPECT_TRUE(RowShown(0));
    EXPECT_TRUE(RowShown(1));
    for (int r = 2; r < R::kRows; ++r)
        EXPECT_FALSE(RowShown(r)) << r;
    EXPECT_EQ(Relations().QueryRow(0).relation, 9);
    EXPECT_STREQ(Relations().QueryRow(0).name, first->QueryName());
    EXPECT_STREQ(Relations().QueryRow(0).relationText, QueryUIString("ForeignPolicy", "Relations_9"));
    EXPECT_STREQ(Relations().QueryRow(2).military, QueryUIString("ForeignPolicy", "Unknown"));
}

// Both races tie at 50 against the player's 10, and the tie must not push either one down a class.
TEST_F(ForeignRelationsTest, EqualStrengthAboveThePlayersIsTheStrongest) {
    Race(1, 10)->SetMilitaryStrength(50);
    Race(2, 20)->SetMilitaryStrength(50);
    player_->SetMilitaryStrength(10);
    Hub().Refresh();
    Relations().UpdateRaceRows();
    const char* strongest = QueryUIString("ForeignPolicy", "Strongest");
    EXPECT_STREQ(Relations().QueryRow(0).military, strongest);
    EXPECT_STREQ(Relations().QueryRow(1).military, strongest);
}

// Levels 0, 6 and 12 cover the default below, between and above the levels with a font of their
// own.
TEST_F(ForeignRelationsTest, TheRelationTextTakesTheFontOfItsLevel) {
    const struct {
        int32_t level;
        const char* font;
    } cases[] = {{0, "VerdanaLtBlue12B"}, {1, "Verdana01Race12B"}, {2, "Verdana03Race12B"}, {4, "Verdana00Race12B"},
                 {6, "VerdanaLtBlue12B"}, {7, "Verdana04Race12B"}, {9, "Verdana04Race12B"}, {12, "VerdanaLtBlue12B"}};
    for (const auto& c : cases)
        EXPECT_STREQ(R::RelationFont(c.level), c.font) << c.level;
}

// The second argument of Race decides the order: index 3 with 10 comes before index 1 with 30, so
// the second row selects index 1. Messages carry field ids, hence the lookup from key to id.
TEST_F(ForeignRelationsTest, ClickingARowMakesItsRaceCurrentAndAnEmptyRowDoesNothing) {
    Race(1, 30);
    Race(3, 10);
    Hub().Refresh();
    const uint16_t second = Relations().QueryFields().QueryFieldID(R::kKeyClickArea + 1);
    const uint16_t empty = Relations().QueryFields().QueryFieldID(R::kKeyClickArea + 3);
    EXPECT_EQ(Relations().HandleMessage(MakeMessage(kEventLeftDown, empty), 0, 0), 0u);
    EXPECT_EQ(Hub().QueryCurrentPosition(), 0);
    EXPECT_EQ(Relations().HandleMessage(MakeMessage(kEventLeftDown, second), 0, 0), 1u);
    EXPECT_EQ(Hub().QueryCurrentRaceIndex(), 1);
}

// The percent signs in the description must come through as plain text, which would fail if it
// were ever used as a format.
TEST_F(ForeignRelationsTest, TheReportShowsTheDescriptionAsItStands) {
    Hub().Refresh();
    ForeignReportScreen* report = QueryForeignReportScreen();
    ASSERT_NE(report, nullptr);
    report->Refresh();
    EXPECT_STREQ(report->QueryReport(), QueryUIString("ForeignReport", "NoRace"));
    Race(4, 10)->SetDescription("They trade at 50% %s %d of cost.");
    Hub().Refresh();
    report->Refresh();
    EXPECT_STREQ(report->QueryReport(), "They trade at 50% %s %d of cost.");
    EXPECT_STREQ(report->QueryNotes(), QueryUIString("ForeignReport", "NoEvents"));
}

} // namespace
