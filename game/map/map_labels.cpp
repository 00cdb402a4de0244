// The labels the display list draws under ships and stars.
#include "game/map/starship.h"

void classStarship::DrawLabel(void*, Canvas*, int32_t, int32_t) {}
