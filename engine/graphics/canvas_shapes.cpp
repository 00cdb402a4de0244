// Lines, triangles, circles, colour replacement and the checkerboard.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"

// A line with an end outside the canvas is dropped, not cut. With both ends inside, no pixel
// between them can leave it, so none is checked. Horizontal, vertical and diagonal lines have
// loops of their own that stop short of the last point, so a line whose ends meet draws nothing.
void Canvas::DrawLine(int x1, int y1, int x2, int y2) {
    if (x1 < 0 || x1 >= width_ || x2 < 0 || x2 >= width_ || y1 < 0 || y1 >= height_ || y2 < 0 || y2 >= height_)
        return;
    if (depth_ == 24 || depth_ > 32) {
        ENGINE_ASSERT();
        return;
    }
    if (!Drawable())
        return;
    // Sorting by row leaves only x with a direction; y can then only grow.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int dx = x2 - x1;
    const int dy = y2 - y1;
    int step = 1;
    if (dx < 0) {
        dx = -dx;
        step = -1;
    }
    int x = x1, y = y1;
    if (dx == 0) {
        for (int i = 0; i < dy; ++i)
            WritePixel(Row(y + i), x);
        return;
    }
    if (dy == 0) {
        for (int i = 0; i < dx; ++i)
            WritePixel(Row(y), x + i * step);
        return;
    }
    if (dx == dy) {
        for (int i = 0; i < dx; ++i)
            WritePixel(Row(y + i), x + i * step);
        return;
    }
    // Run-length slices: the line is drawn as runs along its major axis.
    const bool xMajor = dx > dy;
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    // minor is not zero here, since flat and upright lines have returned.
    const int wholeStep = major / minor;
    const int adjUp = (major % minor) * 2;
    const int adjDown = minor * 2;
    // The first run is about half a run, so the error starts part of the way along. From 0, 0 to
    // 5, 2 the whole step is 2, adjUp 2, adjDown 4 and error -3; the middle run brings it to -1
    // and stays 2 long, so runs of 2, 2 and 2 make the 6 pixels.
    int error = (major % minor) - adjDown;
    if (wholeStep & 1)
        error += minor;
    // The two end runs share one whole step plus the end pixel. With an even step and no remainder
    // the first gets the smaller part: 1 and 2 for a step of 2.
    const int firstRun = wholeStep / 2 + ((adjUp != 0 || (wholeStep & 1)) ? 1 : 0);
    const int lastRun = wholeStep / 2 + 1;
    auto run = [&](int length) {
        for (int i = 0; i < length; ++i) {
            WritePixel(Row(y), x);
            if (xMajor)
                x += step;
            else
                ++y;
        }
        if (xMajor)
            ++y;
        else
            x += step;
    };
    run(firstRun);
    for (int i = 0; i < minor - 1; ++i) {
        int length = wholeStep;
        error += adjUp;
        if (error > 0) {
            ++length;
            error -= adjDown;
        }
        run(length);
    }
    // The last run ends on the far end point.
    for (int i = 0; i < lastRun; ++i) {
        WritePixel(Row(y), x);
        if (i + 1 < lastRun) {
            if (xMajor)
                x += step;
            else
                ++y;
        }
    }
}

// size / 2 pixels go to either side, so 5 covers 5 pixels and 6 covers 7. Going above row 0 ends
// the loop.
void Canvas::FillUpTriangle(int size, int x, int y) {
    for (; size > 0 && y >= 0; size -= 2, --y)
        DrawHLine(x - size / 2, x + size / 2, y);
}

void Canvas::FillLeftTriangle(int size, int x, int y) {
    for (; size > 0 && x >= 0; size -= 2, --x)
        DrawVLine(x, y - size / 2, y + size / 2);
}

// Plots one point per degree; angle 0 is straight down, as y grows downwards, and 360 comes back
// to it.
void Canvas::DrawCircle(int x, int y, int radius, uint32_t rgb) {
    SetRGBColor(rgb);
    for (int i = 0; i <= 360; ++i) {
        const double angle = i * 3.14159 / 180.0;
        PutPixel(x + RoundToInt(std::sin(angle) * radius), y + RoundToInt(std::cos(angle) * radius));
    }
}

void Canvas::FillCircle(int x, int y, int radius, uint32_t rgb) {
    SetRGBColor(rgb);
    if (radius < 0)
        return;
    // Squares in 64 bits: a radius above 181 does not fit 16.
    const int64_t r2 = int64_t(radius) * radius;
    const int first = std::max(y - radius, 0);
    const int last = std::min(y + radius, int(height_) - 1);
    // Each row is within radius of y, so the root is never taken of a negative number.
    for (int row = first; row <= last; ++row) {
        const int64_t d = row - y;
        const int h = static_cast<int>(std::sqrt(static_cast<double>(r2 - d * d)));
        DrawHLine(x - h, x + h, row);
    }
}

// Both values are raw pixels of the canvas's depth, not RGB; at 8 and 16 bits their higher bits
// are ignored.
void Canvas::ReplaceColor(uint32_t oldValue, uint32_t newValue, int x1, int y1, int x2, int y2) {
    if (depth_ == 24 || depth_ > 32) {
        ENGINE_ASSERT();
        return;
    }
    if (!Drawable() || !ClipSpan(&x1, &x2, width_) || !ClipSpan(&y1, &y2, height_))
        return;
    for (int y = y1; y <= y2; ++y) {
        uint8_t* row = Row(y);
        for (int x = x1; x <= x2; ++x) {
            if (depth_ == 8) {
                if (row[x] == uint8_t(oldValue))
                    row[x] = uint8_t(newValue);
            } else if (depth_ == 16) {
                uint16_t p;
                std::memcpy(&p, row + x * 2, 2);
                if (p == uint16_t(oldValue)) {
                    p = uint16_t(newValue);
                    std::memcpy(row + x * 2, &p, 2);
                }
            } else {
                uint32_t p;
                std::memcpy(&p, row + x * 4, 4);
                if (p == oldValue)
                    std::memcpy(row + x * 4, &newValue, 4);
            }
        }
    }
}

void Canvas::DrawCheckerboard(int cells, uint32_t rgb, uint32_t index) {
    Clear(rgb);
    SetPaletteColor(index);
    if (cells <= 0)
        return;
    const int longest = std::max(width_, height_);
    // Rounded up from the longer side, so the cells are square and cover the canvas, and FillRect
    // cuts what hangs over: 8 pixels in 3 cells give 3. A canvas with no size gives 0 and stops.
    const int cell = (longest + cells - 1) / cells;
    if (cell <= 0)
        return;
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            if ((row + column) % 2 == 1)
                FillRect(column * cell, row * cell, column * cell + cell - 1, row * cell + cell - 1);
        }
    }
}
