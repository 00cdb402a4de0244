#pragma once
// A new game in the one galaxy: the stars dealt into usable sectors, their planets (Sol's own
// among them), anomalies and space resources, the human player, the computer empires, monsters,
// pirates and minor races with their home systems and first ships, and the calendar. Every
// random draw comes from the game's one generator in a fixed order, so a seed gives one galaxy.
#include <cstdint>
#include <string>

#include "game/map/galaxy_spawn.h"
#include "game/world/new_game_setup.h"

class classGalaxy;
class classStar;
class classStarship;

// Builds the game on the galaxy's map (QueryGalaxyMap, installed as the galaxy's map links), made
// anew for the setup's size. 1, logged, when the setup is missing, its size is not one of the six
// or there is no game map.
int GenerateGalaxy(classGalaxy& galaxy, const NewGameSetup* setup);
