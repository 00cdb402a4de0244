#pragma once
// Pictures of the standard controls drawn by code, in the look of the default data set: button
// faces (released, pressed, hot), arrow buttons, a scroll thumb, gauge and level fills, the focus
// pointer and a tile of the deck's surface.
#include <string>
#include <vector>

#include "tools/sprite/picture.h"

namespace sprite_tool {

const std::vector<std::string>& ControlPictureNames();
// False for an unknown name.
bool DrawControlPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
