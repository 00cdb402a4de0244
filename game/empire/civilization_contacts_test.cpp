/*
 * Runs contact, surrender, break-away, peace and elimination against a MapFixture, whose map holds
 * plain ship and star records that the tests fill in and read back. The fixture's player, rival
 * and third are civilizations 0, 1 and 2. The tests place stars and ships by owner number, call
 * one operation, then check relations, owners, destinations and order codes. Relation 0 means not
 * met, and 5 is what both sides hold after a contact.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/empire/test_trade_map.h"

using testing_support::MapFixture;
using testing_support::TradeMapLinks;

namespace {

TEST(Contacts, ShipsAndStarsInSightMakeContact) {
    MapFixture f;
    f.AddStar(0, 64 * 3, 64 * 4, 2);
    f.AddStar(1, 64 * 9, 64 * 9, 0);
    f.map.PlaceShip(0, f.map.Star(1), 1);
    // The ship is placed at the player's star and then moved, so it is met by being out of the fog
    // and not by where it started.
    f.map.ships[0].position = Vector3{64 * 7, 64 * 2, 0};
    f.map.PlaceShip(1, f.map.Star(1), 0); // the player's own: no contact from it
    f.map.stars[0].hidden = 1;
    f.player->UpdateContacts();
    EXPECT_EQ(f.player->QueryRelation(1), 5);
    EXPECT_EQ(f.rival->QueryRelation(0), 5);
    EXPECT_EQ(f.player->QueryRelation(2), 0); // its star is in the fog
    f.map.stars[0].hidden = 0;
    f.player->UpdateContacts();
    EXPECT_EQ(f.player->QueryRelation(2), 5);
    // The player's sight is his alone: a computer empire meets only what its own sensors cover.
    f.rival->SetRelation(2, 0);
    // Both sides are set back to unmet. The rival's ship still stands in the player's view, but no
    // sensor sightings are set up, so the third empire must not meet it.
    f.third->SetRelation(1, 0);
    f.third->UpdateContacts();
    EXPECT_EQ(f.third->QueryRelation(1), 0);
}

TEST(Contacts, AComputerEmpireMeetsWhatItsSensorsCover) {
    MapFixture f;
    // Each row names the civilization that sees, then the owner seen and the tile. Two rows are
    // for the third empire; the last is the rival's and plays no part in this update.
    f.map.sightings = {{2, {1, 5, 6}}, {2, {0, 7, 8}}, {1, {2, 3, 3}}};
    f.third->UpdateContacts();
    // Bits 0 and 1 stand for the player and the rival. Bit 2, the third empire itself, must stay
    // clear.
    EXPECT_EQ(f.map.askedOwners, 0b011u) << "only the civilizations it has not met, never itself";
    EXPECT_EQ(f.third->QueryRelation(1), 5);
    EXPECT_EQ(f.rival->QueryRelation(2), 5);
    EXPECT_EQ(f.third->QueryRelation(0), 5) << "the player too, through its own sensors";
    EXPECT_EQ(f.player->QueryRelation(2), 5);
    // The 99 is a marker that a lookup would overwrite. It survives because an empty mask returns
    // before sightings are collected.
    f.map.askedOwners = 99;
    f.third->UpdateContacts();
    EXPECT_EQ(f.map.askedOwners, 99u) << "with everyone met, nothing is looked up";
    // An eliminated civilization is not looked for.
    f.rival->SetRelation(2, 0);
    f.third->SetRelation(1, 0);
    // Only the asking side's relation is set back here, which is enough: the mask is built from
    // the asker's own relations.
    f.third->SetRelation(0, 0);
    f.rival->Eliminate();
    f.third->UpdateContacts();
    EXPECT_EQ(f.map.askedOwners, 0b001u);
    EXPECT_EQ(f.third->QueryRelation(1), 0);
}

TEST(Contacts, SurrenderHandsOverStarsAndEndsTheFleet) {
    MapFixture f;
    f.AddStar(0, 100, 100, 1);
    f.AddStar(1, 900, 100, 1);
    f.AddStar(2, 1900, 100, 2);
    f.map.PlaceShip(0, f.map.Star(0), 1);
    f.map.PlaceShip(1, f.map.Star(2), 2);
    f.rival->SurrenderTo(2);
    EXPECT_EQ(f.map.stars[0].owner, 2);
    EXPECT_EQ(f.map.stars[1].owner, 2);
    EXPECT_EQ(f.map.ships[0].destroyed, 1);
    // Order 4 is the surrender code; ships destroyed by a plain Eliminate carry -1, as the
    // elimination test checks.
    EXPECT_EQ(f.map.ships[0].order, 4);
    EXPECT_EQ(f.map.ships[1].destroyed, 0);
    EXPECT_EQ(f.rival->QueryEliminated(), 1);
    // Two stars and a ship were dealt with, yet the fog is rebuilt a single time.
    EXPECT_EQ(f.map.fogRebuilds, 1);
}

TEST(Contacts, BreakingAwayTakesAtLeastOneStar) {
    // Ten seeds vary the rolls. The result has to be 1 with each of them, including a run where no
    // star passes its roll and the fallback is used.
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SeedRandom(seed);
        MapFixture f;
        for (int i = 0; i < 4; ++i)
            f.AddStar(i, 100.0f + 700 * i, 100, 2);
        EXPECT_EQ(f.rival->BreakAwayStarsOf(2), 1);
        int passed = 0;
        for (int i = 0; i < 4; ++i)
            passed += f.map.stars[i].owner == 1;
        EXPECT_GE(passed, 1);
    }
    // Here civilization 2 owns nothing, so the call reports 0 and the rival's own star stays as it
    // was.
    MapFixture f;
    f.AddStar(0, 100, 100, 1);
    EXPECT_EQ(f.rival->BreakAwayStarsOf(2), 0);
    EXPECT_EQ(f.map.stars[0].owner, 1);
}

TEST(Contacts, PeaceCallsOffThePursuit) {
    MapFixture f;
    classStar* home = f.AddStar(0, 100, 100, 1);
    f.map.PlaceShip(0, home, 1);
    f.map.PlaceShip(1, home, 2);
    f.map.PlaceShip(2, home, 2);
    f.map.PlaceShip(3, home, 1);
    // Ships 0 and 3 are the rival's, 1 and 2 the third empire's. Ship 0 chases ship 1 and ship 2
    // chases ship 3, so the peace made by one side must cancel a pursuit in each direction.
    f.map.ships[0].targetShip = f.map.Ship(1);
    f.map.ships[0].destination = 1;
    f.map.ships[2].targetShip = f.map.Ship(3);
    f.map.ships[2].destination = 1;
    f.map.ships[3].targetShip = f.map.Ship(1);
    f.map.ships[3].destination = 1;
    f.map.ships[3].decoration = 1; // a route freighter keeps its course
    f.rival->DeclareWar(2);
    f.rival->MakePeace(2);
    EXPECT_EQ(f.map.ships[0].destination, 0);
    EXPECT_EQ(f.map.ships[2].destination, 0);
    EXPECT_EQ(f.map.ships[3].destination, 1);
}

TEST(Contacts, EliminationDestroysTheShipsLeft) {
    MapFixture f;
    classStar* home = f.AddStar(0, 100, 100, 1);
    f.map.PlaceShip(0, home, 1);
    f.map.PlaceShip(1, home, 2);
    f.rival->Eliminate();
    EXPECT_EQ(f.map.ships[0].destroyed, 1);
    EXPECT_EQ(f.map.ships[0].order, -1);
    EXPECT_EQ(f.map.ships[1].destroyed, 0);
}

} // namespace
