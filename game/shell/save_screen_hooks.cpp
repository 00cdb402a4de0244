#include "game/shell/save_screen_hooks.h"

#include "engine/core/debug_log.h"
#include "game/ai/turn_sequence.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/save_game_manager.h"
#include "game/shell/ui_layer.h"

namespace {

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
    ShowGameScreen();
    if (!IsGameScreenVisible() && menu)
        menu->Show();
}

void AutoSaveForTurn() {
    SaveGameManager& saves = QuerySaveGameManager();
    if (!saves.AutoSave() && saves.QueryOutcome() != SaveGameManager::Outcome::kAutoSaveOff)
        DebugMessageF("The autosave failed: %s.", SaveGameManager::MessageKey(saves.QueryOutcome()));
}

void RegisterAutoSaveHook() {
    TurnScreenHooks hooks = QueryTurnSequence().QueryScreenHooks();
    hooks.autosave = AutoSaveForTurn;
    QueryTurnSequence().SetScreenHooks(hooks);
}
