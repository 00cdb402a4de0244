#pragma once
// The engine's tile map: a grid of squares (TileGrid) whose cell 0 is the square code, drawn in
// layers. A code says what is drawn in its square (a tile of a brush's book, one or two sprite
// tiles, a colour fill) plus mark bits; the other cells belong to the map's owner. Maps stacked
// in one list are the layers of one view, drawn in list order, saved together as one block.
//
// Square code: bit 31 hidden, bit 30 opaque, bits 27-29 kind, bits 23-26 marks, bits 11-22 the
// variant (11-26 with the code mask off), bits 0-10 the brush index (0x7FF none).
// Kinds: 1 fill with colour 0, 2 tile, 3 sprite tile, 5 stippled fill, 6 solid fill (both with
// the 16-bit colour in the low bits), 7 two sprite tiles.
//
// The map is abstract: a concrete map makes objects of its own class, puts its objects into the
// display list while the map is drawn and recomputes which of them are visible.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/graphics/tile_grid.h"

class Canvas;
class GfxManager;
class Library;
class MemManager;
class Model2DManager;
class PaletteManager;
class SpriteManager;
class TileBrush;
class TileCover;
class TileManager;
class TMBookList;
class TMOutlineList;

class TileMap : public TileGrid {
public:
    static constexpr uint32_t kHidden = 0x80000000;
    static constexpr uint32_t kOpaque = 0x40000000;
    static constexpr uint32_t kKindMask = 0x38000000;
    static constexpr uint32_t kKindShift = 27;
    static constexpr uint32_t kMarkMask = 0x07800000;
    static constexpr uint32_t kNoBrush = 0x7FF;
    static constexpr uint32_t kCodeMaskOn = 0xFFFF0FFF;
    static constexpr uint32_t kCodeMaskOff = 0xFFFFFFFF;

    // Draw flags.
    static constexpr uint32_t kTileLayerOn = 0x01;
    static constexpr uint32_t kEditing = 0x02;
    static constexpr uint32_t kHideSpritesOnHidden = 0x04;
    static constexpr uint32_t kLitSprites = 0x08;
    static constexpr uint32_t kOutlineOpaque = 0x10;
    static constexpr uint32_t kOpaqueOutlineColour = 0x2020FF;

    static constexpr uint32_t kBlockVersion = 0x10000;
    static constexpr uint32_t kNameSize = 20;
    // Bounds a loaded map's view fields must keep, so that every pixel position the view and the
    // draw pass compute (square positions, view edges, margins) stays well inside 32 bits.
    static constexpr int32_t kMaxPixelExtent = 1 << 29; // map size in pixels, |view centre|
    static constexpr int32_t kMaxSquarePixels = 4096;
    static constexpr int32_t kMaxMargin = 4096;
    static constexpr int32_t kMaxZoom = 100000; // percent

    TileMap();
    ~TileMap() override;

    virtual TileMap* CreateNew() = 0;
    virtual ERRORSTATUS NewMap(int32_t width, int32_t height);
    virtual void FreeMap();
    virtual void FillMap(const uint32_t* templateCells, int checker);
    virtual ERRORSTATUS ListToBlock(uint8_t** data, uint32_t* size);
    virtual ERRORSTATUS ListFromBlock(const uint8_t* data, uint32_t size, uint32_t* consumed, TileMap** list);
    virtual ERRORSTATUS ToBlock(uint8_t** data, uint32_t* size);
    virtual ERRORSTATUS FromBlock(const uint8_t* data, uint32_t size, uint32_t* consumed);
    virtual void AddObjectsToDisplayList(int32_t firstColumn, int32_t firstRow, int32_t columns, int32_t rows) = 0;
    virtual void AfterDraw(Canvas* canvas);
    virtual void UpdateVisibleObjects() = 0;

    // Size and contents.
    void SetName(const char* name);
    const char* QueryName() const { return name_; }
    // A map that has squares of another cell count loses them: call NewMap next.
    void SetCellsPerSquare(uint32_t cells, uint32_t layerMask);
    void SetSquarePixelSize(int32_t w, int32_t h);
    void SetDefaultCodes(uint32_t defaultCode, uint32_t secondCode);
    void SetCodeMask(int on);
    int QueryCodeMaskOn() const { return codeMask_ != kCodeMaskOff; }
    uint32_t QueryCodeMask() const { return codeMask_; }
    void Fill(const uint32_t* templateCells) { FillMap(templateCells, 0); }
    ERRORSTATUS ResizeMap(int32_t width, int32_t height);

