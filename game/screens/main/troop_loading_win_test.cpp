// The troop-loading panel: how much a ship may take aboard, the people taken exactly from the
// colonies, the arrows at the ends of the range, and a launch that conserves every person.
#include "game/screens/main/troop_loading_win.h"

#include <vector>

#include "game/empire/colony.h"
#include "game/rules/ship_type.h"
#include "game/screens/main/map_screen_test_fixture.h"

namespace {

using T = classTroopLoadingWin;

// Each row holds the capacity, the people already aboard, the people at the star and the expected
// result. With capacity 10 and 4 aboard there is room for 6, so 6 of the 7 people may load. With 5
// aboard against a capacity of 3 the result must be 0, not a negative room wrapped to a huge
// unsigned number.
TEST(TroopLoading, AShipTakesAsManyAsItHasRoomForAndTheStarHas) {
    const struct {
        int32_t capacity, aboard;
        uint32_t population, loadable;
    } kRows[] = {
        {10, 0, 7, 7},  {5, 0, 7, 5}, {10, 4, 7, 6},
        {10, 10, 7, 0}, {3, 5, 7, 0}, {-1, 0, 7, 0}, // no capacity given: no room, not all the star's people
        {200, 0, 0, 0},
    };
    for (const auto& row : kRows)
        EXPECT_EQ(T::LoadableAmount(row.capacity, row.aboard, row.population), row.loadable)
            << row.capacity << " " << row.aboard << " " << row.population;
}

// The expected values follow from a rounded-down proportional share and then single steps. Taking
// 3 from {4, 0, 4} gives 4 * 3 / 8 = 1 from both populated colonies, and the one still owed comes
// from the first, which leaves {2, 0, 3}. Asking 5 of {2} empties the colony and stops there.
TEST(TroopLoading, ExactlyTheAmountIsTakenFromTheColonies) {
    const struct {
        std::vector<uint32_t> before;
        uint32_t amount;
        std::vector<uint32_t> after;
    } kRows[] = {
        {{7}, 3, {4}}, // not 5: the colony loses exactly the three aboard
        {{10, 5}, 6, {6, 3}}, {{1, 1, 1}, 2, {0, 0, 1}}, {{2}, 5, {0}}, {{4, 0, 4}, 3, {2, 0, 3}}, {{7, 7}, 0, {7, 7}},
    };
    for (const auto& row : kRows) {
        std::vector<uint32_t> populations = row.before;
        uint32_t before = 0, after = 0;
        for (uint32_t p : row.before)
            before += p;
        const uint32_t taken = T::TakeFromColonies(populations.data(), int(populations.size()), row.amount);
        EXPECT_EQ(populations, row.after) << row.amount;
        for (uint32_t p : populations)
            after += p;
        // The returned count must match the real loss: for {2} and an amount of 5 it is 2, not the
        // 5 asked for.
        EXPECT_EQ(before - after, taken) << row.amount;
    }
}

class TroopLoadingWinTest : public map_screen_test::SectorMapTest {
protected:
    void SetUp() override {
        SectorMapTest::SetUp();
        panel_ = QueryTroopLoadingWin();
        ASSERT_NE(panel_, nullptr);
        // The search stops at the first star of empire 0 that has people; an empty star would
        // leave nothing to load.
        for (int32_t i = 0; !star_ && i < galaxy_->QueryStarCount(); ++i)
            if (classStar* star = galaxy_->QueryStar(i); star && star->QueryOwner() == 0 && star->QueryPopulation() > 0)
                star_ = star;
        ASSERT_NE(star_, nullptr);
        for (classShipType* type = galaxy_->QueryFirstShipType(); type && !ship_; type = type->QueryNext()) {
            uint32_t abilities = 0;
            type->QueryAbilities(&abilities);
            // Types that can also colonise are passed over, because the panel test expects the
            // word Troops in the amount text. Without a capacity above 0 there would be no room
            // and no range to test.
            if ((abilities & kShipTroops) && !(abilities & kShipColonize) && type->QueryMaxCapacity() > 0) {
                ship_ = game_->CreateShipObject(type->QueryModel());
                ship_->CreateFromType(type, 0);
                ship_->PlaceAtSquare(star_->QueryTileX(), star_->QueryTileY());
                game_->AddShip(ship_);
                ship_->SetActive(1);
            }
        }
        ASSERT_NE(ship_, nullptr);
        // With nobody aboard the room equals the full capacity, which the check of the panel's
        // maximum relies on.
        ship_->SetTroops(0);
        star_->EnterOrbit(ship_);
    }
    // Loading only moves people from the star to the ship, so this sum must be the same before and
    // after a launch.
    uint32_t People() const { return star_->QueryPopulation() + uint32_t(ship_->QueryTroops()); }

