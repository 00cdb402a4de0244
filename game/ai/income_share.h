#pragma once
// Shares the computer players take of their income divide by income + 1. An income of -1 would
// make that 0, so the divisor is then 1.
#include <cstdint>

inline int64_t PerIncomePlusOne(int64_t amount, int64_t income) {
    const int64_t divisor = income + 1;
    return amount / (divisor != 0 ? divisor : 1);
}
