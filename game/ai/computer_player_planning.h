#pragma once
// The computer players' monthly planning on the AI-planning thread: each living computer
// player, in slot order, takes its diplomacy, empire, ship and production steps. The human
// player's slot never plans. One worker step plans one slot, so the galaxy lock is given up
// between civilizations and the results always merge in slot order.
#include <cstdint>

class classGalaxy;

// The four planning steps of the civilization in `slot`, when it is a living computer player.
void PlanComputerPlayer(classGalaxy& galaxy, int32_t slot);
// Worker step n plans slot n; 1 while slots remain.
int PlanComputerPlayersStep(classGalaxy* galaxy, int32_t step);
