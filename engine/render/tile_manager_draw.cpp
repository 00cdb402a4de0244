// Tile blitters and colour fills. Each draw works out once which part of the tile lands on the
// canvas and then runs one loop over it: one table lookup per pixel, no per-pixel clipping.
#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette_manager.h"
#include "engine/graphics/pixel_format.h"
#include "engine/render/tile_manager.h"

namespace {

// Colour tables hold kLevels entries in a row for each palette index; unlit drawing takes the one
// at kFullLevel.
constexpr uint32_t kLevels = PaletteManager::kLevels;
constexpr uint32_t kFullLevel = PaletteManager::kFullLevel;

// The light level of canvas position (px, py): the low four bits of the light canvas's 16-bit
// pixel at column px / 8 and row 2 × (py / 8); full light off the light canvas.
uint32_t LightLevel(const Canvas* light, int32_t px, int32_t py) {
    // Position (20, 35) reads column 2 of row 8. Division rounds towards zero, so -1 to -7 would
    // land on column 0; the test below therefore looks at px and py themselves.
    const int32_t lx = px / 8;
    const int32_t ly = 2 * (py / 8);
    if (px < 0 || py < 0 || lx >= light->QueryWidth() || ly >= light->QueryHeight() || light->QueryDepth() != 16)
        return kFullLevel;
    const uint8_t* row = light->QueryLinePtr(ly);
    if (!row)
        return kFullLevel;
    uint16_t value;
    // Copying the bytes makes no demand on the alignment of the row.
    std::memcpy(&value, row + lx * 2, 2);
    return value & 0x0F;
}

} // namespace

// The bounds tests come first because the later ones index arrays by book. The last test is done
// in 64 bits and makes the whole tile lie within the pixels: with 512-byte tiles and 1024 bytes,
// tile 1 ends exactly at 1024 and passes, while tile 2 fails.
bool TileManager::ValidTile(uint16_t book, uint16_t tile) const {
    return book < slotsInUse_ && book < arrayCount_ && (states_[book] & kStateMask) == kStateInUse &&
           tile < itemCounts_[book] && books_[book].data &&
           uint64_t(tile + 1) * books_[book].tileBytes <= books_[book].dataSize;
}

bool TileManager::ClipToCanvas(int32_t x, int32_t y, int32_t w, int32_t h, Cut* cut) const {
    if (!canvas_ || !canvas_->IsValid() || w <= 0 || h <= 0)
        return false;
    const int32_t cw = canvas_->QueryWidth();
    const int32_t ch = canvas_->QueryHeight();
    // On an 80-pixel-wide canvas, a width of 32 at x = -5 gives left 5 and right 0; at x = 70 it
    // gives left 0 and right 22.
    cut->left = x < 0 ? -x : 0;
    cut->top = y < 0 ? -y : 0;
    cut->right = x + w > cw ? x + w - cw : 0;
    cut->bottom = y + h > ch ? y + h - ch : 0;
    // Strict comparison leaves at least one row and one column. At x = 90 the right cut is 42,
    // more than the width of 32, so nothing is left.
    return cut->left + cut->right < w && cut->top + cut->bottom < h;
}

// Two cuts are combined here. The given one says which part of the tile the caller wants, and (x,
// y) is already the position of that part; the edge cut is what still leaves the canvas. Both move
// the start within the tile, but only the edge cut moves the destination. A 32-pixel-wide tile at
// x = -5 arrives from DrawTile as x = 0 with a left cut of 5, so 27 columns are drawn from tile
// column 5.
template <class Pixel, class Table>
void TileManager::Blit(int32_t x, int32_t y, uint16_t book, uint16_t tile, const Cut& given, const Table* table,
                       Canvas* lightCanvas) {
    if (!ValidTile(book, tile))
        return;
    const Book& b = books_[book];
    const int32_t w = b.width, h = b.height;
    Cut cut = given;
    // A negative cut would read outside the tile, and cuts that use up its width or height leave
    // nothing to draw.
    if (cut.top < 0 || cut.bottom < 0 || cut.left < 0 || cut.right < 0 || cut.left + cut.right >= w ||
        cut.top + cut.bottom >= h)
        return;
    // The visible part at (x, y), cut further wherever it would leave the canvas.
    Cut edge;
    if (!ClipToCanvas(x, y, w - cut.left - cut.right, h - cut.top - cut.bottom, &edge))
        return;
    const int32_t columns = w - cut.left - cut.right - edge.left - edge.right;
    const int32_t rows = h - cut.top - cut.bottom - edge.top - edge.bottom;
    const int32_t left = x + edge.left;
    const int32_t top = y + edge.top;
    // A palette set with fewer than 256 colours maps the indexes it lacks to colour 0.
    const uint32_t colours = paletteManager_ ? paletteManager_->QueryItemCount(b.palette) : 0;
    // Source pixels are bytes, so with 256 colours or more no index can be out of range and the
    // test per pixel is dropped.
    const bool checked = colours < 256;
    // Tile 2 of a book of 32x16 tiles, cut by 3 rows and 5 columns, starts at 2 * 512 + 3 * 32 + 5
    // = 1125.
    const uint8_t* source = b.data + uint32_t(tile) * b.tileBytes + uint32_t(cut.top + edge.top) * uint32_t(w) +
                            uint32_t(cut.left + edge.left);
    if (!table)
        return;
    // The source steps by the full tile width, not by the columns drawn, to reach the same column
    // of the next row.
    for (int32_t r = 0; r < rows; ++r, source += w) {
        // left is added after the cast, so it counts pixels rather than bytes.
        Pixel* out = reinterpret_cast<Pixel*>(canvas_->QueryLinePtr(top + r)) + left;
        if (!lightCanvas && !checked) {
            for (int32_t c = 0; c < columns; ++c)
                out[c] = Pixel(table[source[c] * kLevels + kFullLevel]);
            continue;
        }
        // Light is looked up by canvas position, not tile position, so neighbouring tiles share
        // one continuous light pattern. With sixteen levels, index 3 at level 5 reads entry 3 * 16
        // + 5 = 53.
        for (int32_t c = 0; c < columns; ++c) {
            const uint32_t index = checked && source[c] >= colours ? 0 : source[c];
            const uint32_t level = lightCanvas ? LightLevel(lightCanvas, left + c, top + r) : kFullLevel;
            out[c] = Pixel(table[index * kLevels + level]);
        }
    }
}

