#pragma once
// The base of everything placed on the galaxy map: stars, ships, anomalies, resources, cursors and
// explosions. It holds a name, a four-character kind, a position in map pixels, up to ten playing
// model instances that draw it, its key in its map's sector index and the visibility flags the
// fog and the view decide each frame. Every object's save record opens with the 198-byte common
// record written by SaveToRecord.
#include <cstdint>

#include "engine/core/list_node.h"
#include "engine/graphics/vector3.h"
#include "game/map/map_kinds.h"

class Canvas;
class GfxManager;
class Model2DInstance;
class Model2DManager;
class OVTileMap;
class TileMap;

// The one model manager that supplies and takes back every map object's sprite instances.
void SetMapObjectModelManager(Model2DManager* manager);
Model2DManager* QueryMapObjectModelManager();

class OVObject : public ListNode {
public:
    static constexpr int32_t kSpriteSlots = 10;
    static constexpr uint32_t kNameSize = 50;
    static constexpr uint32_t kRecordSize = 198;
    // Where the common record keeps the object's index (int32, after the name).
    static constexpr uint32_t kRecordIndexOffset = kNameSize;
    // Where the common record keeps the model name of sprite slot 0 (kNameSize bytes).
    static constexpr uint32_t kRecordModelOffset = 62;
    static constexpr uint32_t kActive = 0x1, kSelected = 0x2, kMarked = 0x4;
    static constexpr uint16_t kNoFrame = 0xFFFF;
    // Metric codes of the distance queries; any other code acts as Chebyshev.
    static constexpr int kChebyshev = 0, kManhattan = 1, kEuclidean = 2;
    // Direction code of two objects on one square.
    static constexpr int32_t kSameSquare = 8;

    OVObject();
    ~OVObject() override;

    // A plain object (always of this class) appended to the list with the model in slot 0.
    virtual OVObject* CreateAndLink(OVObject** list, const char* modelName);
    // Puts the sprites into the display list, at most four per request on consecutive depths
    // from z; the next free depth.
    virtual uint32_t SubmitSprites(GfxManager* gfx);
    // The owning civilization of ships and stars (0 the human player); -1 for objects without one.
    virtual int32_t QueryOwner() const { return -1; }

    // Sprites. SetSprite gives an instance already in the slot back first.
    Model2DInstance* SetSprite(const char* modelName, int32_t slot);
    void ReleaseSprite(int32_t slot);
    void ReleaseAllSprites();
    Model2DInstance* QuerySprite(int32_t slot) const;
    int32_t QueryFreeSpriteSlot() const;
    int32_t QuerySpriteState(int32_t slot) const;
    void SetPairedSprite(int32_t slot, int paired);
    int QueryPairedSprite(int32_t slot) const { return slot >= 0 && slot < kSpriteSlots ? pairedSprite_[slot] : 0; }
    // Slot -1 turns every sprite.
    void SetFacing(int32_t degrees, int32_t slot);
    int32_t QuerySpriteFacing(int32_t slot) const;
    int PlayAnimation(const char* name, uint32_t flags, int32_t slot);
    uint16_t QuerySpriteBook(int32_t slot) const;
    uint16_t QuerySpriteFrameSlot(int32_t slot) const;

    // Position and geometry.
    void SetPosition(float x, float y, float z);
    void MoveTo(const Vector3& position) { SetPosition(position.x, position.y, position.z); }
    void PlaceAtSquareCentre(int32_t px, int32_t py, float z);
    float QueryX() const { return position_.x; }
    float QueryY() const { return position_.y; }
    float QueryZ() const { return position_.z; }
    const Vector3& QueryPosition() const { return position_; }
    int32_t QueryTileX() const;
    int32_t QueryTileY() const;
    int32_t QuerySectorX() const { return int32_t(position_.x / map_geometry::kSectorPixels); }
    int32_t QuerySectorY() const { return int32_t(position_.y / map_geometry::kSectorPixels); }
    int32_t QuerySquareInSectorX() const;
    int32_t QuerySquareInSectorY() const;
    int IsOnMap() const;

