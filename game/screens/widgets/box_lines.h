#pragma once
// How many lines a text takes when a formatted-text box lays it out with its own font and width:
// the pages that set titles and values side by side in two boxes pad the shorter with line feeds
// so each value stays beside its title. The box is left holding the text; the page sets its own
// texts afterwards.
#include <string>

class MWin;

// 1 when the window is no formatted-text box or the text is empty.
int LinesInBox(MWin* box, const std::string& text);
