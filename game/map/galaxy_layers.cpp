/*
 * Builds, replaces, saves and loads the stack of tile maps that make up the galaxy: two painted
 * backdrops, the game layer and the fog of war above them. The layers hang in one list owned by
 * GalaxyLayers and are found again by name. Build makes the map layers before the fog, because
 * binding the fog looks up the game layer. New and loaded fog alike go through ReplaceFogLayer,
 * which swaps out the old layer and binds the program's fog of war to the new one.
 */
#include "game/map/galaxy_layers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map.h"
#include "game/map/map_kinds.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/tile_counter.h"
#include "game/map/tile_map_info.h"
#include "platform/files.h"

namespace {

// Sectors along one side of the square galaxy, indexed by the setup's size.
constexpr int32_t kSectorsBySize[6] = {4, 5, 8, 12, 16, 24};
constexpr int32_t kViewSize = 768; // one sector in pixels

// An empty folder gives the bare file name, without a leading backslash.
std::string FogPath(const std::string& folder) {
    return folder.empty() ? GalaxyLayers::kFogFileName : folder + "\\" + GalaxyLayers::kFogFileName;
}

} // namespace

int32_t GalaxySectorsForSize(int32_t sizeIndex) {
    // The upper bound has to follow the length of the table above.
    if (sizeIndex < 0 || sizeIndex > 5) {
        DebugError("Invalid galaxy size passed to classGalaxy::SetGalaxySize");
        return -1;
    }
    return kSectorsBySize[sizeIndex];
}

// Gives 0 on success. A bad size returns 1 before Clear runs, so the layers already there stay as
// they were.
int GalaxyLayers::Build(int32_t sizeIndex) {
    const int32_t sectors = GalaxySectorsForSize(sizeIndex);
    if (sectors < 0)
        return 1;
    Clear();
    sectorsPerSide_ = sectors;
    const int32_t squares = sectors * map_geometry::kSectorSquares;
    CreateMapLayers(squares, squares);
    CreateFogLayer(squares, squares);
    return 0;
}

// The fog of war is one object for the whole program. It is unbound only when its map is in this
// list, so a binding to some other map is left alone, and this happens before the layers are
// deleted.
void GalaxyLayers::Clear() {
    if (FogOfWar().QueryFogMap() && TileMap::FindMap(first_, "FOWLayer") == FogOfWar().QueryFogMap()) {
        FogOfWar().Init(nullptr, nullptr);
        FogOfWar().Clear();
    }
    // Taking the layer off the list moves first_ on, which is what ends the loop.
    while (TileMap* layer = first_) {
        layer->RemoveFromList(&first_);
        delete layer;
    }
    sectorsPerSide_ = 0;
}

// The new layer belongs to the caller until Append puts it in the list, from which Clear later
// deletes it.
OVTileMap* GalaxyLayers::NewLayer(const char* name, int32_t w, int32_t h, uint32_t cells, uint32_t fillCode) {
    OVTileMap* layer = new OVTileMap;
    layer->SetSquarePixelSize(map_geometry::kSquarePixels, map_geometry::kSquarePixels);
    layer->SetSectorSize(map_geometry::kSectorSquares, map_geometry::kSectorSquares);
    layer->SetDefaultCodes(fillCode, fillCode);
    layer->SetCellsPerSquare(cells, 0xFFFFFFFF);
    layer->SetViewSize(kViewSize, kViewSize);
    layer->NewMap(w, h);
    layer->SetName(name);
    return layer;
}

// Each layer keeps the head of the list, so after an addition all of them are given it again. The
// cast holds because only OVTileMap objects are ever appended here.
void GalaxyLayers::Append(OVTileMap* layer) {
    layer->AddToList(&first_);
    for (TileMap* map = first_; map; map = map->QueryNext())
        static_cast<OVTileMap*>(map)->SetMapList(first_);
}

