// The game screen's ship selection on the real screen and a generated galaxy: which ships may be
// selected and what a selection switches on, the first-time texts of a click, the ship that comes
// up at the start of a turn, the auto-pilot ships, the turn that ends by itself, and the troop
// panel across a turn's end.
#include <string>
#include <vector>

#include "engine/windows/key_map.h"
#include "game/ai/turn_sequence.h"
#include "game/rules/ship_type.h"
#include "game/screens/main/map_screen_test_fixture.h"
#include "game/shell/game_options.h"

namespace {

using map_screen_test::SectorMapTest;

// Records what the screen posts for the player.
class RecordingDialog : public EventMessageDialog {
public:
    int IsModalWindowOpen() override { return 0; }
    void ShowMessage(const EventMessage& message) override { texts.push_back(message.text); }
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}
    std::vector<std::string> texts;
};

bool MapActive(const char* name) {
    KeyMap* map = QueryKeyMapList() ? QueryKeyMapList()->Find(name) : nullptr;
    return map && map->IsActive();
}

class ShipSelectionTest : public SectorMapTest {
protected:
    void SetUp() override {
        SectorMapTest::SetUp();
        SetEventMessageDialog(&dialog_);
        for (classStarship* ship = game_->QueryFirstShip(); ship; ship = ship->QueryNext())
            if (ship->QueryOwner() == 0 && !IsTradeShip(ship) && !home_)
                home_ = ship;
        ASSERT_NE(home_, nullptr);
    }
    void TearDown() override {
        SetEventMessageDialog(nullptr);
        QueryGameOptions() = GameOptions{};
        QueryTurnSequence().SetCurrentShip(nullptr);
        QueryTurnSequence().SetAutoPilotRequest(0);
        SectorMapTest::TearDown();
    }
    classStarship* ShipWith(uint32_t ability) {
        for (classStarship* ship = game_->QueryFirstShip(); ship; ship = ship->QueryNext())
            if (ship->QueryOwner() == 0 && (ship->QueryAbilities() & ability))
                return ship;
        return nullptr;
    }

    RecordingDialog dialog_;
    classStarship* home_ = nullptr;
};

// A ship is refused by its destroyed flag, not by its hit points; the screen's own keys stay on
// whatever is selected, so Enter still ends the turn; a ship that leaves play is let go by the mover.
TEST_F(ShipSelectionTest, WhatMayBeSelectedAndWhatASelectionSwitchesOn) {
    TurnSequence& turn = QueryTurnSequence();
    classStarship* own = AddShip(0, home_->QueryTileX() + 1, home_->QueryTileY());
    own->SetActive(1);
    screen_->SelectShip(own, 0);
    EXPECT_EQ(screen_->QuerySelectedShip(), own);
    EXPECT_TRUE(MapActive("Ship01"));
    EXPECT_TRUE(MapActive("GameScr"));

    classStarship* rival = AddShip(1, home_->QueryTileX() + 2, home_->QueryTileY());
    rival->SetActive(1);
    screen_->SelectShip(rival, 0);
    EXPECT_EQ(screen_->QuerySelectedShip(), rival);
    EXPECT_TRUE(MapActive("Ship01"));
    EXPECT_TRUE(MapActive("GameScr"));

    screen_->SelectShip(nullptr, 0);
    EXPECT_FALSE(MapActive("Ship01"));
    EXPECT_TRUE(MapActive("GameScr"));

    // Out of hit points but not destroyed: still a ship to look at. Destroyed: refused.
    own->SetHitPoints(0);
    screen_->SelectShip(own, 0);
    EXPECT_EQ(screen_->QuerySelectedShip(), own);
    screen_->SelectShip(nullptr, 0);
    own->SetDestroyed(1, 0);
    screen_->SelectShip(own, 0);
    EXPECT_EQ(screen_->QuerySelectedShip(), nullptr);

    // The mover's ship leaves play in the middle of its step: it is let go.
    classStarship* mover = AddShip(0, home_->QueryTileX() + 3, home_->QueryTileY());
    mover->SetActive(1);
    mover->SetMoving(1);
    turn.SetCurrentShip(mover);
    ASSERT_EQ(turn.QueryCurrentShip(), mover);
    turn.SetCurrentShip(rival);
    EXPECT_EQ(turn.QueryCurrentShip(), mover) << "a ship in its step finishes it";
    screen_->ReleaseShip(mover);
    EXPECT_EQ(turn.QueryCurrentShip(), nullptr);
    mover->SetMoving(0);
}

