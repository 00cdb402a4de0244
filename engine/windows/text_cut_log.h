#pragma once
// Texts that do not fit their box are shortened where they are drawn; this says so in the log,
// once for each window and text, so a layout whose box is too small for its words shows up in the
// first run that draws it. A text the game took from its string table for a fixed box (a caption,
// a title, a button's word) is reported as a fixed text: that is a fault of the layout, which the
// whole-program tests fail on; a name or a figure made at run time is only noted.
#include <cstdint>

class MWin;

// Says whether a text is one of the game's fixed texts; null: none is.
using FixedTextTest = bool (*)(const char* text);
void SetFixedTextTest(FixedTextTest test);

// Logs "Text cut: ..." once for the window (named by its path of names) and the text: `needed`
// and `room` are the text's size and its box's, in pixels, `across` false for a text too tall.
void ReportCutText(const MWin& window, const char* text, int32_t needed, int32_t room, bool across = true);
