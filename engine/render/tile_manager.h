#pragma once
// The book manager of tile books: each book holds equally sized tiles of 8-bit palette indexes
// and names the palette set they are drawn through. It loads and saves "TILE" library blocks,
// lets tools build and edit books, and draws tiles (plain or lit through the sixteen shade
// levels of the palette set) and the tile map's colour fills onto 16- and 32-bit canvases.
//
// "TILE" block, little-endian: u32 version (1), u16 tile count, u32 flags (bit 0: a palette
// name follows the pixels), u32 pixel bytes (count × width × height), u16 width, u16 height,
// the pixels tile after tile, row-major; the 20-byte palette name (with flag bit 0); u32 tag
// block size and the tag block.
#include <cstdint>

#include "engine/core/data_manager.h"
#include "engine/core/library_format.h"

class Canvas;
class PaletteManager;

class TileManager : public DataManager {
public:
    static constexpr uint32_t kBlockType = MakeTypeId('T', 'I', 'L', 'E');
    static constexpr uint32_t kInitialBooks = 256;
    static constexpr uint32_t kHeaderSize = 18;
    static constexpr uint32_t kPaletteNameSize = 20;
    static constexpr uint32_t kFlagPaletteName = 1;
    static constexpr uint16_t kNoTile = 0xFFFF;
    static constexpr uint16_t kNoPalette = 0xFFFF;
    // A colour fill's size until the owner sets the size of its squares.
    static constexpr uint16_t kFillWidth = 32;
    static constexpr uint16_t kFillHeight = 16;

    static constexpr uint16_t kErrorNoTagMemory = 1276;
    static constexpr uint16_t kErrorNoMemory = 1381;
    static constexpr uint16_t kErrorBadBook = 1384;
    static constexpr uint16_t kErrorTileRange = 1385;
    static constexpr uint16_t kErrorNoFreeTile = 1387;
    // A block whose sizes run past its end or disagree with each other.
    static constexpr uint16_t kErrorBadBlock = 1386;

    TileManager();
    TileManager(Library* library, PaletteManager* paletteManager);
    ~TileManager() override;

