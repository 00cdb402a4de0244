/*
 * Installs the council's screens through one call, handing each screen's own registration function
 * its turn; it keeps no state itself.
 */
#include "game/screens/council/council_screens.h"

#include "game/screens/council/domestic_graphs_screen.h"
#include "game/screens/council/senate_screen.h"
#include "game/screens/council/united_planets_win.h"
#include "game/screens/council/yearly_stats_win.h"

void InstallCouncilScreens() {
    RegisterDomesticGraphsScreen();
    InstallSenateScreen();
    InstallYearlyStatsWin();
    InstallUnitedPlanetsWin();
}
