/*
 * Checks where an empire founds its home colony and how it looks up warships, occupied sectors and
 * its nearest star. Each test builds a small map by hand through MapFixture: AddStar takes an
 * index, a position and an owner, with -1 for a free star. The placement calls are judged by the
 * star they return and by the planet and colony records they leave in the map; the lookups are
 * judged by their return values. Placement needs CalcStarCount to have run first, since without a
 * star count it returns null.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/test_trade_map.h"

using testing_support::MapFixture;
using testing_support::TradeMapLinks;

namespace {

TEST(Placement, EndsOnEveryGalaxy) {
    {
        MapFixture f; // no star count yet: no star to draw from
        EXPECT_EQ(f.rival->PlaceHomeColony(20), nullptr);
    }
    {
        MapFixture f; // every star taken or without planets
        f.galaxy->CalcStarCount();
        f.AddStar(0, 100, 100, 2);
        f.AddStar(1, 2000, 2000, 0);
        f.AddStar(2, 900, 100, -1);
        f.map.stars[2].planets.clear();
        EXPECT_EQ(f.rival->PlaceHomeColony(20), nullptr);
        EXPECT_TRUE(f.map.founded.empty());
    }
    {
        MapFixture f; // the only free star stayed off the map: no search takes it
        f.galaxy->CalcStarCount();
        f.AddStar(0, 100, 100, 2);
        f.AddStar(1, 200, 200, -1);
        f.map.stars[1].active = 0;
        EXPECT_EQ(f.rival->PlaceHomeColony(20), nullptr);
        classStar* near = f.AddStar(2, 300, 300, -1); // on the map, though close to star 0
        EXPECT_EQ(f.rival->PlaceHomeColony(20), near);
    }
}

TEST(Placement, FoundsTheHomeColonyAwayFromTheOthers) {
    // The choice of star is random, so one lucky draw would prove little. Star 2 must win under
    // twenty different seeds, and a failure prints the seed.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        MapFixture f;
        f.galaxy->CalcStarCount();
        f.third->SetClass(kCivMajorEmpire);
        f.third->SetColonyCount(1);
        f.AddStar(0, 100, 100, 2);
        // Colony 0 ties the third empire to planet 0, giving the rival a neighbour to keep away
        // from.
        f.galaxy->SetColony(0, new classColony());
        f.galaxy->QueryColony(0)->SetOwner(2);
        f.galaxy->QueryColony(0)->SetPlanet(0);
        f.AddStar(1, 300, 300, -1);   // free, but in the third empire's sector
        f.AddStar(2, 2500, 2500, -1); // free and 3 sectors away
        f.rival->SetClass(kCivMajorEmpire);
        classStar* home = f.rival->PlaceHomeColony(23);
        ASSERT_EQ(home, f.map.Star(2)) << seed;
        EXPECT_EQ(f.map.stars[2].owner, 1);
        EXPECT_EQ(f.planets[2]->QueryQuality(), 23);
        // Stops the test here if nothing was founded, because the next lines read founded[0].
        ASSERT_EQ(f.map.founded.size(), 1u);
        EXPECT_EQ(f.map.founded[0].planet, f.planets[2]);
        EXPECT_EQ(f.map.founded[0].population, 1000u);
        EXPECT_EQ(f.map.stars[2].picture, "Star05");
    }
    // A minor race keeps no distance and brings fewer people.
    MapFixture f;
    f.galaxy->CalcStarCount();
    f.AddStar(0, 100, 100, -1);
    f.rival->SetClass(kCivMinorRace);
    EXPECT_EQ(f.rival->PlaceHomeColony(5), f.map.Star(0));
    ASSERT_EQ(f.map.founded.size(), 1u);
    EXPECT_EQ(f.map.founded[0].population, 100u);
}

TEST(Lookups, WarshipsObjectsAndTheNearestStar) {
    MapFixture f;
    classStar* home = f.AddStar(0, 64 * 5, 64 * 5, 1);
    f.AddStar(1, 64 * 30, 64 * 5, 1);
    f.AddStar(2, 64 * 8, 64 * 5, 2);
    f.map.PlaceShip(0, home, 1);
    // Attack 4 here and 5 on ship 2 pin both sides of the warship limit.
    f.map.ships[0].attack = 4; // not a warship
    f.map.PlaceShip(1, home, 2);
    f.map.ships[1].attack = 9; // not ours
    f.map.PlaceShip(2, home, 1);
    f.map.ships[2].attack = 5;
    int found = 0, none = 0;
    // With one pick in four, 200 tries miss both a hit and a pass with negligible odds, so both
    // counts can be expected above 0.
    for (int i = 0; i < 200; ++i) {
        classStarship* ship = f.rival->PickRandomWarship();
        if (!ship)
            ++none;
        else if (ship == f.map.Ship(2))
            ++found;
        else
            ADD_FAILURE() << "picked ship " << f.map.IndexOf(ship);
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(none, 0); // a warship is passed over three times in four

    // Sector (0, 0) holds the rival's star 0 and also star 2 and ship 1 of empire 2, so both
    // questions say yes. Sector (2, 0) holds just the rival's star 1.
    EXPECT_EQ(f.rival->HasObjectInSector(0, 0), 1);
    EXPECT_EQ(f.rival->HasForeignObjectInSector(0, 0), 1);
    EXPECT_EQ(f.rival->HasObjectInSector(2, 0), 1);
    EXPECT_EQ(f.rival->HasForeignObjectInSector(2, 0), 0);
    EXPECT_EQ(f.rival->HasObjectInSector(1, 1), 0);

    classStar* nearest = nullptr;
    // In steps of 64 the object is at (20, 9) and star 1 at (30, 5), 10 columns away.
    EXPECT_EQ(f.rival->FindNearestOwnStar(f.map.ObjectAt(11, 64 * 20, 64 * 9), &nearest), 10u);
    EXPECT_EQ(nearest, f.map.Star(1));
    f.map.stars[1].active = 0;
    // Star 2 is now closer, at 12 columns, but belongs to empire 2, so the answer falls back to
    // star 0 at 15.
    EXPECT_EQ(f.rival->FindNearestOwnStar(f.map.ObjectAt(11, 64 * 20, 64 * 9), &nearest), 15u);
    EXPECT_EQ(nearest, home);
    // The player owns no star here. The output pointer must be cleared too, as it still holds home
    // from the call before.
    EXPECT_EQ(f.player->FindNearestOwnStar(f.map.ObjectAt(11, 0, 0), &nearest), UINT32_MAX);
    EXPECT_EQ(nearest, nullptr);
    EXPECT_EQ(f.rival->QuerySectorRange(1), 0);
}

TEST(Lookups, OnlyThePlayersShipsRunStandingOrders) {
    MapFixture f;
    classStar* home = f.AddStar(0, 100, 100, 0);
    f.map.PlaceShip(0, home, 0);
    f.map.PlaceShip(1, home, 0);
    f.map.ships[1].decoration = 1;
    f.map.PlaceShip(2, home, 1);
    // Runs before the player's call, so a change to ship 2 could come from the rival alone.
    f.rival->RunPlayerStandingOrders();
    EXPECT_EQ(f.map.ships[2].standingOrders, 0);
    f.player->RunPlayerStandingOrders();
    EXPECT_EQ(f.map.ships[0].standingOrders, 1);
    EXPECT_EQ(f.map.ships[1].standingOrders, 0);
    EXPECT_EQ(f.map.ships[2].standingOrders, 0);
}

} // namespace
