#include "engine/graphics/tile_grid.h"

#include "engine/core/mem_manager.h"

MemManager& TileGrid::Pool() {
    static MemManager pool("TileMap");
    return pool;
}

TileGrid::TileGrid() : aStarPool_(&Pool()) {}

TileGrid::~TileGrid() {
    aStarPool_.FreePool();
}

ERRORSTATUS TileGrid::AllocateSquares(int32_t w, int32_t h) {
    squares_ = nullptr;
    width_ = 0;
    height_ = 0;
    rowStride_ = 0;
    if (w < 0 || h < 0)
        return ERRORSTATUS_FAILED;
    // A grid without columns or without rows has no squares at all: 0 × 0, so that no pass
    // walks millions of empty rows.
    if (w == 0 || h == 0)
        w = h = 0;
    const uint64_t cells = uint64_t(w) * uint64_t(h) * cellsPerSquare_;
    if (cells * sizeof(uint32_t) > 0x7FFFFFFFu)
        return ERRORSTATUS_FAILED;
    if (cells > 0 &&
        (Pool().Allocate(&squares_, uint32_t(cells * sizeof(uint32_t)), __FILE__, __LINE__) != ERRORSTATUS_OK ||
         !squares_)) {
        squares_ = nullptr;
        return ERRORSTATUS_FAILED;
    }
    width_ = w;
    height_ = h;
    rowStride_ = cellsPerSquare_ * uint32_t(w);
    SetNeighbourOffsets();
    return ERRORSTATUS_OK;
}

void TileGrid::FreeSquares() {
    if (squares_)
        Pool().Free(&squares_);
    width_ = 0;
    height_ = 0;
}

void TileGrid::SetNeighbourOffsets() {
    const int32_t row = int32_t(rowStride_);
    const int32_t cells = int32_t(cellsPerSquare_);
    for (int i = 0; i < 9; ++i)
        neighbourOffsets_[i] = kNeighbourDy[i] * row + kNeighbourDx[i] * cells;
}

void TileGrid::SetAStarFields(int32_t heightCell, uint32_t heightMask, uint32_t heightShift, int32_t costCell,
                              uint32_t costMask, uint32_t costShift) {
    heightCell_ = heightCell;
    heightMask_ = heightMask;
    heightShift_ = heightShift;
    costCell_ = costCell;
    costMask_ = costMask;
    costShift_ = costShift;
}

void TileGrid::SetAStarWeights(int32_t descent, int32_t climb, int32_t vertical, int32_t horizontal, int32_t diagonal) {
    aStarPool_.descent = descent;
    aStarPool_.climb = climb;
    aStarPool_.vertical = vertical;
    aStarPool_.horizontal = horizontal;
    aStarPool_.diagonal = diagonal;
}

uint32_t TileGrid::QueryHeightField(const uint32_t* square) const {
    if (heightCell_ < 0 || uint32_t(heightCell_) >= cellsPerSquare_ || heightShift_ >= 32 || !square)
        return 0;
    return (square[heightCell_] & heightMask_) >> heightShift_;
}

uint32_t TileGrid::QueryCostField(const uint32_t* square) const {
    if (!SearchConfigured() || !square)
        return 0;
    return (square[costCell_] & costMask_) >> costShift_;
}

void TileGrid::WriteCostField(uint32_t* square, uint32_t value) const {
    square[costCell_] = (square[costCell_] & ~costMask_) | ((value << costShift_) & costMask_);
}

bool TileGrid::SearchConfigured() const {
    return costCell_ >= 0 && uint32_t(costCell_) < cellsPerSquare_ && costShift_ < 32 && QueryCostFieldMax() >= 2;
}
