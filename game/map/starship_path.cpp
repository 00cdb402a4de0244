// A ship's path: the list of its steps, planning with the map's A* search and the game's step
// costs, and the walk back along the search's cost field that turns a search into steps.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/ship_path.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

int32_t Sign(int32_t v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Bits 23-26 of a square's first cell: bit 23 marks a square the probes refused.
constexpr uint32_t kSquareMarks = 0x07800000u, kRefusedMark = 0x00800000u;

} // namespace

// ---- the list of steps

ShipPathStep* classStarship::NewPathStep(int32_t heading) {
    // A heading is one of eight, in units of 45 degrees: heading 3 gives an angle of 135. The
    // vector is the direction scaled to the 64 pixels of a square.
    if (heading < 0 || heading > 7)
        ENGINE_ASSERT();
    ShipPathStep* step = ship_path::AllocStep();
    if (!step)
        return nullptr;
    step->heading = heading;
    step->angle = float(heading) * 45.0f;
    const Vector3& unit = QueryDirectionVector(heading);
    step->vector = Vector3{unit.x * 64.0f, unit.y * 64.0f, unit.z * 64.0f};
    return step;
}

void classStarship::AppendPathStep(int32_t heading) {
    ShipPathStep* step = NewPathStep(heading);
    if (!step)
        return;
    // Following the address of each link lets an empty list and a filled one be handled alike,
    // with no special case for the first step.
    ShipPathStep** link = &path_;
    while (*link)
        link = &(*link)->next;
    *link = step;
}

void classStarship::PushPathStep(int32_t heading) {
    ShipPathStep* step = NewPathStep(heading);
    if (!step)
        return;
    ShipPathStep** link = &path_;
    // A step in flight must stay first, because the ship is already moving along it; the new step
    // goes right behind it.
    if (path_ && (path_->flags & ShipPathStep::kInFlight))
        link = &path_->next;
    step->next = *link;
    *link = step;
}

void classStarship::PopPathStep() {
    if (ShipPathStep* first = path_) {
        // The head moves on before the step is freed, so path_ never points at freed memory.
        path_ = first->next;
        ship_path::FreeStep(first);
    }
}

void classStarship::ClearPath(int all) {
    // With all at 0 a ship in the middle of a step can finish it, and only the steps after it are
    // freed. With all at 1 the list is emptied in any case.
    if (!all && path_ && (path_->flags & ShipPathStep::kInFlight)) {
        ship_path::FreeSteps(path_->next);
        path_->next = nullptr;
        return;
    }
    ship_path::FreeSteps(path_);
    path_ = nullptr;
}

void classStarship::CopyPath(const ShipPathStep* first) {
    // New steps are made from the headings alone, so the lists share no memory and the in-flight
    // flag is not carried over. The steps must come from another list: given this ship's own path,
    // the loop would chase the steps it appends.
    for (const ShipPathStep* step = first; step; step = step->next)
        AppendPathStep(step->heading);
}

int32_t classStarship::CountPathSteps() const {
    int32_t n = 0;
    for (const ShipPathStep* step = path_; step; step = step->next)
        ++n;
    return n;
}

// ---- planning

void classStarship::ClipLegGoal(int32_t startX, int32_t startY, int32_t* goalX, int32_t* goalY) {
    const int32_t dx = *goalX - startX, dy = *goalY - startY;
    // The larger of the two differences is the number of steps needed, since a diagonal step
    // covers one square in both.
    const int32_t d = std::max(std::abs(dx), std::abs(dy));
    // A goal further off than the moves left plus one is pulled in. From 5, 5 to 20, 8 with 2
    // moves left and 4 per turn, 15 steps exceed 3, so the leg ends at 9, 8: four squares in x,
    // and in y only the three that are needed. A ship with one move per turn still plans two
    // squares.
    if (movesLeft_ + 1 < d) {
        int32_t f = QueryTurnMoves();
        if (f == 1)
            f = 2;
        *goalX = startX + Sign(dx) * std::min(f, std::abs(dx));
        *goalY = startY + Sign(dy) * std::min(f, std::abs(dy));
    }
    // AStarStepCost reads the leg goal during the search, so it must be set before the search
    // starts.
    legGoalX_ = *goalX;
    legGoalY_ = *goalY;
}

