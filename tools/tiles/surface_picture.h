#pragma once
// The pictures of the planet surface panel, "SurfaceClass<n>": a landscape under the planet's sky,
// the ground in the colours of the surface class (rock, desert, ocean, ice, gas, lava, jungle,
// barren) with hills along the horizon and a star low in the sky, as 8-bit indexes over its own
// palette. The panel asks for the numbers 0-3, 5, 6, 8, 10, 11, 13-16, 18, 20 and 26.
#include <cstdint>
#include <string>

#include "tools/tiles/setup_pictures.h"

namespace tile_art {

inline constexpr int kSurfaceWidth = 254, kSurfaceHeight = 232;

// The picture of "SurfaceClass<n>" for n in 0..26; empty pixels for another name.
Picture DrawSurfacePicture(const std::string& name);

} // namespace tile_art
