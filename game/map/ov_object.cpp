/*
 * Gives a map object its sprites, position, visibility, animation and saved form. The model
 * manager must be installed before sprites can be made, and slot 0 is the main sprite: it alone
 * follows the position and goes into the record. For each frame AnimateList asks IsVisibleNow,
 * which tests map, fog and screen and keeps the answer, and then Animate advances the sprites.
 * SubmitSprites turns the current frames into draw requests. Squares are worked out from the pixel
 * position on demand, so there is no second copy to keep in step.
 */
#include "game/map/ov_object.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/render/gfx_manager.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "game/empire/save_record.h"
#include "game/map/fog_bytes.h"
#include "game/map/ov_tile_map.h"

namespace {

// Borrowed, not owned. While it is null SetSprite leaves slots empty and ReleaseSprite merely
// forgets its pointer, so set it to null before the manager goes away if objects may still hold
// sprites.
Model2DManager* g_modelManager = nullptr;

constexpr uint32_t kSpriteRequestFlags = 0x40001 | GfxManager::kCallback;
constexpr uint32_t kCursorAnimationFlags = 0x22;
// Twice the largest galaxy's width in pixels (24 sectors of 768): no saved object stands further out.
constexpr float kLargestRecordPosition = 2 * 24 * map_geometry::kSectorPixels;

} // namespace

void SetMapObjectModelManager(Model2DManager* manager) {
    g_modelManager = manager;
}

Model2DManager* QueryMapObjectModelManager() {
    return g_modelManager;
}

OVObject::OVObject() {
    for (int32_t& paired : pairedSprite_)
        paired = 0;
}

OVObject::~OVObject() {
    ReleaseAllSprites();
}

// The object is linked and returned even when its model cannot be made; slot 0 is then empty.
OVObject* OVObject::CreateAndLink(OVObject** list, const char* modelName) {
    OVObject* object = new OVObject;
    object->AddToList(list);
    object->SetSprite(modelName, 0);
    return object;
}

// ---- sprites

Model2DInstance* OVObject::SetSprite(const char* modelName, int32_t slot) {
    if (slot < 0 || slot >= kSpriteSlots)
        return nullptr;
    // The instance in the slot goes back to the manager, so replacing a model leaks nothing.
    ReleaseSprite(slot);
    // The old sprite is already gone here, so a failed replacement leaves the slot empty rather
    // than unchanged.
    sprites_[slot] = g_modelManager && modelName ? g_modelManager->CreateInstance(modelName) : nullptr;
    return sprites_[slot];
}

void OVObject::ReleaseSprite(int32_t slot) {
    if (slot < 0 || slot >= kSpriteSlots || !sprites_[slot])
        return;
    if (g_modelManager)
        g_modelManager->ReleaseInstance(sprites_[slot]);
    // Cleared so that a second release, or the destructor, does nothing with this slot.
    sprites_[slot] = nullptr;
}

void OVObject::ReleaseAllSprites() {
    for (int32_t slot = 0; slot < kSpriteSlots; ++slot)
        ReleaseSprite(slot);
}

Model2DInstance* OVObject::QuerySprite(int32_t slot) const {
    return slot >= 0 && slot < kSpriteSlots ? sprites_[slot] : nullptr;
}

// Answers kSpriteSlots when all are taken, an index that SetSprite refuses with null.
int32_t OVObject::QueryFreeSpriteSlot() const {
    int32_t slot = 0;
    while (slot < kSpriteSlots && sprites_[slot])
        ++slot;
    return slot;
}

// The status stored by the last Animate call, not a live query of the sprite.
int32_t OVObject::QuerySpriteState(int32_t slot) const {
    return slot >= 0 && slot < kSpriteSlots ? spriteStates_[slot] : 0;
}

void OVObject::SetPairedSprite(int32_t slot, int paired) {
    if (slot >= 0 && slot < kSpriteSlots)
        pairedSprite_[slot] = paired ? 1 : 0;
}

