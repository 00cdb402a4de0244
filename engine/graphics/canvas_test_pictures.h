#pragma once
// Test helpers: a canvas drawn as text, one character per pixel ('.' for a zero pixel, '#' for
// any other), rows separated by '\n', so pixel-exact expectations read like the picture.
#include <cstring>
#include <string>

#include "engine/graphics/canvas.h"

namespace canvas_testing {

inline uint32_t RawPixel(const Canvas& canvas, int x, int y) {
    const uint8_t* row = canvas.QueryLinePtr(y);
    uint32_t value = 0;
    std::memcpy(&value, row + x * (canvas.QueryDepth() / 8), canvas.QueryDepth() / 8 > 4 ? 4 : canvas.QueryDepth() / 8);
    return value;
}

inline std::string Picture(const Canvas& canvas) {
    std::string text;
    for (int y = 0; y < canvas.QueryHeight(); ++y) {
        for (int x = 0; x < canvas.QueryWidth(); ++x)
            text += RawPixel(canvas, x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

inline int CountSet(const Canvas& canvas) {
    int count = 0;
    for (int y = 0; y < canvas.QueryHeight(); ++y)
        for (int x = 0; x < canvas.QueryWidth(); ++x)
            count += RawPixel(canvas, x, y) ? 1 : 0;
    return count;
}

} // namespace canvas_testing
