#pragma once
// The human player's fog of war over the galaxy, kept in the "FOWLayer" map: per square a fog
// byte (255 never explored, 0 explored but not seen now, 1-254 the sensor circles covering it) and
// the tile that draws it: a solid fill over unexplored squares, a dim fill over unseen ones and
// "FOWEdges" tiles where the states meet. Sensor circles are added and removed as ships and stars
// move; squares whose state changes are marked in the game map and redrawn around the change.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/map/fog_shape.h"

class TileMap;
class classStarship;

// A sensor circle the rebuild counts in: a star or ship of the player at square (x, y).
struct FogSensor {
    int32_t x, y, radius;
};

class OVFogOfWar {
public:
    // Fog kinds of the tile code (bits 27-29).
    static constexpr uint32_t kKindEdge = 3, kKindClear = 4, kKindDim = 5, kKindSolid = 6, kKindDoubleEdge = 7;
    static constexpr uint32_t kFreshBit = 0x40000000;
    static constexpr uint32_t kRedrawMark = 0x01000000;

    // The fill colour in the active pixel format, and the code every square of a new layer gets.
    static uint16_t FillColour();
    static uint32_t FogCode() { return 0x70000000u | FillColour(); }

    // Binds both maps; registers "Gfx\fowedges.tiles" with the fog layer and selects "FOWEdges".
    void Init(TileMap* fogMap, TileMap* gameMap);
    // Forgets the cached shapes.
    void Clear() { shapes_.clear(); }
    TileMap* QueryFogMap() const { return fogMap_; }
    int32_t QueryPlayer() const { return player_; }

    // The circle added at the new square and removed at the old one (-1 removes nothing), then the
    // edges redrawn around both.
    void AddSensor(int32_t player, int32_t radius, int32_t x, int32_t y, int32_t oldX, int32_t oldY);
    void RemoveSensor(int32_t player, int32_t radius, int32_t x, int32_t y);
    // The circle the ship added last leaves the fog, at the square and with the radius it was
    // added with; the ship then has none.
    void RemoveShipSensor(classStarship* ship);
    // Everything recomputed from the player's sensors.
    void Rebuild(const std::vector<FogSensor>& sensors);
    void RevealAll();

    // 1 for a square never explored or not seen now, and for squares off the map.
    int IsFoggedAt(int32_t x, int32_t y) const;
    int IsFoggedAtPixel(int32_t px, int32_t py) const;

    // Corner masks (1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right) of the neighbours whose
    // fog byte is v (or either value).
    uint32_t QueryEdgeMask(int32_t x, int32_t y, uint8_t v) const;
    uint32_t QueryEdgeMask2(int32_t x, int32_t y, uint8_t v1, uint8_t v2) const;

    const FogShape* FindShape(int32_t radius);
    void RedrawEdges(int32_t player, int32_t radius, int32_t x, int32_t y, int32_t oldX, int32_t oldY);

private:
    void RedrawSquare(int32_t x, int32_t y, uint32_t* fogSquare);
    uint32_t TileIndex() const { return brushIndex_; }

    TileMap* fogMap_ = nullptr;
    TileMap* gameMap_ = nullptr;
    uint32_t brushIndex_ = 0x7FF;
    int32_t player_ = 0;
    std::vector<std::unique_ptr<FogShape>> shapes_;
};

// The one fog of war of the program.
OVFogOfWar& FogOfWar();
