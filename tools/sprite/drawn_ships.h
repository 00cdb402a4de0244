#pragma once
// The ships of the default data set, drawn by code: clean silhouettes seen from above in the
// owner's colour with a darker outline and a lit edge, one picture for each of the eight facings
// of the map (facing 0 points down the screen, each next one 45 degrees clockwise). Larger hulls
// are larger and carry more parts; the starbase is a ring with modules.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

inline constexpr int kShipFacings = 8;
// The hull length of the big pictures ("...:big").
inline constexpr int kBigShipLength = 176;
// The icon of the ship lists and the stacked-ship slots: nose up, 24 pixels square.
inline constexpr int kIconFacing = 4, kIconSize = 24;

// "ship:HULL:RRGGBB:FACING" with HULL a ship type's model name ("scout", "battleship"), the
// owner's colour and a facing 0 to 7, or "icon" for the icon; "ship:HULL:RRGGBB:FACING:big" the
// same hull drawn large for the ship's full data. False for anything else (an unknown hull among
// them).
bool DrawShipPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
