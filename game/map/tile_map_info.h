#pragma once
// The tile-map information file "Gfx\<brush>.ptb": one line "x,y,other,white,black" per tile of
// a brush's pattern, column by column, counting the pixels of the tile's test drawing that are
// neither white nor black, white (covered by the picture) and black (left empty). Read back, a
// square whose tile is all black becomes kind 4 and one that is all white gets bit 30.
#include <cstdint>
#include <functional>

class TileMap;

// Counts the pixels of the pattern tile (x, y); false when the tile cannot be drawn.
using TileCounter = std::function<bool(int32_t x, int32_t y, uint32_t* other, uint32_t* white, uint32_t* black)>;

// Writes the file unless one of that name can already be opened; 0 when it exists afterwards.
int WriteTileMapInfo(const char* brushName, int32_t patternWidth, int32_t patternHeight, const TileCounter& count);
// Marks the map's squares from the file; a missing file leaves them unmarked.
void ReadTileMapInfo(TileMap* map, const char* brushName);
