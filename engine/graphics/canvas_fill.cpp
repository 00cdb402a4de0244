// Canvas fills, pixels, lines and rectangles in the current colour. Everything is cut to the
// canvas: a coordinate outside it is logged where the caller promised it would not happen, and
// never written.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"

namespace {

// The helpers copy bytes because a pixel need not be aligned for its type: in the 48-bit fill the
// second pixel starts at byte 6, which is no multiple of 4.
void Store16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
void Store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Writes `count` pixels of one value at `row`, by depth.
void FillPixels(uint8_t* row, uint32_t count, int depth, uint32_t value) {
    switch (depth) {
    case 8:
        // At 8 bits the value is a palette index, and only its low byte counts.
        std::memset(row, int(value & 0xFF), count);
        break;
    case 16:
        std::fill_n(reinterpret_cast<uint16_t*>(row), count, uint16_t(value));
        break;
    case 24:
        for (uint32_t i = 0; i < count; ++i) {
            row[i * 3] = uint8_t(value);
            row[i * 3 + 1] = uint8_t(value >> 8);
            row[i * 3 + 2] = uint8_t(value >> 16);
        }
        break;
    case 32:
        std::fill_n(reinterpret_cast<uint32_t*>(row), count, value);
        break;
    case 48:
        for (uint32_t i = 0; i < count; ++i) {
            // A 48-bit pixel takes the value in its first four bytes and zero in the last two.
            Store32(row + i * 6, value);
            Store16(row + i * 6 + 4, 0);
        }
        break;
    default:
        break;
    }
}

} // namespace

// Fills the canvas with a value already in the form of its depth. The conversion of colours is
// left to the callers, and raw has no effect.
void Canvas::FillRows(uint32_t value, bool raw) {
    (void)raw;
    if (!Drawable())
        return;
    // One run over the whole buffer is allowed only when nothing lies between the rows. A
    // sub-canvas would overwrite its parent's pixels beside it, and doubled rows their second
    // halves. The pitch may be negative, hence abs.
    const bool contiguous = !(flags_ & (kSubCanvas | kDoubleRows)) && uint32_t(std::abs(pitch_)) == rowBytes_;
    if (contiguous) {
        FillPixels(pixels_, pixelCount_, depth_, value);
        return;
    }
    for (int y = 0; y < height_; ++y)
        FillPixels(Row(y), width_, depth_, value);
}

// Takes a colour and converts it for 16 bits, so 0x0000FF becomes 0xF800 in 5:6:5. At 8 bits the
// argument is a palette index instead. The content flags are reset even if nothing can be drawn.
void Canvas::Clear(uint32_t rgb) {
    contentFlags_ = 0;
    switch (depth_) {
    case 8:
        FillRows(rgb & 0xFF, false);
        break;
    case 16:
        FillRows(RGBToPixel16(rgb), false);
        break;
    case 24:
    case 32:
    case 48:
        FillRows(rgb, false);
        break;
    default:
        break;
    }
}

// Stores the number as it is, without colour conversion, which suits shades and other data kept in
// a canvas. Only depths 8 and 16 are accepted, and the content flags stay as they are.
void Canvas::FillValue(uint32_t value) {
    if (depth_ == 8)
        FillRows(value & 0xFF, true);
    else if (depth_ == 16)
        FillRows(value & 0xFFFF, true);
    else
        ENGINE_ASSERT();
}

void Canvas::ClearToCurrentColor() {
    // pixelColor_ is already in the display's format; sending it through Clear would convert it a
    // second time.
    if (depth_ == 16)
        FillValue(pixelColor_);
    else
        Clear(color_);
}

// Treats each pixel as one number modulo 65536, so carries run across the colour channels and
// 0xFFFF plus 2 gives 1.
void Canvas::AddToPixels16(uint16_t value) {
    if (depth_ != 16 || !Drawable())
        return;
    for (int y = 0; y < height_; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(Row(y));
        for (int x = 0; x < width_; ++x)
            row[x] = uint16_t(row[x] + value);
    }
}

