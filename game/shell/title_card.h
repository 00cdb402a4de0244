#pragma once
// The root window shows the game's title and version in one line of a font from the font
// libraries at the bottom of the screen, drawn after the window and its children paint.
class MWin;

// Loads "Fonts\*.fnt" and hooks the drawing into the window; without fonts nothing is drawn.
void StartTitleCard(MWin* window);
// Unhooks the drawing and releases the fonts.
void StopTitleCard();
