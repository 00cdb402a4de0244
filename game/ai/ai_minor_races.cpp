// The minor races' ships: they hunt enemies that come near their territory, settle only inside
// it, and otherwise stay at home.
#include "engine/core/debug_log.h"
#include "game/ai/ai_ship_support.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"

using namespace ai_ships;

namespace {

// Sectors beyond the territory that the minor races still defend.
constexpr uint32_t kDefendedReach = 2;
// Turns the pixel distance into map squares, so that FindAttackTarget can compare it with a ship's
// speed.
constexpr int32_t kSquarePixels = 64;

} // namespace

// Gives each of the empire's living ships one order according to its mission. Colonists and
// hunters get a course only when the search returns nonzero and has left a target on the ship;
// otherwise no new course is plotted here. A ship in orbit leaves it before its path is plotted.
void AIMinorraces::OrderShips() {
    if (!QueryGalaxy() || !GameMap())
        return;
    BeginShipOrders(*this);
    const int32_t self = QueryIndex();
    for (classStarship* ship = GameMap()->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (!IsOwnLivingShip(ship, self))
            continue;
        switch (ship->QueryAIMission()) {
        case kColonise:
            if (FindColonizeTarget(ship) && ship->QueryTargetStar()) {
                if (ship->IsInOrbit())
                    ship->LeaveOrbit();
                ship->PlotPathTo(ship->QueryTargetStar()->QueryTileX(), ship->QueryTargetStar()->QueryTileY());
            }
            break;
        case kHuntShips:
            if (FindAttackTarget(ship) && ship->QueryTargetShip()) {
                if (ship->IsInOrbit())
                    ship->LeaveOrbit();
                ship->PlotPathTo(ship->QueryTargetShip()->QueryTileX(), ship->QueryTargetShip()->QueryTileY());
            }
            break;
        case kTrade:
            OrderTrade(ship);
            break;
        case kFortify:
            DebugMessage("AI: Find star to fortify.\n");
            FindStarToFortify(ship);
            break;
        default:
            OrderGoHome(ship);
            break;
        }
    }
}

// Scans the whole ship list for the nearest enemy and returns 1 when the ship has a target to
// chase, else 0. On equal distances the ship that comes first in the list wins, because only a
// strictly smaller distance replaces the best.
int32_t AIMinorraces::FindAttackTarget(classStarship* ship) {
    classGalaxy* galaxy = QueryGalaxy();
    const OVTileMap* map = GameMap();
    if (!ship || !galaxy || !map)
        return 0;
    const int32_t self = QueryIndex();
    classStarship* current = ship->QueryTargetShip();
    // A target is also given up when the war with its owner has ended. The course goes with it, or
    // the ship would keep flying towards a target it no longer has.
    if (current && (current->QueryHitPoints() < 0 || !IsAtWarWithOwner(*this, current->QueryOwner()))) {
        ship->SetTargetShip(nullptr);
        ship->CancelDestination();
        current = nullptr;
    }
    classStarship* best = nullptr;
    uint32_t bestDistance = kFarthest;
    for (classStarship* other = map->QueryFirstShip(); other; other = other->QueryNext()) {
        // The owner is known to be 0 or more before it reaches the war test. Of the range
        // distances only 0 and 1 pass; a negative one becomes a huge unsigned number and is
        // refused too.
        if (IsTradeProtected(galaxy, other) || other->QueryOwner() == self || other->QueryOwner() < 0 ||
            other->IsDestroyed() || other->QueryHitPoints() <= 0 || !IsAtWarWithOwner(*this, other->QueryOwner()) ||
            uint32_t(galaxy->QueryRangeDistance(self, other->QuerySectorX(), other->QuerySectorY())) >= kDefendedReach)
            continue;
        const uint32_t distance = uint32_t(ship->QueryPixelDistance(other));
        // Coverage matters only from kCloseRange outwards; a nearer enemy is taken even when it is
        // covered.
        if (distance >= uint32_t(kCloseRange) && IsTargetCovered(other))
            continue;
        if (distance < bestDistance) {
            best = other;
            bestDistance = distance;
        }
    }
    if (!best)
        return 0;
    if (!current) {
        ship->SetTargetShip(best);
    } else if (int32_t(bestDistance) / kSquarePixels < 3 * ship->QuerySpeed()) {
        // A ship that already has a target turns to the nearest enemy only if that one is close.
        // With speed 4 the limit is 12 squares: 767 pixels give 767 / 64 = 11 and the ship
        // switches, 768 give 12 and it keeps its old target.
        ship->CancelDestination();
        ship->SetTargetShip(best);
    } else {
        best = current;
    }
    // Counts this empire as a pursuer of the ship finally chosen, which is the old target when
    // that was kept.
    best->AddPursuer(self);
    return 1;
}

int32_t AIMinorraces::FindColonizeTarget(classStarship* ship) {
    if (!ship)
        return 0;
    const classStar* star = ship->QueryTargetStar();
    if (star && star->QueryOwner() != QueryIndex()) {
        if (TakeNearestPlanet(ship, true, true, true))
            return 1;
        // An unowned target star ends the search here. One held by another empire goes on to the
        // second search, as does a ship with no target or with a star of its own empire.
        if (star->QueryOwner() < 0)
            return 0;
    }
    return TakeNearestPlanet(ship, false, true, false);
}
