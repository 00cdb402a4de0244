#include <gtest/gtest.h>

#include <vector>

#include "game/map/ship_probe_handlers.h"
#include "game/map/ship_test_fixture.h"

namespace {

Vector3 Square(int32_t x, int32_t y) {
    return Vector3(float(x * 64 + 10), float(y * 64 + 20), 0);
}

// A galaxy of 5 × 5 sectors (60 × 60 squares). Civilization 3 is at war with 4 and at peace with
// 5. On square (14, 14) (sector 1, 1): ships a (3), b (4), c (5) and an inactive one of 4; on
// (20, 14) ship d (4); on (2, 2) (sector 0, 0) ship e (4); on (40, 40) ship f (3).
class ShipFinderTest : public map_test::ShipFixture {
protected:
    ShipFinderTest() {
        map_.FreeMap();
        map_.NewMap(60, 60);
        civ_->SetRelation(4, 1);
        civ_->SetRelation(5, 4);
        a = ShipAt(14, 14, 3);
        b = ShipAt(14, 14, 4);
        c = ShipAt(14, 14, 5);
        off = ShipAt(14, 14, 4);
        off->OVObject::SetActive(0);
        d = ShipAt(20, 14, 4);
        e = ShipAt(2, 2, 4);
        f = ShipAt(40, 40, 3);
    }
    void TearDown() override { SetShipProbeHandlers(ShipProbeHandlers{}); }

