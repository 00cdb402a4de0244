// Wires the game screen into the running program: the shell makes it with the other screens of a
// game, shows it for each game and asks it for its keys; the key map "GameScr" gives its commands
// to it; the turn sequence shows its buttons and refreshes it.
#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "engine/shell/shell.h"
#include "engine/windows/key_map.h"
#include "game/ai/turn_sequence.h"
#include "game/map/battle_display.h"
#include "game/screens/main/advisor_win.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/planet_surface_win.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/soundtrack.h"
#include "game/shell/ui_layer.h"

namespace {

void GameScreenKeyCallback(void*, uint32_t command, uintptr_t down) {
    if (classGameScreen* screen = QueryGameScreen(); screen && command != 0xFFFFFFFFu)
        screen->KeyCommand(command, down == 1 ? 1 : 0);
}

MWin* Screen() {
    return QueryGameScreen();
}

void Show() {
    if (classGameScreen* screen = QueryGameScreen())
        screen->ShowForGame();
}

void Reset() {
    if (classGameScreen* screen = QueryGameScreen())
        screen->ResetForNewGame();
}

void Refresh() {
    if (classGameScreen* screen = QueryGameScreen())
        screen->Refresh();
}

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

void RegisterTurnHooks() {
    TurnScreenHooks hooks = QueryTurnSequence().QueryScreenHooks();
    hooks.showTurnButton = ShowTurnButton;
    hooks.showSkipButton = ShowSkipButton;
    hooks.refresh = [] {
        if (classGameScreen* screen = QueryGameScreen()) {
            screen->Refresh();
            screen->UpdateTreasuryText(1);
        }
        RefreshStarWindows();
    };
    QueryTurnSequence().SetScreenHooks(hooks);
}

void RegisterBattleDisplay() {
    BattleDisplayHost host;
    host.isMainMapShown = [] {
        classGameScreen* screen = QueryGameScreen();
        return screen ? screen->IsMainMapShown() : 0;
    };
    host.bringIntoView = [](const Vector3& point) {
        if (classGameScreen* screen = QueryGameScreen())
            screen->BringIntoView(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y));
    };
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

void UnregisterTurnHooks() {
    TurnScreenHooks hooks = QueryTurnSequence().QueryScreenHooks();
    hooks.showTurnButton = nullptr;
    hooks.showSkipButton = nullptr;
    hooks.refresh = nullptr;
    QueryTurnSequence().SetScreenHooks(hooks);
}

} // namespace

void InstallGameScreen() {
    ProvideGameWindowType(kTypeAdvisorWin, CreateAdvisorWin);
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
}

void CreateGameScreen() {
    if (QueryGameScreen())
        return;
    DebugMessage("Creating game screen.");
    new classGameScreen(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                        &QueryFontManager(), &ShellState().timerBroadcastList);
    if (KeyMapList* keys = QueryKeyMapList())
        KeyMapSetCallback(keys, "GameScr", nullptr, GameScreenKeyCallback);
    RegisterGameScreenLinks();
}

void DestroyGameScreen() {
    classGameScreen* screen = QueryGameScreen();
    if (!screen)
        return;
    UnregisterGameScreenLinks();
    if (KeyMapList* keys = QueryKeyMapList())
        KeyMapSetCallback(keys, "GameScr", nullptr, nullptr);
    delete screen;
}

void RegisterGameScreenLinks() {
    RegisterTurnHooks();
    RegisterBattleDisplay();
}

void UnregisterGameScreenLinks() {
    UnregisterTurnHooks();
    ClearBattleDisplayHost();
}
