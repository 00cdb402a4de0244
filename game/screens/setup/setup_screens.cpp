/*
 * Connects the new-game screens to the shell through a set of hooks and carries out the start of a
 * new game. The shell creates and destroys the screens by way of these hooks; nothing here keeps a
 * pointer, and each screen is found again through its query function. The start takes the shared
 * setup record, makes the galaxy's game from it, writes the autosave and shows the game, or goes
 * back to the opening menu when the game cannot be made.
 */
#include "game/screens/setup/setup_screens.h"

#include "engine/core/debug_log.h"
#include "engine/shell/shell.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/setup/mod_abilities_win.h"
#include "game/screens/setup/new_game_record.h"
#include "game/screens/setup/player_setup.h"
#include "game/screens/setup/race_setup.h"
#include "game/screens/setup/save_screens.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/save_game_manager.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/setup_screen_hooks.h"
#include "game/shell/ui_layer.h"
#include "game/world/new_game.h"

namespace {

void CreateScreens() {
    DebugMessage("Creating player setup.");
    // The result is not stored: the screen is reached through QueryPlayerSetup, and DestroyScreens
    // deletes it.
    new PlayerSetup(&ShellRootWindow, QueryMainCanvas(), QueryUISpriteManager(), &QueryFontManager());
    DebugMessage("Creating race setup.");
    new RaceSetup(&ShellRootWindow, QueryMainCanvas(), QueryUISpriteManager(), &QueryFontManager());
    // The ability points window is the player setup's last child: drawn over its controls and
    // hit before them.
    if (PlayerSetup* player = QueryPlayerSetup())
        new ModAbilitiesWin(player, QueryMainCanvas(), QueryUISpriteManager(), &QueryFontManager());
}

void DestroyScreens() {
    // Deleting null does nothing, so this also works when a screen was not created.
    delete QueryRaceSetup();
    // Deletes its child, the ability points window, with it.
    delete QueryPlayerSetup();
}

void ShowNewGame() {
    if (PlayerSetup* setup = QueryPlayerSetup())
        setup->Show();
}

} // namespace

void RegisterGameSetupScreens() {
    // The hooks must be filled before RegisterSetupScreens gets them. The save screens are
    // registered along with them, so one call from the program covers both.
    SetupScreenHooks hooks;
    hooks.create = CreateScreens;
    hooks.destroy = DestroyScreens;
    hooks.showNewGame = ShowNewGame;
    hooks.startNewGame = StartNewGameFromSetup;
    RegisterSetupScreens(hooks);
    RegisterGameSaveScreens();
}

// Both early returns bring the opening menu back, if there is one, so that a failed start does not
// leave the player without a screen.
void StartNewGameFromSetup() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy) {
        DebugMessage("New game: there is no galaxy to make it in.");
        if (OpeningMenu* menu = ShellState().openingMenu)
            menu->Show();
        return;
    }
    const NewGameSetup& setup = QueryNewGameSetup();
    // Any result but 0 means that no game was made, and nothing is saved or shown.
    if (StartNewGame(*galaxy, &setup, 0) != 0) {
        if (OpeningMenu* menu = ShellState().openingMenu)
            menu->Show();
        return;
    }
    // Civilization 0 is taken as the player's; it is used for the log line only, which prints "-"
    // when it is absent.
    const classCivilization* player = galaxy->FindCivilization(0);
    DebugMessageF("New game: %ld sectors a side, %ld stars, %s led by %s, party %ld.",
                  static_cast<long>(galaxy->QuerySectorsPerSide()), static_cast<long>(galaxy->QueryStarCount()),
                  player ? player->QueryName() : "-", player ? player->QueryLeaderName() : "-",
                  static_cast<long>(setup.politicalParty));
    // The first autosave, so Continue has a game to go on with.
    if (!QuerySaveGameManager().Save(AutoSaveName()))
        DebugMessageF("New game: the autosave \"%s\" could not be written.", AutoSaveName());
    // Reached even if the autosave failed: that is logged, and the player still gets the new game.
    ShowLoadedGame();
}
