// Making the map's objects and finding them through the sector indexes.
#include <cstdio>
#include <cstdlib>

#include "engine/core/random.h"
#include "engine/render/gfx_manager.h"
#include "engine/render/model2d_instance.h"
#include "game/map/anomaly.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

constexpr uint32_t kOccupiedMark = 0x07800000;
// These bits are a subset of kOccupiedMark, so a square still carrying them would test as occupied
// in CheckSquareFree.
constexpr uint32_t kStarSectorMark = 0x06000000;

} // namespace

// ---- factories

OVObject* OVTileMap::CreateInList(OVObject** list, const char* modelName, uint32_t kind) {
    return LinkInList(new OVObject, list, modelName, kind);
}

// Shared tail of the factories. The index is the list's length taken after linking, so the first
// object in an empty list gets 1. A kind of 0 leaves the kind the object was constructed with.
OVObject* OVTileMap::LinkInList(OVObject* object, OVObject** list, const char* modelName, uint32_t kind) {
    object->AddToList(list);
    object->SetSprite(modelName, 0);
    object->SetOwnerMap(this);
    object->SetIndex((*list)->CountList());
    if (kind)
        object->SetKind(kind);
    return object;
}

OVObject* OVTileMap::CreatePlainObject(const char* modelName) {
    return CreateInList(&plainObjectList_, modelName, 0);
}

classStar* OVTileMap::CreateStar(const char* modelName, int32_t galaxyIndex) {
    auto* star = static_cast<classStar*>(LinkInList(new classStar, &starList_, modelName, map_kind::kStar));
    // Replaces the list-based index that LinkInList has just set.
    star->SetIndex(galaxyIndex);
    return star;
}

classAnomaly* OVTileMap::CreateAnomaly(const char* modelName) {
    auto* anomaly =
        static_cast<classAnomaly*>(LinkInList(new classAnomaly, &anomalyList_, modelName, map_kind::kAnomaly));
    // FindAt passes over inactive objects, so without this the new anomaly could not be found by
    // position.
    anomaly->SetActive(1);
    return anomaly;
}

classResource* OVTileMap::CreateResource(const char* modelName) {
    auto* resource =
        static_cast<classResource*>(LinkInList(new classResource, &resourceList_, modelName, map_kind::kResource));
    resource->SetActive(1);
    return resource;
}

OVObject* OVTileMap::CreateExplosion(const OVObject* exploding) {
    char name[16];
    // An even draw gives Explosion01 and an odd positive one Explosion02; either name fits the
    // buffer with its terminator. The same text serves as model name and object name.
    std::snprintf(name, sizeof(name), "Explosion%02d", 1 + Random() % 2);
    OVObject* explosion = CreateInList(&plainObjectList_, name, map_kind::kExplosion);
    // Without an exploding object the explosion keeps its initial position.
    if (exploding)
        explosion->MoveTo(exploding->QueryPosition());
    explosion->PlayAnimation("Default", Model2DInstance::kHold, 0);
    explosion->SetName(name);
    return explosion;
}

// ---- hit test

GfxDrawRequest* OVTileMap::HitTest(int32_t px, int32_t py, uint32_t flags) const {
    GfxManager* gfx = QueryGfxManager();
    return gfx ? gfx->FindRequestAt(px, py, flags, squarePixelWidth_, squarePixelHeight_) : nullptr;
}

// ---- position finders

OVObject* OVTileMap::FindAt(const SectorIndex& index, const Vector3& point, int32_t* n, int mark, int context,
                            const Predicate& matches) const {
    // On entry n says which match is wanted, counting from 1. If it is reached, n stays as it was;
    // otherwise n receives the number of matches. With three matches, 2 returns the second, while
    // 5 returns null and sets n to 3. A request for 0 is never met, so it counts, and with mark
    // set marks, every match.
    const int32_t wanted = *n;
    int32_t count = 0;
    // The index narrows the search to one sector; the distance test below then keeps only objects
    // on the point's own tile.
    auto [first, last] = index.equal_range(SectorKeyOf(point));
    for (auto it = first; it != last; ++it) {
        OVObject* object = it->second;
        if (!object->IsActive() || object->QueryTileDistanceTo(point, OVObject::kChebyshev) != 0 || !matches(object))
            continue;
        ++count;
        // Marks go on as matches are passed, so the returned object and those before it are
        // marked, and later ones are not.
        if (mark)
            object->SetSearchMark(1, context);
        if (count == wanted)
            return object;
    }
    *n = count;
    return nullptr;
}

OVObject* OVTileMap::FindStarAt(const Vector3& point, int32_t* n, int mark, int context) const {
    return FindAt(starIndex_, point, n, mark, context, [](const OVObject*) { return true; });
}

