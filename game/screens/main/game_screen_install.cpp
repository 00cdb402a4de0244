// Wires the game screen into the running program: the shell makes it with the other screens of a
// game, shows it for each game and asks it for its keys; the key map "GameScr" gives its commands
// to it; the turn sequence shows its buttons and refreshes it.
#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "engine/shell/shell.h"
#include "engine/windows/key_map.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/battle_display.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/starbase_hooks.h"
#include "game/map/starship.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/main/advisor_win.h"
#include "game/screens/main/ext_ship_data_win.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/mini_map.h"
#include "game/screens/main/planet_surface_win.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/main/ship_data_window.h"
#include "game/screens/main/tactical_map_win.h"
#include "game/screens/main/troop_loading_win.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/month_refresh.h"
#include "game/shell/soundtrack.h"
#include "game/shell/ui_layer.h"

namespace {

constexpr int32_t kMessageCentreRise = 100;

// Passes a command of the key map to the screen. The command 0xFFFFFFFF is dropped, and nothing
// happens without both a galaxy and a screen. A down value of exactly 1 is a press; other values
// reach KeyCommand as 0.
void GameScreenKeyCallback(void*, uint32_t command, uintptr_t down) {
    classGalaxy* galaxy = QueryGalaxy();
    if (classGameScreen* screen = QueryGameScreen(); galaxy && screen && command != 0xFFFFFFFFu) {
        // The screen's keys give the selected ship its orders.
        GalaxyLock hold(*galaxy);
        screen->KeyCommand(command, down == 1 ? 1 : 0);
    }
}

// Gives the screen as a plain window for the shell's hook, or null while there is none.
MWin* Screen() {
    return QueryGameScreen();
}

// A new or loaded game: the screen shows it, and every shown display takes its figures.
void Show() {
    // The screen is set up for the game first, so the monthly refresh that follows finds it in its
    // new state. The refresh runs even without a screen.
    if (classGameScreen* screen = QueryGameScreen())
        screen->ShowForGame();
    RefreshScreensForMonth();
}

// This and the small functions after it look the screen up on each call instead of keeping a
// pointer. InstallGameScreen can therefore register them before a screen exists, and they do
// nothing while there is none.
void Reset() {
    if (classGameScreen* screen = QueryGameScreen())
        screen->ResetForNewGame();
}

void Refresh() {
    if (classGameScreen* screen = QueryGameScreen())
        screen->Refresh();
}

// Without a screen the answer is 0, the same as HotKey gives for a key it does not know.
int HotKey(uint16_t key) {
    classGameScreen* screen = QueryGameScreen();
    return screen ? screen->HotKey(key) : 0;
}

void ShowTurnButton(int shown) {
    if (classGameScreen* screen = QueryGameScreen())
        screen->ShowTurnButton(shown);
}

int IsTurnButtonShown() {
    classGameScreen* screen = QueryGameScreen();
    return screen ? screen->IsTurnButtonShown() : 0;
}

void ShowSkipButton(int shown) {
    if (classGameScreen* screen = QueryGameScreen())
        screen->ShowSkipButton(shown);
}

void UpdateSongTitle() {
    if (classGameScreen* screen = QueryGameScreen())
        screen->UpdateSongTitle();
}

// 1 while a window over the map holds the game up: the message dialog or one of the screen's
// pop-ups.
int IsBlockingWindowOpen() {
    // The modal window is asked about on its own, so it blocks the game even while there is no
    // game screen.
    classGameScreen* screen = QueryGameScreen();
    return IsModalWindowOpen() || (screen && (screen->QueryPopupFlag() || screen->QueryMessageShowing())) ? 1 : 0;
}

// The message dialog's answers that need the game screen: the map's centring, the dialog's flag,
// disbanding and renaming the selected ship; the rest as the dialog's own links do them.
class GameScreenDialogLinks : public GameDialogLinks {
public:
    // A message names a map square; the map scrolls to that square's middle, 100 pixels higher so
    // the place shows below the dialog.
    void CentreMapOn(int32_t x, int32_t y) override {
        // Turns square numbers into the pixel of the square's middle. The map's y grows downward,
        // so taking 100 off moves the point up: a middle at y 900 is passed on as 800.
        if (classGameScreen* screen = QueryGameScreen())
            screen->BringIntoView(x * kPixelsPerSquare + kPixelsPerSquare / 2,
                                  y * kPixelsPerSquare + kPixelsPerSquare / 2 - kMessageCentreRise);
    }
    void SetMessageDialogUp(int up) override {
        if (classGameScreen* screen = QueryGameScreen())
            screen->SetMessageShowing(up);
    }
    // The ship asked about is made the selected one first, so what is disbanded is what the
    // player sees selected, and the selection then moves on from it.
    void DisbandShip(int32_t serial) override {
        classGameScreen* screen = QueryGameScreen();
        // The ship comes as a serial number and is looked up at the moment of the answer. If
        // FindShip gives nothing for it, the answer has no effect.
        classStarship* ship = screen ? FindShip(serial) : nullptr;
        if (!ship)
            return;
        if (screen->QuerySelectedShip() != ship)
            screen->SelectShip(ship, 1);
        screen->DisbandShip(ship);
    }
    void NameSelectedShip(const char* name) override {
        classGameScreen* screen = QueryGameScreen();
        // Only a selected ship of the player's own is renamed, and a null or empty name leaves the
        // old one in place.
        if (classStarship* ship = screen ? screen->QueryOwnSelectedShip() : nullptr; ship && name && name[0])
            ship->SetName(name);
    }
};
// Two lasting objects, one of them installed at a time by the functions below: this one while the
// game screen exists, the plain one after it is gone. Since both live as long as the program, the
// installed pointer does not dangle when the screen is deleted.
GameScreenDialogLinks g_dialogLinks;
GameDialogLinks g_plainDialogLinks;

// Adds the screen's answers to the ship and starbase hooks. Each set is copied, changed and put
// back, so hooks filled in elsewhere keep their values. The lambdas capture nothing and find the
// screen when they are called.
void RegisterShipHooks() {
    ShipMoveHooks move = QueryShipMoveHooks();
    move.isModalOpen = IsBlockingWindowOpen;
    move.shipsNeedOrders = [] { QueryTurnSequence().MarkStartOfTurn(); };
    move.requestAutoPilot = [] { QueryTurnSequence().SetAutoPilotRequest(1); };
    // The ship passed in is not looked at: the screen is told that its selection changed,
    // whichever ship moved.
    move.refreshShip = [](classStarship*) {
        if (classGameScreen* screen = QueryGameScreen())
            screen->SelectionChanged();
    };
    SetShipMoveHooks(move);
    StarbaseHooks starbase = QueryStarbaseHooks();
    // The answer says whether the player is being asked: 0 when the option is off and no dialog
    // comes up, 1 once the dialog has been opened for this constructor.
    starbase.askHarvestResource = [](classStarship* constructor) {
        if (!QueryGameOptions().promptToHarvestResource)
            return 0;
        DialogHarvestResource(constructor);
        return 1;
    };
    starbase.releaseShip = [](classStarship* ship) {
        if (classGameScreen* screen = QueryGameScreen())
            screen->ReleaseShip(ship);
    };
    SetStarbaseHooks(starbase);
    SetDialogLinks(&g_dialogLinks);
}

// Undoes RegisterShipHooks field by field. A hook added there must be cleared here too, or it
// stays set after the screen is destroyed.
void UnregisterShipHooks() {
    ShipMoveHooks move = QueryShipMoveHooks();
    move.isModalOpen = nullptr;
    move.shipsNeedOrders = nullptr;
    move.requestAutoPilot = nullptr;
    move.refreshShip = nullptr;
    SetShipMoveHooks(move);
    StarbaseHooks starbase = QueryStarbaseHooks();
    starbase.askHarvestResource = nullptr;
    starbase.releaseShip = nullptr;
    SetStarbaseHooks(starbase);
    // The plain links are put back only if the screen's own are still installed; links that
    // something else has set since are left alone.
    if (&QueryDialogLinks() == &g_dialogLinks)
        SetDialogLinks(&g_plainDialogLinks);
}

// Gives the turn sequence its ways to reach the screen. The set is a local copy, so nothing takes
// effect until SetScreenHooks at the end.
void RegisterTurnHooks() {
    TurnScreenHooks hooks = QueryTurnSequence().QueryScreenHooks();
    hooks.isBlockingWindowOpen = IsBlockingWindowOpen;
    hooks.shipSelected = [](classStarship* ship) {
        if (classGameScreen* screen = QueryGameScreen())
            screen->ShipSelected(ship);
    };
    hooks.watchMovingShip = [](classStarship* ship) {
        if (classGameScreen* screen = QueryGameScreen())
            screen->WatchMovingShip(ship);
    };
    hooks.followSelectedShip = [] {
        if (classGameScreen* screen = QueryGameScreen())
            screen->FollowMovingShip();
    };
    hooks.showTurnButton = ShowTurnButton;
    hooks.showSkipButton = ShowSkipButton;
    hooks.beginPlayerTurn = [] {
        if (classGameScreen* screen = QueryGameScreen())
            screen->BeginPlayerTurn();
    };
    // Without a screen the answer is 0.
    hooks.checkAutoTurnEnd = [] {
        classGameScreen* screen = QueryGameScreen();
        return screen ? screen->CheckAutoTurnEnd() : 0;
    };
    // The star windows are refreshed outside the test, so they follow the turn even when there is
    // no game screen.
    hooks.refresh = [] {
        if (classGameScreen* screen = QueryGameScreen()) {
            screen->Refresh();
            screen->UpdateTreasuryText(1);
        }
        RefreshStarWindows();
    };
    QueryTurnSequence().SetScreenHooks(hooks);
}

// Lets the battle display use the screen, the sector map and the sounds without knowing them.
// Unlike the hooks above, the host is built from nothing and replaces the old one whole, so a
// callback left out here is left at its default.
void RegisterBattleDisplay() {
    BattleDisplayHost host;
    host.isMainMapShown = [] {
        classGameScreen* screen = QueryGameScreen();
        return screen ? screen->IsMainMapShown() : 0;
    };
    // Battle points have fractions and the map scrolls by whole pixels; the cast cuts the fraction
    // off, so 120.8 becomes 120.
    host.bringIntoView = [](const Vector3& point) {
        if (SectorMap* map = QuerySectorMap())
            map->ScrollToBattle(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y));
    };
    host.startPause = [](float seconds) {
        if (SectorMap* map = QuerySectorMap())
            map->SetPauseTime(seconds);
    };
    // The pause is kept by the sector map, which startPause sets it on. With no map the answer is
    // 0, so a caller waiting for the pause to end is not held up.
    host.isPausing = [] {
        SectorMap* map = QuerySectorMap();
        return map ? map->IsPausing() : 0;
    };
    // The map is marked as moved before the windows are invalidated, so the flag is already set
    // when they are drawn.
    host.repaint = [] {
        if (classGameScreen* screen = QueryGameScreen()) {
            screen->SetMapMoved(1);
            screen->InvalidateAll(0);
        }
    };
    host.playSound = [](const char* name) {
        if (SoundSystem* sound = ShellState().sound)
            sound->PlaySound(name, 0);
    };
    // Shots and explosions go to the soundtrack object, while sounds given by name go to the sound
    // system; either may be absent, and then that sound is skipped.
    host.playShot = [] {
        if (OVSoundtrack* soundtrack = ShellState().soundtrack)
            soundtrack->PlayShotSound();
    };
    host.playExplosion = [] {
        if (OVSoundtrack* soundtrack = ShellState().soundtrack)
            soundtrack->PlayExplosionSound();
    };
    SetBattleDisplayHost(host);
}

