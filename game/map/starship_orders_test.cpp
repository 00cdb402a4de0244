/*
 * Runs a ship's orders on the fixture's map and checks the targets, markers and flags they leave
 * behind. Most tests place ships and stars by square, give the ship moves, call RunAIOrder with a
 * mode number and then read the target and the marker. Others drive the sweep, the keyboard and
 * the watches directly. Random choices are seeded first, so each run draws the same values. Hooks
 * and starbase weights are shared beyond one test, and the fixture class puts them back at the
 * end.
 */
#include <gtest/gtest.h>

#include "game/map/anomaly.h"
#include "game/map/ship_move_fixture.h"
#include "game/map/ship_move_hooks.h"

namespace map_test {
namespace {

// Ships and stars of the tested side belong to civilization 3, the owner ShipAt gives when none is
// named. It is at war with 4, relation 1, and at peace with 5, relation 5, so each test can set a
// valid target beside one that must be ignored.
class OrdersTest : public ShipMoveFixture {
protected:
    OrdersTest() {
        enemy_ = galaxy_->CreatePlainCivilization("Enemy", 4, "");
        neutral_ = galaxy_->CreatePlainCivilization("Neutral", 5, "");
        civ_->SetRelation(4, 1);
        civ_->SetRelation(5, 5);
    }
    ~OrdersTest() override {
        // The hooks and weights are set through free functions and would otherwise carry over into
        // the next test.
        SetShipMoveHooks(ShipMoveHooks{});
        for (int32_t civ : {3, 4, 5})
            SetStarbaseWeights(civ, StarbaseWeights{});
    }

