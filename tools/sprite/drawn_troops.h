#pragma once
// The invasion screen's troop icons, drawn by code: "troop:att:N" and "troop:def:N" for N = 4, 3,
// 2, 1 quarters of a unit: a helmeted trooper on a shield, the shield filled to the quarters, gold
// for attackers and cyan for defenders.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

// False for a name that is not a troop icon.
bool DrawTroopPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
