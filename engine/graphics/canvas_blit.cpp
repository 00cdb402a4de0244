// Copies between canvases and the shade combinations (colour index * 16 + light level looked up
// in a palette set's shade table).
#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "platform/display.h"

namespace {

uint16_t Load16(const uint8_t* p) {
    // Rows are plain byte addresses, so memcpy is used to read 16 bits without relying on
    // alignment.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
void Store16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

// Cuts a copy to one canvas's edges, moving the other side with it. False when nothing is left.
bool CutToCanvas(int& near, int& far, int extent, int& length) {
    // With near -3, far 10, length 8 and extent 4, far becomes 13, length 5 and near 0, and the
    // length is then cut to 4. A range ending exactly at the edge passes with length 0, so the
    // caller still has to test for an empty copy.
    if (near >= extent || near + length < 0)
        return false;
    if (near < 0) {
        far -= near;
        length += near;
        near = 0;
    }
    length = std::min(length, extent - near);
    return true;
}

} // namespace

// Copies a rectangle after clipping or checking it against both canvases. It goes through the
// display when both sides are suitable surfaces, otherwise row by row in memory. Depths must
// match, except that 8 bits may be copied to 16 through this canvas's palette.
void Canvas::Blit(int sx, int sy, int dx, int dy, int width, int height, Canvas* dst, uint32_t clipFlags) {
    if (!dst) {
        ENGINE_ASSERT();
        return;
    }
    if (clipFlags & kClipSource) {
        if (!CutToCanvas(sx, dx, width_, width) || !CutToCanvas(sy, dy, height_, height))
            return;
    } else if (sx < 0 || sy < 0 || sx + width > width_ || sy + height > height_) {
        // Without clipping the caller promised the bounds: log the broken promise, copy nothing.
        ENGINE_ASSERT();
        return;
    }
    if (clipFlags & kClipDestination) {
        // This second cut moves the source start forward only together with an equal loss of
        // length, so the rectangle stays within the source bounds established above.
        if (!CutToCanvas(dx, sx, dst->width_, width) || !CutToCanvas(dy, sy, dst->height_, height))
            return;
    } else if (dx < 0 || dy < 0 || dx + width > dst->width_ || dy + height > dst->height_) {
        ENGINE_ASSERT();
        return;
    }
    if (width <= 0 || height <= 0)
        return;

    // The display copies between surfaces directly, so neither canvas needs a row table here. A
    // failed copy is logged and not retried through memory.
    if (depth_ == 16 && (dst->flags_ & kSurface) && dst->surface_ && (flags_ & (kSurface | kSystemSurface)) &&
        surface_) {
        platform::Surface* from = QueryBackSurface() ? QueryBackSurface() : surface_.get();
        platform::Surface* to = dst->QueryBackSurface() ? dst->QueryBackSurface() : dst->surface_.get();
        const platform::DisplayRect source{sx, sy, sx + width, sy + height};
        const platform::DisplayRect target{dx, dy, dx + width, dy + height};
        if (to->Blt(target, *from, source) != platform::DisplayResult::kOk)
            DebugMessage("Blt Error");
        return;
    }
    // The memory path needs valid rows on both sides. A view or surface whose pitch is still zero
    // has to be locked first, or the call returns without copying or logging.
    if (!Drawable() || !dst->Drawable())
        return;
    // What passes is 8, 16 or 32 bits to the same depth, and 8 to 16.
    if (depth_ == 24 || depth_ > 32 || (dst->depth_ != depth_ && !(depth_ == 8 && dst->depth_ == 16))) {
        ENGINE_ASSERT();
        return;
    }
    if (depth_ == 8 && dst->depth_ == 16) {
        if (!palette_) {
            DebugMessage("8-bit canvas copied to 16 bits without a palette");
            ENGINE_ASSERT();
            return;
        }
        uint16_t table[256];
        // Converting the 256 entries once leaves a single table lookup for each pixel.
        palette_->BuildPixelTable16(table);
        for (int row = 0; row < height; ++row) {
            const uint8_t* from = Row(sy + row) + sx;
            uint8_t* to = dst->Row(dy + row) + dx * 2;
            for (int x = 0; x < width; ++x)
                Store16(to + x * 2, table[from[x]]);
        }
        return;
    }
    const int bpp = BytesPerPixel();
    const size_t bytes = size_t(width) * bpp;
    // Overlapping rows of one canvas are copied from the far end.
    const bool backwards = dst->pixels_ == pixels_ && dy > sy;
    // Moving three rows from 0 to 1 copies row 2 to 3, then 1 to 2, then 0 to 1. Going forwards
    // would overwrite row 1 before it was read.
    for (int i = 0; i < height; ++i) {
        const int row = backwards ? height - 1 - i : i;
        // When source and target lie on the same row their bytes may overlap, which memmove allows
        // and memcpy does not.
        std::memmove(dst->Row(dy + row) + dx * bpp, Row(sy + row) + sx * bpp, bytes);
    }
}

// The depth argument is checked against this canvas, the source; dst must be 16-bit. Equal sizes
// are required because the callers loop over the source's width and height without clipping.
bool Canvas::ShadeCanvasesValid(const Canvas* dst, const Canvas* shade, uint16_t srcDepth, const char* what) const {
    const bool valid =
        dst && depth_ == srcDepth && dst->depth_ == 16 && Drawable() && dst->Drawable() && dst->width_ == width_ &&
        dst->height_ == height_ &&
        (!shade || (shade->depth_ == 16 && shade->Drawable() && shade->width_ == width_ && shade->height_ == height_));
    if (!valid)
        DebugError(what);
    return valid;
}

// Writes colour index * 16 plus the light level from the low 4 bits of shade. Index 5 with light 3
// and base 0 gives 83; with base 256 it gives 339. base is ORed with the light, so low bits set in
// it would alter the level.
void Canvas::Copy8ToShade16(Canvas* dst, Canvas* shade, uint16_t base) {
    if (!ShadeCanvasesValid(dst, shade, 8, "Invalid canvases passed to Copy8ToShade16"))
        return;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* src = Row(y);
        const uint8_t* light = shade->Row(y);
        uint8_t* out = dst->Row(y);
        for (int x = 0; x < width_; ++x)
            Store16(out + x * 2, uint16_t((src[x] << 4) + ((Load16(light + x * 2) & 15) | base)));
    }
}

