#include "engine/sprites/sprite_fast_walk.h"

#include "engine/sprites/sprite_bytes.h"
#include "engine/sprites/sprite_format.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// GCC 12's own headers leave the unused upper lanes of some conversions undefined on purpose.
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace sprite_fast_walk {
namespace {

using sprite_format::QuerySpriteHeader;
using sprite_format::SpriteHeader;

#define ORVANE_FAST_WALK_TARGET [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi2")]]

bool HasInstructions() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
                            __builtin_cpu_supports("bmi2");
    return has;
}

// Literal and skip runs have at most 63 pixels: two 32-pixel masked moves cover any of them, and a
// skip is a literal of no pixels. Masked-off lanes are neither read nor written. The count is
// worked out in arithmetic (code < 0x40 literal, code >= 0xC0 skip) and hidden from the
// optimiser, which would otherwise turn it back into the branch this walk is here to avoid.
inline uint32_t LiteralPixels(uint32_t code) {
    uint32_t pixels = (code & 0x3Fu) & ((code >> 7) - 1u);
    asm("" : "+r"(pixels));
    return pixels;
}

// The 256-entry table split into its low and its high bytes, 64 entries to a register, so that
// 64 indices are looked up with four byte permutes and two blends.
struct SplitTable {
    __m512i low[4];
    __m512i high[4];
};

ORVANE_FAST_WALK_TARGET inline void Split(const uint16_t* table, SplitTable* split) {
    for (int k = 0; k < 4; ++k) {
        const __m512i a = _mm512_loadu_si512(table + 64 * k);
        const __m512i b = _mm512_loadu_si512(table + 64 * k + 32);
        split->low[k] =
            _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi16_epi8(a)), _mm512_cvtepi16_epi8(b), 1);
        split->high[k] = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi16_epi8(_mm512_srli_epi16(a, 8))),
                                            _mm512_cvtepi16_epi8(_mm512_srli_epi16(b, 8)), 1);
    }
}

ORVANE_FAST_WALK_TARGET void Walk8NTo16Vector(const uint8_t* sprite, uint32_t bookFlags, int32_t x, int32_t y,
                                              const PixelView& view, sprite_paint::IndexTo16& painter) {
    SplitTable t;
    Split(painter.table, &t);
    // Interleaving low and high bytes works within 128-bit lanes; these put the lanes back in order.
    const __m512i firstHalf = _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0);
    const __m512i secondHalf = _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4);
    const bool alphaRuns = (bookFlags & sprite_format::kBookAlphaRuns) != 0;
    const uint32_t tagBytes = (bookFlags & sprite_format::kBookByteTags) ? 1 : 2;
    const SpriteHeader header = QuerySpriteHeader(sprite);
    const uint8_t* rowStart = sprite + header.headerSize;
    for (int32_t r = 0; r < header.height; ++r) {
        uint8_t* const row = view.Row(y + r);
        const uint8_t* p = rowStart + 2;
        rowStart += sprite_bytes::ReadU16(rowStart);
        int32_t c = x;
        for (uint32_t count = *p++; count; --count) {
            const uint32_t code = *p;
            const uint32_t n = code & 0x3Fu;
            if (code - 0x40u < 0x80u) [[unlikely]] {
                if (code >= 0x80) {
                    p += 1 + n * tagBytes; // depth tags cover no columns
                } else if (code >= 0x60 && alphaRuns) {
                    const uint32_t alpha = code & 0x1Fu;
                    painter.Alpha<1>(row, c, alpha, p + 1);
                    p += 1 + 2 * alpha;
                    c += static_cast<int32_t>(alpha);
                } else {
                    painter.Highlight(row, c, n);
                    p += 1;
                    c += static_cast<int32_t>(n);
                }
                continue;
            }
            const uint32_t literal = LiteralPixels(code);
            const uint64_t mask = _bzhi_u64(~0ull, literal);
            const __m512i index = _mm512_maskz_loadu_epi8(mask, p + 1);
            const __mmask64 upper = _mm512_movepi8_mask(index);
            const __m512i low = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.low[0], index, t.low[1]),
                                                       _mm512_permutex2var_epi8(t.low[2], index, t.low[3]));
            const __m512i high = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.high[0], index, t.high[1]),
                                                        _mm512_permutex2var_epi8(t.high[2], index, t.high[3]));
            const __m512i a = _mm512_unpacklo_epi8(low, high);
            const __m512i b = _mm512_unpackhi_epi8(low, high);
            uint8_t* const dst = row + 2 * c;
            _mm512_mask_storeu_epi16(dst, static_cast<__mmask32>(mask), _mm512_permutex2var_epi64(a, firstHalf, b));
            _mm512_mask_storeu_epi16(dst + 64, static_cast<__mmask32>(mask >> 32),
                                     _mm512_permutex2var_epi64(a, secondHalf, b));
            p += 1 + literal;
            c += static_cast<int32_t>(n);
        }
        painter.NextRow();
    }
}

} // namespace

bool Walk8NTo16(const uint8_t* sprite, uint32_t bookFlags, int32_t x, int32_t y, const PixelView& view,
                sprite_paint::IndexTo16& painter) {
    if (!HasInstructions() || !painter.table)
        return false;
    Walk8NTo16Vector(sprite, bookFlags, x, y, view, painter);
    return true;
}

} // namespace sprite_fast_walk

#else

namespace sprite_fast_walk {
bool Walk8NTo16(const uint8_t*, uint32_t, int32_t, int32_t, const PixelView&, sprite_paint::IndexTo16&) {
    return false;
}
} // namespace sprite_fast_walk

#endif
