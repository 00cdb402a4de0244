// The A* search over a grid's squares and the flood that clears it again.
#include <algorithm>
#include <cstdlib>

#include "engine/core/debug_log.h"
#include "engine/graphics/tile_grid.h"

// Runs A* with the squares' own cost field as its visited set: a neighbour is entered only while
// its field holds the maximum, and then gets its cost g, or the maximum − 1 when the step is
// refused. CalcAStarPath pops squares from the open list of aStarPool_ and ranks new ones by g
// plus AStarEstimate. The costs stay in the grid for the caller to trace, so ClearAStarSearch or
// ResetCostField has to run before the next search.
int32_t TileGrid::AStarEstimate(int32_t dx, int32_t dy, int32_t dHeight, uint32_t flags) const {
    if (flags & kNoEstimate)
        return 0;
    const int32_t ax = std::abs(dx);
    const int32_t ay = std::abs(dy);
    const AStarNodePool& w = aStarPool_;
    // dHeight is goal minus square, so a negative value is a descent. With descent 1 and climb 3,
    // −2 adds 2 and +2 adds 6.
    const int32_t heightTerm = dHeight < 0 ? -dHeight * w.descent : dHeight * w.climb;
    // The shorter axis is covered by diagonal steps and the rest by straight ones: dx 4, dy 1 at
    // weights 2 and 3 gives 3 × 2 + 1 × 3 = 9.
    if (ax > ay)
        return heightTerm + (ax - ay) * w.horizontal + ay * w.diagonal;
    return heightTerm + (ay - ax) * w.vertical + ax * w.diagonal;
}

ERRORSTATUS TileGrid::CalcAStarPath(void* context, int32_t startX, int32_t startY, AStarStepCost stepCost,
                                    int32_t goalX, int32_t goalY, uint32_t flags, AStarNode* result, uint32_t costLimit,
                                    int32_t iterationLimit) {
    nodesExpanded_ = 0;
    if (!SearchConfigured()) {
        DebugError("TileMap::CalcAStarPath - Values for AStar are not yet set.");
        return ERRORSTATUS_FAILED;
    }
    const uint32_t maxCost = QueryCostFieldMax();
    // The two largest values of the cost field mark unreached and blocked squares; a path cost
    // that would reach them ends the search instead of being written.
    const uint64_t costCeiling = maxCost - 1;
    // These failures return before `finish`, so neither the goal's mark nor `result` is written.
    if (!IsInside(startX, startY) || !IsInside(goalX, goalY) || !result || !stepCost)
        return ERRORSTATUS_FAILED;

    uint32_t* const startSquare = QuerySquare(startX, startY);
    uint32_t* const goalSquare = QuerySquare(goalX, goalY);
    const int32_t goalHeight = int32_t(QueryHeightField(goalSquare));

    // Nodes of an earlier search are never needed again.
    AStarNodePool& pool = aStarPool_;
    pool.ResetPool();

    AStarNode* current = nullptr;
    // Every exit from here on goes through this, so the goal is marked on failure too. It captures
    // `current` by reference and hands back whichever node is being expanded.
    auto finish = [&](ERRORSTATUS status) {
        pool.ReleaseNode(current);
        *goalSquare |= kGoalMark;
        return status;
    };

    AStarNode* start = pool.AllocNode();
    if (!start) {
        DebugMessage("AStar no path found.");
        return finish(ERRORSTATUS_FAILED);
    }
    *start = AStarNode{startX, startY, startSquare, 0, 0, 0, nullptr};
    // Cost 0 closes the start to its neighbours and gives the caller's trace its end.
    WriteCostField(startSquare, 0);
    pool.InsertOpen(start);

    const int32_t startEstimate =
        AStarEstimate(goalX - startX, goalY - startY, goalHeight - int32_t(QueryHeightField(startSquare)), flags);
    *result = AStarNode{startX, startY, startSquare, uint32_t(startEstimate), 0, 0, nullptr};
    int32_t bestEstimate = startEstimate;
    int32_t countdown = 0;

    // `next` is left out: it links nodes inside the pool and stays null in the result.
    auto copyToResult = [result](const AStarNode* node) {
        result->x = node->x;
        result->y = node->y;
        result->square = node->square;
        result->f = node->f;
        result->g = node->g;
        result->steps = node->steps;
    };

    while ((current = pool.PopOpen()) != nullptr) {
        if (current->square == goalSquare)
            return finish(ERRORSTATUS_OK);
        // Stopping here counts as success although the goal was not reached. A square exactly at
        // the limit is still expanded.
        if ((flags & kStopAboveCostLimit) && current->g > costLimit)
            return finish(ERRORSTATUS_OK);
        // The count drops before the test, so a limit of 5 expands four squares and a limit of 1
        // none.
        if (--iterationLimit <= 0)
            return finish(ERRORSTATUS_FAILED);
        if (countdown != 0 && --countdown == 0)
            return finish(ERRORSTATUS_FAILED);
        ++nodesExpanded_;

        uint32_t stepFlags = flags | kStepFlag;
        if (current->square == startSquare)
            stepFlags |= kExpandingStart;
        if (current->square == goalSquare)
            stepFlags |= kExpandingGoal;

        for (int i = 0; i < 8; ++i) {
            const int32_t nx = current->x + kNeighbourDx[i];
            const int32_t ny = current->y + kNeighbourDy[i];
            if (!IsInside(nx, ny))
                continue;
            // The offset knows nothing of the grid's edges and could land in another row, hence
            // the IsInside test first.
            uint32_t* const square = current->square + neighbourOffsets_[i];
            // Reached and blocked squares are both skipped, so a square keeps the first cost it
            // gets and the callback sees it at most once per search.
            if (QueryCostField(square) != maxCost)
                continue;
            // Tested before the callback is asked, so a goal that it would refuse can still be
            // approached.
            if ((flags & kStopBesideGoal) && square == goalSquare) {
                copyToResult(current);
                return finish(ERRORSTATUS_OK);
            }
            const uint32_t cost = stepCost(context, this, current->square, square, nx, ny, 45 * i, stepFlags);
            // The refusal is the plain number 31, so a callback cannot charge exactly 31 for a
            // step.
            if (cost == kStepImpossible) {
                WriteCostField(square, maxCost - 1);
                // The goal is now closed for good. Seven more squares are expanded and the eighth
                // one popped ends the search.
                if (square == goalSquare)
                    countdown = 8;
                continue;
            }
            // Summed in 64 bits so that a huge step cost cannot wrap round to below the ceiling.
            const uint64_t g = uint64_t(current->g) + cost;
            if (g >= costCeiling) {
                DebugMessage("AStar path cost out of range.");
                return finish(ERRORSTATUS_FAILED);
            }
            const int32_t estimate =
                AStarEstimate(goalX - nx, goalY - ny, goalHeight - int32_t(QueryHeightField(square)), flags);
            const int64_t f = std::clamp<int64_t>(int64_t(g) + estimate, 0, maxCost);
            AStarNode* node = pool.AllocNode();
            if (!node) {
                DebugMessage("AStar no path found.");
                return finish(ERRORSTATUS_FAILED);
            }
            *node = AStarNode{nx, ny, square, uint32_t(f), uint32_t(g), current->steps + 1, nullptr};
            pool.InsertOpen(node);
            WriteCostField(square, uint32_t(g));
            // The result takes the square being expanded, not the neighbour, and on equal
            // estimates the earlier one stays.
            if (estimate < bestEstimate) {
                copyToResult(current);
                bestEstimate = estimate;
            }
        }
        pool.ReleaseNode(current);
    }
    current = nullptr;
    if (!(flags & kQuietNoPath))
        DebugMessageF("No path from %d,%d to %d,%d", startX, startY, goalX, goalY);
    return finish(ERRORSTATUS_FAILED);
}

