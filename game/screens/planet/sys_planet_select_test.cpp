#include "game/screens/planet/sys_planet_select.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "game/ai/game_model_links.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/arrival_hooks.h"
#include "game/map/galaxy_spawn.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/screens/main/troop_loading_win.h"
#include "game/screens/planet/mini_planet_data.h"
#include "game/screens/planet/new_game_test_fixture.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/planet/planet_screens.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

// The star-system window on the data set's layout, over a generated galaxy of a new game.
class SysPlanetSelectTest : public new_game_test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterSysPlanetSelectType();
        window_ = std::make_unique<classSysPlanetSelect>(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager());
        root_.Show();
        window_->MWin::Show();
    }
    void TearDown() override {
        window_.reset();
        ProvideGameWindowType(kTypeSysPlanetSelect, nullptr);
        ProvideGameWindowType(kTypeMiniPlanetData, nullptr);
        NewGameTest::TearDown();
    }

    // A star nobody owns with at least that many planets, none of them settled.
    classStar* FreeStarWith(int32_t planets) {
        for (int32_t slot = 0; slot < kMaxStars; ++slot) {
            classStar* star = galaxy_->QueryStar(slot);
            if (!star || star->QueryOwner() != -1 || star->QueryPlanetCount() < planets)
                continue;
            bool free = true;
            for (int32_t p = 0; p < star->QueryPlanetCount(); ++p)
                free = free && star->QueryPlanet(p) && !star->QueryPlanet(p)->QueryColony();
            if (free)
                return star;
        }
        return nullptr;
    }
    classStarship* ColonyShipInOrbit(classStar* star, int32_t owner) {
        classStarship* ship = CreateShipOfType(*galaxy_, "ColonyShip", owner);
        if (!ship)
            return nullptr;
        ship->SetTroops(50);
        return star->EnterOrbit(ship) == 0 ? ship : nullptr;
    }

    std::unique_ptr<classSysPlanetSelect> window_;
};

TEST_F(SysPlanetSelectTest, ThreeColonyShipsInOrbitSettleThreePlanetsAndAreUsedUp) {
    EXPECT_EQ(window_->QueryWidth(), 254);
    classStar* star = FreeStarWith(3);
    ASSERT_NE(star, nullptr);
    std::vector<classStarship*> ships;
    for (int i = 0; i < 3; ++i)
        ships.push_back(ColonyShipInOrbit(star, 0));
    for (classStarship* ship : ships)
        ASSERT_NE(ship, nullptr);
    window_->SetStar(star);
    EXPECT_EQ(window_->QueryStar(), star);
    EXPECT_STRNE(window_->QueryText(classSysPlanetSelect::kKeyStarName), "");
    ASSERT_NE(window_->QueryTile(0), nullptr);
    EXPECT_EQ(window_->QueryTile(0)->QueryPlanet(), star->QueryPlanet(0));
    EXPECT_EQ(window_->QueryTile(0)->QueryColonisable(), 1) << "a colony ship of the player's waits in orbit";
    for (int32_t p = 0; p < 3; ++p) {
        window_->ChoosePlanet(star->QueryPlanet(p), nullptr);
        classColony* colony = star->QueryPlanet(p)->QueryColony();
        ASSERT_NE(colony, nullptr) << "planet " << p;
        EXPECT_EQ(colony->QueryOwner(), 0);
        EXPECT_LE(colony->QueryPopulation(), 50u) << "no more than the ship's colonists";
    }
    EXPECT_EQ(star->QueryOwner(), 0);
    for (classStarship* ship : ships)
        EXPECT_FALSE(ship->IsInOrbit());
    EXPECT_EQ(window_->FindColonyShipInOrbit(), nullptr) << "all three ships are used up";
    EXPECT_EQ(window_->QueryTile(0)->QueryColony(), star->QueryPlanet(0)->QueryColony());
    EXPECT_EQ(window_->QueryTile(0)->QueryColonisable(), 0);
}

TEST_F(SysPlanetSelectTest, AnotherEmpiresColonyShipInOrbitSettlesNothingForThePlayer) {
    classStar* star = FreeStarWith(1);
    ASSERT_NE(star, nullptr);
    ASSERT_NE(ColonyShipInOrbit(star, 1), nullptr);
    window_->SetStar(star);
    EXPECT_EQ(window_->FindColonyShipInOrbit(), nullptr);
    EXPECT_EQ(window_->QueryTile(0)->QueryColonisable(), 0);
    window_->ChoosePlanet(star->QueryPlanet(0), nullptr);
    EXPECT_EQ(star->QueryPlanet(0)->QueryColony(), nullptr);
}

