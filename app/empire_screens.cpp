/*
 * Runs the install step of each group of empire screens, one after another, with the domestic
 * trade screen registered before the domestic screens are installed; it keeps no state and checks
 * no result.
 */
#include "app/empire_screens.h"

#include "game/screens/council/council_screens.h"
#include "game/screens/domestic/domestic_screens.h"
#include "game/screens/domestic/domestic_trade_screen.h"
#include "game/screens/empire/sb_upgrade_win.h"
#include "game/screens/empire/tech_tree_screen.h"
#include "game/screens/foreign/foreign_screens.h"
#include "game/screens/planet/planet_screens.h"

void InstallEmpireScreens() {
    // Each empire screen adds its own install call here.
    RegisterDomesticTradeScreen();
    InstallDomesticScreens();
    InstallCouncilScreens();
    InstallForeignScreens();
    InstallTechTreeScreen();
    InstallSBUpgradeWin();
    InstallPlanetScreens();
}
