// Finding ships on the game map: by square, by owner and by war, the probes a moving ship runs on
// every square it enters, the neighbourhood searches of the computer players, the starbase
// searches and the galaxy-wide searches for the next ship that needs orders.
#include <algorithm>
#include <cstdlib>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_probe_handlers.h"
#include "game/map/starship.h"

namespace {

// The cast is unchecked, so use it only on objects taken from the ship or starbase index or the
// ship list.
classStarship* AsShip(OVObject* object) {
    return static_cast<classStarship*>(object);
}

// One set of handlers shared by all maps. A handler may be empty; the probes test for that before
// they call it.
ShipProbeHandlers g_handlers;

} // namespace

// Replaces the whole set at once, so a caller changing one handler should start from a copy of
// QueryShipProbeHandlers().
void SetShipProbeHandlers(const ShipProbeHandlers& handlers) {
    g_handlers = handlers;
}

const ShipProbeHandlers& QueryShipProbeHandlers() {
    return g_handlers;
}

// ---- position finders

classStarship* OVTileMap::FindShipAt(const Vector3& point, int32_t* n, int mark, int context) const {
    // Every active ship on the square qualifies as far as this filter goes; the finders below
    // differ from it only in the filter they hand to FindAt.
    return AsShip(FindAt(shipIndex_, point, n, mark, context, [](const OVObject*) { return true; }));
}

classStarship* OVTileMap::FindStarbaseAt(const Vector3& point, int32_t* n, int mark, int context) const {
    return AsShip(FindAt(shipIndex_, point, n, mark, context,
                         [](const OVObject* o) { return static_cast<const classStarship*>(o)->IsStarbase() != 0; }));
}

classStarship* OVTileMap::FindShipOfOwnerAt(const Vector3& point, int32_t owner, int32_t* n, int mark,
                                            int context) const {
    return AsShip(
        FindAt(shipIndex_, point, n, mark, context, [owner](const OVObject* o) { return o->QueryOwner() == owner; }));
}

classStarship* OVTileMap::FindEnemyShipAt(const classStarship* ship, const Vector3& point, int32_t* n, int mark,
                                          int context) const {
    // Without a ship there is no side to be at war with. The count is still written, so the caller
    // never reads back its own input.
    if (!ship) {
        *n = 0;
        return nullptr;
    }
    // Another owner is not enough here: the two owners must be at war.
    return AsShip(FindAt(shipIndex_, point, n, mark, context,
                         [ship](const OVObject* o) { return AtWar(ship->QueryOwner(), o->QueryOwner()) != 0; }));
}

// Appends to the list without clearing it and returns how many were added. Owner -1 accepts all
// owners. Inactive ships are included unless onlyActive is set, destroyed ones never.
int32_t OVTileMap::FindShipsAt(const Vector3& point, std::vector<classStarship*>* list, int32_t owner,
                               int onlyActive) const {
    CheckGalaxyLockHeld("OVTileMap::FindShipsAt");
    int32_t count = 0;
    auto [first, last] = shipIndex_.equal_range(SectorKeyOf(point));
    for (auto it = first; it != last; ++it) {
        classStarship* ship = AsShip(it->second);
        // The range covers a whole sector; a Chebyshev distance of 0 narrows it to the one square.
        if (ship->IsDestroyed() || ship->QueryTileDistanceTo(point, OVObject::kChebyshev) != 0 ||
            (onlyActive && !ship->IsActive()) || (owner != -1 && ship->QueryOwner() != owner))
            continue;
        list->push_back(ship);
        ++count;
    }
    return count;
}

// Foreign means any other owner, at war or not. The result is 1 or 0, not a count.
int OVTileMap::HasForeignShipAt(const classStarship* ship, int mark, int context) const {
    if (!ship)
        return 0;
    int found = 0;
    auto [first, last] = shipIndex_.equal_range(SectorKeyOf(ship->QueryPosition()));
    for (auto it = first; it != last; ++it) {
        OVObject* other = it->second;
        if (!other->IsActive() || other->QueryOwner() == ship->QueryOwner() ||
            other->QueryTileDistance(ship, OVObject::kChebyshev) != 0)
            continue;
        found = 1;
        // One ship settles the answer, but with marking on the walk goes on so that every foreign
        // ship on the square gets its mark.
        if (!mark)
            break;
        other->SetSearchMark(1, context);
    }
    return found;
}

// ---- probes of a moving ship

