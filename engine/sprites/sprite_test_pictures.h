#pragma once
// Test fixtures of the sprite tests: seeded random pictures, canvases held in vectors, and the
// picture drawn cell by cell onto such a canvas, which the run walkers must reproduce exactly.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_builder.h"

namespace sprite_test {

using sprite_builder::Cell;
using sprite_builder::Picture;

// A picture with runs of every kind; values stay below `valueLimit`.
inline Picture RandomPicture(uint32_t seed, uint16_t width, uint16_t height, bool alpha, uint32_t valueLimit) {
    SeedRandom(seed);
    Picture picture(width, height);
    picture.hotX = static_cast<int16_t>(Random() % (width + 1));
    picture.hotY = static_cast<int16_t>(Random() % (height + 1));
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            const int run = 1 + Random() % 12;
            const int kind = Random() % (alpha ? 5 : 4);
            const uint16_t value = static_cast<uint16_t>((Random() * 2 + Random()) % valueLimit);
            for (int i = 0; i < run && x < width; ++i, ++x) {
                sprite_builder::Pixel& p = picture.At(x, y);
                switch (kind) {
                case 0:
                    p.cell = Cell::kClear;
                    break;
                case 1: // a one-colour stretch
                    p.cell = Cell::kOpaque;
                    p.value = value;
                    break;
                case 2:
                    p.cell = Cell::kOpaque;
                    p.value = static_cast<uint16_t>((Random() * 2 + Random()) % valueLimit);
                    break;
                case 3:
                    p.cell = Cell::kHighlight;
                    break;
                default:
                    p.cell = Cell::kAlpha;
                    p.value = static_cast<uint16_t>(Random() % valueLimit);
                    p.factor = static_cast<uint8_t>(Random() % 256);
                    break;
                }
            }
        }
    }
    return picture;
}

struct TestCanvas {
    std::vector<uint8_t> bytes;
    PixelView view;

    TestCanvas(int32_t width, int32_t height, int32_t depth, uint32_t fill) {
        const int32_t pitch = width * depth / 8 + 6; // rows padded, as canvases may be
        bytes.assign(static_cast<size_t>(pitch) * height, 0);
        view = {bytes.data(), pitch, width, height, depth};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                Put(x, y, fill);
    }
    uint32_t Get(int32_t x, int32_t y) const {
        const uint8_t* p = view.Row(y) + x * view.depth / 8;
        if (view.depth == 8)
            return *p;
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    void Put(int32_t x, int32_t y, uint32_t v) {
        uint8_t* p = view.Row(y) + x * view.depth / 8;
        if (view.depth == 8) {
            *p = static_cast<uint8_t>(v);
        } else {
            const auto w = static_cast<uint16_t>(v);
            std::memcpy(p, &w, 2);
        }
    }
    bool operator==(const TestCanvas& other) const { return bytes == other.bytes; }
};

// How the reference drawing treats each cell.
struct Rules {
    const uint16_t* table = nullptr; // palette-index pictures on 16-bit canvases
    bool highlight = false;
    uint32_t highlightValue = 0;
    bool alphaDrawn = false; // alpha cells blended (16-bit canvases of alpha books)
    bool mirrored = false;
    const PixelFormat16* format = &PixelFormat16::Rgb565();
};

// Draws the picture with its top-left corner at (x, y) (mirrored: column k at x + width - k),
// only inside the box.
inline void DrawReference(const Picture& picture, int32_t x, int32_t y, const ClipBox& box, const Rules& rules,
                          TestCanvas& canvas) {
    for (int r = 0; r < picture.height; ++r) {
        for (int k = 0; k < picture.width; ++k) {
            const int32_t cx = rules.mirrored ? x + picture.width - k : x + k;
            const int32_t cy = y + r;
            if (cx < box.left || cx >= box.right || cy < box.top || cy >= box.bottom)
                continue;
            const sprite_builder::Pixel& p = picture.At(k, r);
            const uint32_t mapped = rules.table ? rules.table[p.value] : p.value;
            switch (p.cell) {
            case Cell::kClear:
                break;
            case Cell::kOpaque:
                canvas.Put(cx, cy, mapped);
                break;
            case Cell::kHighlight:
                if (rules.highlight)
                    canvas.Put(cx, cy, rules.highlightValue);
                break;
            case Cell::kAlpha:
                if (rules.alphaDrawn) {
                    const auto bg = static_cast<uint16_t>(canvas.Get(cx, cy));
                    canvas.Put(
                        cx, cy,
                        rules.format->AddSaturated(rules.format->Scale(bg, p.factor), static_cast<uint16_t>(mapped)));
                }
                break;
            }
        }
    }
}

} // namespace sprite_test
