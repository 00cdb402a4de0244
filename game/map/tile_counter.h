#pragma once
// Counts the pixels of a brush's pattern tiles for the tile-map information file: each tile (a
// tile of a tile book, or a sprite of a sprite brush's book) is drawn at the top-left of a
// square-sized 16-bit canvas once over black and once over white; a
// pixel that shows the background both times is empty (black), one that is the same both times
// is covered (white), anything else is counted as other.
#include <cstdint>

#include "game/map/tile_map_info.h"

class SpriteManager;
class TileBrush;
class TileManager;

// The manager of the brush's kind draws; the counter fails when that one is missing.
TileCounter BrushTileCounter(TileManager* tiles, SpriteManager* sprites, const TileBrush* brush, int32_t squareWidth,
                             int32_t squareHeight);
