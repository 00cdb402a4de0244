#pragma once
// The starbases and space resources of the default data set, drawn by code, seen from above:
// an eco base is a ring in the owner's colour that grows and gains module pods with its size
// (1 to 4); a battle base is a dark spiked ring whose spikes and red glow grow with its level
// (1 to 4); a resource is a glowing cluster in the colour of its kind (1 to 5), small for the
// mark a starbase shows over the resource it mines.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

// "ecobase:SIZE:RRGGBB" (with ":icon" its 24-pixel icon), "battlebase:LEVEL", "resource:KIND" or
// "resource:KIND:small". False for anything else.
bool DrawStationPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
