// How a ship spends its moves: the animated step of a ship on screen, the instant moves of ships
// nobody watches, the probes before every step, the per-turn refresh of automated destinations,
// the fleet following its ship, the fog of war after each step and the recovery of stuck ships.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/map/anomaly.h"
#include "game/map/galaxy_queries.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/ship_path.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

// The angle from the facing to the heading, in (-180, 180].
float TurnNeeded(float heading, float facing) {
    // One correction is enough for angles from 0 up to 360: heading 0 from facing 315 gives -315,
    // which becomes 45, the short way round.
    float d = heading - facing;
    if (d > 180.0f)
        d -= 360.0f;
    if (d < -180.0f)
        d += 360.0f;
    return d;
}

// The facing after one frame's turn of at most `most` degrees toward a heading d degrees away,
// in whole degrees from 0 up to 360.
float TurnedFacing(float facing, float d, float most) {
    // The turn is the smaller of the angle left and the frame's limit, so it does not pass the
    // heading. Facing 10 with d = -45 and most = 20 gives -10, which the loop below brings to 350.
    const float turn = std::min(std::fabs(d), most);
    float turned = std::trunc(facing + (d < 0 ? -turn : turn));
    while (turned < 0.0f)
        turned += 360.0f;
    return std::fmod(turned, 360.0f);
}

int IsModalOpen() {
    // An unset hook counts as no modal window, so ships also move where no hooks are installed.
    auto hook = QueryShipMoveHooks().isModalOpen;
    return hook && hook();
}

void RefreshPanel(classStarship* ship) {
    if (auto hook = QueryShipMoveHooks().refreshShip)
        hook(ship);
}

// 1 when the human player sees square (x, y) now.
int PlayerSeesSquare(int32_t x, int32_t y) {
    // Without a fog map the answer is 0, and Teleport then does not stop early.
    return FogOfWar().QueryFogMap() && !FogOfWar().IsFoggedAt(x, y) ? 1 : 0;
}

} // namespace

void classStarship::SetFacingAngle(float degrees) {
    facing_ = degrees;
    SetFacing(int32_t(degrees), 0);
}

uint32_t* classStarship::SnapToSquareCentre() {
    const int32_t x = QueryTileX(), y = QueryTileY();
    PlaceAtSquare(x, y);
    OVTileMap* map = QueryOwnerMap();
    return map ? map->QuerySquare(x, y) : nullptr;
}

// ---- probes

int classStarship::ProbeSquare(float px, float py) {
    // Cleared first, so that a refusal left over from an earlier square is not taken for this
    // one's.
    encounterFlags_ &= ~kEncounterBlocked;
    lastProbe_ = Vector3{px, py, 0.0f};
    return RunShipProbes(this, Vector3{px, py, 0.0f});
}

// Probes the square the next step leads to, or the ship's own square when it has no path, and
// returns 1 if the ship may not go there. A 1 does not mean the course is lost: a new path may
// already be in place, so callers look at path_ again afterwards.
int classStarship::CheckForBlockedGoal(int32_t mode) {
    Vector3 p = QueryPosition();
    if (path_)
        p = Vector3{p.x + path_->vector.x, p.y + path_->vector.y, p.z};
    OVTileMap* map = QueryOwnerMap();
    if (!map || !map->IsPixelInside(int32_t(p.x), int32_t(p.y))) {
        CancelDestination();
        return 1;
    }
    probeMode_ = mode;
    const int stopped = ProbeSquare(p.x, p.y);
    encounterFlags_ = stopped ? encounterFlags_ | kEncounterBlocked : encounterFlags_ & ~kEncounterBlocked;
    if (!stopped)
        return 0;
    // The refused path goes in every case. A ship the player steers by hand loses its destination
    // too, while the others may plan a way round.
    ClearPath(1);
    if (owner_ == 0 && !autoPilot_) {
        CancelDestination();
        return 1;
    }
    if (IsMarkerOnMap()) {
        // Distance in squares from the refused square to the marker, diagonals counting as one.
        // Refused at (7, 5) with the marker at (12, 5), d is 5 and the ship plans again; refused
        // at (11, 5), d is 1, so there is no new plan and the marker stays.
        const int32_t d =
            std::max(std::abs(QueryMarkerX() - int32_t(p.x) / 64), std::abs(QueryMarkerY() - int32_t(p.y) / 64));
        if (d > 1 && ReplotDestination(1)) {
            DebugTrace("Canceled destination in CheckForBlockedGoal because dest is blocked.\n");
            CancelDestination();
        }
    }
    return 1;
}