// Slot -1 turns all sprites. Otherwise pairing works one way and one step: a paired slot turns its
// successor too, but turning the successor leaves the first slot as it was.
void OVObject::SetFacing(int32_t degrees, int32_t slot) {
    if (slot == -1) {
        for (Model2DInstance* sprite : sprites_)
            if (sprite)
                sprite->SetFacing(degrees);
        return;
    }
    Model2DInstance* sprite = QuerySprite(slot);
    if (!sprite)
        return;
    if (pairedSprite_[slot] && slot + 1 < kSpriteSlots && sprites_[slot + 1])
        sprites_[slot + 1]->SetFacing(degrees);
    sprite->SetFacing(degrees);
}

int32_t OVObject::QuerySpriteFacing(int32_t slot) const {
    const Model2DInstance* sprite = QuerySprite(slot);
    return sprite ? sprite->QueryFacing() : 0;
}

// An empty slot answers 1 with nothing played; otherwise the answer is the sprite's own.
int OVObject::PlayAnimation(const char* name, uint32_t flags, int32_t slot) {
    Model2DInstance* sprite = QuerySprite(slot);
    return sprite ? sprite->PlayAnimation(name, flags) : 1;
}

// An empty slot reads kNoFrame, which SubmitSpriteRequests relies on to pass over it.
uint16_t OVObject::QuerySpriteBook(int32_t slot) const {
    const Model2DInstance* sprite = QuerySprite(slot);
    return sprite ? sprite->QuerySpriteBook() : kNoFrame;
}

uint16_t OVObject::QuerySpriteFrameSlot(int32_t slot) const {
    const Model2DInstance* sprite = QuerySprite(slot);
    return sprite ? sprite->QueryFrameSlot() : kNoFrame;
}

uint32_t OVObject::SubmitSprites(GfxManager* gfx) {
    // Converted through a signed integer because turning a negative float straight into an
    // unsigned one is undefined.
    return SubmitSpriteRequests(gfx, uint32_t(int32_t(position_.z)), kSpriteRequestFlags, nullptr, 0);
}

uint32_t OVObject::SubmitSpriteRequests(GfxManager* gfx, uint32_t depth, uint32_t flags, LabelCallback callback,
                                        int pairFlags) {
    // A slot paired with the next turns with it; the pair's first slot also carries the highlight.
    constexpr uint32_t kPairedSpriteFlag = 1u << 21, kHighlightSpriteFlag = 1u << 30;
    // One request carries up to four sprites. Each request takes the next depth, and the first
    // unused depth is returned: five filled slots from depth 10 give requests at 10 and 11 and the
    // answer 12.
    uint16_t books[4], frames[4];
    uint32_t spriteFlags[4];
    auto reset = [&] {
        for (int i = 0; i < 4; ++i) {
            books[i] = frames[i] = kNoFrame;
            spriteFlags[i] = 0;
        }
    };
    reset();
    int n = 0;
    for (int32_t slot = 0; slot < kSpriteSlots; ++slot) {
        // Written at n, which moves on only for a complete entry, so gaps close up: filled slots 0
        // and 2 become entries 0 and 1.
        books[n] = QuerySpriteBook(slot);
        frames[n] = QuerySpriteFrameSlot(slot);
        if (books[n] != kNoFrame && frames[n] != kNoFrame) {
            if (pairFlags && pairedSprite_[slot])
                spriteFlags[n] = kPairedSpriteFlag | (slot == 0 ? kHighlightSpriteFlag : 0);
            ++n;
        } else {
            // Wipes a half-filled entry, such as a book without a frame, so that it is not sent
            // with the batch.
            books[n] = frames[n] = kNoFrame;
        }
        if (n == 4 || slot == kSpriteSlots - 1) {
            // The last slot also flushes, so a batch may be empty; it then uses up no depth.
            if (books[0] != kNoFrame && frames[0] != kNoFrame) {
                if (gfx)
                    gfx->AddDrawRequest(depth, int32_t(position_.x), int32_t(position_.y), books, frames, flags, this,
                                        0, 0, 0, nullptr, callback, pairFlags ? spriteFlags : nullptr);
                // Counted even without a gfx manager, so the returned depth is the same either
                // way.
                ++depth;
            }
            // Without this a short batch would carry leftovers of the four sprites before it.
            reset();
            n = 0;
        }
    }
    return depth;
}

