#pragma once
// Hands the screens of a new game to the shell: the program calls this once before the start.
void RegisterGameSetupScreens();

// The colony-ship movie has ended: makes the new game from the setup record, saves it as the
// autosave and shows the game screen (while there is none, the opening menu again).
void StartNewGameFromSetup();
