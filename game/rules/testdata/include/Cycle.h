/* Includes its own file name between two ships, forming a cycle. */
SHIP Looping
    HitPoints 5
ENDSHIP
#include "Data\Include\Cycle.h"
SHIP AfterLoop
    HitPoints 6
ENDSHIP