// ---- position

void OVObject::SetPosition(float x, float y, float z) {
    // The exact position is kept for later sums, while the sprite in slot 0 gets whole pixels.
    // Sprites in other slots are not moved.
    position_.Set(x, y, z);
    if (sprites_[0])
        sprites_[0]->SetPosition(std::floor(x), std::floor(y), std::floor(z));
}

void OVObject::PlaceAtSquareCentre(int32_t px, int32_t py, float z) {
    const int32_t size = map_geometry::kSquarePixels;
    // Integer division drops the offset inside the square: with 64-pixel squares, 130 becomes 128
    // + 32 = 160.
    SetPosition(float(px / size * size + 32), float(py / size * size + 32), z);
}

int32_t OVObject::SquareOfX(float x) const {
    // Falls back to the standard size without a map or when the map reports 0, which would
    // otherwise be a division by zero. The division truncates towards zero, so with 64-pixel
    // squares both -10 and 10 give column 0.
    const int32_t w = ownerMap_ && ownerMap_->QuerySquarePixelWidth() ? ownerMap_->QuerySquarePixelWidth()
                                                                      : map_geometry::kSquarePixels;
    return int32_t(x) / w;
}

int32_t OVObject::SquareOfY(float y) const {
    const int32_t h = ownerMap_ && ownerMap_->QuerySquarePixelHeight() ? ownerMap_->QuerySquarePixelHeight()
                                                                       : map_geometry::kSquarePixels;
    return int32_t(y) / h;
}

int32_t OVObject::QueryTileX() const {
    return SquareOfX(position_.x);
}

int32_t OVObject::QueryTileY() const {
    return SquareOfY(position_.y);
}

int32_t OVObject::QuerySquareInSectorX() const {
    // Uses the fixed geometry whatever the owner map's square size. With 64-pixel squares and 12
    // to a sector, x = 800 is square 12, hence square 0 of the second sector.
    return int32_t(std::floor(position_.x)) / map_geometry::kSquarePixels % map_geometry::kSectorSquares;
}

int32_t OVObject::QuerySquareInSectorY() const {
    return int32_t(std::floor(position_.y)) / map_geometry::kSquarePixels % map_geometry::kSectorSquares;
}

int OVObject::IsOnMap() const {
    return ownerMap_ ? ownerMap_->IsPixelInside(int32_t(position_.x), int32_t(position_.y)) : 0;
}

// ---- distances and directions

int32_t OVObject::QueryDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int metric) {
    // Widened to 64 bits so that subtracting far-apart coordinates cannot overflow. Offsets of 3
    // and 4 give 7 for Manhattan, 5 for Euclidean and 4, the larger one, for any other metric;
    // Euclidean results are cut to a whole number.
    const int64_t dx = std::llabs(int64_t(x1) - x2);
    const int64_t dy = std::llabs(int64_t(y1) - y2);
    switch (metric) {
    case kManhattan:
        return int32_t(dx + dy);
    case kEuclidean:
        return int32_t(std::sqrt(double(dx * dx + dy * dy)));
    default:
        return int32_t(dx > dy ? dx : dy);
    }
}

// Answers -1 without another object, so callers comparing against a range must test for it first.
int32_t OVObject::QueryTileDistance(const OVObject* other, int metric) const {
    if (!other)
        return -1;
    if (other == this)
        return 0;
    return QueryDistance(QueryTileX(), QueryTileY(), other->QueryTileX(), other->QueryTileY(), metric);
}

