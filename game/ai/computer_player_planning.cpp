/*
 * Takes one civilization slot per call through diplomacy, empire, ship and production planning,
 * and tells the caller whether slots remain.
 */
#include "game/ai/computer_player_planning.h"

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

void PlanComputerPlayer(classGalaxy& galaxy, int32_t slot) {
    classCivilization* civilization = galaxy.QueryCivilizationSlot(slot);
    if (!civilization || civilization->QueryEliminated() || civilization->QueryIndex() == 0)
        return;
    civilization->PlanDiplomacy();
    // An empire that surrendered in its diplomacy has nothing left to plan.
    if (civilization->QueryEliminated())
        return;
    civilization->PlanEmpire();
    civilization->DirectShips();
    civilization->PlanProduction();
}

int PlanComputerPlayersStep(classGalaxy* galaxy, int32_t step) {
    // A null galaxy or a step out of range plans nothing and ends the run; an empty slot does not
    // end it.
    if (!galaxy || step < 0 || step >= kMaxCivilizations)
        return 0;
    PlanComputerPlayer(*galaxy, step);
    return step + 1 < kMaxCivilizations ? 1 : 0;
}