void Canvas::NegatePixels16() {
    if (depth_ != 16 || !Drawable())
        return;
    for (int y = 0; y < height_; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(Row(y));
        for (int x = 0; x < width_; ++x)
            row[x] = uint16_t(-row[x]);
    }
}

// Does no checking: the caller must have made sure that the canvas is drawable and x lies inside
// it. Depths without a case write nothing.
void Canvas::WritePixel(uint8_t* row, int x) const {
    switch (depth_) {
    case 8:
        row[x] = uint8_t(color_);
        break;
    case 16:
        Store16(row + x * 2, pixelColor_);
        break;
    case 24:
        row[x * 3] = uint8_t(color_);
        row[x * 3 + 1] = uint8_t(color_ >> 8);
        row[x * 3 + 2] = uint8_t(color_ >> 16);
        break;
    case 32:
        Store32(row + x * 4, color_);
        break;
    default:
        break;
    }
}

void Canvas::FillSpan(uint8_t* row, int x1, int x2) const {
    // Both ends are drawn, and x1 must not exceed x2: with 5 and 3 the count would wrap to
    // 4294967295. The callers order the ends through ClipSpan first.
    const uint32_t count = uint32_t(x2 - x1 + 1);
    switch (depth_) {
    case 8:
        std::memset(row + x1, int(color_ & 0xFF), count);
        break;
    case 16:
        std::fill_n(reinterpret_cast<uint16_t*>(row) + x1, count, pixelColor_);
        break;
    case 24:
        FillPixels(row + x1 * 3, count, 24, color_);
        break;
    case 32:
        std::fill_n(reinterpret_cast<uint32_t*>(row) + x1, count, color_);
        break;
    default:
        break;
    }
}

// Inverts with the current colour, so drawing the same span again brings the old pixels back.
void Canvas::XorSpan(uint8_t* row, int x1, int x2) const {
    for (int x = x1; x <= x2; ++x) {
        switch (depth_) {
        case 8:
            row[x] ^= uint8_t(color_);
            break;
        case 16:
            Store16(row + x * 2, uint16_t(Load16(row + x * 2) ^ pixelColor_));
            break;
        case 32:
            Store32(row + x * 4, Load32(row + x * 4) ^ (color_ & 0xFFFF));
            break;
        default:
            break;
        }
    }
}

// Orders and cuts an inclusive range in place, and returns false when none of it is visible. With
// a limit of 10, the ends 12 and -3 become 0 and 9. A caller must not use the ends after false,
// since they may be swapped but uncut.
bool Canvas::ClipSpan(int* a, int* b, int limit) const {
    if (*a > *b)
        std::swap(*a, *b);
    if (*b < 0 || *a >= limit)
        return false;
    *a = std::max(*a, 0);
    *b = std::min(*b, limit - 1);
    return true;
}