TEST_F(SysPlanetSelectTest, AColonyShipArrivingWaitsForItsPlanetAndAShipDestroyedMeanwhileSettlesNothing) {
    InstallPlanetScreens();
    ASSERT_NE(QueryArrivalHooks().choosePlanet, nullptr);
    classStar* star = FreeStarWith(2);
    ASSERT_NE(star, nullptr);
    classStarship* ship = ColonyShipInOrbit(star, 0);
    ASSERT_NE(ship, nullptr);
    QueryArrivalHooks().choosePlanet(ship, star);
    EXPECT_EQ(window_->QueryMode(), classSysPlanetSelect::kLaunch);
    EXPECT_EQ(window_->QueryLaunchShip(), ship);
    EXPECT_EQ(window_->QueryStar(), star);
    QueryStarShipLinks().Destroy(ship);
    EXPECT_EQ(window_->QueryLaunchShip(), nullptr) << "the window keeps no pointer to a ship gone";
    window_->ChoosePlanet(star->QueryPlanet(0), nullptr);
    EXPECT_EQ(star->QueryPlanet(0)->QueryColony(), nullptr);
    EXPECT_EQ(window_->QueryMode(), classSysPlanetSelect::kNormal);
    // A second ship arrives and is sent to the second planet.
    classStarship* second = ColonyShipInOrbit(star, 0);
    ASSERT_NE(second, nullptr);
    QueryArrivalHooks().choosePlanet(second, star);
    window_->ChoosePlanet(star->QueryPlanet(1), nullptr);
    ASSERT_NE(star->QueryPlanet(1)->QueryColony(), nullptr);
    EXPECT_EQ(window_->QueryMode(), classSysPlanetSelect::kNormal);
    EXPECT_TRUE(log_.Contains("Star system: a colony is founded on"));
    ArrivalHooks hooks = QueryArrivalHooks();
    hooks.choosePlanet = nullptr;
    SetArrivalHooks(hooks);
}

TEST_F(SysPlanetSelectTest, TheGameScreensFieldSetMakesTheWindowAndItsTiles) {
    EXPECT_NE(QueryGameWindowType(kTypeSysPlanetSelect), nullptr);
    EXPECT_NE(QueryGameWindowType(kTypeMiniPlanetData), nullptr);
    EXPECT_EQ(QuerySysPlanetSelect(), window_.get());
    for (int32_t i = 0; i < classStar::kPlanetSlots; ++i) {
        classMiniPlanetData* tile = window_->QueryTile(i);
        ASSERT_NE(tile, nullptr) << i;
        // Each tile lies where the layout puts it, one under the other.
        EXPECT_EQ(tile->QueryX(), 8) << i;
        EXPECT_EQ(tile->QueryY(), 90 + 50 * i) << i;
        EXPECT_EQ(tile->QueryWidth(), 238) << i;
        ASSERT_NE(tile->QueryControl(classMiniPlanetData::kKeyBody), nullptr);
        EXPECT_EQ(tile->QueryControl(classMiniPlanetData::kKeyBody)->QueryY(), 0) << "the parts lie in the tile";
    }
}

} // namespace

namespace {

// A troop transport of the player's launched from one of his stars goes to the troop-loading panel
// first; the panel's Launch takes the people aboard from the colonies, exactly, and the ship leaves.
TEST_F(SysPlanetSelectTest, ATransportLaunchedFromAnOwnStarLoadsItsTroopsFirst) {
    classTroopLoadingWin troops(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager(), nullptr, 0xFFFF,
                                nullptr);
    classStar* home = nullptr;
    for (int32_t slot = 0; slot < kMaxStars && !home; ++slot)
        if (classStar* star = galaxy_->QueryStar(slot); star && star->QueryOwner() == 0 && star->QueryPopulation() > 0)
            home = star;
    ASSERT_NE(home, nullptr);
    classStarship* transport = CreateShipOfType(*galaxy_, "Transport", 0);
    ASSERT_NE(transport, nullptr);
    ASSERT_EQ(home->EnterOrbit(transport), 0);
    window_->SetStar(home);
    const uint32_t people = home->QueryPopulation();
    window_->LaunchShip(transport);
    EXPECT_TRUE(transport->IsInOrbit()) << "the panel decides first";
    ASSERT_GT(troops.QueryMaximum(), 0u);
    const int32_t amount = troops.QueryAmount();
    ASSERT_GT(amount, 0);
    troops.Launch(1);
    EXPECT_FALSE(transport->IsInOrbit());
    EXPECT_EQ(transport->QueryTroops(), amount);
    EXPECT_EQ(home->QueryPopulation() + uint32_t(amount), people) << "nobody made or lost";
}

} // namespace
