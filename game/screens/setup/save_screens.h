#pragma once
// Hands the save and load window, the options menu and the play-list window to the shell; the
// setup screens' registration calls this.
void RegisterGameSaveScreens();
