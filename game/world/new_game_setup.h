#pragma once
// What the player and race setup screens hand to the generator of a new game.
#include <cstdint>

inline constexpr int32_t kSetupNameSize = 36;
inline constexpr int32_t kSetupOpponents = 5;

struct NewGameSetup {
    char leaderName[kSetupNameSize] = {};
    char empireName[kSetupNameSize] = {};
    int32_t politicalParty = 0;
    // 0..10, lower when the opponents are smarter; Earth grows poorer as it rises.
    int32_t advantageLevel = 0;
    // 0..5: 4, 5, 8, 12, 16 or 24 sectors a side.
    int32_t galaxySize = 0;
    int32_t opponentPresent[kSetupOpponents] = {};
    // 0..99, high is good.
    int32_t opponentAlignment[kSetupOpponents] = {};
    int32_t opponentIntelligence[kSetupOpponents] = {};
    char opponentEmpireNames[kSetupOpponents][kSetupNameSize] = {};
    char opponentLeaderNames[kSetupOpponents][kSetupNameSize] = {};
    // The player's ability points in the civilization's ability order.
    int32_t abilities[28] = {};
    // More makes good planets more common.
    int32_t habitablePlanets = 0;
    // 0 sparse, 1 clustered, anything else dense.
    int32_t starDensity = 0;
    int32_t victorySwitches[4] = {};
    int32_t tutorialMode = 0;
    // The race code of the computer player who plays the player's empire (the galaxy tool's
    // --player-ai); 0 when the player plays it himself.
    int32_t playerRaceCode = 0;
};
