#pragma once
// What the layers of a map list paint over each other: per layer, the squares in view whose tile
// pass writes every pixel of them (colour fills and tiles at least a square in size). A lower
// layer skips a square whose drawing lies wholly under one upper layer's covering squares; the
// upper layer paints those pixels afterwards anyway, so the picture is the same.
#include <cstdint>
#include <vector>

class TileMap;

class TileCover {
public:
    // The layers from `first` on, in draw order, as their views and squares stand now, on a
    // canvas of width x height.
    void Build(TileMap* first, int32_t width, int32_t height);
    // 1 when the canvas rectangle [x0, x1) x [y0, y1), cut to the canvas, lies under the covering
    // squares of one layer drawn after `below`.
    bool Covers(const TileMap* below, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

private:
    struct Layer {
        const TileMap* map = nullptr;
        int32_t left = 0, top = 0, squareWidth = 0, squareHeight = 0;
        int32_t firstColumn = 0, firstRow = 0, columns = 0, rows = 0;
        std::vector<uint8_t> covering; // row by row over the squares in view
        bool any = false;

        bool Covers(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    };

    std::vector<Layer> layers_;
    int32_t count_ = 0;
    int32_t width_ = 0, height_ = 0;
};
