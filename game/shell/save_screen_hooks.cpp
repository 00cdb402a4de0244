/*
 * Links the shell to windows that are built elsewhere and to the turn sequence, through stored
 * function pointers. A save runs first and ReportSaveOutcome then reads the shared manager's last
 * outcome, so no other call on the manager may come between the two.
 */
#include "game/shell/save_screen_hooks.h"

#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/empire/event_message.h"
#include "game/ai/turn_sequence.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/save_game_manager.h"
#include "game/shell/ui_layer.h"

namespace {

// Built on first use with null hooks, which is why OpenOptionsMenu tests its pointer before the
// call.
SaveScreenHooks& Hooks() {
    static SaveScreenHooks hooks;
    return hooks;
}

} // namespace

void RegisterSaveScreens(const SaveScreenHooks& hooks) {
    Hooks() = hooks;
}

const SaveScreenHooks& QuerySaveScreens() {
    return Hooks();
}

void OpenOptionsMenu() {
    if (Hooks().showOptionsMenu)
        Hooks().showOptionsMenu();
    else
        LogUnavailableOnce("The options menu");
}

void ShowLoadedGame() {
    OpeningMenu* menu = ShellState().openingMenu;
    if (menu && !menu->QueryHidden())
        menu->Hide();
    ForgetShownGame();
    ShowGameScreen();
    if (!IsGameScreenVisible() && menu)
        menu->Show();
}

// A save that no window shows the result of tells the player through the message dialog.
void ReportSaveOutcome(const char* templateKey, int queue) {
    const SaveGameManager& saves = QuerySaveGameManager();
    const char* reason = QueryUIString("SaveGame", SaveGameManager::MessageKey(saves.QueryOutcome()));
    DebugMessageF("%s: %s", templateKey, SaveGameManager::MessageKey(saves.QueryOutcome()));
    const std::string text = FormatText(QueryUIString("SaveGame", templateKey), {reason});
    PostEventMessage(nullptr, text.c_str(), nullptr, -1, -1, queue, -1);
}

void AutoSaveForTurn() {
    // A successful autosave is silent; only a real failure is reported.
    SaveGameManager& saves = QuerySaveGameManager();
    // Taken as the player's turn begins: the message waits in the queue for the turn's messages.
    if (!saves.AutoSave() && saves.QueryOutcome() != SaveGameManager::Outcome::kAutoSaveOff)
        ReportSaveOutcome("AutoSaveFailed", 1);
}

void QuickSave() {
    QuerySaveGameManager().QuickSave();
    // Reported on success too, and in queue 0, not the autosave's 1, because the player has just
    // pressed the key.
    ReportSaveOutcome("QuickSaveDone", 0);
}

void RegisterAutoSaveHook() {
    // The hooks are read, changed and set as one set, so a fresh struct here would drop the game
    // screen's own.
    TurnScreenHooks hooks = QueryTurnSequence().QueryScreenHooks();
    hooks.autosave = AutoSaveForTurn;
    QueryTurnSequence().SetScreenHooks(hooks);
}
