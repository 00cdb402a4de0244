#pragma once
// Whole turns of a new game without a screen: the worker threads compute each month while the
// human player, on automatic, waits for them; then he ends his turn (his ships idle or on their
// standing orders), the computer players move and the turn returns to him. The tool's own thread
// plays the user-interface thread: it handles the workers' messages and runs the ship mover.
#include <cstdint>
#include <iosfwd>

#include "tools/galaxy/build_mix.h"
#include "tools/galaxy/relation_watch.h"

class classGalaxy;

namespace galaxy_tool {


// The game model's links as the program registers them; the workers' messages go to the tool's
// own queue, which the turns handle.
void RegisterToolGameModel();

// With `on`, every turn's report is followed by a "  diplomacy: " line for each diplomatic deed
// of the computer players in that turn (the month's planning and the end of the turn).
void TraceDiplomacyInTurns(bool on);

// Plays up to `turns` turns and writes a line block per turn, and the outcome when the game ends.
// 0, or 1 when the workers or a turn did not finish (said on `errors`).
// What the tool tallies over the turns it plays: the ships built and the politics. A loaded
// game's tally counts from the load (what came before is the tool's memory, not the save's).
struct TurnTally {
    explicit TurnTally(bool sinceLoad = false) : mix(sinceLoad), relations(sinceLoad) {}
    // The build mix, then the standings.
    void Write(const classGalaxy& galaxy, std::ostream& out) const;
    BuildMix mix;
    RelationWatch relations;
};

// The turns are numbered from `firstTurn`. The tally of the turns is written after them, or,
// when `kept` is given, kept there for the caller to write once after several calls.
int PlayTurns(classGalaxy& galaxy, int32_t turns, std::ostream& out, std::ostream& errors, int32_t firstTurn = 1,
              TurnTally* kept = nullptr);
// The date and, for every civilization, its treasury, colonies, ships and research.
void WriteTurnReport(const classGalaxy& galaxy, int32_t turn, std::ostream& out);

} // namespace galaxy_tool
