#include "game/screens/domestic/domestic_screens.h"

#include "game/screens/domestic/domestic_economics_screen.h"
#include "game/screens/domestic/domestic_government_screen.h"
#include "game/screens/domestic/domestic_governors_screen.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/domestic/domestic_stats_screen.h"

void InstallDomesticScreens() {
    RegisterDomesticEconomicsScreen();
    RegisterDomesticGovernorsScreen();
    RegisterDomesticGovernmentScreen();
    RegisterDomesticStatsScreen();
    RegisterDomesticPolicyScreen();
}
