#pragma once
// The starbases of a map that still stand. A destroyed starbase stays on the map's starbase list
// until the next purge of dead ships; until then its wreck must neither help nor count.
#include <cstdint>

#include "game/map/ov_tile_map.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"

// Calls visit(ship, starbase) for every starbase ship with a starbase record that is not destroyed.
template <typename Visit> void ForEachLivingStarbase(const OVTileMap* map, Visit visit) {
    if (!map)
        return;
    for (const classStarship* ship : map->QueryStarbaseList())
        if (ship->QueryStarbase() && ship->QueryHitPoints() > 0 && !ship->IsDestroyed())
            visit(*ship, *ship->QueryStarbase());
}

// The same for the starbases of one sector.
template <typename Visit>
void ForEachLivingStarbaseInSector(const OVTileMap* map, int32_t sectorX, int32_t sectorY, Visit visit) {
    ForEachLivingStarbase(map, [&](const classStarship& ship, const classStarbase& starbase) {
        if (ship.QuerySectorX() == sectorX && ship.QuerySectorY() == sectorY)
            visit(ship, starbase);
    });
}