void Canvas::PutPixel(int x, int y) {
    // Pixels outside are dropped without a log entry, whereas an unsupported depth is logged.
    if (!Drawable() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    if (depth_ > 32) {
        ENGINE_ASSERT();
        return;
    }
    WritePixel(Row(y), x);
}

// Returns the palette index at 8 bits and a colour at the other supported depths. Outside the
// canvas the result is 0, which cannot be told from black or index 0.
uint32_t Canvas::QueryPixel(int x, int y) const {
    if (!Drawable() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const uint8_t* row = Row(y);
    switch (depth_) {
    case 8:
        return row[x];
    case 16:
        return Pixel16ToRGB(Load16(row + x * 2));
    case 24:
        return row[x * 3] | uint32_t(row[x * 3 + 1]) << 8 | uint32_t(row[x * 3 + 2]) << 16;
    case 32:
        return Load32(row + x * 4);
    default:
        ENGINE_ASSERT();
        return 0;
    }
}

void Canvas::DrawHLine(int x1, int x2, int y) {
    if (depth_ > 32) {
        ENGINE_ASSERT();
        return;
    }
    // ClipSpan comes last because it changes the ends, and FillSpan relies on the order and bounds
    // it leaves.
    if (!Drawable() || y < 0 || y >= height_ || !ClipSpan(&x1, &x2, width_))
        return;
    FillSpan(Row(y), x1, x2);
}

void Canvas::DrawHLineFast(int x1, int x2, int y) {
    if (depth_ == 24) {
        ENGINE_ASSERT();
        return;
    }
    DrawHLine(x1, x2, y);
}

// The ends may come in either order and both are drawn; the parts above and below the canvas are
// cut off.
void Canvas::DrawVLine(int x, int y1, int y2) {
    if (depth_ > 32) {
        ENGINE_ASSERT();
        return;
    }
    if (!Drawable() || x < 0 || x >= width_ || !ClipSpan(&y1, &y2, height_))
        return;
    for (int y = y1; y <= y2; ++y)
        WritePixel(Row(y), x);
}

void Canvas::DrawVLineFast(int x, int y1, int y2) {
    // Refuses 24 bits silently, while the horizontal counterpart logs it.
    if (depth_ == 24)
        return;
    DrawVLine(x, y1, y2);
}

void Canvas::DrawHLineUnclipped(int x1, int x2, int y) {
    // The caller promised the bounds; a broken promise is logged and nothing is drawn.
    if (x1 < 0 || x2 < 0 || y < 0 || x1 >= width_ || x2 >= width_ || y >= height_) {
        ENGINE_ASSERT();
        return;
    }
    if (depth_ == 24) {
        ENGINE_ASSERT();
        return;
    }
    DrawHLine(x1, x2, y);
}

void Canvas::DrawVLineUnclipped(int x, int y1, int y2) {
    if (x < 0 || y1 < 0 || y2 < 0 || x >= width_ || y1 >= height_ || y2 >= height_) {
        ENGINE_ASSERT();
        return;
    }
    if (depth_ == 24)
        return;
    DrawVLine(x, y1, y2);
}

void Canvas::XorHLine(int x1, int x2, int y) {
    if (depth_ == 24 || depth_ > 32) {
        ENGINE_ASSERT();
        return;
    }
    if (!Drawable() || y < 0 || y >= height_ || !ClipSpan(&x1, &x2, width_))
        return;
    XorSpan(Row(y), x1, x2);
}

void Canvas::XorVLine(int x, int y1, int y2) {
    if (depth_ == 24 || depth_ > 32) {
        ENGINE_ASSERT();
        return;
    }
    if (!Drawable() || x < 0 || x >= width_ || !ClipSpan(&y1, &y2, height_))
        return;
    // Each row gets a span of one pixel, which lets XorSpan handle the depths.
    for (int y = y1; y <= y2; ++y)
        XorSpan(Row(y), x, x);
}

void Canvas::XorRect(int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2)
        return;
    XorHLine(x1, x2, y1);
    XorHLine(x1, x2, y2);
    XorVLine(x1, y1 + 1, y2 - 1);
    XorVLine(x2, y1 + 1, y2 - 1);
}

// Both corners belong to the outline. Equal coordinates on either axis draw nothing at all, not a
// line.
void Canvas::DrawRect(int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2)
        return;
    DrawHLine(x1, x2, y1);
    DrawHLine(x1, x2, y2);
    DrawVLine(x1, y1 + 1, y2 - 1);
    DrawVLine(x2, y1 + 1, y2 - 1);
}

void Canvas::DrawFrame(int x, int y, int w, int h) {
    if (w == 1 || h == 1)
        return;
    // Turns a size into inclusive corners: x = 10 with w = 4 ends at column 13.
    DrawRect(x, y, x + w - 1, y + h - 1);
}

