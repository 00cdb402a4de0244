// Fleets: ships of one owner on one square that sail together at the pace of the slowest, share
// the destination of the ship the player moves and meet enemies as one.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

namespace {

// Destroyed ships, trade ships and ships that cannot move (starbases) never join a fleet.
bool MaySailInFleet(const classStarship* ship) {
    // This is asked when a ship joins, not later. A member destroyed afterwards stays in the index
    // until LeaveFleet or DisbandFleet removes it, so orders to a fleet go through
    // ForEachLivingMember.
    return !ship->IsDestroyed() && !ship->IsTradeShip() && ship->QuerySpeed() != 0;
}

// The ship index is keyed by sector, and a sector spans many squares, so each sector lookup below
// needs this second test.
bool OnSameSquare(const OVObject* a, const OVObject* b) {
    return a->QueryTileX() == b->QueryTileX() && a->QueryTileY() == b->QueryTileY();
}

// A member leaving its fleet gets back the moves it was held to.
void ReturnSpeedAboveFleet(classStarship* ship) {
    ship->CancelDestination();
    // With 3 moves left and 2 held back the ship leaves with 5. The index entry is not touched
    // here, so the caller has to erase it.
    if (ship->QuerySpeedAboveFleet() > 0)
        ship->SetMovesLeft(ship->QueryMovesLeft() + ship->QuerySpeedAboveFleet());
    ship->SetFleet(-1);
}

} // namespace

// Writes both halves of a membership: the index entry and the number on the ship. An earlier entry
// is not removed, so a ship that is still in a fleet must go through LeaveFleet first or it ends
// up listed twice.
void OVTileMap::FileInFleet(classStarship* ship, int32_t fleet) {
    fleetIndex_.emplace(fleet, ship);
    ship->SetFleet(fleet);
}

// For a ship that already carries a fleet number but may lack its index entry. The entry is added
// only when it is missing, so calling this twice does no harm.
void OVTileMap::RefileInFleet(classStarship* ship) {
    if (!ship || ship->QueryFleet() < 0)
        return;
    const int32_t fleet = ship->QueryFleet();
    if (!IsFleetMember(ship, fleet))
        fleetIndex_.emplace(fleet, ship);
    // New fleets are numbered from highestFleet_ + 1, so it must not stay below a number in use,
    // or JoinFleetAt would hand that number out again.
    if (fleet > highestFleet_)
        highestFleet_ = fleet;
}

// Visits members in index order and has no early exit, so callers that want the first match keep a
// flag. The visitor must not add or erase entries of this fleet, because the range is being
// walked. Fleet -1 means no fleet and visits nobody.
void OVTileMap::ForEachFleetMember(int32_t fleet, const std::function<void(classStarship*)>& visit) const {
    if (fleet == -1)
        return;
    auto [first, last] = fleetIndex_.equal_range(fleet);
    for (auto it = first; it != last; ++it)
        visit(it->second);
}

// Looks for a ship of the same owner on the square that already has a fleet, and lets that ship's
// JoinFleet draw this one in. Only when there is none does the ship open a new fleet and gather
// the others itself. JoinFleet finds ships through the index and skips inactive ones, so the ship
// has to be active and filed in its sector to be drawn in.
void OVTileMap::JoinFleetAt(classStarship* ship) {
    if (!ship || !MaySailInFleet(ship))
        return;
    auto [first, last] = shipIndex_.equal_range(SectorKeyOf(ship->QueryPosition()));
    for (auto it = first; it != last; ++it) {
        classStarship* other = static_cast<classStarship*>(it->second);
        if (other != ship && other->IsActive() && !other->IsDestroyed() && other->QueryOwner() == ship->QueryOwner() &&
            other->QueryFleet() != -1 && OnSameSquare(other, ship)) {
            JoinFleet(other);
            return;
        }
    }
    // The first fleet gets number 0. Numbers only go up here, even when older fleets have emptied.
    highestFleet_ = highestFleet_ == -1 ? 0 : highestFleet_ + 1;
    if (ship->QueryFleet() != -1)
        LeaveFleet(ship);
    FileInFleet(ship, highestFleet_);
    JoinFleet(ship);
}

