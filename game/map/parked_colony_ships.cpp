/*
 * Holds serials in a first-in, first-out queue and lets one ship colonize per resume call. Serials
 * stay queued while a modal window is open or the galaxy lock is not obtained, so a later call can
 * try again.
 */
#include "game/map/parked_colony_ships.h"

#include <algorithm>
#include <deque>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/starship.h"

namespace {

std::deque<int32_t>& Parked() {
    static std::deque<int32_t> parked;
    return parked;
}

} // namespace

void ParkColonyShip(int32_t serial) {
    auto& parked = Parked();
    // Parking a serial that already waits leaves it at its old place.
    if (serial >= 0 && std::find(parked.begin(), parked.end(), serial) == parked.end())
        parked.push_back(serial);
}

int32_t CountParkedColonyShips() {
    return static_cast<int32_t>(Parked().size());
}

void ClearParkedColonyShips() {
    Parked().clear();
}

int ResumeParkedColonyShip(classGalaxy& galaxy) {
    auto& parked = Parked();
    if (parked.empty())
        return 0;
    const ShipMoveHooks& hooks = QueryShipMoveHooks();
    if (hooks.isModalOpen && hooks.isModalOpen())
        return 0;
    GalaxyTryLock hold(galaxy);
    if (!hold.IsHeld())
        return 0;
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    while (!parked.empty()) {
        const int32_t serial = parked.front();
        // Taken off before the checks: a ship that is gone is dropped for good, and one that
        // ColonizeTargetStar parks again is not refused as a duplicate.
        parked.pop_front();
        classStarship* ship = map ? map->FindShip(serial) : nullptr;
        if (!ship || ship->IsDestroyed() || !ship->QueryTargetStar())
            continue;
        DebugMessageF("Colony ship %s takes its turn to choose a planet.", ship->QueryName());
        ship->ColonizeTargetStar();
        return 1;
    }
    return 0;
}
