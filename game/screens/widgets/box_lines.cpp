/*
 * Lays the text out in the box itself and reads back its line count, with 1 as minimum.
 */
#include "game/screens/widgets/box_lines.h"

#include <algorithm>

#include "engine/windows/ft_display_window.h"

int LinesInBox(MWin* box, const std::string& text) {
    auto* formatted = dynamic_cast<FTDisplayWindow*>(box);
    if (!formatted || text.empty())
        return 1;
    formatted->SetText(text.c_str(), -1);
    return std::max<int>(1, formatted->QueryLineCount());
}