int32_t OVObject::QueryTileDistanceTo(const Vector3& point, int metric) const {
    return QueryDistance(QueryTileX(), QueryTileY(), SquareOfX(float(int32_t(point.x))),
                         SquareOfY(float(int32_t(point.y))), metric);
}

float OVObject::QueryPixelDistanceTo(const Vector3& point, int metric) const {
    // The difference is cut to whole pixels before the metric is applied: 3.7 counts as 3, and
    // less than one pixel as 0.
    const float dx = float(std::abs(int32_t(position_.x - point.x)));
    const float dy = float(std::abs(int32_t(position_.y - point.y)));
    switch (metric) {
    case kManhattan:
        return dx + dy;
    case kEuclidean:
        return std::sqrt(dx * dx + dy * dy);
    default:
        return dx > dy ? dx : dy;
    }
}

// The range is a box, not a circle: with range 2 the diagonal square two away in both axes still
// counts.
int OVObject::IsWithinSquares(int32_t range, int32_t x, int32_t y) const {
    return std::abs(QueryTileX() - x) <= range && std::abs(QueryTileY() - y) <= range;
}

// The differences run from the target to this object, so a positive dx means the target lies to
// the left. Directions go clockwise on screen from 0 (down) through 2 (left), 4 (up) and 6
// (right), odd numbers being diagonals. From (5, 5) to (3, 5), dx is 2 and dy is 0, giving row 0,
// column 1: direction 2.
int32_t OVObject::QueryDirectionTo(int32_t x, int32_t y) const {
    const int32_t dx = QueryTileX() - x;
    const int32_t dy = QueryTileY() - y;
    // Rows by the sign of dx (>, =, <), columns by the sign of dy (>, =, <).
    static constexpr int32_t kDirections[3][3] = {{3, 2, 1}, {4, kSameSquare, 0}, {5, 6, 7}};
    const int row = dx > 0 ? 0 : dx == 0 ? 1 : 2;
    const int column = dy > 0 ? 0 : dy == 0 ? 1 : 2;
    return kDirections[row][column];
}

int32_t OVObject::QueryDirectionToPoint(const Vector3& point) const {
    return QueryDirectionTo(SquareOfX(point.x), SquareOfY(point.y));
}

// ---- visibility

uint8_t OVObject::FogByteAt(const TileMap* fogMap, int32_t player, int32_t x, int32_t y) {
    const uint32_t* square = fogMap->QuerySquare(x, y);
    // Off the map the byte is 0, which reads as explored but unseen: enough to hide a ship, not a
    // star. The map itself must not be null; callers check that.
    return square ? fog::FogByteGet(square, player) : 0;
}

int OVObject::ComputeHiddenByFog(const TileMap* fogMap, int32_t player) const {
    // Stays 0 without a fog map, so foreign ships count as hidden and other objects do not.
    uint8_t b = 0;
    if (fogMap) {
        if (fogMap == ownerMap_)
            return 0;
        b = FogByteAt(fogMap, player, QueryTileX(), QueryTileY());
    }
    // Ships need a sensor on them now, while stars and everything else stay visible once explored.
    // Ships and stars of owner 0 are never hidden.
    if (kind_ == map_kind::kShip)
        return QueryOwner() == 0 ? 0 : (b == fog::kUnexplored || b == fog::kUnseen);
    if (kind_ == map_kind::kStar)
        return QueryOwner() == 0 ? 0 : b == fog::kUnexplored;
    return b == fog::kUnexplored;
}

int OVObject::IsHiddenByFog(const TileMap* fogMap, int32_t player) {
    // An object of the fog layer itself is never hidden and leaves the kept answer alone.
    if (fogMap && fogMap == ownerMap_)
        return 0;
    const int hidden = ComputeHiddenByFog(fogMap, player);
    // Kept as well as returned; IsHiddenByFogAt overwrites the same field.
    hiddenByFog_ = hidden;
    return hidden;
}

