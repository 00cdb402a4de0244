#pragma once
// What each sprite pixel becomes on the canvas, one painter per pixel rule (see sprite_walker.h
// for the interface). Palette-index sprites go to 8-bit canvases as they are and to 16-bit
// canvases through a table of 256 display pixels; 16-bit sprites are copied; the one-colour
// painters paint the shape; the depth painter tests each pixel against a depth canvas.
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/sprites/index_convert.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_bytes.h"

namespace sprite_paint {

inline uint16_t Get16(const uint8_t* row, int32_t col) {
    uint16_t v;
    std::memcpy(&v, row + 2 * col, 2);
    return v;
}
inline void Put16(uint8_t* row, int32_t col, uint16_t v) {
    std::memcpy(row + 2 * col, &v, 2);
}
// Copies `bytes` bytes, kLow <= bytes <= 2 * kLow (kLow a power of two up to 64), with a few
// fixed-size moves that may overlap, instead of a call or a string move whose start-up costs
// more than a run. Inlined into each painter: a call per run costs as much as a short run's copy.
template <uint32_t kLow>
[[gnu::always_inline]] inline void CopyBetween(uint8_t* dst, const uint8_t* src, uint32_t bytes) {
    const auto move = [&](uint32_t at, auto block) {
        std::memcpy(&block, src + at, sizeof(block));
        std::memcpy(dst + at, &block, sizeof(block));
    };
    struct Block16 {
        uint64_t low, high;
    };
    if constexpr (kLow == 1) {
        dst[0] = src[0];
    } else if constexpr (kLow == 2) {
        move(0, uint16_t{});
        move(bytes - 2, uint16_t{});
    } else if constexpr (kLow == 4) {
        move(0, uint32_t{});
        move(bytes - 4, uint32_t{});
    } else if constexpr (kLow == 8) {
        move(0, uint64_t{});
        move(bytes - 8, uint64_t{});
    } else if constexpr (kLow == 16) {
        move(0, Block16{});
        move(bytes - 16, Block16{});
    } else if constexpr (kLow == 32) {
        for (uint32_t at : {0u, 16u, bytes - 32, bytes - 16})
            move(at, Block16{});
    } else {
        static_assert(kLow == 64);
        for (uint32_t at : {0u, 16u, 32u, 48u, bytes - 64, bytes - 48, bytes - 32, bytes - 16})
            move(at, Block16{});
    }
}

// Copies a run's bytes (at most 128 of them, a run's limit, in the fast forms).
[[gnu::always_inline]] inline void CopyRun(uint8_t* dst, const uint8_t* src, uint32_t bytes) {
    if (bytes > 128)
        std::memcpy(dst, src, bytes);
    else if (bytes >= 64)
        CopyBetween<64>(dst, src, bytes);
    else if (bytes >= 32)
        CopyBetween<32>(dst, src, bytes);
    else if (bytes >= 16)
        CopyBetween<16>(dst, src, bytes);
    else if (bytes >= 8)
        CopyBetween<8>(dst, src, bytes);
    else if (bytes >= 4)
        CopyBetween<4>(dst, src, bytes);
    else if (bytes >= 2)
        CopyBetween<2>(dst, src, bytes);
    else if (bytes)
        CopyBetween<1>(dst, src, bytes);
}

inline void Fill16(uint8_t* row, int32_t col, uint32_t n, uint16_t v) {
    uint8_t* p = row + 2 * col;
    if (n >= 4) {
        // Four pixels per store, the last store overlapping the one before it.
        const uint64_t four = uint64_t(v) * 0x0001000100010001ull;
        uint32_t i = 0;
        for (; i + 4 <= n; i += 4)
            std::memcpy(p + 2 * i, &four, 8);
        if (i < n)
            std::memcpy(p + 2 * (n - 4), &four, 8);
        return;
    }
    for (uint32_t i = 0; i < n; ++i, p += 2)
        std::memcpy(p, &v, 2);
}

// A per-row value: constant, growing by one per row, or falling by one every third row until it
// drops below a limit and growing by one per row from then on.
struct RowRamp {
    uint16_t value = 0;
    uint16_t limit = 0;
    bool grows = false;
    bool thirds = false;
    bool signedLimit = false;
    int32_t rowsInThird = 0;

