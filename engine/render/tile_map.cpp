/*
 * Holds what tile maps have in common: a grid of squares made of 32-bit cells, the view onto it,
 * and the brushes used to paint it. The managers live in one shared module, and a map takes the
 * sprite manager when it is constructed, so TileMapStartup has to run before the first map is
 * made. NewMap allocates and fills the squares that the later passes walk. Marks kept in cell 0
 * decide what is drawn: the opaque marks of an upper map, once set and eroded, let HideUnder mark
 * the covered squares of the map below.
 */
#include "engine/render/tile_map.h"

#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette_manager.h"
#include "engine/render/gfx_manager.h"
#include "engine/render/model2d_manager.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_manager.h"
#include "engine/render/tm_book_list.h"
#include "engine/sprites/sprite_manager.h"

// A function-local static is built on the first call, so it can be used from other static
// initialisers.
TileMapModule& TileMapShared() {
    static TileMapModule module;
    return module;
}

void TileMapStartup() {
    TileMapModule& m = TileMapShared();
    // The library pointer doubles as the started flag: a second call does nothing, and a startup
    // after a shutdown builds everything anew.
    if (m.library)
        return;
    // Each object takes pointers to those made before it, which fixes this order.
    m.library = new Library;
    m.paletteManager = new PaletteManager(m.library);
    m.spriteManager = new SpriteManager(m.library, m.paletteManager);
    m.tileManager = new TileManager(m.library, m.paletteManager);
    m.modelManager = new Model2DManager(m.spriteManager);
}

void TileMapShutdown() {
    TileMapModule& m = TileMapShared();
    // The model manager goes first: it works through the sprite manager.
    delete m.modelManager;
    m.modelManager = nullptr;
    // Tile books hold references to palette sets, so this manager goes before the palette manager;
    // the library that they share goes last. Deleting null does nothing, so a repeated shutdown is
    // harmless.
    delete m.tileManager;
    m.tileManager = nullptr;
    delete m.spriteManager;
    m.spriteManager = nullptr;
    delete m.paletteManager;
    m.paletteManager = nullptr;
    delete m.library;
    m.library = nullptr;
}

TileMap::TileMap() : displayList_(new GfxManager(&Pool(), TileMapShared().spriteManager)) {}

TileMap::~TileMap() {
    delete displayList_;
    displayList_ = nullptr;
    FreeBrushes();
    if (bookList_)
        bookList_->DeleteList();
    bookList_ = nullptr;
    // The squares are freed by the concrete map's destructor through FreeMap; any left go here.
    FreeSquares();
}

SpriteManager* TileMap::QuerySpriteManager() const {
    return TileMapShared().spriteManager;
}

// Clearing first and copying at most kNameSize - 1 characters keeps the name terminated. A null
// name leaves it empty.
void TileMap::SetName(const char* name) {
    std::memset(name_, 0, sizeof(name_));
    if (name)
        std::strncpy(name_, name, kNameSize - 1);
}

void TileMap::SetCellsPerSquare(uint32_t cells, uint32_t layerMask) {
    // A square has at least one cell, because cell 0 carries the code and the marks.
    SetSquareLayout(cells ? cells : 1);
    // Layer bit 0 stays on whatever the caller passes.
    layerMask_ = layerMask | 1;
}

void TileMap::SetSquareLayout(uint32_t cells) {
    // Squares laid out for another cell count would be walked past their end by every later
    // pass (a concrete map's FreeMap fills them before freeing), so they go and NewMap makes
    // new ones. The map's objects stay until then.
    if (squares_ && cells != cellsPerSquare_)
        FreeSquares();
    cellsPerSquare_ = cells;
}

void TileMap::SetSquarePixelSize(int32_t w, int32_t h) {
    squarePixelWidth_ = w;
    squarePixelHeight_ = h;
}

void TileMap::SetDefaultCodes(uint32_t defaultCode, uint32_t secondCode) {
    defaultCode_ = defaultCode;
    secondCode_ = secondCode;
}

// The value 1 turns the mask on; anything else, including other nonzero values, turns it off.
void TileMap::SetCodeMask(int on) {
    codeMask_ = on == 1 ? kCodeMaskOn : kCodeMaskOff;
}

// Unlike ResizeMap, this drops the old squares first, so a failure leaves no map behind. The base
// size is recorded here and not in ResizeMap; SetViewCentre measures view positions from its
// middle.
ERRORSTATUS TileMap::NewMap(int32_t width, int32_t height) {
    FreeMap();
    if (AllocateSquares(width, height) != ERRORSTATUS_OK) {
        DebugError("Memory allocation error in TileMap::NewMap");
        return ERRORSTATUS_FAILED;
    }
    baseWidth_ = width;
    baseHeight_ = height;
    FillMap(nullptr, 0);
    return ERRORSTATUS_OK;
}

