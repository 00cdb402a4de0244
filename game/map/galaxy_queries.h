#pragma once
// The galaxy's questions about its stars, planets and colonies: walking an owner's stars and
// colonies, a random free planet, how far a sector lies from a civilization's territory, and a
// few totals over the map.
#include <cstdint>

class OVTileMap;
class classGalaxy;
class classPlanet;
class classStar;
class classStarship;

// The previous star slot (wrapping) whose star has the owner of the planet's star; null when no
// other star has.
classStar* FindPreviousOwnedStar(const classGalaxy& galaxy, const classPlanet* planet);
// The next (previous) planet slot, wrapping, holding a colony of the owner of the planet's colony;
// null for a planet without a colony, the planet itself when it is its owner's only one.
classPlanet* FindNextColonyPlanet(const classGalaxy& galaxy, const classPlanet* planet);
classPlanet* FindPreviousColonyPlanet(const classGalaxy& galaxy, const classPlanet* planet);
// A planet of slots 1..4999 whose star exists and is unowned, of a quality strictly between lo
// and hi. A bounded number of random draws, then the first such planet from a random slot on;
// null when there is none.
classPlanet* PickRandomPlanet(const classGalaxy& galaxy, int32_t lo, int32_t hi);
// Chebyshev distance in sectors from (x, y) to civilization c's nearest star (stored in the star
// range grid) or starbase other than `leftOut` (stored in the range grid, and given). -1 (all
// bits set) for none, and for a civilization that does not exist or is eliminated (nothing is
// stored then).
int32_t CalcRangeDistance(classGalaxy& galaxy, int32_t civilization, int32_t x, int32_t y,
                          const classStarship* leftOut);
// The range grids of every civilization in every sector of the galaxy, anew.
void RecalcRangeGrids(classGalaxy& galaxy);
// Millions living at the stars of the slots below the star count.
uint32_t SumStarPopulation(const classGalaxy& galaxy);
// Ships of civilization c with the troops ability filed under the sector key.
int32_t CountTroopShipsInSector(int32_t civilization, uint32_t sectorKey);
// 1 when a star, anomaly or resource of the map stands on square (x, y).
int IsTileOccupied(const OVTileMap* map, int32_t x, int32_t y);
