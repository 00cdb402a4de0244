/*
 * Shortens a line from its end, measuring it again in the font after each byte dropped, until it
 * fits beside the dots.
 */
#include "engine/render/text_fit.h"

#include <cstring>

#include "engine/render/font.h"

namespace {
constexpr const char* kDots = "...";
}

int32_t TextWidth(const Font& font, const char* text, uint32_t count) {
    return text ? font.QueryStringWidth(text, count) : 0;
}

bool FitTextToWidth(const Font& font, const char* text, int32_t width, std::string* fitted) {
    fitted->assign(text ? text : "");
    if (TextWidth(font, fitted->c_str()) <= width)
        return false;
    // Negative when the dots alone are too wide: width 5 with 9-pixel dots gives -4, so the loop
    // drops the whole text.
    const int32_t room = width - TextWidth(font, kDots);
    size_t keep = fitted->size();
    while (keep > 0 && TextWidth(font, fitted->c_str(), uint32_t(keep)) > room)
        --keep;
    // A cut between words reads better without the space before the dots.
    while (keep > 0 && (*fitted)[keep - 1] == ' ')
        --keep;
    if (room < 0) {
        fitted->clear();
        return true;
    }
    fitted->resize(keep);
    fitted->append(kDots);
    return true;
}