namespace {

int Encounter(classStarship* ship, classStarship* met) {
    const ShipProbeHandlers& h = QueryShipProbeHandlers();
    // The fleet of the ship that is met decides, not that of the moving one; ProbeFirst below does
    // it the other way round. Without a handler the meeting counts as 0.
    auto handler = met->QueryFleet() == -1 ? h.encounterShip : h.meetShipAsFleet;
    return handler ? handler(ship, met) : 0;
}

} // namespace

// Picks at most one ship on the square to meet and returns what its handler returns, or 0 when
// nobody is met. In planning mode it instead runs through the ships one by one. The coordinates
// are pixels, not squares.
int OVTileMap::ProbeShips(classStarship* ship, int32_t x, int32_t y) {
    if (!ship || ship->QueryHitPoints() <= 0)
        return 0;
    const Vector3 point(float(x), float(y), 0);
    classStarship* bestEnemy = nullptr;
    classStarship* bestFriend = nullptr;
    auto [first, last] = shipIndex_.equal_range(SectorKeyOf(point));
    // The handlers may move ships between sectors: walk a copy of the range.
    std::vector<classStarship*> candidates;
    for (auto it = first; it != last; ++it)
        candidates.push_back(AsShip(it->second));
    for (classStarship* s : candidates) {
        // Ships of the moving ship's own fleet are passed over, since they sail along with it. The
        // test for -1 keeps two ships without a fleet from counting as mates.
        if (s == ship || !s->IsActive() || s->IsDestroyed() ||
            (s->QueryFleet() != -1 && s->QueryFleet() == ship->QueryFleet()) ||
            s->QueryTileDistanceTo(point, OVObject::kChebyshev) != 0)
            continue;
        if (ship->QueryProbeMode() == classStarship::kProbePlanning) {
            const int result = Encounter(ship, s);
            // While planning, the first meeting that blocks the way ends the probe; the results of
            // the others are dropped.
            if (ship->QueryEncounterFlags() & classStarship::kEncounterBlocked)
                return result;
            continue;
        }
        const bool sameOwner = s->QueryOwner() == ship->QueryOwner();
        // A target ship, if set, is the only one taken here, whoever owns it. Without a target the
        // first ship of the same owner is taken, and a later one replaces it only if
        // QueryStarbase() is set.
        if (s == ship->QueryTargetShip() ||
            (!ship->QueryTargetShip() && sameOwner && (!bestFriend || s->QueryStarbase())))
            bestFriend = s;
        if (sameOwner)
            continue;
        const ShipProbeHandlers& h = QueryShipProbeHandlers();
        // The first ship of another owner leads until battleOdds gives a negative value for it
        // against a later one. Without that handler the first one stays.
        if (!bestEnemy || (h.battleOdds && h.battleOdds(bestEnemy, s) < 0))
            bestEnemy = s;
    }
    // A ship of another owner goes before a friendly one, so friends are met only on a square
    // without foreigners.
    classStarship* chosen = bestEnemy ? bestEnemy : bestFriend;
    return chosen ? Encounter(ship, chosen) : 0;
}

namespace {

// The first active object of the index on the square of the point, handed to the handler for a
// ship sailing alone or to the fleet's one.
int ProbeFirst(const OVTileMap::SectorIndex& index, uint32_t key, classStarship* ship, const Vector3& point,
               ShipProbeHandlers::ObjectHandler alone, ShipProbeHandlers::ObjectHandler fleet) {
    // A ship without hit points meets nothing, as in ProbeShips.
    if (!ship || ship->QueryHitPoints() <= 0)
        return 0;
    auto [first, last] = index.equal_range(key);
    for (auto it = first; it != last; ++it) {
        OVObject* object = it->second;
        if (!object->IsActive() || object->QueryTileDistanceTo(point, OVObject::kChebyshev) != 0)
            continue;
        auto handler = ship->QueryFleet() == -1 ? alone : fleet;
        // Returns for the first match even when the handler is empty or gives 0, so a second
        // object on the same square is not tried.
        return handler ? handler(ship, object) : 0;
    }
    return 0;
}

} // namespace

int OVTileMap::ProbeStars(classStarship* ship, int32_t x, int32_t y) {
    const Vector3 point(float(x), float(y), 0);
    const ShipProbeHandlers& h = QueryShipProbeHandlers();
    // A ship alone goes to arriveAtStar and one in a fleet to reachStar; the two probes below pair
    // their handlers in the same order.
    return ProbeFirst(starIndex_, SectorKeyOf(point), ship, point, h.arriveAtStar, h.reachStar);
}

int OVTileMap::ProbeAnomalies(classStarship* ship, int32_t x, int32_t y) {
    const Vector3 point(float(x), float(y), 0);
    const ShipProbeHandlers& h = QueryShipProbeHandlers();
    return ProbeFirst(anomalyIndex_, SectorKeyOf(point), ship, point, h.arriveAtAnomaly, h.reachAnomaly);
}

