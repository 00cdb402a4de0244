#pragma once
// Until the screens come, the root window shows the default data set's turning star: the model
// "Star" of the "Gfx\*.mdl" libraries playing "Spin", in a small transparent window of its own,
// centred a quarter of the way down the screen.
class MWin;

// Loads the models and adds the star's window to `parent`; without the model nothing is shown.
void StartTitleModel(MWin* parent);
// Advances the star by the time since the last call and repaints its window when its frame changes;
// the star is hidden while a screen stands over the opening menu (the player setup, the save and load
// window, the score submission, a movie).
void UpdateTitleModel();
// Removes the window and frees the models.
void StopTitleModel();