uint32_t classStarship::AStarStepCost(void* context, TileGrid* grid, uint32_t*, uint32_t* toSquare, int32_t x,
                                      int32_t y, int32_t direction, uint32_t flags) {
    auto* ship = static_cast<classStarship*>(context);
    // A direction of 90 is an even multiple of 45 and costs 3; a direction of 45 is an odd one and
    // costs 2.
    const uint32_t c = (direction / 45) % 2 == 0 ? 3 : 2;
    // The probes read the mode from the ship, so it is overwritten for each square; SetDestination
    // and PlotFleetPath put the old one back after the search.
    ship->probeMode_ = (flags & TileGrid::kExpandingGoal) ? kProbeAnimationStart : kProbePlanning;
    // A refusal left from the square before would block this one too, so the flag is cleared
    // before the probes run.
    ship->encounterFlags_ &= ~kEncounterBlocked;
    *toSquare &= ~kSquareMarks;
    auto* map = static_cast<OVTileMap*>(grid);
    // The probes are given the middle of the square: square 3 becomes pixel 224.
    const Vector3 centre{float(x * 64 + 32), float(y * 64 + 32), 0.0f};
    if (!map->IsPixelInside(int32_t(centre.x), int32_t(centre.y)))
        return TileGrid::kStepImpossible;
    // An occupied goal is still a goal: what is there is met on arrival.
    if (ship->IsDestinationSquare(x, y) || (x == ship->legGoalX_ && y == ship->legGoalY_))
        return c;
    RunShipProbes(ship, centre);
    if (!(ship->encounterFlags_ & kEncounterBlocked))
        return c;
    *toSquare |= kRefusedMark;
    return TileGrid::kStepImpossible;
}

int classStarship::IsDestinationSquare(int32_t x, int32_t y) const {
    // The on-map test comes first because a parked marker would read as square 0, 0.
    return IsMarkerOnMap() && QueryMarkerX() == x && QueryMarkerY() == y ? 1 : 0;
}

// Walks from the goal to the start, each time to the neighbour with the lowest cost, and puts each
// step in front of the last, so the finished list runs from the start. Returns 0 when the ship has
// a path and 1 otherwise. The cost field must still hold the search's values, so this runs before
// the reset in SearchAndExtract.
int classStarship::ExtractPath(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY, uint32_t flags) {
    OVTileMap* map = QueryOwnerMap();
    if (!map || !map->IsInside(goalX, goalY) || !map->IsInside(startX, startY))
        return 1;
    const uint32_t maxCost = map->QueryCostFieldMax();
    int32_t x = goalX, y = goalY;
    int32_t n = 0;
    while (x != startX || y != startY) {
        int32_t best = -1;
        // Only a cost strictly below the field's maximum can be chosen, and equal costs keep the
        // first neighbour found.
        uint32_t bestCost = maxCost;
        for (int32_t j = 0; j < 8; ++j) {
            const int32_t nx = x + TileGrid::kNeighbourDx[j], ny = y + TileGrid::kNeighbourDy[j];
            const uint32_t* square = map->QuerySquare(nx, ny);
            if (!square)
                continue;
            const uint32_t cost = map->QueryCostField(square);
            if (cost < bestCost) {
                bestCost = cost;
                best = j;
            }
        }
        if (best < 0) {
            // No way back to the start: repeating the last direction would walk off the search
            // (and the map), so the order ends here.
            ENGINE_ASSERT();
            ClearPath(1);
            CancelDestination();
            return 1;
        }
        x += TileGrid::kNeighbourDx[best];
        y += TileGrid::kNeighbourDy[best];
        // The limit also ends a walk that circles without reaching the start. Here only the path
        // is dropped and the destination stays.
        if (++n > kMaxPathSteps) {
            ClearPath(1);
            const double dx = goalX - startX, dy = goalY - startY;
            DebugMessageF("A* Path too long to calculate (%lf).  Aborting", std::sqrt(dx * dx + dy * dy));
            return 1;
        }
        // The walk runs backwards, so the neighbour's index is turned into the heading the ship
        // flies to come from there: index 3 becomes heading 2. This depends on the order of the
        // neighbour tables. The first square walked is the ship's last step, and leaving it out
        // stops the ship beside the goal.
        if (!((flags & TileGrid::kStopBesideGoal) && n == 1))
            PushPathStep((best + 7) % 8);
    }
    return path_ ? 0 : 1;
}

int classStarship::ExtractPathToShip(int32_t goalX, int32_t goalY, uint32_t flags) {
    return ExtractPath(QueryTileX(), QueryTileY(), goalX, goalY, flags);
}

