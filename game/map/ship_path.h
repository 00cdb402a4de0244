#pragma once
// One square of a ship's path: a move into the neighbouring square along a heading (0-7: S, SW,
// W, NW, N, NE, E, SE; y grows downwards) or a turn on the spot. Steps
// form a singly linked list headed in the ship; the step in flight, if any,
// is always the first.
#include <cstdint>

#include "engine/graphics/vector3.h"

struct ShipPathStep {
    static constexpr uint32_t kInFlight = 0x1;
    // Another fleet member acted in the ship's place on this step.
    static constexpr uint32_t kUsed = 0x2;
    static constexpr int32_t kMove = 0, kTurn = 1;

    uint32_t flags = 0;
    int32_t kind = kMove;
    float angle = 0.0f;
    int32_t heading = 0;
    // The pixel offset still to travel: the heading's unit step x 64 when new.
    Vector3 vector{0, 0, 0};
    ShipPathStep* next = nullptr;
};

namespace ship_path {

// Unit steps of the headings.
inline constexpr int32_t kHeadingDx[8] = {0, -1, -1, -1, 0, 1, 1, 1};
inline constexpr int32_t kHeadingDy[8] = {1, 1, 0, -1, -1, -1, 0, 1};

// The heading of a unit step (dx, dy each -1..1), -1 for (0, 0).
int32_t HeadingOf(int32_t dx, int32_t dy);
// A fresh step; null without memory.
ShipPathStep* AllocStep();
void FreeStep(ShipPathStep* step);
// Frees every step from `first` on.
void FreeSteps(ShipPathStep* first);

} // namespace ship_path