    // Distances and directions.
    int32_t QueryTileDistance(const OVObject* other, int metric) const;
    int32_t QueryTileDistanceTo(const Vector3& point, int metric) const;
    float QueryPixelDistanceTo(const Vector3& point, int metric) const;
    static int32_t QueryDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int metric);
    int IsWithinSquares(int32_t range, int32_t x, int32_t y) const;
    int32_t QueryDirectionTo(int32_t x, int32_t y) const;
    int32_t QueryDirectionToPoint(const Vector3& point) const;

    // Visibility. IsHiddenByFog also keeps the answer for drawing (QueryHiddenByFog);
    // ComputeHiddenByFog only reads the fog, for the other threads.
    int IsHiddenByFog(const TileMap* fogMap, int32_t player);
    int ComputeHiddenByFog(const TileMap* fogMap, int32_t player) const;
    int IsHiddenByFogAt(const Vector3& point, const TileMap* fogMap, int32_t player);
    int IsOnScreen(int onlyActive) const;
    int IsVisibleNow(const TileMap* fogMap, int32_t player);
    void AnimateList(float elapsed, const TileMap* fogMap);
    void Animate(float elapsed);

    // Attributes.
    void SetName(const char* name);
    const char* QueryName() const { return name_; }
    void SetIndex(int32_t index) { index_ = index; }
    int32_t QueryIndex() const { return index_; }
    void SetKind(uint32_t kind) { kind_ = kind; }
    uint32_t QueryKind() const { return kind_; }
    void SetActive(int on) { SetFlag(kActive, on); }
    int IsActive() const { return (flags_ & kActive) ? 1 : 0; }
    void SetSelected(int on) { SetFlag(kSelected, on); }
    int IsSelected() const { return (flags_ & kSelected) ? 1 : 0; }
    void SetMarked(int on) { SetFlag(kMarked, on); }
    int IsMarked() const { return (flags_ & kMarked) ? 1 : 0; }
    // The user-interface thread (labels, stack counts) and the worker threads (neighbourhood
    // searches) each have their own search mark, so neither clears or skips the other's.
    enum SearchContext { kInterfaceSearch = 0, kWorkerSearch = 1, kSearchContexts = 2 };
    void SetSearchMark(int32_t mark, int context = kWorkerSearch) {
        if (context >= 0 && context < kSearchContexts)
            searchMark_[context] = mark;
    }
    int32_t QuerySearchMark(int context = kWorkerSearch) const {
        return context >= 0 && context < kSearchContexts ? searchMark_[context] : 0;
    }
    void SetRadius(float radius) {
        radius_ = radius;
        radiusSquared_ = radius * radius;
    }
    float QueryRadius() const { return radius_; }
    float QueryRadiusSquared() const { return radiusSquared_; }
    void SetOwnerMap(OVTileMap* map) { ownerMap_ = map; }
    OVTileMap* QueryOwnerMap() const { return ownerMap_; }
    int32_t QuerySectorKey() const { return sectorKey_; }
    void SetSectorKey(int32_t key) { sectorKey_ = key; }
    int IsVisible() const { return visible_; }
    int QueryHiddenByFog() const { return hiddenByFog_; }
    OVObject* QueryNext() const { return static_cast<OVObject*>(next_); }

    // The common record; both take a buffer of kRecordSize bytes. 1 when done.
    int SaveToRecord(uint8_t* record) const;
    int LoadFromRecord(const uint8_t* record, int32_t saveVersion);
    virtual int32_t QueryRecordSizeDelta(int32_t saveVersion) const;

protected:
    using LabelCallback = void (*)(void* object, Canvas* canvas, int32_t x, int32_t y);
    // The sprite requests from `depth` on with the flags and label callback; with pairFlags the
    // entries of paired slots carry their pair bits.
    uint32_t SubmitSpriteRequests(GfxManager* gfx, uint32_t depth, uint32_t flags, LabelCallback callback,
                                  int pairFlags);

private:
    void SetFlag(uint32_t flag, int on) { flags_ = on ? flags_ | flag : flags_ & ~flag; }
    // The square under the point in the owner map's square size (64 without a map).
    int32_t SquareOfX(float x) const;
    int32_t SquareOfY(float y) const;
    // The fog byte of the square (x, y) of the fog map, 0 when the square does not exist.
    static uint8_t FogByteAt(const TileMap* fogMap, int32_t player, int32_t x, int32_t y);

    char name_[kNameSize] = {};
    int32_t index_ = -1;
    uint32_t flags_ = kActive;
    int32_t searchMark_[kSearchContexts] = {};
    int32_t reserved_ = 0;
    Model2DInstance* sprites_[kSpriteSlots] = {};
    uint32_t kind_ = 0;
    Vector3 position_{0, 0, 0};
    int32_t sectorKey_ = -1;
    float radius_ = 31.0f;
    float radiusSquared_ = 961.0f;
    OVTileMap* ownerMap_ = nullptr;
    int visible_ = 0;
    int hiddenByFog_ = 1;
    int32_t spriteStates_[kSpriteSlots] = {};
    int32_t pairedSprite_[kSpriteSlots] = {};
};