namespace {

// The search, the walk back and the reset of the cost field around the start, as one unit on
// the map.
template <typename Extract>
int SearchAndExtract(classStarship* ship, OVTileMap* map, int32_t startX, int32_t startY, int32_t goalX, int32_t goalY,
                     Extract extract) {
    // The cost field belongs to the map and is shared by its ships, so the lock is held from the
    // search to the reset. CancelDestination may call the shipsNeedOrders hook while it is held,
    // so that hook must not plan a path on the same map: the mutex cannot be locked twice by one
    // thread.
    std::lock_guard<std::mutex> hold(map->QuerySearchLock());
    AStarNode result;
    int status = 1;
    if (map->CalcAStarPath(ship, startX, startY, &classStarship::AStarStepCost, goalX, goalY, classStarship::kPathFlags,
                           &result, 0, classStarship::kPathNodeLimit) != ERRORSTATUS_OK) {
        DebugTrace("%s has a blocked destination. Cancelling destination.\n", ship->QueryName());
        ship->CancelDestination();
    } else {
        // A new plan replaces the old one; only a step already in flight stays.
        ship->ClearPath(0);
        status = extract();
    }
    // The reset follows failure as well as success, so the next search does not start on old
    // costs.
    map->ResetCostFieldFrom(startX, startY);
    return status;
}

} // namespace

int classStarship::SetDestination(int32_t x, int32_t y, int clip) {
    // The search changes probeMode_ for every square, so the value is saved here and restored on
    // the way out.
    const int32_t savedMode = probeMode_;
    const int32_t startX = QueryTileX(), startY = QueryTileY();
    if (x == startX && y == startY) {
        DebugTrace("Cancelling destination because it is the same as the starting tile.\n");
        CancelDestination();
        return 1;
    }
    // Every plan counts. Once the count passes kReplanReset the ship is stopped and its moves are
    // taken, which keeps it from planning without end. A trade ship loses only its path, other
    // ships their whole destination.
    if (++replanCount_ > kReplanReset) {
        moving_ = 0;
        if (IsTradeShip())
            ClearPath(1);
        else
            CancelDestination();
        movesLeft_ = 0;
        if (owner_ != 0)
            ReturnToNearestColony();
    }
    // Clipping changes x and y themselves, so the search and the walk back both use the shortened
    // leg while the marker keeps the real destination.
    if (clip)
        ClipLegGoal(startX, startY, &x, &y);
    else
        legGoalX_ = x, legGoalY_ = y;
    OVTileMap* map = QueryOwnerMap();
    if (!map) {
        probeMode_ = savedMode;
        return 1;
    }
    const int result =
        SearchAndExtract(this, map, startX, startY, x, y, [&] { return ExtractPathToShip(x, y, kPathFlags); });
    probeMode_ = savedMode;
    return result == 0 && path_ ? 0 : 1;
}

// Works like SetDestination but plans from a start the caller gives, not from the ship's own
// square. The plan is counted, but the count does not stop the ship here.
int classStarship::PlotFleetPath(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY, int clip) {
    const int32_t savedMode = probeMode_;
    if (goalX == startX && goalY == startY) {
        DebugTrace("Cancelling destination because it is the same as the starting tile.\n");
        CancelDestination();
        return 1;
    }
    ++replanCount_;
    if (clip)
        ClipLegGoal(startX, startY, &goalX, &goalY);
    else
        legGoalX_ = goalX, legGoalY_ = goalY;
    OVTileMap* map = QueryOwnerMap();
    if (!map)
        return 1;
    const int result = SearchAndExtract(this, map, startX, startY, goalX, goalY,
                                        [&] { return ExtractPath(startX, startY, goalX, goalY, kPathFlags); });
    probeMode_ = savedMode;
    return result == 0 && path_ ? 0 : 1;
}

int classStarship::ReplotDestination(int clip) {
    if (!IsMarkerOnMap())
        return 1;
    return SetDestination(QueryMarkerX(), QueryMarkerY(), clip);
}

// Only clears the old path and places the marker; the steps are planned later, by SetDestination.
// The marker goes to the target ship if there is one, then to the target star, and only without
// either to the middle of square x, y.
int classStarship::PlotPathTo(int32_t x, int32_t y) {
    ClearPath(1);
    int placed;
    if (targetShip_)
        placed = SetDestinationMarker(targetShip_->QueryX(), targetShip_->QueryY());
    else if (targetStar_)
        placed = SetDestinationMarker(targetStar_->QueryX(), targetStar_->QueryY());
    else
        placed = SetDestinationMarker(float(x * 64 + 32), float(y * 64 + 32));
    // A destination out of range ends the whole order, targets and standing orders included.
    if (!placed) {
        CancelDestination();
        return 1;
    }
    return QueryTileX() != x || QueryTileY() != y ? 0 : 1;
}