    void Next() {
        if (thirds) {
            if (++rowsInThird < 3)
                return;
            rowsInThird = 0;
            --value;
            const bool below = signedLimit ? static_cast<int16_t>(value) < static_cast<int16_t>(limit) : value < limit;
            if (below) {
                thirds = false;
                grows = true;
            }
        } else if (grows) {
            ++value;
        }
    }
};

// Palette indices onto an 8-bit canvas; alpha runs are passed over.
struct IndexTo8 {
    uint8_t highlightIndex = 0;
    bool highlight = false;

    void NextRow() {}
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) { std::memset(row + col, data[0], n); }
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (highlight)
            std::memset(row + col, highlightIndex, n);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        if constexpr (kStep > 0) {
            std::memcpy(row + col, data, n);
        } else {
            for (uint32_t i = 0; i < n; ++i)
                row[col - static_cast<int32_t>(i)] = data[i];
        }
    }
    template <int kStep> void Alpha(uint8_t*, int32_t, uint32_t, const uint8_t*) {}
};

// Palette indices onto a 16-bit canvas through a table of display pixels; an alpha entry (index,
// factor) darkens the background by the factor and adds the colour, channel by channel capped.
struct IndexTo16 {
    const uint16_t* table = nullptr;
    const PixelFormat16* format = nullptr;
    uint16_t highlightPixel = 0;
    bool highlight = false;
    const uint32_t* pairs = nullptr; // two pixels for two indices, when the caller has them

    void NextRow() {}
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) { Fill16(row, col, n, table[data[0]]); }
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (highlight)
            Fill16(row, col, n, highlightPixel);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        // Locals: the canvas's byte stores could alias the painter's members.
        const uint16_t* const t = table;
        const uint32_t* const pr = pairs;
        uint32_t i = 0;
        if constexpr (kStep > 0 && std::endian::native == std::endian::little) {
            uint8_t* p = row + 2 * col;
            if (n >= 48 && index_convert::Convert16(p, data, n, t))
                return;
            if (pr) {
                // A load of two indices, a load of their two pixels and a store, with no shifts:
                // splitting a wider load of indices costs more than the loads it saves.
                for (; i + 2 <= n; i += 2, p += 4) {
                    uint16_t w;
                    std::memcpy(&w, data + i, 2);
                    std::memcpy(p, &pr[w], 4);
                }
            }
            // Four looked-up pixels per store.
            for (; i + 4 <= n; i += 4, p += 8) {
                const uint64_t v = uint64_t(t[data[i]]) | uint64_t(t[data[i + 1]]) << 16 |
                                   uint64_t(t[data[i + 2]]) << 32 | uint64_t(t[data[i + 3]]) << 48;
                std::memcpy(p, &v, 8);
            }
        }
        for (; i < n; ++i)
            Put16(row, col + kStep * static_cast<int32_t>(i), t[data[i]]);
    }
    template <int kStep> void Alpha(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        for (uint32_t i = 0; i < n; ++i, data += 2) {
            const int32_t at = col + kStep * static_cast<int32_t>(i);
            Put16(row, at, format->AddSaturated(format->Scale(Get16(row, at), data[1]), table[data[0]]));
        }
    }
};

// 16-bit sprite pixels, already in the display layout, copied; an alpha entry (pixel, factor)
// darkens the background by the factor and adds the pixel, channel by channel capped.
struct Direct16 {
    uint16_t highlightPixel = 0;
    bool highlight = false;
    const PixelFormat16* format = nullptr;

    void NextRow() {}
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        Fill16(row, col, n, sprite_bytes::ReadU16(data));
    }
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (highlight)
            Fill16(row, col, n, highlightPixel);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        if constexpr (kStep > 0 && std::endian::native == std::endian::little) {
            CopyRun(row + 2 * col, data, 2 * n);
        } else {
            for (uint32_t i = 0; i < n; ++i)
                Put16(row, col + kStep * static_cast<int32_t>(i), sprite_bytes::ReadU16(data + 2 * i));
        }
    }
    template <int kStep> void Alpha(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        for (uint32_t i = 0; i < n; ++i, data += 3) {
            const int32_t at = col + kStep * static_cast<int32_t>(i);
            Put16(row, at, format->AddSaturated(format->Scale(Get16(row, at), data[2]), sprite_bytes::ReadU16(data)));
        }
    }
};

// The shape in one palette index on an 8-bit canvas.
struct ColoredTo8 {
    uint8_t color = 0;
    uint8_t highlightIndex = 0;
    bool highlight = false;

    void NextRow() {}
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) { std::memset(row + col, color, n); }
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (highlight)
            std::memset(row + col, highlightIndex, n);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) {
        std::memset(row + (kStep > 0 ? col : col - static_cast<int32_t>(n) + 1), color, n);
    }
    template <int kStep> void Alpha(uint8_t*, int32_t, uint32_t, const uint8_t*) {}
};