    // Cells; callers test IsInside first.
    void SetCell(int32_t x, int32_t y, uint32_t cell, uint32_t mask, uint32_t value);
    void SetCell(int32_t x, int32_t y, uint32_t cell, uint32_t value);
    uint32_t QueryCell(int32_t x, int32_t y, uint32_t cell) const;

    // Squares.
    void MarkOpaqueSquares();
    void ErodeOpaqueSquares();
    void ClearSquareMarks();
    void RevealView();
    void HideUnder(TileMap* upper, int clip);

    // View and drawing.
    int SetViewCentre(int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight);
    void SetZoom(int32_t percent) { zoom_ = percent; }
    int32_t QueryZoom() const { return zoom_; }
    void SetBaseSize(int32_t w, int32_t h) {
        baseWidth_ = w;
        baseHeight_ = h;
    }
    int32_t QueryBaseWidth() const { return baseWidth_; }
    int32_t QueryBaseHeight() const { return baseHeight_; }
    void SetObjectMargins(int32_t columns, int32_t rows) {
        marginColumns_ = columns;
        marginRows_ = rows;
    }
    void SetCanvas(Canvas* canvas) { canvas_ = canvas; }
    Canvas* QueryCanvas() const { return canvas_; }
    void SetLightCanvas(Canvas* canvas) { lightCanvas_ = canvas; }
    // With a cover, the squares whose drawing lies under upper layers' covering squares are skipped.
    void Draw(TMOutlineList* outlines, const TileCover* cover = nullptr);
    // 1 when the tile pass writes every pixel of the square (a fill or a tile at least its size).
    bool PaintsWholeSquare(const uint32_t* square) const;
    void DrawOutlines(TMOutlineList* outlines);
    void DrawSquareClipped(const uint32_t* square, int32_t x, int32_t y, int32_t clipTop, int32_t clipBottom,
                           int32_t clipLeft, int32_t clipRight);
    void ResetDrawCounts() { tilesDrawn_ = spriteTilesDrawn_ = maskedSquares_ = 0; }
    uint32_t QueryTileCount() const { return tilesDrawn_; }
    uint32_t QuerySpriteTileCount() const { return spriteTilesDrawn_; }
    uint32_t QueryMaskedCount() const { return maskedSquares_; }
    void SetTileLayerOn(int on) { SetFlag(kTileLayerOn, on); }
    int QueryTileLayerOn() const { return (flags_ & kTileLayerOn) ? 1 : 0; }
    void SetEditing(int on) { SetFlag(kEditing, on); }
    int QueryEditing() const { return (flags_ & kEditing) ? 1 : 0; }
    void SetHideSpritesOnHidden(int on) { SetFlag(kHideSpritesOnHidden, on); }
    int QueryHideSpritesOnHidden() const { return (flags_ & kHideSpritesOnHidden) ? 1 : 0; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    uint32_t QueryFlags() const { return flags_; }

    // Brushes and books.
    void AddTileBook(const char* bookName, int addToList);
    TileBrush* FindBrush(const char* name);
    TileBrush* SelectBrush(const char* name);
    ERRORSTATUS GenerateLookupTable();
    void FreeBrushes();
    TileBrush* QueryBrushList() const { return brushes_; }
    TileBrush* QueryBrush(uint32_t index) const { return index < brushTableSize_ ? brushTable_[index] : nullptr; }
    TMBookList* QueryBookList() const { return bookList_; }
    SpriteManager* QuerySpriteManager() const;

    void SetOwnerValues(int32_t a, int32_t b) {
        ownerValueA_ = a;
        ownerValueB_ = b;
    }

    // Lists.
    static TileMap* FindMap(TileMap* first, const char* name);
    TileMap* QueryNext() const { return static_cast<TileMap*>(next_); }

    // Pixels and squares (x, y in squares; px, py in map pixels).
    int32_t PixelToColumn(int32_t px) const { return squarePixelWidth_ ? px / squarePixelWidth_ : 0; }
    int32_t PixelToRow(int32_t py) const { return squarePixelHeight_ ? py / squarePixelHeight_ : 0; }
    int IsPixelOnMap(int32_t px, int32_t py) const {
        return px >= 0 && py >= 0 && IsInside(PixelToColumn(px), PixelToRow(py));
    }
    // x to 0..width − 1 and y to 0..height − 1, so the result is a square of the map.
    void ClampToMap(int32_t* x, int32_t* y) const;
    int32_t QueryViewLeft() const;
    int32_t QueryViewTop() const;
    int32_t MapToViewX(int32_t px) const { return px - QueryViewLeft(); }
    int32_t MapToViewY(int32_t py) const { return py - QueryViewTop(); }
    int32_t ViewToMapX(int32_t vx) const { return vx + QueryViewLeft(); }
    int32_t ViewToMapY(int32_t vy) const { return vy + QueryViewTop(); }
    int32_t QueryViewCentreX() const { return viewCentreX_; }
    int32_t QueryViewCentreY() const { return viewCentreY_; }
    int32_t QuerySquarePixelWidth() const { return squarePixelWidth_; }
    int32_t QuerySquarePixelHeight() const { return squarePixelHeight_; }
    GfxManager* QueryGfxManager() const { return displayList_; }
    uint32_t QueryDefaultCode() const { return defaultCode_; }
    uint32_t QuerySecondCode() const { return secondCode_; }
    uint32_t QueryLayerMask() const { return layerMask_; }

    // The variant of a square code under this map's code mask.
    uint32_t QueryVariant(uint32_t code) const { return ((code & 0x07FFF800u) >> 11) & codeMask_; }

protected:
    void SetFlag(uint32_t flag, int on) { flags_ = on ? flags_ | flag : flags_ & ~flag; }
    void DrawSquare(const uint32_t* square, int32_t x, int32_t y);
    void SpritePass(TMOutlineList* outlines, bool sprites, int32_t* firstColumn, int32_t* firstRow, int32_t* columns,
                    int32_t* rows, const TileCover* cover = nullptr);
    // The book and tile a tile code draws; false when its brush or slot is not usable.
    bool TileOf(uint32_t code, uint16_t* book, uint16_t* slot) const;
    // 1 when the tile pass's drawing of the square at canvas (x, y) lies under the cover.
    bool SquareCovered(const TileCover* cover, const uint32_t* square, int32_t x, int32_t y) const;
    void SpriteRange(int32_t* firstColumn, int32_t* firstRow, int32_t* columns, int32_t* rows) const;
    void SetSquareLayout(uint32_t cells);

    char name_[kNameSize] = {};
    uint32_t defaultCode_ = 0;
    uint32_t secondCode_ = 0;
    Canvas* canvas_ = nullptr;
    int32_t squarePixelWidth_ = 0;
    int32_t squarePixelHeight_ = 0;
    TileBrush* brushes_ = nullptr;
    TileBrush** brushTable_ = nullptr;
    uint16_t brushTableSize_ = 0;
    Canvas* lightCanvas_ = nullptr;
    int32_t viewCentreX_ = 0;
    int32_t viewCentreY_ = 0;
    GfxManager* displayList_ = nullptr;
    int32_t marginColumns_ = 5;
    int32_t marginRows_ = 10;
    int32_t zoom_ = 100;
    int32_t baseWidth_ = 0;
    int32_t baseHeight_ = 0;
    uint32_t flags_ = kTileLayerOn;
    uint32_t layerMask_ = 0xFFFFFFFF;
    TMBookList* bookList_ = nullptr;
    uint32_t codeMask_ = kCodeMaskOff;
    uint32_t tilesDrawn_ = 0;
    uint32_t spriteTilesDrawn_ = 0;
    uint32_t maskedSquares_ = 0;
    int32_t ownerValueA_ = 1;
    int32_t ownerValueB_ = 0;
};

// The objects every map shares, made once by TileMapStartup and deleted by TileMapShutdown.
struct TileMapModule {
    Library* library = nullptr;
    PaletteManager* paletteManager = nullptr;
    SpriteManager* spriteManager = nullptr;
    TileManager* tileManager = nullptr;
    Model2DManager* modelManager = nullptr;
};
TileMapModule& TileMapShared();
void TileMapStartup();
void TileMapShutdown();
