// Fleets: ships of one owner on one square that sail together at the pace of the slowest.
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

void OVTileMap::LeaveFleet(classStarship* ship) {
    if (!ship || ship->QueryFleet() == -1)
        return;
    auto [first, last] = fleetIndex_.equal_range(ship->QueryFleet());
    for (auto it = first; it != last; ++it)
        if (it->second == ship) {
            ship->CancelDestination();
            if (ship->QuerySpeedAboveFleet() > 0)
                ship->SetMovesLeft(ship->QueryMovesLeft() + ship->QuerySpeedAboveFleet());
            const int32_t fleet = ship->QueryFleet();
            ship->SetFleet(-1);
            fleetIndex_.erase(it);
            auto record = fleetRecords_.find(fleet);
            if (record != fleetRecords_.end())
                record->second.needsRefresh = 1;
            return;
        }
}
