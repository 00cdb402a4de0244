/*
 * Sets up the domestic screens by calling the registration or install function of each in turn, so
 * that InstallEmpireScreens needs a single call for the group and a further domestic screen needs
 * only one more line here.
 */
#include "game/screens/empire/domestic_screens.h"

#include "game/screens/empire/domestic_economics_screen.h"
#include "game/screens/empire/domestic_government_screen.h"
#include "game/screens/empire/domestic_governors_screen.h"
#include "game/screens/empire/domestic_graphs_screen.h"
#include "game/screens/empire/domestic_policy_screen.h"
#include "game/screens/empire/domestic_stats_screen.h"
#include "game/screens/empire/senate_screen.h"
#include "game/screens/empire/yearly_stats_win.h"

void InstallDomesticScreens() {
    RegisterDomesticEconomicsScreen();
    RegisterDomesticGovernorsScreen();
    RegisterDomesticGovernmentScreen();
    RegisterDomesticStatsScreen();
    RegisterDomesticGraphsScreen();
    RegisterDomesticPolicyScreen();
    InstallSenateScreen();
    InstallYearlyStatsWin();
}
