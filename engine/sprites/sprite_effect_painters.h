#pragma once
// Painters (see sprite_walker.h) of the sprite formats and effects beyond the core blitters:
// type-9 shapes in one colour, palette indices onto 32-bit canvases, the
// three-quarter shadow and the highlight-only pass. Every blend adds channel by channel with a
// cap, so no carry runs into the neighbouring channel.
#include <cstdint>
#include <cstring>

#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_painters.h"

namespace sprite_paint {

inline uint32_t Get32(const uint8_t* row, int32_t col) {
    uint32_t v;
    std::memcpy(&v, row + 4 * col, 4);
    return v;
}
inline void Put32(uint8_t* row, int32_t col, uint32_t v) {
    std::memcpy(row + 4 * col, &v, 4);
}
inline void Fill32(uint8_t* row, int32_t col, uint32_t n, uint32_t v) {
    for (uint32_t i = 0; i < n; ++i)
        Put32(row, col + static_cast<int32_t>(i), v);
}

// Each 8-bit channel c of bits 0-23 becomes floor(c * a / 256); bits 24-31 become 0.
inline uint32_t Scale32(uint32_t p, uint32_t a) {
    return ((((p >> 16) & 0xFF) * a >> 8) << 16) | ((((p >> 8) & 0xFF) * a >> 8) << 8) | ((p & 0xFF) * a >> 8);
}
// Adds the three 8-bit channels, each capped at 255.
inline uint32_t AddSaturated32(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= (sum > 255 ? 255 : sum) << shift;
    }
    return out;
}

// Three-quarter darkening: each channel's top five bits c become floor(c / 2) + floor(c / 4);
// the bits below them become 0.
inline uint16_t Dim16(uint16_t p, const PixelFormat16& f) {
    auto channel = [&](uint16_t mask, uint8_t shift) {
        const uint32_t c = (p & mask) >> shift;
        return static_cast<uint16_t>(((c >> 1) + (c >> 2)) << shift);
    };
    return static_cast<uint16_t>(channel(f.redMask, f.redShift) | channel(f.greenMask, f.greenShift) |
                                 channel(f.blueMask, f.blueShift));
}

// Type-9 shapes in one value that may change row by row; alpha entries are passed over.
struct Colored16N : ColoredTo16 {
    template <int kStep> void Alpha(uint8_t*, int32_t, uint32_t, const uint8_t*) {}
};

// Palette indices onto a 32-bit canvas through a table of 256 pixels.
struct IndexTo32 {
    const uint32_t* table = nullptr;
    uint32_t highlightPixel = 0;
    bool highlight = false;

    void NextRow() {}
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) { Fill32(row, col, n, table[data[0]]); }
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (highlight)
            Fill32(row, col, n, highlightPixel);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        for (uint32_t i = 0; i < n; ++i)
            Put32(row, col + kStep * static_cast<int32_t>(i), table[data[i]]);
    }
    template <int kStep> void Alpha(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        for (uint32_t i = 0; i < n; ++i, data += 2) {
            const int32_t at = col + kStep * static_cast<int32_t>(i);
            Put32(row, at, AddSaturated32(Scale32(Get32(row, at), data[1]), table[data[0]]));
        }
    }
};

// The shape in one 32-bit value that may change row by row; alpha entries add the value whole
// over the scaled background.
struct ColoredTo32 {
    uint32_t color = 0;
    uint32_t limit = 0;
    bool grows = false;
    bool thirds = false;
    int32_t rowsInThird = 0;
    uint32_t highlightPixel = 0;
    bool highlight = false;

    void NextRow() {
        if (thirds) {
            if (++rowsInThird < 3)
                return;
            rowsInThird = 0;
            if (--color < limit) {
                thirds = false;
                grows = true;
            }
        } else if (grows) {
            ++color;
        }
    }
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) { Fill32(row, col, n, color); }
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (highlight)
            Fill32(row, col, n, highlightPixel);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) {
        Fill32(row, kStep > 0 ? col : col - static_cast<int32_t>(n) + 1, n, color);
    }
    template <int kStep> void Alpha(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        for (uint32_t i = 0; i < n; ++i, data += 2) {
            const int32_t at = col + kStep * static_cast<int32_t>(i);
            Put32(row, at, AddSaturated32(Scale32(Get32(row, at), data[1]), color));
        }
    }
};

// Darkens the canvas under literal and alpha pixels; highlight runs leave it.
struct Shadow16 {
    const PixelFormat16* format = nullptr;

    void NextRow() {}
    void Dim(uint8_t* row, int32_t col, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t at = col + static_cast<int32_t>(i);
            Put16(row, at, Dim16(Get16(row, at), *format));
        }
    }
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) { Dim(row, col, n); }
    void Highlight(uint8_t*, int32_t, uint32_t) {}
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) {
        static_assert(kStep > 0, "shadows are not mirrored");
        Dim(row, col, n);
    }
    template <int kStep> void Alpha(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) {
        static_assert(kStep > 0, "shadows are not mirrored");
        Dim(row, col, n);
    }
};

// Only the highlight runs, in the draw pixel.
struct HighlightOnly16 {
    uint16_t pixel = 0;

    void NextRow() {}
    void Fill(uint8_t*, int32_t, uint32_t, const uint8_t*) {}
    void Highlight(uint8_t* row, int32_t col, uint32_t n) { Fill16(row, col, n, pixel); }
    template <int kStep> void Literal(uint8_t*, int32_t, uint32_t, const uint8_t*) {}
    template <int kStep> void Alpha(uint8_t*, int32_t, uint32_t, const uint8_t*) {}
};

} // namespace sprite_paint