// Clears the same nine hooks that RegisterTurnHooks sets and keeps the rest of the set. The two
// lists have to be changed together.
void UnregisterTurnHooks() {
    TurnScreenHooks hooks = QueryTurnSequence().QueryScreenHooks();
    hooks.showTurnButton = nullptr;
    hooks.showSkipButton = nullptr;
    hooks.refresh = nullptr;
    hooks.isBlockingWindowOpen = nullptr;
    hooks.shipSelected = nullptr;
    hooks.beginPlayerTurn = nullptr;
    hooks.checkAutoTurnEnd = nullptr;
    hooks.watchMovingShip = nullptr;
    hooks.followSelectedShip = nullptr;
    QueryTurnSequence().SetScreenHooks(hooks);
}

} // namespace

// Only registers: the window types of the screen's parts and the functions the shell calls. No
// window is made here; that waits until the shell calls the create hook, by which time the types
// are known.
void InstallGameScreen() {
    ProvideGameWindowType(kTypeAdvisorWin, CreateAdvisorWin);
    ProvideGameWindowType(kTypeSectorMap, CreateSectorMap);
    ProvideGameWindowType(kTypeMiniMap, CreateMiniMap);
    ProvideGameWindowType(kTypeTacticalMapWin, CreateTacticalMapWin);
    ProvideGameWindowType(kTypeShipDataWindow, CreateShipDataWindow);
    ProvideGameWindowType(kTypeTroopLoadingWin, CreateTroopLoadingWin);
    ProvideGameWindowType(kTypePlanetSurfaceWin, CreatePlanetSurfaceWin);
    GameScreenHooks hooks;
    hooks.create = CreateGameScreen;
    hooks.destroy = DestroyGameScreen;
    hooks.screen = Screen;
    hooks.show = Show;
    hooks.reset = Reset;
    hooks.refresh = Refresh;
    hooks.hotkey = HotKey;
    hooks.showTurnButton = ShowTurnButton;
    hooks.isTurnButtonShown = IsTurnButtonShown;
    hooks.updateSongTitle = UpdateSongTitle;
    RegisterGameScreen(hooks);
    AddMonthRefresh(RefreshGameScreenForMonth);
}