// ---- after a step

void classStarship::BringFleetAlong() {
    // relocated_ says the ship has already been put elsewhere, which makes the callers skip their
    // own MoveTo. It is reset even for a ship without a fleet, or the next step would not move the
    // ship.
    relocated_ = 0;
    OVTileMap* map = QueryOwnerMap();
    if (!map || fleet_ == -1)
        return;
    map->PlaceFleetAt(fleet_, QueryPosition());
    // The fleet gets the ship's own count, so the instant moves charge for the step before they
    // call this.
    map->SetFleetMoves(fleet_, movesLeft_);
    map->CancelFleetDestination(fleet_);
    classGalaxy::QueryMapLinks().RebuildFog();
}

void classStarship::ArriveAtDestination() {
    // A sweep or survey replaces its destination here instead of ending it, so both return before
    // the cancelling below.
    if (sectorSweep_) {
        NextSweepLeg();
        return;
    }
    // A surveyor whose anomaly is gone picks the next one.
    if (autoSurvey_) {
        RunStandingOrders();
        return;
    }
    // The player's own arrivals are logged: they are what the player follows from turn to turn.
    if (owner_ == 0)
        DebugMessageF("Ship %s arrives at square (%d, %d) with %d of %d moves left.", QueryName(), int(QueryTileX()),
                      int(QueryTileY()), int(movesLeft_), int(QueryTurnMoves()));
    OVTileMap* map = QueryOwnerMap();
    if (map && fleet_ != -1)
        map->CancelFleetDestination(fleet_);
    else
        CancelDestination();
}

// After the ship reached a square: the index, the fleet and the fog follow.
namespace {

void FinishSquare(classStarship* ship) {
    // The ship must already stand on its final square, since the index and the fleet are both
    // updated from the ship.
    ship->UpdateSectorIndex();
    if (OVTileMap* map = ship->QueryOwnerMap(); map && ship->QueryFleet() != -1)
        map->MoveFleet(ship);
}

} // namespace

// ---- the animated step

