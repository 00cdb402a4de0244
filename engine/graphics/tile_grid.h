#pragma once
// The squares of a tile map: width × height squares of cellsPerSquare 32-bit cells, row-major,
// with the eight-neighbour path search that keeps its costs (and reads heights) in cells the
// owner chooses. The tile map adds drawing, brushes and saving on top; the search needs only
// the squares, so it lives here.
//
// A search writes each reached square's cost from the start into its cost field; the caller
// traces a path back from the goal along falling costs and then clears the search. The cost
// field's largest value means unreached and the one below it blocked.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/core/list_node.h"
#include "engine/graphics/a_star_node_pool.h"

class MemManager;
class TileGrid;

// The cost of one step of a search into `toSquare` at (toX, toY), coming from `fromSquare` in
// `direction` (45 × the neighbour index); kStepImpossible refuses the step.
using AStarStepCost = uint32_t (*)(void* context, TileGrid* map, uint32_t* fromSquare, uint32_t* toSquare, int32_t toX,
                                   int32_t toY, int32_t direction, uint32_t flags);

class TileGrid : public ListNode {
public:
    static constexpr uint32_t kStepImpossible = 31;

    // Search flags.
    static constexpr uint32_t kStopBesideGoal = 0x02;
    static constexpr uint32_t kStepFlag = 0x08;       // always added for the callback
    static constexpr uint32_t kExpandingStart = 0x10; // added while the start is expanded
    static constexpr uint32_t kExpandingGoal = 0x20;  // added while the goal is expanded
    static constexpr uint32_t kNoEstimate = 0x40;
    static constexpr uint32_t kQuietNoPath = 0x80;
    static constexpr uint32_t kStopAboveCostLimit = 0x400;

    // What a search ORs into the goal's square code, found or not.
    static constexpr uint32_t kGoalMark = 0x03000000;

    // Neighbour i of a square, clockwise from the north-west; 8 is the square itself.
    static constexpr int32_t kNeighbourDx[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0};
    static constexpr int32_t kNeighbourDy[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};

    TileGrid();
    ~TileGrid() override;

    int IsInside(int32_t x, int32_t y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    uint32_t* QuerySquare(int32_t x, int32_t y) const {
        return IsInside(x, y) && squares_ ? squares_ + uint32_t(y) * rowStride_ + uint32_t(x) * cellsPerSquare_
                                          : nullptr;
    }
    int32_t QueryWidth() const { return width_; }
    int32_t QueryHeight() const { return height_; }
    uint32_t QueryCellsPerSquare() const { return cellsPerSquare_; }
    uint32_t QueryRowStride() const { return rowStride_; }

    // Search set-up. A cell of −1 means none: no heights, or (for the cost) no search.
    void SetAStarFields(int32_t heightCell, uint32_t heightMask, uint32_t heightShift, int32_t costCell,
                        uint32_t costMask, uint32_t costShift);
    void SetAStarWeights(int32_t descent, int32_t climb, int32_t vertical, int32_t horizontal, int32_t diagonal);
    AStarNodePool& QueryAStarPool() { return aStarPool_; }

    // 0 when the goal was reached (or the search stopped by its flags), 1 when not. `result` gets
    // the node from which the best-estimated square was reached.
    ERRORSTATUS CalcAStarPath(void* context, int32_t startX, int32_t startY, AStarStepCost stepCost, int32_t goalX,
                              int32_t goalY, uint32_t flags, AStarNode* result, uint32_t costLimit,
                              int32_t iterationLimit);
    int32_t AStarEstimate(int32_t dx, int32_t dy, int32_t dHeight, uint32_t flags) const;
    // Resets every square the last search touched, flooding out from (x, y).
    void ClearAStarSearch(int32_t x, int32_t y);
    void ResetCostField();
    // The same flood as ClearAStarSearch.
    void ResetCostFieldFrom(int32_t x, int32_t y) { ClearAStarSearch(x, y); }

    uint32_t QueryHeightField(const uint32_t* square) const;
    uint32_t QueryCostField(const uint32_t* square) const;
    uint32_t QueryCostFieldMax() const { return costShift_ < 32 ? costMask_ >> costShift_ : 0; }
    int32_t QueryNeighbourOffset(int i) const { return i >= 0 && i < 9 ? neighbourOffsets_[i] : 0; }
    // Squares expanded by the last search.
    uint32_t QueryNodesExpanded() const { return nodesExpanded_; }

    // The memory system of maps: squares, brush tables, search nodes and blocks ("TileMap").
    static MemManager& Pool();

protected:
    // New squares (uninitialised) for a w × h grid; the old ones are not freed. 1 when there is
    // no memory or the size is out of range; the grid is then empty.
    ERRORSTATUS AllocateSquares(int32_t w, int32_t h);
    void FreeSquares();
    void SetNeighbourOffsets();
    void WriteCostField(uint32_t* square, uint32_t value) const;
    bool SearchConfigured() const;

    uint32_t* squares_ = nullptr;
    uint32_t cellsPerSquare_ = 1;
    uint32_t rowStride_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    AStarNodePool aStarPool_;
    int32_t neighbourOffsets_[9] = {};
    int32_t heightCell_ = -1;
    uint32_t heightMask_ = 0;
    uint32_t heightShift_ = 0;
    int32_t costCell_ = -1;
    uint32_t costMask_ = 0;
    uint32_t costShift_ = 0;
    uint32_t nodesExpanded_ = 0;
};
