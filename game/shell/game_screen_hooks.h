#pragma once
// The game screen is built by a library above the shell (game/screens/main). The program
// registers it here before the start; the shell makes it with the other screens of a game, offers
// it the input last, shows it when a game starts or is loaded, and passes it the keys and the
// worker reports that concern it. Every entry may be left unset: the shell then goes on without
// the screen (the headless tools, the shell's own tests).
//
// The other way round, the game screen opens the windows of other screen folders through the
// entries of GameScreenOpeners: each folder sets the entry of its window when it installs itself,
// and the game screen calls OpenFromGameScreen, which logs once when nothing is registered.
#include <cstdint>

class MWin;

struct GameScreenHooks {
    // Makes the screen hidden (with the other screens of a game) and deletes it (shutdown).
    void (*create)() = nullptr;
    void (*destroy)() = nullptr;
    // The window itself, or null before it is made.
    MWin* (*screen)() = nullptr;
    // Shows the screen for the galaxy's game (a new game or one just loaded).
    void (*show)() = nullptr;
    // Clears the screen before another game is started or loaded.
    void (*reset)() = nullptr;
    // Brings the status texts and the visible children up to date.
    void (*refresh)() = nullptr;
    // The game's keyboard shortcuts that act on the screen (F1-F9); 1 when the key was taken.
    int (*hotkey)(uint16_t key) = nullptr;
    // The turn button, shown or hidden; and whether it shows now.
    void (*showTurnButton)(int shown) = nullptr;
    int (*isTurnButtonShown)() = nullptr;
    // The play list moved on: the screen's song title follows.
    void (*updateSongTitle)() = nullptr;
};

void RegisterGameScreen(const GameScreenHooks& hooks);
const GameScreenHooks& QueryGameScreenHooks();
// The registered screen when it exists and shows, else null.
MWin* QueryVisibleGameScreen();

// The windows of other folders that the game screen's controls open. Unset entries are logged
// once as "<name> is not available yet." when the player asks for them.
struct GameScreenOpeners {
    // (The Options button and Escape open the options menu through OpenOptionsMenu in
    // save_screen_hooks.h.)
    // The news screen and the research-news window of the between-turns sequence (the trade talks
    // open through trade_talk_hooks.h).
    void (*newsScreen)() = nullptr;
    void (*researchNews)() = nullptr;
    // The tactical map (F9) when it is not a child of the game screen.
    void (*tacticalMap)() = nullptr;
    // The foreign policy screen: brought up to date before the game screen shows it, and cleared
    // when a game is started or loaded.
    void (*refreshForeign)() = nullptr;
    void (*resetForeign)() = nullptr;
    // The starbase upgrade window on the selected starbase (B on one of the player's starbases).
    void (*starbaseUpgrade)() = nullptr;
    // The planet screen on the colony of a planet slot (an event of the list, the screen key).
    void (*planetScreen)(int32_t planetIndex) = nullptr;
    // The planet screen walks the planets of the month's news (closing the news screen).
    void (*newsWalk)() = nullptr;
    // Hides the quick project list (any screen mode but the planet screen).
    void (*hideQuickProjects)() = nullptr;
    // The planet screens are left (or another game starts): the planet screen drops its view
    // mode and caller flags.
    void (*leavePlanetScreens)() = nullptr;
    // The side frame leaves the ship list or the turn ends: the waypoints placed from the list
    // are followed.
    void (*commitShipListWaypoints)() = nullptr;
};

GameScreenOpeners& QueryGameScreenOpeners();
// Calls the opener, or logs "<name> is not available yet." once when it is unset.
void OpenFromGameScreen(void (*opener)(), const char* name);
