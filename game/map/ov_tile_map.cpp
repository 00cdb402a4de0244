/*
 * Owns the objects placed on a map layer and keeps them findable by position. An object is linked
 * into one list per kind and state, which owns it, and may also be filed in a sector index holding
 * plain pointers. The sector key stored in the object records where it is filed, and -1 means
 * unfiled. Adding links, files and activates; removing undoes the filing before unlinking, and
 * clearing the map deletes what the lists hold before emptying the indexes.
 */
#include "game/map/ov_tile_map.h"

#include <cstring>

#include "engine/render/tile_map.h"
#include "game/map/map_labels.h"

OVTileMap::OVTileMap() {
    ApplyMapLabelFont(QueryGfxManager());
}

// Clean-up has to happen here, because once the base destructor runs, virtual calls no longer
// reach this class. FreeMap skips the lists when there are no squares, hence the second fill;
// after a normal FreeMap it finds the lists empty.
OVTileMap::~OVTileMap() {
    FreeMap();
    // Objects placed before any squares were made.
    FillMap(nullptr, 0);
}

ERRORSTATUS OVTileMap::NewMap(int32_t width, int32_t height) {
    const ERRORSTATUS result = TileMap::NewMap(width, height);
    if (sectorWidth_ && sectorHeight_) {
        // Rounds up so a partial sector at the edge counts: 10 squares in sectors of 4 give (10 +
        // 3) / 4 = 3. The sector size must be set before this call, since setting it later does
        // not recount.
        sectorColumns_ = (uint32_t(width) + sectorWidth_ - 1) / sectorWidth_;
        sectorRows_ = (uint32_t(height) + sectorHeight_ - 1) / sectorHeight_;
    }
    nextShipSerial_ = 0;
    return result;
}

void OVTileMap::FreeMap() {
    if (squares_)
        FillMap(nullptr, 0);
    TileMap::FreeMap();
}

void OVTileMap::DeleteObjects(OVObject** list) {
    // The head is read afresh each round instead of keeping a next pointer, so a destructor may
    // unlink other objects without breaking the walk.
    while (OVObject* object = *list) {
        object->RemoveFromList(list);
        delete object;
    }
}

void OVTileMap::FillMap(const uint32_t* templateCells, int checker) {
    TileMap::FillMap(templateCells, checker);
    // Holds plain pointers to ships that the lists below own and delete.
    starbaseList_.clear();
    // Ships first: each takes its destination marker off the plain-object list it is on.
    for (OVObject** list :
         {&shipList_, &deadShipList_, &parkedShipList_, &starList_, &retiredStarList_, &spareAnomalyList_,
          &deadAnomalyList_, &anomalyList_, &resourceList_, &spareResourceList_, &plainObjectList_})
        DeleteObjects(list);
    starIndex_.clear();
    anomalyIndex_.clear();
    resourceIndex_.clear();
    shipIndex_.clear();
    starbaseIndex_.clear();
    fleetIndex_.clear();
    fleetRecords_.clear();
    highestFleet_ = -1;
}

void OVTileMap::UpdateVisibleObjects(float elapsed) {
    for (TileMap* map = this; map; map = map->QueryNext()) {
        OVTileMap* layer = dynamic_cast<OVTileMap*>(map);
        // The list can mix in plain engine layers, which have no objects to animate.
        if (!layer)
            continue;
        // Must come before the animation, whose visibility tests read this rectangle.
        layer->UpdateVisibleRect();
        const TileMap* fogMap = layer->FindLayer("FOWLayer");
        for (OVObject* list :
             {layer->shipList_, layer->starList_, layer->plainObjectList_, layer->anomalyList_, layer->resourceList_})
            if (list)
                list->AnimateList(elapsed, fogMap);
    }
}

// ---- lists and indexes

void OVTileMap::IndexObject(SectorIndex* index, OVObject* object) {
    // With 64-pixel squares and sectors of 4, pixel (700, 300) is square (10, 4), sector (2, 1)
    // and key 0x00010002.
    const uint32_t key = SectorKeyOf(object->QueryPosition());
    // An object still in its sector keeps its place in the order, which the n-th object finders
    // depend on.
    if (object->QuerySectorKey() != -1 && uint32_t(object->QuerySectorKey()) == key)
        return;
    // Runs before the new key is stored, because the old entry can be found only under the old
    // key.
    Unindex(index, object);
    index->emplace(key, object); // after the entries of equal key
    object->SetSectorKey(int32_t(key));
}

void OVTileMap::Unindex(SectorIndex* index, OVObject* object) {
    if (object->QuerySectorKey() == -1)
        return;
    // Searches by the stored key, not the position, so it works after the object has moved. The
    // index must be the one the object was filed in; otherwise its key is reset while the real
    // entry stays behind.
    auto [first, last] = index->equal_range(uint32_t(object->QuerySectorKey()));
    for (auto it = first; it != last; ++it)
        if (it->second == object) {
            index->erase(it);
            break;
        }
    object->SetSectorKey(-1);
}