int classStarship::AnimateStep(float dt) {
    // The result tells the caller whether to go on: 1 asks for another frame, 0 means the ship has
    // stopped for now. An open modal window gives 1, because the step is only held up.
    if (sentry_ || guard_)
        return 0;
    if (IsModalOpen())
        return 1;
    if (!path_)
        return 0;
    // The checks and the payment belong to the start of a move. kInFlight, set below, keeps later
    // frames of the same step from probing or paying again.
    if (!(path_->flags & ShipPathStep::kInFlight) && path_->kind == ShipPathStep::kMove) {
        if (CheckForBlockedGoal(kProbeAnimationStart)) {
            // A path that is still there was planned afresh, and its first step is probed on the
            // next frame.
            if (path_) {
                RefreshPanel(this);
                return 1;
            }
        }
        if (path_ && (path_->flags & ShipPathStep::kUsed))
            return 1;
        // Running out of moves keeps path and destination, so the ship can go on from here once it
        // has moves again.
        if (!HasDestination() || !path_ || movesLeft_ <= 0) {
            RefreshPanel(this);
            return 0;
        }
        moving_ = 1;
        // Paid when the step starts, not on reaching the square, so a ship halfway between two
        // squares has already been charged.
        --movesLeft_;
        if (owner_ == 0 && !autoPilot_)
            if (auto hook = QueryShipMoveHooks().requestAutoPilot)
                hook();
    }
    path_->flags |= ShipPathStep::kInFlight;
    if (path_->kind == ShipPathStep::kTurn) {
        const float d = TurnNeeded(path_->angle, facing_);
        if (std::fabs(d) > 0.0001f) {
            SetFacingAngle(TurnedFacing(facing_, d, turnRate_ * dt));
            return 1;
        }
        PopPathStep();
        return 0;
    }
    if (path_->kind != ShipPathStep::kMove)
        return 0;
    const float d = TurnNeeded(path_->angle, facing_);
    if (std::fabs(d) > 0.0001f) {
        // A visible ship turns on the spot before it moves; one out of sight takes the new facing
        // at once and moves in the same frame.
        if (IsVisible()) {
            SetFacingAngle(TurnedFacing(facing_, d, turnRate_ * dt));
            return 1;
        }
        SetFacingAngle(path_->angle);
    }
    Vector3& v = path_->vector;
    // The vector holds only what is left of the step, because each frame takes off the part it
    // covered.
    const float remaining = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    float s = (owner_ == 0 ? moveSpeed_ : 2.0f * moveSpeed_) * dt;
    const bool complete = s >= remaining;
    // The last frame is cut to the distance left, so the ship cannot overshoot the square.
    if (complete)
        s = remaining;
    if (remaining > 0.0f) {
        // With 64 pixels left and s = 20, k is 0.3125: the ship moves 20 pixels and the vector
        // keeps 44.
        const float k = s / remaining;
        SetPosition(QueryX() + v.x * k, QueryY() + v.y * k, QueryZ() + v.z * k);
        v = Vector3{v.x - v.x * k, v.y - v.y * k, v.z - v.z * k};
    }
    if (!complete)
        return 1;

    // Removes the rounding gathered over the frames, before the index, the fleet and the probes
    // read the position.
    SnapToSquareCentre();
    PopPathStep();
    FinishSquare(this);
    probeMode_ = kProbeAnimationEnd;
    // Settled before the two probes below, which may move the ship or change its destination.
    const int arrived = IsDestinationSquare(QueryTileX(), QueryTileY());
    if (OVTileMap* map = QueryOwnerMap()) {
        map->ProbeAnomalies(this, int32_t(QueryX()), int32_t(QueryY()));
        map->ProbeResources(this, int32_t(QueryX()), int32_t(QueryY()));
    }
    if (relocated_)
        BringFleetAlong();
    // The probes may have taken the ship off the map, so it must still be active to arrive.
    if (arrived && IsActive() && !IsTradeShip()) {
        RefreshPanel(this);
        ArriveAtDestination();
    } else if (!arrived && HasDestination() && !path_ && movesLeft_ > 0) {
        // The path ended short of the marker while moves remain, so the next leg is planned now.
        ReplotDestination(1);
    }
    // Last, so that the sensor circle goes where the ship ended up after a relocation.
    UpdateSensorFog(0);
    return 1;
}

// ---- instant moves

int classStarship::GiveUpIfStuck() {
    // Without this limit a ship refused again and again could keep QuickMove planning for ever.
    // Setting the moves to 0 also ends its turn.
    if (replanCount_ < kReplanGiveUp)
        return 0;
    movesLeft_ = 0;
    CancelDestination();
    return 1;
}

// Moves one square without animation. It returns 0 when there is no path or the square refused the
// ship, and 1 when the ship moved or was lost in the probe.
int classStarship::StepInstantly() {
    if (!path_)
        return 0;
    // Target and heading are read before the probe, which can drop the path they come from.
    const Vector3 p{QueryX() + path_->vector.x, QueryY() + path_->vector.y, QueryZ()};
    const int32_t heading = path_->heading;
    if (CheckForBlockedGoal(kProbeQuickMove))
        return 0;
    // A ship lost in the encounter must not be moved, charged or entered in the index.
    if (destroyed_ || hitPoints_ < 0)
        return 1;
    if (!relocated_)
        MoveTo(p);
    SnapToSquareCentre();
    SetFacingAngle(float(heading) * 45.0f);
    --movesLeft_;
    if (relocated_)
        BringFleetAlong();
    PopPathStep();
    FinishSquare(this);
    UpdateSensorFog(0);
    if (HasDestination() && !path_ && movesLeft_ > 0 && !IsDestinationSquare(QueryTileX(), QueryTileY()))
        ReplotDestination(1);
    return 1;
}

int classStarship::IsMoveWorthShowing() {
    if (owner_ == 0 && IsModalOpen())
        return 1;
    return IsVisibleNow(FogOfWar().QueryFogMap(), 0) && movesLeft_ > 0 ? 1 : 0;
}

