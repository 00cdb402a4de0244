#pragma once
// "Resume.galaxy": what a running game holds besides its records, so that a loaded game plays on
// as the saved one would have. Text, one "%lu" number a line (a negative value as its 32-bit
// two's complement): the file's format (5), the random sequence's state, whether the turn under
// way still waits for its month, the first-month flag, the next fleet number, the number of
// civilizations; for each in the order of its slot (the order every month visits them in) its
// index, the race code of its computer player (0 for a plain civilization) and its block of
// running values (`classCivilization::QueryRunningValues`); then the number of colonies and for
// each its slot and block (`classColony::QueryRunningValues`); then what the yearly report told
// (`QueryYearlyStatusMemory`); then the galaxy's anomaly slot count, the number of anomalies and
// the slot of each in the order of the anomalies file (`SavedAnomalySlots`); then the serial the
// next ship gets, the number of ships and for each its serial, its block
// (`classStarship::QueryRunningValues`) and its path as a block (`QueryPathValues`); then
// whether an owner changed since the range grids were filled, the grids' side and the number of
// civilizations, and for each its index and its two range grids (`QueryRangeDistance`,
// `QueryStarRangeDistance`); then whether a United Planets meeting is due (`QueryUPVoteDue`);
// last the number of stars and for each its slot and its orbit's strength as last counted.
// A block is its length and that many values; a block shorter than the program's layout is an
// earlier layout's, and loads with what it lacks as the records give it. Format 4 ends with the
// meeting, format 3 with the range grids; format 2 holds only what comes before the anomaly
// slots, its blocks without their length in the layout of its day; format 1 only the head, the
// indexes and race codes. A save without the file loads as a game whose turn begins anew, its
// civilizations in the order of their indexes with the race codes that go with the indexes.
// docs/saves.md tells how state is added.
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
    // The galaxy's anomaly slot count and the slot of each anomaly record in the order of the
    // anomalies file; -1 and none in a file of format 1 or 2.
    int32_t anomalySlotCount = -1;
    std::vector<int32_t> anomalySlots;
    // The serial the next ship gets (0: as the ships loaded give it, in a file of format 1 or 2).
    int32_t nextShipSerial = 0;
    struct Ship {
        int32_t serial = 0;
        std::vector<int32_t> running;
        // `classStarship::QueryPathValues`.
        std::vector<int32_t> path;
    };
    // Empty in a file of format 1 or 2.
    std::vector<Ship> ships;
    // The range grids as the month left them: a running game refills them only after a change
    // of owner, and its ships refresh single sectors as they look (the grid side 0 and none in a
    // file of format 1 or 2, whose load refills them all).
    int32_t ownershipChanged = 0;
    int32_t gridSide = 0;
    struct RangeGrid {
        int32_t civilization = 0;
        // Sector by sector, column after column: the distance to the nearest own star or
        // starbase, then to the nearest own star (-1: none).
        std::vector<int32_t> range, starRange;
    };
    std::vector<RangeGrid> rangeGrids;
    // The United Planets meeting the month advance made due and no window has held yet (0 in a
    // file before format 4).
    int32_t councilDue = 0;
    // Each star's orbit strength as it was last counted (`QueryOrbitDefense`): the strengths of
    // the ships in orbit change between counts, which a load would make anew (none in a file
    // before format 5).
    struct StarDefence {
        int32_t slot = 0;
        int32_t strength = 0;
    };
    std::vector<StarDefence> starDefences;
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
