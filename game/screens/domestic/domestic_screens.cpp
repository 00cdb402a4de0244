#include "game/screens/domestic/domestic_screens.h"

#include "game/screens/domestic/domestic_economics_screen.h"
#include "game/screens/domestic/domestic_government_screen.h"
#include "game/screens/domestic/domestic_governors_screen.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/domestic/domestic_stats_screen.h"
#include "game/shell/month_refresh.h"

namespace {

// The economics page reads its sliders from the player every month and for each new or loaded
// game, so a second game never gets the first one's tax, spending and shares written into it; a
// hidden page writes them back only when it shows. The pages that show follow the month's figures.
void RefreshDomesticForMonth() {
    DomesticPolicyScreen* hub = QueryDomesticPolicyScreen();
    const bool hubShown = hub && !hub->QueryHidden();
    if (DomesticEconomicsScreen* economics = QueryDomesticEconomicsScreen()) {
        if (hubShown && !economics->QueryHidden())
            economics->Refresh();
        else
            economics->LoadFromPlayer();
    }
    if (!hubShown)
        return;
    hub->RefreshSenate();
    if (DomesticStatsScreen* stats = QueryDomesticStatsScreen(); stats && !stats->QueryHidden())
        stats->Refresh();
    if (DomesticGovernmentScreen* government = QueryDomesticGovernmentScreen(); government && !government->QueryHidden())
        government->Refresh();
}

} // namespace

void InstallDomesticScreens() {
    RegisterDomesticEconomicsScreen();
    RegisterDomesticGovernorsScreen();
    RegisterDomesticGovernmentScreen();
    RegisterDomesticStatsScreen();
    RegisterDomesticPolicyScreen();
    AddMonthRefresh(RefreshDomesticForMonth);
}
