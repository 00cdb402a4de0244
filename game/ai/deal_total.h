#pragma once
// The running totals of a deal's valuation. Penalties of millions are multiplied and raised to
// powers on their way, so the totals are 64-bit and saturate at a ceiling instead of wrapping: a
// deal made dear stays dear. Floating-point intermediate values are truncated toward zero into
// the range 0..ceiling (a value that is not a number counts as the ceiling).
#include <cmath>
#include <cstdint>

inline constexpr uint64_t kDealCeiling = uint64_t(1) << 60;

inline uint64_t DealTruncate(double value) {
    if (std::isnan(value) || value >= double(kDealCeiling))
        return kDealCeiling;
    if (value <= 0.0)
        return 0;
    return uint64_t(value);
}

inline uint64_t DealAdd(uint64_t a, uint64_t b) {
    return a >= kDealCeiling || b >= kDealCeiling - a ? kDealCeiling : a + b;
}

inline uint64_t DealMultiply(uint64_t a, uint64_t b) {
    if (a == 0 || b == 0)
        return 0;
    return a >= kDealCeiling / b ? kDealCeiling : a * b;
}

// A signed figure (a strength, an amount) taken into a total: below 0 counts as 0.
inline uint64_t DealValue(int64_t value) {
    return value <= 0 ? 0 : DealTruncate(double(value));
}
