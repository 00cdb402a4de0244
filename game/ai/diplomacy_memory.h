#pragma once
// What a computer player's diplomacy remembers from month to month and does not save: the years
// of its calls for help, and the last border incident with the human player.
#include <cstdint>

#include "game/empire/civilization.h"

struct DiplomacyMemory {
    // Per empire: the year this one last asked it for help (0: never).
    int32_t lastHelpRequestYear[kCivSlots] = {};
    // The year and the object (ship serial) of the last incident over a starbase of the player.
    int32_t lastIncidentYear = 0;
    int32_t lastIncidentObject = 0;
    // Sector key of the last warning about the player's fleets; -1 for none yet.
    int64_t lastIncidentSector = -1;
};
