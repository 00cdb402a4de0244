#pragma once
// The economics page's share icons, drawn by code, 40 by 30 pixels with a dark outline:
//   "deicon:mil:N"  military: N + 1 gold chevrons (a small, a middle and a large share, N 0-2);
//   "deicon:soc:N"  social: N + 1 cyan towers of a city;
//   "deicon:res:N"  research: an atom with N + 1 orbits.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

inline constexpr int kEconomyIconLevels = 3;

// False for a name that is none of these.
bool DrawEconomyIconPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
