/*
 * Each draw advances one atomic seed shared by all callers.
 */
#include "engine/core/random.h"

#include <atomic>

namespace {
std::atomic<uint32_t> g_seed{1};
}

void SeedRandom(uint32_t seed) {
    g_seed.store(seed);
}

uint32_t QueryRandomSeed() {
    return g_seed.load();
}

int32_t Random() {
    uint32_t seed = g_seed.load();
    uint32_t next;
    // A failed exchange reloads seed, so next is computed again from the current value.
    do {
        next = seed * 214013u + 2531011u;
    } while (!g_seed.compare_exchange_weak(seed, next));
    return static_cast<int32_t>((next >> 16) & 0x7FFF);
}
