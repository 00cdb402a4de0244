// Where a ship is told to go: its destination marker, the range that limits every destination,
// pursuit, the way home, the sector sweep, the standing orders' wake-ups and the keyboard move.
#include <cmath>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/ship_path.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

// With no string table the key itself becomes the message text, so the player still sees
// something.
void TellOutOfRange(const char* key) {
    EventMessage message;
    BookStringTable* strings = classGalaxy::QueryStringTable();
    message.text = strings ? strings->QueryString("ErrorMessages", key) : key;
    message.picture = "gfx/error_outofrange.pcx";
    PostEventMessage(std::move(message));
}

} // namespace

// ---- range and the marker

int classStarship::IsWithinRange(float px, float py, int tell) {
    // Pixels become sectors at 768 pixels each, 12 squares of 64: pixel 1000 lies in sector 1. The
    // division truncates toward zero, so a coordinate of -1 counts as sector 0 and passes like a
    // real one; callers that may hold -1 must test for it first, as IsDestinationInRange does.
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* owner = QueryOwnerCivilization();
    // Without a galaxy, or for an owner of unlimited range, every destination is allowed before
    // any distance is measured.
    if (!galaxy || owner_ == kUnlimitedRangeCiv || (owner && owner->QueryClass() == kUnlimitedRangeClass))
        return 1;
    const int32_t range = QueryFleetRange();
    const uint32_t d = uint32_t(galaxy->QueryRangeDistance(owner_, int32_t(px) / 768, int32_t(py) / 768));
    // A negative range refuses everything; it has to be tested before the cast, which would turn
    // -1 into a huge range. A negative distance becomes huge in the same way and is refused.
    if (range >= 0 && d <= uint32_t(range))
        return 1;
    if (tell && owner_ == 0) {
        // Only the wording depends on this second distance: if the ship's own sector is in range
        // the target is too far, otherwise the ship itself is beyond the range.
        const uint32_t here = uint32_t(galaxy->QueryRangeDistance(owner_, QuerySectorX(), QuerySectorY()));
        TellOutOfRange(range >= 0 && here <= uint32_t(range) ? "OutOfRange" : "WeAreOutOfRange");
    }
    return 0;
}

int classStarship::IsInRangeHere(int tell) {
    // The inner check stays silent so that a failure posts one message, not two.
    if (IsWithinRange(QueryX(), QueryY(), 0))
        return 1;
    if (tell && owner_ == 0)
        TellOutOfRange("WeAreOutOfRange");
    return 0;
}

int classStarship::SetDestinationMarker(float px, float py) {
    // A refusal leaves the old marker where it was and has already told the player why.
    if (!IsWithinRange(px, py, 1))
        return 0;
    if (destinationMarker_) {
        destinationMarker_->SetPosition(px, py, destinationMarker_->QueryZ());
        destinationMarker_->SetActive(1);
    }
    return 1;
}

int classStarship::SetDestinationPoint(const Vector3& point, int check) {
    // With check at 0 the marker is placed whatever the range; the caller must have settled that
    // itself.
    if (check && !IsWithinRange(point.x, point.y, 1))
        return 0;
    if (destinationMarker_) {
        destinationMarker_->SetPosition(point.x, point.y, destinationMarker_->QueryZ());
        destinationMarker_->SetActive(1);
    }
    return 1;
}

int classStarship::IsMarkerOnMap() const {
    // Negative coordinates mean a parked marker: CancelDestination puts it at -1, -1. Without a
    // map, any position that is not negative counts.
    if (!destinationMarker_ || destinationMarker_->QueryX() < 0.0f || destinationMarker_->QueryY() < 0.0f)
        return 0;
    const OVTileMap* map = QueryOwnerMap();
    return !map || map->IsPixelInside(int32_t(destinationMarker_->QueryX()), int32_t(destinationMarker_->QueryY())) ? 1
                                                                                                                    : 0;
}

int32_t classStarship::QueryMarkerX() const {
    // The -1 is returned only when there is no marker at all. A parked marker at -1.0 gives -1 /
    // 64, which is 0, a real square, so ask IsMarkerOnMap first as ReplotDestination and
    // IsDestinationSquare do.
    return destinationMarker_ ? int32_t(destinationMarker_->QueryX()) / 64 : -1;
}

int32_t classStarship::QueryMarkerY() const {
    return destinationMarker_ ? int32_t(destinationMarker_->QueryY()) / 64 : -1;
}

int classStarship::HasDestination() const {
    // A target anomaly does not count by itself; it shows here only through the marker set for it.
    return IsMarkerOnMap() || targetStar_ || targetShip_ || targetPlanet_ ? 1 : 0;
}

int classStarship::IsDestinationInRange() {
    // The marker wins over the star and the star over the ship. If none applies, the point stays
    // at -1 and the answer is 0; a target planet alone is not looked at.
    Vector3 point{-1, -1, 0};
    if (IsMarkerOnMap())
        point = destinationMarker_->QueryPosition();
    else if (targetStar_)
        point = targetStar_->QueryPosition();
    else if (targetShip_)
        point = targetShip_->QueryPosition();
    return point.x >= 0 && point.y >= 0 && IsWithinRange(point.x, point.y, 0) ? 1 : 0;
}