void Canvas::FillBox(int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2)
        return;
    // Starting at 0 and stopping at the height avoids stepping through rows that are off the
    // canvas. The rows are not reordered, so y1 above y2 draws nothing, while DrawHLine accepts x1
    // and x2 either way round.
    for (int row = std::max(y1, 0); row <= y2 && row < height_; ++row)
        DrawHLine(x1, x2, row);
}

void Canvas::FillFrame(int x, int y, int w, int h) {
    if (w < 2 || h < 2)
        return;
    // Here the lower end is y + h and exclusive, so y = 2 with h = 3 fills rows 2 to 4.
    for (int row = std::max(y, 0); row < y + h && row < height_; ++row)
        DrawHLine(x, x + w - 1, row);
}

// Fills an inclusive rectangle given by any two opposite corners. Unlike FillBox it accepts equal
// coordinates, so a single row or pixel can be filled, but it refuses 24 bits.
void Canvas::FillClippedRect(int x1, int y1, int x2, int y2) {
    if (depth_ == 24 || depth_ > 32) {
        ENGINE_ASSERT();
        return;
    }
    if (!Drawable() || !ClipSpan(&x1, &x2, width_) || !ClipSpan(&y1, &y2, height_))
        return;
    for (int y = y1; y <= y2; ++y)
        FillSpan(Row(y), x1, x2);
}

void Canvas::FillRect(int x1, int y1, int x2, int y2) {
    FillClippedRect(x1, y1, x2, y2);
}

void Canvas::FillRectUnclipped(int x1, int y1, int x2, int y2) {
    // Only negative coordinates break the promise here; those past the right or bottom edge are
    // still cut by the call below.
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) {
        ENGINE_ASSERT();
        return;
    }
    FillClippedRect(x1, y1, x2, y2);
}

// Draws a half-transparent rectangle. At 16 bits any mode but 1 averages the current colour with
// the pixels below; mode 1 and the other depths set every second pixel in a checkerboard.
void Canvas::FillRectStipple(int x1, int y1, int x2, int y2, int mode) {
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) {
        ENGINE_ASSERT();
        return;
    }
    if (depth_ == 24 || depth_ > 32) {
        ENGINE_ASSERT();
        return;
    }
    // The corners are ordered before the origin is taken, so the pattern starts at the top left
    // whichever corners were passed.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // The pattern keeps its phase from the requested corner when the rectangle is cut.
    const int originX = x1, originY = y1;
    if (!Drawable() || !ClipSpan(&x1, &x2, width_) || !ClipSpan(&y1, &y2, height_))
        return;
    const PixelFormat& f = ActivePixelFormat();
    const bool blend = depth_ == 16 && mode != 1;
    for (int y = y1; y <= y2; ++y) {
        uint8_t* row = Row(y);
        if (blend) {
            const uint32_t c = pixelColor_;
            for (int x = x1; x <= x2; ++x) {
                const uint32_t p = Load16(row + x * 2);
                // Averages all channels at once. Each pixel is halved and masked so that no bit
                // slides into the next channel: in 5:6:5, 0xF800 shifts to 0x7C00 and the mask
                // 0x7BCF leaves 0x7800. The last term gives back the 1 that is lost when both low
                // bits are set.
                const uint32_t mixed = ((c >> 1) & f.halfMask) + ((p >> 1) & f.halfMask) +
                                       ((((c & f.lowMask) + (p & f.lowMask)) >> 1) & f.lowMask);
                Store16(row + x * 2, uint16_t(mixed));
            }
            continue;
        }
        for (int x = x1; x <= x2; ++x) {
            // Counted from the origin, (0, 0), (2, 0) and (1, 1) are drawn while (1, 0) keeps its
            // old pixel.
            if (((x - originX) + (y - originY)) % 2 == 0)
                WritePixel(row, x);
        }
    }
}
