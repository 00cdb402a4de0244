#pragma once
// The smaller operations that place or describe new objects on the galaxy map: ships set down
// beside a star, ships of a named or random type, a random anomaly, and the reports that announce
// new empires and minor races. Galaxy generation and the random events both use them.
#include <cstdint>
#include <string>

class classGalaxy;
class classStar;
class classStarship;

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
