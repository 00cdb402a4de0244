#pragma once
// The pictures of the new-game screens, drawn from shapes and gradients as 8-bit indexes over
// their own palette of colour ramps: the backgrounds of the player and race setup with their
// framed panels, the opponents' portraits (a stylised bust in each empire's colour), the portrait
// of a slot switched off, the galaxy previews by size and the political parties' emblems.
#include <cstdint>
#include <string>
#include <vector>

namespace tile_art {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> palette; // 256 colours as 0xBBGGRR
};

// The picture of a name: "PlayerSetupBG", "RaceSetupBG", "racesetup_image0".."4",
// "racesetup_disabled", "galaxy_map_0".."5", "<party logo>_Large" or "_Small" of the parties
// "party_unity" and the others; an empty picture for any other name.
Picture DrawSetupPicture(const std::string& name);

} // namespace tile_art
