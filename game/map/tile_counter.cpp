/*
 * Builds a function that measures how much of a square one tile of a brush's pattern covers. Each
 * call makes its own scratch canvas, points the brush's manager at it, renders the tile twice
 * through DrawOver, gives the manager its former canvas back and compares the two pixel lists. The
 * function keeps plain pointers to the brush and the managers, so they must outlive it. When it
 * returns false, the three counts are left unwritten.
 */
#include "game/map/tile_counter.h"

#include <cstring>
#include <vector>

#include "engine/graphics/canvas.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_manager.h"
#include "engine/sprites/sprite_manager.h"

namespace {

constexpr uint16_t kBlack = 0, kWhite = 0xFFFF;

// The canvas filled with the background, the tile drawn over it, and its pixels.
template <class Draw> std::vector<uint16_t> DrawOver(Canvas* canvas, uint16_t background, Draw draw) {
    canvas->FillValue(background);
    draw();
    std::vector<uint16_t> pixels;
    // Copying line by line packs the pixels without gaps, so the same index in both lists means
    // the same pixel.
    for (int y = 0; y < canvas->QueryHeight(); ++y) {
        const uint16_t* row = reinterpret_cast<const uint16_t*>(canvas->QueryLinePtr(y));
        pixels.insert(pixels.end(), row, row + canvas->QueryWidth());
    }
    return pixels;
}

} // namespace

TileCounter BrushTileCounter(TileManager* tiles, SpriteManager* sprites, const TileBrush* brush, int32_t squareWidth,
                             int32_t squareHeight) {
    return [=](int32_t x, int32_t y, uint32_t* other, uint32_t* white, uint32_t* black) {
        const bool sprite = brush && brush->IsSpriteBrush();
        if (!brush || (sprite ? !sprites : !tiles) || brush->book < 0 || squareWidth <= 0 || squareHeight <= 0)
            return false;
        Canvas canvas(squareWidth, squareHeight, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
        if (!canvas.QueryLinePtr(0))
            return false;
        const uint16_t book = uint16_t(brush->book);
        // Slots run row by row through the pattern: with a width of 2, tile (1, 2) is firstSlot +
        // 5.
        const uint16_t tile = uint16_t(brush->firstSlot + x + brush->QueryPatternWidth() * y);
        std::vector<uint16_t> overBlack, overWhite;
        if (sprite) {
            Canvas* previous = sprites->QueryCanvas();
            sprites->AssociateCanvas(&canvas);
            const auto draw = [&] { sprites->DrawSprite(0, 0, book, tile, 1); };
            overBlack = DrawOver(&canvas, kBlack, draw);
            overWhite = DrawOver(&canvas, kWhite, draw);
            sprites->AssociateCanvas(previous);
        } else {
            Canvas* previous = tiles->SetCanvas(&canvas);
            const auto draw = [&] { tiles->DrawTile16(0, 0, book, tile); };
            overBlack = DrawOver(&canvas, kBlack, draw);
            overWhite = DrawOver(&canvas, kWhite, draw);
            tiles->SetCanvas(previous);
        }
        *other = *white = *black = 0;
        for (size_t i = 0; i < overBlack.size(); ++i) {
            // A solid black pixel reads kBlack in both passes, so it fails this test and counts as
            // covered; the black pass alone could not tell it from an empty one.
            if (overBlack[i] == kBlack && overWhite[i] == kWhite)
                ++*black;
            else if (overBlack[i] == overWhite[i])
                ++*white;
            else
                ++*other;
        }
        return true;
    };
}
