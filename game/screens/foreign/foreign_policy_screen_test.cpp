/*
 * Drives the foreign policy screen through simulated button presses and checks the result in three
 * places: the screen's queries, the visibility of its controls, and the relations and shares
 * stored in the civilizations. Tests set up empires and relations first and then call Refresh,
 * which rebuilds the race order that the current position indexes. Presses after that act on
 * whichever race the position selects, so several tests assert the current race before pressing
 * anything. The last test also runs the key check on small hand-made field tables.
 */
#include "game/screens/foreign/foreign_policy_screen.h"

#include <string>
#include <vector>

#include "engine/windows/mwin_slider.h"
#include "game/screens/foreign/field_table_keys.h"
#include "game/screens/foreign/foreign_test_fixture.h"
#include "game/shell/field_row.h"

namespace {

using F = ForeignPolicyScreen;

class ForeignPolicyScreenTest : public foreign_test::ForeignTest {};

// Equal populations fall back to the higher slot first: with 30, 10 and 30 in slots 1, 3 and 5,
// the order is 3, 5, 1. In the second case slot 2 has the smallest population but is unmet, so 4
// (40) leads 1 (50). Unused places hold -1.
TEST_F(ForeignPolicyScreenTest, TheRaceOrderPacksTheMetLivingEmpiresSmallestPopulationFirst) {
    const struct {
        const char* name;
        std::vector<int32_t> slots, populations;
        std::vector<bool> met;
        std::vector<int32_t> order;
    } cases[] = {
        {"equal populations in descending slot order",
         {1, 3, 5},
         {30, 10, 30},
         {true, true, true},
         {3, 5, 1, -1, -1, -1}},
        {"an empire not met stays out", {1, 2, 4}, {50, 20, 40}, {true, false, true}, {4, 1, -1, -1, -1, -1}},
        {"no one met", {2}, {10}, {false}, {-1, -1, -1, -1, -1, -1}},
    };
    // All five empires are made once, because the cases share them and change only populations and
    // relations.
    for (int32_t slot = 1; slot <= 5; ++slot)
        Race(slot, 1, false);
    for (const auto& c : cases) {
        // Clears the previous case's relations; otherwise slot 5, met in the first case, would
        // still be listed in the second.
        for (int32_t slot = 1; slot <= 5; ++slot)
            player_->SetRelation(slot, 0);
        for (size_t i = 0; i < c.slots.size(); ++i) {
            colonies_[c.slots[i]]->SetPopulation(static_cast<uint32_t>(c.populations[i]));
            player_->SetRelation(c.slots[i], c.met[i] ? 5 : 0);
        }
        Hub().Refresh();
        EXPECT_EQ(Order(), c.order) << c.name;
    }
}

TEST_F(ForeignPolicyScreenTest, AnEliminatedEmpireIsLeftOutOfTheOrder) {
    Race(1, 10);
    Race(2, 20)->SetEliminated(1);
    Hub().Refresh();
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, -1, -1, -1, -1, -1}));
}

TEST_F(ForeignPolicyScreenTest, WithNoOneMetTheArrowsHideAndTheSlidersAreOff) {
    Hub().Refresh();
    EXPECT_FALSE(Shown(F::kKeyRaceLeft));
    EXPECT_FALSE(Shown(F::kKeyRaceRight));
    EXPECT_FALSE(Shown(F::kKeyBreakAlliance));
    // Position 0 holds -1 when the order is empty, which yields a null race.
    EXPECT_EQ(Hub().QueryCurrentRace(), nullptr);
    // The arrows and the share buttons change nothing without a race.
    Press(F::kKeyRaceRight);
    Press(F::kKeyEspiRight);
    Press(F::kKeySpeak);
    Press(F::kKeyBreakAlliance);
    EXPECT_EQ(Hub().QueryCurrentPosition(), 0);
    // Checks the whole range of slots, so a share written to a wrong slot shows up too.
    for (int32_t slot = 0; slot < 36; ++slot)
        EXPECT_EQ(player_->QueryEspionageShare(slot), 0);
    EXPECT_STREQ(Hub().QueryRaceText(), "");
}

TEST_F(ForeignPolicyScreenTest, TheArrowsStoreSharesPastTheSliderButNeverPastTheWholeIncome) {
    Race(2, 10);
    Hub().Refresh();
    ASSERT_EQ(Hub().QueryCurrentRaceIndex(), 2);
    // Thirty steps pass the slider's limit of 25: the stored share reaches 30 while the slider
    // control stays within its range.
    for (int i = 0; i < 30; ++i)
        Press(F::kKeyEspiRight);
    EXPECT_EQ(player_->QueryEspionageShare(2), 30);
    auto* slider = dynamic_cast<MWinSlider*>(Hub().QueryControl(F::kKeyEspiSlider));
    ASSERT_NE(slider, nullptr);
    EXPECT_LE(slider->QueryPosition(), F::kSliderMax);
    // Unclamped, these presses would bring the share to 230.
    for (int i = 0; i < 200; ++i)
        Press(F::kKeyEspiRight);
    EXPECT_EQ(player_->QueryEspionageShare(2), F::kShareMax);
    // The share stays at 0 rather than going to -3, so the single step right that follows gives 1.
    for (int i = 0; i < 3; ++i)
        Press(F::kKeyDestLeft);
    EXPECT_EQ(player_->QueryDestabilizeShare(2), 0);
    Press(F::kKeyDestRight);
    EXPECT_EQ(player_->QueryDestabilizeShare(2), 1);
    // The shares live in the civilization: showing the race again reads them back.
    Hub().ShowCurrentRace();
    // This value is the screen's own copy of the share and may exceed the slider control's range.
    EXPECT_EQ(Hub().QueryEspionageSlider(), F::kShareMax);
    EXPECT_EQ(Hub().QueryDestabilizeSlider(), 1);
}