// Each touched square was entered from a neighbour, so a flood from the search's start meets them
// all, blocked ones included.
void TileGrid::ClearAStarSearch(int32_t x, int32_t y) {
    AStarNodePool& pool = aStarPool_;
    pool.ResetPool();
    if (!SearchConfigured() || !IsInside(x, y))
        return;
    const uint32_t maxCost = QueryCostFieldMax();
    // The start square itself is reset too: a search that ended on its first node touched no
    // neighbour through which the flood would come back to it.
    uint32_t* const first = QuerySquare(x, y);
    WriteCostField(first, maxCost);
    AStarNode* node = pool.AllocNodeUnlimited();
    if (!node) {
        ResetCostField();
        return;
    }
    *node = AStarNode{x, y, first, 0, 0, 0, nullptr};
    pool.InsertOpen(node);
    bool complete = true;
    while (AStarNode* current = pool.PopOpen()) {
        for (int i = 0; i < 8; ++i) {
            const int32_t nx = current->x + kNeighbourDx[i];
            const int32_t ny = current->y + kNeighbourDy[i];
            if (!IsInside(nx, ny))
                continue;
            uint32_t* const square = current->square + neighbourOffsets_[i];
            if (QueryCostField(square) == maxCost)
                continue;
            // Written before queuing, so that no square is queued twice.
            WriteCostField(square, maxCost);
            // The flood is not bound by the search's node limit: a square left out would keep
            // its cost and be unreachable for every later search.
            AStarNode* next = pool.AllocNodeUnlimited();
            if (!next) {
                // Without a node this square's neighbours may be missed; the full sweep at the end
                // makes up for it.
                complete = false;
                continue;
            }
            *next = AStarNode{nx, ny, square, 0, 0, 0, nullptr};
            pool.PushOpen(next);
        }
        pool.ReleaseNode(current);
    }
    if (!complete)
        ResetCostField();
}

// Walks the squares as one unbroken run, which relies on rows without padding between them.
void TileGrid::ResetCostField() {
    if (!SearchConfigured() || !squares_)
        return;
    const uint32_t maxCost = QueryCostFieldMax();
    const uint64_t count = uint64_t(width_) * uint64_t(height_);
    uint32_t* square = squares_;
    for (uint64_t i = 0; i < count; ++i, square += cellsPerSquare_)
        WriteCostField(square, maxCost);
}
