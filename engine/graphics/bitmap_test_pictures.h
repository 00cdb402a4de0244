#pragma once
// PCX and TGA pictures made by the tests: headers field by field, rows coded as the formats
// code them, so every decoder path can be reached with a handful of bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/graphics/canvas.h"

namespace bitmap_test {

// Every pixel of the canvas set to `value` (its low bytes), at any depth.
inline void Fill(Canvas& canvas, uint32_t value) {
    const int bytes = canvas.QueryDepth() / 8;
    for (int y = 0; y < canvas.QueryHeight(); ++y)
        for (int x = 0; x < canvas.QueryWidth(); ++x)
            std::memcpy(canvas.QueryRowAddress(y) + x * bytes, &value, bytes);
}

inline void Put16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// An 8-bit (or 1-bit) PCX picture: `rows` are the decoded bytes of each row, run-coded here
// (runs of three or more, and values of 0xC0 and up, as run packets).
inline std::vector<uint8_t> Pcx(uint16_t width, const std::vector<std::vector<uint8_t>>& rows, uint8_t bits = 8,
                                const std::vector<uint8_t>* palette = nullptr) {
    std::vector<uint8_t> out(128, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = bits;
    Put16(out, 4, 0);
    Put16(out, 6, 0);
    Put16(out, 8, static_cast<uint16_t>(width - 1));
    Put16(out, 10, static_cast<uint16_t>(rows.size() - 1));
    out[65] = 1;
    Put16(out, 66, static_cast<uint16_t>(rows.empty() ? 0 : rows[0].size()));
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size();) {
            size_t n = 1;
            while (i + n < row.size() && row[i + n] == row[i] && n < 63)
                ++n;
            if (n >= 3 || row[i] >= 0xC0) {
                out.push_back(static_cast<uint8_t>(0xC0 | n));
                out.push_back(row[i]);
                i += n;
            } else {
                out.push_back(row[i]);
                ++i;
            }
        }
    }
    if (palette) {
        out.push_back(12);
        out.insert(out.end(), palette->begin(), palette->end());
    }
    return out;
}

// A 768-byte palette whose entry i is (i, 255 - i, i / 2).
inline std::vector<uint8_t> RampPalette() {
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i) {
        palette.push_back(static_cast<uint8_t>(i));
        palette.push_back(static_cast<uint8_t>(255 - i));
        palette.push_back(static_cast<uint8_t>(i / 2));
    }
    return palette;
}

// A TGA header of `type` and `bits`, with an identification field of idLength bytes.
inline std::vector<uint8_t> TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t bits = 32,
                                      uint8_t idLength = 0, uint16_t mapLength = 0, uint8_t mapBits = 0) {
    // Sized once: growing the vector from 18 bytes trips a false array-bounds warning at -O3.
    std::vector<uint8_t> out(18 + idLength + mapLength * ((mapBits + 7) / 8), 0x5A);
    std::fill(out.begin(), out.begin() + 18, uint8_t{0});
    out[0] = idLength;
    out[2] = type;
    Put16(out, 5, mapLength);
    out[7] = mapBits;
    Put16(out, 12, width);
    Put16(out, 14, height);
    out[16] = bits;
    return out;
}

struct Bgra {
    uint8_t b, g, r, a;
};

// An uncompressed 32-bit picture; `stored` lists the pixels in file order (bottom row first).
inline std::vector<uint8_t> Tga(uint16_t width, uint16_t height, const std::vector<Bgra>& stored) {
    std::vector<uint8_t> out = TgaHeader(2, width, height);
    for (const Bgra& p : stored)
        out.insert(out.end(), {p.b, p.g, p.r, p.a});
    return out;
}

} // namespace bitmap_test
