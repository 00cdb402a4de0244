#pragma once
// For the screen tests: where each row of a text starts once its box has laid it out. A page that
// shows titles and values in two boxes side by side has each value beside its title when the k-th
// title and the k-th value start on the same line.
#include <string>
#include <vector>

#include "game/screens/widgets/box_lines.h"

namespace box_lines_test {

// The laid-out line each non-blank row ("\n"-separated) of the text starts on.
inline std::vector<int> RowStartLines(MWin* box, const std::string& text) {
    std::vector<int> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.find_first_not_of(' ', start) < end)
            lines.push_back(LinesInBox(box, text.substr(0, start) + "X") - 1);
        start = end + 1;
    }
    return lines;
}

} // namespace box_lines_test
