#pragma once
// The ship data panel's background, drawn by code in the look of the command deck: a navy panel
// with a lit top and left edge, a dark bottom and right edge and a thin inner line, gold for the
// standard skin and green for the skin of a good alignment.
// - "shippanel:SKIN:FRAME": SKIN 0 standard, 1 good; FRAME 0 to 5 the panel opening out from a
//   line across its middle (5 is whole), 6 the open panel with its inner line lit.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

inline constexpr int kShipPanelWidth = 340, kShipPanelHeight = 156, kShipPanelOpeningFrames = 6;

// False for anything else.
bool DrawPanelPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
