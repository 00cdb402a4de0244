// What the planet screens register for the game screen: the ship list's current row is the ship a
// right click on the map launches from orbit.
#include "game/screens/planet/planet_screens.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "game/ai/game_model_links.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/planet/ship_list.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"
#include "game/world/new_game.h"
#include "tests/support/scoped_log.h"

namespace {

// Follows the choice hook through its states: no list window, a list with no chosen row, a list
// with its first row chosen, and the list gone again. A real new game is started so that the list
// has a ship to show.
TEST(PlanetScreensLinks, TheShipListsCurrentRowIsTheShipTheMapLaunches) {
    // The resource patterns below are relative paths, so the test runs from the game directory and
    // restores the old one at the end.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(ORVANE_GAME_DIR);
    testing_support::ScopedLog log;
    CreateUILayer();
    QueryFontManager().SetSpriteManager(QueryUISpriteManager());
    QueryUISpriteManager()->RegisterBlocks("Gfx\\*.zkl");
    QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
    FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
    RegisterGameModelLinks(GameModelHost{});
    SetInterfaceThread();
    ASSERT_EQ(GalaxyInitialize(), 0);
    NewGameSetup setup;
    std::snprintf(setup.leaderName, sizeof setup.leaderName, "Zara");
    std::snprintf(setup.empireName, sizeof setup.empireName, "Terran Alliance");
    setup.opponentPresent[0] = 1;
    ASSERT_EQ(StartNewGame(*QueryGalaxy(), &setup, 1), 0);
    // This call registers the hook; with no list window in existence it must answer null rather
    // than fail.
    InstallPlanetScreens();
    EXPECT_EQ(QueryShipListChoice(), nullptr) << "no ship list yet";
    {
        // The inner block ends the lives of both windows before the last check, and the list,
        // declared second, is destroyed before its root.
        MWin root;
        ShipList list(&root, nullptr, &QueryFontManager());
        root.Show();
        list.Show();
        EXPECT_EQ(QueryShipListChoice(), nullptr) << "no row chosen";
        ASSERT_NE(list.QueryList(), nullptr);
        // The new game has to supply at least one ship row, otherwise the test stops here.
        auto* row = dynamic_cast<ShipListEntry*>(list.QueryList()->QueryEntry(0));
        ASSERT_NE(row, nullptr);
        list.ChooseRow(row);
        EXPECT_EQ(QueryShipListChoice(), row->QueryShip());
    }
    EXPECT_EQ(QueryShipListChoice(), nullptr);
    // The hook is global state, so it is cleared before the galaxy and the UI layer are taken
    // down.
    SetShipListChoice(nullptr);
    GalaxyUninitialize();
    DestroyUILayer();
    ResetGameShellState();
    std::filesystem::current_path(previous);
}

} // namespace
