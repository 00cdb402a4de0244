/*
 * Checks what ships do on reaching and leaving stars in a small test world, with the game's
 * questions and screens replaced by counters. The first tests place a ship one square west of a
 * star and send it through the arrival code, then compare its orbit, destination, relations and
 * the counters. Later tests cover leaving orbit: the people taken along, the free square needed
 * beside the star, and what stays unchanged when there is none. The last one lands a fleet's
 * troops after a loss. Table tests give each row its own star, spaced apart so that rows do not
 * disturb each other.
 */
#include <gtest/gtest.h>

#include "game/map/arrival_hooks.h"
#include "game/map/arrival_test_world.h"

namespace {

using map_test::ArrivalWorld;

// What the questions and screens were asked to do.
struct Asked {
    // Static, so that the hook lambdas, which capture nothing, can reach the counters. They
    // outlive a test and therefore need Reset.
    static inline int war = 0;
    static inline int invasion = 0;
    static inline int battle = 0;
    static void Reset() { war = invasion = battle = 0; }
};

class StarArrival : public ArrivalWorld {
protected:
    void SetUp() override {
        ArrivalWorld::SetUp();
        Asked::Reset();
        ArrivalHooks hooks;
        // Both war questions share one counter, and so do both kinds of invasion below, so the
        // tests see that something was asked or begun but not which hook did it.
        hooks.askWarInvade = [](classStarship*, classStar*) { ++Asked::war; };
        hooks.askWarStar = [](classStarship*, classStar*) { ++Asked::war; };
        hooks.beginInvasion = [](classStarship*, classStar*) { ++Asked::invasion; };
        hooks.autoResolveInvasion = [](classStarship*, classStar*) { ++Asked::invasion; };
        hooks.meetStar = [](classStarship*, classStar*) { ++Asked::battle; };
        SetArrivalHooks(hooks);
    }
    void TearDown() override {
        // Empty hooks are put back so that a later test does not count into these lambdas; a null
        // hook is skipped by the arrival code.
        SetArrivalHooks(ArrivalHooks{});
        ArrivalWorld::TearDown();
    }
};

TEST_F(StarArrival, WhatAShipDoesAtAStarByKindOwnerAndMode) {
    struct Case {
        const char* what;
        const char* type;
        int32_t shipOwner;
        int32_t starOwner;
        // Passed straight to Arrive as the probe mode: 3 is the end of an animated step and 5 a
        // teleport, as the rows say, while 1 and 4 both reach the code for entering a star.
        int32_t mode;
        bool markerBeyond;
        bool defended;
        int blocked;
        bool inOrbit;
        int war, invasion, battle;
    };
    const Case cases[] = {
        {"warship passing on to somewhere else", "Cruiser", 0, 1, 1, true, true, 1, false, 0, 0, 0},
        {"warship at its own star", "Cruiser", 0, 0, 4, false, false, 1, true, 0, 0, 0},
        {"warship at a defended star at peace asks", "Cruiser", 0, 1, 4, false, true, 1, false, 1, 0, 0},
        {"computer warship at a defended star fights", "Cruiser", 1, 0, 4, false, true, 1, false, 0, 0, 1},
        {"troop ship at an undefended star at peace asks", "Transport", 0, 1, 4, false, false, 1, false, 1, 0, 0},
        {"computer troop ship invades", "Transport", 1, 0, 4, false, false, 1, false, 0, 1, 0},
        {"troop ship before defenders waits", "Transport", 1, 0, 4, false, true, 1, false, 0, 0, 0},
        {"troop ship at its own star orbits", "Transport", 0, 0, 1, false, false, 1, true, 0, 0, 0},
        {"a teleport stops at any star", "Cruiser", 0, 0, 5, false, false, 1, false, 0, 0, 0},
        {"the end of an animated step does nothing", "Cruiser", 0, 1, 3, false, true, 0, false, 0, 0, 0},
    };
    int32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asked::Reset();
        // Relations are set again for each row because an invasion leaves a war behind. 5 stands
        // for a relation other than war here.
        player_->SetRelation(1, 5);
        rival_->SetRelation(0, 5);
        // Stars stand at x 4, 8, 12 and so on. A ship at x - 1 is beside its own star and three
        // tiles from the previous one, so only one star is near.
        const int32_t x = 4 + 4 * slot, y = 10;
        classStar* star = Star(slot++, x, y, c.starOwner);
        if (c.defended) {
            // A guard in orbit is what makes HasDefenders true for the defended rows.
            classStarship* guard = Ship("Cruiser", c.starOwner, x, y);
            ASSERT_EQ(star->EnterOrbit(guard), 0);
        }
        classStarship* ship = Ship(c.type, c.shipOwner, x - 1, y);
        // Tiles are 64 wide, so for x = 4 the marker beyond is at 4 * 64 + 96 = 352, the centre of
        // tile 5, one past the star. Otherwise the marker is on the star itself.
        ship->SetDestinationPoint(
            c.markerBeyond ? Vector3{float(x * 64 + 96), float(y * 64 + 32), 0} : star->QueryPosition(), 0);
        EXPECT_EQ(Arrive(ship, star, c.mode), c.blocked);
        EXPECT_EQ(ship->QueryOrbitStar() == star, c.inOrbit);
        EXPECT_EQ(Asked::war, c.war);
        EXPECT_EQ(Asked::invasion, c.invasion);
        EXPECT_EQ(Asked::battle, c.battle);
        // A ship stopped on its way elsewhere is blocked but keeps its order, so it can go on
        // later.
        if (c.markerBeyond) {
            EXPECT_TRUE(ship->HasDestination());
        }
        // Rows at an own star are left out, as a civilization's relation to itself means nothing
        // here. In the others, relation 1, which is war, must appear exactly when an invasion was
        // counted.
        if (c.starOwner != c.shipOwner) {
            // Only an invasion declares war.
            EXPECT_EQ(ship->QueryOwnerCivilization()->QueryRelation(c.starOwner) == 1, c.invasion == 1);
        }
    }
}

