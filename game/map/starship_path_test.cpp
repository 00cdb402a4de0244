/*
 * Tests how a ship's route is searched, stored and dropped. A search leaves step costs in the
 * map's cost field, and the route is kept on the ship as a linked list of heading steps, which
 * Headings prints as one digit per step. The cost field belongs to the map and outlives a search,
 * so a test that runs one directly must also reset it. SetDestination returns 0 when a path is
 * stored and 1 when none is; the 1 alone does not tell whether the destination was kept.
 */
#include <gtest/gtest.h>

#include "game/map/ship_move_fixture.h"

namespace map_test {
namespace {

class PathTest : public ShipMoveFixture {};

// The cost field at the goal after a search of the ship's step costs, before it is reset.
uint32_t SearchCost(OVTileMap& map, classStarship* ship, int32_t gx, int32_t gy) {
    AStarNode result;
    // A failed search gives 0, which matches none of the expected costs, so it shows up as a
    // mismatch.
    if (map.CalcAStarPath(ship, ship->QueryTileX(), ship->QueryTileY(), &classStarship::AStarStepCost, gx, gy,
                          classStarship::kPathFlags, &result, 0, classStarship::kPathNodeLimit) != ERRORSTATUS_OK)
        return 0;
    // The cost has to be read before the reset, and the reset has to happen because the caller
    // searches the same map again for its next case.
    const uint32_t cost = map.QueryCostField(map.QuerySquare(gx, gy));
    map.ResetCostFieldFrom(ship->QueryTileX(), ship->QueryTileY());
    return cost;
}

TEST_F(PathTest, StraightStepsCostTwoAndDiagonalStepsThree) {
    classStarship* ship = ShipAt(10, 10);
    const struct {
        int32_t dx, dy;
        uint32_t cost;
    } cases[] = {{1, 0, 2}, {5, 0, 10}, {0, -4, 8}, {3, 3, 9}, {-6, 6, 18}, {4, 1, 9}};
    // The cheapest route takes as many diagonals as it can: (4, 1) is one diagonal and three
    // straight steps, 3 + 3 * 2 = 9.
    for (const auto& c : cases)
        EXPECT_EQ(SearchCost(map_, ship, 10 + c.dx, 10 + c.dy), c.cost) << c.dx << "," << c.dy;
}

TEST_F(PathTest, OneDiagonalStepIsPreferredToTwoStraightOnes) {
    classStarship* ship = ShipAt(10, 10);
    ship->SetMovesLeft(4);
    EXPECT_EQ(ship->PlotPathTo(11, 11), 0);
    EXPECT_EQ(ship->SetDestination(11, 11, 0), 0);
    // Heading 7 is one step along +x and +y at a cost of 3, against 4 for two straight steps.
    // Heading 0 is +y, and the second order replaces the first path instead of adding to it.
    EXPECT_EQ(Headings(ship), "7");
    EXPECT_EQ(ship->SetDestination(10, 13, 0), 0);
    EXPECT_EQ(Headings(ship), "000");
}

TEST_F(PathTest, AForeignShipOnTheGoalIsReachableButOneBeforeItBlocksItsSquare) {
    classStarship* ship = ShipAt(5, 5);
    ship->SetMovesLeft(10);
    ShipAt(9, 5, 4);
    ship->PlotPathTo(9, 5);
    ASSERT_EQ(ship->SetDestination(9, 5, 0), 0);
    EXPECT_EQ(Headings(ship), "6666");

    ShipAt(8, 5, 4);
    ASSERT_EQ(ship->SetDestination(9, 5, 0), 0);
    // Around the square before the goal.
    int32_t x = 5, y = 5;
    // Replays the headings from the ship's square (5, 5), so the test accepts a detour on either
    // side as long as it ends on the goal.
    for (const ShipPathStep* step = ship->QueryPath(); step; step = step->next) {
        x += ship_path::kHeadingDx[step->heading];
        y += ship_path::kHeadingDy[step->heading];
        EXPECT_FALSE(x == 8 && y == 5);
    }
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 5);
    // No mark of the refused square is left for the next search to misread.
    EXPECT_EQ(map_.QueryCostField(map_.QuerySquare(8, 5)), map_.QueryCostFieldMax());
}

TEST_F(PathTest, AGoalSurroundedByForeignShipsCancelsTheDestination) {
    classStarship* ship = ShipAt(2, 2);
    ship->SetMovesLeft(10);
    // One foreign ship on each of the eight neighbours of (9, 9) leaves no square from which the
    // goal could be entered.
    for (int32_t heading = 0; heading < 8; ++heading)
        ShipAt(9 + ship_path::kHeadingDx[heading], 9 + ship_path::kHeadingDy[heading], 4);
    ship->PlotPathTo(9, 9);
    EXPECT_EQ(ship->SetDestination(9, 9, 0), 1);
    EXPECT_FALSE(ship->HasDestination());
    EXPECT_EQ(ship->QueryPath(), nullptr);
}

TEST_F(PathTest, PlanningToTheOwnSquareCancels) {
    classStarship* ship = ShipAt(3, 3);
    ship->SetMovesLeft(3);
    ship->PlotPathTo(5, 5);
    EXPECT_EQ(ship->SetDestination(3, 3, 1), 1);
    EXPECT_FALSE(ship->HasDestination());
}

TEST_F(PathTest, ClipLegGoalCutsToAboutOneTurn) {
    classStarship* ship = ShipAt(10, 10);
    const struct {
        int32_t moves, gx, gy, wantX, wantY;
    } cases[] = {
        {4, 12, 10, 12, 10}, // within moves + 1: kept
        {4, 16, 10, 14, 10}, // cut to the turn's moves (4)
        {0, 20, 13, 14, 13}, // |dy| below the cut
        {4, 2, 2, 6, 6},     // negative directions
    };
    for (const auto& c : cases) {
        ship->SetMovesLeft(c.moves);
        int32_t gx = c.gx, gy = c.gy;
        ship->ClipLegGoal(10, 10, &gx, &gy);
        EXPECT_EQ(gx, c.wantX) << c.gx << "," << c.gy;
        EXPECT_EQ(gy, c.wantY) << c.gx << "," << c.gy;
        // The ship remembers the clipped goal as well as handing it back through the pointers.
        EXPECT_EQ(ship->QueryLegGoalX(), gx);
        EXPECT_EQ(ship->QueryLegGoalY(), gy);
    }
}

TEST_F(PathTest, ClearPathKeepsOnlyTheStepInFlight) {
    classStarship* ship = ShipAt(3, 3);
    for (int32_t heading : {6, 6, 0})
        ship->AppendPathStep(heading);
    ship->QueryPath()->flags |= ShipPathStep::kInFlight;
    ship->PushPathStep(2);
    // The pushed 2 goes behind the step in flight, not in front of it. ClearPath(0) then spares
    // that step, and ClearPath(1) removes it too.
    EXPECT_EQ(Headings(ship), "6260");
    ship->ClearPath(0);
    EXPECT_EQ(Headings(ship), "6");
    ship->ClearPath(1);
    EXPECT_EQ(ship->QueryPath(), nullptr);
}

TEST_F(PathTest, AWalkBackThatFindsNoWayStopsAndCancelsTheOrder) {
    classStarship* ship = ShipAt(5, 5);
    ship->PlotPathTo(0, 0);
    // A goal in the corner with a cost but no reached neighbour: the walk must neither repeat a
    // direction off the map nor keep a path.
    map_.SetCell(0, 0, 1, 0xFFFF, 12);
    EXPECT_EQ(ship->ExtractPathToShip(0, 0, classStarship::kPathFlags), 1);
    EXPECT_EQ(ship->QueryPath(), nullptr);
    EXPECT_FALSE(ship->HasDestination());
    // Takes the planted cost out of the map again.
    map_.ResetCostField();
}

class LongPathTest : public ShipMoveFixture {
protected:
    LongPathTest() : ShipMoveFixture(270, 3) {}
};

TEST_F(LongPathTest, APathOfMoreThan250StepsIsDroppedAndTheDestinationKept) {
    classStarship* ship = ShipAt(1, 1);
    // 300 moves exceed the 261 steps to x = 262, so a cut like the one ClipLegGoal makes would not
    // shorten the route.
    ship->SetMovesLeft(300);
    ship->PlotPathTo(262, 1);
    // Here 1 means only that no path is stored: 262 - 1 = 261 steps is over the limit, yet the
    // destination stays. From 1 to 251 is exactly 250 steps.
    EXPECT_EQ(ship->SetDestination(262, 1, 0), 1);
    EXPECT_EQ(ship->QueryPath(), nullptr);
    EXPECT_TRUE(ship->HasDestination());
    // 250 steps are still a path.
    EXPECT_EQ(ship->SetDestination(251, 1, 0), 0);
    EXPECT_EQ(ship->CountPathSteps(), 250);
}

} // namespace
} // namespace map_test