// Repeats the conditions under which DrawTile16 and DrawTile32 draw, so a change there has to be
// made here too; otherwise a tile could be reported as painting pixels it leaves alone. Blit
// writes a pixel for every index, none being transparent, so size is all that remains to compare:
// a 32x16 tile does not paint a 32x32 square whole.
bool TileManager::PaintsWhole(uint16_t book, uint16_t tile, int32_t w, int32_t h, int32_t depth) const {
    if (!paletteManager_ || !ValidTile(book, tile) || books_[book].palette == kNoPalette ||
        books_[book].width < w || books_[book].height < h)
        return false;
    if (depth == 16)
        return paletteManager_->QueryShadeTable(books_[book].palette) != nullptr;
    return depth == 32 && paletteManager_->QueryRGBTable(books_[book].palette) != nullptr;
}

void TileManager::DrawTile(int32_t x, int32_t y, uint16_t book, uint16_t tile) {
    // kNoTile is a legitimate empty entry and is skipped quietly, while other invalid tiles
    // assert.
    if (tile == kNoTile)
        return;
    if (!canvas_ || !ValidTile(book, tile)) {
        ENGINE_ASSERT();
        return;
    }
    Cut cut;
    if (!ClipToCanvas(x, y, books_[book].width, books_[book].height, &cut))
        return;
    // The position moves to the first visible pixel and the cuts go along with it, as the clipped
    // forms expect. Canvases of other depths get nothing.
    if (canvas_->QueryDepth() == 16)
        DrawTile16(x + cut.left, y + cut.top, book, tile, cut.top, cut.bottom, cut.left, cut.right);
    else if (canvas_->QueryDepth() == 32)
        DrawTile32(x + cut.left, y + cut.top, book, tile, cut.top, cut.bottom, cut.left, cut.right);
}

void TileManager::DrawTileShaded(int32_t, int32_t, uint16_t book, uint16_t tile, uint32_t) {
    // Validated like DrawTile; shaded tiles have no drawing of their own.
    if (tile != kNoTile && (!canvas_ || !ValidTile(book, tile)))
        ENGINE_ASSERT();
}

void TileManager::DrawTile16(int32_t x, int32_t y, uint16_t book, uint16_t tile) {
    // Zero cuts do not mean unclipped drawing: Blit still trims at the canvas edges.
    DrawTile16(x, y, book, tile, 0, 0, 0, 0);
}

void TileManager::DrawTile16(int32_t x, int32_t y, uint16_t book, uint16_t tile, int32_t clipTop, int32_t clipBottom,
                             int32_t clipLeft, int32_t clipRight) {
    // The depth has to match because Blit writes 16-bit pixels straight into the canvas rows.
    if (!canvas_ || canvas_->QueryDepth() != 16 || !paletteManager_ || !ValidTile(book, tile))
        return;
    // A book without a palette set draws nothing.
    if (books_[book].palette == kNoPalette)
        return;
    Blit<uint16_t>(x, y, book, tile, Cut{clipTop, clipBottom, clipLeft, clipRight},
                   paletteManager_->QueryShadeTable(books_[book].palette), nullptr);
}

void TileManager::DrawTile32(int32_t x, int32_t y, uint16_t book, uint16_t tile) {
    DrawTile32(x, y, book, tile, 0, 0, 0, 0);
}

