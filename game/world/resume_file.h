#pragma once
// "Resume.galaxy": what a running game holds besides its records, so that a loaded game plays on
// as the saved one would have. Text, one "%lu" number a line: the file's format (1), the random
// sequence's state, whether the turn under way still waits for its month, the first-month flag,
// the next fleet number, the number of civilizations, and for each in the order of its slot (the
// order every month visits them in) its index and the race code of its computer player (0 for a
// plain civilization). A save without the file loads as a game whose turn begins anew, its
// civilizations in the order of their indexes with the race codes that go with the indexes.
#include <cstdint>
#include <vector>

class OVTileMap;
class classGalaxy;

inline constexpr const char* kResumeFileName = "Resume.galaxy";

struct ResumeState {
    uint32_t randomSeed = 0;
    int32_t monthDue = 1;
    int32_t firstMonth = 1;
    int32_t nextFleet = 0;
    struct Civilization {
        int32_t index = 0;
        int32_t raceCode = 0;
    };
    std::vector<Civilization> civilizations;
};

// The state of the galaxy and its game map (null: no fleets) as they stand.
ResumeState CaptureResumeState(const classGalaxy& galaxy, const OVTileMap* map);
std::vector<uint8_t> ResumeFileText(const ResumeState& state);
// The state from the file's numbers; false (logged) when they are not one this program wrote.
bool ParseResumeState(const std::vector<uint32_t>& values, ResumeState* state);
// The civilizations of a folder's indexes in the saved slot order with their saved race codes;
// those the state leaves out follow in index order with `defaultRace` of their index.
std::vector<ResumeState::Civilization> OrderCivilizations(const std::vector<int32_t>& indexes, const ResumeState& state,
                                                          int32_t (*defaultRace)(int32_t index));