void TileMap::FreeMap() {
    FreeSquares();
}

// The template supplies cells 1 and up, so it must hold cellsPerSquare_ - 1 values; without one
// those cells become zero. Cell 0 gets a code in either case.
void TileMap::FillMap(const uint32_t* templateCells, int checker) {
    if (!squares_)
        return;
    const uint64_t count = uint64_t(width_) * uint64_t(height_);
    if (!templateCells && cellsPerSquare_ > 1)
        std::memset(squares_, 0, size_t(count * cellsPerSquare_ * sizeof(uint32_t)));
    for (int32_t y = 0; y < height_; ++y) {
        uint32_t* square = squares_ + uint32_t(y) * rowStride_;
        for (int32_t x = 0; x < width_; ++x, square += cellsPerSquare_) {
            if (templateCells && cellsPerSquare_ > 1)
                std::memcpy(square + 1, templateCells, (cellsPerSquare_ - 1) * sizeof(uint32_t));
            // With checker 1, squares whose x + y is even take the second code: (0, 0) and (1, 1)
            // do, (1, 0) does not.
            square[0] = checker == 1 && ((x + y) & 1) == 0 ? secondCode_ : defaultCode_;
        }
    }
}

// Keeps the part that both sizes share, anchored at the top left corner. The old squares are held
// aside until the new ones exist, so they can be put back on failure.
ERRORSTATUS TileMap::ResizeMap(int32_t width, int32_t height) {
    uint32_t* old = squares_;
    const int32_t oldWidth = width_, oldHeight = height_;
    const uint32_t oldStride = rowStride_;
    squares_ = nullptr;
    if (AllocateSquares(width, height) != ERRORSTATUS_OK) {
        // A size the map cannot have leaves it as it was: its squares are not lost.
        DebugError("Memory allocation error in TileMap::ResizeMap");
        squares_ = old;
        width_ = oldWidth;
        height_ = oldHeight;
        rowStride_ = oldStride;
        SetNeighbourOffsets();
        return ERRORSTATUS_FAILED;
    }
    FillMap(nullptr, 0);
    if (old) {
        // From 4 x 3 to 6 x 2 with one cell per square, 2 rows of 4 cells are copied; columns 4
        // and 5 keep the default code from FillMap.
        const int32_t rows = std::min(oldHeight, height_);
        const uint32_t cells = std::min(oldStride, rowStride_);
        for (int32_t r = 0; r < rows; ++r)
            std::memcpy(squares_ + uint32_t(r) * rowStride_, old + uint32_t(r) * oldStride, cells * sizeof(uint32_t));
        Pool().Free(&old);
    }
    return ERRORSTATUS_OK;
}

// Replaces the bits under the mask: 0x12345678 with mask 0xFF and value 0x9A becomes 0x1234569A.
// The value itself is not masked, so its other bits are added too. Positions outside the map and
// cells past the last are ignored.
void TileMap::SetCell(int32_t x, int32_t y, uint32_t cell, uint32_t mask, uint32_t value) {
    uint32_t* square = QuerySquare(x, y);
    if (square && cell < cellsPerSquare_)
        square[cell] = (square[cell] & ~mask) | value;
}

void TileMap::SetCell(int32_t x, int32_t y, uint32_t cell, uint32_t value) {
    SetCell(x, y, cell, 0xFFFFFFFF, value);
}

// Returns 0 for a position or cell that does not exist, which looks the same as a stored zero.
uint32_t TileMap::QueryCell(int32_t x, int32_t y, uint32_t cell) const {
    const uint32_t* square = QuerySquare(x, y);
    return square && cell < cellsPerSquare_ ? square[cell] : 0;
}

// Adds marks but removes none, so a square whose kind has changed since the last pass keeps its
// old mark until it is cleared.
void TileMap::MarkOpaqueSquares() {
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            uint32_t* square = QuerySquare(x, y);
            const uint32_t kind = (*square & kKindMask) >> kKindShift;
            if (kind == 1 || kind == 2 || kind == 6)
                *square |= kOpaque;
        }
}