// Pulls every other active ship of the same owner on the square into this ship's fleet, taking it
// out of another fleet if need be. The ship must already carry a fleet number, as it does in both
// calls from JoinFleetAt.
void OVTileMap::JoinFleet(classStarship* ship) {
    if (!ship)
        return;
    const int32_t fleet = ship->QueryFleet();
    // A wreck gathers nobody: it leaves, and the record is worked out again from those who remain.
    // The number was copied above because LeaveFleet resets it to -1.
    if (ship->IsDestroyed()) {
        LeaveFleet(ship);
        RefreshFleetRecord(fleet);
        return;
    }
    auto [first, last] = shipIndex_.equal_range(SectorKeyOf(ship->QueryPosition()));
    for (auto it = first; it != last; ++it) {
        classStarship* other = static_cast<classStarship*>(it->second);
        if (other == ship || !other->IsActive() || other->IsDestroyed() || !OnSameSquare(other, ship) ||
            other->QueryFleet() == fleet)
            continue;
        if (other->QueryOwner() != ship->QueryOwner())
            continue;
        // Leaving comes before the test below, so a ship that can no longer sail still loses its
        // old fleet. LeaveFleet changes only the fleet index, which keeps this walk over the ship
        // index valid.
        if (other->QueryFleet() != -1)
            LeaveFleet(other);
        if (MaySailInFleet(other))
            FileInFleet(other, fleet);
    }
    // Runs once all newcomers are filed, so that the fewest moves and the record take them into
    // account.
    SyncFleetMoves(fleet);
    RefreshFleetRecord(fleet);
}

// Neither owner nor square is compared here; the caller has to pick a fleet the ship belongs with.
// Fleet -1 means whichever fleet is on the square, or a new one.
void OVTileMap::AssignToFleet(classStarship* ship, int32_t fleet) {
    if (!ship || !MaySailInFleet(ship))
        return;
    if (fleet == -1) {
        JoinFleetAt(ship);
        return;
    }
    // Both tests are needed: the number alone does not prove an index entry. A ship with the
    // number but no entry passes through LeaveFleet unchanged and is then filed properly.
    if (ship->QueryFleet() == fleet && IsFleetMember(ship, fleet))
        return;
    if (ship->QueryFleet() != -1)
        LeaveFleet(ship);
    FileInFleet(ship, fleet);
    SyncFleetMoves(fleet);
    RefreshFleetRecord(fleet);
}

bool OVTileMap::IsFleetMember(const classStarship* ship, int32_t fleet) const {
    bool found = false;
    ForEachFleetMember(fleet, [&](classStarship* member) { found = found || member == ship; });
    return found;
}

// A ship whose number has no index entry is left as it is, number included.
void OVTileMap::LeaveFleet(classStarship* ship) {
    if (!ship || ship->QueryFleet() == -1)
        return;
    const int32_t fleet = ship->QueryFleet();
    auto [first, last] = fleetIndex_.equal_range(fleet);
    for (auto it = first; it != last; ++it)
        if (it->second == ship) {
            // Resets the ship's fleet number, which is why the number was copied before. The erase
            // then invalidates the iterator, so the method returns without stepping on.
            ReturnSpeedAboveFleet(ship);
            fleetIndex_.erase(it);
            // The record is only flagged, not recomputed; UpdateFleetRecords or a later
            // RefreshFleetRecord brings its values up to date.
            auto record = fleetRecords_.find(fleet);
            if (record != fleetRecords_.end())
                record->second.needsRefresh = 1;
            return;
        }
}

void OVTileMap::DisbandFleet(int32_t fleet) {
    if (fleet == -1)
        return;
    // Members give up their fleet while the index is intact, and the entries go in one erase
    // afterwards. Using LeaveFleet here would erase entries under the running walk. The fleet's
    // record stays.
    ForEachFleetMember(fleet, ReturnSpeedAboveFleet);
    fleetIndex_.erase(fleet);
}

// ---- records

void OVTileMap::ComputeFleetRecord(int32_t fleet, FleetRecord* record) const {
    // Speed and range are the lowest of all members, sensor range the highest: speeds 3 and 5 give
    // 3. The first member overwrites whatever an older record held. A fleet without members leaves
    // the record unchanged.
    bool first = true;
    ForEachFleetMember(fleet, [&](classStarship* member) {
        const int32_t speed = member->QuerySpeed(), range = member->QueryRange(), sensors = member->QuerySensorRange();
        if (first || speed < record->speed)
            record->speed = speed;
        if (first || range < record->range)
            record->range = range;
        if (first || sensors > record->sensorRange)
            record->sensorRange = sensors;
        first = false;
    });
}

