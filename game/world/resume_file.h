#pragma once
// "Resume.galaxy": what a running game holds besides its records, so that a loaded game plays on
// as the saved one would have. Text, one "%lu" number a line (a negative value as its 32-bit
// two's complement): the file's format (2), the random sequence's state, whether the turn under
// way still waits for its month, the first-month flag, the next fleet number, the number of
// civilizations; for each in the order of its slot (the order every month visits them in) its
// index, the race code of its computer player (0 for a plain civilization) and its running values
// (`classCivilization::QueryRunningValues`); then the number of colonies and for each its slot and
// running values (`classColony::QueryRunningValues`); then what the yearly report told
// (`QueryYearlyStatusMemory`). A save without the file loads as a game
// whose turn begins anew, its civilizations in the order of their indexes with the race codes
// that go with the indexes; a file of format 1 holds only the indexes and race codes.
#include <cstddef>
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
        // Empty when the file has none (format 1, or a civilization it does not name).
        std::vector<int32_t> running;
    };
    std::vector<Civilization> civilizations;
    struct Colony {
        int32_t slot = 0;
        std::vector<int32_t> running;
    };
    std::vector<Colony> colonies;
    // Empty in a file of format 1.
    std::vector<int32_t> yearlyMemory;
};

// The most lines a resume file of ours holds.
size_t MostResumeValues();
// The state of the galaxy and its game map (null: no fleets) as they stand.
ResumeState CaptureResumeState(const classGalaxy& galaxy, const OVTileMap* map);
std::vector<uint8_t> ResumeFileText(const ResumeState& state);
// The state from the file's numbers; false (logged) when they are not one this program wrote.
bool ParseResumeState(const std::vector<uint32_t>& values, ResumeState* state);
// The civilizations of a folder's indexes in the saved slot order with their saved race codes;
// those the state leaves out follow in index order with `defaultRace` of their index.
std::vector<ResumeState::Civilization> OrderCivilizations(const std::vector<int32_t>& indexes, const ResumeState& state,
                                                          int32_t (*defaultRace)(int32_t index));