// The table drives all three layers. The divisor shrinks a layer against the galaxy: at 96 squares
// a side the Midground gets 96 / 2 = 48, while the other two keep 96. The game layer has no tile
// set and is not painted.
void GalaxyLayers::CreateMapLayers(int32_t w, int32_t h) {
    struct Layer {
        const char* name;
        int32_t divisor;
        uint32_t cells;
        int32_t percent;
        int tileLayerOff;
        const char* tileSet;
    } layers[] = {{"Background", 1, 1, 3, 1, "Space01"},
                  {"Midground", 2, 1, 5, 1, "StarLayer01"},
                  {"GameLayer", 1, 3, 100, 0, nullptr}};
    for (const Layer& l : layers) {
        OVTileMap* layer = NewLayer(l.name, w / l.divisor, h / l.divisor, l.cells, kMapFillCode);
        layer->FillMap(nullptr, 0);
        Append(layer);
        layer->SetCodeMask(1);
        layer->SetZoom(l.percent);
        if (l.tileSet) {
            PaintTileLayer(layer, l.tileSet, w / l.divisor, h / l.divisor);
            ApplyTileSet(layer, l.tileSet);
        }
    }
    OVTileMap* game = Find("GameLayer");
    game->SetAStarWeights(1, 1, 2, 2, 3);
    game->SetAStarFields(0, 0, 0, 1, 0xFFFF, 0);
    game->ResetCostField();
    const uint32_t templateCells[2] = {kMapFillCode, kMapFillCode};
    game->FillMap(templateCells, 0);
}

// Sector and view sizes are set here again because a layer read from a file never went through
// NewLayer. The game layer must already be in the list, as the fog of war is bound to both.
void GalaxyLayers::ApplyFog(OVTileMap* fogLayer) {
    fogLayer->SetSectorSize(map_geometry::kSectorSquares, map_geometry::kSectorSquares);
    Append(fogLayer);
    fogLayer->SetCodeMask(0);
    fogLayer->SetViewSize(kViewSize, kViewSize);
    fogLayer->SetZoom(100);
    FogOfWar().Clear();
    FogOfWar().Init(fogLayer, Find("GameLayer"));
}

// The ships' destination markers live on the fog layer, so they move over to the new one, in their
// order and as they are (a hidden marker stays hidden), before the old layer goes.
void GalaxyLayers::ReplaceFogLayer(OVTileMap* fogLayer) {
    if (OVTileMap* old = Find("FOWLayer")) {
        // Always takes the head, so the loop relies on RemovePlainObject unlinking it. Each object
        // also gets the new owner map, since the old one is deleted right after.
        while (OVObject* object = old->QueryFirstPlainObject()) {
            old->RemovePlainObject(object);
            object->AddToList(fogLayer->QueryPlainObjectListHead());
            object->SetOwnerMap(fogLayer);
        }
        old->RemoveFromList(&first_);
        delete old;
    }
    ApplyFog(fogLayer);
}

// FogLayerOf accepts only fog with the same three cells a square, so a change here would make
// saved fog files count as damaged.
void GalaxyLayers::CreateFogLayer(int32_t w, int32_t h) {
    OVTileMap* fogLayer = NewLayer("FOWLayer", w, h, 3, OVFogOfWar::FogCode());
    const uint32_t unexplored[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    fogLayer->FillMap(unexplored, 0);
    ReplaceFogLayer(fogLayer);
}

namespace {

// The file's bytes with room after them for the block reader; false when it is missing.
bool ReadFogFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::FILE* file = platform::GameFiles().Open(path, "rb");
    if (!file)
        return false;
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes->insert(bytes->end(), chunk, chunk + n);
    std::fclose(file);
    // Callers must take these eight bytes off again: a file of 100 bytes gives a vector of 108,
    // and FogLayerOf passes 100 to the block reader. Even an empty file leaves a vector that is
    // not empty.
    bytes->resize(bytes->size() + 8, 0);
    return true;
}

// The fog layer of the bytes, or null when they are not a fog layer of w by h squares.
OVTileMap* FogLayerOf(std::vector<uint8_t>& bytes, int32_t w, int32_t h) {
    auto* fogLayer = new OVTileMap;
    uint32_t consumed = 0;
    // The checks run left to right, so the sizes are read only after the block was parsed. On
    // success the caller owns the layer.
    const bool good = fogLayer->FromBlock(bytes.data(), uint32_t(bytes.size() - 8), &consumed) == ERRORSTATUS_OK &&
                      fogLayer->QueryWidth() == w && fogLayer->QueryHeight() == h &&
                      fogLayer->QueryCellsPerSquare() == 3;
    if (!good) {
        delete fogLayer;
        return nullptr;
    }
    return fogLayer;
}

} // namespace