// The shape in one 16-bit value that may change row by row; alpha entries (8N sprites) blend the
// value over the background by their factor.
struct ColoredTo16 {
    RowRamp color;
    const PixelFormat16* format = nullptr;
    uint16_t highlightPixel = 0;
    bool highlight = false;
    bool blendAlpha = false;
    uint32_t alphaStride = 2;

    void NextRow() { color.Next(); }
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) { Fill16(row, col, n, color.value); }
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (highlight)
            Fill16(row, col, n, highlightPixel);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) {
        Fill16(row, kStep > 0 ? col : col - static_cast<int32_t>(n) + 1, n, color.value);
    }
    template <int kStep> void Alpha(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        if (!blendAlpha)
            return;
        for (uint32_t i = 0; i < n; ++i, data += alphaStride) {
            const int32_t at = col + kStep * static_cast<int32_t>(i);
            const uint32_t a = data[alphaStride - 1];
            Put16(row, at, format->AddSaturated(format->Scale(Get16(row, at), a), format->Scale(color.value, 255 - a)));
        }
    }
};

// 16-bit sprite pixels written only where the row's depth is not below the depth canvas's value
// (unsigned); highlight runs are not tested.
struct DepthRamp16 {
    RowRamp depth;
    const PixelView* depthView = nullptr;
    int32_t y = 0; // canvas row of the current sprite row
    uint16_t highlightPixel = 0;
    bool highlight = false;

    void NextRow() {
        depth.Next();
        ++y;
    }
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        const uint16_t v = sprite_bytes::ReadU16(data);
        const uint8_t* d = depthView->Row(y);
        for (uint32_t i = 0; i < n; ++i)
            if (depth.value >= Get16(d, col + static_cast<int32_t>(i)))
                Put16(row, col + static_cast<int32_t>(i), v);
    }
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (highlight)
            Fill16(row, col, n, highlightPixel);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data) {
        const uint8_t* d = depthView->Row(y);
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t at = col + kStep * static_cast<int32_t>(i);
            if (depth.value >= Get16(d, at))
                Put16(row, at, sprite_bytes::ReadU16(data + 2 * i));
        }
    }
    template <int kStep> void Alpha(uint8_t*, int32_t, uint32_t, const uint8_t*) {}
};

// The shape filled with a tiled rectangle of a pattern canvas: sprite pixel (column c, row r)
// takes pattern pixel (left + (colPhase + c - x) mod width, top + (rowPhase + r) mod height).
// 8-bit patterns go to 8-bit canvases as they are and to 16-bit ones through a palette table;
// 16-bit patterns are copied. One-colour runs are filled like literals.
struct PatternFill {
    const PixelView* pattern = nullptr;
    int32_t left = 0, top = 0, width = 1, height = 1;
    int32_t colPhase = 0; // pattern column of the sprite's first column, within the rectangle
    int32_t row = 0;      // pattern row of the current sprite row, within the rectangle
    int32_t x = 0;        // canvas column of the sprite's first column
    int32_t depth = 8;    // of the target
    const uint16_t* table = nullptr;
    uint16_t highlightPixel = 0;
    uint8_t highlightIndex = 0;
    bool highlight = false;

    void NextRow() {
        if (++row >= height)
            row = 0;
    }
    void Paint(uint8_t* dst, int32_t col, uint32_t n) {
        const uint8_t* src = pattern->Row(top + row);
        int32_t p = (colPhase + (col - x)) % width;
        for (uint32_t i = 0; i < n; ++i, ++col) {
            if (pattern->depth == 8) {
                const uint8_t index = src[left + p];
                if (depth == 8)
                    dst[col] = index;
                else
                    Put16(dst, col, table[index]);
            } else {
                Put16(dst, col, Get16(src, left + p));
            }
            if (++p == width)
                p = 0;
        }
    }
    void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) { Paint(row, col, n); }
    void Highlight(uint8_t* row, int32_t col, uint32_t n) {
        if (!highlight)
            return;
        if (depth == 8)
            std::memset(row + col, highlightIndex, n);
        else
            Fill16(row, col, n, highlightPixel);
    }
    template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t*) {
        static_assert(kStep > 0, "patterns are not mirrored");
        Paint(row, col, n);
    }
    template <int kStep> void Alpha(uint8_t*, int32_t, uint32_t, const uint8_t*) {}
};

} // namespace sprite_paint
