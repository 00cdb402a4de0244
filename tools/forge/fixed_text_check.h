#pragma once
// The fixed texts of a layout measured against their boxes, so that a box too small for its words
// fails the data build instead of showing "Propulsion The" to the player. Two kinds of text are
// fixed: a caption the forge draws into a face (measured as the forge draws it), and a string-table
// text the layout names for a label or a button with string=<Book>/<Key>, measured in the game's
// own font the control names with font=. Each fault reads
//   <file>:<line>: layout <Book>, <control>: "<text>" is <n> px wide, its box <m> px
// (or tall), so the message says what to widen and by how much.
#include <functional>
#include <string>
#include <vector>

#include "tools/forge/forge_layout.h"

namespace forge {

struct TextSize {
    int width = 0, height = 0;
};

// Measures a text in a named font; false when the font is unknown.
using MeasureText = std::function<bool(const std::string& font, const std::string& text, TextSize* size)>;
// The string table's text of a book and key; false when there is none.
using LookUpString = std::function<bool(const std::string& book, const std::string& key, std::string* text)>;

// The width the game gives a one-line text in the control: a button's bevel keeps a pixel on each
// side, a label its margin of four.
int GameTextRoom(const Control& control);

// The captions of panels, buttons and toggles, measured by `forgeMeasure` (the forge's own drawing).
void CheckCaptions(const Layout& layout, const std::string& file, const MeasureText& forgeMeasure,
                   std::vector<std::string>* errors);

// The string-table texts the layout names, measured in the game's fonts.
void CheckStringTexts(const Layout& layout, const std::string& file, const LookUpString& strings,
                      const MeasureText& gameMeasure, std::vector<std::string>* errors);

} // namespace forge