// Here 1 means the save can go on, unlike Build and SaveFogLayer, where 0 is success. A missing
// file passes, since LoadFogLayer then starts unexplored. The trial layer is deleted and the
// current layers are not touched.
int GalaxyLayers::CheckFogFile(const std::string& folder, int32_t squares) {
    const std::string path = FogPath(folder);
    std::vector<uint8_t> bytes;
    if (!ReadFogFile(path, &bytes))
        return 1;
    OVTileMap* fogLayer = FogLayerOf(bytes, squares, squares);
    if (!fogLayer) {
        DebugMessageF("Galaxy: %s is damaged or not of this galaxy's size; the save is not loaded.", path.c_str());
        return 0;
    }
    delete fogLayer;
    return 1;
}

// The game layer must have been built first, because the expected size comes from it. Missing or
// damaged fog does not stop the load: the player gets a fresh unexplored layer instead.
void GalaxyLayers::LoadFogLayer(const std::string& folder) {
    const std::string path = FogPath(folder);
    OVTileMap* game = Find("GameLayer");
    const int32_t w = game ? game->QueryWidth() : 0, h = game ? game->QueryHeight() : 0;
    std::vector<uint8_t> bytes;
    if (!ReadFogFile(path, &bytes)) {
        DebugErrorF("Galaxy: %s is missing; the fog of war starts unexplored", path.c_str());
        CreateFogLayer(w, h);
        return;
    }
    OVTileMap* fogLayer = FogLayerOf(bytes, w, h);
    if (!fogLayer) {
        DebugErrorF("Galaxy: %s is damaged; the fog of war starts unexplored", path.c_str());
        CreateFogLayer(w, h);
        return;
    }
    // Later lookups go by this name, among them the next save and the next replacement.
    fogLayer->SetName("FOWLayer");
    ReplaceFogLayer(fogLayer);
}

int GalaxyLayers::SaveFogLayer(const std::string& folder) const {
    OVTileMap* fogLayer = Find("FOWLayer");
    if (!fogLayer)
        return 1;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (fogLayer->ToBlock(&data, &size) != ERRORSTATUS_OK)
        return 1;
    int result = 1;
    if (std::FILE* file = platform::GameFiles().Open(FogPath(folder), "wb")) {
        // A short write and a failed close both count as failure, since buffered bytes may reach
        // the disk only on closing.
        result = std::fwrite(data, 1, size, file) == size ? 0 : 1;
        result |= std::fclose(file) ? 1 : 0;
    }
    // The block goes back to the tile grid's pool even when the file could not be opened.
    TileGrid::Pool().Free(&data);
    return result;
}

void GalaxyLayers::PaintTileLayer(OVTileMap* layer, const char* tileSet, int32_t w, int32_t h) {
    char bookName[64];
    std::snprintf(bookName, sizeof(bookName), "Gfx\\%s.tiles", tileSet);
    layer->AddTileBook(bookName, 1);
    TileBrush* brush = layer->SelectBrush(tileSet);
    if (!brush)
        return; // logged by the map; the layer keeps its fill
    // The pattern repeated over the layer, square by square. A stamp's tiles are the cells of its
    // pattern (row by row), so each square takes the cell it falls on; without that every square
    // would show the pattern's first tile.
    const int32_t pw = std::max<int32_t>(brush->QueryPatternWidth(), 1);
    // At least 1, because both pattern sizes are used as divisors below.
    const int32_t ph = std::max<int32_t>(brush->QueryPatternHeight(), 1);
    // For a stamp 4 wide and 3 high, square (5, 4) takes cell (4 % 3) * 4 + 5 % 4 = 5. Other
    // brushes choose their own variant for the square.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            brush->PaintSquare(layer, x, y, 0,
                               (brush->flags & TileBrush::kStamp) ? uint32_t((y % ph) * pw + x % pw)
                                                                  : brush->PatternVariant(x, y));
}

// The tile set's info is written from the brush before it is read back under the same name.
// Eroding comes last, so it works on the opaque squares as marking and reading left them.
void GalaxyLayers::ApplyTileSet(OVTileMap* layer, const char* tileSet) {
    TileBrush* brush = layer->SelectBrush(tileSet);
    if (!brush)
        return;
    WriteTileMapInfo(tileSet, brush->QueryPatternWidth(), brush->QueryPatternHeight(),
                     BrushTileCounter(TileMapShared().tileManager, TileMapShared().spriteManager, brush,
                                      layer->QuerySquarePixelWidth(), layer->QuerySquarePixelHeight()));
    layer->MarkOpaqueSquares();
    ReadTileMapInfo(layer, tileSet);
    layer->ErodeOpaqueSquares();
    layer->SetHideSpritesOnHidden(1);
}
