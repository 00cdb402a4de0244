#include "game/map/ship_move_hooks.h"

#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

namespace {

ShipMoveHooks g_hooks;

} // namespace

void ProbeShipsStandIn(classStarship* ship, const Vector3& point) {
    OVTileMap* map = ship->QueryOwnerMap();
    if (!map || ship->QueryProbeMode() == classStarship::kProbeStepEnd)
        return;
    const int32_t x = map->PixelToColumn(int32_t(point.x)), y = map->PixelToRow(int32_t(point.y));
    const auto range = map->QueryShipIndex().equal_range(map->SectorKeyOf(point));
    for (auto it = range.first; it != range.second; ++it) {
        const auto* other = static_cast<const classStarship*>(it->second);
        if (other == ship || other->QueryOwner() == ship->QueryOwner() || !other->IsActive() || other->IsDestroyed() ||
            other->QueryHitPoints() < 0)
            continue;
        if (other->QueryTileX() != x || other->QueryTileY() != y)
            continue;
        if (ship->QueryProbeMode() == classStarship::kProbePlanning && other == ship->QueryTargetShip())
            continue;
        ship->SetEncounterFlags(ship->QueryEncounterFlags() | classStarship::kBlocked);
        return;
    }
}

void SetShipMoveHooks(const ShipMoveHooks& hooks) {
    g_hooks = hooks;
    if (!g_hooks.probeShips)
        g_hooks.probeShips = ProbeShipsStandIn;
}

const ShipMoveHooks& QueryShipMoveHooks() {
    if (!g_hooks.probeShips)
        g_hooks.probeShips = ProbeShipsStandIn;
    return g_hooks;
}
