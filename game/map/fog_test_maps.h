#pragma once
// A fog layer and a game layer of one size for fog tests, both 3 cells a square, the fog layer
// filled as a new one is: every fog byte 255, every code the fog code.
#include "game/map/fog_bytes.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"

namespace map_test {

struct FogMaps {
    FogMaps(int32_t w, int32_t h) {
        for (OVTileMap* map : {&fogMap, &gameMap}) {
            map->SetSquarePixelSize(64, 64);
            map->SetSectorSize(12, 12);
            map->SetCellsPerSquare(3, 0xFFFFFFFF);
        }
        fogMap.SetDefaultCodes(OVFogOfWar::FogCode(), OVFogOfWar::FogCode());
        fogMap.NewMap(w, h);
        const uint32_t unexplored[2] = {0xFFFFFFFF, 0xFFFFFFFF};
        fogMap.FillMap(unexplored, 0);
        gameMap.NewMap(w, h);
        fog.Init(&fogMap, &gameMap);
    }
    uint8_t Byte(int32_t x, int32_t y) const { return fog::FogByteGet(fogMap.QuerySquare(x, y), 0); }
    uint32_t Kind(int32_t x, int32_t y) const { return (fogMap.QuerySquare(x, y)[0] >> 27) & 7; }
    uint32_t Pattern(int32_t x, int32_t y) const { return (fogMap.QuerySquare(x, y)[0] >> 11) & 0xFFFF; }

    OVTileMap fogMap;
    OVTileMap gameMap;
    OVFogOfWar fog;
};

} // namespace map_test
