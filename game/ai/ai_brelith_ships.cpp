// The Brelith's ship orders: hunters without escort or patrol duties, light warships that go for
// the nearest enemy ship that is no starbase, and constructors that give up a site someone took.
#include <algorithm>

#include "game/ai/ai_draw.h"
#include "game/ai/ai_ship_support.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

using namespace ai_ships;

namespace {

// Walks the ship list once and gives each living ship of this empire the order for its current
// mission, most of them through shared routines. Hunting splits by role: light warships use
// FindNearestAttackTarget, the others FindAttackTarget. A finder leaves its choice in the ship
// itself, where Pursue picks it up, so Pursue runs only after a finder has returned nonzero.
// BeginShipOrders comes once before the first order.
constexpr int32_t kLightWarshipRole = 4;

} // namespace

void AIBrelith::OrderShips() {
    if (!QueryGalaxy() || !GameMap())
        return;
    BeginShipOrders(*this);
    const int32_t self = QueryIndex();
    for (classStarship* ship = GameMap()->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (!IsOwnLivingShip(ship, self))
            continue;
        switch (ship->QueryAIMission()) {
        case kAttackStar:
            OrderAttackStar(ship, true);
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
        case kFortify:
            FindStarToFortify(ship);
            break;
        case kHuntShips:
            // With no enemy strength neither finder runs, and the hunter gets no new order.
            if (QueryEnemyStrength() != 0 &&
                (ship->QueryAIRole() == kLightWarshipRole ? FindNearestAttackTarget(ship) : FindAttackTarget(ship)))
                ship->Pursue(ship->QueryTargetShip());
            break;
        case kBuildStarbase:
            OrderBuildStarbase(ship, true, true);
            break;
        case kPatrol:
            OrderPatrol(ship, 10);
            break;
        case kEscort:
            if (FindShipToEscort(ship))
                ship->Pursue(ship->QueryTargetShip());
            else if (DrawAIBelow(10) == 1)
                ship->SetAIMission(kHuntShips);
            break;
        default:
            OrderGoHome(ship);
            break;
        }
    }
}

// Aims the ship at an enemy and returns 1, or returns 0 if it made no new choice. The ship's own
// sector is searched first and the whole map only when no target was kept.
int32_t AIBrelith::FindNearestAttackTarget(classStarship* ship) {
    if (!ship)
        return 0;
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t self = QueryIndex();
    uint32_t bar = kFarthest;
    const int32_t kept = KeepOrDropTargetShip(ship, &bar);
    if (kept == 2)
        return 0;
    for (classStarship* other : SectorShips(ship)) {
        if (!other->IsActive() || other->QueryOwner() == self || other->QueryStarbase() ||
            !IsAtWarWithOwner(*this, other->QueryOwner()))
            continue;
        // Takes the first ship under the bar, not the nearest one in the sector.
        if (uint32_t(ship->QueryTileDistance(other, 0)) < bar) {
            AimAt(ship, other);
            return 1;
        }
    }
    // A kept target gives way only to a ship in the same sector, so the map search is skipped.
    if (kept)
        return 0;
    const OVTileMap* map = GameMap();
    classStarship* best = nullptr;
    int32_t bestDistance = 0;
    for (classStarship* other = map ? map->QueryFirstShip() : nullptr; other; other = other->QueryNext()) {
        if (IsTradeProtected(galaxy, other) || other->QueryOwner() == self || other->QueryOwner() < 0 ||
            other->IsDestroyed() || other->QueryStarbase() || !(other->IsActive() || other->IsInOrbit()) ||
            other->QueryHitPoints() <= 0 || !IsAtWarWithOwner(*this, other->QueryOwner()) ||
            !ship->IsWithinRange(other->QueryX(), other->QueryY(), 0))
            continue;
        const int32_t distance = ship->QueryPixelDistance(other);
        // Cover rules out distant targets only; within kCloseRange a covered ship is still fair
        // game.
        if (distance >= kCloseRange && IsTargetCovered(other))
            continue;
        if (!best || distance < bestDistance) {
            best = other;
            bestDistance = distance;
        }
    }
    if (!best)
        return 0;
    AimAt(ship, best);
    return 1;
}
