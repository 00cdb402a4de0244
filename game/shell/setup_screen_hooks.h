#pragma once
// The screens of a new game (the player setup, the ability points window and the race setup) are
// built by a library above the shell. The program registers them here before the start; the
// shell builds them with the opening menu, opens them from the menu's new-game button and hands them the end of the colony-ship movie.
class MWin;

struct SetupScreenHooks {
    // Builds the screens hidden (start-up, after the opening menu).
    void (*create)() = nullptr;
    // Deletes them (shutdown, while the user-interface layer still exists).
    void (*destroy)() = nullptr;
    // The menu's new game: shows the first setup screen.
    void (*showNewGame)() = nullptr;
    // The colony-ship movie has ended: the new game is made from the setup record.
    void (*startNewGame)() = nullptr;
};

void RegisterSetupScreens(const SetupScreenHooks& hooks);
const SetupScreenHooks& QuerySetupScreens();
