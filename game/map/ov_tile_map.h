#pragma once
// The game's map layer: the engine's tile map with the map objects placed on it, filed by kind
// in lists and in sector indexes so that a position query looks at one sector. A sector key is
// (sector row << 16) | (sector column & 0xFFFF); objects of one sector are one equal range of an
// index and keep the order in which they were filed.
#include <cstdint>
#include <map>

#include "engine/render/tile_map.h"
#include "game/map/ov_object.h"

class OVTileMap : public TileMap {
public:
    using SectorIndex = std::multimap<uint32_t, OVObject*>;

    OVTileMap();
    ~OVTileMap() override;

    TileMap* CreateNew() override { return new OVTileMap; }
    ERRORSTATUS NewMap(int32_t width, int32_t height) override;
    void FreeMap() override;
    // The engine fill, then every object of every list is deleted and the indexes emptied.
    void FillMap(const uint32_t* templateCells, int checker) override;
    void AddObjectsToDisplayList(int32_t firstColumn, int32_t firstRow, int32_t columns, int32_t rows) override;
    void UpdateVisibleObjects() override { UpdateVisibleObjects(0.0f); }
    // This map and every later map of its list: the view rectangle, then each list's animation
    // and fog test against the layer named "FOWLayer" of this map's list.
    void UpdateVisibleObjects(float elapsed);

    // Lists. Add* appends when not listed yet, files and activates; Remove* takes the entry out of
    // the index and unlinks. Nothing happens on empty lists.
    void AddStar(OVObject* star);
    void RemoveStar(OVObject* star);
    void AddAnomaly(OVObject* anomaly);
    void RemoveAnomaly(OVObject* anomaly);
    void AddResource(OVObject* resource);
    void RemoveResource(OVObject* resource);
    void AddPlainObject(OVObject* object);
    void RemovePlainObject(OVObject* object);
    void IndexStar(OVObject* star) { IndexObject(&starIndex_, star); }
    void IndexAnomaly(OVObject* anomaly) { IndexObject(&anomalyIndex_, anomaly); }
    void IndexResource(OVObject* resource) { IndexObject(&resourceIndex_, resource); }
    OVObject* QueryFirstStar() const { return starList_; }
    OVObject* QueryFirstAnomaly() const { return anomalyList_; }
    OVObject* QueryFirstResource() const { return resourceList_; }
    OVObject* QueryFirstPlainObject() const { return plainObjectList_; }
    OVObject** QueryPlainObjectListHead() { return &plainObjectList_; }
    const SectorIndex& QueryStarIndex() const { return starIndex_; }
    const SectorIndex& QueryAnomalyIndex() const { return anomalyIndex_; }
    const SectorIndex& QueryResourceIndex() const { return resourceIndex_; }

    // Geometry.
    void SetSectorSize(uint32_t width, uint32_t height) {
        sectorWidth_ = width;
        sectorHeight_ = height;
    }
    uint32_t QuerySectorWidth() const { return sectorWidth_; }
    uint32_t QuerySectorHeight() const { return sectorHeight_; }
    uint32_t QuerySectorColumns() const { return sectorColumns_; }
    uint32_t QuerySectorRows() const { return sectorRows_; }
    int32_t PixelToSectorColumn(int32_t px) const;
    int32_t PixelToSectorRow(int32_t py) const;
    static uint32_t MakeSectorKey(int32_t column, int32_t row) {
        return uint32_t(row) << 16 | (uint32_t(column) & 0xFFFF);
    }
    static void SplitSectorKey(uint32_t key, int32_t* column, int32_t* row) {
        *column = int32_t(key & 0xFFFF);
        *row = int32_t(key >> 16);
    }
    uint32_t SectorKeyOf(const Vector3& position) const {
        return MakeSectorKey(PixelToSectorColumn(int32_t(position.x)), PixelToSectorRow(int32_t(position.y)));
    }
    int32_t PixelToSquareCentreX(int32_t px) const { return PixelToColumn(px) * squarePixelWidth_ + 32; }
    int32_t PixelToSquareCentreY(int32_t py) const { return PixelToRow(py) * squarePixelHeight_ + 32; }
    // 1 for a pixel on the map: 0 <= x < width × square width, likewise for y.
    int IsPixelInside(int32_t x, int32_t y) const;
    void SetViewSize(int32_t width, int32_t height) {
        viewWidth_ = width;
        viewHeight_ = height;
    }
    void UpdateVisibleRect();
    void QueryVisibleRect(int32_t* top, int32_t* bottom, int32_t* left, int32_t* right) const;
    void SetMapList(TileMap* first) { mapList_ = first; }
    TileMap* QueryMapList() const { return mapList_ ? mapList_ : const_cast<OVTileMap*>(this); }
    // The layer of this map's list with that name.
    TileMap* FindLayer(const char* name) const { return TileMap::FindMap(QueryMapList(), name); }

protected:
    void IndexObject(SectorIndex* index, OVObject* object);
    static void Unindex(SectorIndex* index, OVObject* object);
    static void DeleteObjects(OVObject** list);

    OVObject* starList_ = nullptr;
    OVObject* plainObjectList_ = nullptr;
    OVObject* anomalyList_ = nullptr;
    OVObject* spareAnomalyList_ = nullptr;
    OVObject* deadAnomalyList_ = nullptr;
    OVObject* resourceList_ = nullptr;
    OVObject* spareResourceList_ = nullptr;
    TileMap* mapList_ = nullptr;
    uint32_t sectorWidth_ = 1;
    uint32_t sectorHeight_ = 1;
    uint32_t sectorColumns_ = 0;
    uint32_t sectorRows_ = 0;
    int32_t visibleTop_ = 0, visibleBottom_ = 0, visibleLeft_ = 0, visibleRight_ = 0;
    int32_t viewWidth_ = 0;
    int32_t viewHeight_ = 0;
    SectorIndex starIndex_;
    SectorIndex anomalyIndex_;
    SectorIndex resourceIndex_;
};
