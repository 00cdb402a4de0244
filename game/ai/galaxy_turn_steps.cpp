/*
 * Cuts two long passes over the galaxy into numbered steps. The caller counts `step` up from 0 and
 * stops at the first call that returns 0. No progress is kept here besides that number, so a
 * skipped or repeated number skips or repeats its work.
 */
#include "game/ai/galaxy_turn_steps.h"

#include "engine/core/debug_log.h"
#include "game/ai/computer_player_planning.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_queries.h"
#include "game/world/galaxy_defections.h"

namespace {

enum PlanningStep : int32_t {
    kStepBeforeAdvance = 0,
    kStepAfterAdvance = 1,
    kFirstPlanningStep = 2,
};

} // namespace

int GalaxyPlanningStep(classGalaxy* galaxy, int32_t step) {
    if (!galaxy)
        return 0;
    if (step == kStepBeforeAdvance) {
        galaxy->UpdateGalaxyBeforeAdvance();
        galaxy->RequestMonthAdvance();
        return 1;
    }
    if (step == kStepAfterAdvance) {
        galaxy->UpdateGalaxyAfterAdvance();
        return 1;
    }
    // The planning counts its own steps from 0, so step 2 here is its step 0. Its 0 ends the whole
    // pass.
    const int more = PlanComputerPlayersStep(galaxy, step - kFirstPlanningStep);
    if (!more)
        DebugTrace("AIPlanning: Complete.\n");
    return more;
}

int GalaxyAIUpdateStep(classGalaxy* galaxy, int32_t step) {
    if (!galaxy)
        return 0;
    // One sector column a step, after the range grids when stars, colonies or starbases changed
    // hands since the last pass.
    if (step == 0) {
        DebugTrace("AI: Begin. \n");
        if (galaxy->QueryOwnershipChanged())
            RecalcRangeGrids(*galaxy);
        galaxy->SetOwnershipChanged(0);
    }
    // With 4 sectors per side, steps 0 to 3 take columns 0 to 3, step 4 runs the defections and
    // step 5 returns 0.
    if (step < galaxy->QuerySectorsPerSide()) {
        for (int32_t y = 0; y < galaxy->QuerySectorsPerSide(); ++y)
            galaxy->CalcSectorInfluence(step, y);
        return 1;
    }
    // The defections read the influence of every sector, so they come last.
    if (step == galaxy->QuerySectorsPerSide()) {
        CheckDefections(*galaxy);
        return 1;
    }
    DebugTrace("AI: Complete. \n");
    return 0;
}

void RegisterGalaxyWorkerSteps(void (*report)(uint32_t message)) {
    // Starts from the steps already registered, so fields other than these three keep their
    // values.
    GalaxyWorkerSteps steps = classGalaxy::QueryWorkerSteps();
    steps.planning = &GalaxyPlanningStep;
    steps.aiUpdate = &GalaxyAIUpdateStep;
    steps.report = report;
    classGalaxy::SetWorkerSteps(steps);
}
