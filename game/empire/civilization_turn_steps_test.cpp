/*
 * Checks the computer player's turn steps for choosing a shipyard colony, counting troop ships and
 * clearing orbits. The map is replaced by an object with fixed answers, so the tests see what the
 * steps ask of it.
 */
#include <gtest/gtest.h>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// Installs itself as the galaxy's shared map links for its lifetime and resets them to null
// afterwards, so only one should live at a time.
struct CountingLinks : GalaxyMapLinks {
    CountingLinks() { classGalaxy::SetMapLinks(this); }
    ~CountingLinks() override { classGalaxy::SetMapLinks(nullptr); }
    int32_t CountTroopShips(int32_t civilization) override { return civilization == 1 ? 4 : 0; }
    void DestroyOrbitingShips(classStar*, int32_t mission) override { cleared = mission; }
    int32_t cleared = -1;
};

// The planet is registered first, because the colony's SetPlanet looks it up in the galaxy and
// fails on an empty slot.
classColony* AddColony(classGalaxy& galaxy, int32_t slot, int32_t owner) {
    auto* planet = new classPlanet();
    planet->SetIndex(slot);
    galaxy.SetPlanet(slot, planet);
    auto* colony = new classColony();
    colony->SetIndex(slot);
    colony->SetOwner(owner);
    colony->SetPlanet(slot);
    galaxy.SetColony(slot, colony);
    return colony;
}

TEST(TurnSteps, ShipyardColonyIsTheOnlyOneOrNone) {
    TestGalaxy galaxy;
    classCivilization* c = galaxy->CreatePlainCivilization("Rival", 1, nullptr);
    c->ChooseShipyardColony();
    EXPECT_EQ(c->QueryAITargetColony(), nullptr);
    AddColony(*galaxy, 4, 0);
    classColony* own = AddColony(*galaxy, 9, 1);
    c->ChooseShipyardColony();
    EXPECT_EQ(c->QueryAITargetColony(), own);
}

TEST(TurnSteps, CountsAndCleanUpGoThroughTheMap) {
    TestGalaxy galaxy;
    CountingLinks links;
    classCivilization* c = galaxy->CreatePlainCivilization("Rival", 1, nullptr);
    // With research already chosen, PlanEmpire skips its choosing branch and goes on to the
    // economy and the troop ship count.
    c->SetCurrentResearch(2);
    c->PlanEmpire();
    EXPECT_EQ(c->QueryTroopShipCount(), 4);
    c->CleanUpShipsInOrbit(AddColony(*galaxy, 3, 1));
    EXPECT_EQ(links.cleared, 2);
    EXPECT_EQ(c->DirectShips(), 0);
}

} // namespace
