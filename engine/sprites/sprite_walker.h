#pragma once
// The one row walker behind every blitter. It reads a checked sprite row by row, keeps the
// destination column, cuts each run to the clip box and hands the visible part to a painter,
// which knows what a pixel becomes on its canvas. kClipped = false drops every cut, for sprites
// known to lie inside the box. Mirrored walks put sprite column k on canvas column x + width - k
// and run leftwards; their literal pixels are handed over with a step of -1.
//
// A painter provides:
//   void NextRow();                                            after every sprite row
//   void Fill(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data);
//   void Highlight(uint8_t* row, int32_t col, uint32_t n);
//   template <int kStep> void Literal(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data);
//   template <int kStep> void Alpha(uint8_t* row, int32_t col, uint32_t n, const uint8_t* data);
// Fill and Highlight cover columns [col, col + n); Literal and Alpha put pixel i at col + i * kStep.
#include <algorithm>
#include <cstdint>

#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_runs.h"

template <class Format, bool kClipped, bool kMirrored, class Painter>
void WalkSprite(const uint8_t* sprite, uint32_t bookFlags, int32_t x, int32_t y, const ClipBox& box,
                const PixelView& view, Painter& painter) {
    const sprite_format::SpriteHeader header = sprite_format::QuerySpriteHeader(sprite);
    const uint8_t* row = sprite + header.headerSize;
    const int32_t left = box.left;
    const int32_t right = box.right;
    for (int32_t r = 0; r < header.height; ++r) {
        const int32_t cy = y + r;
        if constexpr (kClipped) {
            if (cy >= box.bottom)
                break;
            if (cy < box.top) {
                row = SkipRow<Format>(row, bookFlags);
                painter.NextRow();
                continue;
            }
        }
        uint8_t* dst = view.Row(cy);
        int32_t c = kMirrored ? x + header.width : x;
        row = ForEachRun<Format>(row, bookFlags, [&](const SpriteRun& run) {
            const int32_t n = static_cast<int32_t>(run.pixels);
            if (run.kind == RunKind::kSkip || run.kind == RunKind::kTag || n == 0) {
                c += kMirrored ? -n : n;
                return;
            }
            // The columns the run covers, [first, last], before the cut.
            const int32_t first = kMirrored ? c - n + 1 : c;
            const int32_t last = first + n - 1;
            int32_t a = first;
            int32_t b = last + 1;
            if constexpr (kClipped) {
                a = std::max(a, left);
                b = std::min(b, right);
            }
            c += kMirrored ? -n : n;
            if (a >= b)
                return;
            const auto count = static_cast<uint32_t>(b - a);
            switch (run.kind) {
            case RunKind::kFill:
                painter.Fill(dst, a, count, run.data);
                break;
            case RunKind::kHighlight:
                painter.Highlight(dst, a, count);
                break;
            case RunKind::kLiteral:
            case RunKind::kAlpha: {
                const uint32_t stride = run.kind == RunKind::kLiteral ? Format::kPixelBytes : Format::kAlphaBytes;
                // Index within the run of the first visible pixel, and where it lands.
                const int32_t skipped = kMirrored ? last - (b - 1) : a - first;
                const int32_t at = kMirrored ? b - 1 : a;
                const uint8_t* data = run.data + static_cast<uint32_t>(skipped) * stride;
                if (run.kind == RunKind::kLiteral)
                    painter.template Literal<kMirrored ? -1 : 1>(dst, at, count, data);
                else
                    painter.template Alpha<kMirrored ? -1 : 1>(dst, at, count, data);
                break;
            }
            default:
                break;
            }
        });
        painter.NextRow();
    }
}
