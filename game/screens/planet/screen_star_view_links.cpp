/*
 * Passes the model's change notices to the screen windows. Each method looks its window up at the
 * moment of the call and does nothing when there is none, so notices may come before a screen is
 * made or after it is gone. Methods that touch a window directly also give up off the interface
 * thread; only the event picture goes through from a worker. A single object without state serves
 * all of them.
 */
#include "game/screens/planet/screen_star_view_links.h"

#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/screens/events/random_event_win.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/planet/planet_list.h"
#include "game/screens/planet/ship_list.h"
#include "game/screens/planet/sys_planet_select.h"

namespace {

ScreenStarViewLinks g_links;

// The windows are the interface thread's: a worker's change reaches them when they are next shown
// or refreshed.
bool OnInterfaceThread() {
    return IsInterfaceThread() != 0;
}

} // namespace

void ScreenStarViewLinks::RefreshStarWindows(const classStar* star) {
    if (!star || !OnInterfaceThread())
        return;
    // The system window is refreshed only while it shows this very star, and before the galaxy is
    // needed for the list's rows.
    if (classSysPlanetSelect* system = QuerySysPlanetSelect(); system && system->QueryStar() == star)
        system->Refresh();
    classGalaxy* galaxy = QueryGalaxy();
    PlanetList* list = QueryPlanetList();
    if (!galaxy || !list)
        return;
    for (int32_t p = 0; p < star->QueryPlanetCount(); ++p)
        if (classPlanet* planet = star->QueryPlanet(p))
            list->UpdatePlanet(planet);
}

void ScreenStarViewLinks::RefreshPlanetRow(int32_t planetSlot) {
    classGalaxy* galaxy = QueryGalaxy();
    PlanetList* list = QueryPlanetList();
    if (galaxy && list && OnInterfaceThread())
        list->UpdatePlanet(galaxy->QueryPlanet(planetSlot));
}

void ScreenStarViewLinks::RemovePlanetRow(int32_t planetSlot) {
    if (PlanetList* list = QueryPlanetList(); list && OnInterfaceThread())
        list->RemovePlanet(planetSlot);
}

void ScreenStarViewLinks::RefreshShipRow(const classStarship* ship) {
    // The 1 also brings the list's scroll bar up to date, since the row may have been added or
    // removed.
    if (ShipList* list = QueryShipList(); list && ship && OnInterfaceThread())
        list->UpdateShip(ship, 1);
}

void ScreenStarViewLinks::ShipSelectionChanged(const classStarship*) {
    if (classGameScreen* screen = QueryGameScreen(); screen && OnInterfaceThread()) {
        screen->SelectionChanged();
        screen->KeepSelectedShipInView(1);
    }
}

void ScreenStarViewLinks::ShowStarOnMap(const classStar* star) {
    classGameScreen* screen = QueryGameScreen();
    if (!screen || !star || !OnInterfaceThread())
        return;
    // The mode is changed first so that the scroll that follows applies to the main map.
    screen->SetScreenMode(GameScreenMode::kMainMap, 0, 1);
    screen->BringIntoView(static_cast<int32_t>(star->QueryPosition().x), static_cast<int32_t>(star->QueryPosition().y));
}

void ScreenStarViewLinks::ShowEventPicture(const char* picture, const char* text) {
    // The window queues what comes from a worker or while it is busy. A first-time notice names a
    // movie; without one the window shows the still of the same name ("gfx//<name>.pcx").
    if (RandomEventWin* window = QueryRandomEventWin(); window && text)
        window->ShowPopup(text, picture ? picture : "", "NOTHING", 1);
}

void RegisterScreenStarViewLinks() {
    SetStarViewLinks(&g_links);
}

void UnregisterScreenStarViewLinks() {
    // Another object registered in the meantime stays in place.
    if (&QueryStarViewLinks() == &g_links)
        SetStarViewLinks(nullptr);
}
