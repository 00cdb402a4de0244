/*
 * Tests how ships spend moves: animated, in quick moves, by teleport and through the ship mover.
 * Each test places ships on the fixture's map, gives them moves and a destination, runs one of
 * these ways and checks square, moves and remaining path. The hooks, the probe handlers, the fog
 * of war and the mover are shared by the whole program, so whatever a test sets there has to be
 * undone before the next one. The last test runs the mover thread beside the frame step.
 */
#include <gtest/gtest.h>

#include <thread>

#include "game/empire/galaxy.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ship_move_fixture.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/ship_mover.h"
#include "game/map/ship_probe_handlers.h"

namespace map_test {
namespace {

// Seconds per frame, which makes 50 frames a second.
constexpr float kFrame = 0.02f;

class MovementTest : public ShipMoveFixture {
protected:
    // This body runs before fog_ is destroyed, so the fog of war lets go of the layer while it
    // still exists.
    ~MovementTest() override {
        SetShipMoveHooks(ShipMoveHooks{});
        FogOfWar().Init(nullptr, nullptr);
        FogOfWar().Clear();
        QueryShipMover().Reset();
    }
    // Frames of kFrame seconds until the ship stops; how many frames it took.
    static int32_t Animate(classStarship* ship) {
        int32_t frames = 0;
        // The limit of 10000 frames turns a ship that never stops into a failed expectation
        // instead of a hang. The final call, which returns 0, is not counted.
        while (ship->AnimateStep(kFrame) && ++frames < 10000) {
        }
        return frames;
    }
    // Owner 3, the default, is a computer player. A destination the ship refuses is reported here
    // through the nonzero result of SetDestination.
    classStarship* ShipWithDestination(int32_t x, int32_t y, int32_t gx, int32_t gy, int32_t moves, int32_t owner = 3) {
        classStarship* ship = ShipAt(x, y, owner);
        ship->SetMovesLeft(moves);
        ship->PlotPathTo(gx, gy);
        EXPECT_EQ(ship->SetDestination(gx, gy, 0), 0);
        return ship;
    }
    // The player's fog layer with a sensor circle of the radius at (x, y).
    void PlayerSees(int32_t x, int32_t y, int32_t radius) {
        fog_.SetSquarePixelSize(64, 64);
        fog_.SetSectorSize(12, 12);
        fog_.SetCellsPerSquare(3, 0xFFFFFFFF);
        fog_.SetDefaultCodes(OVFogOfWar::FogCode(), OVFogOfWar::FogCode());
        // The layer has the map's size and the same 64-pixel squares, so one pair of coordinates
        // serves both.
        fog_.NewMap(map_.QueryWidth(), map_.QueryHeight());
        const uint32_t unexplored[2] = {0xFFFFFFFF, 0xFFFFFFFF};
        fog_.FillMap(unexplored, 0);
        // The layer must be bound before AddSensor, which puts the circle into it.
        FogOfWar().Init(&fog_, &map_);
        FogOfWar().AddSensor(0, radius, x, y, -1, -1);
    }

