#pragma once
// The game's random numbers: 0..32767 from the classic 15-bit linear congruential sequence, with
// one seed for the whole program. Rules depend on the range and on the order of the draws, so
// this never uses the platform's rand().
#include <cstdint>

void SeedRandom(uint32_t seed);
// The sequence's state: seeding with it goes on with the draws that would have come next.
uint32_t QueryRandomSeed();
int32_t Random();
// Largest value Random() returns.
inline constexpr int32_t kRandomMax = 32767;
