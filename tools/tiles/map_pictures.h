#pragma once
// The backgrounds of the galaxy overviews, as 8-bit indexes over their own palettes:
// "gridlines" (the mini map's field: a deep blue wash with a faint nebula, on which the map's own
// code draws the sector grid), "Space1" (plain starfield, which covers the sectors the player has
// not explored) and "TacticalMap" (the tactical map's large field, the wash with a fine square
// grid). Empty for any other name.
#include <string>

#include "tools/tiles/setup_pictures.h"

namespace tile_art {

inline constexpr int kMiniMapPictureSize = 256;
inline constexpr int kTacticalPictureWidth = 744, kTacticalPictureHeight = 544;

Picture DrawMapPicture(const std::string& name);

} // namespace tile_art