    T* panel_ = nullptr;
    classStar* star_ = nullptr;
    classStarship* ship_ = nullptr;
};

TEST_F(TroopLoadingWinTest, TheGameScreenMakesThePanelAndOpensItInTheLowerFrame) {
    EXPECT_FALSE(log_.Contains("classTroopLoadingWin - Unable to find sprite sizing graphic")) << log_.Text();
    EXPECT_EQ(screen_->QueryControl(GameScreenKey::kTroopLoading), panel_);
    panel_->Open(ship_, star_);
    EXPECT_EQ(screen_->QueryModes().panel, 2);
    EXPECT_FALSE(panel_->QueryHidden());
    const uint32_t loadable = std::min<uint32_t>(ship_->QueryShipType()->QueryMaxCapacity(), star_->QueryPopulation());
    EXPECT_EQ(panel_->QueryMaximum(), loadable);
    // Half is an integer division, so an odd maximum rounds down: 7 would start at 3.
    EXPECT_EQ(panel_->QueryAmount(), int32_t(loadable / 2));
    EXPECT_EQ(std::string(panel_->QueryAmountText()), "Troops " + std::to_string(loadable / 2) + " M");
}

TEST_F(TroopLoadingWinTest, TheArrowsStopAtTheEndsOfTheRange) {
    panel_->Open(ship_, star_);
    const int32_t maximum = int32_t(panel_->QueryMaximum());
    // With a maximum of 0 neither the step down to maximum - 1 nor the step up from 0 to 1 would
    // be possible.
    ASSERT_GT(maximum, 0);
    // Sends the panel an activation message carrying the control's window id, so the arrows are
    // tested through the message handling rather than through SetAmount.
    const auto press = [&](uint16_t key) {
        panel_->SendMessage(MakeMessage(kEventActivated, panel_->QueryControl(key)->QueryID()), 0, 0);
    };
    panel_->SetAmount(maximum);
    press(T::kRightKey);
    EXPECT_EQ(panel_->QueryAmount(), maximum);
    press(T::kLeftKey);
    EXPECT_EQ(panel_->QueryAmount(), maximum - 1);
    panel_->SetAmount(0);
    press(T::kLeftKey);
    EXPECT_EQ(panel_->QueryAmount(), 0);
    press(T::kRightKey);
    EXPECT_EQ(panel_->QueryAmount(), 1);
}

TEST_F(TroopLoadingWinTest, ALaunchPutsExactlyTheAmountAboardAndTheShipLeavesOrbit) {
    const uint32_t people = People();
    panel_->Open(ship_, star_);
    const int32_t amount = panel_->QueryAmount();
    // Half of a maximum of 1 rounds down to 0, and a launch with nobody keeps the ship in orbit,
    // so the checks below need a positive amount.
    ASSERT_GT(amount, 0);
    panel_->SendMessage(MakeMessage(kEventActivated, panel_->QueryControl(T::kLaunchKey)->QueryID()), 0, 0);
    EXPECT_EQ(ship_->QueryTroops(), amount);
    EXPECT_EQ(People(), people);
    EXPECT_FALSE(ship_->IsInOrbit());
    EXPECT_EQ(screen_->QueryModes().panel, 1);
}

TEST_F(TroopLoadingWinTest, LoadingNobodyOrLeavingThePanelChangesNothing) {
    const uint32_t population = star_->QueryPopulation();
    panel_->Open(ship_, star_);
    panel_->SetAmount(0);
    // The argument asks the ship to leave, yet with an amount of 0 it must stay in orbit.
    panel_->Launch(1);
    EXPECT_EQ(star_->QueryPopulation(), population);
    EXPECT_EQ(ship_->QueryTroops(), 0);
    EXPECT_TRUE(ship_->IsInOrbit());
    // Another control of the game screen closes the panel the same way.
    panel_->Open(ship_, star_);
    screen_->ClosePanels();
    EXPECT_EQ(star_->QueryPopulation(), population);
    EXPECT_EQ(ship_->QueryTroops(), 0);
    EXPECT_EQ(screen_->QueryModes().panel, 1);
}

} // namespace