    void SetNumBooks(uint32_t count) override;
    void ReleaseTagBlock(uint8_t** block) override;
    ERRORSTATUS LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) override;
    ERRORSTATUS RequestTagBlock(const uint8_t* data, uint32_t size, uint8_t** block, uint32_t* blockSize) override;
    void FreeBook(uint16_t slot) override;
    ERRORSTATUS RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) override;
    void ReleaseSaveBlock(uint8_t** block) override;

    void SetPaletteManager(PaletteManager* paletteManager) { paletteManager_ = paletteManager; }
    PaletteManager* QueryPaletteManager() const { return paletteManager_; }
    Canvas* SetCanvas(Canvas* canvas);
    Canvas* QueryCanvas() const { return canvas_; }
    void SetGrabCanvas(Canvas* canvas) { grabCanvas_ = canvas; }

    // Drawing at the canvas position of the tile's top-left pixel; the clipped forms take the
    // position of the visible part and the pixels cut off at each side.
    void DrawTile(int32_t x, int32_t y, uint16_t book, uint16_t tile);
    void DrawTileShaded(int32_t x, int32_t y, uint16_t book, uint16_t tile, uint32_t shade);
    void DrawTile16(int32_t x, int32_t y, uint16_t book, uint16_t tile);
    void DrawTile16(int32_t x, int32_t y, uint16_t book, uint16_t tile, int32_t clipTop, int32_t clipBottom,
                    int32_t clipLeft, int32_t clipRight);
    void DrawTile32(int32_t x, int32_t y, uint16_t book, uint16_t tile);
    void DrawTile32(int32_t x, int32_t y, uint16_t book, uint16_t tile, int32_t clipTop, int32_t clipBottom,
                    int32_t clipLeft, int32_t clipRight);
    // Each pixel at the light level of the light canvas's 16-bit pixel at (px / 8, 2 × (py / 8)).
    void DrawTileLit(int32_t x, int32_t y, uint16_t book, uint16_t tile, Canvas* lightCanvas);
    void DrawTileLit(int32_t x, int32_t y, uint16_t book, uint16_t tile, Canvas* lightCanvas, int32_t clipTop,
                     int32_t clipBottom, int32_t clipLeft, int32_t clipRight);
    // 1 when drawing the tile on a canvas of this depth writes every pixel of a w × h rectangle
    // at its top-left.
    bool PaintsWhole(uint16_t book, uint16_t tile, int32_t w, int32_t h, int32_t depth) const;
    // fillWidth × fillHeight of a 16-bit pixel value (converted on a 32-bit canvas).
    void FillSquare(int32_t x, int32_t y, uint16_t colour);
    void FillSquare(int32_t x, int32_t y, uint16_t colour, int32_t clipTop, int32_t clipBottom, int32_t clipLeft,
                    int32_t clipRight);
    // Every other pixel, a checkerboard whose first pixel is the unclipped fill's top-left one.
    void FillStipple(int32_t x, int32_t y, uint16_t colour);
    void FillStipple(int32_t x, int32_t y, uint16_t colour, int32_t clipTop, int32_t clipBottom, int32_t clipLeft,
                     int32_t clipRight);

    // Book editing.
    ERRORSTATUS CreateBook(const char* name, uint16_t count, uint16_t width, uint16_t height, uint16_t* slot);
    ERRORSTATUS SetTileSize(uint16_t book, uint16_t width, uint16_t height);
    ERRORSTATUS SetTileCount(uint16_t book, uint16_t count);
    ERRORSTATUS ClearTile(uint16_t book, uint16_t tile);
    ERRORSTATUS SetTile(const uint8_t* pixels, uint16_t book, uint16_t tile);
    ERRORSTATUS QueryTileAddress(uint8_t** pixels, uint32_t* size, uint16_t book, uint16_t tile);
    // Copies count tiles from `from` to `to` (overlapping ranges included) and clears the source
    // tiles the destination does not cover.
    ERRORSTATUS MoveTiles(uint16_t book, uint16_t from, uint16_t to, uint16_t count);
    ERRORSTATUS FindFreeTile(uint16_t book, int32_t* index);
    int IsModified(uint16_t book);
    ERRORSTATUS GrabTile(uint16_t book, uint16_t tile, int32_t x, int32_t y);
    // Names the palette set of a book made by a tool (loaded through the palette manager).
    ERRORSTATUS SetBookPaletteSet(uint16_t book, const char* paletteName);

    uint16_t QueryTileWidth(uint16_t book) const { return book < arrayCount_ ? books_[book].width : 0; }
    uint16_t QueryTileHeight(uint16_t book) const { return book < arrayCount_ ? books_[book].height : 0; }
    uint32_t QueryDataSize(uint16_t book) const { return book < arrayCount_ ? books_[book].dataSize : 0; }
    uint16_t QueryPaletteIndex(uint16_t book) const { return book < arrayCount_ ? books_[book].palette : kNoPalette; }
    const uint8_t* QueryTileData(uint16_t book) const { return book < arrayCount_ ? books_[book].data : nullptr; }
    uint16_t QueryFillWidth() const { return fillWidth_; }
    uint16_t QueryFillHeight() const { return fillHeight_; }
    // The maps' squares are this size, so a colour fill covers one of them whole.
    void SetFillSize(uint16_t width, uint16_t height) {
        fillWidth_ = width;
        fillHeight_ = height;
    }

    // The module's own memory system, "TileManager" (tile data comes from the books' pool).
    static MemManager& ModulePool();

private:
    struct Book {
        uint8_t* data;
        uint32_t dataSize;
        uint16_t width;
        uint16_t height;
        uint32_t tileBytes;
        uint16_t palette;
        uint8_t modified;
    };
    struct Cut {
        int32_t top, bottom, left, right;
    };

    void Construct();
    bool ValidTile(uint16_t book, uint16_t tile) const;
    bool Modifiable(uint16_t book);
    void ReleasePaletteSet(uint16_t book);
    ERRORSTATUS LoadPaletteSet(uint16_t book, const char* name);
    // The cut that keeps a w × h rectangle at (x, y) on the canvas; false when nothing is left.
    bool ClipToCanvas(int32_t x, int32_t y, int32_t w, int32_t h, Cut* cut) const;
    template <class Pixel, class Table>
    void Blit(int32_t x, int32_t y, uint16_t book, uint16_t tile, const Cut& cut, const Table* table,
              Canvas* lightCanvas);
    void Fill(int32_t x, int32_t y, uint16_t colour, const Cut& cut, bool stipple);

    PaletteManager* paletteManager_ = nullptr;
    Canvas* grabCanvas_ = nullptr;
    Canvas* canvas_ = nullptr;
    Book* books_ = nullptr;
    uint32_t arrayCount_ = 0;
    uint16_t fillWidth_ = kFillWidth, fillHeight_ = kFillHeight;
};
