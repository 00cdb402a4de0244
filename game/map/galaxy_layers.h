#pragma once
// The stack of map layers the galaxy is drawn and played on, in drawing order: "Background"
// (painted with "Space01", scrolls at 3%), "Midground" (half size, "StarLayer01", 5%),
// "GameLayer" (every map object) and "FOWLayer" (the fog of war). A galaxy has 4, 5, 8, 12, 16
// or 24 sectors a side (size index 0 to 5) of 12 × 12 squares of 64 pixels.
#include <cstdint>
#include <string>

#include "game/map/ov_tile_map.h"

// Sectors a side for a size index; -1 (logged) for an index outside 0..5.
int32_t GalaxySectorsForSize(int32_t sizeIndex);

class GalaxyLayers {
public:
    static constexpr uint32_t kMapFillCode = 0x207FFFFF;
    static constexpr const char* kFogFileName = "FOW.galaxy";

    GalaxyLayers() = default;
    GalaxyLayers(const GalaxyLayers&) = delete;
    GalaxyLayers& operator=(const GalaxyLayers&) = delete;
    ~GalaxyLayers() { Clear(); }

    // All four layers for a size index; 1 (nothing changed) for an index outside 0..5.
    int Build(int32_t sizeIndex);
    // Frees every layer.
    void Clear();

    void CreateMapLayers(int32_t w, int32_t h);
    // A new, never explored fog layer bound to the program's fog of war. Replacing the fog layer
    // of a running game keeps the objects on it (the ships' destination markers).
    void CreateFogLayer(int32_t w, int32_t h);
    // The fog layer from "<folder>\FOW.galaxy". A missing or damaged file (or one of another
    // size than the game layer) is logged and replaced by a new fog layer: the fog of war is always
    // bound after a load, and the galaxy's rebuild then reveals what its sensors see.
    void LoadFogLayer(const std::string& folder);
    // 1 when "<folder>\FOW.galaxy" is missing (the fog then starts unexplored) or holds a fog
    // layer of `squares` a side; 0 (logged) when it is damaged or of another size.
    static int CheckFogFile(const std::string& folder, int32_t squares);
    // 0 when "<folder>\FOW.galaxy" was written.
    int SaveFogLayer(const std::string& folder) const;

    TileMap* QueryFirst() const { return first_; }
    OVTileMap* Find(const char* name) const { return static_cast<OVTileMap*>(TileMap::FindMap(first_, name)); }
    int32_t QuerySectorsPerSide() const { return sectorsPerSide_; }

private:
    OVTileMap* NewLayer(const char* name, int32_t w, int32_t h, uint32_t cells, uint32_t fillCode);
    void Append(OVTileMap* layer);
    void ApplyFog(OVTileMap* fogLayer);
    // The fog layer in place of the one there, which hands over the objects it holds.
    void ReplaceFogLayer(OVTileMap* fogLayer);
    void PaintTileLayer(OVTileMap* layer, const char* tileSet, int32_t w, int32_t h);
    void ApplyTileSet(OVTileMap* layer, const char* tileSet);

    TileMap* first_ = nullptr;
    int32_t sectorsPerSide_ = 0;
};
