#pragma once
// Where the galaxy's scripted rules draw their random numbers: the game's generator unless a
// caller (a test) hands in a sequence of its own.
#include <cstdint>
#include <functional>

#include "engine/core/random.h"

// Gives 0..kRandomMax on each call.
using RandomDraw = std::function<int32_t()>;

inline RandomDraw GameRandom() {
    return [] { return Random(); };
}