void OVTileMap::AddStar(OVObject* star) {
    if (!star->IsInList(&starList_))
        star->AddToList(&starList_);
    IndexStar(star);
    star->SetActive(1);
}

void OVTileMap::RemoveStar(OVObject* star) {
    if (!starList_)
        return;
    // Unlike anomalies and resources, a removed star keeps its active flag.
    Unindex(&starIndex_, star);
    star->RemoveFromList(&starList_);
}

void OVTileMap::RetireStar(OVObject* star) {
    if (!star || star->IsInList(&retiredStarList_))
        return;
    // The star must leave its list first, as the same list node links it into the retired one.
    RemoveStar(star);
    star->AddToList(&retiredStarList_);
}

void OVTileMap::AddAnomaly(OVObject* anomaly) {
    if (!anomaly->IsInList(&anomalyList_))
        anomaly->AddToList(&anomalyList_);
    IndexAnomaly(anomaly);
    anomaly->SetActive(1);
}

void OVTileMap::RemoveAnomaly(OVObject* anomaly) {
    if (!anomalyList_)
        return;
    Unindex(&anomalyIndex_, anomaly);
    ForgetTargetAnomaly(anomaly);
    anomaly->RemoveFromList(&anomalyList_);
    anomaly->SetActive(0);
}

void OVTileMap::RetireAnomaly(OVObject* anomaly) {
    if (!anomaly || anomaly->IsInList(&deadAnomalyList_))
        return;
    RemoveAnomaly(anomaly);
    anomaly->AddToList(&deadAnomalyList_);
}

void OVTileMap::AddResource(OVObject* resource) {
    if (!resource->IsInList(&resourceList_))
        resource->AddToList(&resourceList_);
    IndexResource(resource);
    resource->SetActive(1);
}

void OVTileMap::RemoveResource(OVObject* resource) {
    if (!resourceList_)
        return;
    Unindex(&resourceIndex_, resource);
    resource->RemoveFromList(&resourceList_);
    resource->SetActive(0);
}

void OVTileMap::RemoveResourceToSpare(OVObject* resource) {
    // Keeps a resource that is already spare from being linked a second time.
    if (!resource->IsInList(&resourceList_))
        return;
    RemoveResource(resource);
    resource->AddToList(&spareResourceList_);
}

void OVTileMap::ReturnResourceFromSpare(OVObject* resource) {
    if (resource->IsInList(&spareResourceList_))
        resource->RemoveFromList(&spareResourceList_);
    // Removal reset the sector key to -1, so this files the resource anew and activates it.
    AddResource(resource);
}

void OVTileMap::AddPlainObject(OVObject* object) {
    if (!object->IsInList(&plainObjectList_))
        object->AddToList(&plainObjectList_);
    object->SetActive(1);
}

void OVTileMap::RemovePlainObject(OVObject* object) {
    // Only the object itself leaves, even when it is the list's last or is not listed at all.
    object->RemoveFromList(&plainObjectList_);
}

// ---- geometry

int32_t OVTileMap::PixelToSectorColumn(int32_t px) const {
    // A sector width of 0 puts everything in column 0 instead of dividing by zero.
    return sectorWidth_ ? PixelToColumn(px) / int32_t(sectorWidth_) : 0;
}

int32_t OVTileMap::PixelToSectorRow(int32_t py) const {
    return sectorHeight_ ? PixelToRow(py) / int32_t(sectorHeight_) : 0;
}

// The 64-bit products keep large maps from overflowing. Four squares of 64 pixels accept 0 to 255
// and reject 256.
int OVTileMap::IsPixelInside(int32_t x, int32_t y) const {
    // The right and bottom edges belong to no square of the map.
    return x >= 0 && int64_t(x) < int64_t(width_) * squarePixelWidth_ && y >= 0 &&
           int64_t(y) < int64_t(height_) * squarePixelHeight_;
}

void OVTileMap::UpdateVisibleRect() {
    const int32_t cx = QueryViewCentreX(), cy = QueryViewCentreY();
    // Adds a pixel beyond half the view: centre 320 and height 100 give 269 to 371.
    visibleTop_ = cy - (viewHeight_ / 2 + 1);
    visibleBottom_ = cy + (viewHeight_ / 2 + 1);
    visibleLeft_ = cx - viewWidth_ / 2 - 1;
    visibleRight_ = cx + viewWidth_ / 2 + 1;
}

// Gives the values of the last UpdateVisibleRect, or zeros before the first; all four pointers
// must be valid.
void OVTileMap::QueryVisibleRect(int32_t* top, int32_t* bottom, int32_t* left, int32_t* right) const {
    *top = visibleTop_;
    *bottom = visibleBottom_;
    *left = visibleLeft_;
    *right = visibleRight_;
}