// Judges a given point instead of the object's own square. Ships are again held to the stricter
// test, but here the owner makes no difference.
int OVObject::IsHiddenByFogAt(const Vector3& point, const TileMap* fogMap, int32_t player) {
    uint8_t b = 0;
    if (fogMap)
        b = FogByteAt(fogMap, player, SquareOfX(float(int32_t(point.x))), SquareOfY(float(int32_t(point.y))));
    const int hidden = kind_ == map_kind::kShip ? (b == fog::kUnexplored || b == fog::kUnseen) : b == fog::kUnexplored;
    hiddenByFog_ = hidden;
    return hidden;
}

int OVObject::IsOnScreen(int onlyActive) const {
    if (onlyActive && !IsActive())
        return 0;
    if (!ownerMap_)
        return 0;
    int32_t top, bottom, left, right;
    // The rectangle comes back as top, bottom, left, right, and its edges count as on screen. Only
    // the object's position is tested, not the extent of its sprite.
    ownerMap_->QueryVisibleRect(&top, &bottom, &left, &right);
    const int32_t x = int32_t(position_.x), y = int32_t(position_.y);
    return x >= left && x <= right && y >= top && y <= bottom;
}

int OVObject::IsVisibleNow(const TileMap* fogMap, int32_t player) {
    if (!ownerMap_)
        return 0;
    // The tests stop at the first failure, so for an object off the map the fog is not consulted
    // and hiddenByFog_ keeps its former value.
    visible_ = IsOnMap() && !IsHiddenByFog(fogMap, player) && IsOnScreen(1);
    return visible_;
}

void OVObject::AnimateList(float elapsed, const TileMap* fogMap) {
    // Starts at this object, so call it on the head to cover the whole list. The next link is read
    // after Animate, which therefore must not delete or unlink the object.
    for (OVObject* object = this; object; object = object->QueryNext())
        if (object->IsVisibleNow(fogMap, 0) || object->kind_ == map_kind::kExplosion)
            object->Animate(elapsed);
}

void OVObject::Animate(float elapsed) {
    for (int32_t slot = 0; slot < kSpriteSlots; ++slot) {
        if (!sprites_[slot]) {
            spriteStates_[slot] = int32_t(Model2DInstance::kStatusHeld);
            continue;
        }
        spriteStates_[slot] = int32_t(sprites_[slot]->UpdateAnimation(elapsed));
        // Once the cursor's animation stops playing, the cursor turns into the waypoint marker. If
        // that model cannot be made, slot 0 stays empty and reads as held from the next call on.
        if (spriteStates_[slot] != int32_t(Model2DInstance::kStatusPlaying) && kind_ == map_kind::kCursor) {
            if (SetSprite("WayPoint01", 0)) {
                // A new instance does not know where the object stands, so it is placed before it
                // plays.
                sprites_[0]->SetPosition(std::floor(position_.x), std::floor(position_.y), std::floor(position_.z));
                sprites_[0]->PlayAnimation("selected", kCursorAnimationFlags);
            }
        }
    }
}

// ---- attributes and the record

void OVObject::SetName(const char* name) {
    // Clearing the whole buffer ends the text even when it is cut and leaves no old bytes behind a
    // shorter name. The argument must not point into name_, which is wiped before the copy.
    std::memset(name_, 0, sizeof(name_));
    if (name)
        std::strncpy(name_, name, kNameSize - 1);
}

int32_t OVObject::QueryRecordSizeDelta(int32_t) const {
    return 0;
}