    classStarship *a, *b, *c, *off, *d, *e, *f;
};

TEST_F(ShipFinderTest, PositionFindersCountMarkAndGiveTheNth) {
    int32_t n = 0;
    EXPECT_EQ(map_.FindShipAt(Square(14, 14), &n, 1), nullptr);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(a->QuerySearchMark(), 1);
    EXPECT_EQ(c->QuerySearchMark(), 1);
    EXPECT_EQ(off->QuerySearchMark(), 0);
    EXPECT_EQ(d->QuerySearchMark(), 0);
    n = 2;
    EXPECT_EQ(map_.FindShipAt(Square(14, 14), &n, 0), b);
    n = 1;
    EXPECT_EQ(map_.FindShipOfOwnerAt(Square(14, 14), 5, &n, 0), c);
    n = 1;
    EXPECT_EQ(map_.FindEnemyShipAt(a, Square(14, 14), &n, 0), b);
    n = 2;
    EXPECT_EQ(map_.FindEnemyShipAt(a, Square(14, 14), &n, 0), nullptr); // c's owner is at peace
    EXPECT_EQ(n, 1);
    // n counts the ships; the star and others follow only when no ship is there.
    n = 1;
    EXPECT_EQ(map_.FindObjectAtSquare(14, 14, &n, 0), a);
    OVObject* star = map_.CreateStar("Probe", 1);
    star->MoveTo(Square(30, 30));
    map_.AddStar(star);
    n = 1;
    EXPECT_EQ(map_.FindObjectAtSquare(30, 30, &n, 0), star);
}

TEST_F(ShipFinderTest, AStarbaseFinderPastTheOnlyStarbaseCountsOne) {
    classShipType* list = nullptr;
    classShipType* starbase = classShipType::AddToList("Starbase", &list, nullptr);
    starbase->hitPoints = 50;
    classStarship* base = ShipAt(14, 14, 3, starbase);
    int32_t n = 2;
    EXPECT_EQ(map_.FindStarbaseAt(Square(14, 14), &n, 0), nullptr);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(map_.QueryStarbaseIndex().count(OVTileMap::MakeSectorKey(1, 1)), 1u);
    // Filed again once active, it joins the starbase list.
    base->UpdateSectorIndex();
    base->UpdateSectorIndex();
    ASSERT_EQ(map_.QueryStarbaseList().size(), 1u);

    // The sector search finds each own living starbase once until the marks are cleared.
    EXPECT_EQ(map_.FindOwnStarbaseInSector(a), base);
    EXPECT_EQ(map_.FindOwnStarbaseInSector(a), nullptr);
    map_.ClearStarbaseSearchMarks(a);
    EXPECT_EQ(map_.FindOwnStarbaseInSector(a), base);
    EXPECT_EQ(map_.FindOwnStarbaseInSector(b), nullptr);

    map_.RemoveShip(base);
    EXPECT_EQ(map_.QueryStarbaseList().size(), 0u);
    EXPECT_EQ(map_.QueryStarbaseIndex().size(), 0u);
    delete base;
    delete list;
    classShipType::ResetSpecialIDs();
}

TEST_F(ShipFinderTest, ShipsOnASquareAndForeignShips) {
    std::vector<classStarship*> found;
    b->SetDestroyed(1, 0);
    EXPECT_EQ(map_.FindShipsAt(Square(14, 14), &found, -1, 1), 2);
    EXPECT_EQ(found, (std::vector<classStarship*>{a, c}));
    found.clear();
    EXPECT_EQ(map_.FindShipsAt(Square(14, 14), &found, 4, 0), 1);
    EXPECT_EQ(found, (std::vector<classStarship*>{off}));

    EXPECT_EQ(map_.HasForeignShipAt(a, 1), 1);
    EXPECT_EQ(b->QuerySearchMark(), 1);
    EXPECT_EQ(c->QuerySearchMark(), 1);
    EXPECT_EQ(map_.HasForeignShipAt(f, 0), 0);
}

// What the probes handed over, by handler.
struct Handed {
    static std::vector<std::pair<int, classStarship*>> ships;
    static std::vector<std::pair<int, OVObject*>> objects;
    static void Clear() {
        ships.clear();
        objects.clear();
    }
    static ShipProbeHandlers Handlers() {
        ShipProbeHandlers h;
        h.encounterShip = [](classStarship*, classStarship* met) {
            ships.push_back({1, met});
            return 11;
        };
        h.meetShipAsFleet = [](classStarship*, classStarship* met) {
            ships.push_back({2, met});
            return 12;
        };
        h.arriveAtStar = [](classStarship*, OVObject* star) {
            objects.push_back({3, star});
            return 13;
        };
        h.reachStar = [](classStarship*, OVObject* star) {
            objects.push_back({4, star});
            return 14;
        };
        return h;
    }
};
std::vector<std::pair<int, classStarship*>> Handed::ships;
std::vector<std::pair<int, OVObject*>> Handed::objects;

TEST_F(ShipFinderTest, TheShipProbeHandsOverTheOpponentBeforeAFriendlyStarbase) {
    Handed::Clear();
    SetShipProbeHandlers(Handed::Handlers());
    classStarship* mover = ShipAt(13, 14, 3);
    const int32_t x = 14 * 64 + 32, y = 14 * 64 + 32;
    EXPECT_EQ(map_.ProbeShips(mover, x, y), 11);
    ASSERT_EQ(Handed::ships.size(), 1u);
    EXPECT_EQ(Handed::ships[0].second, b); // the first opponent on a tie
    // Only friendly ships there: the friend is met.
    Handed::Clear();
    EXPECT_EQ(map_.ProbeShips(mover, 40 * 64, 40 * 64), 11);
    EXPECT_EQ(Handed::ships[0].second, f);
    // An opponent sailing in a fleet is met as a fleet.
    Handed::Clear();
    map_.JoinFleetAt(d);
    EXPECT_EQ(map_.ProbeShips(mover, 20 * 64, 14 * 64), 12);
    EXPECT_EQ(Handed::ships[0], std::make_pair(2, d));
    // A wrecked mover probes nothing.
    Handed::Clear();
    mover->SetHitPoints(0);
    EXPECT_EQ(map_.ProbeShips(mover, x, y), 0);
    EXPECT_TRUE(Handed::ships.empty());
}

TEST_F(ShipFinderTest, APlanningProbeStopsAtTheFirstEncounterThatBlocks) {
    Handed::Clear();
    ShipProbeHandlers h = Handed::Handlers();
    h.encounterShip = [](classStarship* ship, classStarship* met) {
        Handed::ships.push_back({1, met});
        if (met->QueryOwner() == 4)
            ship->SetEncounterFlags(classStarship::kEncounterBlocked);
        return 21;
    };
    SetShipProbeHandlers(h);
    classStarship* mover = ShipAt(13, 14, 3);
    mover->SetProbeMode(classStarship::kProbePlanning);
    EXPECT_EQ(map_.ProbeShips(mover, 14 * 64, 14 * 64), 21);
    // a (own) was handed over first without blocking, then b blocked; c was never reached.
    ASSERT_EQ(Handed::ships.size(), 2u);
    EXPECT_EQ(Handed::ships[0].second, a);
    EXPECT_EQ(Handed::ships[1].second, b);
}

TEST_F(ShipFinderTest, TheStarProbeArrivesAloneAndReachesInAFleet) {
    Handed::Clear();
    SetShipProbeHandlers(Handed::Handlers());
    OVObject* star = map_.CreateStar("Probe", 1);
    star->MoveTo(Square(30, 30));
    map_.AddStar(star);
    classStarship* mover = ShipAt(29, 30, 3);
    EXPECT_EQ(map_.ProbeStars(mover, 30 * 64, 30 * 64), 13);
    map_.JoinFleetAt(mover);
    EXPECT_EQ(map_.ProbeStars(mover, 30 * 64, 30 * 64), 14);
    EXPECT_EQ(map_.ProbeStars(mover, 31 * 64, 30 * 64), 0);
    EXPECT_EQ(Handed::objects, (std::vector<std::pair<int, OVObject*>>{{3, star}, {4, star}}));
}

TEST_F(ShipFinderTest, NeighbourhoodSearchesGiveEachEnemyOnceUntilTheMarksAreCleared) {
    // a senses 2 squares: b, c on its square and nothing else near.
    std::vector<classStarship*> seen;
    while (classStarship* enemy = map_.FindEnemyShipInSensorRange(a))
        seen.push_back(enemy);
    EXPECT_EQ(seen, (std::vector<classStarship*>{b, c}));
    map_.ClearShipSearchMarks(nullptr);
    // Within 6 squares d (20, 14) also counts; the filter refuses c but c is marked all the same.
    seen.clear();
    auto notFive = [](const classStarship*, const classStarship* s) { return s->QueryOwner() != 5; };
    while (classStarship* enemy = map_.FindEnemyShipInRange(a, 6, notFive))
        seen.push_back(enemy);
    EXPECT_EQ(seen, (std::vector<classStarship*>{b, d}));
    EXPECT_EQ(c->QuerySearchMark(), 1);
    // A ship in orbit counts in the ship's own sector even while it is off the map.
    map_.ClearShipSearchMarks(a);
    OVObject* star = map_.CreateStar("Probe", 2);
    off->SetOrbitStar(reinterpret_cast<classStar*>(star), 0);
    seen.clear();
    while (classStarship* enemy = map_.FindEnemyShipInRange(a, 0, nullptr))
        seen.push_back(enemy);
    EXPECT_EQ(seen, (std::vector<classStarship*>{b, c, off}));
}

TEST_F(ShipFinderTest, TheNearestTargetIsSearchedRingByRingFromTheStartSector) {
    // From (24, 24), the start of sector (2, 2): a ship of ring 1 23 squares away wins over one of
    // ring 2 only 13 squares away.
    classStarship* start = ShipAt(24, 24, 6);
    classStarship* ringOne = ShipAt(47, 47, 6);
    classStarship* ringTwo = ShipAt(11, 24, 6);
    EXPECT_EQ(map_.FindNearestTarget(start, 6, 0), ringOne);
    // With marks the start and the ships found are skipped next time.
    EXPECT_EQ(map_.FindNearestTarget(start, 6, 1), ringOne);
    EXPECT_TRUE(start->IsMarked());
    EXPECT_EQ(map_.FindNearestTarget(start, 6, 1), ringTwo);
    EXPECT_EQ(map_.FindNearestTarget(start, 6, 1), nullptr);
    map_.ClearStackMarks(nullptr);
    // Ships on AutoPilot and without moves are not targets; the AutoPilot ones need orders.
    ringOne->SetAutoPilot(1);
    ringTwo->SetMovesLeft(0);
    EXPECT_EQ(map_.FindNearestTarget(start, 6, 0), nullptr);
    EXPECT_EQ(map_.FindNearestShipNeedingOrders(start), ringOne);
    EXPECT_EQ(map_.FindShipOfOwner(3, nullptr), a);
}

TEST_F(ShipFinderTest, ASquareUnderAShipIsNotFree) {
    int32_t x = 40, y = 40;
    EXPECT_EQ(map_.CheckSquareFree(&x, &y), 1);
    EXPECT_FALSE(x == 40 && y == 40);
    EXPECT_LE(std::abs(x - 40), 1);
    EXPECT_LE(std::abs(y - 40), 1);
}

} // namespace
