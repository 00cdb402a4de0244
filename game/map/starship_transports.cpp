// The troop transports of an invading fleet: their strength, and after the invasion the troops
// lost paid from their loads, what is left landing on the conquered star.
#include <algorithm>

#include "engine/core/debug_log.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

int32_t classStarship::QueryFleetTransports() const {
    const OVTileMap* map = QueryOwnerMap();
    if (!map || fleet_ == -1)
        return 0;
    std::vector<classStarship*> members;
    map->QueryFleetMembers(fleet_, &members, kShipTroops);
    int32_t troops = 0;
    for (const classStarship* member : members)
        if (!member->IsDestroyed())
            troops += member->QueryTroops();
    return troops;
}

void classStarship::LandTransports(int32_t lost, classStar* star) {
    OVTileMap* map = QueryOwnerMap();
    const int32_t fleet = fleet_;
    std::vector<classStarship*> members;
    if (map)
        map->QueryFleetMates(this, &members, kShipTroops);
    int64_t pool = troops_;
    troops_ = 0;
    Destroy(1);

    bool added = false;
    classStarship* setAside = nullptr;
    for (classStarship* member : members) {
        if (pool < lost) {
            pool += member->QueryTroops();
            member->Destroy(1);
            continue;
        }
        if (pool > lost) {
            if (star)
                star->AddPopulation(uint32_t(pool - lost), 1);
            added = true;
        } else if (star) {
            setAside = member;
        }
        break;
    }
    if (setAside) {
        if (map)
            map->LeaveFleet(setAside);
        star->AddPopulation(uint32_t(setAside->QueryTroops()), 1);
        setAside->SetTroops(0);
        added = true;
        if (star->EnterOrbit(setAside) != 0 && !setAside->IsInOrbit()) {
            setAside->Destroy(0);
            DebugMessage("Could not find room for transport from fleet in orbit of conquered star. Adding crew to star "
                         "and destroying ship.");
        }
    }
    // A loss larger than every load lands nothing rather than a wrapped-around count.
    if (star && !added)
        star->AddPopulation(uint32_t(std::max<int64_t>(0, pool - lost)), 1);
    if (map && fleet != -1)
        map->CancelFleetDestination(fleet);
}
