// The ship data panel beside the main map: the experience bar's share, what the panel shows of the
// selected ship, the order buttons each kind of ship gets, the panel closing for the other screens
// and opening again for the map, and a selected ship that is destroyed.
#include "game/screens/main/ship_data_window.h"

#include <functional>

#include "game/rules/ship_type.h"
#include "game/screens/main/map_screen_test_fixture.h"
#include "game/shell/game_options.h"

namespace {

using W = classShipDataWindow;
using K = GameScreenKey;
using M = GameScreenMode;

TEST(ShipDataPanel, TheExperienceBarCountsTowardTheNextLevel) {
    const struct {
        int32_t experience, threshold, higher, percent;
    } kRows[] = {
        {0, 10, 20, 0}, {5, 10, 20, 50}, {9, 10, 20, 90}, {10, 10, 40, 25}, // just reached: against the level above
        {7, 0, 0, 0},                                                       // no next level: no share, no division by 0
        {10, 10, 0, 0},                                                     // reached the last level
    };
    for (const auto& row : kRows)
        EXPECT_EQ(W::ExperiencePercent(row.experience, row.threshold, row.higher), row.percent)
            << row.experience << " of " << row.threshold;
}

class ShipDataWindowTest : public map_screen_test::SectorMapTest {
protected:
    // A new ship of the first type whose abilities pass the test, on an empty square.
    classStarship* ShipOfKind(int32_t owner, const std::function<bool(uint32_t)>& wanted) {
        for (classShipType* type = galaxy_->QueryFirstShipType(); type; type = type->QueryNext()) {
            uint32_t abilities = 0;
            type->QueryAbilities(&abilities);
            if (!wanted(abilities) || type->HasName("Decoration") || type->HasName("Starbase"))
                continue;
            int32_t mx = 0, my = 0;
            EmptySquare(&mx, &my);
            classStarship* ship = game_->CreateShipObject(type->QueryModel());
            ship->CreateFromType(type, owner);
            ship->PlaceAtSquare(mx / 64, my / 64);
            game_->AddShip(ship);
            ship->SetActive(1);
            return ship;
        }
        ADD_FAILURE() << "no ship type of that kind";
        return nullptr;
    }
    int Shown(uint16_t key) {
        MWin* control = panel_->QueryControl(key);
        return control && !control->QueryHidden() ? 1 : 0;
    }
    void SetUp() override {
        SectorMapTest::SetUp();
        panel_ = QueryShipDataWindow();
        ASSERT_NE(panel_, nullptr);
    }
    W* panel_ = nullptr;
};

bool Warship(uint32_t a) {
    return !(a & (kShipColonize | kShipTroops | kShipStarbase | kShipTrade));
}

TEST_F(ShipDataWindowTest, TheGameScreenMakesThePanelAndItShowsTheSelectedShip) {
    EXPECT_FALSE(log_.Contains("classShipDataWindow - Unable to find sprite sizing graphic")) << log_.Text();
    EXPECT_EQ(screen_->QueryControl(K::kShipData), panel_);
    EXPECT_EQ(panel_->QueryPanelState(), W::kOpen);
    EXPECT_EQ(screen_->QueryModes().shipPanel, M::kShipPanelOpen);
    classStarship* ship = ShipOfKind(0, Warship);
    ASSERT_NE(ship, nullptr);
    screen_->SelectShip(ship, 0);
    ASSERT_EQ(panel_->QueryShownShip(), ship);
    EXPECT_STREQ(panel_->QueryText(W::kNameKey), ship->QueryName());
    EXPECT_EQ(std::string(panel_->QueryText(W::kMovesKey)),
              std::to_string(ship->QueryMovesLeft()) + "/" + std::to_string(ship->QuerySpeed()));
    EXPECT_EQ(std::string(panel_->QueryText(W::kHitPointsKey)),
              "HP " + std::to_string(ship->QueryHitPoints()) + "/" + std::to_string(ship->QueryMaxHitPoints()));
    EXPECT_EQ(std::string(panel_->QueryText(W::kClassKey)), std::string("Class ") + ship->QueryShipType()->QueryName());
    EXPECT_EQ(std::string(panel_->QueryText(W::kLevelKey)), "Level " + std::to_string(ship->QueryExperienceLevel()));
    EXPECT_EQ(Shown(W::kExperienceKey), 1);
    EXPECT_EQ(Shown(W::kInfoKey), 1);
}

TEST_F(ShipDataWindowTest, EachKindOfShipGetsItsOrderButtons) {
    const struct {
        const char* kind;
        int32_t owner;
        bool (*wanted)(uint32_t);
        int sentry, guard, construct, disband, bar;
    } kRows[] = {
        {"own warship", 0, Warship, 1, 1, 0, 1, 1},
        {"own constructor", 0, [](uint32_t a) { return (a & kShipStarbase) != 0; }, 0, 0, 1, 1, 1},
        {"computer's warship", 1, Warship, 0, 0, 0, 0, 1},
        {"own troop ship", 0, [](uint32_t a) { return (a & kShipTroops) && !(a & kShipColonize); }, 1, 1, 0, 1, 0},
        {"own colony ship", 0, [](uint32_t a) { return (a & kShipColonize) != 0; }, 1, 1, 0, 1, 0},
    };
    for (const auto& row : kRows) {
        classStarship* ship = ShipOfKind(row.owner, row.wanted);
        ASSERT_NE(ship, nullptr) << row.kind;
        panel_->SetShip(ship);
        EXPECT_EQ(Shown(W::kSentryKey), row.sentry) << row.kind;
        EXPECT_EQ(Shown(W::kGuardKey), row.guard) << row.kind;
        EXPECT_EQ(Shown(W::kConstructKey), row.construct) << row.kind;
        EXPECT_EQ(Shown(W::kDisbandKey), row.disband) << row.kind;
        EXPECT_EQ(Shown(W::kExperienceKey), row.bar) << row.kind;
    }
    // Cargo instead of the level: troops for a transport, colonists for a colony ship.
    classStarship* transport = ShipOfKind(0, kRows[3].wanted);
    panel_->SetShip(transport);
    EXPECT_EQ(std::string(panel_->QueryText(W::kLevelKey)),
              "Troops " + std::to_string(transport->QueryTroops()) + " M");
    classStarship* colony = ShipOfKind(0, kRows[4].wanted);
    panel_->SetShip(colony);
    EXPECT_EQ(std::string(panel_->QueryText(W::kLevelKey)),
              "Colonists " + std::to_string(colony->QueryTroops()) + " M");
}

TEST_F(ShipDataWindowTest, ThePanelClosesForTheOtherScreensAndOpensForTheMap) {
    for (int32_t animate : {0, 1}) {
        QueryGameOptions().animateShipData = animate;
        screen_->SetScreenMode(M::kTactical, 0, 1);
        // Without the background's animation the panel closes at once either way.
        EXPECT_EQ(panel_->QueryPanelState(), W::kClosed) << animate;
        EXPECT_EQ(screen_->QueryModes().shipPanel, M::kShipPanelAdvisor) << animate;
        EXPECT_TRUE(panel_->QueryHidden()) << animate;
        screen_->SetScreenMode(M::kMainMap, 0, 1);
        EXPECT_EQ(panel_->QueryPanelState(), W::kOpen) << animate;
        EXPECT_EQ(screen_->QueryModes().shipPanel, M::kShipPanelOpen) << animate;
        EXPECT_FALSE(panel_->QueryHidden()) << animate;
    }
}

TEST_F(ShipDataWindowTest, ADestroyedSelectedShipLeavesThePanel) {
    classStarship* ship = ShipOfKind(0, Warship);
    ASSERT_NE(ship, nullptr);
    screen_->SelectShip(ship, 0);
    ASSERT_EQ(panel_->QueryShownShip(), ship);
    const std::string name = ship->QueryName();
    ship->Destroy(0);
    screen_->ReleaseShip(ship);
    EXPECT_NE(screen_->QuerySelectedShip(), ship);
    EXPECT_NE(panel_->QueryShownShip(), ship);
    EXPECT_NE(std::string(panel_->QueryText(W::kNameKey)), name);
    EXPECT_FALSE(ship->IsSelected());
}

} // namespace
