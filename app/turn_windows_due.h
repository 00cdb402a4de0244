#pragma once
// The test switch ORVANE_TURN_WINDOWS_DUE=1 of the headless program: the first turn the player
// ends in a game brings every window of the between-turns sequence at once.

// Installed in front of the shell's idle hook, which it calls first.
void InstallTurnWindowsDue(void (*idle)());
void TurnWindowsDueIdle();
