#pragma once
// The news screen's slot icons and the research window's field icons, drawn by code: "eventicon:N" for the kinds of news 1 to 7 on a
// round gold-rimmed badge: 1 an improvement (a domed building), 2 a ship, 3 a starbase ring, 4 a
// research flask, 5 a planet, 6 a trade route, 7 a warning star.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

inline constexpr int kEventIcons = 7;

// False for a name that is not an event icon.
bool DrawEventIconPicture(const std::string& name, Picture* picture);

// The research window's field icons, "research:small:N" (20 pixels) and "research:large:N" (96)
// for the fields 1 to 6: a gold-rimmed badge with a star in the field's colour.
inline constexpr int kResearchFields = 6;
bool DrawResearchIconPicture(const std::string& name, Picture* picture);

// The starbase modules' gear, "gear:N" (40 pixels): N 0 a module not yet built (steel), 1 to 5 the
// categories' colours (red, orange, blue, green, yellow) of a built module or a category.
inline constexpr int kGearColours = 6;
bool DrawGearPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
