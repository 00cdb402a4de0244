#include "game/screens/planet/planet_screens.h"

#include "engine/core/debug_log.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/arrival_hooks.h"
#include "game/map/star.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/events/invasion_screen.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/troop_loading_win.h"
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

int32_t StarWindowStar() {
    classSysPlanetSelect* window = QuerySysPlanetSelect();
    return window ? QueryStarSlot(window->QueryStar()) : -1;
}

// A star's new name: the windows that show it read it again. Named at its colonising, the star's
// system comes up in the side frame with the colony ship waiting for its planet.
void StarNamed(int32_t slot, int launchMode) {
    classGalaxy* galaxy = QueryGalaxy();
    classStar* star = galaxy ? galaxy->QueryStar(slot) : nullptr;
    if (!star)
        return;
    QueryStarViewLinks().RefreshStarWindows(star);
    classSysPlanetSelect* window = QuerySysPlanetSelect();
    if (!launchMode || !window || window->QueryStar() != star)
        return;
    if (classGameScreen* screen = QueryGameScreen())
        screen->SetContextMode(GameScreenMode::kContextStarSystem);
    if (window->QueryLaunchShip())
        window->SetMode(classSysPlanetSelect::kLaunch);
}

// A star that joined the player: its colony on the planet screen, the star selected.
void ShowColonyOfStar(int32_t slot) {
    classGalaxy* galaxy = QueryGalaxy();
    classStar* star = galaxy ? galaxy->QueryStar(slot) : nullptr;
    if (!star || star->QueryOwner() != 0 || !star->QueryFirstColonizedPlanet())
        return;
    if (classGameScreen* screen = QueryGameScreen())
        screen->SelectObject(star, 1);
    OpenPlanetScreenForStar(star);
}

void RefreshPlanetScreenProjects() {
    if (CPlanetDataWin* window = QueryPlanetDataWin(); window && !window->QueryHidden()) {
        window->UpdateMilitaryProject(1);
        window->UpdateProjectInfo();
    }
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
    StarWindowDialogHooks dialog;
    dialog.shownStar = StarWindowStar;
    dialog.starNamed = StarNamed;
    dialog.showColonyOfStar = ShowColonyOfStar;
    dialog.refreshProjects = RefreshPlanetScreenProjects;
    SetStarWindowDialogHooks(dialog);
    SetTroopsLaunchedHook([](classStarship* ship, int sentAway) {
        if (classSysPlanetSelect* window = QuerySysPlanetSelect())
            window->TroopsLaunched(ship, sentAway);
    });
}
