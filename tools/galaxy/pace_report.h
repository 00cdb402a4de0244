#pragma once
// The galaxy tool's pace report: how soon a new game gives the player something to decide and how
// the computer empires spread and learn, on the new-game screen's default settings.
//   galaxy pace --size N --seed S [--turns T] [--intelligence L] [--game FOLDER]
// The player's home colony builds a colony ship as its first military project; otherwise the
// player is on automatic as in `galaxy new --turns`. The report gives the turns (a turn is a month)
// to the player's first improvement, first technology, first colony ship, first contact and first
// talks; the stars with a planet the computer players colonise (quality above 14) and how many of
// them are owned at the checkpoint turns; the player's empire at the checkpoints (research,
// colonies, treasury, colony and survey ships); and per computer empire its research at the checkpoints
// and its longest stretches at research 0 and without a new technology while some remain. The
// same text on every run for one seed. --intelligence gives all five opponents the setup's level L
// (0 "Witless", the default, to 7) in place of the default.
#include <cstdint>
#include <iosfwd>
#include <string>

class classGalaxy;

namespace galaxy_tool {

struct PaceOptions {
    int32_t sectors = 8;
    uint32_t seed = 1;
    int32_t turns = 300;
    // The race setup's intelligence choice of every opponent.
    uint32_t intelligence = 0;
    std::string gameFolder = ".";
};

// The new-game screen's defaults (its first choice of every setting, five opponents, of the
// intelligence choice given) for a galaxy of `sectors` a side, generated from `seed`. 0 when the
// galaxy was made.
int StartDefaultNewGame(classGalaxy& galaxy, int32_t sectors, uint32_t seed, uint32_t intelligence = 0);
// Plays the options' turns on a game StartDefaultNewGame made and writes the report.
int WritePaceReport(classGalaxy& galaxy, const PaceOptions& options, std::ostream& out, std::ostream& errors);
int PaceMain(int argc, char** argv, std::ostream& out, std::ostream& errors);

} // namespace galaxy_tool
