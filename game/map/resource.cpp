/*
 * Decides what happens when a ship meets a resource, by its probe mode, its ability to build
 * starbases and whether its destination marker lies there. ArriveAtResource either sets the
 * blocked flag, hands over to Harvest or lets the ship pass. Harvest then builds, or leaves the
 * building to the player's answer.
 */
#include "game/map/resource.h"

#include "engine/graphics/vector3.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starbase_hooks.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

classStarship* classResource::QueryMiningStarbase() const {
    const OVTileMap* map = QueryOwnerMap();
    return map && starbaseSerial_ != -1 ? map->FindShip(starbaseSerial_) : nullptr;
}

void classResource::Harvest(classStarship* ship) {
    if (!ship)
        return;
    if (ship->QueryOwner() != 0) {
        ship->AIBuildOrUpgradeStarbase(nullptr);
        return;
    }
    // A non-zero answer means the question was put, so nothing is built yet.
    const StarbaseHooks& hooks = QueryStarbaseHooks();
    if (!hooks.askHarvestResource || !hooks.askHarvestResource(ship))
        ship->BuildStarbase(this);
}

// ---- a ship reaching a resource

namespace {

bool OnSquareOf(const OVObject* object, int32_t x, int32_t y) {
    return object->QueryTileX() == x && object->QueryTileY() == y;
}

} // namespace

void classStarship::ArriveAtResource(classResource* resource) {
    if (!resource)
        return;
    const auto block = [this] { encounterFlags_ |= kEncounterBlocked; };
    if (IsTradeShip()) {
        block();
        return;
    }
    const bool constructor = HasAbility(kShipStarbase) != 0;
    // A cancelled marker waits at pixel (-1, -1), which would read as square (0, 0).
    const bool markerOnIt = IsMarkerOn(resource) != 0;
    switch (probeMode_) {
    case kProbeAnimationEnd:
        resource->Harvest(this);
        return;
    case kProbeTeleport:
        if (!constructor) {
            block();
            if (markerOnIt)
                CancelDestination();
        } else if (OnSquareOf(resource, int32_t(lastProbe_.x) / 64, int32_t(lastProbe_.y) / 64)) {
            // Only the square last probed counts: a probe at pixel x 416 gives column 416 / 64 =
            // 6.
            resource->Harvest(this);
        }
        return;
    // On auto-pilot a constructor harvests only the resource it was sent to; steered by hand, it
    // harvests whatever it reaches.
    case kProbeQuickMove:
        if (!constructor)
            block();
        else if (markerOnIt || !autoPilot_)
            resource->Harvest(this);
        return;
    case kProbeAnimationStart:
    case kProbePlanning:
        if (!constructor) {
            block();
            // Planning only blocks the square. Dropping the destination waits for a real step, so
            // trying out paths does not lose the order.
            if (probeMode_ == kProbeAnimationStart && markerOnIt) {
                CancelDestination();
                if (owner_ == 0)
                    PostEventMessage("Gfx\\error_outofrange.pcx", QueryGameText("Dialog", "ResourceBlocked"), nullptr,
                                     QueryTileX(), QueryTileY(), 0, 0);
            }
        } else if (!markerOnIt && (autoPilot_ || owner_ != 0)) {
            // Keeps constructors bound elsewhere off the square, while one steered by hand may
            // enter.
            block();
        }
        return;
    default:
        return;
    }
}
