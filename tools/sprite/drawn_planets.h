#pragma once
// The planets of the default data set, drawn by code: a sphere lit from the upper left for each of
// the 27 planet classes (molten, cratered rock, desert, ice, banded gas, oceans with land and
// clouds, up to the lush garden worlds), with a thin atmosphere rim where the class has air; and
// the production icons of the planet screen (military, social, research), large and small.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

inline constexpr int kPlanetClasses = 27;

// "planet:<class 0-26>:<diameter 8-256>" or "prodicon:<military|social|research>:<large|small>";
// false for any other name.
bool DrawPlanetPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