TEST_F(StarArrival, AComputerColonyShipFoundsItsColonyOnTheTargetPlanet) {
    classStar* star = Star(2, 20, 20, -1, 2);
    classStarship* ship = Ship("Colony", 1, 19, 20);
    ship->SetTroops(400);
    // Planets are numbered five to a star, so star 2 begins at 10 and this is planet 11, its
    // second. The target must be set before arrival, since a computer ship founds only on its
    // target planet.
    ship->SetTargetPlanet(galaxy_->QueryPlanet(2 * 5 + 1));
    EXPECT_EQ(Arrive(ship, star, classStarship::kProbeAnimationStart), 1);
    EXPECT_EQ(star->QueryOwner(), 1);
    ASSERT_NE(galaxy_->QueryPlanet(11)->QueryColony(), nullptr);
    EXPECT_EQ(galaxy_->QueryPlanet(11)->QueryColony()->QueryOwner(), 1);
    EXPECT_FALSE(ship->IsActive());
}

TEST_F(StarArrival, ShipsLeavingAComputerStarTakePeopleAlong) {
    struct Case {
        const char* type;
        int32_t capacity;
        uint32_t population;
        int32_t taken;
    };
    // The expected numbers fit a fifth of the people, rounded down, for a colony ship (1001 gives
    // 200) and half for a transport (1000 gives 500), held to 300 where the capacity is 300. A
    // capacity of -1 sets no limit, and a warship takes nobody.
    const Case cases[] = {{"Colony", -1, 1001, 200},
                          {"Transport", 300, 1000, 300},
                          {"Transport", -1, 1000, 500},
                          {"Cruiser", -1, 1000, 0}};
    int32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.capacity));
        // This changes the ship type itself, not one ship, so each row sets it again; Transport
        // appears twice with different values.
        galaxy_->FindShipTypeByName(c.type)->maxCapacity = c.capacity;
        const int32_t x = 5 + 6 * slot;
        classStar* star = Star(slot++, x, 12, 1, 1, c.population);
        classStarship* ship = Ship(c.type, 1, x, 12);
        // The ship is put exactly on the star before it enters orbit, so the distance of 1 checked
        // below comes from LeaveOrbit.
        ship->MoveTo(star->QueryPosition());
        ASSERT_EQ(star->EnterOrbit(ship), 0);
        EXPECT_FALSE(ship->IsActive());
        star->LeaveOrbit(ship);
        EXPECT_EQ(ship->QueryTroops(), c.taken);
        EXPECT_EQ(star->QueryPopulation(), c.population - uint32_t(c.taken));
        EXPECT_FALSE(ship->IsInOrbit());
        EXPECT_TRUE(ship->IsActive());
        EXPECT_EQ(ship->QueryTileDistance(star, OVObject::kChebyshev), 1);
        EXPECT_EQ(ship->QueryHomeStar(), star);
    }
}

