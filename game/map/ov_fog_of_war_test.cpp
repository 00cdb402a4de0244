#include "game/map/ov_fog_of_war.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/fog_bytes.h"
#include "game/map/fog_test_maps.h"
#include "tests/support/scoped_log.h"

namespace {

using map_test::FogMaps;

// The circle drawn row by row, '#' for a covered square.
std::vector<std::string> Picture(const FogShape& shape) {
    const int32_t r = shape.QueryRadius();
    std::vector<std::string> rows;
    for (const FogShape::Row& row : shape.QueryRows()) {
        std::string line(size_t(2 * r + 1), '.');
        for (int32_t j = 0; j < row.count; ++j)
            line[size_t(row.first + j + r)] = '#';
        rows.push_back(line);
    }
    return rows;
}

TEST(FogShapeTest, SensorCirclesOfRadiusOneToFour) {
    using Rows = std::vector<std::string>;
    EXPECT_EQ(Picture(FogShape(1)), (Rows{"...", ".#.", "..."}));
    EXPECT_EQ(Picture(FogShape(2)), (Rows{".....", ".###.", ".###.", ".###.", "....."}));
    EXPECT_EQ(Picture(FogShape(3)),
              (Rows{".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}));
    EXPECT_EQ(Picture(FogShape(4)), (Rows{".........", "..#####..", ".#######.", ".#######.", ".#######.", ".#######.",
                                          ".#######.", "..#####..", "........."}));
}

TEST(OVFogOfWarTest, CirclesCountInAndOutAndNeverTouchUnexploredSquares) {
    FogMaps m(20, 20);
    m.fog.AddSensor(0, 2, 5, 5, -1, -1);
    m.fog.AddSensor(0, 2, 6, 5, -1, -1);
    EXPECT_EQ(m.Byte(5, 5), 2); // both cover it
    EXPECT_EQ(m.Byte(4, 5), 1);
    EXPECT_EQ(m.Byte(3, 5), 255);
    m.fog.RemoveSensor(0, 2, 6, 5);
    EXPECT_EQ(m.Byte(5, 5), 1);
    EXPECT_EQ(m.Byte(7, 5), 0); // explored, not seen now
    m.fog.RemoveSensor(0, 2, 5, 5);
    EXPECT_EQ(m.Byte(5, 5), 0);
    // Removing again changes nothing: counts stop at 0, unexplored squares stay unexplored.
    m.fog.RemoveSensor(0, 2, 5, 5);
    m.fog.RemoveSensor(0, 2, 15, 15);
    EXPECT_EQ(m.Byte(5, 5), 0);
    EXPECT_EQ(m.Byte(15, 15), 255);
    EXPECT_EQ(m.fog.IsFoggedAt(15, 15), 1);
    EXPECT_EQ(m.fog.IsFoggedAt(-1, 3), 1);
    EXPECT_EQ(m.fog.IsFoggedAtPixel(99999, 0), 1);
}

TEST(OVFogOfWarTest, CountsSaturateAt254BothWays) {
    FogMaps m(8, 8);
    for (int i = 0; i < 300; ++i)
        m.fog.AddSensor(0, 1, 3, 3, -1, -1);
    EXPECT_EQ(m.Byte(3, 3), 254);
    m.fog.RemoveSensor(0, 1, 3, 3);
    EXPECT_EQ(m.Byte(3, 3), 253);
    for (int i = 0; i < 300; ++i)
        m.fog.RemoveSensor(0, 1, 3, 3);
    EXPECT_EQ(m.Byte(3, 3), 0);
}

TEST(OVFogOfWarTest, EdgeMasksTakeTheCornersEachNeighbourTouches) {
    FogMaps m(5, 5);
    // Only the centre (2, 2) is seen; each neighbour set to 0 in turn.
    struct Case {
        int32_t x, y;
        uint32_t mask;
    } cases[] = {{1, 1, 1}, {2, 1, 3}, {3, 1, 2}, {1, 2, 5}, {3, 2, 10}, {1, 3, 4}, {2, 3, 12}, {3, 3, 8}};
    for (const Case& c : cases) {
        FogMaps f(5, 5);
        fog::FogByteSet(f.fogMap.QuerySquare(c.x, c.y), 0, 0);
        EXPECT_EQ(f.fog.QueryEdgeMask(2, 2, 0), c.mask) << c.x << "," << c.y;
        EXPECT_EQ(f.fog.QueryEdgeMask2(2, 2, 0, 255), 15u);
    }
    // Neighbours off the map set nothing.
    EXPECT_EQ(m.fog.QueryEdgeMask(0, 0, 255), 2u | 4u | 8u);
}

TEST(OVFogOfWarTest, TilesFollowTheStatesAroundEachSquare) {
    FogMaps m(12, 12);
    m.fog.AddSensor(0, 3, 5, 5, -1, -1); // squares 3..7 seen
    // Inside, all neighbours seen: clear.
    EXPECT_EQ(m.Kind(5, 5), OVFogOfWar::kKindClear);
    // A seen square next to unexplored ones: two edge tiles, high byte t + 32, low byte o + 16.
    EXPECT_EQ(m.Kind(3, 5), OVFogOfWar::kKindDoubleEdge);
    EXPECT_EQ(m.Pattern(3, 5), (5u + 32) * 256 + 5 + 16);
    EXPECT_EQ(m.Kind(10, 10), OVFogOfWar::kKindSolid);
    // Move the circle away: the old squares are explored but unseen.
    m.fog.AddSensor(0, 3, 8, 5, 5, 5);
    EXPECT_EQ(m.Byte(3, 5), 0);
    EXPECT_EQ(m.Kind(3, 5), OVFogOfWar::kKindEdge); // unexplored to the west
    EXPECT_EQ(m.Pattern(3, 5), 5u);
    EXPECT_EQ(m.Kind(4, 5), OVFogOfWar::kKindDim);
    // A seen square beside unseen ones only: one edge tile from the second run.
    EXPECT_EQ(m.Kind(6, 5), OVFogOfWar::kKindEdge);
    EXPECT_EQ(m.Pattern(6, 5), 5u + 16);
    // No redraw mark is left in the game map.
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x)
            ASSERT_EQ(m.gameMap.QuerySquare(x, y)[0] & OVFogOfWar::kRedrawMark, 0u) << x << "," << y;
}

TEST(OVFogOfWarTest, ColumnZeroAndRowZeroAreRedrawnLikeOtherSquares) {
    FogMaps m(10, 10);
    m.fog.AddSensor(0, 2, 0, 0, -1, -1);
    EXPECT_EQ(m.Byte(0, 0), 1);
    EXPECT_NE(m.Kind(0, 0), OVFogOfWar::kKindSolid);
    EXPECT_EQ(m.Kind(1, 1), OVFogOfWar::kKindDoubleEdge);
    m.fog.AddSensor(0, 2, 5, 0, 0, 0);
    EXPECT_EQ(m.Kind(0, 0), OVFogOfWar::kKindDim);
}

TEST(OVFogOfWarTest, AOneSquareMoveChangesOnlyTheBoxAroundBothPositions) {
    FogMaps m(30, 30);
    m.fog.AddSensor(0, 4, 10, 10, -1, -1);
    std::vector<uint32_t> before;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x)
            before.push_back(m.fogMap.QuerySquare(x, y)[0] ^ m.fogMap.QuerySquare(x, y)[1]);
    m.fog.AddSensor(0, 4, 11, 10, 10, 10);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            const uint32_t now = m.fogMap.QuerySquare(x, y)[0] ^ m.fogMap.QuerySquare(x, y)[1];
            const bool inBox = x >= 10 - 5 && x <= 11 + 5 && y >= 10 - 5 && y <= 10 + 5;
            if (!inBox) {
                EXPECT_EQ(now, before[size_t(y * 30 + x)]) << x << "," << y;
            }
        }
}

TEST(OVFogOfWarTest, RebuildKeepsExplorationAndCountsTheSensorsAgain) {
    FogMaps m(16, 16);
    m.fog.AddSensor(0, 2, 3, 3, -1, -1);
    m.fog.AddSensor(0, 2, 3, 3, -1, -1);
    m.fog.Rebuild({{10, 10, 2}});
    EXPECT_EQ(m.Byte(3, 3), 0);
    EXPECT_EQ(m.Kind(3, 3), OVFogOfWar::kKindDim);
    EXPECT_EQ(m.Kind(2, 2), OVFogOfWar::kKindEdge); // unexplored to the north-west
    EXPECT_EQ(m.Byte(10, 10), 1);
    EXPECT_EQ(m.Byte(0, 15), 255);
    EXPECT_EQ(m.Kind(0, 15), OVFogOfWar::kKindSolid);
    m.fog.RevealAll();
    EXPECT_EQ(m.Byte(0, 15), 1);
    EXPECT_EQ(m.Kind(0, 15), OVFogOfWar::kKindClear);
    EXPECT_EQ(m.fog.IsFoggedAtPixel(15 * 64 + 3, 0), 0);
}

} // namespace
