#pragma once
// One sensor circle of the fog of war: for each row from -r to r, the column offset of its first
// square and how many squares it has. A square (j, i) is in the circle when r*r >= i*i + j*j,
// unless both its vertical or both its horizontal neighbours lie outside: radius 1 is the centre
// alone, 2 a 3 x 3 block, 3 a 5 x 5 block, 4 a 7 x 7 block without its corners.
#include <cstdint>
#include <vector>

class TileMap;

class FogShape {
public:
    struct Row {
        int32_t first; // column offset of the first square
        int32_t count; // 0 for an empty row
    };

    explicit FogShape(int32_t radius);

    int32_t QueryRadius() const { return radius_; }
    const std::vector<Row>& QueryRows() const { return rows_; }
    // 1 when the square (dx, dy) from the centre belongs to the circle.
    int Covers(int32_t dx, int32_t dy) const;

    // The circle at square (x, y) of the fog map for one player; nothing when x or y is -1.
    // Add counts a circle in (unexplored becomes 1, a count stops at 254); Remove counts it out
    // (a count stops at 0, unexplored squares stay unexplored). Squares whose state changes between
    // seen and not seen mark their 3 x 3 neighbourhood for redrawing in the game map when `mark`.
    void Add(TileMap* fogMap, TileMap* gameMap, int32_t player, int32_t x, int32_t y, int mark) const;
    void Remove(TileMap* fogMap, TileMap* gameMap, int32_t player, int32_t x, int32_t y, int mark) const;
    // Add at the new square, then Remove at the old one.
    void Move(TileMap* fogMap, TileMap* gameMap, int32_t player, int32_t x, int32_t y, int32_t oldX, int32_t oldY,
              int mark) const;
    static void MarkRedraw(TileMap* gameMap, int32_t x, int32_t y);

private:
    int32_t radius_;
    std::vector<Row> rows_;
};
