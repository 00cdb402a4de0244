#pragma once
// The turning star of the default data set's title model, drawn by code: a four-pointed gold
// sparkle with a white core on a soft glow, one picture per step of its turn.
#include "tools/sprite/picture.h"

namespace sprite_tool {

inline constexpr int kStarFrames = 8;
inline constexpr int kStarSize = 48;

// Frame `frame` (0 to kStarFrames - 1) of a turn through the quarter circle after which the
// star looks the same again; the hot spot is the centre.
void DrawStar(int frame, Picture* picture);

} // namespace sprite_tool
