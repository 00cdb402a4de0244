#pragma once
// The player's colony ships that reached their star while a window held the game up: each waits,
// inactive, for its turn to choose a planet. The interface thread lets the next one choose once
// nothing blocks any more, so none is left waiting for good. Kept by serial; the caller holds the
// galaxy lock.
#include <cstdint>

class classGalaxy;

void ParkColonyShip(int32_t serial);
// The ships that still wait (for tests and the log).
int32_t CountParkedColonyShips();
// Forgets every waiting ship (a new or loaded game).
void ClearParkedColonyShips();
// With nothing blocking the map: the oldest waiting ship that still exists arrives at its star
// again and asks for its planet; 1 when one did.
int ResumeParkedColonyShip(classGalaxy& galaxy);
