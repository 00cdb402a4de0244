// The game map's draw pass: every visible object's sprites on the display list, a selection
// bracket around the selected ship or star, and a number under every stack of destination
// markers. The labels themselves are printed when the list is rendered.
#include "engine/render/gfx_manager.h"
#include "game/map/map_labels.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

namespace {

constexpr uint32_t kPlainRequest = 1;
// Added to a marker's y to place the stack's number, so a marker at y 100 gets its number at y
// 132.
constexpr float kCountDrop = 32.0f;

} // namespace

// Asks bracketSource_ for a book and frame and queues them at the object's own position. Slots the
// source leaves alone stay kNone; with no source set, or when it returns false, nothing is queued.
void OVTileMap::AddBracket(GfxManager* gfx, const OVObject* object, int32_t kind, uint32_t depth) {
    uint16_t books[4] = {GfxManager::kNone, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
    uint16_t frames[4] = {GfxManager::kNone, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
    if (!bracketSource_ || !bracketSource_(object, kind, &books[0], &frames[0]))
        return;
    gfx->AddDrawRequest(depth, int32_t(object->QueryX()), int32_t(object->QueryY()), books, frames, kPlainRequest,
                        const_cast<OVObject*>(object), 0, 0, 0, nullptr, nullptr, nullptr);
}

// The four arguments are ignored: IsActive and IsVisible alone decide what is submitted.
void OVTileMap::AddObjectsToDisplayList(int32_t, int32_t, int32_t, int32_t) {
    GfxManager* gfx = QueryGfxManager();
    if (!gfx)
        return;
    for (classStarship* ship = QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (!ship->IsActive() || !ship->IsVisible())
            continue;
        // Draw returns a depth and the bracket goes one step past it, so 40 for the ship gives 41
        // for its bracket.
        uint32_t depth = ship->Draw(gfx);
        if (ship->IsSelected())
            AddBracket(gfx, ship, kShipBracket, ++depth);
    }
    // The ship labels count the stacks with these marks while the list is rendered.
    ClearSearchMarks(nullptr, OVObject::kInterfaceSearch);
    for (OVObject* star = starList_; star; star = star->QueryNext())
        if (star->IsActive() && star->IsVisible()) {
            const uint32_t depth = star->SubmitSprites(gfx);
            if (star->IsSelected())
                AddBracket(gfx, star, kStarBracket, depth + 1);
        }
    for (OVObject* list : {anomalyList_, resourceList_})
        for (OVObject* object = list; object; object = object->QueryNext())
            if (object->IsActive() && object->IsVisible())
                object->SubmitSprites(gfx);
    uint16_t books[4] = {GfxManager::kNone, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
    uint16_t frames[4] = {GfxManager::kNone, GfxManager::kNone, GfxManager::kNone, GfxManager::kNone};
    for (OVObject* object = plainObjectList_; object; object = object->QueryNext()) {
        // An object marked during this loop is a marker already counted into an earlier stack, so
        // a stack is drawn once, through its first visible marker.
        if (!object->IsActive() || !object->IsVisible() || object->IsMarked())
            continue;
        const uint32_t depth = object->SubmitSprites(gfx);
        if (object->QueryKind() != map_kind::kCursor)
            continue;
        object->SetMarked(1);
        // The call also marks the rest of the stack. Three active markers on one tile give 3 at
        // the first, and the other two are then skipped by the test above. A lone marker gives 1
        // and gets no number.
        const int32_t count = CountCursorsAt(object);
        frames[0] = uint16_t(count);
        if (count > 1)
            gfx->AddDrawRequest(depth + 1, int32_t(object->QueryX()), int32_t(object->QueryY() + kCountDrop), books,
                                frames, GfxManager::kLabel, object, 0, 0, 0, nullptr, nullptr, nullptr);
        frames[0] = GfxManager::kNone;
    }
    // Marks must not outlive the pass, since one left set would keep its object from being drawn
    // next time.
    for (OVObject* object = plainObjectList_; object; object = object->QueryNext())
        object->SetMarked(0);
}

// Starts at 1 for the object itself and adds the other active, unmarked markers at tile distance
// 0. Visibility is not tested, so a hidden marker counts too. The marks set here stay until the
// caller clears them.
int32_t OVTileMap::CountCursorsAt(const OVObject* object) {
    int32_t count = 1;
    for (OVObject* other = plainObjectList_; other; other = other->QueryNext())
        if (other != object && other->IsActive() && !other->IsMarked() && other->QueryKind() == map_kind::kCursor &&
            other->QueryTileDistance(object, OVObject::kChebyshev) == 0) {
            other->SetMarked(1);
            ++count;
        }
    return count;
}