// Takes the light levels from the second row area of dst itself and writes the result into the
// first, which is why dst must have double rows.
void Canvas::Copy8ToShade16(Canvas* dst, uint16_t base) {
    if (!ShadeCanvasesValid(dst, nullptr, 8, "Invalid canvases passed to Copy8ToShade16") ||
        !(dst->flags_ & kDoubleRows)) {
        // The validity check has already reported a null dst, so only missing double rows are
        // logged here.
        if (dst && !(dst->flags_ & kDoubleRows))
            DebugError("Invalid canvases passed to Copy8ToShade16");
        return;
    }
    // A byte offset: 8 pixels of 2 bytes put the light levels 16 bytes after the start of the row.
    const int second = dst->width_ * 2;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* src = Row(y);
        uint8_t* out = dst->Row(y);
        for (int x = 0; x < width_; ++x)
            Store16(out + x * 2, uint16_t((src[x] << 4) + ((Load16(out + second + x * 2) & 15) | base)));
    }
}

// Stores the looked-up pixel instead of the combination. Here base is added to the index, so index
// 5 with light 3 reads table[base + 83], and the table must reach base + 4095.
void Canvas::Copy8ToShade16(Canvas* dst, uint16_t base, const uint16_t* table) {
    if (!table || !ShadeCanvasesValid(dst, nullptr, 8, "Invalid canvases passed to Copy8ToShade16") ||
        !(dst->flags_ & kDoubleRows)) {
        // A null table skips the validity check altogether, so it has to be reported here.
        if (!table || (dst && !(dst->flags_ & kDoubleRows)))
            DebugError("Invalid canvases passed to Copy8ToShade16");
        return;
    }
    const int second = dst->width_ * 2;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* src = Row(y);
        uint8_t* out = dst->Row(y);
        for (int x = 0; x < width_; ++x)
            Store16(out + x * 2, table[base + (src[x] << 4) + (Load16(out + second + x * 2) & 15)]);
    }
}

// Replaces each combination by its table entry. The whole 16-bit value is the index, with no range
// check, so the table must cover the largest value in the source.
void Canvas::Combine16To16(Canvas* dst, const uint16_t* table) {
    if (!table || !ShadeCanvasesValid(dst, nullptr, 16, "Invalid canvases passed to Combine16To16")) {
        if (!table)
            DebugError("Invalid canvases passed to Combine16To16");
        return;
    }
    // A double-row source maps only its first row area; row addressing skips the second.
    for (int y = 0; y < height_; ++y) {
        const uint8_t* src = Row(y);
        uint8_t* out = dst->Row(y);
        for (int x = 0; x < width_; ++x)
            Store16(out + x * 2, table[Load16(src + x * 2)]);
    }
}

// Copies the combinations unchanged from the first row area of a double-row source, leaving out
// the light levels behind it. The rows go through memcpy, so dst must not share them with this
// canvas.
void Canvas::Combine16To16(Canvas* dst) {
    if (!ShadeCanvasesValid(dst, nullptr, 16, "Invalid canvases passed to Combine16To16") || !(flags_ & kDoubleRows)) {
        if (dst && !(flags_ & kDoubleRows))
            DebugError("Invalid canvases passed to Combine16To16");
        return;
    }
    for (int y = 0; y < height_; ++y)
        std::memcpy(dst->Row(y), Row(y), size_t(width_) * 2);
}
