#pragma once
// What a computer player's diplomacy remembers from month to month: the years of its calls for
// help, and the last border incident with the human player. The civilization holds it so that a
// save keeps it with the other running values (civilization_running_state.cpp).
#include <cstdint>

struct DiplomacyMemory {
    // The civilization slots it remembers a call for help of.
    static constexpr int32_t kSlots = 36;
    // Per empire: the year this one last asked it for help (0: never).
    int32_t lastHelpRequestYear[kSlots] = {};
    // The year and the object (ship serial) of the last incident over a starbase of the player.
    int32_t lastIncidentYear = 0;
    int32_t lastIncidentObject = 0;
    // Sector key of the last warning about the player's fleets; -1 for none yet.
    int64_t lastIncidentSector = -1;
};
