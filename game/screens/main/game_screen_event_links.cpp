// What the event windows and the invasion screen ask of the game screen: to step aside while they
// are up and come back, the pop-up mark that holds the map's input and the automatic turn end, the
// research screen after the research news, and the map scrolled to an invaded star.
#include <optional>

#include "game/empire/galaxy.h"
#include "game/map/star.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/invasion_screen.h"
#include "game/screens/events/news_screen.h"
#include "game/screens/events/random_event_win.h"
#include "game/screens/events/research_win.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/ui_layer.h"
#include "game/screens/main/game_screen.h"

namespace {

using K = GameScreenKey;
using M = GameScreenMode;

class GameScreenEventLinks : public EventWindowLinks {
public:
    void HideGameScreen() override {
        if (classGameScreen* screen = QueryGameScreen())
            screen->Hide(1);
    }
    void ShowGameScreen() override {
        if (classGameScreen* screen = QueryGameScreen(); screen && screen->QueryShownForGame())
            screen->Show();
    }
    void SetEventWindowUp(int up) override {
        if (classGameScreen* screen = QueryGameScreen())
            screen->SetPopupFlag(up);
    }
    // The research mode fills and refreshes the research window as it opens.
    void OpenResearchScreen() override {
        classGameScreen* screen = QueryGameScreen();
        if (!screen)
            return;
        // The research list and the selected ship are read from the galaxy.
        std::optional<GalaxyLock> hold;
        if (classGalaxy* galaxy = QueryGalaxy())
            hold.emplace(*galaxy);
        screen->SetScreenMode(M::kResearch, 1, 1);
        screen->SetButtonGroup(K::kMainMap, K::kResearch, K::kResearch, 0);
        screen->KeepSelectedShipInView(0);
    }
    // The planet screen's folder walks the news planets; with none the map stays.
    void StartNewsWalk(bool any) override {
        if (any && QueryGameScreenOpeners().newsWalk)
            QueryGameScreenOpeners().newsWalk();
    }
    // The research window's Done: back to the map.
    void ReturnToMap() override {
        if (classGameScreen* screen = QueryGameScreen())
            screen->SetScreenMode(M::kMainMap, 0, 1);
    }
    // The planet screen is a window of the action area; without it the screen stays as it is.
    void OpenPlanetScreen() override {
        classGameScreen* screen = QueryGameScreen();
        if (screen && screen->QueryControl(K::kPlanetData))
            screen->SetScreenMode(M::kPlanetData, 0, 1);
    }
};
GameScreenEventLinks g_eventLinks;

void SetInvasionModal(int modal) {
    if (classGameScreen* screen = QueryGameScreen())
        screen->SetPopupFlag(modal);
}

void ScrollMapTo(int32_t x, int32_t y) {
    if (classGameScreen* screen = QueryGameScreen())
        screen->BringIntoView(x, y);
}

// The conquered star in view, on the planet screen when the action area has one.
void ShowConqueredStar(classStar* star) {
    classGameScreen* screen = QueryGameScreen();
    if (!screen || !star)
        return;
    screen->BringIntoView(star->QueryStarX(), star->QueryStarY());
    if (screen->QueryControl(K::kPlanetData))
        screen->SetScreenMode(M::kPlanetData, 0, 1);
}

} // namespace

void RegisterGameScreenEventLinks() {
    SetEventWindowLinks(&g_eventLinks);
    // Only the entries that are the game screen's: a screen that shows the conquered star its own
    // way keeps its entry.
    InvasionGameLinks links = QueryInvasionGameLinks();
    links.setModal = SetInvasionModal;
    links.scrollMapTo = ScrollMapTo;
    if (!links.showConqueredStar)
        links.showConqueredStar = ShowConqueredStar;
    SetInvasionGameLinks(links);
}

void UnregisterGameScreenEventLinks() {
    if (&QueryEventWindowLinks() == &g_eventLinks)
        SetEventWindowLinks(nullptr);
    InvasionGameLinks links = QueryInvasionGameLinks();
    links.setModal = nullptr;
    links.scrollMapTo = nullptr;
    if (links.showConqueredStar == ShowConqueredStar)
        links.showConqueredStar = nullptr;
    SetInvasionGameLinks(links);
}

void RefreshGameScreenResearch(int fill) {
    CResearchWin* research = QueryResearchWin();
    if (!research || !HasGalaxyMap())
        return;
    if (fill)
        research->FillAvailableTechs(0);
    research->Refresh();
}

void ResetGameScreenEventWindows() {
    if (NewsScreen* news = QueryNewsScreen())
        news->Reset();
    if (RandomEventWin* events = QueryRandomEventWin()) {
        events->ClearQueue();
        events->Hide(0);
    }
}