// Makes the screen and the ship data window over it, then connects them. A call while a screen
// exists does nothing, so there is one screen at a time.
void CreateGameScreen() {
    if (QueryGameScreen())
        return;
    DebugMessage("Creating game screen.");
    // The pointer is not kept here. The rest of the program, DestroyGameScreen included, reaches
    // the screen through QueryGameScreen.
    new classGameScreen(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                        &QueryFontManager(), &ShellState().timerBroadcastList);
    // The ship's full data lies over the game screen when it is open.
    auto* shipData = new ExtShipDataWin(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                                        &QueryFontManager(), &ShellState().timerBroadcastList);
    ShellRootWindow.AddChild(shipData, 1);
    // From here on ShowShipData on the game screen opens this window; before that it only writes a
    // debug message.
    SetShipDataShower(ShowExtShipData);
    // The null argument is the callback's context, which GameScreenKeyCallback ignores because it
    // looks the screen up itself.
    if (KeyMapList* keys = QueryKeyMapList())
        KeyMapSetCallback(keys, "GameScr", nullptr, GameScreenKeyCallback);
    RegisterGameScreenLinks();
}

// Cuts the connections first and deletes last, so no hook, key or ship data request can reach a
// window that is being destroyed. Without a screen there is nothing to undo.
void DestroyGameScreen() {
    classGameScreen* screen = QueryGameScreen();
    if (!screen)
        return;
    UnregisterGameScreenLinks();
    if (KeyMapList* keys = QueryKeyMapList())
        KeyMapSetCallback(keys, "GameScr", nullptr, nullptr);
    SetShipDataShower(nullptr);
    // The data window goes before the screen it lies over. Deleting a null pointer is harmless, so
    // it need not exist.
    delete QueryExtShipDataWin();
    delete screen;
}

// Connects the screen to the turn sequence, the battle display, the ship rules and the event
// dialogs. Whatever is added here needs its counterpart in UnregisterGameScreenLinks.
void RegisterGameScreenLinks() {
    RegisterTurnHooks();
    RegisterBattleDisplay();
    RegisterShipHooks();
    RegisterGameScreenEventLinks();
}

void UnregisterGameScreenLinks() {
    UnregisterTurnHooks();
    ClearBattleDisplayHost();
    UnregisterShipHooks();
    UnregisterGameScreenEventLinks();
}
