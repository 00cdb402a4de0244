#include "game/screens/empire/domestic_screens.h"

#include "game/screens/empire/domestic_economics_screen.h"
#include "game/screens/empire/domestic_government_screen.h"
#include "game/screens/empire/domestic_governors_screen.h"
#include "game/screens/empire/domestic_policy_screen.h"
#include "game/screens/empire/domestic_stats_screen.h"

void InstallDomesticScreens() {
    RegisterDomesticEconomicsScreen();
    RegisterDomesticGovernorsScreen();
    RegisterDomesticGovernmentScreen();
    RegisterDomesticStatsScreen();
    RegisterDomesticPolicyScreen();
}
