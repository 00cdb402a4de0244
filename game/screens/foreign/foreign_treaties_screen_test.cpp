#include "game/screens/foreign/foreign_treaties_screen.h"

#include "game/screens/foreign/foreign_test_fixture.h"
#include "game/screens/widgets/treaty_diagram.h"

namespace {

using T = ForeignTreatiesScreen;
constexpr uint32_t kBlue = 0xFF2020, kRed = 0x2020FF;

class ForeignTreatiesTest : public foreign_test::ForeignTest {
protected:
    T& Treaties() { return *QueryForeignTreatiesScreen(); }
    int CountLines(uint32_t colour) {
        int n = 0;
        for (const auto& line : Treaties().QueryDiagram()->ComputeLines())
            n += line.colour == colour ? 1 : 0;
        return n;
    }
};

TEST_F(ForeignTreatiesTest, AlliesAndEnemiesAreJoinedByTheirLinesAndTheSwitchesTakeThemAway) {
    classCivilization* one = Race(1, 10);
    classCivilization* two = Race(2, 10);
    classCivilization* three = Race(3, 10);
    Race(4, 10, false);
    one->SetRelation(2, 9);
    two->SetRelation(1, 9);
    three->SetRelation(0, 1);
    player_->SetRelation(3, 1);
    Hub().Refresh();
    Treaties().BuildTreatyMatrix();
    ASSERT_NE(Treaties().QueryDiagram(), nullptr);
    EXPECT_EQ(Treaties().QueryTreaty(1, 2, T::kAlliance), 1);
    EXPECT_EQ(Treaties().QueryTreaty(0, 3, T::kWar), 1);
    EXPECT_EQ(Treaties().QueryTreaty(1, 3, T::kWar), 0);
    // Each pair is drawn from both ends along the same two points.
    EXPECT_EQ(CountLines(kBlue), 2);
    EXPECT_EQ(CountLines(kRed), 2);
    // The empire not met has no logo and no lines.
    EXPECT_EQ(Treaties().QueryRaceShown(4), 0);
    MWin* logo = Treaties().QueryControl(T::kKeyLogo + 4);
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->QueryHidden());
    Treaties().ToggleKind(T::kAlliance);
    EXPECT_EQ(CountLines(kBlue), 0);
    EXPECT_EQ(CountLines(kRed), 2);
    Treaties().ToggleKind(T::kAlliance);
    EXPECT_EQ(CountLines(kBlue), 2);
    // Switching an empire off takes all its lines; a second click brings them back.
    Treaties().ToggleRace(3);
    EXPECT_EQ(CountLines(kRed), 0);
    // The page is hidden here (the hub shows its relations page): the logo still stays off.
    ASSERT_TRUE(Treaties().QueryHidden());
    Treaties().BuildTreatyMatrix();
    EXPECT_EQ(Treaties().QueryRaceShown(3), 0) << "a logo the player switched off stays off";
    Hub().HandleMessage(Activated(ForeignPolicyScreen::kKeyTreaties), 0, 0);
    EXPECT_EQ(Treaties().QueryRaceShown(3), 0) << "and stays off when the page shows";
    Treaties().ToggleRace(3);
    EXPECT_EQ(CountLines(kRed), 2);
}

} // namespace
