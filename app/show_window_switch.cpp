/*
 * Puts one named window over the running game, once, from the shell's idle step.
 * InstallShowWindowSwitch stores the name and the idle hook it displaces, then puts ShowWindowIdle
 * in that hook's place. Each idle step runs the displaced hook first, then counts the steps in
 * which a game is on and its screen is visible. When the count is reached, the name is used up and
 * PutUp picks the window by comparing strings, and the log gets the outcome.
 */
#include "app/show_window_switch.h"

#include <cstring>
#include <optional>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/shell/shell.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/star.h"
#include "game/ai/turn_sequence.h"
#include "game/screens/council/senate_screen.h"
#include "game/screens/council/yearly_stats_win.h"
#include "game/screens/empire/tech_tree_screen.h"
#include "game/screens/events/event_screens.h"
#include "game/screens/events/random_event_win.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/main/ext_ship_data_win.h"
#include "game/screens/planet/sys_planet_select.h"
#include "game/screens/setup/options_menu_screen.h"
#include "game/screens/setup/play_list_win.h"
#include "game/screens/trade/trade_screen.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

// Empty means the switch is off or already spent.
std::string g_name;
void (*g_idleBefore)() = nullptr;
// The game screen shows for a few frames first, so that what the first month puts up has come.
constexpr int kSettleFrames = 40;
// Counts only idle steps that find a game on and its screen visible; steps without them neither
// add to it nor reset it.
int g_framesShown = 0;

// Gives the first star in slot order that empire 0 owns, skipping empty slots, or null when it
// owns none.
classStar* PlayerHomeStar(classGalaxy& galaxy) {
    for (int32_t slot = 0; slot < 1000; ++slot)
        if (classStar* star = galaxy.QueryStar(slot); star && star->QueryOwner() == 0)
            return star;
    return nullptr;
}

// Puts the window up; false when the name is none of ours or the window is missing.
bool PutUp(const std::string& name) {
    classGalaxy* galaxy = QueryGalaxy();
    if (name == "notice") {
        EventMessage message;
        message.text = "A notice for the test.";
        PostEventMessage(std::move(message));
        return true;
    }
    // The true here, as for the two news windows, means that the request was made.
    if (name == "question") {
        DialogGovernment(1);
        return true;
    }
    if (name == "rename") {
        classSysPlanetSelect* window = QuerySysPlanetSelect();
        if (!galaxy || !window)
            return false;
        GalaxyLock hold(*galaxy);
        classStar* star = PlayerHomeStar(*galaxy);
        if (!star)
            return false;
        // The star-system window gets the star first, because the naming question is about the
        // star that window shows.
        window->SetStar(star);
        DialogRenameStar(star);
        return true;
    }
    if (name == "yearly") {
        YearlyStatsWin* window = QueryYearlyStatsWin();
        if (!window)
            return false;
        window->Show(0, "The Year in Review", "A year of the test.", "");
        return true;
    }
    if (name == "news") {
        OpenNewsScreen();
        return true;
    }
    if (name == "research-news") {
        OpenResearchNews();
        return true;
    }
    if (name == "event") {
        RandomEventWin* window = QueryRandomEventWin();
        if (!window)
            return false;
        window->ShowPopup("An event for the test.", "", "", 0);
        return true;
    }
    if (name == "options") {
        OpenOptionsMenu();
        return true;
    }
    // One branch serves both names: the hook may be unset, which counts as a missing window, and
    // the name then picks the mode.
    if (name == "save" || name == "load") {
        if (!QuerySaveScreens().showSaveWindow)
            return false;
        QuerySaveScreens().showSaveWindow(name == "save" ? kSaveWindowSave : kSaveWindowLoad, nullptr);
        return true;
    }
    if (name == "senate") {
        SenateScreen* window = QuerySenateScreen();
        if (!window || !galaxy)
            return false;
        GalaxyLock hold(*galaxy);
        window->Open(SenateScreen::kElection);
        return true;
    }
    if (name == "ship-info") {
        if (!QueryExtShipDataWin() || !galaxy)
            return false;
        GalaxyLock hold(*galaxy);
        classStarship* ship = QueryTurnSequence().QuerySelectedShip();
        if (!ship)
            return false;
        ShowExtShipData(ship);
        return true;
    }
    if (name == "trade") {
        // A talk with the first computer empire, as the foreign screens open one.
        TradeScreen* window = QueryTradeScreen();
        if (!window || !galaxy || !galaxy->QueryCivilizationSlot(1))
            return false;
        window->OpenTalk(1);
        return true;
    }
    if (name == "play-list") {
        // Over the options menu, as its Play List button opens it: closed, the menu is back.
        OpenOptionsMenu();
        OptionsMenuScreen* menu = QueryOptionsMenuScreen();
        PlayListWin* window = QueryPlayListWin();
        if (!menu || !window)
            return false;
        window->SetReturnWindow(menu);
        menu->Hide(1);
        window->Refresh();
        window->Show();
        return true;
    }
    if (name == "tech-tree") {
        TechTreeScreen* window = QueryTechTreeScreen();
        if (!window)
            return false;
        window->Open(0, 1024, 768);
        return true;
    }
    return false;
}

// Takes the place of the shell's idle hook, so it has to call the displaced one on every step,
// even after the switch is spent.
void ShowWindowIdle() {
    if (g_idleBefore)
        g_idleBefore();
    if (g_name.empty() || !IsGameInProgress() || !QueryVisibleGameScreen())
        return;
    // With 40 settle frames, steps 1 to 39 return here and step 40 puts the window up.
    if (++g_framesShown < kSettleFrames)
        return;
    // The name is copied because PutUp and the log still need it, and cleared before PutUp so that
    // the switch fires once, whether or not the window comes up.
    const std::string name = g_name;
    g_name.clear();
    // As the game puts its windows up: under the galaxy lock, for they read the game.
    std::optional<GalaxyLock> hold;
    // Without a galaxy the optional stays empty and PutUp runs unlocked; its branches that need a
    // galaxy return false. With one, some branches lock again on this same thread, so the lock
    // must allow nesting.
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    if (PutUp(name))
        DebugMessageF("Test switch: %s is up.", name.c_str());
    else
        DebugMessageF("Test switch: %s cannot be put up.", name.c_str());
}

} // namespace

// Call it once, before the hooks are handed to the shell. A second call on the same hooks would
// store ShowWindowIdle as its own predecessor, and it would call itself without end. An empty name
// leaves the hooks untouched.
void InstallShowWindowSwitch(const char* name, ShellGameHooks& hooks) {
    if (!name || !*name)
        return;
    g_name = name;
    g_idleBefore = hooks.idle;
    hooks.idle = ShowWindowIdle;
}