OVObject* OVTileMap::FindStarOfOwnerAt(const Vector3& point, int32_t owner, int32_t* n, int mark, int context) const {
    return FindAt(starIndex_, point, n, mark, context, [owner](const OVObject* o) { return o->QueryOwner() == owner; });
}

OVObject* OVTileMap::FindAnomalyAt(const Vector3& point, int32_t* n, int mark, int context) const {
    return FindAt(anomalyIndex_, point, n, mark, context, [](const OVObject*) { return true; });
}

OVObject* OVTileMap::FindResourceAt(const Vector3& point, int32_t* n, int mark, int context) const {
    return FindAt(resourceIndex_, point, n, mark, context, [](const OVObject*) { return true; });
}

OVObject* OVTileMap::FindObjectAt(const Vector3& point, int32_t* n, int mark, int context) const {
    // The n-th ship, else the first star, anomaly or resource; n receives the number looked at.
    OVObject* result = FindShipAt(point, n, mark, context);
    // The total starts from the ship search and grows with each finder that runs. If the ships
    // leave 2 in n without a result and a star is then found, n ends as 3.
    int32_t total = *n;
    using Finder = OVObject* (OVTileMap::*)(const Vector3&, int32_t*, int, int) const;
    for (Finder find : {static_cast<Finder>(&OVTileMap::FindStarAt), static_cast<Finder>(&OVTileMap::FindAnomalyAt),
                        static_cast<Finder>(&OVTileMap::FindResourceAt)}) {
        // Tested before n is reset, so a hit ends the search and later kinds neither run nor add
        // to the total.
        if (result)
            break;
        *n = 1;
        result = (this->*find)(point, n, mark, context);
        total += *n;
    }
    *n = total;
    return result;
}

OVObject* OVTileMap::FindObjectAtSquare(int32_t x, int32_t y, int32_t* n, int mark, int context) const {
    // Squares become map coordinates by multiplying with the square's size: at a width of 32,
    // column 5 becomes x 160.
    return FindObjectAt(Vector3(float(x * squarePixelWidth_), float(y * squarePixelHeight_), 0), n, mark, context);
}

// ---- free squares

int OVTileMap::CheckSquareFree(int32_t* x, int32_t* y) {
    // The sector sizes are divisors below, so a zero must be turned away here.
    if (!squares_ || !sectorWidth_ || !sectorHeight_)
        return 0;
    ClearSquareMarks();
    // Clamping comes before the sector is worked out, and the clamped values stay with the caller
    // even when no free square is found.
    ClampToMap(x, y);
    const int32_t sx = *x / int32_t(sectorWidth_), sy = *y / int32_t(sectorHeight_);
    // Stamps the squares of active objects in the square's sector and its eight neighbours. Plain
    // objects are not in these four indexes and so do not block a square.
    for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j) {
            if (sx + i < 0 || sy + j < 0)
                continue;
            const uint32_t key = MakeSectorKey(sx + i, sy + j);
            for (const SectorIndex* index : {&resourceIndex_, &anomalyIndex_, &starIndex_, &shipIndex_}) {
                auto [first, last] = index->equal_range(key);
                for (auto it = first; it != last; ++it)
                    if (it->second->IsActive())
                        if (uint32_t* square = QuerySquare(it->second->QueryTileX(), it->second->QueryTileY()))
                            square[0] |= kOccupiedMark;
            }
        }
    // A square that QuerySquare cannot supply counts as not free, which keeps the rings from
    // choosing one outside the map.
    auto isFree = [this](int32_t cx, int32_t cy) {
        const uint32_t* square = QuerySquare(cx, cy);
        return square && !(square[0] & kOccupiedMark);
    };
    int found = 0;
    if (isFree(*x, *y)) {
        found = 1;
    } else {
        // Rings around the square, nearest first; they stay inside the sectors marked above.
        const int32_t reach = int32_t(sectorWidth_ < sectorHeight_ ? sectorWidth_ : sectorHeight_) - 1;
        // The reach is the shorter sector side less one. With sectors of 8 by 6 it is 5, so from x
        // 8, the left edge of sector 1, the search goes no lower than x 3, still in marked sector
        // 0.
        for (int32_t d = 1; d <= reach && !found; ++d)
            for (int32_t cy = *y - d; cy <= *y + d && !found; ++cy)
                for (int32_t cx = *x - d; cx <= *x + d && !found; ++cx) {
                    // Keeps only the ring's edge, as the inside was tried at smaller distances. At
                    // d = 2 the block has 25 squares, of which 16 are tested.
                    if (std::abs(cx - *x) != d && std::abs(cy - *y) != d)
                        continue;
                    if (isFree(cx, cy)) {
                        *x = cx;
                        *y = cy;
                        // The loop bounds read x and y, which have just changed, so found has to
                        // be set along with them to stop all three loops.
                        found = 1;
                    }
                }
    }
    ClearSquareMarks();
    return found;
}

// ---- neighbourhood searches

