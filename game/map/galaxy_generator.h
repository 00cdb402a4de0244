#pragma once
// A new game in the one galaxy: the stars dealt into usable sectors, their planets (Sol's own
// among them), anomalies and space resources, the human player, the computer empires, monsters,
// pirates and minor races with their home systems and first ships, and the calendar. Every
// random draw comes from the game's one generator in a fixed order, so a seed gives one galaxy.
// The smaller operations that place or describe new objects for the random events live here too.
#include <cstdint>
#include <string>

#include "game/map/new_game_setup.h"

class classGalaxy;
class classStar;
class classStarship;

// Builds the game on the galaxy's map (QueryGalaxyMap, installed as the galaxy's map links), made
// anew for the setup's size. 1, logged, when the setup is missing, its size is not one of the six
// or there is no game map.
int GenerateGalaxy(classGalaxy& galaxy, const NewGameSetup* setup);

// The first free square around the star (x - 1 .. x + 1 outer, y inner) takes the ship and is
// marked occupied; with none free the ship enters the star's orbit.
void PlaceShipNearStar(classStarship* ship, classStar* star);
// A ship of the type with this record name for civilization c, made by the galaxy's ship
// creation on the galaxy map's layers; null without the type or the game layer.
classStarship* CreateShipOfType(classGalaxy& galaxy, const char* typeName, int32_t civilization);
// A ship of a random cheap, plain type for civilization c; null when the rules have none.
classStarship* CreateRandomShip(classGalaxy& galaxy, int32_t civilization);
// One time in ten, an anomaly of a random type on a free square, in the first empty slot.
void SpawnRandomAnomaly(classGalaxy& galaxy);

// The setup text of computer empire i (1..5), and the report of a new minor race.
std::string FormatEnemyReport(int32_t civilization);
std::string FormatMinorRaceReport(const char* raceName);
