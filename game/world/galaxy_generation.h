#pragma once
// The working state of one run of the generator, shared by its steps.
#include <cstdint>
#include <vector>

#include "game/empire/galaxy.h"
#include "game/world/galaxy_generator.h"

class OVTileMap;
class classCivilization;
class classStar;

struct GalaxyGeneration {
    classGalaxy& galaxy;
    const NewGameSetup& setup;
    OVTileMap* map = nullptr;
    int32_t sectors = 0;
    int32_t usable[kMaxSectorsPerSide][kMaxSectorsPerSide] = {};
    int32_t starsIn[kMaxSectorsPerSide][kMaxSectorsPerSide] = {};

    // The occupied mark of a square, and the mark on it and its eight neighbours.
    int IsOccupied(int32_t x, int32_t y) const;
    void MarkSquare(int32_t x, int32_t y) const;
    void MarkAround(int32_t x, int32_t y) const;
};

// The civilizations and their first ships (after the map is laid out).
void CreateGalaxyCivilizations(GalaxyGeneration& generation);
void CreatePlayerShips(GalaxyGeneration& generation);
