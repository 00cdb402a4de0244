#pragma once
// The player's empire played by one of the computer players (--player-ai NAME): the new game
// makes civilization 0 of that race's class, a save keeps it so, and each turn the tool plans it
// as the worker thread plans the others, in place of the automatic governor. Its colony ships
// settle the planet they were sent to, where the program would ask the player to choose.
#include <cstdint>
#include <string>

class classGalaxy;

namespace galaxy_tool {

// The race code of the computer player of that class name ("AIP1", "AIVorlash", "AISelvarin",
// "AIQuorin", "AIBrelith"), 0 for none.
int32_t PlayerAIRaceCode(const std::string& name);
// When a computer player plays civilization 0: its month planned (diplomacy, empire, ships,
// production) and true; false, and nothing done, for a player of his own.
bool PlanComputerPlayedPlayer(classGalaxy& galaxy);
// Makes the player's colony ships settle without a screen when a computer player plays him
// (and leaves them to the program's screen otherwise).
void InstallComputerPlayedPlayer(const classGalaxy& galaxy);

} // namespace galaxy_tool