int OVObject::SaveToRecord(uint8_t* record) const {
    if (!record)
        return 0;
    // The fields have no tags: LoadFromRecord reads them back purely by order and size, so both
    // methods must change together.
    RecordWriter w(record, kRecordSize);
    w.PutText(name_, kNameSize);
    w.PutInt32(index_);
    // Only these three flags are saved; the others belong to the running game.
    w.PutUInt32(flags_ & (kActive | kSelected | kMarked));
    w.PutInt32(reserved_);
    const Model2DInstance* sprite = sprites_[0];
    // Only the sprite in slot 0 is recorded, an empty slot as an empty name.
    const char* model = sprite ? sprite->QueryModelName() : nullptr;
    w.PutText(model ? model : "", kNameSize);
    w.PutUInt32(kind_);
    // Stored as raw bits, so the float comes back exactly as it was.
    w.PutUInt32(std::bit_cast<uint32_t>(position_.x));
    w.PutUInt32(std::bit_cast<uint32_t>(position_.y));
    w.PutUInt32(std::bit_cast<uint32_t>(position_.z));
    w.PutInt32(sectorKey_);
    w.PutUInt32(std::bit_cast<uint32_t>(radius_));
    w.PutUInt32(std::bit_cast<uint32_t>(radiusSquared_));
    w.PutInt32(visible_);
    w.PutInt32(sprite ? sprite->QueryFacing() : 0);
    const char* animation = sprite ? sprite->QueryAnimationName() : nullptr;
    w.PutText(animation && *animation ? animation : "Default", kNameSize);
    return w.IsGood();
}

int OVObject::LoadFromRecord(const uint8_t* record, int32_t) {
    if (!record)
        return 0;
    RecordReader r(record, kRecordSize);
    // Everything is read into locals first, so a record that fails the check below leaves the
    // object untouched.
    char name[kNameSize], model[kNameSize], animation[kNameSize];
    r.GetText(name, kNameSize);
    const int32_t index = r.GetInt32();
    const uint32_t flags = r.GetUInt32();
    const int32_t reserved = r.GetInt32();
    r.GetText(model, kNameSize);
    const uint32_t kind = r.GetUInt32();
    float x = std::bit_cast<float>(r.GetUInt32());
    float y = std::bit_cast<float>(r.GetUInt32());
    float z = std::bit_cast<float>(r.GetUInt32());
    // A position no galaxy has (or no number at all) would break every square and sector
    // lookup: it reads as the map's corner.
    for (float* value : {&x, &y, &z})
        if (!std::isfinite(*value) || std::fabs(*value) > kLargestRecordPosition) {
            // The limit is 2 * 24 * 768 = 36864 pixels either way. Each coordinate is judged
            // alone, so a bad x leaves a good y in place.
            DebugMessageF("Map object record of %.50s has a position outside every map; it stands at 0.", name);
            *value = 0.0f;
        }
    // Three fields of four bytes each: the key, the radius and its square.
    r.Skip(12); // sector key and radius: the object is filed again when placed, its radius stays
    const int32_t visible = r.GetInt32();
    const int32_t facing = r.GetInt32();
    r.GetText(animation, kNameSize);
    if (!r.IsGood())
        return 0;
    SetName(name);
    index_ = index;
    // Flags outside the saved three keep their present values.
    flags_ = (flags_ & ~(kActive | kSelected | kMarked)) | (flags & (kActive | kSelected | kMarked));
    reserved_ = reserved;
    kind_ = kind;
    // A sprite already in slot 0 is kept and the recorded model ignored.
    if (!sprites_[0])
        SetSprite(model, 0);
    // Position and facing follow the sprite's creation, since both are passed on to it and would
    // be lost on an empty slot.
    SetPosition(x, y, z);
    visible_ = visible;
    SetFacing(facing, 0);
    // Cursors and explosions do not get the recorded animation, which would be started here as a
    // loop.
    if (kind_ != map_kind::kCursor && kind_ != map_kind::kExplosion)
        PlayAnimation(animation, Model2DInstance::kLoop, 0);
    return 1;
}
