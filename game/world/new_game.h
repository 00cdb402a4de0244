#pragma once
// The start of a new game: the galaxy generated from the setup, the player's list of the
// improvements he can already build, and the range grids marked for the first pass of the
// workers. The game screen's own start (music, the first yearly message) is the screens' part.
#include "game/world/new_game_setup.h"

class classGalaxy;

// 0 when the galaxy was generated; 1 (logged) as GenerateGalaxy refuses the setup. `quiet`
// starts the game without the opening music and message.
int StartNewGame(classGalaxy& galaxy, const NewGameSetup* setup, int quiet);
