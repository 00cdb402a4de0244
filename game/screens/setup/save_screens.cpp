/*
 * Supplies the shell with functions that create, destroy and show the save, play list and options
 * windows. RegisterGameSaveScreens hands them over as hooks, so the shell can call them without
 * knowing the window classes.
 */
#include "game/screens/setup/save_screens.h"

#include "engine/core/debug_log.h"
#include "engine/shell/shell.h"
#include "game/screens/setup/options_menu_screen.h"
#include "game/screens/setup/play_list_win.h"
#include "game/screens/setup/save_game_win.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

void CreateScreens() {
    DebugMessage("Creating save game window.");
    // The pointer is not kept here: the constructor records the window, and QuerySaveGameWin finds
    // it again.
    new SaveGameWin(&ShellRootWindow, QueryMainCanvas(), QueryUISpriteManager(), &QueryFontManager());
    DebugMessage("Creating play list window.");
    new PlayListWin(&ShellRootWindow, QueryMainCanvas(), QueryUISpriteManager(), &QueryFontManager());
    DebugMessage("Creating options menu.");
    new OptionsMenuScreen(&ShellRootWindow, QueryMainCanvas(), QueryUISpriteManager(), &QueryFontManager());
}

void DestroyScreens() {
    delete QueryOptionsMenuScreen();
    delete QueryPlayListWin();
    delete QuerySaveGameWin();
}

// From the opening menu: the menu gives way to the window and comes back when it closes.
void ShowSaveWindow(int mode, const char* message) {
    SaveGameWin* window = QuerySaveGameWin();
    if (!window)
        return;
    OpeningMenu* menu = ShellState().openingMenu;
    // Only a menu that is on show is hidden and made the return window.
    if (menu && !menu->QueryHidden()) {
        menu->Hide();
        window->SetReturnWindow(menu);
    }
    // Show reads the mode to fill the list and pick the buttons, so the mode is set first.
    window->SetMode(mode);
    window->Show();
    window->SetMessage(message);
}

void ShowOptionsMenu() {
    if (OptionsMenuScreen* menu = QueryOptionsMenuScreen())
        menu->Show();
}

} // namespace

void RegisterGameSaveScreens() {
    SaveScreenHooks hooks;
    hooks.create = CreateScreens;
    hooks.destroy = DestroyScreens;
    hooks.showSaveWindow = ShowSaveWindow;
    hooks.showOptionsMenu = ShowOptionsMenu;
    RegisterSaveScreens(hooks);
}
