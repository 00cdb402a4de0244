/*
 * Answers questions about stars, fog and resources for code that holds just a star pointer or a
 * square. Map objects come from the layer "GameLayer", looked up on each call, and fog from the
 * shared fog of war. A missing star, layer or fog map gives a neutral answer: -1, 0 or unexplored.
 */
#include "game/map/map_object_links.h"

#include "game/map/fog_bytes.h"
#include "game/map/galaxy_layers.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/star.h"

int32_t MapObjectLinks::QueryStarOwner(const classStar* star) {
    return star ? star->QueryOwner() : -1;
}

int32_t MapObjectLinks::QueryStarSectorX(const classStar* star) {
    return star ? star->QuerySectorX() : -1;
}

int32_t MapObjectLinks::QueryStarSectorY(const classStar* star) {
    return star ? star->QuerySectorY() : -1;
}

uint32_t MapObjectLinks::QueryStarPopulation(const classStar* star) {
    return star ? star->QueryPopulation() : 0;
}

int32_t MapObjectLinks::SumStarInfluenceInSector(int32_t civilization, int32_t x, int32_t y) {
    const OVTileMap* map = layers_.Find("GameLayer");
    if (!map)
        return 0;
    int32_t sum = 0;
    // The index is keyed by sector, so just this sector's stars are visited.
    const auto range = map->QueryStarIndex().equal_range(OVTileMap::MakeSectorKey(x, y));
    for (auto it = range.first; it != range.second; ++it) {
        const auto* star = static_cast<const classStar*>(it->second);
        if (star->IsActive() && star->QueryOwner() == civilization)
            sum += star->CalcInfluence();
    }
    return sum;
}

void MapObjectLinks::RebuildFog() {
    // Without a fog map the sensors are not even collected.
    if (FogOfWar().QueryFogMap())
        FogOfWar().Rebuild(CollectPlayerSensors(layers_.Find("GameLayer")));
}

uint8_t MapObjectLinks::QueryFogByte(int32_t x, int32_t y) {
    const TileMap* fogMap = FogOfWar().QueryFogMap();
    // Squares off the map count as unexplored, so callers need no range check.
    if (!fogMap || !fogMap->IsInside(x, y))
        return fog::kUnexplored;
    return fog::FogByteGet(fogMap->QuerySquare(x, y), 0);
}

void MapObjectLinks::CountResources(int32_t civilization, int32_t* owned, int32_t* visible) {
    *owned = *visible = 0;
    // Ownership and visibility are counted independently: an owned resource on an unexplored
    // square adds to owned alone.
    const OVTileMap* map = layers_.Find("GameLayer");
    for (OVObject* resource = map ? map->QueryFirstResource() : nullptr; resource; resource = resource->QueryNext()) {
        *owned += resource->QueryOwner() == civilization ? 1 : 0;
        *visible += QueryFogByte(resource->QueryTileX(), resource->QueryTileY()) != fog::kUnexplored ? 1 : 0;
    }
}
