/*
 * Rewrites the 16-bit canvas pixels under the literal runs of a type-10 sprite, taking each pixel
 * as two separate bytes. BlitDoubleByte walks the rows and runs and keeps the column, PaintLiteral
 * cuts a run to the box, and Apply works out one new pixel from the old one and the sprite's
 * index. Pixels changed before a draw stops early stay changed.
 */
#include "engine/sprites/sprite_blit_double_byte.h"

#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_runs.h"

namespace sprite_blit {

namespace {

using namespace sprite_format;

// Multiplying a byte by 257 puts it in both halves, so index 0x12 gives 0x1212. Only kByteCopy
// reads lowIntoHigh.
uint16_t Apply(DoubleByteOp op, uint16_t p, uint8_t index, bool lowIntoHigh) {
    switch (op) {
    case DoubleByteOp::kIndexPair:
        return static_cast<uint16_t>(index * 257u);
    case DoubleByteOp::kByteCopy:
        return lowIntoHigh ? static_cast<uint16_t>((p & 0xFFu) * 257u) : static_cast<uint16_t>((p & 0xFF00u) | p >> 8);
    case DoubleByteOp::kIndexMax:
        return static_cast<uint16_t>((p & 0xFF00u) | std::max<uint32_t>(p & 0xFFu, index));
    case DoubleByteOp::kHalveLevel:
        // The mask 0x7000 drops old bit 12, which the shift moves to bit 11: 0xF123 becomes
        // 0x7123.
        return static_cast<uint16_t>((p & 0x0FFFu) | ((p >> 1) & 0x7000u));
    case DoubleByteOp::kCopyLowByte:
        return static_cast<uint16_t>((p & 0xFFu) * 257u);
    }
    return p;
}

// The visible part of a literal run of n indices whose first pixel lands on column c.
void PaintLiteral(DoubleByteOp op, uint8_t* row, int32_t c, uint32_t n, const uint8_t* data, const ClipBox& box) {
    const int32_t count = static_cast<int32_t>(n);
    const int32_t from = std::max(0, box.left - c);
    const int32_t to = std::min(count, box.right - c);
    // k counts from the run's own start even when its left part is cut, so data[k] stays matched
    // to its column and a clipped first pixel does not hand its odd-run rule to the next one.
    for (int32_t k = from; k < to; ++k) {
        uint8_t* at = row + 2 * static_cast<ptrdiff_t>(c + k);
        uint16_t p;
        std::memcpy(&p, at, 2);
        p = Apply(op, p, data[k], k == 0 && (count & 1));
        std::memcpy(at, &p, 2);
    }
}

} // namespace

Result BlitDoubleByte(const uint8_t* sprite, const BookView& book, DoubleByteOp op, int32_t x, int32_t y,
                      const ClipBox& box, const PixelView& view) {
    const SpriteHeader header = QuerySpriteHeader(sprite);
    if (header.type != kType8N || view.depth != 16)
        return kNotDrawn;
    if (op == DoubleByteOp::kIndexPair && !book.palette16 && !book.paletteSet16)
        return kDrawn; // the pairs stand for palette colours: no palette, nothing to draw
    if (box.IsEmpty())
        return kDrawn;
    // Every row is read, visible or not, so a clipped draw stops where the whole one would.
    const uint8_t* row = sprite + header.headerSize;
    for (int32_t r = 0; r < header.height && y + r < box.bottom; ++r) {
        const int32_t cy = y + r;
        uint8_t* dst = cy >= box.top ? view.Row(cy) : nullptr;
        // A row opens with its size in bytes, the two size bytes included, then the run count.
        const uint8_t* next = row + sprite_bytes::ReadU16(row);
        const uint8_t* p = row + 2;
        uint32_t count = *p++;
        int32_t c = x;
        while (count--) {
            const SpriteRun run = DecodeRun<Format10>(*p, p + 1, book.flags);
            p += 1 + run.bytes;
            switch (run.kind) {
            case RunKind::kTag:
                DebugError("Ran across z-buffer tag in double byte format.  Invalid.");
                return kDrawn;
            case RunKind::kHighlight:
            case RunKind::kAlpha:
                DebugError("Ran across highlight tag in double byte format.  Invalid.");
                return kDrawn;
            case RunKind::kLiteral:
                // dst is null above the box: those runs are decoded only to keep the stopping
                // rule.
                if (dst)
                    PaintLiteral(op, dst, c, run.pixels, run.data, box);
                break;
            default:
                break;
            }
            c += static_cast<int32_t>(run.pixels);
        }
        row = next;
    }
    return kDrawn;
}

} // namespace sprite_blit
