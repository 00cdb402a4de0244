#pragma once
// The battle art of the default data set, drawn by code: the weapons' shots, one run of frames
// for each of the map's eight facings, reaching from the firing ship's centre to the next square
// in that direction, and the three levels of damage a ship carries (sparks, smoke and fire, a
// blaze), each a short loop.
#include <string>
#include <vector>

#include "tools/sprite/picture.h"

namespace sprite_tool {

inline constexpr int kWeaponFrames = 6;
inline constexpr int kDamageFrames = 4;

// The weapons drawn: the Weapon texts of the default ship types.
const std::vector<std::string>& DrawnWeaponNames();
// "weapon:NAME:FACING:FRAME" (facing 0 to 7, frame below kWeaponFrames) or "damage:LEVEL:FRAME"
// (level 1 to 3, frame below kDamageFrames). False for anything else.
bool DrawBattlePicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
