#pragma once
// Where the online ranking service is: the [Ranking] section of "Data\Prefs.ini". The web host
// ("Host", with its scheme) carries the ranking page and the score submission address; "ProbeHost"
// is the host the network library's reachability probe asks. A missing key gives the default; no
// ranking host is set by default, and then there is nowhere to send a score or to look one up.
#include <string>

namespace platform {
class Profile;
}

inline constexpr const char* kRankingSection = "Ranking";

struct RankingSettings {
    std::string host;
    std::string pagePath = "/Scorehall/index.asp";
    std::string submitPath = "/Scorehall/submit.asp";
    std::string probeHost = "www.debian.org";

    bool HasHost() const { return !host.empty(); }
    std::string PageAddress() const { return host + pagePath; }
    std::string SubmitAddress() const { return host + submitPath; }
};

RankingSettings ReadRankingSettings(const platform::Profile& preferences);
// Reads "Data\Prefs.ini" of the game folder.
RankingSettings ReadRankingSettings();
// Hands the network library the probe host of the settings.
void ApplyRankingSettings(const RankingSettings& settings);