// Needs the marks from MarkOpaqueSquares. A square keeps its mark if its right, lower and lower
// right neighbours have one, so an opaque 3 x 3 block inside the map shrinks to its upper left 2 x
// 2.
void TileMap::ErodeOpaqueSquares() {
    // Row-major: each square looks at neighbours not yet visited, so the test uses their
    // original marks.
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            uint32_t* square = QuerySquare(x, y);
            if (!(*square & kOpaque))
                continue;
            const bool lastColumn = x == width_ - 1, lastRow = y == height_ - 1;
            bool keep;
            // Neighbours beyond the map's edge do not count against a square, so the bottom right
            // corner keeps its mark unconditionally.
            if (lastColumn && lastRow)
                keep = true;
            else if (lastColumn)
                keep = (*QuerySquare(x, y + 1) & kOpaque) != 0;
            else if (lastRow)
                keep = (*QuerySquare(x + 1, y) & kOpaque) != 0;
            else
                keep = (*QuerySquare(x + 1, y) & kOpaque) && (*QuerySquare(x, y + 1) & kOpaque) &&
                       (*QuerySquare(x + 1, y + 1) & kOpaque);
            if (!keep)
                *square &= ~kOpaque;
        }
}

// The mask clears bits 23 to 26 of cell 0 and leaves the rest of the code alone.
void TileMap::ClearSquareMarks() {
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x)
            *QuerySquare(x, y) &= 0xF87FFFFF;
}

// A canvas 640 wide around centre 1000 starts at 680. Without a canvas the centre itself is
// returned.
int32_t TileMap::QueryViewLeft() const {
    return viewCentreX_ - (canvas_ ? canvas_->QueryWidth() / 2 : 0);
}

int32_t TileMap::QueryViewTop() const {
    return viewCentreY_ - (canvas_ ? canvas_->QueryHeight() / 2 : 0);
}

// Clears the hidden mark on the squares in view. It also undoes what HideUnder set there, so it
// belongs before that call.
void TileMap::RevealView() {
    if (!canvas_ || squarePixelWidth_ <= 0 || squarePixelHeight_ <= 0)
        return;
    const int32_t left = QueryViewLeft(), top = QueryViewTop();
    // The second modulo keeps the offset positive left of the map: -5 with squares of 32 gives 27,
    // not -5.
    const int32_t offsetX = ((left % squarePixelWidth_) + squarePixelWidth_) % squarePixelWidth_;
    const int32_t offsetY = ((top % squarePixelHeight_) + squarePixelHeight_) % squarePixelHeight_;
    const int32_t firstColumn = std::max(0, PixelToColumn(left));
    const int32_t firstRow = std::max(0, PixelToRow(top));
    // The extra two make up for the partly visible squares at the edges: 640 pixels at offset 27
    // give 20 + 2 = 22 columns.
    const int32_t columns = (canvas_->QueryWidth() + offsetX) / squarePixelWidth_ + 2;
    const int32_t rows = (canvas_->QueryHeight() + offsetY) / squarePixelHeight_ + 2;
    for (int32_t y = firstRow; y < std::min(height_, firstRow + rows); ++y)
        for (int32_t x = firstColumn; x < std::min(width_, firstColumn + columns); ++x)
            *QuerySquare(x, y) &= ~kHidden;
}

// Pairs each square in view with the square of the upper map at the same place on screen, and
// hides it where the upper one is opaque. Both maps are taken to have this map's square size.
void TileMap::HideUnder(TileMap* upper, int clip) {
    if (!upper || !canvas_ || squarePixelWidth_ <= 0 || squarePixelHeight_ <= 0)
        return;
    const int32_t sw = squarePixelWidth_, sh = squarePixelHeight_;
    const int32_t columns = (canvas_->QueryWidth() + sw - 1) / sw;
    const int32_t rows = (canvas_->QueryHeight() + sh - 1) / sh;
    int32_t column = PixelToColumn(QueryViewLeft());
    int32_t row = PixelToRow(QueryViewTop());
    // With squares of 32, centres 1000 here and 1064 above, column 10 pairs with (320 + 64) / 32 =
    // 12.
    int32_t upperColumn = (column * sw + upper->viewCentreX_ - viewCentreX_) / sw;
    int32_t upperRow = (row * sh + upper->viewCentreY_ - viewCentreY_) / sh;
    int32_t countX = columns, countY = rows;
    // Squares outside either map are never paired; the window always clips.
    (void)clip;
    auto cut = [](int32_t* a, int32_t* b, int32_t* count, int32_t limitA, int32_t limitB) {
        // Both starts move by the same lead, so pairs stay aligned: starts -2 and 1 with count 10
        // become 0 and 3 with count 8. If nothing overlaps the count ends at zero or below, and
        // the loops do not run.
        const int32_t lead = std::max({0, -*a, -*b});
        *a += lead;
        *b += lead;
        *count -= lead;
        *count = std::min({*count, limitA - *a, limitB - *b});
    };
    cut(&column, &upperColumn, &countX, width_, upper->width_);
    cut(&row, &upperRow, &countY, height_, upper->height_);
    for (int32_t j = 0; j < countY; ++j)
        for (int32_t i = 0; i < countX; ++i) {
            if (*upper->QuerySquare(upperColumn + i, upperRow + j) & kOpaque)
                *QuerySquare(column + i, row + j) |= kHidden;
        }
}

