#pragma once
// The pictures of a ground invasion, drawn from shapes and gradients over one palette of colour
// ramps: the planet seen from orbit while the attacker chooses a tactic ("InvasionSurface_Blue"),
// the battlefield of the fight ("InvasionSurface00"), one emblem picture per tactic of the rules
// ("tactic_<name>": an assault's chevrons, a bombardment's falling fire, an infiltration's dotted
// path, a siege's ring, propaganda's broadcast waves, or a shield for any other name), and the
// graveyard picture of the tactics' damage reports ("Msg_Graveyard").
#include <string>

#include "tools/tiles/setup_pictures.h"

namespace tile_art {

inline constexpr int kInvasionSurfaceWidth = 500, kInvasionSurfaceHeight = 310;
inline constexpr int kTacticWidth = 270, kTacticHeight = 120;

// An empty picture for a name it does not draw.
Picture DrawInvasionPicture(const std::string& name);

} // namespace tile_art