OVObject* OVTileMap::SearchNeighbourhood(const SectorIndex& index, const OVObject* from,
                                         const std::function<bool(OVObject*)>& visit) const {
    // Offers the objects of the centre sector to visit first, then those of the eight around it,
    // and returns the first one accepted. That need not be the nearest, and nothing two sectors
    // away is seen, however large the caller's range.
    const int32_t column = PixelToSectorColumn(int32_t(from->QueryX()));
    const int32_t row = PixelToSectorRow(int32_t(from->QueryY()));
    auto walk = [&](int32_t c, int32_t r) -> OVObject* {
        // The signs are tested before the casts, because a negative number cast to unsigned would
        // become a huge one.
        if (c < 0 || r < 0 || uint32_t(c) >= sectorColumns_ || uint32_t(r) >= sectorRows_)
            return nullptr;
        auto [first, last] = index.equal_range(MakeSectorKey(c, r));
        for (auto it = first; it != last; ++it)
            if (visit(it->second))
                return it->second;
        return nullptr;
    };
    if (OVObject* found = walk(column, row))
        return found;
    for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j)
            if (i || j)
                if (OVObject* found = walk(column + i, row + j))
                    return found;
    return nullptr;
}

OVObject* OVTileMap::FindStarInRange(const OVObject* from, int32_t range, const StarFilter& filter) {
    if (!from)
        return nullptr;
    // Each call returns another star, because the search mark hides those already handled. The
    // mark is set before the filter runs, so a rejected star is not offered again until marks are
    // cleared. With range 3, a star at distance 2 is marked, while one at 5 stays unmarked.
    return SearchNeighbourhood(starIndex_, from, [&](OVObject* star) {
        if (star == from || !star->IsActive() || star->QuerySearchMark() ||
            from->QueryTileDistance(star, OVObject::kChebyshev) > range)
            return false;
        star->SetSearchMark(1);
        return !filter || filter(from, star);
    });
}

OVObject* OVTileMap::FindStarInSensorRange(const OVObject* from, int32_t sensorRange) {
    if (!from)
        return nullptr;
    // Steps through stars by search marks as FindStarInRange does, but lets the star itself judge
    // the distance through IsWithinSquares.
    return SearchNeighbourhood(starIndex_, from, [&](OVObject* star) {
        if (star == from || !star->IsActive() || star->QuerySearchMark() ||
            !star->IsWithinSquares(sensorRange, from->QueryTileX(), from->QueryTileY()))
            return false;
        star->SetSearchMark(1);
        return true;
    });
}

// ---- marks

void OVTileMap::ClearMarks(SectorIndex* index, OVObject* list, const OVObject* object, int context) {
    // Without an object the whole list is cleared. With one, only its own sector is, so marks a
    // neighbourhood search left in adjoining sectors remain.
    if (!object) {
        for (OVObject* o = list; o; o = o->QueryNext())
            o->SetSearchMark(0, context);
        return;
    }
    auto [first, last] = index->equal_range(SectorKeyOf(object->QueryPosition()));
    for (auto it = first; it != last; ++it)
        it->second->SetSearchMark(0, context);
}

void OVTileMap::ClearStarSearchMarks(const OVObject* object, int context) {
    ClearMarks(&starIndex_, starList_, object, context);
}

void OVTileMap::ClearAnomalySearchMarks(const OVObject* object, int context) {
    ClearMarks(&anomalyIndex_, anomalyList_, object, context);
}

void OVTileMap::ClearResourceSearchMarks(const OVObject* object, int context) {
    ClearMarks(&resourceIndex_, resourceList_, object, context);
}

// Clears one context for ships, stars, anomalies and resources; plain objects are not touched.
void OVTileMap::ClearSearchMarks(const OVObject* object, int context) {
    ClearShipSearchMarks(object, context);
    ClearStarSearchMarks(object, context);
    ClearAnomalySearchMarks(object, context);
    ClearResourceSearchMarks(object, context);
}

void OVTileMap::MarkStarSectors(int32_t sectorsPerSide) {
    for (int32_t i = 0; i < sectorsPerSide; ++i)
        for (int32_t j = 0; j < sectorsPerSide; ++j) {
            // A sector qualifies by having an entry in the star index, whether or not that star is
            // active.
            if (starIndex_.count(MakeSectorKey(i, j)) == 0)
                continue;
            // Covers every square of the sector: for i = 2 and a sector width of 8, x runs from 16
            // to 23. Squares that QuerySquare does not supply are passed over.
            for (int32_t y = j * int32_t(sectorHeight_); y < (j + 1) * int32_t(sectorHeight_); ++y)
                for (int32_t x = i * int32_t(sectorWidth_); x < (i + 1) * int32_t(sectorWidth_); ++x)
                    if (uint32_t* square = QuerySquare(x, y))
                        square[0] |= kStarSectorMark;
        }
}
