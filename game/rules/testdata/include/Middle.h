/* Defines its ship first, then includes inner.h after it. */
SHIP Middle
    HitPoints 2
ENDSHIP
#include "data\include\inner.h"