    classCivilization* enemy_ = nullptr;
    classCivilization* neutral_ = nullptr;
};

TEST_F(OrdersTest, ASweepFromOutsideFliesToTheNorthWestCornerThenGoesClockwise) {
    classStarship* ship = ShipAt(20, 20);
    ship->SetMovesLeft(4);
    ship->StartSectorSweep(int32_t(OVTileMap::MakeSectorKey(0, 0)));
    // Each row places the ship and names the corner it must head for next. The first starts
    // outside the sector, the next four stand on a corner and move on, and the last is inside but
    // off the corner, so the target stays at 1, 1.
    const struct {
        int32_t atX, atY, cornerX, cornerY;
    } legs[] = {{20, 20, 1, 1}, {1, 1, 10, 1}, {10, 1, 10, 10}, {10, 10, 1, 10}, {1, 10, 1, 1}, {5, 5, 1, 1}};
    for (const auto& leg : legs) {
        ship->PlaceAtSquare(leg.atX, leg.atY);
        ship->NextSweepLeg();
        EXPECT_EQ(ship->QuerySweepX(), leg.cornerX) << leg.atX << "," << leg.atY;
        EXPECT_EQ(ship->QuerySweepY(), leg.cornerY) << leg.atX << "," << leg.atY;
        // The marker falls on the corner because the ship has no target ship or star, which
        // PlotPathTo would prefer.
        EXPECT_EQ(ship->QueryMarkerX(), leg.cornerX);
        EXPECT_EQ(ship->QueryMarkerY(), leg.cornerY);
    }
    EXPECT_EQ(ship->RunAIOrder(10), 1);
    EXPECT_EQ(ship->ClearSectorSweep(), 1);
    EXPECT_EQ(ship->QuerySweepSector(), -1);
    // The second call answers 0, as the sweep was already off.
    EXPECT_EQ(ship->ClearSectorSweep(), 0);
}

TEST_F(OrdersTest, ZeroWeightsGiveRoleOneAndASiteOfRoleThree) {
    classStarship* ship = ShipAt(5, 5);
    // Many seeds are tried because the result must not depend on the draw when all weights are
    // zero.
    for (uint32_t seed = 1; seed < 20; ++seed) {
        SeedRandom(seed);
        ship->ChooseAIRole();
        EXPECT_EQ(ship->QueryStarbaseRole(), 1);
        int32_t x = 0, y = 0;
        ship->ChooseStarbaseSite(&x, &y);
        EXPECT_EQ(ship->QueryStarbaseRole(), 3);
    }
    // With nearly all the weight on the third role, most draws must give it; the limit of 15 in 20
    // leaves room for a few others.
    SetStarbaseWeights(3, StarbaseWeights{{0, 0, 1000}});
    SeedRandom(3);
    int threes = 0;
    for (int i = 0; i < 20; ++i) {
        ship->ChooseAIRole();
        threes += ship->QueryStarbaseRole() == 3;
    }
    EXPECT_GT(threes, 15);
}

TEST_F(OrdersTest, AStarbaseSiteSearchEndsWithoutTerritoryAndFindsOneInside) {
    classStarship* ship = ShipAt(30, 30);
    // No star of the owner: no square is within its territory; the bounded search falls back to
    // a free square by the ship.
    int32_t x = 0, y = 0;
    EXPECT_EQ(ship->ChooseStarbaseSite(&x, &y), 1);
    // The fallback square must touch the ship's own, so x and y lie between 29 and 31.
    EXPECT_LE(std::abs(x - 30), 1);
    EXPECT_LE(std::abs(y - 30), 1);

    // The star at 5, 5 makes sector 0, 0 the owner's; a square belongs to it when both coordinates
    // divided by 12 give 0.
    StarAt(0, 5, 5, 3);
    for (uint32_t seed = 1; seed < 10; ++seed) {
        SeedRandom(seed);
        ASSERT_EQ(ship->ChooseStarbaseSite(&x, &y), 1);
        // Role 3 accepts only the owner's own sector.
        EXPECT_EQ(x / 12, 0);
        EXPECT_EQ(y / 12, 0);
        // The star's own square is taken and must never be offered.
        EXPECT_FALSE(x == 5 && y == 5);
    }
}

TEST_F(OrdersTest, AttackModeTakesTheNearestEnemyAtWarAndAFifthPursuerLooksElsewhere) {
    classStarship* near = ShipAt(10, 5, 4);
    classStarship* far = ShipAt(20, 5, 4);
    // At one square this is the closest ship to the hunter, so choosing by distance alone would
    // fail the test.
    ShipAt(6, 5, 5); // not at war
    classStarship* hunter = ShipAt(5, 5);
    hunter->SetMovesLeft(4);
    EXPECT_EQ(hunter->RunAIOrder(3), 1);
    EXPECT_EQ(hunter->QueryTargetShip(), near);
    EXPECT_EQ(near->QueryPursuers(3), 1);
    EXPECT_EQ(hunter->QueryMarkerX(), 10);
    EXPECT_EQ(hunter->QueryGoalX(), 10);

    // Four pursuers and more than 320 pixels away: the next hunter takes the other one.
    for (int i = 0; i < 3; ++i)
        near->AddPursuer(3);
    // From 2, 5 to the near ship at 10, 5 is 8 squares, or 512 pixels, beyond the 320 that would
    // let a fifth pursuer join.
    classStarship* fifth = ShipAt(2, 5);
    fifth->SetMovesLeft(4);
    EXPECT_EQ(fifth->RunAIOrder(3), 1);
    EXPECT_EQ(fifth->QueryTargetShip(), far);
    // Nearer than 320 pixels it still joins.
    classStarship* close = ShipAt(8, 5);
    close->SetMovesLeft(4);
    close->RunAIOrder(3);
    EXPECT_EQ(close->QueryTargetShip(), near);
}

TEST_F(OrdersTest, StarModesPickTheNearestStarOfTheirKind) {
    classStar* ownFar = StarAt(0, 30, 30, 3);
    classStar* ownNear = StarAt(1, 8, 8, 3);
    classStar* enemyNear = StarAt(2, 12, 5, 4);
    // This star is the nearest to the ship but must be passed over in both modes.
    StarAt(3, 6, 6, 5); // at peace
    classStar* enemyFar = StarAt(4, 40, 5, 4);
    (void)ownFar;
    classStarship* ship = ShipAt(5, 5);
    ship->SetMovesLeft(4);
    EXPECT_EQ(ship->RunAIOrder(1), 1);
    EXPECT_EQ(ship->QueryTargetStar(), enemyNear);
    // Choosing a star raises the owner's mark on it, which is how later ships know how many were
    // sent.
    EXPECT_EQ(enemyNear->QueryCivilizationMark(3), 1);
    EXPECT_EQ(ship->QueryMarkerX(), 12);
    // Four attackers already sent: the next one goes elsewhere.
    enemyNear->SetCivilizationMark(3, 4);
    EXPECT_EQ(ship->RunAIOrder(1), 1);
    EXPECT_EQ(ship->QueryTargetStar(), enemyFar);

    // Mode 9 looks for the owner's own stars and must replace the enemy star still held as target.
    EXPECT_EQ(ship->RunAIOrder(9), 1);
    EXPECT_EQ(ship->QueryTargetStar(), ownNear);
    EXPECT_EQ(ship->QueryMarkerX(), 8);
}

TEST_F(OrdersTest, VisitModeChoosesAFriendlyMemberStarOneTimeInFifty) {
    classStar* member = StarAt(0, 20, 20, 5);
    StarAt(1, 25, 20, 4); // at war
    neutral_->SetUPMember(1);
    // The enemy is a member too, so only the war can keep its star from being chosen.
    enemy_->SetUPMember(1);
    classStarship* ship = ShipAt(5, 5);
    ship->SetMovesLeft(4);
    int chosen = 0;
    // At one chance in fifty, 400 seeds should give about 8 visits; the bounds of 1 to 39 only
    // catch a rate that is far off.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SeedRandom(seed);
        // The target of the last pass is dropped, so each seed starts from a ship without orders.
        ship->CancelDestination();
        // In this mode 0 is the answer when a star was chosen.
        if (ship->RunAIOrder(6) == 0) {
            ++chosen;
            EXPECT_EQ(ship->QueryTargetStar(), member);
        }
    }
    EXPECT_GT(chosen, 0);
    EXPECT_LT(chosen, 40);
}

TEST_F(OrdersTest, OtherModes) {
    classStarship* ship = ShipAt(5, 5);
    ship->SetMovesLeft(4);
    EXPECT_EQ(ship->RunAIOrder(4), 1);

    // Being static, the variable can be written by a lambda that captures nothing.
    static int cleared = -1;
    ShipMoveHooks hooks;
    hooks.clearColonyShipDemand = [](int32_t civ) { cleared = civ; };
    SetShipMoveHooks(hooks);
    EXPECT_EQ(ship->RunAIOrder(2), 0);
    EXPECT_EQ(cleared, 3);

    // A ship with a survey target gives it up.
    OVObject* anomaly = map_.CreateAnomaly("Probe");
    anomaly->PlaceAtSquareCentre(9 * 64, 9 * 64, 0);
    map_.AddAnomaly(anomaly);
    EXPECT_EQ(ship->RunAIOrder(5), 1);
    EXPECT_EQ(ship->QueryTargetAnomaly(), anomaly);
    EXPECT_EQ(ship->QueryMarkerX(), 9);
    // The same mode run twice picks the target and then drops it; mode 8 below can then pick the
    // same anomaly again.
    EXPECT_EQ(ship->RunAIOrder(5), 1);
    EXPECT_FALSE(ship->HasDestination());
    EXPECT_EQ(ship->RunAIOrder(8), 1);
    EXPECT_EQ(ship->QueryTargetAnomaly(), anomaly);

    // A constructor picks a site in its owner's territory and heads there.
    StarAt(0, 3, 3, 3);
    // The constructor starts in sector 1, 1, so a goal in column 0 shows that it was drawn to the
    // star's sector and not to a square nearby.
    classStarship* constructor = ShipAt(20, 20);
    constructor->SetMovesLeft(4);
    EXPECT_EQ(constructor->RunAIOrder(7), 1);
    EXPECT_EQ(constructor->QueryGoalX() / 12, 0);
    EXPECT_TRUE(constructor->HasDestination());
}

TEST_F(OrdersTest, AnAnomalyLeavingTheMapIsForgottenByEveryShipHeadingForIt) {
    OVObject* anomaly = map_.CreateAnomaly("Probe");
    anomaly->PlaceAtSquareCentre(9 * 64, 9 * 64, 0);
    map_.AddAnomaly(anomaly);
    classStarship* sent = ShipAt(5, 5);
    classStarship* surveyor = ShipAt(6, 5);
    // The two ships differ only in this flag, which decides whether the marker survives once the
    // anomaly is gone.
    surveyor->SetAutoSurvey(1);
    for (classStarship* ship : {sent, surveyor}) {
        ship->SetMovesLeft(4);
        ASSERT_EQ(ship->RunAIOrder(8), 1);
        ASSERT_EQ(ship->QueryTargetAnomaly(), anomaly);
        ASSERT_TRUE(ship->HasDestination());
    }

    map_.RetireAnomaly(anomaly);
    EXPECT_EQ(sent->QueryTargetAnomaly(), nullptr);
    EXPECT_FALSE(sent->HasDestination()) << "sent there, it has nowhere to go";
    EXPECT_EQ(surveyor->QueryTargetAnomaly(), nullptr);
    EXPECT_TRUE(surveyor->HasDestination()) << "AutoSurvey keeps its course";
    // The retired anomaly is freed with the wrecks; planning again must not read it.
    map_.PurgeDeadShips(1, 100);
    // Both ships plan again, the one with a course left and the one without.
    for (classStarship* ship : {sent, surveyor})
        ship->RefreshDestination();
}

TEST_F(OrdersTest, TheKeyboardMovesOneSquareWithTheKeysHeading) {
    // Owner 0 is the player; KeyCallback ignores the ships of all others.
    classStarship* ship = ShipAt(5, 5, 0);
    ship->SetMovesLeft(0);
    ship->KeyCallback(64, 1);
    EXPECT_EQ(ship->QueryPath(), nullptr);
    ship->SetMovesLeft(2);
    // 256 is not in the key table, so even with moves left no step is added.
    ship->KeyCallback(256, 1);
    EXPECT_EQ(ship->QueryPath(), nullptr);
    ship->KeyCallback(64, 1);
    EXPECT_EQ(Headings(ship), "1");
    EXPECT_EQ(ship->QueryMarkerX(), 4);
    EXPECT_EQ(ship->QueryMarkerY(), 6);
    // The loop runs the animation until the step is finished; only then do the square and the
    // moves change, from 2 moves to 1.
    while (ship->AnimateStep(0.02f)) {
    }
    EXPECT_EQ(ship->QueryTileX(), 4);
    EXPECT_EQ(ship->QueryTileY(), 6);
    EXPECT_EQ(ship->QueryMovesLeft(), 1);
}

TEST_F(OrdersTest, GuardWakesOnlyForAnEnemyAtWarAndSentryForAnyone) {
    classStarship* guard = ShipAt(5, 5);
    guard->SetGuard(1);
    classStarship* sentry = ShipAt(5, 6);
    sentry->SetSentry(1);
    // The neutral ship is within reach of both watches, but only the sentry may react to it. The
    // guard and the sentry share an owner and do not wake each other.
    ShipAt(6, 5, 5);
    EXPECT_EQ(guard->WakeGuard(), 0);
    EXPECT_EQ(guard->QueryGuard(), 1);
    EXPECT_EQ(sentry->WakeSentry(), 1);
    EXPECT_EQ(sentry->QuerySentry(), 0);
    ShipAt(7, 5, 4);
    EXPECT_EQ(guard->WakeGuard(), 1);
    EXPECT_EQ(guard->QueryGuard(), 0);
}

TEST_F(OrdersTest, TheTurnStartWakesTheWatches) {
    classStarship* guard = ShipAt(5, 5);
    guard->SetGuard(1);
    classStarship* sentry = ShipAt(5, 6);
    sentry->SetSentry(1);
    ShipAt(6, 5, 5);
    // The same rules must hold when StartTurn calls the wake-ups: the neutral ship ends the
    // sentry's watch, and the guard stays until the enemy arrives.
    guard->StartTurn(civ_);
    sentry->StartTurn(civ_);
    EXPECT_EQ(guard->QueryGuard(), 1);
    EXPECT_EQ(sentry->QuerySentry(), 0);
    ShipAt(7, 5, 4);
    guard->StartTurn(civ_);
    EXPECT_EQ(guard->QueryGuard(), 0);
}

} // namespace
} // namespace map_test
