/*
 * Checks which tactic a computer attacker picks and the lookups for planets and stars. The tactic
 * tests add types in index order, set the treasury and call ChooseInvasionTactic, over many seeds
 * where the choice is random. Index 0 is the fallback, so a result of 0 means that the attacker
 * chose nothing else.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/inv_tactic_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

// Equal minimum and maximum make the middle of the range exactly the given bonus, which keeps the
// expected scores easy to work out by hand.
classInvTacticType* AddTactic(TestGalaxy& galaxy, uint32_t cost, uint32_t kind, uint32_t bonus) {
    auto* tactic = static_cast<classInvTacticType*>(galaxy->QueryTypes().AddInvTacticType("Tactic"));
    tactic->cost = cost;
    tactic->bonusKind = kind;
    tactic->bonusMin = bonus;
    tactic->bonusMax = bonus;
    return tactic;
}

TEST(InvasionTactic, FirstTacticWithFewerThanTwoOrAPoorTreasury) {
    TestGalaxy galaxy;
    classCivilization* c = galaxy->CreatePlainCivilization("Attacker", 1, nullptr);
    // Plenty of money, so the first two checks fail on the number of tactics and not on the
    // treasury.
    c->SetTreasury(100000);
    const InvasionTarget target;
    EXPECT_EQ(c->ChooseInvasionTactic(1, 10, 1, 10, target), 0); // no tactics at all
    AddTactic(galaxy, 0, 0, 0);
    EXPECT_EQ(c->ChooseInvasionTactic(1, 10, 1, 10, target), 0); // only one
    AddTactic(galaxy, 10, 1, 100);
    // One short of the 1000 needed to consider other tactics; the second tactic itself would be
    // affordable.
    c->SetTreasury(999);
    for (uint32_t seed = 1; seed < 50; ++seed) {
        SeedRandom(seed);
        EXPECT_EQ(c->ChooseInvasionTactic(1, 10, 1, 10, target), 0);
    }
    // A strong attacker keeps to the first tactic too.
    c->SetTreasury(5000);
    // More troops and a stronger attack than the defender, so the choice ends before any random
    // draw and needs no seed.
    EXPECT_EQ(c->ChooseInvasionTactic(10, 1, 10, 1, target), 0);
}

TEST(InvasionTactic, NeverATacticItCannotAfford) {
    TestGalaxy galaxy;
    classCivilization* c = galaxy->CreatePlainCivilization("Attacker", 1, nullptr);
    AddTactic(galaxy, 0, 0, 0);
    AddTactic(galaxy, 1960, 1, 200); // leaves 40 bc: never
    AddTactic(galaxy, 100, 1, 50);
    AddTactic(galaxy, 400, 3, 80);
    c->SetTreasury(2000);
    InvasionTarget target;
    target.planetQuality = 3;
    int32_t chosen[4] = {};
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        SeedRandom(seed);
        // Both conditions for a special tactic hold: 20 troops against 5, and defence 300 against
        // attack 100.
        const int32_t t = c->ChooseInvasionTactic(5, 20, 100, 300, target);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, 4);
        ++chosen[t];
    }
    EXPECT_EQ(chosen[1], 0);
    // Proves that the draw does leave tactic 0, without tying the test to one of the two
    // affordable tactics.
    EXPECT_GT(chosen[2] + chosen[3], 0);
    EXPECT_EQ(c->ScoreInvasionTactic(*galaxy->QueryTypes().QueryInvTacticType(1), 100, 300, 20, target), -9999);
    // Kind 3 scores the defence: 300 x 80 / 100 - trunc(sqrt(400) / 2) = 240 - 10.
    EXPECT_EQ(c->ScoreInvasionTactic(*galaxy->QueryTypes().QueryInvTacticType(3), 100, 300, 20, target), 230);
}

TEST(InvasionTactic, AllTacticsUnusableEndsWithTheFirst) {
    TestGalaxy galaxy;
    classCivilization* c = galaxy->CreatePlainCivilization("Attacker", 1, nullptr);
    AddTactic(galaxy, 0, 0, 0);
    // Neither this nor the next fits a treasury of 1500, so both score -9999, all 1000 tries miss
    // and 0 is returned.
    AddTactic(galaxy, 5000, 1, 100);
    AddTactic(galaxy, 6000, 1, 100);
    c->SetTreasury(1500);
    SeedRandom(4);
    EXPECT_EQ(c->ChooseInvasionTactic(1, 10, 1, 10, InvasionTarget{}), 0);
}

TEST(Lookups, HomePlanetRandomPlanetAndStars) {
    TestGalaxy galaxy;
    classCivilization* c = galaxy->CreatePlainCivilization("Empire", 2, nullptr);
    EXPECT_EQ(c->QueryHomePlanet(), nullptr);
    EXPECT_EQ(c->PickRandomPlanet(), nullptr);
    EXPECT_EQ(c->CountOwnedStars(), 0);
    // Planet 7 and colony slot 4 differ on purpose, so a lookup that confused the two numbers
    // would not find the planet.
    ASSERT_EQ(galaxy->SetPlanet(7, new classPlanet()), 0);
    auto* colony = new classColony();
    colony->SetOwner(2);
    ASSERT_EQ(galaxy->SetColony(4, colony), 0);
    ASSERT_EQ(colony->SetPlanet(7), 0);
    EXPECT_EQ(c->QueryHomePlanet(), galaxy->QueryPlanet(7));
    // With a single colony the random pick has one possible result, so no seed is set.
    EXPECT_EQ(c->PickRandomPlanet(), galaxy->QueryPlanet(7));
}

} // namespace
