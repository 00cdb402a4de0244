#pragma once
// Where the computer players draw their random numbers: the game's generator unless a caller (a
// test) hands in a sequence of its own. Every decision takes its draws in a fixed order, so a
// scripted sequence replays one planning step exactly.
#include <cstdint>

#include "game/empire/random_draw.h"

// An empty source puts the game's generator back.
void SetAIDraw(RandomDraw draw);
// 0..kRandomMax.
int32_t DrawAI();
// DrawAI() % n. A modulus below 1 counts as 1 (the draw is still taken, the result is 0), so a
// weight or intelligence of 0 never divides by zero.
int32_t DrawAIBelow(int64_t n);