void OVTileMap::RefreshFleetRecord(int32_t fleet) {
    if (fleet == -1)
        return;
    // The subscript creates the record when the fleet has none yet.
    ComputeFleetRecord(fleet, &fleetRecords_[fleet]);
}

void OVTileMap::UpdateFleetRecords() {
    for (int32_t fleet = 0; fleet <= highestFleet_; ++fleet) {
        // Uses find rather than the subscript, so numbers without a record do not gain an empty
        // one.
        auto record = fleetRecords_.find(fleet);
        if (record == fleetRecords_.end())
            continue;
        ComputeFleetRecord(fleet, &record->second);
        // An emptied fleet keeps its flag, since nothing was recomputed for it.
        if (fleetIndex_.count(fleet))
            record->second.needsRefresh = 0;
    }
}

// ---- queries

classStarship* OVTileMap::QueryFleetLeader(int32_t fleet) const {
    // The first living member in index order that still has moves, or null when all are spent.
    classStarship* leader = nullptr;
    ForEachFleetMember(fleet, [&](classStarship* member) {
        if (!leader && member->QueryMovesLeft() > 0 && !member->IsDestroyed())
            leader = member;
    });
    return leader;
}

classStarship* OVTileMap::FindFleetMember(int32_t fleet, uint32_t abilityMask) const {
    classStarship* found = nullptr;
    ForEachFleetMember(fleet, [&](classStarship* member) {
        if (!found && !member->IsDestroyed() && member->HasAbility(abilityMask))
            found = member;
    });
    return found;
}

int32_t OVTileMap::QueryChampionScore(const classStarship* ship) {
    // Attack 20, 9 hit points and defence 6 give 20 x sqrt(16) = 80. A negative sum counts as 0,
    // because the root of a negative number could not be turned into an integer.
    const double strength = double(ship->QueryHitPoints() + ship->QueryDefense() + 1);
    return int32_t(double(ship->QueryAttack()) * std::sqrt(strength > 0 ? strength : 0.0));
}

classStarship* OVTileMap::QueryFleetChampion(int32_t fleet, int onlyWithMoves) const {
    classStarship* champion = nullptr;
    int32_t best = 0;
    ForEachFleetMember(fleet, [&](classStarship* member) {
        if (!champion) {
            champion = member;
            best = QueryChampionScore(member);
            return;
        }
        if (onlyWithMoves && member->QueryMovesLeft() == 0)
            return;
        const int32_t score = QueryChampionScore(member);
        // Strictly greater, so on equal scores the member filed earlier keeps the place.
        if (score > best) {
            champion = member;
            best = score;
        }
    });
    return champion;
}

int32_t OVTileMap::QueryFleetMembers(int32_t fleet, std::vector<classStarship*>* list, uint32_t abilityMask,
                                     const classStarship* except) const {
    // Members are appended to whatever the list already holds, and the result counts only those
    // added. A mask of 0 asks for no ability.
    int32_t count = 0;
    ForEachFleetMember(fleet, [&](classStarship* member) {
        if (member == except || member->IsDestroyed() || (abilityMask && !member->HasAbility(abilityMask)))
            return;
        list->push_back(member);
        ++count;
    });
    return count;
}

int32_t OVTileMap::QueryFleetMates(const classStarship* ship, std::vector<classStarship*>* list,
                                   uint32_t abilityMask) const {
    if (!ship || ship->QueryFleet() == -1)
        return 0;
    return QueryFleetMembers(ship->QueryFleet(), list, abilityMask, ship);
}

// ---- orders to the whole fleet

void OVTileMap::ForEachLivingMember(int32_t fleet, const std::function<void(classStarship*)>& visit) const {
    ForEachFleetMember(fleet, [&](classStarship* member) {
        if (!member->IsDestroyed())
            visit(member);
    });
}

void OVTileMap::SetFleetTargetShip(int32_t fleet, classStarship* target) {
    ForEachLivingMember(fleet, [&](classStarship* member) { member->SetTargetShip(target); });
}