void classStarship::CancelDestination() {
    // The hook must be asked before the flags are cleared below, since they decide whether this
    // ship was under a standing order. It runs only if the ship still has moves to spend.
    if ((sentry_ || autoPilot_ || guard_) && movesLeft_ > 0)
        if (auto hook = QueryShipMoveHooks().shipsNeedOrders)
            hook();
    targetPlanet_ = nullptr;
    targetStar_ = nullptr;
    targetAnomaly_ = nullptr;
    targetShip_ = nullptr;
    aiTarget_ = nullptr;
    if (destinationMarker_) {
        destinationMarker_->SetPosition(-1.0f, -1.0f, destinationMarker_->QueryZ());
        destinationMarker_->SetActive(0);
    }
    // The whole path goes, including a step in flight.
    ClearPath(1);
    autoPilot_ = playerOrder_ = sentry_ = guard_ = 0;
}

void classStarship::CancelPursuers() {
    OVTileMap* map = QueryOwnerMap();
    classGalaxy* galaxy = QueryGalaxy();
    if (!map)
        return;
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (ship->targetShip_ != this || ship->owner_ == owner_)
            continue;
        const classCivilization* civ = galaxy ? galaxy->FindCivilization(ship->owner_) : nullptr;
        // Pursuers whose owner has relation 1 with this ship's owner, which is war, keep the
        // chase. The others lose their whole order, as do those whose civilization cannot be
        // found.
        if (!civ || civ->QueryRelation(owner_) != 1)
            ship->CancelDestination();
    }
}

// ---- simple orders

void classStarship::GoToSquare(int32_t x, int32_t y) {
    ClearPath(1);
    goalX_ = x;
    goalY_ = y;
    // Ordering a ship to its own square cancels whatever it was doing, standing orders included.
    if (x == QueryTileX() && y == QueryTileY()) {
        goalX_ = goalY_ = -1;
        CancelDestination();
        return;
    }
    PlotPathTo(x, y);
}

void classStarship::Pursue(classStarship* target) {
    // The target is stored before PlotPathTo runs, because that puts the marker on targetShip_
    // when there is one. A null target just ends the pursuit and clears the path.
    targetShip_ = target;
    ClearPath(1);
    if (!target)
        return;
    goalX_ = target->QueryTileX();
    goalY_ = target->QueryTileY();
    // On the target's square there is nothing to plot, but unlike GoToSquare the target is kept.
    if (goalX_ == QueryTileX() && goalY_ == QueryTileY()) {
        goalX_ = goalY_ = -1;
        return;
    }
    PlotPathTo(goalX_, goalY_);
}

void classStarship::ReturnToNearestColony() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    // The start value is 2 to the power 32, above the distances compared here. The strict
    // comparison below keeps the lower slot when two colonies are equally near.
    double best = 4294967296.0;
    classColony* nearest = nullptr;
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy->QueryColony(slot);
        if (!colony || colony->QueryOwner() != owner_ || !colony->QueryStar())
            continue;
        const double d = QueryPixelDistance(colony->QueryStar());
        if (d < best) {
            best = d;
            nearest = colony;
        }
    }
    // An owner without a colony at a star leaves the ship's present orders untouched.
    if (!nearest)
        return;
    targetPlanet_ = nearest->QueryPlanet();
    targetStar_ = nearest->QueryStar();
    ClearPath(1);
    const int32_t x = targetStar_->QueryTileX(), y = targetStar_->QueryTileY();
    if (x != QueryTileX() || y != QueryTileY())
        PlotPathTo(x, y);
}

// ---- the sector sweep

void classStarship::StartSectorSweep(int32_t sectorKey) {
    sectorSweep_ = 1;
    sweepSector_ = sectorKey;
    // A corner of 0, 0 means no leg has been flown yet. It cannot be a real corner, since the
    // corners start at 12 * sector + 1.
    sweepX_ = sweepY_ = 0;
}

