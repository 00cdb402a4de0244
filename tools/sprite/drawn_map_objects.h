#pragma once
// The galaxy map's own objects, drawn by code in the look of the space art:
// - "mapstar:TYPE:FRAME": a star of the map (types 1 to 7: white, yellow, orange, red, the golden
//   rich star, blue, violet), a radial glow with a hot core, pulsing over four frames;
// - "anomaly:CLASS": an anomaly of graphic class 0 to 9, a swirl whose colour and arms follow the
//   class;
// - "bracket:FRAME": the selection bracket, four gold corners that breathe over four frames;
// - "cursor:FRAME": the destination marker, a cyan ring with a cross that pulses over four frames;
// - "explosion:FRAME": an explosion over eight frames, a flash that grows and fades;
// - "order:KIND": an order icon, a dark disc with a sign: 0 sentry (an eye), 1 guard (a shield),
//   2 disband (a cross), 3 survey (radar arcs), 4 attack (cross hairs), 5 retreat (an arrow back),
//   6 sector sweep, 7 plant a starbase, 8 orbit, 9 colonize (a flag), 10 auto pilot.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

// False for anything else.
bool DrawMapObjectPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