void OVTileMap::SetFleetTargetStar(int32_t fleet, classStar* target) {
    ForEachLivingMember(fleet, [&](classStarship* member) { member->SetTargetStar(target); });
}

void OVTileMap::CancelFleetDestination(int32_t fleet) {
    ForEachLivingMember(fleet, [](classStarship* member) { member->CancelDestination(); });
}

void OVTileMap::SetFleetDestination(int32_t fleet, const Vector3& point) {
    ForEachLivingMember(fleet, [&](classStarship* member) { member->SetDestinationPoint(point, 0); });
}

void OVTileMap::SetFleetMoves(int32_t fleet, int32_t moves) {
    ForEachLivingMember(fleet, [&](classStarship* member) { member->SetMovesLeft(moves); });
}

void OVTileMap::SyncFleetMoves(int32_t fleet) {
    bool any = false;
    int32_t fewest = 0;
    // The flag makes the first living member set the minimum, so no starting value is needed.
    // Moves of 3 and 5 become 3 for both.
    ForEachLivingMember(fleet, [&](classStarship* member) {
        if (!any || member->QueryMovesLeft() < fewest)
            fewest = member->QueryMovesLeft();
        any = true;
    });
    if (any)
        SetFleetMoves(fleet, fewest);
}

namespace {

// Either standing order stops the member first when it is set.
void SetStandingOrder(classStarship* member, int on, void (classStarship::*set)(int32_t)) {
    // Switching the order off only clears it; the moves set to 0 here are not given back.
    if (on) {
        member->CancelDestination();
        member->SetMovesLeft(0);
    }
    (member->*set)(on ? 1 : 0);
}

} // namespace

void OVTileMap::SetFleetGuard(int on, int32_t fleet) {
    ForEachLivingMember(fleet, [&](classStarship* member) { SetStandingOrder(member, on, &classStarship::SetGuard); });
}

void OVTileMap::SetFleetSentry(int on, int32_t fleet) {
    ForEachLivingMember(fleet, [&](classStarship* member) { SetStandingOrder(member, on, &classStarship::SetSentry); });
}

// ---- moving together

void OVTileMap::MoveFleet(classStarship* ship) {
    // Call this after the ship itself has moved and been refiled: the others are brought to its
    // position and facing, and its own index entry is not touched.
    if (!ship || ship->QueryFleet() == -1)
        return;
    const Vector3 position = ship->QueryPosition();
    const int32_t facing = ship->QuerySpriteFacing(0);
    const uint32_t newKey = SectorKeyOf(position);
    // Each member leaves the sector it was filed under, whatever the others' were: a member
    // that was filed nowhere (parked) must not keep the others filed twice.
    std::vector<std::pair<uint32_t, classStarship*>> leaving;
    ForEachLivingMember(ship->QueryFleet(), [&](classStarship* member) {
        if (member == ship)
            return;
        member->SetFacing(facing, -1);
        member->MoveTo(position);
        // The key still names the sector the member was filed under before this move, as MoveTo
        // does not refile.
        const int32_t oldKey = member->QuerySectorKey();
        if (oldKey == -1 || uint32_t(oldKey) != newKey) {
            if (oldKey != -1)
                leaving.emplace_back(uint32_t(oldKey), member);
            member->SetSectorKey(int32_t(newKey));
            PutInShipIndex(newKey, member);
        }
        // Fog is worked out again only for a member whose sensors were last placed on another
        // square.
        if (member->QuerySensorSquareX() != ship->QueryTileX() || member->QuerySensorSquareY() != ship->QueryTileY())
            member->UpdateSensorFog(0);
    });
    // Erasing single entries keeps the order of the ships that stay in the old sector.
    for (const auto& [key, member] : leaving) {
        auto [first, last] = shipIndex_.equal_range(key);
        for (auto it = first; it != last; ++it)
            if (it->second == member) {
                // The erase invalidates the iterator, so the loop has to stop here.
                shipIndex_.erase(it);
                break;
            }
    }
}

// Unlike MoveFleet, each member refiles itself through UpdateSectorIndex, and its fog is updated
// even if it did not change square.
void OVTileMap::PlaceFleetAt(int32_t fleet, const Vector3& point) {
    ForEachLivingMember(fleet, [&](classStarship* member) {
        member->MoveTo(point);
        member->UpdateSectorIndex();
        member->UpdateSensorFog(0);
    });
}
