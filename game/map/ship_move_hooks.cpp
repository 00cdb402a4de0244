/*
 * Keeps the movement hooks and runs the map's probes for a ship at a point. Ships are probed
 * first, then stars, anomalies and resources. The probes report through the ship's blocked flag
 * and hit points, which are read again between them. The flag is not cleared here, so one left
 * from an earlier probe counts as a stop.
 */
#include "game/map/ship_move_hooks.h"

#include "game/map/ov_tile_map.h"
#include "game/map/ship_probe_handlers.h"
#include "game/map/starship.h"

namespace {

ShipMoveHooks g_hooks;

} // namespace

void ProbeShipsStandIn(classStarship* ship, const Vector3& point) {
    OVTileMap* map = ship->QueryOwnerMap();
    // At the end of a step the ship is already on the square, so blocking it would come too late.
    if (!map || ship->QueryProbeMode() == classStarship::kProbeAnimationEnd)
        return;
    const int32_t x = map->PixelToColumn(int32_t(point.x)), y = map->PixelToRow(int32_t(point.y));
    // The index groups ships by sector, which can span many squares, so the exact square is
    // compared below.
    const auto range = map->QueryShipIndex().equal_range(map->SectorKeyOf(point));
    for (auto it = range.first; it != range.second; ++it) {
        const auto* other = static_cast<const classStarship*>(it->second);
        if (other == ship || other->QueryOwner() == ship->QueryOwner() || !other->IsActive() || other->IsDestroyed() ||
            other->QueryHitPoints() < 0)
            continue;
        if (other->QueryTileX() != x || other->QueryTileY() != y)
            continue;
        // Lets a path lead onto the target's square; in the other modes the target blocks like any
        // foreign ship.
        if (ship->QueryProbeMode() == classStarship::kProbePlanning && other == ship->QueryTargetShip())
            continue;
        ship->SetEncounterFlags(ship->QueryEncounterFlags() | classStarship::kEncounterBlocked);
        return;
    }
}

void SetShipMoveHooks(const ShipMoveHooks& hooks) {
    g_hooks = hooks;
}

const ShipMoveHooks& QueryShipMoveHooks() {
    return g_hooks;
}

int RunShipProbes(classStarship* ship, const Vector3& point) {
    OVTileMap* map = ship->QueryOwnerMap();
    if (!map)
        return 0;
    const int32_t x = int32_t(point.x), y = int32_t(point.y);
    auto stopped = [ship] { return (ship->QueryEncounterFlags() & classStarship::kEncounterBlocked) != 0; };
    map->ProbeShips(ship, x, y);
    const ShipProbeHandlers& handlers = QueryShipProbeHandlers();
    if (!handlers.encounterShip && !handlers.meetShipAsFleet)
        ProbeShipsStandIn(ship, point);
    // Below zero the ship is lost, so it must not meet anything more, and 0 is returned even if it
    // was blocked. Zero hit points still counts as alive.
    if (ship->QueryHitPoints() < 0)
        return 0;
    int (OVTileMap::*rest[])(classStarship*, int32_t, int32_t) = {&OVTileMap::ProbeStars, &OVTileMap::ProbeAnomalies,
                                                                  &OVTileMap::ProbeResources};
    for (auto probe : rest) {
        if (stopped())
            break;
        (map->*probe)(ship, x, y);
        if (ship->QueryHitPoints() < 0)
            return 0;
    }
    return stopped() ? 1 : 0;
}
