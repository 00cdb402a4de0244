#pragma once
// Pictures drawn by code: the mouse cursors of the default data set, each a small character grid
// ('#' black, 'o' white, anything else transparent) with its hot spot, the frames of the title
// star ("star0" to "star7", drawn_star.h), the control pictures of control_pictures.h, and the
// ships ("ship:...", drawn_ships.h), battle art ("weapon:...", "damage:...", drawn_battle.h) and
// starbases and resources ("ecobase:...", "battlebase:...", "resource:...", drawn_stations.h).
#include <string>
#include <vector>

#include "tools/sprite/picture.h"

namespace sprite_tool {

// The names DrawPicture knows: the cursors in the order their books hold them (slot 0 is the
// arrow), then the star frames.
const std::vector<std::string>& DrawnPictureNames();
// False for an unknown name.
bool DrawPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
