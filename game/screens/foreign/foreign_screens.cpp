/*
 * Connects the foreign pages to the rest of the game by handing small functions to its hooks. Each
 * function looks up its screen at the moment of the call and does nothing if there is none, so the
 * hooks can be installed before any screen exists.
 */
#include "game/screens/foreign/foreign_screens.h"

#include "game/screens/events/game_dialog_links.h"
#include "game/screens/foreign/foreign_policy_screen.h"
#include "game/screens/foreign/foreign_relations_screen.h"
#include "game/screens/foreign/foreign_treaties_screen.h"
#include "game/screens/foreign/foreign_up_screen.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/month_refresh.h"
#include "game/shell/trade_talk_hooks.h"

namespace {

// Unlike the monthly refresh, this one also reaches a hidden screen.
void RefreshForeign() {
    if (ForeignPolicyScreen* screen = QueryForeignPolicyScreen())
        screen->Refresh();
}

// The foreign pages that show follow the month's relations and figures.
void RefreshForeignForMonth() {
    if (ForeignPolicyScreen* screen = QueryForeignPolicyScreen(); screen && !screen->QueryHidden())
        screen->Refresh();
}

void ResetForeign() {
    if (ForeignPolicyScreen* screen = QueryForeignPolicyScreen())
        screen->Reset();
}

void TalkEnded() {
    if (ForeignRelationsScreen* relations = QueryForeignRelationsScreen())
        relations->UpdateRaceRows();
}

// The treaty matrix is rebuilt even on a hidden page, whereas the current race is shown again only
// if the policy screen is visible.
void TradeScreenClosed() {
    if (ForeignTreatiesScreen* treaties = QueryForeignTreatiesScreen())
        treaties->BuildTreatyMatrix();
    if (ForeignPolicyScreen* screen = QueryForeignPolicyScreen(); screen && !screen->QueryHidden())
        screen->ShowCurrentRace();
}

// Whatever the answer, the United Planets page shows the council as it now stands.
void UnitedPlanetsLeft(int) {
    if (ForeignUPScreen* page = QueryForeignUPScreen(); page && !page->QueryHidden())
        page->Show();
}

} // namespace

// The openers and talk listeners are plain fields, so these assignments replace what was there
// before.
void InstallForeignScreens() {
    ProvideForeignUPScreen(CreateForeignUPScreen);
    RegisterForeignPolicyScreenType();
    AddUnitedPlanetsLeftListener(UnitedPlanetsLeft);
    GameScreenOpeners& openers = QueryGameScreenOpeners();
    openers.refreshForeign = RefreshForeign;
    openers.resetForeign = ResetForeign;
    AddMonthRefresh(RefreshForeignForMonth);
    TradeTalkListeners& listeners = QueryTradeTalkListeners();
    listeners.talkEnded = TalkEnded;
    listeners.screenClosed = TradeScreenClosed;
}
