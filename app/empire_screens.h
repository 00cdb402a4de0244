#pragma once
// The empire screens install themselves here: each provides its window types to the game screen's
// field table and sets the entries it answers in the game screen's openers. The program calls this
// once at start-up, before the game screen is made.
void InstallEmpireScreens();
