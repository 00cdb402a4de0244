#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/map/anomaly.h"
#include "game/map/map_test_models.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"

namespace {

class OwnedStar : public OVObject {
public:
    explicit OwnedStar(int32_t owner) : owner_(owner) { SetKind(map_kind::kStar); }
    int32_t QueryOwner() const override { return owner_; }

private:
    int32_t owner_;
};

Vector3 Square(int32_t x, int32_t y) {
    return Vector3(float(x * 64 + 10), float(y * 64 + 20), 0);
}

// A galaxy of 5 × 5 sectors (60 × 60 squares). Stars: two of owner 1 and one of owner 2 on square
// (14, 14) (sector 1, 1), one on (20, 14), one on (2, 2) (sector 0, 0), one on (40, 40) (sector
// 3, 3), an inactive one on (14, 15). An anomaly on (14, 14) and on (30, 30); a resource on (14, 14).
class FinderFixture : public ::testing::Test {
protected:
    FinderFixture() {
        map.SetSquarePixelSize(64, 64);
        map.SetSectorSize(12, 12);
        map.NewMap(60, 60);
        a = Star(1, 14, 14);
        b = Star(2, 14, 14);
        c = Star(1, 14, 14);
        d = Star(1, 20, 14);
        e = Star(1, 2, 2);
        f = Star(1, 40, 40);
        inactive = Star(1, 14, 15);
        inactive->SetActive(0);
        anomaly = map.CreateAnomaly(nullptr);
        anomaly->MoveTo(Square(14, 14));
        map.IndexAnomaly(anomaly);
        far = map.CreateAnomaly(nullptr);
        far->MoveTo(Square(30, 30));
        map.IndexAnomaly(far);
        resource = map.CreateResource(nullptr);
        resource->MoveTo(Square(14, 14));
        map.IndexResource(resource);
    }
    OVObject* Star(int32_t owner, int32_t x, int32_t y) {
        OwnedStar* star = new OwnedStar(owner);
        star->MoveTo(Square(x, y));
        map.AddStar(star);
        return star;
    }