// Returns 1 when the rest of the move should be shown on screen and 0 when the ship is finished
// for now.
int classStarship::QuickMove() {
    if ((!IsActive() && !IsTradeShip()) || sentry_ || guard_)
        return 0;
    DebugTrace("QuickMove\n");
    if (!path_) {
        if (GiveUpIfStuck())
            return 0;
        if (HasDestination())
            ReplotDestination(1);
        if (!path_)
            return 0;
    }
    // A hidden computer ship first tries to jump along its path. A nonzero result means it came
    // into view or its landing square refused it; if it is still unseen, it goes on square by
    // square.
    if (owner_ != 0 && IsHiddenByFog(FogOfWar().QueryFogMap(), 0)) {
        if (Teleport() == 0)
            return 0;
        DebugTrace("Teleport incomplete.\n");
        if (IsVisibleNow(FogOfWar().QueryFogMap(), 0))
            return 1;
    }
    probeMode_ = kProbeQuickMove;
    // Each pass spends a move or meets a refusal, and GiveUpIfStuck limits the refusals through
    // the count of new plans.
    while (movesLeft_ > 0 && path_) {
        if (StepInstantly()) {
            if (IsMoveWorthShowing())
                return 1;
        } else if (GiveUpIfStuck()) {
            return 0;
        } else if (!path_ && HasDestination()) {
            // Refused and re-planned to nothing: try the plan again on the next pass.
            if (ReplotDestination(1))
                break;
        }
    }
    // StepInstantly does not handle arrival, so it is done here once the loop has ended.
    if (IsMarkerOnMap() && IsDestinationSquare(QueryTileX(), QueryTileY()))
        ArriveAtDestination();
    return 0;
}

// Follows the path on paper, then makes one jump to the last square reached. It returns 1 when the
// player sees that square with moves left or when the square refuses the ship, otherwise 0.
int classStarship::Teleport() {
    DebugTrace("Teleport\n");
    probeMode_ = kProbeTeleport;
    const Vector3 start = QueryPosition();
    Vector3 p = start;
    int32_t moves = movesLeft_, steps = 0;
    int early = 0;
    ShipPathStep* last = nullptr;
    for (ShipPathStep* step = path_; step && moves > 0; step = step->next) {
        p = Vector3{p.x + step->vector.x, p.y + step->vector.y, p.z};
        --moves;
        ++steps;
        last = step;
        // Being seen matters only while moves remain; with none left there is nothing more to
        // show.
        if (PlayerSeesSquare(int32_t(p.x) / 64, int32_t(p.y) / 64) && moves > 0) {
            early = 1;
            break;
        }
    }
    if (steps == 0) {
        DebugTrace("End Teleport.\n");
        return 0;
    }
    // Only the landing square is probed, not those passed over. On a refusal no move has been paid
    // and no step taken off the path, so QuickMove can still walk it.
    if (ProbeSquare(p.x, p.y)) {
        DebugTrace("Teleport blocked.\n");
        DebugTrace("End Teleport.\n");
        return 1;
    }
    const int32_t dx = int32_t(p.x) / 64 - int32_t(start.x) / 64, dy = int32_t(p.y) / 64 - int32_t(start.y) / 64;
    if (dx || dy) {
        // The facing follows the jump as a whole: 6 squares across and 2 down become (1, 1), a
        // diagonal, whatever the last step was.
        const int32_t heading = ship_path::HeadingOf(dx > 0 ? 1 : (dx < 0 ? -1 : 0), dy > 0 ? 1 : (dy < 0 ? -1 : 0));
        if (heading >= 0)
            SetFacingAngle(float(heading) * 45.0f);
    }
    (void)last;
    if (!relocated_)
        MoveTo(p);
    SnapToSquareCentre();
    movesLeft_ = moves;
    if (relocated_)
        BringFleetAlong();
    // One step for each square jumped; what remains of the path starts at the new square.
    for (int32_t i = 0; i < steps; ++i)
        PopPathStep();
    FinishSquare(this);
    // Tests the next step straight away, so a blocked way is planned again or given up before the
    // ship is asked to walk it.
    CheckForBlockedGoal(kProbeQuickMove);
    if (early)
        IsVisibleNow(FogOfWar().QueryFogMap(), 0);
    if (IsMarkerOnMap() && IsDestinationSquare(QueryTileX(), QueryTileY()))
        CancelDestination();
    DebugTrace("End Teleport.\n");
    return early;
}

// ---- the turn's refresh of automated destinations