TEST_F(StarArrival, AShipWithNoFreeSquareBesideTheStarStaysInOrbit) {
    classStar* star = Star(1, 12, 12, 0);
    // Fills the eight squares around the star with ships of another owner; the centre is skipped
    // because the star is there.
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (dx || dy)
                Ship("Cruiser", 1, 12 + dx, 12 + dy);
    classStarship* ship = Ship("Cruiser", 0, 12, 12);
    ship->MoveTo(star->QueryPosition());
    ASSERT_EQ(star->EnterOrbit(ship), 0);
    // The slot is noted before the attempt to leave, so the test can show that the ship still
    // holds the same one afterwards.
    const int32_t slot = ship->QueryOrbitSlot();
    int32_t direction = -1;
    // With every neighbouring square taken, the search reports 1, its answer for no free square.
    EXPECT_EQ(ship->FindFreeAdjacentSquare(&direction), 1);
    star->LeaveOrbit(ship);
    EXPECT_EQ(ship->QueryOrbitStar(), star);
    EXPECT_EQ(star->QueryOrbitingShip(slot), ship);
    EXPECT_FALSE(ship->IsActive());
}

TEST_F(StarArrival, ABoxedInComputerTransportTakesNobodyAndKeepsItsTroops) {
    classStar* star = Star(1, 12, 12, 1, 1, 1000);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (dx || dy)
                Ship("Cruiser", 0, 12 + dx, 12 + dy);
    classStarship* ship = Ship("Transport", 1, 12, 12);
    ship->MoveTo(star->QueryPosition());
    ASSERT_EQ(star->EnterOrbit(ship), 0);
    ship->SetTroops(40);
    // Repeated because a failed departure must not cost anything: if people were taken before the
    // square was found, each attempt would drain the star or change the 40 troops.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        star->LeaveOrbit(ship);
        EXPECT_EQ(ship->QueryOrbitStar(), star);
        EXPECT_EQ(ship->QueryTroops(), 40);
        EXPECT_EQ(star->QueryPopulation(), 1000u);
    }
}

TEST_F(StarArrival, TransportsPayTheLossAndLandWhatIsLeft) {
    struct Case {
        const char* what;
        int32_t lead;
        std::vector<int32_t> mates;
        int32_t lost;
        uint32_t population;
        std::vector<bool> mateAlive;
        std::vector<bool> mateInOrbit;
    };
    // In the first row the loss of 120 uses up the leader's 100 and 20 of the first mate's 50.
    // That mate lands 30 and is gone, while the second keeps its 70 and stays out of orbit. In the
    // second row the leader pays the 100 exactly, so the mate lands all 60, survives and orbits.
    // In the last, 50 + 20 cannot cover 200.
    const Case cases[] = {
        {"the second mate keeps its load", 100, {50, 70}, 120, 30, {false, true}, {false, false}},
        {"a mate met exactly lands its load and orbits", 100, {60}, 100, 60, {true}, {true}},
        {"a lone leader lands its surplus", 100, {}, 40, 60, {}, {}},
        {"a loss above every load lands nothing", 50, {20}, 200, 0, {false}, {false}},
    };
    int32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t x = 5 + 6 * slot;
        // The star starts with 500 people, but the expected population is the landed troops alone,
        // 0 when nothing is left to land.
        classStar* star = Star(slot++, x, 15, 0, 1, 500);
        classStarship* lead = Ship("Transport", 0, x - 1, 15);
        lead->SetTroops(c.lead);
        std::vector<classStarship*> mates;
        for (int32_t troops : c.mates) {
            mates.push_back(Ship("Transport", 0, x - 1, 15));
            mates.back()->SetTroops(troops);
        }
        if (!mates.empty()) {
            // The leader joins first and the mates follow from the same square in table order,
            // which is the order in which they pay the loss.
            map_->JoinFleetAt(lead);
            for (classStarship* mate : mates)
                map_->JoinFleetAt(mate);
            int32_t all = c.lead;
            for (int32_t troops : c.mates)
                all += troops;
            EXPECT_EQ(lead->QueryFleetTransports(), all);
        } else {
            // Without a fleet the total is 0, although the ship itself carries troops;
            // LandTransports must still use the leader's own load.
            EXPECT_EQ(lead->QueryFleetTransports(), 0);
        }
        lead->LandTransports(c.lost, star);
        // The leader is used up in every row, even when it has troops left over to land.
        EXPECT_TRUE(lead->IsDestroyed());
        EXPECT_EQ(star->QueryPopulation(), c.population);
        for (size_t i = 0; i < mates.size(); ++i) {
            EXPECT_EQ(!mates[i]->IsDestroyed(), c.mateAlive[i]) << i;
            EXPECT_EQ(mates[i]->QueryOrbitStar() == star, c.mateInOrbit[i]) << i;
        }
    }
}

} // namespace
