#pragma once
// The report a new or loaded game opens with: where the empire stands against its strongest
// enemy, its technology, the leading empire and its trade, in the yearly statistics window.
#include "game/empire/yearly_status.h"

class classGalaxy;

// The report for the player of the galaxy; an empty text when there is no player.
YearlyStatusReport ComposeOpeningStatus(classGalaxy& galaxy);
// Composes it and puts it up as the yearly report is; 1 when there was one to show.
int ShowOpeningStatus(classGalaxy& galaxy);