int classStarship::RefreshDestination() {
    // Destinations the player sets by hand are left alone. Otherwise 0 means the course stands and
    // nonzero that there is no usable one.
    if (owner_ == 0 && !autoPilot_)
        return 0;
    if (IsMarkerOnMap()) {
        probeMode_ = kProbePlanning;
        if (targetShip_) {
            if (targetShip_->QueryHitPoints() < 1) {
                CancelDestination();
                return 1;
            }
            const Vector3& to = targetShip_->QueryPosition();
            if (int32_t(to.x) / 64 != QueryMarkerX() || int32_t(to.y) / 64 != QueryMarkerY()) {
                // The marker follows a target ship that left its square, but only within range;
                // beyond it the ship heads for the old spot.
                if (IsWithinRange(to.x, to.y, 0))
                    destinationMarker_->SetPosition(to.x, to.y, destinationMarker_->QueryZ());
                if (!IsMarkerOnMap()) {
                    CancelDestination();
                    return 1;
                }
                return ReplotDestination(1);
            }
        }
        if (!path_)
            return ReplotDestination(1);
        return 0;
    }
    // A ship target comes before a star, and a star before an anomaly. The result is null when
    // none is set.
    OVObject* target = targetShip_   ? static_cast<OVObject*>(targetShip_)
                       : targetStar_ ? static_cast<OVObject*>(targetStar_)
                                     : static_cast<OVObject*>(targetAnomaly_);
    if (target) {
        // Out of range no marker is placed, and the call ends with 1.
        if (IsWithinRange(target->QueryX(), target->QueryY(), 0))
            SetDestinationPoint(target->QueryPosition(), 0);
        if (IsMarkerOnMap())
            return ReplotDestination(1);
    }
    return 1;
}

// ---- fleets

void classStarship::MoveFleetTo(const Vector3& position) {
    // A fleet_ of -1 means no fleet; this method and the three after it then do nothing, and
    // QueryFleetLeader returns null.
    if (OVTileMap* map = QueryOwnerMap(); map && fleet_ != -1)
        map->PlaceFleetAt(fleet_, position);
}

void classStarship::SyncFleetMovesLeft() {
    if (OVTileMap* map = QueryOwnerMap(); map && fleet_ != -1)
        map->SyncFleetMoves(fleet_);
}

void classStarship::SetFleetTargetShip(classStarship* target) {
    if (OVTileMap* map = QueryOwnerMap(); map && fleet_ != -1)
        map->SetFleetTargetShip(fleet_, target);
}

void classStarship::SetFleetTargetStar(classStar* target) {
    if (OVTileMap* map = QueryOwnerMap(); map && fleet_ != -1)
        map->SetFleetTargetStar(fleet_, target);
}

classStarship* classStarship::QueryFleetLeader() const {
    const OVTileMap* map = QueryOwnerMap();
    return map && fleet_ != -1 ? map->QueryFleetLeader(fleet_) : nullptr;
}

// ---- stuck ships

void classStarship::RecoverStuck() {
    OVTileMap* map = QueryOwnerMap();
    if (IsTradeShip() || !map)
        return;
    const int32_t x = QueryTileX(), y = QueryTileY();
    bool shared = false;
    // Only an active ship of another owner makes the square a problem; ships of one owner may
    // share it.
    for (classStarship* other = map->QueryFirstShip(); other; other = other->QueryNext())
        if (other != this && other->owner_ != owner_ && other->IsActive() && other->QueryTileX() == x &&
            other->QueryTileY() == y)
            shared = true;
    if (!shared)
        return;
    CancelDestination();
    for (int32_t heading = 0; heading < 8; ++heading) {
        const int32_t nx = x + ship_path::kHeadingDx[heading], ny = y + ship_path::kHeadingDy[heading];
        if (!map->IsInside(nx, ny))
            continue;
        bool occupied = false;
        // A free square must hold no other active ship, its own side's included. The first free
        // heading wins.
        for (classStarship* other = map->QueryFirstShip(); other && !occupied; other = other->QueryNext())
            occupied = other != this && other->IsActive() && other->QueryTileX() == nx && other->QueryTileY() == ny;
        if (occupied || IsTileOccupied(map, nx, ny))
            continue;
        PlaceAtSquare(nx, ny);
        UpdateSectorIndex();
        return;
    }
    DebugTrace("Help, I'm stuck and I can't get out!\n");
}
