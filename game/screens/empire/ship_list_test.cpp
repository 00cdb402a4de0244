/*
 * Checks the ship list window against a real new game: the fixture loads layouts and fonts from
 * the game folder, starts a galaxy with one opponent flag set, and opens the list under a bare
 * root window. The tests hold the list's rows and totals against a count taken from the map, step
 * and reverse its sort, destroy a ship, and look the window up through its registered type. The
 * galaxy, fonts and UI layer are reached through global functions, so each test builds them and
 * takes them down again.
 */
#include "game/screens/empire/ship_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "game/ai/game_model_links.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_map.h"
#include "game/map/galaxy_spawn.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"
#include "game/world/new_game.h"
#include "tests/support/scoped_log.h"

namespace {

// The ship list on the data set's layouts, over a generated galaxy of a new game.
class ShipListTest : public testing::Test {
protected:
    // The working folder changes first because the masks below are relative paths, and the font
    // manager gets its sprite manager before the fonts load. A failed ASSERT here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVANE_GAME_DIR);
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Gfx\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        RegisterGameModelLinks(GameModelHost{});
        SetInterfaceThread();
        ASSERT_EQ(GalaxyInitialize(), 0);
        galaxy_ = QueryGalaxy();
        NewGameSetup setup;
        std::snprintf(setup.leaderName, sizeof setup.leaderName, "Zara");
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terran Alliance");
        setup.opponentPresent[0] = 1;
        ASSERT_EQ(StartNewGame(*galaxy_, &setup, 1), 0);
        list_ = std::make_unique<ShipList>(&root_, nullptr, &QueryFontManager());
        root_.Show();
        list_->Show();
    }
    void TearDown() override {
        // The list goes first, while the galaxy and the UI layer it was built on still exist.
        // After a failed set-up the pointer is null and reset does nothing.
        list_.reset();
        GalaxyUninitialize();
        DestroyUILayer();
        ResetGameShellState();
        std::filesystem::current_path(previous_);
    }
    // Walks the map's own chain of ships, so the expected count does not depend on the list under
    // test.
    int32_t PlayerShips() const {
        int32_t n = 0;
        for (classStarship* ship = QueryGalaxyMap().QueryGameMap()->QueryFirstShip(); ship; ship = ship->QueryNext())
            if (ship->QueryOwner() == 0 && !ship->IsDestroyed() && ship->QueryHitPoints() > 0)
                ++n;
        return n;
    }

    testing_support::ScopedLog log_;
    std::filesystem::path previous_;
    MWin root_;
    classGalaxy* galaxy_ = nullptr;
    std::unique_ptr<ShipList> list_;
};

TEST_F(ShipListTest, ANewGameListsThePlayersShipsWithTheirFiguresAndTotals) {
    EXPECT_EQ(list_->QueryWidth(), 254);
    ASSERT_NE(list_->QueryList(), nullptr);
    ASSERT_GE(PlayerShips(), 1);
    EXPECT_EQ(list_->QueryList()->QueryEntryCount(), PlayerShips());
    EXPECT_EQ(std::string(list_->QueryTotal(ShipList::kKeyShips)), std::to_string(PlayerShips()));
    auto* row = dynamic_cast<ShipListEntry*>(list_->QueryList()->QueryEntry(0));
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->QueryText(ShipListEntry::kKeyName), row->QueryShip()->QueryName());
    EXPECT_STREQ(list_->QuerySortTitle(), "Name");
}

TEST_F(ShipListTest, TheSortKeyWrapsAndTheDirectionTwiceRestoresTheOrderAndALostShipLeaves) {
    // Extra ships give the sort more than one row to put in order.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(CreateShipOfType(*galaxy_, "ColonyShip", 0), nullptr);
    list_->Refresh();
    ASSERT_EQ(list_->QueryList()->QueryEntryCount(), PlayerShips());
    // The expected keys run from 0 to 19: one step back from 0 wraps to 19, then two steps forward
    // pass 0 and reach 1.
    list_->StepSortKey(-1);
    EXPECT_EQ(list_->QuerySortKey(), 19);
    EXPECT_STREQ(list_->QuerySortTitle(), "Starbases");
    list_->StepSortKey(1);
    list_->StepSortKey(1);
    EXPECT_EQ(list_->QuerySortKey(), 1);
    const std::vector<int32_t> before = list_->QueryOrder();
    list_->ToggleDirection();
    list_->ToggleDirection();
    EXPECT_EQ(list_->QueryOrder(), before);
    auto* row = dynamic_cast<ShipListEntry*>(list_->QueryList()->QueryEntry(0));
    ASSERT_NE(row, nullptr);
    // Serial and count are read before the ship is destroyed, because neither the row nor its ship
    // can be relied on afterwards.
    const int32_t serial = row->QuerySerial();
    const int32_t count = list_->QueryList()->QueryEntryCount();
    QueryStarShipLinks().Destroy(row->QueryShip());
    list_->Refresh();
    EXPECT_EQ(list_->QueryList()->QueryEntryCount(), count - 1);
    EXPECT_EQ(list_->QueryList()->FindEntry(uint32_t(serial)), nullptr);
}

TEST_F(ShipListTest, TheGameScreensFieldSetMakesTheListThroughItsType) {
    RegisterShipListType();
    EXPECT_NE(QueryGameWindowType(kTypeShipList), nullptr);
    EXPECT_EQ(QueryShipList(), list_.get());
    // Providing null withdraws the type, so the registration does not carry over into later tests.
    ProvideGameWindowType(kTypeShipList, nullptr);
}

} // namespace