    OVTileMap fog_;
};

TEST_F(MovementTest, OneMoveOnAThreeSquarePathMovesOneSquareAndKeepsTheRest) {
    classStarship* animated = ShipWithDestination(5, 5, 8, 5, 1);
    Animate(animated);
    EXPECT_EQ(animated->QueryTileX(), 6);
    EXPECT_EQ(animated->QueryTileY(), 5);
    EXPECT_EQ(animated->QueryMovesLeft(), 0);
    // One character for each step left, 6 being the heading towards larger x: two of the three
    // steps remain.
    EXPECT_EQ(Headings(animated), "66");
    EXPECT_FLOAT_EQ(animated->QueryX(), 6 * 64 + 32);

    // The same trip as a quick move, on another row so that the two ships do not meet.
    classStarship* quick = ShipWithDestination(5, 10, 8, 10, 1);
    EXPECT_EQ(quick->QuickMove(), 0);
    EXPECT_EQ(quick->QueryTileX(), 6);
    EXPECT_EQ(Headings(quick), "66");
    EXPECT_TRUE(quick->HasDestination());
}

TEST_F(MovementTest, ComputerShipsTravelTwiceAsFastOnScreenAndBothPayOneMovePerSquare) {
    classStarship* human = ShipWithDestination(5, 5, 9, 5, 4, 0);
    classStarship* computer = ShipWithDestination(5, 8, 9, 8, 4, 3);
    for (classStarship* ship : {human, computer}) {
        // Heading 6 is 6 * 45 = 270 degrees. Facing that way already, the ships spend no frame on
        // turning.
        ship->SetFacingAngle(270.0f);
        ship->AnimateStep(0.05f);
    }
    // In 0.05 seconds the human ship covers 20 pixels and the computer ship 40. Neither has
    // reached the next square, yet both have paid, because the move is charged at the start of the
    // step.
    EXPECT_FLOAT_EQ(human->QueryX() - (5 * 64 + 32), 20.0f);
    EXPECT_FLOAT_EQ(computer->QueryX() - (5 * 64 + 32), 40.0f);
    EXPECT_EQ(human->QueryMovesLeft(), 3);
    EXPECT_EQ(computer->QueryMovesLeft(), 3);
}

TEST_F(MovementTest, ArrivalEndsTheDestinationAndASweepGoesOnToTheNextCorner) {
    classStarship* ship = ShipWithDestination(5, 5, 7, 5, 4);
    Animate(ship);
    EXPECT_EQ(ship->QueryTileX(), 7);
    EXPECT_FALSE(ship->HasDestination());

    classStarship* sweeper = ShipAt(1, 2);
    sweeper->SetMovesLeft(10);
    sweeper->StartSectorSweep(0);
    sweeper->NextSweepLeg();
    // A short first leg to (1, 1), one square away; arriving there hands over to the next corner
    // instead of ending the destination.
    ASSERT_EQ(sweeper->SetDestination(1, 1, 0), 0);
    Animate(sweeper);
    EXPECT_EQ(sweeper->QuerySweepX(), 10);
    EXPECT_EQ(sweeper->QuerySweepY(), 1);
    EXPECT_TRUE(sweeper->HasDestination());
}

TEST_F(MovementTest, AHiddenComputerShipTeleportsUntilThePlayerSeesIt) {
    PlayerSees(12, 5, 3);
    int32_t firstSeen = 2;
    // Looks for the edge of the circle along the row rather than assuming which squares a radius
    // of 3 covers.
    while (firstSeen < 12 && FogOfWar().IsFoggedAt(firstSeen, 5))
        ++firstSeen;
    // The two checks make sure that the ship starts with hidden squares ahead and that the circle
    // was found.
    ASSERT_GT(firstSeen, 3);
    ASSERT_LT(firstSeen, 12);
    classStarship* ship = ShipWithDestination(2, 5, 16, 5, 12);
    EXPECT_EQ(ship->Teleport(), 1);
    EXPECT_EQ(ship->QueryTileX(), firstSeen);
    // If the first seen square is 9, the jump costs 7 of the 12 moves and leaves 16 - 9 = 7 steps
    // of the path.
    EXPECT_EQ(ship->QueryMovesLeft(), 12 - (firstSeen - 2));
    EXPECT_EQ(ship->CountPathSteps(), 16 - firstSeen);
    EXPECT_TRUE(ship->HasDestination());

    // With moves left after the walk nothing is seen: the jump uses all of them.
    classStarship* unseen = ShipWithDestination(2, 20, 6, 20, 4);
    EXPECT_EQ(unseen->Teleport(), 0);
    EXPECT_EQ(unseen->QueryTileX(), 6);
    EXPECT_FALSE(unseen->HasDestination());
}

TEST_F(MovementTest, AShipRefusedAtEveryStepGivesUpAfterFiftyPlans) {
    ShipProbeHandlers handlers;
    // A ship that lets the planner through but refuses whoever tries to enter its square.
    handlers.encounterShip = [](classStarship* ship, classStarship*) {
        const int32_t mode = ship->QueryProbeMode();
        // Planning is let through so that the planner keeps choosing the refused square;
        // kProbeAnimationEnd passes because that ship has already moved.
        if (mode != classStarship::kProbePlanning && mode != classStarship::kProbeAnimationEnd)
            ship->SetEncounterFlags(ship->QueryEncounterFlags() | classStarship::kEncounterBlocked);
        return 0;
    };
    SetShipProbeHandlers(handlers);
    ShipAt(7, 5, 4);
    classStarship* ship = ShipWithDestination(5, 5, 12, 5, 4, 0);
    // Without the autopilot, a refusal would cancel the destination of a ship of owner 0 at once
    // and nothing would be planned again.
    ship->SetAutoPilot(1);
    EXPECT_EQ(ship->QuickMove(), 0);
    SetShipProbeHandlers(ShipProbeHandlers{});
    EXPECT_EQ(ship->QueryReplanCount(), classStarship::kReplanGiveUp);
    EXPECT_EQ(ship->QueryMovesLeft(), 0);
    // It made the one free step to (6, 5) and was refused at (7, 5) until the limit took its
    // remaining moves.
    EXPECT_EQ(ship->QueryTileX(), 6);
    EXPECT_FALSE(ship->HasDestination());
}

TEST_F(MovementTest, AStuckShipIsMovedOffAForeignShipsSquareUnlessBoxedIn) {
    classStarship* ship = ShipAt(5, 5);
    ShipAt(5, 5, 4);
    ship->PlotPathTo(9, 9);
    ship->RecoverStuck();
    EXPECT_FALSE(ship->HasDestination());
    EXPECT_EQ(ship->QueryTileX(), 5);
    // Heading 0, one square down, is tried first and is free.
    EXPECT_EQ(ship->QueryTileY(), 6);

    classStarship* boxed = ShipAt(20, 20);
    // Eight ships fill the neighbouring squares, and the ninth, at heading 8, stands on the ship's
    // own square. Without it the ship would not count as stuck.
    for (int32_t heading = 0; heading < 9; ++heading)
        ShipAt(20 + (heading < 8 ? ship_path::kHeadingDx[heading] : 0),
               20 + (heading < 8 ? ship_path::kHeadingDy[heading] : 0), 4);
    boxed->RecoverStuck();
    EXPECT_EQ(boxed->QueryTileX(), 20);
    EXPECT_EQ(boxed->QueryTileY(), 20);
}

TEST_F(MovementTest, ABlockedFirstStepIsReplannedAroundTheBlocker) {
    classStarship* ship = ShipWithDestination(5, 5, 9, 5, 6);
    ShipAt(6, 5, 4);
    // The result is 1 although a new path exists: the refused square (6, 5) lies 3 squares from
    // the marker, far enough to plan again.
    EXPECT_EQ(ship->CheckForBlockedGoal(classStarship::kProbeAnimationStart), 1);
    ASSERT_NE(ship->QueryPath(), nullptr);
    EXPECT_NE(ship->QueryPath()->heading, 6);
    Animate(ship);
    EXPECT_EQ(ship->QueryTileX(), 9);
    EXPECT_EQ(ship->QueryTileY(), 5);
}

TEST_F(MovementTest, TheMoverMovesEveryShipUntilNoneCanMove) {
    classStarship* a = ShipWithDestination(2, 2, 20, 2, 4);
    classStarship* b = ShipWithDestination(2, 10, 2, 12, 4);
    classStarship* idle = ShipAt(30, 30);
    idle->SetMovesLeft(4);
    ShipMover mover;
    // The 6 matches the four squares of a plus the two of b; the idle ship has no destination and
    // keeps its moves.
    EXPECT_EQ(mover.MoveTurn(&map_, kFrame), 6);
    EXPECT_EQ(a->QueryTileX(), 6);
    EXPECT_EQ(a->QueryMovesLeft(), 0);
    EXPECT_EQ(b->QueryTileY(), 12);
    EXPECT_FALSE(b->HasDestination());
    EXPECT_EQ(idle->QueryMovesLeft(), 4);
    // The next turn goes on along the re-planned legs.
    a->SetMovesLeft(4);
    mover.MoveTurn(&map_, kFrame);
    EXPECT_EQ(a->QueryTileX(), 10);
}

// Run under ThreadSanitizer: the mover thread and the frame step race for the ships; the busy
// flag and the galaxy lock keep them apart.
TEST_F(MovementTest, TheMoverThreadAndTheFrameStepNeverMoveShipsAtOnce) {
    std::vector<classStarship*> ships;
    // Six ships on rows 1, 6, up to 26, far enough apart not to block each other.
    for (int32_t i = 0; i < 6; ++i)
        ships.push_back(ShipWithDestination(1, 1 + 5 * i, 30, 1 + 5 * i, 40));
    SetShipMoverMap(&map_);
    InstallShipMover();
    galaxy_->SetShipMoverEnabled(1);
    ASSERT_EQ(galaxy_->StartThreads(), 0);
    // The limit ends the test if the ships never arrive.
    for (int32_t frame = 0; frame < 20000; ++frame) {
        MoveShipsInFrame(*galaxy_, &map_, kFrame);
        // Taken only after the frame step and released at the end of each pass, so the positions
        // are read while the mover thread is held off and it can run again afterwards.
        GalaxyLock hold(*galaxy_);
        bool done = true;
        for (classStarship* ship : ships)
            done = done && ship->QueryTileX() == 30;
        if (done)
            break;
    }
    // The thread is stopped before the map is taken away and the ships are read without the lock.
    galaxy_->StopThreads();
    galaxy_->SetShipMoverEnabled(0);
    SetShipMoverMap(nullptr);
    for (classStarship* ship : ships) {
        EXPECT_EQ(ship->QueryTileX(), 30);
        // From column 1 to column 30 is 29 squares. A ship moved by both sides at once could have
        // paid more than once for a square.
        EXPECT_EQ(ship->QueryMovesLeft(), 40 - 29);
    }
    EXPECT_EQ(galaxy_->QueryShipMoveBusy(), 0);
}

} // namespace
} // namespace map_test
