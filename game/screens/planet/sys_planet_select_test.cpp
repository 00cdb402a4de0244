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
#include "engine/windows/event_codes.h"
#include "game/map/arrival_hooks.h"
#include "game/map/galaxy_map.h"
#include "game/map/galaxy_spawn.h"
#include "game/map/parked_colony_ships.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/events/generic_dialog.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/main/troop_loading_win.h"
#include "game/screens/planet/mini_planet_data.h"
#include "game/screens/planet/new_game_test_fixture.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/planet/planet_screens.h"
#include "game/screens/widgets/game_window_types.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/trade_talk_hooks.h"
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

namespace {

// A colony ship of the player's that has just sailed onto a square beside the star, out of orbit,
// as a ship on its way arrives.
classStarship* ArrivingColonyShip(classGalaxy& galaxy, classStar* star) {
    classStarship* ship = CreateShipOfType(galaxy, "ColonyShip", 0);
    if (!ship)
        return nullptr;
    ship->SetTroops(30);
    ship->MoveTo(star->QueryPosition());
    ship->UpdateSectorIndex();
    return ship;
}

void PressEscape(classSysPlanetSelect& window) {
    window.HandleMessage(uint32_t(kEventKeyPress) << 16, kKeyEscape, 0);
}

// Given up with Escape, and put aside by a second colony ship arriving, every colony ship is left
// active and takes a new destination: none is lost off orbit and out of reach.
TEST_F(SysPlanetSelectTest, ColonyShipsWhoseLaunchEndsUnusedCanBeMovedAgain) {
    InstallPlanetScreens();
    classStar* star = FreeStarWith(2);
    ASSERT_NE(star, nullptr);
    classStarship* first = ArrivingColonyShip(*galaxy_, star);
    classStarship* second = ArrivingColonyShip(*galaxy_, star);
    classStarship* third = ArrivingColonyShip(*galaxy_, star);
    ASSERT_TRUE(first && second && third);
    // The first arrives and is given up with Escape.
    first->ColonizeAtStar(star);
    ASSERT_EQ(window_->QueryLaunchShip(), first);
    EXPECT_EQ(first->IsActive(), 0) << "the ship waits for its planet";
    PressEscape(*window_);
    EXPECT_EQ(window_->QueryMode(), classSysPlanetSelect::kNormal);
    // The second arrives while the third is on its way, and the third takes its place.
    second->ColonizeAtStar(star);
    ASSERT_EQ(window_->QueryLaunchShip(), second);
    third->ColonizeAtStar(star);
    EXPECT_EQ(window_->QueryLaunchShip(), third);
    // The right click's order: a destination two squares east, within the ship's range.
    const float toX = star->QueryX() + 128.0f, toY = star->QueryY();
    for (classStarship* ship : {first, second}) {
        EXPECT_EQ(ship->IsActive(), 1) << ship->QueryName();
        EXPECT_FALSE(ship->IsDestroyed()) << ship->QueryName();
        EXPECT_NE(QueryGalaxyMap().QueryGameMap()->FindShip(ship->QuerySerial()), nullptr)
            << ship->QueryName() << " is on the map";
        EXPECT_EQ(ship->SetDestinationMarker(toX, toY), 1) << ship->QueryName() << " takes a destination";
        EXPECT_EQ(ship->HasDestination(), 1) << ship->QueryName();
    }
    // The third still founds its colony with the people it carried.
    window_->ChoosePlanet(star->QueryPlanet(0), nullptr);
    classColony* colony = star->QueryPlanet(0)->QueryColony();
    ASSERT_NE(colony, nullptr);
    EXPECT_EQ(colony->QueryPopulation(), 30u);
    ArrivalHooks hooks = QueryArrivalHooks();
    hooks.choosePlanet = nullptr;
    SetArrivalHooks(hooks);
}

// Launched from the orbit of one of the player's stars, a colony ship takes its settlers aboard
// on the troop-loading panel first, and the colony it founds there has them, taken from the star.
TEST_F(SysPlanetSelectTest, AColonyShipLaunchedAtHomeCarriesTheSettlersChosenToItsColony) {
    InstallPlanetScreens();
    classTroopLoadingWin troops(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager(), nullptr, 0xFFFF,
                                nullptr);
    classStar* home = home_ ? galaxy_->QueryStar(home_->QueryPlanet()->QueryStarIndex()) : nullptr;
    ASSERT_NE(home, nullptr);
    classPlanet* free = nullptr;
    for (int32_t p = 0; p < home->QueryPlanetCount() && !free; ++p)
        if (classPlanet* planet = home->QueryPlanet(p); planet && !planet->QueryColony())
            free = planet;
    if (!free)
        GTEST_SKIP() << "every planet of the home star is settled in this galaxy";
    classStarship* ship = CreateShipOfType(*galaxy_, "ColonyShip", 0);
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->QueryTroops(), 0) << "a new colony ship carries nobody";
    ASSERT_EQ(home->EnterOrbit(ship), 0);
    window_->SetStar(home);
    const uint32_t people = home->QueryPopulation();
    window_->LaunchShip(ship);
    EXPECT_EQ(window_->QueryMode(), classSysPlanetSelect::kLaunch);
    EXPECT_EQ(troops.QueryShip(), ship) << "the panel offers the star's people";
    const int32_t settlers = troops.QueryAmount();
    ASSERT_GT(settlers, 0);
    window_->ChoosePlanet(free, nullptr);
    classColony* colony = free->QueryColony();
    ASSERT_NE(colony, nullptr);
    EXPECT_EQ(colony->QueryPopulation(), uint32_t(settlers));
    EXPECT_EQ(home->QueryPopulation(), people) << "the settlers moved within the star: nobody made or lost";
    EXPECT_EQ(troops.QueryShip(), nullptr);
    ArrivalHooks hooks = QueryArrivalHooks();
    hooks.choosePlanet = nullptr;
    SetArrivalHooks(hooks);
}

