// The Quorin's ship orders: hunters that are badly hurt go home and clever ones join the empire's
// troop ships; defenders and fortifiers in orbit stop passing troop ships; escorts give up on a
// target enough others already chase.
#include "game/ai/ai_draw.h"
#include "game/ai/ai_ship_support.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

using namespace ai_ships;

namespace {

// Escorts leave a target to the others once this many of the empire's ships chase it.
constexpr int32_t kCrowdedTarget = 4;

// Exactly half is not badly hurt: of 50 hit points, 25 still fights on and 24 does not.
bool IsBadlyHurt(classStarship* ship) {
    return float(ship->QueryMaxHitPoints()) * 0.5f > float(ship->QueryHitPoints());
}

} // namespace

// Gives each living ship of the empire one order by its mission. A mission changed here takes
// effect in the next run, because the switch has already read the old one.
void AIQuorin::OrderShips() {
    if (!QueryGalaxy() || !GameMap())
        return;
    BeginShipOrders(*this);
    const int32_t self = QueryIndex();
    const int32_t intelligence = QueryIntelligence();
    // Does nothing unless the ship is in orbit and the empire's intelligence is above 60, so
    // callers need not test this first. Without a troop ship to stop, the ship's orders stay as
    // they were.
    auto intercept = [this, intelligence](classStarship* ship) {
        if (intelligence > 60 && ship->IsInOrbit())
            if (classStarship* troops = FindTroopShipToIntercept(ship))
                ship->Pursue(troops);
    };
    for (classStarship* ship = GameMap()->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (!IsOwnLivingShip(ship, self))
            continue;
        switch (ship->QueryAIMission()) {
        case kAttackStar:
            OrderAttackStar(ship, false);
            break;
        case kColonise:
            OrderColonise(ship);
            break;
        case kSurvey:
            ship->RunAIOrder(kSurvey);
            break;
        case kTrade:
            OrderTrade(ship);
            break;
        case kPatrol:
            OrderPatrol(ship, 20);
            break;
        case kHuntShips: {
            const bool hurt = IsBadlyHurt(ship);
            if (intelligence > 50 && hurt) {
                // Going home comes before joining troop ships, so a clever empire never sends a
                // badly hurt hunter along as an escort.
                ship->ReturnToNearestColony();
            } else if (classStarship* troops = intelligence > 50 ? FindTroopShipToJoin(ship) : nullptr) {
                ship->Pursue(troops);
                ship->SetAIMission(kEscort);
            } else if ((!hurt || !ship->IsInOrbit()) && QueryEnemyStrength() != 0 && FindAttackTarget(ship)) {
                // Only an empire with intelligence of 50 or less gets here with a hurt ship. In
                // orbit such a ship stays where it is; one already under way keeps hunting.
                ship->Pursue(ship->QueryTargetShip());
            }
            break;
        }
        case kStayHome:
            // A guard in orbit of a clever empire stays there when nothing passes. The others are
            // sent to the nearest colony, except decorations, which are left alone.
            if (intelligence > 60 && ship->IsInOrbit())
                intercept(ship);
            else if (!IsDecoration(ship))
                ship->ReturnToNearestColony();
            break;
        case kBuildStarbase:
            OrderBuildStarbase(ship, true, false);
            // A goal of -1 means that no building site was found, so a leftover course is
            // cancelled.
            if (ship->QueryGoalX() == -1)
                ship->CancelDestination();
            break;
        case kFortify:
            FindStarToFortify(ship);
            // Comes after the search for a star, so that a passing troop ship takes precedence
            // over the fortifying order.
            intercept(ship);
            break;
        case kEscort:
            // A ship to attack is looked for only when there is none to escort.
            if (FindShipToEscort(ship) || FindShipToAttack(ship)) {
                ship->Pursue(ship->QueryTargetShip());
            } else if (DrawAIBelow(20) == 1 ||
                       (ship->QueryTargetShip() && ship->QueryTargetShip()->QueryPursuers(self) >= kCrowdedTarget)) {
                // Without a ship to escort or attack, the escort becomes a hunter on a lucky draw
                // or when four or more pursuers are on its target. Otherwise it keeps its mission
                // and tries again in the next run.
                ship->SetAIMission(kHuntShips);
            }
            break;
        default:
            OrderGoHome(ship);
            break;
        }
    }
}