TEST_F(ForeignPolicyScreenTest, TheRaceArrowsStepThroughTheOrderAndWrap) {
    Race(1, 30);
    Race(4, 10);
    Hub().Refresh();
    ASSERT_EQ(Order(), (std::vector<int32_t>{4, 1, -1, -1, -1, -1}));
    EXPECT_TRUE(Shown(F::kKeyRaceLeft));
    Press(F::kKeyRaceRight);
    EXPECT_EQ(Hub().QueryCurrentRaceIndex(), 1);
    // Two races are listed, so stepping right from position 1 wraps to 0 and skips the -1 places.
    Press(F::kKeyRaceRight);
    EXPECT_EQ(Hub().QueryCurrentRaceIndex(), 4);
    Press(F::kKeyRaceLeft);
    EXPECT_EQ(Hub().QueryCurrentRaceIndex(), 1);
    EXPECT_STREQ(Hub().QueryRaceText(), galaxy_->FindCivilization(1)->QueryLeaderName());
}

TEST_F(ForeignPolicyScreenTest, BreakAllianceShowsOnlyForAnAllyAndEndsTheAlliance) {
    classCivilization* ally = Race(3, 10);
    Race(5, 20);
    player_->SetRelation(3, 9);
    // Slot 0 is the player: the alliance is held on both sides, and breaking it must lower both
    // from 9 to 7.
    ally->SetRelation(0, 9);
    Hub().Refresh();
    ASSERT_EQ(Hub().QueryCurrentRaceIndex(), 3);
    EXPECT_TRUE(Shown(F::kKeyBreakAlliance));
    Press(F::kKeyRaceRight);
    EXPECT_FALSE(Shown(F::kKeyBreakAlliance)) << "not allied with 5";
    Press(F::kKeyRaceLeft);
    Press(F::kKeyBreakAlliance);
    EXPECT_EQ(player_->QueryRelation(3), 7);
    EXPECT_EQ(ally->QueryRelation(0), 7);
    EXPECT_FALSE(Shown(F::kKeyBreakAlliance));
}

TEST_F(ForeignPolicyScreenTest, ThePageButtonsSwitchThePagesByTheModeWord) {
    Race(1, 10);
    Hub().Refresh();
    const struct {
        uint16_t button, page;
        uint32_t mode;
    } pages[] = {{F::kKeyReport, F::kKeyReportWin, F::kModeReport},
                 {F::kKeyTreaties, F::kKeyTreatiesWin, F::kModeTreaties},
                 {F::kKeyStats, F::kKeyStatsWin, F::kModeStats},
                 {F::kKeyRelations, F::kKeyRelationsWin, F::kModeRelations}};
    for (const auto& p : pages) {
        Press(p.button);
        EXPECT_EQ(Hub().QueryMode(), p.mode);
        // Checks all four pages after each press, so a page left visible from the previous mode
        // fails.
        for (const auto& other : pages)
            EXPECT_EQ(Shown(other.page), other.page == p.page) << p.mode << " " << other.page;
    }
}

TEST_F(ForeignPolicyScreenTest, ATableWithAKeyTwiceIsRefused) {
    const MWinFieldDef twice[] = {FieldRow(kFieldButton, "One", 33), FieldRow(kFieldGroup, "Frame", 4),
                                  FieldRow(kFieldEndNested, "", 0), FieldRow(kFieldButton, "Two", 33),
                                  FieldRow(kFieldEnd, "", 0)};
    EXPECT_FALSE(CheckFieldKeys(twice, "Test screen"));
    // Key 0 occurs on three end rows here and is still accepted, so only repeated nonzero keys
    // count as duplicates.
    const MWinFieldDef once[] = {FieldRow(kFieldButton, "One", 33), FieldRow(kFieldGroup, "Frame", 4),
                                 FieldRow(kFieldEndNested, "", 0), FieldRow(kFieldEndNested, "", 0),
                                 FieldRow(kFieldEnd, "", 0)};
    EXPECT_TRUE(CheckFieldKeys(once, "Test screen"));
    // The screen's own table, with its two pages that once shared a key, builds.
    EXPECT_NE(Hub().QueryControl(F::kKeyUPWin), Hub().QueryControl(F::kKeyMinorRacesWin));
    EXPECT_NE(Hub().QueryControl(F::kKeyMinorRacesWin), nullptr);
}

} // namespace