int OVTileMap::ProbeResources(classStarship* ship, int32_t x, int32_t y) {
    const Vector3 point(float(x), float(y), 0);
    const ShipProbeHandlers& h = QueryShipProbeHandlers();
    return ProbeFirst(resourceIndex_, SectorKeyOf(point), ship, point, h.arriveAtResource, h.reachResource);
}

// ---- neighbourhood searches

namespace {

// A ship another civilization's ship may fight: alive, owned by a civilization, active and not
// yet taken by this walk.
bool IsEnemyCandidate(const classStarship* from, const classStarship* other) {
    // Whether the other ship is active is left to the callers, because FindEnemyShipInRange also
    // accepts some inactive ones. The owner must lie in 0 to kPursuerSlots - 1. War is not asked
    // about, only a different owner.
    return other != from && other->QueryHitPoints() > 0 && other->QueryOwner() >= 0 &&
           other->QueryOwner() < classStarship::kPursuerSlots && other->QueryOwner() != from->QueryOwner() &&
           !other->QuerySearchMark();
}

} // namespace

// Each call gives one more ship and marks it, so repeated calls list the enemies until null comes
// back. Clear the marks with ClearShipSearchMarks before starting a new walk.
classStarship* OVTileMap::FindEnemyShipInSensorRange(const classStarship* ship) {
    if (!ship)
        return nullptr;
    const int32_t range = ship->QuerySensorRange();
    return AsShip(SearchNeighbourhood(shipIndex_, ship, [&](OVObject* object) {
        classStarship* other = AsShip(object);
        if (!IsEnemyCandidate(ship, other) || !other->IsActive() ||
            !other->IsWithinSquares(range, ship->QueryTileX(), ship->QueryTileY()))
            return false;
        other->SetSearchMark(1);
        return true;
    }));
}

// Walks like the sensor search, but with a range given by the caller and an optional filter.
classStarship* OVTileMap::FindEnemyShipInRange(const classStarship* ship, int32_t range, const ShipFilter& filter) {
    if (!ship)
        return nullptr;
    const uint32_t ownKey = SectorKeyOf(ship->QueryPosition());
    return AsShip(SearchNeighbourhood(shipIndex_, ship, [&](OVObject* object) {
        classStarship* other = AsShip(object);
        // In the ship's own sector a ship in orbit counts even while it is not on the map.
        const bool present = other->IsActive() || (uint32_t(other->QuerySectorKey()) == ownKey && other->IsInOrbit());
        if (!IsEnemyCandidate(ship, other) || !present || ship->QueryTileDistance(other, OVObject::kChebyshev) > range)
            return false;
        // The mark is set before the filter is asked, so a refused ship is not offered to it again
        // on the next call.
        other->SetSearchMark(1);
        return !filter || filter(ship, other);
    }));
}

// ---- starbases

classStarship* OVTileMap::FindOwnStarbaseInSector(const OVObject* object) {
    // An object filed in no sector has no starbase to find. Each call marks the base it returns,
    // so the next call gives another one or null.
    if (!object || object->QuerySectorKey() == -1)
        return nullptr;
    auto [first, last] = starbaseIndex_.equal_range(uint32_t(object->QuerySectorKey()));
    for (auto it = first; it != last; ++it) {
        classStarship* base = AsShip(it->second);
        if (!base->QuerySearchMark() && base->QueryHitPoints() > 0 && base->QueryOwner() == object->QueryOwner()) {
            base->SetSearchMark(1);
            return base;
        }
    }
    return nullptr;
}

void OVTileMap::ClearStarbaseSearchMarks(const OVObject* object) {
    // Without an object the marks of all starbases in the ship list are cleared, whatever their
    // owner.
    if (!object) {
        for (classStarship* ship = QueryFirstShip(); ship; ship = ship->QueryNext())
            if (ship->IsStarbase())
                ship->SetSearchMark(0);
        return;
    }
    // The sector comes from the position here but from the filed key in FindOwnStarbaseInSector,
    // so the two agree only while the object is filed where it stands.
    auto [first, last] = starbaseIndex_.equal_range(SectorKeyOf(object->QueryPosition()));
    for (auto it = first; it != last; ++it) {
        classStarship* base = AsShip(it->second);
        if (base->QueryOwner() == object->QueryOwner() && base->QueryHitPoints() > 0)
            base->SetSearchMark(0);
    }
}

// ---- marks

void OVTileMap::ClearShipSearchMarks(const OVObject* object, int context) {
    ClearMarks(&shipIndex_, shipList_, object, context);
}

