// The ship data panel beside the main map: the experience bar's share, what the panel shows of the
// selected ship, the order buttons each kind of ship gets, the panel closing for the other screens
// and opening again for the map, and a selected ship that is destroyed.
#include "game/screens/main/ship_data_window.h"

#include <functional>

#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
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

namespace {

// The ship chosen in orbit in the star-system window is shown in place of the selected ship for
// as long as it stays in orbit; a ship selected on the map ends the choice.
TEST_F(ShipDataWindowTest, AShipChosenInOrbitIsShownUntilItLeaves) {
    classStarship* selected = ShipOfKind(0, [](uint32_t) { return true; });
    classStarship* orbiting = ShipOfKind(0, [](uint32_t) { return true; });
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(orbiting, nullptr);
    classStar* star = nullptr;
    for (int32_t slot = 0; slot < kMaxStars && !star; ++slot)
        star = galaxy_->QueryStar(slot);
    ASSERT_NE(star, nullptr);
    ASSERT_EQ(star->EnterOrbit(orbiting), 0);
    screen_->SelectShip(selected, 0);
    panel_->SetOrbitShip(orbiting);
    EXPECT_EQ(panel_->QueryShownShip(), orbiting);
    EXPECT_STREQ(panel_->QueryText(W::kNameKey), orbiting->QueryName());
    star->LeaveOrbit(orbiting);
    panel_->UpdateShipInfo();
    EXPECT_EQ(panel_->QueryShownShip(), selected) << "out of orbit the selected ship is shown again";

    ASSERT_EQ(star->EnterOrbit(orbiting), 0);
    panel_->SetOrbitShip(orbiting);
    screen_->SelectShip(selected, 0);
    screen_->SelectShip(nullptr, 0);
    screen_->SelectShip(selected, 0);
    EXPECT_EQ(panel_->QueryShownShip(), selected);
}

} // namespace

namespace {

// With the panel's own art the closing animation runs over several game-timer steps before the
// panel closes and the screen changes; the good skin swaps the background and the buttons' faces.
TEST_F(ShipDataWindowTest, ThePanelsBackgroundAnimatesItsClosingAndTakesTheGoodSkin) {
    ModelMWinSetModelManager(QueryMapModels());
    panel_->SetStandardSkin();
    auto* background = dynamic_cast<ModelMWin*>(panel_->QueryControl(W::kBackgroundKey));
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->QueryModel(), nullptr) << "the data set draws ShipData01";
    QueryGameOptions().animateShipData = 1;
    screen_->SetScreenMode(M::kTactical, 0, 1);
    EXPECT_EQ(panel_->QueryPanelState(), W::kClosing);
    int steps = 0;
    while (panel_->QueryPanelState() == W::kClosing && steps < 100) {
        panel_->SendMessage(MakeMessage(kEventGameTimer, 0), 50, 0);
        ++steps;
    }
    EXPECT_EQ(panel_->QueryPanelState(), W::kClosed);
    EXPECT_GT(steps, 2) << "the closing takes a few frames";
    EXPECT_EQ(screen_->QueryModes().screen, M::kTactical);
    screen_->SetScreenMode(M::kMainMap, 0, 1);
    for (steps = 0; panel_->QueryPanelState() != W::kOpen && steps < 100; ++steps)
        panel_->SendMessage(MakeMessage(kEventGameTimer, 0), 50, 0);
    EXPECT_GT(steps, 2) << "the opening takes a few frames too";

    // A warship shows the Sentry button; its face is drawn in the skin's colours.
    classStarship* ship = ShipOfKind(0, Warship);
    ASSERT_NE(ship, nullptr);
    screen_->SelectShip(ship, 0);
    MWin* sentry = panel_->QueryControl(W::kSentryKey);
    ASSERT_NE(sentry, nullptr);
    ASSERT_FALSE(sentry->QueryHidden());
    Draw();
    const std::vector<uint32_t> standard = Pixels(sentry);
    panel_->SetGoodSkin();
    EXPECT_STREQ(panel_->QuerySkinModel(), "ShipDataGood");
    EXPECT_NE(background->QueryModel(), nullptr);
    Draw();
    EXPECT_NE(Pixels(sentry), standard) << "the good skin's own faces";
    panel_->SetStandardSkin();
    Draw();
    EXPECT_EQ(Pixels(sentry), standard);
    background->ReleaseModel();
    ModelMWinSetModelManager(nullptr);
}

} // namespace
