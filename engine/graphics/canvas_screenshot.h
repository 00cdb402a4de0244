#pragma once
// Writes a canvas as a binary PPM picture, so a failing pixel test leaves something a person can
// open. 8-bit canvases go through their palette (grey levels without one); 16-bit pixels through
// the display pixel format.
#include <string>

class Canvas;

bool SaveCanvasPPM(const Canvas& canvas, const std::string& path);