    OVTileMap map;
    OVObject *a, *b, *c, *d, *e, *f, *inactive, *anomaly, *far, *resource;
};

TEST_F(FinderFixture, PositionFindersCountMarkAndGiveTheNth) {
    struct Case {
        int32_t n;
        OVObject* expected;
        int32_t nAfter;
    } cases[] = {{1, a, 1}, {2, b, 2}, {3, c, 3}, {4, nullptr, 3}, {0, nullptr, 3}};
    for (const Case& k : cases) {
        int32_t n = k.n;
        OVObject* found = map.FindStarAt(Square(14, 14), &n, 0);
        EXPECT_EQ(found, k.expected) << k.n;
        EXPECT_EQ(n, k.nAfter) << k.n;
    }
    int32_t n = 0;
    map.FindStarAt(Square(14, 14), &n, 1);
    EXPECT_EQ(a->QuerySearchMark(), 1);
    EXPECT_EQ(c->QuerySearchMark(), 1);
    EXPECT_EQ(d->QuerySearchMark(), 0);
    n = 2;
    EXPECT_EQ(map.FindStarOfOwnerAt(Square(14, 14), 1, &n, 0), c);
    n = 2;
    EXPECT_EQ(map.FindStarOfOwnerAt(Square(14, 14), 2, &n, 0), nullptr);
    EXPECT_EQ(n, 1);
    n = 0;
    EXPECT_EQ(map.FindStarAt(Square(14, 15), &n, 0), nullptr); // inactive only
    EXPECT_EQ(n, 0);
    n = 1;
    EXPECT_EQ(map.FindAnomalyAt(Square(14, 14), &n, 0), anomaly);
    n = 1;
    EXPECT_EQ(map.FindResourceAt(Square(14, 14), &n, 0), resource);
}

TEST_F(FinderFixture, FindObjectAtSquareGoesStarsAnomaliesResources) {
    int32_t n = 1;
    EXPECT_EQ(map.FindObjectAtSquare(14, 14, &n, 0), a);
    n = 4;
    // n counts ships; without ships the first star is given, and n is the one object looked at.
    EXPECT_EQ(map.FindObjectAtSquare(14, 14, &n, 0), a);
    EXPECT_EQ(n, 1);
    n = 1;
    EXPECT_EQ(map.FindObjectAtSquare(30, 30, &n, 0), far);
    n = 1;
    EXPECT_EQ(map.FindObjectAtSquare(50, 50, &n, 0), nullptr);
}

TEST_F(FinderFixture, MarkClearingBySectorOrForAllAndTheTwoContextsApart) {
    for (OVObject* o : {a, b, c, d, e})
        o->SetSearchMark(1);
    a->SetSearchMark(1, OVObject::kInterfaceSearch);
    map.ClearStarSearchMarks(a);
    EXPECT_EQ(a->QuerySearchMark(), 0);
    EXPECT_EQ(d->QuerySearchMark(), 0); // (20, 14) is sector (1, 1) too
    EXPECT_EQ(e->QuerySearchMark(), 1);
    EXPECT_EQ(a->QuerySearchMark(OVObject::kInterfaceSearch), 1); // the label's mark stays
    map.ClearSearchMarks(nullptr);
    EXPECT_EQ(e->QuerySearchMark(), 0);
    EXPECT_EQ(a->QuerySearchMark(OVObject::kInterfaceSearch), 1);
    map.ClearSearchMarks(nullptr, OVObject::kInterfaceSearch);
    EXPECT_EQ(a->QuerySearchMark(OVObject::kInterfaceSearch), 0);
    // A label counting a stack does not hide the stars from a worker's search.
    int32_t n = 0;
    map.FindStarAt(Square(14, 14), &n, 1, OVObject::kInterfaceSearch);
    OVObject probe;
    probe.MoveTo(Square(15, 15));
    EXPECT_EQ(map.FindStarInRange(&probe, 2, nullptr), a);
}

TEST_F(FinderFixture, NeighbourhoodSearchesReturnEachCandidateOnceInSectorOrder) {
    OVObject probe;
    probe.MoveTo(Square(13, 13)); // sector (1, 1)
    std::vector<OVObject*> found;
    while (OVObject* star = map.FindStarInRange(&probe, 11, nullptr))
        found.push_back(star);
    // Own sector in index order, then (0, 0); (40, 40) is too far, the inactive star never counts.
    EXPECT_EQ(found, (std::vector<OVObject*>{a, b, c, d, e}));
    map.ClearStarSearchMarks(nullptr);
    // A filter that refuses owner 1: still marks what it refuses.
    auto owner2 = [](const OVObject*, const OVObject* s) { return s->QueryOwner() == 2; };
    EXPECT_EQ(map.FindStarInRange(&probe, 11, owner2), b);
    EXPECT_EQ(a->QuerySearchMark(), 1);
    EXPECT_EQ(map.FindStarInRange(&probe, 11, owner2), nullptr);
    map.ClearStarSearchMarks(nullptr);
    // Sensor range on both axes.
    EXPECT_EQ(map.FindStarInSensorRange(&probe, 1), a);
    EXPECT_EQ(map.FindStarInSensorRange(&probe, 1), b);
    map.ClearStarSearchMarks(nullptr);
    probe.MoveTo(Square(59, 59)); // corner sector: neighbours outside the galaxy are empty
    EXPECT_EQ(map.FindStarInRange(&probe, 100, nullptr), f);
}

TEST_F(FinderFixture, CheckSquareFreeWorksInSquaresAndSeesNeighbouringSectors) {
    int32_t x = 30, y = 31;
    EXPECT_EQ(map.CheckSquareFree(&x, &y), 1); // free: unchanged
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 31);
    x = 14, y = 14;
    ASSERT_EQ(map.CheckSquareFree(&x, &y), 1);
    EXPECT_EQ(std::max(std::abs(x - 14), std::abs(y - 14)), 1);
    // A square at a sector's edge whose neighbours across the edge are taken.
    for (int32_t yy = 10; yy <= 14; ++yy)
        for (int32_t xx = 10; xx <= 14; ++xx)
            if (xx != 12 || yy != 12)
                Star(3, xx, yy);
    Star(3, 12, 12);
    x = 12, y = 12; // sector (1, 1), its west and north neighbours are sector 0
    ASSERT_EQ(map.CheckSquareFree(&x, &y), 1);
    EXPECT_EQ(std::max(std::abs(x - 12), std::abs(y - 12)), 3);
    // Clamped to the map; no mark is left behind.
    x = -5, y = 900;
    EXPECT_EQ(map.CheckSquareFree(&x, &y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 59);
    for (int32_t yy = 0; yy < 60; ++yy)
        for (int32_t xx = 0; xx < 60; ++xx)
            ASSERT_EQ(map.QuerySquare(xx, yy)[0] & 0x07800000u, 0u);
}

TEST_F(FinderFixture, FactoriesAndStarSectors) {
    map_test::ModelFixture models;
    OVObject* plain = map.CreatePlainObject("cursor01");
    EXPECT_EQ(plain->QueryIndex(), 1);
    EXPECT_EQ(plain->QueryOwnerMap(), &map);
    EXPECT_NE(plain->QuerySprite(0), nullptr);
    OVObject* star = map.CreateStar("Probe", 42);
    EXPECT_EQ(star->QueryIndex(), 42);
    EXPECT_EQ(star->QueryKind(), map_kind::kStar);
    EXPECT_EQ(star->QuerySectorKey(), -1); // not filed by the factory
    EXPECT_EQ(far->QueryIndex(), 2);
    EXPECT_EQ(far->QueryKind(), map_kind::kAnomaly);
    OVObject* boom = map.CreateExplosion(a);
    EXPECT_EQ(boom->QueryKind(), map_kind::kExplosion);
    EXPECT_TRUE(std::string(boom->QueryName()) == "Explosion01" || std::string(boom->QueryName()) == "Explosion02");
    EXPECT_EQ(boom->QueryX(), a->QueryX());
    EXPECT_EQ(boom->QueryIndex(), 2);
    map.MarkStarSectors(5);
    EXPECT_EQ(map.QuerySquare(12, 23)[0] & 0x06000000u, 0x06000000u); // sector (1, 1)
    EXPECT_EQ(map.QuerySquare(0, 11)[0] & 0x06000000u, 0x06000000u);  // sector (0, 0)
    EXPECT_EQ(map.QuerySquare(30, 30)[0] & 0x06000000u, 0u);          // (2, 2): an anomaly only
    map.ClearSquareMarks();
    map.MarkStarSectors(3); // sector (3, 3) is beyond the sides given
    EXPECT_EQ(map.QuerySquare(40, 40)[0] & 0x06000000u, 0u);
}

} // namespace