// An own selected ship is the current ship, so what asks for the ship the player works on finds
// it; a rival's ship, or any ship while the computers' ships move, leaves the current ship alone.
// When the current ship leaves play, the mover's next ship becomes current, and selected when
// the player watches such ships.
TEST_F(ShipSelectionTest, AnOwnSelectedShipIsTheCurrentShipAndItsReplacementFollowsIt) {
    TurnSequence& turn = QueryTurnSequence();
    turn.SetShipUpdateMode(ShipUpdateMode::Manual);
    classStarship* own = AddShip(0, home_->QueryTileX() + 1, home_->QueryTileY());
    own->SetActive(1);
    classStarship* rival = AddShip(1, home_->QueryTileX() + 2, home_->QueryTileY());
    rival->SetActive(1);
    screen_->SelectShip(own, 0);
    EXPECT_EQ(turn.QueryCurrentShip(), own);
    screen_->SelectShip(rival, 0);
    EXPECT_EQ(turn.QueryCurrentShip(), own) << "a rival's ship is not the player's current ship";
    screen_->SelectShip(nullptr, 0);
    EXPECT_EQ(turn.QueryCurrentShip(), own);

    turn.SetShipUpdateMode(ShipUpdateMode::AIShips);
    screen_->SelectShip(home_, 0);
    EXPECT_EQ(turn.QueryCurrentShip(), nullptr) << "the computers' ships move now";

    // On auto pilot: the selected current ship becomes a starbase; the mover's next ship, another
    // own ship on auto pilot, is current and, watched, selected.
    turn.SetShipUpdateMode(ShipUpdateMode::AutoPilot);
    QueryGameOptions().watchAutoPilot = 1;
    for (classStarship* ship = game_->QueryFirstShip(); ship; ship = ship->QueryNext())
        ship->SetAutoPilot(0);
    // A ship on auto pilot bound for a square a few steps away.
    auto pilotTo = [&](int32_t column) {
        classStarship* ship = AddShip(0, column, home_->QueryTileY());
        ship->SetActive(1);
        ship->SetMovesLeft(2);
        ship->SetAutoPilot(1);
        ship->PlotPathTo(column, home_->QueryTileY() + 2);
        EXPECT_EQ(ship->SetDestination(column, home_->QueryTileY() + 2, 0), 0);
        return ship;
    };
    classStarship* pilot = pilotTo(home_->QueryTileX() + 3);
    own->SetMovesLeft(1);
    screen_->SelectShip(own, 0);
    ASSERT_EQ(turn.QueryCurrentShip(), own);
    screen_->ReleaseShip(own);
    EXPECT_EQ(turn.QueryCurrentShip(), pilot);
    EXPECT_EQ(screen_->QuerySelectedShip(), pilot);
    // Not watched: the next ship is current, and nothing is selected.
    classStarship* second = pilotTo(home_->QueryTileX() + 4);
    QueryGameOptions().watchAutoPilot = 0;
    turn.SetShipUpdateMode(ShipUpdateMode::AutoPilot);
    screen_->SelectShip(pilot, 0);
    pilot->SetAutoPilot(0);
    screen_->ReleaseShip(pilot);
    EXPECT_EQ(turn.QueryCurrentShip(), second);
    EXPECT_EQ(screen_->QuerySelectedShip(), nullptr);
    turn.SetShipUpdateMode(ShipUpdateMode::Manual);
}

// The first click on a colony ship explains colony ships, once per game.
TEST_F(ShipSelectionTest, TheFirstClickOnAShipOfAKindPostsItsTutorialOnce) {
    classStarship* colony = ShipWith(kShipColonize);
    ASSERT_NE(colony, nullptr);
    for (int32_t flag = 25; flag < 30; ++flag)
        galaxy_->SetFirstTimeFlag(flag, 0);
    screen_->ClickShip(colony);
    ASSERT_FALSE(dialog_.texts.empty());
    EXPECT_EQ(dialog_.texts.front(), QueryUIString("TutorialText", "TutorialColonyShip"));
    EXPECT_NE(dialog_.texts.front().find("colony"), std::string::npos);
    EXPECT_EQ(galaxy_->QueryFirstTimeFlag(25), 1);
    const size_t posted = dialog_.texts.size();
    screen_->ClickShip(colony);
    EXPECT_EQ(dialog_.texts.size(), posted);
}

