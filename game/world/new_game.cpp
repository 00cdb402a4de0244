#include "game/world/new_game.h"

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/world/galaxy_generator.h"

int StartNewGame(classGalaxy& galaxy, const NewGameSetup* setup, int) {
    DebugMessage("Creating Galaxy\n");
    if (GenerateGalaxy(galaxy, setup) != 0)
        return 1;
    galaxy.BuildNewImprovementList(classGalaxy::kNoTech);
    galaxy.SetOwnershipChanged(1);
    return 0;
}
