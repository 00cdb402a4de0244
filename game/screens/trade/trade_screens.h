#pragma once
// Wires the trade screen into the running program: the shell makes it, its amount pop-up and its
// race choice dialog with the setup screens, and registers it for the talks between turns, the
// talks the player opens and its input. Called once by the program before the shell starts.
void InstallTradeScreens();

// The shell's setup step: makes the three windows on the root window and registers them.
void CreateTradeScreens();
// Undoes the registration and deletes them (shutdown, tests).
void DestroyTradeScreens();
