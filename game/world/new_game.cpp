#include "game/world/new_game.h"

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/empire/yearly_status.h"
#include "game/world/galaxy_generator.h"

int StartNewGame(classGalaxy& galaxy, const NewGameSetup* setup, int) {
    DebugMessage("Creating Galaxy\n");
    // The yearly report remembers what it told this game; a new game starts with nothing told.
    ResetYearlyStatusMemory();
    if (GenerateGalaxy(galaxy, setup) != 0)
        return 1;
    galaxy.BuildNewImprovementList(classGalaxy::kNoTech);
    galaxy.SetOwnershipChanged(1);
    return 0;
}
