// Drawing a map layer: the tile pass over the squares wholly in view, the clipped edge squares,
// the sprite pass with outlines, and the display list of the map's objects. Squares under the
// covering squares of the layers drawn later are skipped.
#include <algorithm>

#include "engine/graphics/canvas.h"
#include "engine/graphics/palette_manager.h"
#include "engine/render/gfx_manager.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_cover.h"
#include "engine/render/tile_manager.h"
#include "engine/render/tile_map.h"
#include "engine/render/tm_outline_list.h"
#include "engine/sprites/sprite_manager.h"

namespace {

// Rounds towards minus infinity, where C++ division rounds towards zero, so a view that starts
// left of or above the map still gets its true first square: with b = 32, -1 gives -(32 / 32) = -1
// and -32 gives -(63 / 32) = -1. It needs b > 0, which the drawing methods check before they get
// here.
int32_t FloorDiv(int32_t a, int32_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The kinds drawn here are 1 (a fill of colour 0), 2 (a tile), 5 (a stipple) and 6 (a solid fill)
// in the tile pass, and 3 and 7 (sprite tiles) in the sprite pass.
uint32_t Kind(uint32_t code) {
    return (code & TileMap::kKindMask) >> TileMap::kKindShift;
}

// Locks the canvas for the draw when it is not locked already, and unlocks what it locked.
class DrawLock {
public:
    // With no canvas, a canvas locked by the caller or a failed Lock, locked_ stays false and the
    // destructor leaves the canvas alone, so a draw nested in a locked one cannot end the outer
    // lock early.
    explicit DrawLock(Canvas* canvas) : canvas_(canvas) {
        if (canvas_ && !canvas_->QueryLocked())
            locked_ = canvas_->Lock(nullptr) == ERRORSTATUS_OK;
    }
    ~DrawLock() {
        if (locked_)
            canvas_->Unlock();
    }

private:
    Canvas* canvas_;
    bool locked_ = false;
};

} // namespace

// The four clip values are pixel counts cut from each side of the square, and (x, y) is where the
// first pixel left after the cuts lands, not the square's own corner. A square with 10 pixels left
// of the view is drawn at x 0 with clipLeft 10.
void TileMap::DrawSquareClipped(const uint32_t* square, int32_t x, int32_t y, int32_t clipTop, int32_t clipBottom,
                                int32_t clipLeft, int32_t clipRight) {
    const uint32_t code = *square;
    if (code & kHidden)
        return;
    TileManager* tiles = TileMapShared().tileManager;
    const uint32_t kind = Kind(code);
    // Sprite kinds leave here before the counter, since the sprite pass draws and counts them.
    if (kind != 1 && kind != 2 && kind != 5 && kind != 6)
        return;
    // Counted ahead of the brush lookup, so a square whose code names no usable tile still adds
    // one although nothing is drawn.
    ++tilesDrawn_;
    if (!tiles)
        return;
    // A fill covers the top-left fillWidth x fillHeight pixels of its square, so of the cuts at
    // the far sides (counted from the square's edges) only what reaches into the fill cuts it.
    const int32_t fillBottom = std::max(0, clipBottom - (squarePixelHeight_ - int32_t(tiles->QueryFillHeight())));
    // With 32-pixel squares and a fill 16 rows high, a bottom cut of 30 becomes 30 - (32 - 16) =
    // 14 and leaves 2 rows, while a cut of 10 only removes empty rows and becomes 0. The top and
    // left cuts need no such change because the fill starts at the square's top-left corner.
    const int32_t fillRight = std::max(0, clipRight - (squarePixelWidth_ - int32_t(tiles->QueryFillWidth())));
    switch (kind) {
    case 1:
        tiles->FillSquare(x, y, 0, clipTop, fillBottom, clipLeft, fillRight);
        break;
    case 5:
        tiles->FillStipple(x, y, uint16_t(code), clipTop, fillBottom, clipLeft, fillRight);
        break;
    case 6:
        tiles->FillSquare(x, y, uint16_t(code), clipTop, fillBottom, clipLeft, fillRight);
        break;
    case 2: {
        uint16_t book, slot;
        if (!TileOf(code, &book, &slot))
            break;
        // The light canvas is asked first, so the depth picks the routine for unlit tiles only; at
        // a depth other than 16 or 32 an unlit tile is not drawn.
        if (lightCanvas_)
            tiles->DrawTileLit(x, y, book, slot, lightCanvas_, clipTop, clipBottom, clipLeft, clipRight);
        else if (canvas_->QueryDepth() == 16)
            tiles->DrawTile16(x, y, book, slot, clipTop, clipBottom, clipLeft, clipRight);
        else if (canvas_->QueryDepth() == 32)
            tiles->DrawTile32(x, y, book, slot, clipTop, clipBottom, clipLeft, clipRight);
        break;
    }
    default:
        break;
    }
}

// Turns a kind 2 code into a book and slot. The outputs are written only on success, so callers
// must not read them after false.
bool TileMap::TileOf(uint32_t code, uint16_t* book, uint16_t* slot) const {
    // kNoBrush is both the mask of the index bits and the value that means no brush: an index with
    // all its bits set is refused below.
    const uint32_t index = code & kNoBrush;
    const uint32_t variant = QueryVariant(code);
    // The index must name a brush of the table and the slot must stay a tile number.
    const TileBrush* brush = index != kNoBrush && variant != 0xFFFF ? QueryBrush(index) : nullptr;
    // The sum is compared in 32 bits before it is narrowed to 16; otherwise 10 + 65530 = 65540
    // would pass for slot 4.
    if (!brush || brush->book < 0 || uint32_t(brush->firstSlot) + variant >= TileManager::kNoTile)
        return false;
    *slot = uint16_t(brush->firstSlot + variant);
    *book = uint16_t(brush->book);
    return true;
}

// True is a promise that drawing this square replaces each of its pixels, so whatever is in doubt
// answers false. A wrong false costs only some extra drawing, a wrong true would leave a hole.
bool TileMap::PaintsWholeSquare(const uint32_t* square) const {
    const TileManager* tiles = TileMapShared().tileManager;
    const uint32_t code = *square;
    if (!tiles || !canvas_ || !(flags_ & kTileLayerOn) || (code & kHidden))
        return false;
    const int32_t depth = canvas_->QueryDepth();
    if (depth != 16 && depth != 32)
        return false;
    switch (Kind(code)) {
    case 1:
    case 6:
        // Both sides must reach: a fill of 32 x 16 on a 32 x 32 square leaves its lower half as it
        // was.
        return tiles->QueryFillWidth() >= squarePixelWidth_ && tiles->QueryFillHeight() >= squarePixelHeight_;
    case 2: {
        uint16_t book, slot;
        // Lit tiles draw on 16-bit canvases only.
        if (!TileOf(code, &book, &slot) || (lightCanvas_ && depth != 16))
            return false;
        return tiles->PaintsWhole(book, slot, squarePixelWidth_, squarePixelHeight_, depth);
    }
    // Stipples end here because their checkerboard lets the pixels between show through.
    default:
        return false;
    }
}

// Here (x, y) is the square's uncut corner in canvas pixels, which may be negative at the left and
// top edges. False means "draw it", the answer whenever the extent of the drawing is unknown.
bool TileMap::SquareCovered(const TileCover* cover, const uint32_t* square, int32_t x, int32_t y) const {
    const TileManager* tiles = TileMapShared().tileManager;
    if (!cover || !tiles)
        return false;
    // What the square draws may reach past it (a fill or tile larger than a square).
    int32_t w = 0, h = 0;
    uint16_t book, slot;
    switch (Kind(*square)) {
    case 1:
    case 5:
    case 6:
        w = tiles->QueryFillWidth();
        h = tiles->QueryFillHeight();
        break;
    case 2:
        if (!TileOf(*square, &book, &slot))
            return false;
        w = tiles->QueryTileWidth(book);
        h = tiles->QueryTileHeight(book);
        break;
    default:
        return false;
    }
    // The larger of square and drawing is tested: a 32 x 16 fill in a 32 x 32 square still asks
    // for the full 32 x 32.
    w = std::max(w, squarePixelWidth_);
    h = std::max(h, squarePixelHeight_);
    return cover->Covers(this, x, y, x + w, y + h);
}

void TileMap::DrawSquare(const uint32_t* square, int32_t x, int32_t y) {
    DrawSquareClipped(square, x, y, 0, 0, 0, 0);
}

// Finds the squares whose sprites or objects may reach the view: those in it plus a margin on both
// sides, cut to the map.
void TileMap::SpriteRange(int32_t* firstColumn, int32_t* firstRow, int32_t* columns, int32_t* rows) const {
    const int32_t left = QueryViewLeft(), top = QueryViewTop();
    const int32_t w = canvas_->QueryWidth(), h = canvas_->QueryHeight();
    auto range = [](int32_t origin, int32_t size, int32_t view, int32_t margin, int32_t limit, int32_t* first,
                    int32_t* count) {
        int32_t start = FloorDiv(origin, size) - margin;
        // The division rounds down, so the margin also has to take in the square cut by the far
        // edge. With a view 80 wide from pixel 10, 32-pixel squares, margin 2 and a map of 4
        // columns, start is -2 and n is 2 + 4 = 6; the cut at 0 makes them 0 and 4.
        int32_t n = view / size + 2 * margin;
        if (start < 0) {
            n += start;
            start = 0;
        }
        // A start past the map's end makes limit - start negative, and the outer max turns that
        // into an empty range.
        n = std::max(0, std::min(n, limit - start));
        *first = start;
        *count = n;
    };
    range(left, squarePixelWidth_, w, marginColumns_, width_, firstColumn, columns);
    range(top, squarePixelHeight_, h, marginRows_, height_, firstRow, rows);
}

// Walks the range row by row, so sprites of lower rows draw over those above them. The range is
// handed back for the caller's object pass; with sprites false only the rule outlines are drawn,
// though hidden squares are still counted.
void TileMap::SpritePass(TMOutlineList* outlines, bool sprites, int32_t* firstColumn, int32_t* firstRow,
                         int32_t* columns, int32_t* rows, const TileCover* cover) {
    SpriteRange(firstColumn, firstRow, columns, rows);
    const int32_t left = QueryViewLeft(), top = QueryViewTop();
    SpriteManager* spriteManager = TileMapShared().spriteManager;
    // A sprite tile wholly under an upper layer's covering squares is not drawn.
    auto drawSprite = [&](int32_t x, int32_t y, uint16_t book, uint16_t frame) {
        int32_t sx = x, sy = y, sw = 0, sh = 0;
        // The rectangle call gets the square's position and returns the sprite's own through the
        // same variables. If it fails the sprite is drawn, as its extent cannot be tested.
        if (cover && spriteManager->QuerySpriteRect(&sx, &sy, &sw, &sh, book, frame, 1) &&
            cover->Covers(this, sx, sy, sx + sw, sy + sh))
            return;
        spriteManager->DrawSprite(x, y, book, frame, 1);
    };
    for (int32_t row = *firstRow; row < *firstRow + *rows; ++row) {
        for (int32_t column = *firstColumn; column < *firstColumn + *columns; ++column) {
            // No null check is needed: SpriteRange has already cut the range to the map.
            const uint32_t* square = QuerySquare(column, row);
            const uint32_t code = *square;
            const int32_t x = column * squarePixelWidth_ - left;
            const int32_t y = row * squarePixelHeight_ - top;
            uint32_t kind = Kind(code);
            // A hidden square keeps its sprite unless the flag is set. Only the local kind is
            // cleared, so outline rules still see the square's unchanged code.
            if (code & kHidden) {
                ++maskedSquares_;
                if (flags_ & kHideSpritesOnHidden)
                    kind = 0;
            }
            if (sprites && (kind == 3 || kind == 7) && spriteManager) {
                const uint32_t index = code & kNoBrush;
                const uint32_t variant = QueryVariant(code);
                const TileBrush* brush = index != kNoBrush ? QueryBrush(index) : nullptr;
                if (brush && brush->book >= 0) {
                    // Lit sprite tiles without a light canvas draw as plain ones.
                    const uint16_t book = uint16_t(brush->book);
                    if (kind == 3) {
                        if (uint32_t(brush->firstSlot) + variant < 0xFFFF)
                            drawSprite(x, y, book, uint16_t(brush->firstSlot + variant));
                    } else {
                        // Kind 7 packs two frame offsets into the variant: 0x0305 draws firstSlot
                        // + 5 first and firstSlot + 3 on top of it.
                        drawSprite(x, y, book, uint16_t(brush->firstSlot + (variant & 0xFF)));
                        drawSprite(x, y, book, uint16_t(brush->firstSlot + ((variant >> 8) & 0xFF)));
                    }
                }
                ++spriteTilesDrawn_;
            }
            if (outlines) {
                const int64_t colour = TMOutlineList::Match(outlines, square, cellsPerSquare_);
                // Match gives -1 when no rule fits; the 64-bit result keeps that apart from every
                // 32-bit colour.
                if (colour >= 0) {
                    canvas_->SetRGBColor(uint32_t(colour));
                    // The far corner is the last pixel inside, hence the -1: a 32-pixel square at
                    // x 22 is outlined from 22 to 53.
                    canvas_->DrawRect(x, y, x + squarePixelWidth_ - 1, y + squarePixelHeight_ - 1);
                }
            }
            // The opaque outline belongs to the full draw; outlines alone are the rules' only.
            if (sprites && (code & kOpaque) && (flags_ & kOutlineOpaque)) {
                canvas_->SetRGBColor(kOpaqueOutlineColour);
                canvas_->DrawRect(x, y, x + squarePixelWidth_ - 1, y + squarePixelHeight_ - 1);
            }
        }
    }
}

void TileMap::DrawOutlines(TMOutlineList* outlines) {
    if (!canvas_ || !squares_ || squarePixelWidth_ <= 0 || squarePixelHeight_ <= 0)
        return;
    DrawLock lock(canvas_);
    TileMapModule& m = TileMapShared();
    if (m.spriteManager)
        m.spriteManager->AssociateCanvas(canvas_);
    if (m.tileManager)
        m.tileManager->SetCanvas(canvas_);
    int32_t c, r, nc, nr;
    SpritePass(outlines, false, &c, &r, &nc, &nr);
}

void TileMap::Draw(TMOutlineList* outlines, const TileCover* cover) {
    if (!(flags_ & kTileLayerOn)) {
        DrawOutlines(outlines);
        return;
    }
    if (!canvas_ || !squares_ || squarePixelWidth_ <= 0 || squarePixelHeight_ <= 0)
        return;
    // Held until the method returns, so the tiles, sprites, objects and AfterDraw all run under
    // one lock.
    DrawLock lock(canvas_);
    const int32_t W = canvas_->QueryWidth(), H = canvas_->QueryHeight();
    const int32_t sw = squarePixelWidth_, sh = squarePixelHeight_;
    const int32_t left = QueryViewLeft(), top = QueryViewTop();
    const int32_t firstColumn = FloorDiv(left, sw), firstRow = FloorDiv(top, sh);
    // FloorDiv keeps both offsets between 0 and the square size less one, even off the map: left
    // -10 with 32-pixel squares gives column -1 and offset 22.
    const int32_t offsetX = left - firstColumn * sw, offsetY = top - firstRow * sh;

    TileMapModule& m = TileMapShared();
    // The managers are shared by the maps, so each draw has to point them at its own canvas first.
    if (m.spriteManager)
        m.spriteManager->AssociateCanvas(canvas_);
    if (m.tileManager)
        m.tileManager->SetCanvas(canvas_);

    // Whole squares.
    const int32_t c0 = firstColumn + (offsetX ? 1 : 0), c1 = firstColumn + (offsetX + W) / sw;
    // The end is exclusive. For a view 80 x 60 from pixel (10, 6) and 32-pixel squares, columns
    // run from 1 to (10 + 80) / 32 = 2 and rows from 1 to (6 + 60) / 32 = 2, which leaves (1, 1)
    // as the one whole square, at x0 = 22 and y0 = 26.
    const int32_t r0 = firstRow + (offsetY ? 1 : 0), r1 = firstRow + (offsetY + H) / sh;
    const int32_t x0 = offsetX ? sw - offsetX : 0, y0 = offsetY ? sh - offsetY : 0;
    // Rows and columns are not cut to the map here; QuerySquare gives null outside it and the
    // square is passed over.
    for (int32_t row = r0, y = y0; row < r1; ++row, y += sh)
        for (int32_t column = c0, x = x0; column < c1; ++column, x += sw)
            if (const uint32_t* square = QuerySquare(column, row); square && !SquareCovered(cover, square, x, y))
                DrawSquare(square, x, y);

    // The partial squares at the edges, each cut where it leaves the canvas.
    const int32_t wholeColumns = std::max(0, c1 - c0), wholeRows = std::max(0, r1 - r0);
    // In the same view rightX is 2 * 32 - 10 = 54 and cutRight 54 + 32 - 80 = 6; bottomY is 58 and
    // cutBottom 30.
    const int32_t rightX = (wholeColumns + (offsetX ? 1 : 0)) * sw - offsetX;
    const int32_t bottomY = (wholeRows + (offsetY ? 1 : 0)) * sh - offsetY;
    const bool hasLeft = offsetX != 0, hasTop = offsetY != 0;
    const bool hasRight = rightX < W, hasBottom = bottomY < H;
    const int32_t cutRight = rightX + sw - W, cutBottom = bottomY + sh - H;
    auto clipped = [&](int32_t column, int32_t row, int32_t x, int32_t y, int32_t ct, int32_t cb, int32_t cl,
                       int32_t cr) {
        const uint32_t* square = QuerySquare(column, row);
        // The cover test needs the square's uncut corner, worked out again from the map position,
        // since x and y have been moved to the canvas edge for the cut sides.
        if (square && !SquareCovered(cover, square, column * sw - left, row * sh - top))
            DrawSquareClipped(square, x, y, ct, cb, cl, cr);
    };
    for (int32_t row = r0, y = y0; row < r1; ++row, y += sh) {
        if (hasLeft)
            clipped(firstColumn, row, 0, y, 0, 0, offsetX, 0);
        if (hasRight)
            clipped(c1, row, rightX, y, 0, 0, 0, cutRight);
    }
    for (int32_t column = c0, x = x0; column < c1; ++column, x += sw) {
        if (hasTop)
            clipped(column, firstRow, x, 0, offsetY, 0, 0, 0);
        if (hasBottom)
            clipped(column, r1, x, bottomY, 0, cutBottom, 0, 0);
    }
    // The corners are cut on two sides, so the strips above leave them out and each is drawn once
    // here.
    if (hasLeft && hasTop)
        clipped(firstColumn, firstRow, 0, 0, offsetY, 0, offsetX, 0);
    if (hasRight && hasTop)
        clipped(c1, firstRow, rightX, 0, offsetY, 0, 0, cutRight);
    if (hasLeft && hasBottom)
        clipped(firstColumn, r1, 0, bottomY, 0, cutBottom, offsetX, 0);
    if (hasRight && hasBottom)
        clipped(c1, r1, rightX, bottomY, 0, cutBottom, 0, cutRight);

    int32_t spriteColumn, spriteRow, spriteColumns, spriteRows;
    // Runs after all tiles so that sprites lie over them, and leaves its range for the object pass
    // below.
    SpritePass(outlines, true, &spriteColumn, &spriteRow, &spriteColumns, &spriteRows, cover);

    // The list is built anew for each draw; without the clear, objects of the last frame would be
    // drawn again.
    displayList_->Clear();
    if (!displayList_->QuerySpriteManager())
        displayList_->SetSpriteManager(m.spriteManager); // a map made before the start-up
    AddObjectsToDisplayList(spriteColumn, spriteRow, spriteColumns, spriteRows);
    // The view's corner goes in as the origin, so objects are listed at map pixels: one at (70,
    // 40) lands at (60, 34) when the corner is (10, 6).
    displayList_->Render(canvas_, left, top, nullptr, PaletteManager::kFullLevel);
    AfterDraw(canvas_);
}
