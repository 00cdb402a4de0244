/*
 * Gathers the set-up of the empire screens behind one call: the trade screen is registered
 * directly, the domestic group goes through its own installer, and the others follow with one
 * install call each.
 */
#include "game/screens/empire/empire_screens.h"

#include "game/screens/empire/domestic_screens.h"
#include "game/screens/empire/domestic_trade_screen.h"
#include "game/screens/empire/foreign_screens.h"
#include "game/screens/empire/sb_upgrade_win.h"
#include "game/screens/empire/tech_tree_screen.h"
#include "game/screens/empire/united_planets_win.h"
#include "game/screens/empire/planet_screens.h"

void InstallEmpireScreens() {
    // Each empire screen adds its own install call here.
    RegisterDomesticTradeScreen();
    InstallDomesticScreens();
    InstallForeignScreens();
    InstallTechTreeScreen();
    InstallSBUpgradeWin();
    InstallUnitedPlanetsWin();
    InstallPlanetScreens();
}