// Scales the distance from the middle of the base map by the zoom percentage and applies it to the
// middle of the present map. With 3200 pixels for both, viewX 1800 at zoom 50 gives 1600 + 100 =
// 1700. A view width of 0 skips the edge limits; otherwise the result is 1 when the centre was
// pulled back.
int TileMap::SetViewCentre(int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight) {
    // In 64 bits throughout: a far view position or a large zoom must not wrap the centre.
    const int64_t mapW = int64_t(width_) * squarePixelWidth_;
    const int64_t mapH = int64_t(height_) * squarePixelHeight_;
    int64_t centreX = mapW / 2 + (int64_t(viewX) - int64_t(baseWidth_) * squarePixelWidth_ / 2) * zoom_ / 100;
    int64_t centreY = mapH / 2 + (int64_t(viewY) - int64_t(baseHeight_) * squarePixelHeight_ / 2) * zoom_ / 100;
    int clamped = 0;
    if (viewWidth != 0) {
        const int64_t halfW = viewWidth / 2, halfH = viewHeight / 2;
        if (centreX < halfW) {
            centreX = halfW;
            clamped = 1;
        }
        if (centreY < halfH) {
            centreY = halfH;
            clamped = 1;
        }
        // On a map 3200 pixels wide with a view of 640, centre 3000 is pulled back to 3200 - 320 -
        // 1 = 2879.
        if (centreX + halfW >= mapW) {
            centreX = mapW - halfW - 1;
            clamped = 1;
        }
        if (centreY + halfH >= mapH) {
            centreY = mapH - halfH - 1;
            clamped = 1;
        }
    }
    // The view edges and square positions the draw pass takes from the centre stay in 32 bits.
    viewCentreX_ = int32_t(std::clamp<int64_t>(centreX, -kMaxPixelExtent, kMaxPixelExtent));
    viewCentreY_ = int32_t(std::clamp<int64_t>(centreY, -kMaxPixelExtent, kMaxPixelExtent));
    return clamped;
}

// The inner max keeps the upper limit from dropping below 0 on an empty map, which std::clamp does
// not allow; both positions then become 0.
void TileMap::ClampToMap(int32_t* x, int32_t* y) const {
    *x = std::clamp(*x, 0, std::max(0, width_ - 1));
    *y = std::clamp(*y, 0, std::max(0, height_ - 1));
}

// Returns the first match in the chain, or null for a null name. Stored names are cut by SetName,
// so a longer name has to be cut in the same way to match.
TileMap* TileMap::FindMap(TileMap* first, const char* name) {
    for (TileMap* map = first; map && name; map = map->QueryNext()) {
        if (std::strncmp(map->name_, name, kNameSize) == 0)
            return map;
    }
    return nullptr;
}

void TileMap::AfterDraw(Canvas*) {}

// The same book name is tried with both the tile and the sprite manager. The list heads are passed
// by address because adding may change them.
void TileMap::AddTileBook(const char* bookName, int addToList) {
    TileMapModule& m = TileMapShared();
    TileBrush::AddTileBrushes(&brushes_, bookName, m.tileManager);
    TileBrush::AddSpriteBrushes(&brushes_, bookName, m.spriteManager);
    if (addToList == 1)
        TMBookList::AddBook(bookList_, bookName, &bookList_);
}

// Requests the brush's book but leaves the lookup table alone; SelectBrush is the call that enters
// a brush there.
TileBrush* TileMap::FindBrush(const char* name) {
    TileBrush* brush = TileBrush::FindBrushByName(brushes_, name);
    if (brush)
        brush->RequestBrushBook(TileMapShared().tileManager, TileMapShared().spriteManager);
    return brush;
}

TileBrush* TileMap::SelectBrush(const char* name) {
    TileBrush* brush = TileBrush::FindBrushByName(brushes_, name);
    if (!brush)
        return nullptr;
    // The table and its size go in by address, since using a brush may replace them. A brush that
    // gets no index counts as not selected, although it exists.
    if (brush->UseBrush(&brushTable_, &brushTableSize_, brushes_, TileMapShared().tileManager,
                        TileMapShared().spriteManager) == TileBrush::kNoIndex)
        return nullptr;
    return brush;
}

ERRORSTATUS TileMap::GenerateLookupTable() {
    return TileBrush::GenerateLookupTable(brushes_, &brushTable_, &brushTableSize_);
}

// The lookup table is built from these brushes, so it is freed with them. Clearing the pointer
// lets the destructor call this again after an earlier call.
void TileMap::FreeBrushes() {
    if (brushes_)
        brushes_->DeleteList();
    brushes_ = nullptr;
    TileBrush::FreeLookupTable(&brushTable_, &brushTableSize_);
}