// At the start of a turn a ship of the player's is selected; a computer's ship selected before
// is let go; a troop panel left open closes.
TEST_F(ShipSelectionTest, ATurnBeginsWithAShipOfThePlayersSelectedAndTheTroopPanelClosed) {
    classStarship* rival = AddShip(1, home_->QueryTileX() + 2, home_->QueryTileY());
    rival->SetActive(1);
    screen_->SelectShip(rival, 0);
    screen_->BeginPlayerTurn();
    const classStarship* selected = screen_->QuerySelectedShip();
    EXPECT_TRUE(selected == nullptr || selected->QueryOwner() == 0);
    EXPECT_EQ(QueryTurnSequence().QueryStartOfTurn(), 1);

    screen_->SelectShip(nullptr, 0);
    screen_->BeginPlayerTurn();
    ASSERT_NE(screen_->QuerySelectedShip(), nullptr);
    EXPECT_EQ(screen_->QuerySelectedShip()->QueryOwner(), 0);

    classTroopLoadingWin* panel = QueryTroopLoadingWin();
    ASSERT_NE(panel, nullptr);
    screen_->SetPanelMode(classTroopLoadingWin::kPanelMode);
    screen_->BeginPlayerTurn();
    EXPECT_NE(screen_->QueryModes().panel, classTroopLoadingWin::kPanelMode);
}

// The mover's own ship on auto pilot comes up for the player to watch; one not on auto pilot
// hands over to the first such ship.
TEST_F(ShipSelectionTest, TheNextAutoPilotShipIsTheMoversOrTheFirstThatAwaitsOrders) {
    TurnSequence& turn = QueryTurnSequence();
    classStarship* pilot = AddShip(0, home_->QueryTileX() + 3, home_->QueryTileY());
    pilot->SetActive(1);
    pilot->SetMovesLeft(2);
    pilot->SetAutoPilot(1);
    QueryGameOptions().watchAutoPilot = 0;
    turn.SetCurrentShip(nullptr);
    screen_->SelectShip(nullptr, 0);
    classStarship* next = screen_->SelectNextAutoPilotShip(0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->QueryOwner(), 0);
    EXPECT_TRUE(next->QueryAutoPilot());
    // Not watched: nothing is selected.
    EXPECT_EQ(screen_->QuerySelectedShip(), nullptr);
    turn.SetCurrentShip(pilot);
    EXPECT_EQ(screen_->SelectNextAutoPilotShip(0), pilot);
    // Watched on the main map: it is selected.
    QueryGameOptions().watchAutoPilot = 1;
    EXPECT_EQ(screen_->SelectNextAutoPilotShip(0), pilot);
    EXPECT_EQ(screen_->QuerySelectedShip(), pilot);
}

// The turn ends by itself only when nothing is left to do: each condition alone keeps it going.
TEST_F(ShipSelectionTest, TheTurnEndsByItselfOnlyWhenNothingIsLeftToDo) {
    TurnSequence& turn = QueryTurnSequence();
    // The ships are done moving: the mode that clears the turn's start.
    turn.SetShipUpdateMode(ShipUpdateMode::Done);
    ASSERT_EQ(turn.QueryStartOfTurn(), 0);
    // The player asked for the next turn while his ships still had orders to walk.
    turn.SetShipUpdateMode(ShipUpdateMode::Manual);
    turn.RequestNextTurn();
    ASSERT_EQ(turn.QueryTurnRequested(), 1);
    classStarship* spent = AddShip(0, home_->QueryTileX() + 1, home_->QueryTileY() + 1);
    spent->SetActive(1);
    classStarship* rival = AddShip(1, home_->QueryTileX() + 2, home_->QueryTileY() + 1);
    rival->SetActive(1);
    struct Case {
        const char* what;
        int autoTurn, request, popup, movesLeft;
        classStarship* selected;
        int ends;
    } cases[] = {
        {"the option off", 0, 1, 0, 0, spent, 0},
        {"no auto-pilot request", 1, 0, 0, 0, spent, 0},
        {"a pop-up up", 1, 1, 1, 0, spent, 0},
        {"moves left", 1, 1, 0, 1, spent, 0},
        {"a computer's ship selected", 1, 1, 0, 0, rival, 0},
        {"nothing selected", 1, 1, 0, 0, nullptr, 0},
        {"everything done", 1, 1, 0, 0, spent, 1},
    };
    for (const Case& c : cases) {
        QueryGameOptions().autoTurn = c.autoTurn;
        turn.SetAutoPilotRequest(c.request);
        screen_->SetPopupFlag(c.popup);
        spent->SetMovesLeft(c.movesLeft);
        rival->SetMovesLeft(0);
        screen_->SelectShip(c.selected, 0);
        EXPECT_EQ(screen_->CheckAutoTurnEnd(), c.ends) << c.what;
    }
    EXPECT_EQ(turn.QueryAutoPilotRequest(), 0);
}

} // namespace