// Clears the flag that FindNearestTarget sets, which is separate from the search marks. With an
// object only its own sector is cleared, without one all ships.
void OVTileMap::ClearStackMarks(const OVObject* object) {
    if (!object) {
        for (classStarship* ship = QueryFirstShip(); ship; ship = ship->QueryNext())
            ship->SetMarked(0);
        return;
    }
    auto [first, last] = shipIndex_.equal_range(SectorKeyOf(object->QueryPosition()));
    for (auto it = first; it != last; ++it)
        it->second->SetMarked(0);
}

// ---- galaxy-wide searches

classStarship* OVTileMap::FindNearestShip(const OVObject* from,
                                          const std::function<bool(const classStarship*)>& accept) const {
    if (!from)
        return nullptr;
    const classGalaxy* galaxy = QueryGalaxy();
    // Without a galaxy the map's own column count is used. The clamp bounds the n x n list of
    // sectors built below.
    const int32_t n =
        std::clamp(galaxy ? galaxy->QuerySectorsPerSide() : int32_t(sectorColumns_), 0, kMaxSectorsPerSide);
    const int32_t column = PixelToSectorColumn(int32_t(from->QueryX()));
    const int32_t row = PixelToSectorRow(int32_t(from->QueryY()));
    struct Sector {
        // The ring is the number of sector steps from the start, diagonals counting as one: from
        // (1, 1), sector (0, 0) is in ring 1 and (3, 1) in ring 2.
        int32_t column, row, ring;
    };
    std::vector<Sector> sectors;
    for (int32_t c = 0; c < n; ++c)
        for (int32_t r = 0; r < n; ++r)
            sectors.push_back({c, r, std::max(std::abs(c - column), std::abs(r - row))});
    // The stable sort keeps column, then row order within a ring, so the same map gives the same
    // answer each time.
    std::stable_sort(sectors.begin(), sectors.end(), [](const Sector& a, const Sector& b) { return a.ring < b.ring; });
    for (const Sector& sector : sectors) {
        classStarship* best = nullptr;
        int32_t bestDistance = 0;
        auto [first, last] = shipIndex_.equal_range(MakeSectorKey(sector.column, sector.row));
        for (auto it = first; it != last; ++it) {
            classStarship* ship = AsShip(it->second);
            // Nothing else is filtered here, not even inactive ships, so accept has to refuse
            // whatever the caller does not want.
            if (ship == from || !accept(ship))
                continue;
            const int32_t distance = from->QueryTileDistance(ship, OVObject::kChebyshev);
            if (!best || distance < bestDistance) {
                best = ship;
                bestDistance = distance;
            }
        }
        // The search ends at the first sector with a match, so distance is compared only within a
        // sector. With sectors 12 squares wide and a start in column 12, a ship in column 22 is
        // preferred to one in column 11.
        if (best)
            return best;
    }
    return nullptr;
}

// With mark set, the start and the ship found are flagged and flagged ships are skipped, so
// passing each result back in steps through the owner's waiting ships. Null then means all have
// been visited, until ClearStackMarks resets the flags.
classStarship* OVTileMap::FindNearestTarget(OVObject* from, int32_t owner, int mark) {
    classStarship* found = FindNearestShip(from, [&](const classStarship* ship) {
        return ship->QueryOwner() == owner && ship->IsAwaitingOrders() && !ship->QueryAutoPilot() &&
               !ship->IsTradeShip() && !(mark && ship->IsMarked());
    });
    if (mark) {
        // FindNearestShip accepts a null start and returns null, so both pointers need a test.
        if (from)
            from->SetMarked(1);
        if (found)
            found->SetMarked(1);
    }
    return found;
}

classStarship* OVTileMap::FindNearestShipNeedingOrders(const classStarship* from) const {
    if (!from)
        return nullptr;
    return FindNearestShip(from, [&](const classStarship* ship) {
        // Wants ships on autopilot, which FindNearestTarget leaves out, so the two never give the
        // same ship for the same state of the map.
        return ship->QueryOwner() == from->QueryOwner() && ship->QueryAutoPilot() && ship->IsAwaitingOrders();
    });
}

// With a near ship this can return null although the owner has ships, as only those awaiting
// orders count. Without one, the first of the owner's ships in the list is taken, whatever its
// state.
classStarship* OVTileMap::FindShipOfOwner(int32_t owner, classStarship* near) {
    if (near)
        return FindNearestTarget(near, owner, 0);
    for (classStarship* ship = QueryFirstShip(); ship; ship = ship->QueryNext())
        if (ship->QueryOwner() == owner)
            return ship;
    return nullptr;
}
