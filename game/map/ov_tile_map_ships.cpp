// The game map's ships: their lists, the sector and starbase indexes, and the turn start.
#include "game/empire/galaxy_lock_check.h"
#include "game/map/anomaly.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

namespace {

classStarship* AsShip(OVObject* object) {
    return static_cast<classStarship*>(object);
}

} // namespace

classStarship* OVTileMap::CreateShipObject(const char* modelName) {
    classStarship* ship = new classStarship;
    ship->AddToList(&shipList_);
    ship->SetModel(modelName, 0);
    ship->SetOwnerMap(this);
    ship->SetSerial(nextShipSerial_++);
    OVTileMap* markerMap = dynamic_cast<OVTileMap*>(FindLayer("FOWLayer"));
    if (!markerMap)
        markerMap = this;
    OVObject* marker = markerMap->CreatePlainObject("cursor01");
    marker->SetKind(map_kind::kCursor);
    ship->SetDestinationMarker(marker);
    ship->CancelDestination();
    return ship;
}

classStarship* OVTileMap::QueryFirstShip() const {
    CheckGalaxyLockHeld("OVTileMap::QueryFirstShip");
    return AsShip(shipList_);
}

classStarship* OVTileMap::FindShip(int32_t serial) const {
    for (classStarship* ship = QueryFirstShip(); ship; ship = ship->QueryNext())
        if (ship->QuerySerial() == serial)
            return ship;
    return nullptr;
}

void OVTileMap::AddShip(classStarship* ship) {
    if (!ship)
        return;
    const bool listed = ship->IsInList(&shipList_);
    if (!listed)
        ship->AddToList(&shipList_);
    IndexShip(ship);
    ship->SetActive(1);
    if (!listed && ship->QueryStarbase())
        starbaseList_.push_back(ship);
}

void OVTileMap::IndexShip(classStarship* ship) {
    const uint32_t key = SectorKeyOf(ship->QueryPosition());
    const int32_t old = ship->QuerySectorKey();
    if (old == -1 || uint32_t(old) != key) {
        Unindex(&shipIndex_, ship);
        PutInShipIndex(key, ship);
    }
    if (ship->IsStarbase()) {
        // A starbase goes to the end of its range even when it stays in its sector.
        auto [first, last] = starbaseIndex_.equal_range(uint32_t(old));
        for (auto it = first; old != -1 && it != last; ++it)
            if (it->second == ship) {
                starbaseIndex_.erase(it);
                break;
            }
        starbaseIndex_.emplace(key, ship);
        bool inList = false;
        for (classStarship* listed : starbaseList_)
            inList = inList || listed == ship;
        if (!inList && ship->IsActive())
            starbaseList_.push_back(ship);
    }
    ship->SetSectorKey(int32_t(key));
}

// Within a sector the ships stand by serial, not by the order they came in: the probes and
// finders take the first of equals, and a loaded game, which indexes its ships anew, must find
// the ship the saved one would have.
void OVTileMap::PutInShipIndex(uint32_t key, classStarship* ship) {
    auto [at, last] = shipIndex_.equal_range(key);
    while (at != last && AsShip(at->second)->QuerySerial() <= ship->QuerySerial())
        ++at;
    shipIndex_.emplace_hint(at, key, ship);
}

void OVTileMap::RemoveShip(classStarship* ship) {
    if (!shipList_ || !ship)
        return;
    const int32_t old = ship->QuerySectorKey();
    Unindex(&shipIndex_, ship);
    if (ship->IsStarbase()) {
        auto [first, last] = starbaseIndex_.equal_range(uint32_t(old));
        for (auto it = first; old != -1 && it != last; ++it)
            if (it->second == ship) {
                starbaseIndex_.erase(it);
                break;
            }
        std::erase(starbaseList_, ship);
    }
    for (classStarship* other = QueryFirstShip(); other; other = other->QueryNext())
        if (other->QueryTargetShip() == ship)
            other->CancelDestination();
    ship->RemoveFromList(&shipList_);
    ship->SetActive(0);
}

void OVTileMap::ParkShip(classStarship* ship) {
    if (!ship)
        return;
    RemoveShip(ship);
    ship->AddToList(&parkedShipList_);
}

classStarship* OVTileMap::UnparkShip() {
    classStarship* ship = AsShip(parkedShipList_);
    if (ship)
        ship->RemoveFromList(&parkedShipList_);
    return ship;
}

void OVTileMap::KillShip(classStarship* ship) {
    if (!ship)
        return;
    RemoveShip(ship);
    ship->AddToList(&deadShipList_);
}

// The anomaly is leaving the map and is freed later with the wrecks: no ship may keep it.
void OVTileMap::ForgetTargetAnomaly(const OVObject* anomaly) {
    for (OVObject* list : {shipList_, parkedShipList_})
        for (classStarship* ship = AsShip(list); ship; ship = ship->QueryNext()) {
            if (static_cast<const OVObject*>(ship->QueryTargetAnomaly()) != anomaly)
                continue;
            if (ship->QueryAutoSurvey())
                ship->SetTargetAnomaly(nullptr);
            else
                ship->CancelDestination();
        }
}

void OVTileMap::PurgeDeadShips(int32_t monthDone, int32_t elapsedMonths) {
    if (!monthDone)
        return;
    // A wreck stays on the map for two months.
    for (classStarship* ship = QueryFirstShip(); ship;) {
        classStarship* next = ship->QueryNext();
        if (ship->IsDestroyed() && ship->QueryMonthDestroyed() + 1 < elapsedMonths)
            KillShip(ship);
        ship = next;
    }
    DeleteObjects(&deadShipList_);
    DeleteObjects(&deadAnomalyList_);
    // Finished explosions go. Cursors stay: a ship's destination marker is never animated while
    // it is parked, and its ship deletes it.
    for (OVObject* object = plainObjectList_; object;) {
        OVObject* next = object->QueryNext();
        if (object->QueryKind() != map_kind::kCursor && object->QuerySpriteState(0) != 1) {
            RemovePlainObject(object);
            delete object;
        }
        object = next;
    }
}

void OVTileMap::StartTurnForShips(int32_t civilization) {
    for (TileMap* map = this; map; map = map->QueryNext())
        if (OVTileMap* layer = dynamic_cast<OVTileMap*>(map))
            classStarship::StartTurnForList(layer->QueryFirstShip(), civilization);
}

void OVTileMap::StartTurnForComputerShips() {
    for (TileMap* map = this; map; map = map->QueryNext())
        if (OVTileMap* layer = dynamic_cast<OVTileMap*>(map))
            classStarship::StartTurnForComputerList(layer->QueryFirstShip());
}

const FleetRecord* OVTileMap::QueryFleetRecord(int32_t fleet) const {
    if (fleet == -1)
        return nullptr;
    auto found = fleetRecords_.find(fleet);
    return found == fleetRecords_.end() ? nullptr : &found->second;
}
