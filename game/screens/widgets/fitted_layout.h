#pragma once
// A layout book is drawn for one size of window and places its parts about the window's centre.
// A window of another size takes the book's parts by its own top-left corner instead: the parts
// keep their places from that corner, those that run past its right or bottom edge are cut back
// by the difference, and the part sprites are drawn from their window's corner, trimmed to it (the
// body from the left and top, the last few pixels of the far edges at the window's far edges).
#include <cstdint>

class MWin;

// Gives `window` the size width x height and fits its parts (all its descendants) as above.
void FitLayout(MWin* window, int16_t width, int16_t height);
