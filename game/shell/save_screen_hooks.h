#pragma once
// The save and load window, the options menu and the play-list window are built by a library
// above the shell. The program registers them here before the start; the shell opens the save and
// load window from the opening menu, and the options menu when the player presses Escape in a
// game (the game screen calls OpenOptionsMenu). Each takes its keys as the window in front
// (engine/windows/front_windows.h).
class MWin;

// The modes of the save and load window.
inline constexpr int kSaveWindowSave = 0, kSaveWindowLoad = 1, kSaveWindowDelete = 2;

struct SaveScreenHooks {
    // Builds the windows hidden (start-up, with the setup screens) and deletes them (shutdown).
    void (*create)() = nullptr;
    void (*destroy)() = nullptr;
    // Shows the save and load window for saving (0), loading (1) or deleting (2), with a message
    // for the player on top (null: none).
    void (*showSaveWindow)(int mode, const char* message) = nullptr;
    void (*showOptionsMenu)() = nullptr;
};

void RegisterSaveScreens(const SaveScreenHooks& hooks);
const SaveScreenHooks& QuerySaveScreens();

// Escape in a game: the options menu (logged once while there is none).
void OpenOptionsMenu();
// A game was loaded: the menus give way to the game screen; while there is no game screen the
// opening menu comes back, the loaded game kept.
void ShowLoadedGame();
// The autosave when the turn sequence asks for one: registered with the turn's screen hooks. A
// failure is told to the player.
void AutoSaveForTurn();
// The quick-save key: saves as "QuickSave" and tells the player how it went.
void QuickSave();
// Tells the player through the message dialog what the save-game manager's last call came to,
// with the text of `templateKey` in book "SaveGame" (its %s the outcome).
void ReportSaveOutcome(const char* templateKey, int queue);
// Hands the turn sequence the autosave, keeping the hooks the game screen set.
void RegisterAutoSaveHook();
