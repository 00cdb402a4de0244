/*
 * Widens palette indices to 16-bit pixels by looking them up in a table kept in eight vector
 * registers. Convert16 checks the processor before it enters the vector routine; builds for other
 * targets get a stub that reports 0, which leaves the conversion to the caller.
 */
#include "engine/sprites/index_convert.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace index_convert {
namespace {

[[gnu::target("avx512f,avx512bw,avx512vl")]] void Convert16Avx512(uint8_t* dst, const uint8_t* src, uint32_t n,
                                                                  const uint16_t* table) {
    // Eight registers of 32 entries hold the whole table, so all 512 bytes of it must be readable.
    __m512i t[8];
    for (int k = 0; k < 8; ++k)
        t[k] = _mm512_loadu_si512(table + 32 * k);
    const __m512i bit6 = _mm512_set1_epi16(64);
    const __m512i bit7 = _mm512_set1_epi16(128);
    for (uint32_t i = 0; i < n; i += 32) {
        // The last round loads and stores only the indices that are left, through masks.
        const uint32_t left = n - i;
        // With 5 indices left the mask is 0x1F. Full rounds are handled apart because shifting a
        // 32-bit value by 32 is undefined.
        const __mmask32 mask = left >= 32 ? ~__mmask32(0) : (__mmask32(1) << left) - 1;
        const __m512i idx = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(mask, src + i));
        // Each two-register permute looks up 64 entries by the low six bits; bits 6 and 7 pick one.
        const __m512i q0 = _mm512_permutex2var_epi16(t[0], idx, t[1]);
        const __m512i q1 = _mm512_permutex2var_epi16(t[2], idx, t[3]);
        const __m512i q2 = _mm512_permutex2var_epi16(t[4], idx, t[5]);
        const __m512i q3 = _mm512_permutex2var_epi16(t[6], idx, t[7]);
        const __mmask32 b6 = _mm512_test_epi16_mask(idx, bit6);
        const __mmask32 b7 = _mm512_test_epi16_mask(idx, bit7);
        // Index 200 is 128 + 64 + 8: both bits are set, so q3 is taken, and its slot 8 is t[6][8],
        // entry 200.
        const __m512i pixels =
            _mm512_mask_blend_epi16(b7, _mm512_mask_blend_epi16(b6, q0, q1), _mm512_mask_blend_epi16(b6, q2, q3));
        _mm512_mask_storeu_epi16(dst + 2 * i, mask, pixels);
    }
}

bool HasAvx512() {
    static const bool has =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return has;
}

} // namespace

int Convert16(uint8_t* dst, const uint8_t* src, uint32_t n, const uint16_t* table) {
    if (!HasAvx512())
        return 0;
    Convert16Avx512(dst, src, n, table);
    return 1;
}

} // namespace index_convert

#else

namespace index_convert {
int Convert16(uint8_t*, const uint8_t*, uint32_t, const uint16_t*) {
    return 0;
}
} // namespace index_convert

#endif
