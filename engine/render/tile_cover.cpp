/*
 * Works out which map squares in view are painted whole, so that drawing hidden under them can be
 * skipped. Build walks the map list once and stores a grid of flags per layer; Covers then reads
 * only those grids. Build therefore has to run again after a view, a square or the canvas size
 * changes.
 */
#include "engine/render/tile_cover.h"

#include <algorithm>

#include "engine/render/tile_map.h"

namespace {

// Rounds down for negative a, where plain division rounds towards zero: -5 over 32 gives -(36 /
// 32) = -1, not 0. b must be positive.
int32_t FloorDiv(int32_t a, int32_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

void TileCover::Build(TileMap* first, int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    count_ = 0;
    for (TileMap* map = first; map; map = map->QueryNext()) {
        // Entries outlive a build so their vectors can be reused; count_ tells which are current.
        if (count_ == int32_t(layers_.size()))
            layers_.emplace_back();
        Layer& layer = layers_[size_t(count_++)];
        layer.map = map;
        layer.any = false;
        layer.squareWidth = map->QuerySquarePixelWidth();
        layer.squareHeight = map->QuerySquarePixelHeight();
        if (layer.squareWidth <= 0 || layer.squareHeight <= 0 || width <= 0 || height <= 0) {
            // With any still false, Layer::Covers returns before it divides by these sizes.
            layer.columns = layer.rows = 0;
            continue;
        }
        layer.left = map->QueryViewLeft();
        layer.top = map->QueryViewTop();
        layer.firstColumn = FloorDiv(layer.left, layer.squareWidth);
        layer.firstRow = FloorDiv(layer.top, layer.squareHeight);
        // For left -5, width 80 and squares of 32, columns -1 to 2 are in view, so 4.
        layer.columns = FloorDiv(layer.left + width - 1, layer.squareWidth) - layer.firstColumn + 1;
        layer.rows = FloorDiv(layer.top + height - 1, layer.squareHeight) - layer.firstRow + 1;
        layer.covering.assign(size_t(layer.columns) * size_t(layer.rows), 0);
        for (int32_t r = 0; r < layer.rows; ++r)
            for (int32_t c = 0; c < layer.columns; ++c) {
                const uint32_t* square = map->QuerySquare(layer.firstColumn + c, layer.firstRow + r);
                const bool covering = square && map->PaintsWholeSquare(square);
                layer.covering[size_t(r) * size_t(layer.columns) + size_t(c)] = covering ? 1 : 0;
                layer.any = layer.any || covering;
            }
    }
}

bool TileCover::Layer::Covers(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    if (!any)
        return false;
    const int32_t c0 = FloorDiv(x0 + left, squareWidth) - firstColumn;
    const int32_t c1 = FloorDiv(x1 - 1 + left, squareWidth) - firstColumn;
    const int32_t r0 = FloorDiv(y0 + top, squareHeight) - firstRow;
    const int32_t r1 = FloorDiv(y1 - 1 + top, squareHeight) - firstRow;
    if (c0 < 0 || r0 < 0 || c1 >= columns || r1 >= rows)
        return false;
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            if (!covering[size_t(r) * size_t(columns) + size_t(c)])
                return false;
    return true;
}

bool TileCover::Covers(const TileMap* below, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1)
        return false; // off the canvas: drawing it clips to nothing anyway
    int32_t i = 0;
    while (i < count_ && layers_[size_t(i)].map != below)
        ++i;
    // A map that is not in the list leaves i at count_, so the answer is false.
    for (++i; i < count_; ++i)
        if (layers_[size_t(i)].Covers(x0, y0, x1, y1))
            return true;
    return false;
}
