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
// and "UPEmpty01".."UPEmpty05", the message dialog's pictures of its questions and notices
// (kMessageStills), the pictures of the anomalies the rules name "anomaly_<kind>" in the same size,
// and the five major races' war portraits "race_vorlash".."race_zek" (kRaceWarPortraits,
// civilizations 1 to 5); an empty picture for any other name.
Picture DrawSetupPicture(const std::string& name);
inline constexpr int kMessagePortraits = 36;
inline constexpr const char* kEventStills[] = {"artifact", "flare", "inventor", "pirates", "plague", "refugees",
                                               "revival", "ruins", "settlers", "soil", "mini_colony",
                                               "mini_starbase", "mini_fleet", "mini_freighterblown",
                                               "mini_BattleshipBuilt", "mini_meanwhile_desert", "mini_freighter",
                                               "mini_Anomaly", "mini_meanwhile", "mini_invasion", "strike",
                                               "wildlife"};
// The message dialog's pictures, in its picture frame's size: a question's, a notice's, an event's.
inline constexpr const char* kMessageStills[] = {
    "AreYouSure",      "Breakthrough01",  "colony",        "colonyship_attack", "conquered",       "error_outofrange",
    "event1",          "event_alliancewar", "event_pods",  "Event_supernova",   "event_wormhole",  "FoundCity01",
    "future_city",     "intel",           "Juggernaut01",  "Message_RobotNeutral", "NameShip",     "Ship_found",
    "Shot",            "SpyEye01",        "Star05",        "Starbase_Small01",  "UnitedPlanets_small", "anomaly",
    "a_strike_force",  "TestFreeShip",    "dali"};
inline constexpr const char* kRaceWarPortraits[] = {"race_vorlash", "race_selvarin", "race_quorin", "race_brelith",
                                                    "race_zek"};

} // namespace tile_art
