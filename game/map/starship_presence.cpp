// How a ship is shown and whether it takes part in the map: its model with the highlight
// variant, its draw requests, activation and its place in the map's lists.
#include <cstdio>

#include "engine/render/gfx_manager.h"
#include "engine/render/model2d_instance.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_queries.h"
#include "game/map/map_labels.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

namespace {

constexpr uint32_t kShipRequestFlags = 0x50001 | GfxManager::kCallback;

// The colony ship whose planet the player is choosing keeps its fleet while it is hidden.
const classStarship* heldShip = nullptr;

} // namespace

void SetPlanetSelectShip(const classStarship* ship) {
    heldShip = ship;
}

int classStarship::SetModel(const char* modelName, int32_t slot) {
    if (slot != 0) {
        SetSprite(modelName, slot);
    } else {
        char highlight[kNameSize + 2];
        std::snprintf(highlight, sizeof(highlight), "%sHL", modelName ? modelName : "");
        SetSprite(highlight, 0);
        if (QuerySprite(0)) {
            SetPairedSprite(0, 1);
            SetSprite(modelName, 1);
            PlayAnimation("Default", Model2DInstance::kLoop, 1);
        } else {
            if (QueryPairedSprite(0))
                ReleaseSprite(1);
            SetPairedSprite(0, 0);
            SetSprite(modelName, 0);
        }
    }
    return QuerySprite(slot) ? 0 : 1;
}

uint32_t classStarship::SubmitSprites(GfxManager* gfx) {
    const uint32_t depth = uint32_t(int32_t(QueryZ())) + (IsSelected() ? 1 : 0);
    return SubmitSpriteRequests(gfx, depth, kShipRequestFlags, &DrawShipLabel, 1);
}

void classStarship::SetActive(int on) {
    OVObject::SetActive(on);
    if (!on && fleet_ != -1 && this != heldShip)
        if (OVTileMap* map = QueryOwnerMap())
            map->LeaveFleet(this);
}

void classStarship::ReturnToMap() {
    OVTileMap* map = QueryOwnerMap();
    if (map && !map->FindShip(serial_))
        map->AddShip(this);
}

void classStarship::UpdateSectorIndex() {
    if (OVTileMap* map = QueryOwnerMap())
        map->IndexShip(this);
}

int32_t classStarship::QueryHomeDistance() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return -1;
    // A starbase is counted as territory itself: its own distance is taken to the others.
    if (IsStarbase())
        return CalcRangeDistance(*galaxy, owner_, QuerySectorX(), QuerySectorY(), this);
    return galaxy->QueryRangeDistance(owner_, QuerySectorX(), QuerySectorY());
}
