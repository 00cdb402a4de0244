// What the galaxy reads of its map's stars, fog and resources for influence, exploration and the
// yearly report.
#include "game/map/fog_bytes.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"

int32_t GalaxyMap::SumStarInfluenceInSector(int32_t civilization, int32_t x, int32_t y) {
    const OVTileMap* map = QueryGameMap();
    if (!map)
        return 0;
    int32_t sum = 0;
    // The index holds several stars under one sector key, so only this sector's stars are visited.
    const auto range = map->QueryStarIndex().equal_range(OVTileMap::MakeSectorKey(x, y));
    for (auto it = range.first; it != range.second; ++it) {
        // The cast is unchecked and relies on the star index holding nothing but stars.
        const auto* star = static_cast<const classStar*>(it->second);
        if (star->IsActive() && star->QueryOwner() == civilization)
            sum += star->CalcInfluence();
    }
    return sum;
}

// Does nothing until a fog map exists.
void GalaxyMap::RebuildFog() {
    if (FogOfWar().QueryFogMap())
        FogOfWar().Rebuild(CollectPlayerSensors(QueryGameMap()));
}

// Without a fog map, or for a square outside it, the answer is unexplored, so CountResources does
// not count a resource there as visible.
uint8_t GalaxyMap::QueryFogByte(int32_t x, int32_t y) {
    const TileMap* fogMap = FogOfWar().QueryFogMap();
    if (!fogMap || !fogMap->IsInside(x, y))
        return fog::kUnexplored;
    return fog::FogByteGet(fogMap->QuerySquare(x, y), 0);
}

