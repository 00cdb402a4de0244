#include "game/screens/planet/planet_screens.h"

#include "engine/core/debug_log.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/arrival_hooks.h"
#include "game/map/star.h"
#include "game/screens/events/invasion_screen.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/planet/planet_details_win.h"
#include "game/screens/planet/planet_list.h"
#include "game/screens/planet/quick_project_list.h"
#include "game/screens/planet/screen_star_view_links.h"
#include "game/screens/planet/ship_list.h"
#include "game/screens/planet/sys_planet_select.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/month_refresh.h"

void OpenPlanetScreen(int32_t planetIndex) {
    classGalaxy* galaxy = QueryGalaxy();
    CPlanetDataWin* window = QueryPlanetDataWin();
    if (!galaxy || !window)
        return;
    {
        GalaxyLock hold(*galaxy);
        window->SetColony(galaxy->QueryColony(planetIndex), galaxy->QueryPlanet(planetIndex));
    }
    if (classGameScreen* screen = QueryGameScreen())
        screen->SetScreenMode(GameScreenMode::kPlanetData, 0, 1);
}

void OpenPlanetScreenForStar(classStar* star) {
    classPlanet* planet = star ? star->QueryFirstColonizedPlanet() : nullptr;
    if (!planet)
        return;
    if (CPlanetDataWin* window = QueryPlanetDataWin()) {
        window->openedFromEvent = 1;
        window->SetReturnMode(CPlanetDataWin::kFromStarSystem);
    }
    OpenPlanetScreen(planet->QueryIndex());
}

// Closing the month's news: the planet screen shows each news planet in turn, Next going on to the
// following one, and returns to the map after the last.
void StartNewsWalkOnPlanetScreen() {
    classGameScreen* screen = QueryGameScreen();
    CPlanetDataWin* window = QueryPlanetDataWin();
    classGalaxy* galaxy = QueryGalaxy();
    if (!screen || !window || !galaxy)
        return;
    DebugMessage("Planet screen: the news walk.");
    screen->SetScreenMode(GameScreenMode::kPlanetData, 0, 1);
    GalaxyLock hold(*galaxy);
    window->SetReturnMode(CPlanetDataWin::kNewsWalk);
    // Set after the mode change, which clears the screen's caller marks.
    window->newsWalkActive = 1;
}

// A double click on one of the player's stars: the game screen picks the colony and switches to
// the planet screen itself.
void ShowColonyOnPlanetScreen(classColony* colony, classPlanet* planet) {
    if (CPlanetDataWin* window = QueryPlanetDataWin())
        window->SetColony(colony, planet);
}

namespace {

// The ship of the ship list's current row, which a right click on the map launches from orbit.
classStarship* ShipListChoice() {
    ShipList* list = QueryShipList();
    EFListBox* rows = list ? list->QueryList() : nullptr;
    auto* row = rows ? dynamic_cast<ShipListEntry*>(rows->QuerySelectedEntry()) : nullptr;
    return row ? row->QueryShip() : nullptr;
}

// The lists that show beside the map follow the month row by row.
void RefreshListsForMonth() {
    if (PlanetList* planets = QueryPlanetList(); planets && !planets->QueryHidden())
        planets->Refresh();
    if (ShipList* ships = QueryShipList(); ships && !ships->QueryHidden())
        ships->Refresh();
}

} // namespace

void InstallPlanetScreens() {
    RegisterPlanetDataWinType();
    RegisterPlanetDetailsWinType();
    RegisterSysPlanetSelectType();
    RegisterPlanetListType();
    RegisterShipListType();
    InstallQuickProjectList();
    RegisterScreenStarViewLinks();
    ArrivalHooks arrival = QueryArrivalHooks();
    arrival.choosePlanet = ChooseColonyPlanet;
    SetArrivalHooks(arrival);
    QueryGameScreenOpeners().planetScreen = OpenPlanetScreen;
    QueryGameScreenOpeners().newsWalk = StartNewsWalkOnPlanetScreen;
    QueryGameScreenOpeners().leavePlanetScreens = [] {
        if (CPlanetDataWin* window = QueryPlanetDataWin())
            window->LeaveScreen();
    };
    SetPlanetScreenShower(ShowColonyOnPlanetScreen);
    SetShipListChoice(ShipListChoice);
    InvasionGameLinks links = QueryInvasionGameLinks();
    links.showConqueredStar = OpenPlanetScreenForStar;
    SetInvasionGameLinks(links);
    AddMonthRefresh(RefreshListsForMonth);
}
