#pragma once
// The emblems of the invasion and end-of-game screens, drawn by code:
//   "logo:RRGGBB:N"  an empire's logo, 64 pixels: a bold sign (N 0-5: ring, chevron, star, wings,
//                    diamond, crescent; others a plain disc) in the colour on a dark disc;
//   "flogo:RRGGBB:N:V"  the same sign at 48 pixels for the foreign policy pages, face V: 0 shown,
//                    1 switched off, 2 the current race (gold ring), 3 another race;
//   "icon:offence", "icon:defense", "icon:tech"  the small side icons of a fight (a sword, a
//                    shield, an atom), 26 by 24 pixels;
//   "arrows:N"       frame N (0-3) of the green arrows that run while the troops fight.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

// False for a name that is none of these.
bool DrawEmblemPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
