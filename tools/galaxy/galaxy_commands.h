#pragma once
// The game model without a screen: a new galaxy from a game folder's rules and a seed, its months
// advanced with what the model has, and its whole state written in a stable text form that tests
// and benchmarks compare.
//   galaxy new --size N --seed S [--game FOLDER] [--months M] [--turns T] [--save-every K] [--dump]
//              [--ship OWNER:DESIGN@X,Y]... [--population STAR:N]... [--player-ai NAME] [--save NAME]
//   galaxy load NAME [--game FOLDER] [--turns T] [--save-every K] [--dump] [--save NAME]
// N is the sectors a side (4, 5, 8, 12, 16 or 24), or below 4 the new-game screen's size choice
// (0 to 3: 4, 5, 8 or 12 sectors); the game folder defaults to the current one. The T turns after
// the months are whole turns with the worker threads (galaxy_turns.h), each reported. --save
// saves the game after the last turn; load goes on from a save (galaxy_saves.h). --save-every K
// saves the game every K turns as "SaveEvery" and goes on from that save, printing the same as
// the game played straight through when nothing is lost.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "tools/galaxy/ship_placement.h"
#include "tools/galaxy/tech_grant.h"

class classGalaxy;

namespace galaxy_tool {

struct NewGameOptions {
    int32_t sectors = 5;
    uint32_t seed = 1;
    int32_t months = 0;
    int32_t turns = 0;
    // Every this many turns the game is saved and loaded again (0: never).
    int32_t saveEvery = 0;
    bool dump = false;
    // Each turn's report is followed by the computer players' diplomatic deeds of that turn.
    bool traceDiplomacy = false;
    std::string gameFolder = ".";
    // The save to start from instead of a new game, and the name to save under at the end.
    std::string load;
    std::string save;
    // With a save name: the game is saved after this many turns instead of at the end, and plays
    // on unsaved (0: at the end).
    int32_t saveAt = 0;
    // United Planets laws put in force (kind, value) once the turns are played, before the save.
    std::vector<std::pair<int32_t, int32_t>> laws;
    // Empires (1..5) put in alliance with the player once the turns are played, before the save.
    std::vector<int32_t> allies;
    // Ships and populations set up once the turns are played, before the save.
    Placements placements;
    // Technologies given once the turns are played, before the save (tech_grant.h).
    std::vector<TechGrant> grants;
    // The computer player who plays the player's empire in a new game (player_ai.h); 0: the
    // automatic governor.
    int32_t playerRaceCode = 0;
};

// Seeds the generator and builds the galaxy of a new game with five computer empires on the
// program's galaxy map (installed by Main; a caller of its own installs it with InstallGalaxyMap).
int StartNewGame(classGalaxy& galaxy, const NewGameOptions& options);
// One month of the model: sector influence and owners, the player's exploration, standings and
// the calendar step.
void RunMonth(classGalaxy& galaxy);
// The ships' part of a turn on the galaxy map: every ship's turn start, then the moves of every
// ship with a destination until none can move. The moves spent.
int32_t RunShipTurn(classGalaxy& galaxy);
// Runs one command on the game model of a game folder: the debug log goes to a file of the
// command's own in the temporary folder, the computer players and the galaxy map are installed and
// the galaxy initialised for the body (handed the galaxy, null if it could not be made, and the
// log's path for its error messages); afterwards the galaxy is uninitialised and the log removed
// when the body returned 0. The body's result.
int RunOnGameModel(const std::string& gameFolder, const char* command,
                   const std::function<int(classGalaxy* galaxy, const std::filesystem::path& log)>& body);
void WriteSummary(const classGalaxy& galaxy, std::ostream& out);
void WriteDump(const classGalaxy& galaxy, std::ostream& out);

int Main(int argc, char** argv, std::ostream& out, std::ostream& errors);

} // namespace galaxy_tool
