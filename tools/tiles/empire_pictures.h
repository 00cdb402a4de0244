#pragma once
// The pictures of the empire windows, drawn from shapes and gradients as 8-bit indexes over their
// own palette: the technology tree's background (a dark deck with the faint lines of a tree between
// its two columns), the starbase upgrade window's picture of a station ("Starbase_Med01") and the
// planet governors' pictures ("DomGov_Governor01" a governor's bust, "DomGov_MilSwap01" two ships
// trading places).
#include <string>

#include "tools/tiles/setup_pictures.h"

namespace tile_art {

inline constexpr int kTechTreeWidth = 727, kTechTreeHeight = 595;
inline constexpr int kStarbasePictureWidth = 220, kStarbasePictureHeight = 160;
inline constexpr int kGovernorPictureWidth = 100, kGovernorPictureHeight = 90;

// One of the names above; an empty picture for any other name.
Picture DrawEmpirePicture(const std::string& name);

} // namespace tile_art
