/*
 * Reads the ranking service's addresses from a preferences profile, each key falling back to the
 * struct's own default, and passes the probe host on to the network library.
 */
#include "game/shell/ranking_settings.h"

#include "game/shell/game_options.h"
#include "netlib/internet_probe.h"
#include "platform/profile.h"

RankingSettings ReadRankingSettings(const platform::Profile& preferences) {
    RankingSettings settings;
    settings.host = preferences.QueryString(kRankingSection, "Host", settings.host);
    // The paths are appended straight to the host and start with a slash by default, so "host//"
    // is cut to "host".
    while (!settings.host.empty() && settings.host.back() == '/')
        settings.host.pop_back();
    settings.pagePath = preferences.QueryString(kRankingSection, "PagePath", settings.pagePath);
    settings.submitPath = preferences.QueryString(kRankingSection, "SubmitPath", settings.submitPath);
    settings.probeHost = preferences.QueryString(kRankingSection, "ProbeHost", settings.probeHost);
    return settings;
}

RankingSettings ReadRankingSettings() {
    platform::Profile preferences(kPreferencesFile);
    preferences.Load();
    return ReadRankingSettings(preferences);
}

void ApplyRankingSettings(const RankingSettings& settings) {
    // Starts from the library's current settings so that only the host changes.
    qmnet::ProbeSettings probe = qmnet::QueryProbeSettings();
    probe.host = settings.probeHost;
    qmnet::SetProbeSettings(probe);
}
