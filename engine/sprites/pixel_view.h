#pragma once
// A non-owning view of locked canvas pixels (address of row 0, byte pitch or row table, size, bits
// per pixel)
// and the clip box drawing is confined to. The sprite blitters write through these only, so
// they can be driven from a canvas, a sub-canvas or a test's own buffer alike.
#include <algorithm>
#include <cstddef>
#include <cstdint>

struct PixelView {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0; // bytes from one row to the next
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0; // bits per pixel
    // Byte offset of each row from `pixels` when rows are not evenly spaced (a canvas's row table).
    const int32_t* rowTable = nullptr;

    uint8_t* Row(int32_t y) const {
        return rowTable ? pixels + rowTable[y] : pixels + static_cast<ptrdiff_t>(y) * pitch;
    }
};

// Columns [left, right) and rows [top, bottom).
struct ClipBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
};

// The box of a clip rectangle (left, top, right, bottom; null = the whole view) within the view.
inline ClipBox ClipToView(const PixelView& view, const int32_t* rect) {
    ClipBox box{0, 0, view.width, view.height};
    if (rect) {
        box.left = std::max(rect[0], 0);
        box.top = std::max(rect[1], 0);
        box.right = std::min(rect[2], view.width);
        box.bottom = std::min(rect[3], view.height);
    }
    return box;
}
