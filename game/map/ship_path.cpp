#include "game/map/ship_path.h"

#include <new>

namespace ship_path {

int32_t HeadingOf(int32_t dx, int32_t dy) {
    for (int32_t heading = 0; heading < 8; ++heading)
        if (kHeadingDx[heading] == dx && kHeadingDy[heading] == dy)
            return heading;
    return -1;
}

// Steps live on the heap: a ship may outlive a galaxy's pool (tests, a map cleared after the
// galaxy), and a step must go back where it came from.
ShipPathStep* AllocStep() {
    return new (std::nothrow) ShipPathStep;
}

void FreeStep(ShipPathStep* step) {
    delete step;
}

void FreeSteps(ShipPathStep* first) {
    while (first) {
        ShipPathStep* next = first->next;
        FreeStep(first);
        first = next;
    }
}

} // namespace ship_path