void TileManager::DrawTile32(int32_t x, int32_t y, uint16_t book, uint16_t tile, int32_t clipTop, int32_t clipBottom,
                             int32_t clipLeft, int32_t clipRight) {
    if (!canvas_ || canvas_->QueryDepth() != 32 || !paletteManager_ || !ValidTile(book, tile))
        return;
    if (books_[book].palette == kNoPalette)
        return;
    Blit<uint32_t>(x, y, book, tile, Cut{clipTop, clipBottom, clipLeft, clipRight},
                   paletteManager_->QueryRGBTable(books_[book].palette), nullptr);
}

void TileManager::DrawTileLit(int32_t x, int32_t y, uint16_t book, uint16_t tile, Canvas* lightCanvas) {
    DrawTileLit(x, y, book, tile, lightCanvas, 0, 0, 0, 0);
}

void TileManager::DrawTileLit(int32_t x, int32_t y, uint16_t book, uint16_t tile, Canvas* lightCanvas, int32_t clipTop,
                              int32_t clipBottom, int32_t clipLeft, int32_t clipRight) {
    // Lit drawing exists for 16-bit canvases only; at another depth the call returns without
    // drawing.
    if (!canvas_ || canvas_->QueryDepth() != 16 || !paletteManager_ || !lightCanvas || !ValidTile(book, tile))
        return;
    if (books_[book].palette == kNoPalette)
        return;
    Blit<uint16_t>(x, y, book, tile, Cut{clipTop, clipBottom, clipLeft, clipRight},
                   paletteManager_->QueryShadeTable(books_[book].palette), lightCanvas);
}

// Combines the given cut and the canvas edge as Blit does. Cuts larger than the fill need no test
// of their own, since ClipToCanvas rejects a width or height that is not positive.
void TileManager::Fill(int32_t x, int32_t y, uint16_t colour, const Cut& given, bool stipple) {
    const int32_t w = fillWidth_, h = fillHeight_;
    if (!canvas_ || given.top < 0 || given.bottom < 0 || given.left < 0 || given.right < 0)
        return;
    Cut edge;
    if (!ClipToCanvas(x, y, w - given.left - given.right, h - given.top - given.bottom, &edge))
        return;
    const int32_t depth = canvas_->QueryDepth();
    if (depth != 16 && depth != 32)
        return;
    const uint32_t value = depth == 16 ? colour : Pixel16ToRGB(colour);
    // Counting from the full fill keeps the checkerboard in place however it is cut. With 5
    // columns cut at the left, row 0 starts at (0 + 5) & 1 = 1, which is column 6 of the fill and
    // is painted in the uncut pattern too.
    const int32_t firstRow = given.top + edge.top; // within the unclipped fill
    const int32_t firstColumn = given.left + edge.left;
    const int32_t rows = h - given.top - given.bottom - edge.top - edge.bottom;
    const int32_t columns = w - given.left - given.right - edge.left - edge.right;
    const int32_t left = x + edge.left;
    for (int32_t r = 0; r < rows; ++r) {
        uint8_t* row = canvas_->QueryLinePtr(y + edge.top + r);
        // The stipple's first pixel on this row: the checkerboard counts from the unclipped fill.
        const int32_t first = (firstRow + r + firstColumn) & 1;
        if (depth == 16) {
            uint16_t* out = reinterpret_cast<uint16_t*>(row) + left;
            if (!stipple)
                std::fill_n(out, columns, uint16_t(value));
            else
                for (int32_t c = first; c < columns; c += 2)
                    out[c] = uint16_t(value);
        } else {
            uint32_t* out = reinterpret_cast<uint32_t*>(row) + left;
            if (!stipple)
                std::fill_n(out, columns, value);
            else
                for (int32_t c = first; c < columns; c += 2)
                    out[c] = value;
        }
    }
}

void TileManager::FillSquare(int32_t x, int32_t y, uint16_t colour) {
    Fill(x, y, colour, Cut{0, 0, 0, 0}, false);
}

void TileManager::FillSquare(int32_t x, int32_t y, uint16_t colour, int32_t clipTop, int32_t clipBottom,
                             int32_t clipLeft, int32_t clipRight) {
    Fill(x, y, colour, Cut{clipTop, clipBottom, clipLeft, clipRight}, false);
}

// Pixels of the other parity keep what was drawn before, so lower layers show through.
void TileManager::FillStipple(int32_t x, int32_t y, uint16_t colour) {
    Fill(x, y, colour, Cut{0, 0, 0, 0}, true);
}

// The pattern follows from the cuts and not from x and y, so a caller that moves the position
// without passing the matching cuts can shift the checkerboard by one pixel.
void TileManager::FillStipple(int32_t x, int32_t y, uint16_t colour, int32_t clipTop, int32_t clipBottom,
                              int32_t clipLeft, int32_t clipRight) {
    Fill(x, y, colour, Cut{clipTop, clipBottom, clipLeft, clipRight}, true);
}