// Sent away from orbit on the panel, the colony ship is the player's to move: the launch ends
// with it out of orbit, carrying its settlers.
TEST_F(SysPlanetSelectTest, AColonyShipSentAwayFromTheTroopPanelLeavesTheLaunch) {
    InstallPlanetScreens();
    classTroopLoadingWin troops(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager(), nullptr, 0xFFFF,
                                nullptr);
    classStar* home = home_ ? galaxy_->QueryStar(home_->QueryPlanet()->QueryStarIndex()) : nullptr;
    ASSERT_NE(home, nullptr);
    classStarship* ship = CreateShipOfType(*galaxy_, "ColonyShip", 0);
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(home->EnterOrbit(ship), 0);
    window_->SetStar(home);
    window_->LaunchShip(ship);
    ASSERT_EQ(troops.QueryShip(), ship);
    const int32_t settlers = troops.QueryAmount();
    troops.Launch(1);
    EXPECT_FALSE(ship->IsInOrbit());
    EXPECT_EQ(ship->QueryTroops(), settlers);
    EXPECT_EQ(window_->QueryMode(), classSysPlanetSelect::kNormal);
    EXPECT_EQ(window_->QueryLaunchShip(), nullptr);
    EXPECT_EQ(ship->IsActive(), 1);
    SetTroopsLaunchedHook(nullptr);
    ArrivalHooks hooks = QueryArrivalHooks();
    hooks.choosePlanet = nullptr;
    SetArrivalHooks(hooks);
}

} // namespace

namespace {

// While one colony ship waits on the window for its planet, a second arriving at the same time
// waits its turn (the launch holds the map up), and it gets that turn once the first has founded
// its colony: neither is lost and the second's launch follows the first's.
TEST_F(SysPlanetSelectTest, ASecondColonyShipArrivingDuringALaunchWaitsItsTurnAndGetsIt) {
    InstallPlanetScreens();
    const ShipMoveHooks saved = QueryShipMoveHooks();
    ShipMoveHooks hooks = saved;
    hooks.isModalOpen = IsModalWindowOpenNow;
    SetShipMoveHooks(hooks);
    ClearParkedColonyShips();
    classStar* star = FreeStarWith(2);
    ASSERT_NE(star, nullptr);
    classStarship* first = ArrivingColonyShip(*galaxy_, star);
    classStarship* second = ArrivingColonyShip(*galaxy_, star);
    ASSERT_TRUE(first && second);
    first->ColonizeAtStar(star);
    ASSERT_EQ(window_->QueryLaunchShip(), first);
    EXPECT_EQ(IsModalWindowOpenNow(), 1) << "the launch holds the map up";
    second->ColonizeAtStar(star);
    EXPECT_EQ(window_->QueryLaunchShip(), first) << "the first keeps the window";
    EXPECT_EQ(CountParkedColonyShips(), 1);
    EXPECT_EQ(ResumeParkedColonyShip(*galaxy_), 0) << "not while the launch is up";
    window_->ChoosePlanet(star->QueryPlanet(0), nullptr);
    ASSERT_NE(star->QueryPlanet(0)->QueryColony(), nullptr);
    EXPECT_EQ(IsModalWindowOpenNow(), 0);
    EXPECT_EQ(ResumeParkedColonyShip(*galaxy_), 1);
    EXPECT_EQ(window_->QueryLaunchShip(), second) << "the second's turn has come";
    window_->ChoosePlanet(star->QueryPlanet(1), nullptr);
    ASSERT_NE(star->QueryPlanet(1)->QueryColony(), nullptr);
    EXPECT_EQ(star->QueryPlanet(1)->QueryColony()->QueryPopulation(), 30u);
    EXPECT_EQ(CountParkedColonyShips(), 0);
    SetShipMoveHooks(saved);
    ArrivalHooks arrival = QueryArrivalHooks();
    arrival.choosePlanet = nullptr;
    SetArrivalHooks(arrival);
}

} // namespace

