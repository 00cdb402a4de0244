// The one galaxy: made once while the game initialises, deleted at shutdown.
#include <memory>

#include "engine/core/debug_log.h"
#include "engine/core/element_pool.h"
#include "game/empire/galaxy.h"
#include "game/rules/type_database.h"

namespace {

classGalaxy* g_galaxy = nullptr;
// Made in GalaxyInitialize and released in GalaxyUninitialize; outside that span QueryPathStepPool
// gives null.
std::unique_ptr<ElementPool> g_pathSteps;

// Headings 0..7: S, SW, W, NW, N, NE, E, SE; the ninth entry is "no step".
Vector3 g_directions[9];

} // namespace

classGalaxy* QueryGalaxy() {
    return g_galaxy;
}

ElementPool* QueryPathStepPool() {
    return g_pathSteps.get();
}

// A heading outside 0..7 gets the ninth entry, the zero vector, so adding the result leaves a
// position where it was.
const Vector3& QueryDirectionVector(int32_t heading) {
    return heading >= 0 && heading < 8 ? g_directions[heading] : g_directions[8];
}

namespace {
void FillDirections() {
    // The row number is the heading, and y grows towards the south. Heading 3 is {-1, -1}, one
    // step west and one north. The diagonal steps are not scaled to length 1.
    const float steps[9][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 0}};
    for (int i = 0; i < 9; ++i)
        g_directions[i].Set(steps[i][0], steps[i][1], 0.0f);
}
} // namespace

int GalaxyInitialize() {
    // A second call returns at once and leaves the running galaxy as it is.
    if (g_galaxy)
        return 0;
    DebugMessage("Initializing Galaxy.");
    g_galaxy = new classGalaxy();
    g_galaxy->QueryTypes().LoadTypeDatabase();
    g_pathSteps = std::make_unique<ElementPool>(kPathStepSize);
    // A failed first block is just logged; the initialisation goes on and still returns 0.
    if (g_pathSteps->AddBlock() != ERRORSTATUS_OK)
        DebugMessage("Galaxy: the path-step pool could not take its first block");
    FillDirections();
    // Uses the model manager set by then; one set later does not change the counts by itself.
    g_galaxy->CountAnomalyPictures(classGalaxy::QueryModelManager());
    g_galaxy->LoadGovernorNames();
    g_galaxy->ResetImprovementLists();
    g_galaxy->SetTradeRouteAllowance(1);
    g_galaxy->SetCulturalVictoryMonths(0);
    g_galaxy->ResetLawsAndNotices();
    return 0;
}

void GalaxyUninitialize() {
    delete g_galaxy;
    // Cleared so that QueryGalaxy gives null from here on and a later GalaxyInitialize builds a
    // new galaxy.
    g_galaxy = nullptr;
    g_pathSteps.reset();
}
