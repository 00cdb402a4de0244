#pragma once
// The galaxy tool's battle mode: two given fleets fight in a new galaxy, and every roll, loss and
// tally is printed.
//   galaxy battle --attackers OWNER:TYPE[,TYPE...] --defenders OWNER:TYPE[,TYPE...]
//                 [--seed S] [--size N] [--game FOLDER] [--orbit]
// OWNER is a civilization index of the new game (0 the player, 1..5 the computer empires), TYPE a
// ship type's record name or name from the game folder's rules. The attackers stand next to the
// defenders, both sides as fleets when they hold more than one ship; with --orbit the defenders
// orbit a star of their owner's and the first attacker fights the star's defenders. The galaxy
// comes from the seed as with "galaxy new"; the battle's draws start again from the seed.
#include <iosfwd>

namespace galaxy_tool {

int BattleMain(int argc, char** argv, std::ostream& out, std::ostream& errors);

} // namespace galaxy_tool
