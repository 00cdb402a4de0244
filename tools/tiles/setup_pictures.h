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
// "party_unity" and the others, the message pictures of the civilizations "Message_RaceImage01"
// up to "Message_RaceImage35", the news anchor's stand-in "resnews_default", the stills of the
// random events and stories (kEventStills) and the council's seats "UPRace01_00".."UPRace05_00"
// and "UPEmpty01".."UPEmpty05"; an empty picture for any other name.
Picture DrawSetupPicture(const std::string& name);
inline constexpr int kMessagePortraits = 36;
inline constexpr const char* kEventStills[] = {"artifact", "flare", "inventor", "pirates", "plague", "refugees",
                                               "revival", "ruins", "settlers", "soil", "mini_colony",
                                               "mini_starbase", "mini_fleet", "mini_freighterblown",
                                               "mini_BattleshipBuilt", "mini_meanwhile_desert", "mini_freighter",
                                               "mini_Anomaly"};

} // namespace tile_art
