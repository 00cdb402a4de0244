#pragma once
// The bodies of the galaxy's two worker threads. The planning thread's pass: the monthly galaxy
// update up to the month advance, the rest of the month once the calendar has moved, then each
// computer player's planning in slot order. The AI thread's pass: the influence of every sector, then the defections.
// Each step runs under the galaxy lock; the results always merge in the same order.
#include <cstdint>

class classGalaxy;

int GalaxyPlanningStep(classGalaxy* galaxy, int32_t step);
int GalaxyAIUpdateStep(classGalaxy* galaxy, int32_t step);
// Registers both with the galaxy, with `report` handing the messages to the user-interface
// thread (null: no month advance is asked for).
void RegisterGalaxyWorkerSteps(void (*report)(uint32_t message));
