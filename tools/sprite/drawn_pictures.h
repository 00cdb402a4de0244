#pragma once
// Pictures drawn by code: the mouse cursors of the default data set. Each is a small character
// grid ('#' black, 'o' white, anything else transparent) with its hot spot.
#include <string>
#include <vector>

#include "tools/sprite/picture.h"

namespace sprite_tool {

// The names DrawPicture knows, in the order the cursor books hold them (slot 0 is the arrow).
const std::vector<std::string>& DrawnPictureNames();
// False for an unknown name.
bool DrawPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