namespace {

int g_spokenTo = -1;

// Speak To on the player's own star asks for its new name: typed over the offered one and closed
// with Done, the star and its planets carry it and the window shows it. On another empire's star
// the same button opens the talks with its owner.
TEST_F(SysPlanetSelectTest, SpeakToRenamesAnOwnStarAndSpeaksToAnotherEmpiresOwner) {
    InstallPlanetScreens();
    QueryUISpriteManager()->RegisterBlocks("Setup\\*.zkl");
    GameDialogLinks links;
    SetDialogLinks(&links);
    auto dialog = std::make_unique<classGenericDialog>(&root_, nullptr, nullptr, QueryUISpriteManager(),
                                                       &QueryFontManager());
    SetEventMessageDialog(dialog.get());
    classStar* home = galaxy_->QueryStar(home_->QueryPlanet()->QueryStarIndex());
    ASSERT_NE(home, nullptr);
    window_->SetStar(home);
    MWin* speak = window_->QueryControl(classSysPlanetSelect::kKeySpeakTo);
    ASSERT_NE(speak, nullptr);
    window_->HandleMessage(MakeMessage(kEventActivated, speak->QueryID()), 0, 0);
    ASSERT_FALSE(dialog->QueryHidden()) << "the name is asked";
    EXPECT_STREQ(dialog->QueryNameText(), home->QueryName());
    auto* entry = static_cast<MWinTextEntry*>(dialog->QueryControl(classGenericDialog::kKeyName));
    ASSERT_NE(entry, nullptr);
    entry->SetText("Vela Prime");
    dialog->HandleMessage(MakeMessage(kEventEntryChanged, entry->QueryID()), 0, 0);
    dialog->HandleMessage(MakeMessage(kEventActivated, dialog->QueryControl(classGenericDialog::kKeyDone)->QueryID()),
                          0, 0);
    EXPECT_TRUE(dialog->QueryHidden());
    EXPECT_STREQ(home->QueryName(), "Vela Prime");
    EXPECT_STREQ(home->QueryPlanet(0)->QueryName(), "Vela Prime I");
    EXPECT_STREQ(window_->QueryText(classSysPlanetSelect::kKeyStarName), home->QueryListName());
    // Spaces alone are no name: the star keeps its own.
    window_->HandleMessage(MakeMessage(kEventActivated, speak->QueryID()), 0, 0);
    entry->SetText("   ");
    dialog->HandleMessage(MakeMessage(kEventEntryChanged, entry->QueryID()), 0, 0);
    dialog->HandleMessage(MakeMessage(kEventActivated, dialog->QueryControl(classGenericDialog::kKeyDone)->QueryID()),
                          0, 0);
    EXPECT_STREQ(home->QueryName(), "Vela Prime");

    // Another empire's star: its owner is spoken to.
    classStar* foreign = nullptr;
    for (int32_t slot = 0; slot < kMaxStars && !foreign; ++slot)
        if (classStar* star = galaxy_->QueryStar(slot); star && star->QueryOwner() > 0 && star->QueryOwner() < 6)
            foreign = star;
    ASSERT_NE(foreign, nullptr);
    TradeTalkHooks talks;
    talks.talkTo = [](int32_t civilization) { g_spokenTo = civilization; };
    RegisterTradeTalks(talks);
    window_->SetStar(foreign);
    g_spokenTo = -1;
    window_->HandleMessage(MakeMessage(kEventActivated, speak->QueryID()), 0, 0);
    EXPECT_TRUE(log_.Contains("Star system: the player speaks to the owner of"));
    // The talks open, or (without the translator) the player is told he cannot speak with them.
    EXPECT_TRUE(g_spokenTo == foreign->QueryOwner() || !dialog->QueryHidden()) << g_spokenTo;
    RegisterTradeTalks(TradeTalkHooks{});
    SetEventMessageDialog(nullptr);
    dialog.reset();
    SetDialogLinks(nullptr);
    ArrivalHooks hooks = QueryArrivalHooks();
    hooks.choosePlanet = nullptr;
    SetArrivalHooks(hooks);
}

} // namespace
