#pragma once
// Whole turns of a new game without a screen: the worker threads compute each month while the
// human player, on automatic, waits for them; then he ends his turn (his ships idle or on their
// standing orders), the computer players move and the turn returns to him. The tool's own thread
// plays the user-interface thread: it handles the workers' messages and runs the ship mover.
#include <cstdint>
#include <iosfwd>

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
// The turns are numbered from `firstTurn`.
int PlayTurns(classGalaxy& galaxy, int32_t turns, std::ostream& out, std::ostream& errors, int32_t firstTurn = 1);
// The date and, for every civilization, its treasury, colonies, ships and research.
void WriteTurnReport(const classGalaxy& galaxy, int32_t turn, std::ostream& out);

} // namespace galaxy_tool
