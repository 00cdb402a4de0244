#pragma once
// The scripted player's way into a new game with the setup's own choices: the opening menu's New
// Game, the player setup's button on to the race setup, and Start (pressed again, as the first
// press may come before the loader is done), until the game screen shows the game.
#include "player_script.h"

namespace e2e {

inline PlayerScript StartNewGame() {
    PlayerScript s;
    s.Wait("Opening menu: shown.");
    s.Click(512, 350, 600);
    s.Click(894, 727, 500);
    s.Click(894, 727, 300);
    s.Click(894, 727, 800);
    s.Wait("The game screen shows the game.");
    return s;
}

} // namespace e2e