void classStarship::NextSweepLeg() {
    int32_t sx = 0, sy = 0;
    OVTileMap::SplitSectorKey(uint32_t(sweepSector_), &sx, &sy);
    // The circuit runs one square inside the sector's edge: sector 2, 1 gives x from 25 to 34 and
    // y from 13 to 22.
    const int32_t left = 12 * sx + 1, right = 12 * sx + 10, top = 12 * sy + 1, bottom = 12 * sy + 10;
    const int32_t x = QueryTileX(), y = QueryTileY();
    const bool inside = x >= left && x <= right && y >= top && y <= bottom;
    // Only standing on the current corner moves the sweep on. A ship anywhere else is sent to the
    // same corner again, so calling this early or repeatedly skips nothing.
    if (sweepX_ == 0 && sweepY_ == 0) {
        sweepX_ = left;
        sweepY_ = top;
    } else if (inside && x == sweepX_ && y == sweepY_) {
        // Clockwise: NW, NE, SE, SW.
        if (sweepX_ == left && sweepY_ == top)
            sweepX_ = right;
        else if (sweepX_ == right && sweepY_ == top)
            sweepY_ = bottom;
        else if (sweepX_ == right && sweepY_ == bottom)
            sweepX_ = left;
        else
            sweepY_ = top;
    }
    ClearPath(1);
    // This is set before plotting, so that a corner out of range, which makes PlotPathTo cancel
    // the order, also ends the autopilot.
    if (owner_ == 0)
        autoPilot_ = 1;
    PlotPathTo(sweepX_, sweepY_);
}

int classStarship::ClearSectorSweep() {
    const int wasOn = sectorSweep_ ? 1 : 0;
    sectorSweep_ = 0;
    sweepSector_ = -1;
    sweepX_ = sweepY_ = 0;
    return wasOn;
}

// ---- standing orders

namespace {

// The ships of other owners with hit points, active, inside the ship's sensor circle.
template <typename Visit> void ScanSensorRange(classStarship* ship, Visit visit) {
    OVTileMap* map = ship->QueryOwnerMap();
    if (!map)
        return;
    const int32_t range = ship->QuerySensorRange();
    for (classStarship* other = map->QueryFirstShip(); other; other = other->QueryNext()) {
        if (other->QueryOwner() == ship->QueryOwner() || other->QueryOwner() >= classStarship::kPursuerSlots ||
            other->QueryHitPoints() <= 0 || !other->IsActive() || other->IsDestroyed())
            continue;
        // A true answer from visit ends the scan, so the ship found is the first in the map's list
        // and not the nearest.
        if (ship->IsWithinSquares(range, other->QueryTileX(), other->QueryTileY()) && visit(other))
            return;
    }
}

} // namespace

int classStarship::WakeSentry() {
    if (!sentry_)
        return 0;
    classStarship* seen = nullptr;
    // The visitor accepts the first ship it is given, whatever the relation between the owners.
    ScanSensorRange(this, [&](classStarship* other) { return (seen = other) != nullptr; });
    if (!seen)
        return 0;
    sentry_ = 0;
    // The player's ship comes up for orders again, with the other ship in sight.
    if (owner_ == 0)
        DebugMessageF("Ship %s wakes from Sentry: %s is in sensor range.", QueryName(), seen->QueryName());
    return 1;
}

int classStarship::WakeGuard() {
    if (!guard_)
        return 0;
    const classCivilization* owner = QueryOwnerCivilization();
    int woken = 0;
    ScanSensorRange(this, [&](classStarship* other) {
        // A ship not at war answers false and the scan goes on, so a neutral ship earlier in the
        // list cannot hide an enemy behind it. Without an owner civilization the guard never
        // wakes.
        return (woken = owner && owner->QueryRelation(other->QueryOwner()) == 1 ? 1 : 0) != 0;
    });
    if (woken)
        guard_ = 0;
    return woken;
}

// ---- the keyboard

void classStarship::KeyCallback(int32_t key, int32_t state) {
    classGalaxy* galaxy = QueryGalaxy();
    const ShipMoveHooks& hooks = QueryShipMoveHooks();
    // Only the player's own ship reacts, on state 1, with moves left and no modal window open.
    if (owner_ != 0 || key == -1 || state != 1 || movesLeft_ <= 0 || (hooks.isModalOpen && hooks.isModalOpen()))
        return;
    if (galaxy && galaxy->QueryTurnMode() != 0)
        return;
    // Each key is a single bit and is compared whole, so two keys together, such as 3, match no
    // row. Key 64 gives heading 1, which leads from square 5, 5 to 4, 6.
    static const struct {
        int32_t key, heading;
    } kKeys[] = {{1, 4}, {2, 0}, {4, 2}, {8, 6}, {16, 3}, {32, 5}, {64, 1}, {128, 7}};
    int32_t heading = -1;
    for (const auto& k : kKeys)
        if (k.key == key)
            heading = k.heading;
    if (heading < 0)
        return;
    const float px = QueryX() + float(ship_path::kHeadingDx[heading] * 64);
    const float py = QueryY() + float(ship_path::kHeadingDy[heading] * 64);
    autoPilot_ = playerOrder_ = 0;
    // The marker call doubles as the range check: a refusal ends here, before a step is added,
    // though the autopilot is already off.
    if (!SetDestinationMarker(px, py))
        return;
    destinationMarker_->SetActive(0);
    if (galaxy && galaxy->QueryShipUpdateMode() >= 2) {
        DebugTrace("KeyCallback: Set Turn Mode - Manual \n ");
        galaxy->SetShipUpdateMode(0);
    }
    AppendPathStep(heading);
    if (hooks.refreshShip)
        hooks.refreshShip(this);
}
