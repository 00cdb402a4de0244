/*
 * Works out which squares a sensor circle covers and counts such circles in and out of each
 * player's fog bytes. The constructor reduces the circle to one run of columns for each row, and
 * Add and Remove walk these runs over the fog map. The game map is touched only to mark squares
 * for redrawing. For the counts to stay right, a Remove has to match an earlier Add of the same
 * radius, player and square.
 */
#include "game/map/fog_shape.h"

#include <cstddef>

#include "engine/render/tile_map.h"
#include "game/map/fog_bytes.h"

namespace {

constexpr uint32_t kRedrawMark = 0x01000000;

bool InDisc(int64_t r, int64_t i, int64_t j) {
    return r * r >= i * i + j * j;
}

// visit(square, column, row) for every square of the circle at (x, y) that lies on the fog map;
// nothing when x or y is -1.
template <class Visit> void ForEachSquare(const FogShape& shape, TileMap* fogMap, int32_t x, int32_t y, Visit visit) {
    if (x == -1 || y == -1 || !fogMap)
        return;
    const std::vector<FogShape::Row>& rows = shape.QueryRows();
    for (int32_t i = 0; i < int32_t(rows.size()); ++i) {
        // Row 0 of the list is the top of the circle: with radius 3 and y = 10 it lies on map row
        // 7.
        const int32_t row = y - shape.QueryRadius() + i;
        for (int32_t j = 0; j < rows[size_t(i)].count; ++j) {
            const int32_t column = x + rows[size_t(i)].first + j;
            if (uint32_t* square = fogMap->QuerySquare(column, row))
                visit(square, column, row);
        }
    }
}

} // namespace

FogShape::FogShape(int32_t radius) : radius_(radius < 0 ? 0 : radius) {
    const int32_t r = radius_;
    for (int32_t i = -r; i <= r; ++i) {
        Row row{0, 0};
        int32_t last = 0;
        for (int32_t j = -r; j <= r; ++j) {
            if (!InDisc(r, i, j))
                continue;
            // Drops the single squares that stick out at the tips. With radius 2, square (2, 0) is
            // in the disc but (2, -1) and (2, 1) are not, as 5 > 4, so it goes and a 3 x 3 block
            // remains. With radius 0 even the centre goes, which leaves one empty row.
            const bool verticalOut = !InDisc(r, i - 1, j) && !InDisc(r, i + 1, j);
            const bool horizontalOut = !InDisc(r, i, j - 1) && !InDisc(r, i, j + 1);
            if (verticalOut || horizontalOut)
                continue;
            if (!row.count)
                row.first = j;
            last = j;
            row.count = last - row.first + 1;
        }
        // Empty rows are stored too, because Covers finds row dy at index dy + radius.
        rows_.push_back(row);
    }
}

void FogShape::MarkRedraw(TileMap* gameMap, int32_t x, int32_t y) {
    if (!gameMap)
        return;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (uint32_t* square = gameMap->QuerySquare(x + dx, y + dy))
                square[0] |= kRedrawMark;
}

int FogShape::Covers(int32_t dx, int32_t dy) const {
    if (dy < -radius_ || dy > radius_)
        return 0;
    const Row& row = rows_[size_t(dy + radius_)];
    return row.count > 0 && dx >= row.first && dx < row.first + row.count ? 1 : 0;
}

void FogShape::Add(TileMap* fogMap, TileMap* gameMap, int32_t player, int32_t x, int32_t y, int mark) const {
    ForEachSquare(*this, fogMap, x, y, [&](uint32_t* square, int32_t column, int32_t row) {
        const uint8_t f = fog::FogByteGet(square, player);
        if (f == fog::kUnexplored || f == fog::kUnseen) {
            // An unexplored square is set to 1 rather than counted up, since 255 + 1 would wrap to
            // 0.
            fog::FogByteSet(square, player, 1);
            if (mark)
                MarkRedraw(gameMap, column, row);
        } else if (f < fog::kMaxCount) {
            fog::FogByteSet(square, player, uint8_t(f + 1));
        }
    });
}

void FogShape::Remove(TileMap* fogMap, TileMap* gameMap, int32_t player, int32_t x, int32_t y, int mark) const {
    ForEachSquare(*this, fogMap, x, y, [&](uint32_t* square, int32_t column, int32_t row) {
        const uint8_t f = fog::FogByteGet(square, player);
        // A square never explored was not counted in, so it has nothing to count out.
        if (f == fog::kUnseen || f == fog::kUnexplored)
            return;
        fog::FogByteSet(square, player, uint8_t(f - 1));
        // f is the count before the removal, so 1 means that the last circle has just left the
        // square.
        if (f == 1 && mark)
            MarkRedraw(gameMap, column, row);
    });
}

void FogShape::Move(TileMap* fogMap, TileMap* gameMap, int32_t player, int32_t x, int32_t y, int32_t oldX, int32_t oldY,
                    int mark) const {
    // Adding first takes a square under both circles from 1 to 2 and back to 1. In the other order
    // it would pass through 0 and be marked for redrawing twice for nothing.
    Add(fogMap, gameMap, player, x, y, mark);
    Remove(fogMap, gameMap, player, oldX, oldY, mark);
}
