#pragma once
// The monthly defection check of the AI thread: a star whose owner is out-influenced in its
// sector is warned first and may, in a later month, go over with its colonies to the
// civilization that dominates the sector.
#include "game/empire/random_draw.h"

class classGalaxy;

void CheckDefections(classGalaxy& galaxy, const RandomDraw& draw = GameRandom());
