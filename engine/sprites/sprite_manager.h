#pragma once
// The data manager of sprite books, through which everything on screen is drawn. Books are SPR1
// library blocks (sprite_block.h), checked and converted to the display layout when loaded
// (sprite_book.h) and written back so that they reload identically. Drawing places a sprite by
// its hot spot, rejects what cannot reach the target canvas and hands the rest to the blitter
// chosen by book format, sprite type and canvas depth (sprite_blit.h); every draw is clipped to
// the canvas, so bad positions never write outside it. The caller keeps the target canvas locked
// while it draws.
#include <cstdint>

#include "engine/core/data_manager.h"
#include "engine/core/library_format.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_book.h"
#include "engine/sprites/sprite_metrics.h"

class Canvas;
class Library;
class Palette;
class PaletteManager;
namespace sprite_spans {
struct SpanList;
struct SpanTable;
} // namespace sprite_spans

// A book's format record: the sprite type the blitter choice goes by, and the book flags.
struct SpriteBookFormat {
    uint32_t format = 0;
    uint32_t flags = 0;
};

class SpriteManager : public DataManager {
public:
    static constexpr uint32_t kBlockType = MakeTypeId('S', 'P', 'R', '1');
    static constexpr uint32_t kInitialBooks = 256;
    // The largest record the type-6 encoder writes.
    static constexpr uint32_t kCompressorBufferLimit = 200000;

    SpriteManager();
    SpriteManager(Library* library, PaletteManager* paletteManager);
    ~SpriteManager() override;

    // Data manager operations.
    void SetNumBooks(uint32_t count) override;
    using DataManager::ReleaseBook;
    void ReleaseTagBlock(uint8_t** block) override;
    ERRORSTATUS LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) override;
    ERRORSTATUS RequestTagBlock(const uint8_t* data, uint32_t size, uint8_t** block, uint32_t* blockSize) override;
    void FreeBook(uint16_t slot) override;
    ERRORSTATUS RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) override;
    void ReleaseSaveBlock(uint8_t** block) override;
    Palette* QueryBookPalette(uint16_t slot) override;

    // The source of the books' palette sets (may be null). A book holds a reference to its set
    // until it is freed, so the palette manager must outlive the books of this manager; a new
    // palette manager first releases every set held in the previous one.
    void SetPaletteManager(PaletteManager* paletteManager);
    PaletteManager* QueryPaletteManager() const { return paletteManager_; }

    // Canvases.
    Canvas* AssociateCanvas(Canvas* canvas);
    void DissociateCanvas() { AssociateCanvas(nullptr); }
    Canvas* QueryCanvas() const { return target_; }
    void AssociateDepthCanvas(Canvas* canvas) { depth_ = canvas; }
    void DissociateDepthCanvas() { depth_ = nullptr; }
    Canvas* QueryDepthCanvas() const { return depth_; }
    void SetSourceCanvas(Canvas* source, Canvas* tagSource) {
        source_ = source;
        tagSource_ = tagSource;
    }
    void ClearSourceCanvas() { source_ = nullptr; }
    Canvas* QuerySourceCanvas() const { return source_; }
    Canvas* QueryTagSourceCanvas() const { return tagSource_; }

    // Queries.
    ERRORSTATUS QuerySpriteInfo(uint16_t book, uint16_t slot, uint16_t* width, uint16_t* height, int16_t* hotX,
                                int16_t* hotY);
    ERRORSTATUS QuerySpriteSize(uint16_t book, uint16_t slot, uint16_t* width, uint16_t* height) {
        return QuerySpriteInfo(book, slot, width, height, nullptr, nullptr);
    }
    SpriteBookFormat QueryBookFormat(uint16_t book) const;
    uint8_t QueryBookModified(uint16_t book) const;
    // The sprite record of a slot (display layout), or null.
    const uint8_t* QuerySprite(uint16_t book, uint16_t slot) const;
    // The book's palette as 256 display pixels: its own palette, else the default one; null when
    // it has neither. Built once per palette, not on every draw.
    const uint16_t* QueryBookPalette16(uint16_t book);
    // The same as 32-bit pixels (blue, green, red, 0 from the low byte up).
    const uint32_t* QueryBookPalette32(uint16_t book);
    // The id of the book's palette set in the palette manager, kNone when it has none.
    uint16_t QueryBookPaletteSetId(uint16_t book) const;
    // The palette of the book's set (else the palette manager's default palette) as display or
    // 32-bit pixels; null without a palette manager or a set. The 8N blitters onto 16- and 32-bit
    // canvases take it before the book's own palette.
    const uint16_t* QueryBookPaletteSet16(uint16_t book);
    const uint32_t* QueryBookPaletteSet32(uint16_t book);
    // Rebuilds the display-pixel tables after a book or default palette was changed in place.
    void RefreshPaletteTables();

    // Draw colour of highlight runs.
    void SetDrawColor(uint32_t bgr);
    void SetDrawColorIndex(uint32_t index);
    uint32_t QueryDrawValue() const { return drawValue_; }
    uint16_t QueryDrawPixel() const { return drawPixel_; }
    uint32_t QueryDrawColorFromIndex() const { return drawColorFromIndex_; }

    // Load-time palette-index remap of type-6 sprites; a null table turns it off.
    void SetRemapTable(const uint8_t* table);
    void RemapBook(uint16_t book);

    // Drawing. Positions are canvas coordinates; a clip rectangle is left, top, right, bottom
    // with right and bottom exclusive (null: the whole canvas). 1 when a blitter drew the sprite.
    int DrawSprite(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t shift = 0,
                   const int32_t* clip = nullptr);
    int DrawSpriteColored(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t shift = 0,
                          const int32_t* clip = nullptr);
    // Left to right mirrored: sprite column k lands on column x + width - k.
    int DrawSpriteMirrored(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags);
    int DrawSpriteDepthTested(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, uint16_t depthBase,
                              int32_t shift = 0);
    // Writes `value` over the sprite's shape instead of its colours (the target is then a depth
    // canvas); the value changes row by row with draw flags 0x20 and 0x40.
    int DrawSpriteDepthMap(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, uint16_t value,
                           int32_t shift = 0);
    // The shape filled with a tiled pattern: the rectangle (sourceX, sourceY, sourceWidth,
    // sourceHeight) of an 8-bit pattern canvas, tiled from (originX, originY); books of format 10
    // on 16-bit canvases take the whole of a 16-bit pattern canvas, tiled from (-originX, -originY).
    int DrawSpriteTextured(int32_t x, int32_t y, uint16_t book, uint16_t slot, int32_t originX, int32_t originY,
                           int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, Canvas* pattern,
                           uint32_t flags);
    void TileSprite(int32_t x, int32_t y, int32_t width, int32_t height, uint16_t book, uint16_t slot, uint32_t flags);
    int IsPixelSet(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags);
    int QuerySpriteRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height, uint16_t book, uint16_t slot,
                        uint32_t flags);
    int IsSpriteOnCanvas(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags);

    // Book editing (sprite_manager_edit.cpp): books built and changed in memory. Sprites of
    // 16-bit books are given and returned in the display layout, as drawing reads them; a sprite
    // that does not check out against the book's flags is refused (code kErrorBadBlock).
    ERRORSTATUS CreateBook(const char* name, uint16_t count, uint16_t* book);
    ERRORSTATUS SetBookSize(uint16_t book, uint16_t count);
    ERRORSTATUS AddSprite(const uint8_t* sprite, uint32_t size, uint16_t book, uint16_t slot);
    ERRORSTATUS DeleteSprite(uint16_t book, uint16_t slot);
    ERRORSTATUS MoveSprites(uint16_t book, uint16_t from, uint16_t to, uint16_t count);
    ERRORSTATUS FindEmptySlot(uint16_t book, uint16_t* slot);
    ERRORSTATUS QuerySpriteSize(uint16_t book, uint16_t slot, uint32_t* size);
    ERRORSTATUS QuerySpriteData(const uint8_t** sprite, uint32_t* size, uint16_t book, uint16_t slot);
    ERRORSTATUS SetSpriteHotSpot(int16_t x, int16_t y, uint16_t book, uint16_t slot);
    ERRORSTATUS SetSpriteExtent(uint16_t book, uint16_t slot, int32_t x, int32_t y);
    ERRORSTATUS QuerySpriteExtent(uint16_t book, uint16_t slot, int32_t* x, int32_t* y);
    ERRORSTATUS GrowExtraBlock(uint16_t book, uint32_t bytes);
    // Sets the book's format record (the compressor does it for the books it fills).
    ERRORSTATUS SetBookFormat(uint16_t book, uint32_t format, uint32_t flags);
    // Gives the book a palette of its own (256 colours in the file layout), saved with it.
    ERRORSTATUS SetBookOwnPalette(uint16_t book, const uint16_t* fileColors);
    // Replaces the sprite of a slot in one step: on any failure the old sprite stays.
    ERRORSTATUS ReplaceSprite(const uint8_t* sprite, uint32_t size, uint16_t book, uint16_t slot);

    // The compressor (sprite_manager_compress.cpp, sprite_compressor.h): a rectangle of the
    // source canvas run-coded into a slot; `flags` are sprite_compressor::kFlag*.
    ERRORSTATUS CompressSprite16(uint16_t book, uint16_t slot, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                                 int16_t hotX, int16_t hotY, const uint8_t* mask, uint32_t key, uint32_t maskPitch,
                                 uint32_t flags, const uint8_t* maskTable = nullptr, Canvas* keyCanvas = nullptr,
                                 const uint16_t* colorTable = nullptr);
    // Type-6 sprites from an 8-bit source canvas (sprite_manager_compress8.cpp): indices whose
    // `transparent` entry is nonzero are transparent, index `key` (low byte) makes highlight runs
    // unless flags has kFlagNoHighlight; `unused` is passed on by CompressSprite16 and ignored.
    ERRORSTATUS CompressSprite8(uint16_t book, uint16_t slot, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                                int16_t hotX, int16_t hotY, const uint8_t* transparent, uint32_t key, uint32_t unused,
                                uint32_t flags);

    // Effects of 8N sprites on 16-bit canvases (sprite_manager_effects.cpp): drawn at a light
    // level (0-15) through the shade table of the book's palette set, a quarter-darkening
    // shadow, and the highlight runs alone. 1 when the sprite reached its blitter.
    int DrawSpriteShaded(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t level,
                         const int32_t* clip = nullptr);
    int DrawSpriteShadow(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                         const int32_t* clip = nullptr);
    int DrawSpriteHighlighted(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                              const int32_t* clip = nullptr);
    // 8N sprites on double-byte canvases (sprite_manager_double_byte.cpp, sprite_blit_double_byte.h):
    // 16-bit canvases whose pixels hold two 8-bit values. The dispatchers place by hot spot and
    // reject what misses the canvas; DrawSpriteIndexPair's position is in units of `divisor`
    // pixels (0 draws nothing). The workers take (x, y) as the top-left corner divided by
    // `divisor` and ignore the flags. 1 when the sprite was drawn.
    int DrawSpriteIndexPair(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor,
                            const int32_t* clip = nullptr);
    int DrawSpriteByteCopy(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, uint32_t unused,
                           const int32_t* clip = nullptr);
    int DrawSpriteIndexMax(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, uint32_t unused,
                           const int32_t* clip = nullptr);
    int IndexPair8NTo16(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor);
    int IndexPair8NTo16Clipped(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor,
                               const int32_t* clip);
    int ByteCopy8NTo16(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor);
    int ByteCopy8NTo16Clipped(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor,
                              const int32_t* clip);
    int IndexMax8NTo16(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor);
    int IndexMax8NTo16Clipped(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor,
                              const int32_t* clip);
    int HalveLevel8NTo16(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor);
    int CopyLowByte8NTo16Clipped(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor,
                                 const int32_t* clip);
    // The palette set (of the palette manager) whose shade table the book's sprites use.
    void SetBookPaletteSet(uint16_t book, uint16_t set);
    // The book's palette (its own, else the default) as 32-bit pixels (red in bits 16-23, green
    // 8-15, blue 0-7); false when it has none.
    bool QueryBookPalette32(uint16_t book, uint32_t table[256]);

    // Compression metrics.
    void ClearMetrics() { metrics_ = SpriteMetrics{}; }
    SpriteMetrics* QueryMetrics() { return &metrics_; }
    static void AddMetrics(SpriteMetrics* sum, const SpriteMetrics* added);
    void LogSpriteMetrics(const SpriteMetrics* record);

private:
    struct BookEntry {
        SpriteBook book;
        Palette* palette = nullptr; // made from the embedded palette
        uint16_t paletteSetId = 0xFFFF;
        uint8_t modified = 0;
        bool reportedUndrawable = false;
        const Palette* tableSource = nullptr; // the palette `table` was built from
        uint16_t* table = nullptr;            // 256 display pixels of a palette not embedded in the book
        // Tables built on first use; each remembers the palette it was built from.
        const Palette* table32Source = nullptr;
        uint32_t* table32 = nullptr; // the own or default palette as 32-bit pixels
        const Palette* setSource16 = nullptr;
        uint16_t* setTable16 = nullptr; // the palette set's palette as display pixels
        const Palette* setSource32 = nullptr;
        uint32_t* setTable32 = nullptr;
        struct PairTable* pairs = nullptr; // 8N literals on 16-bit canvases, two pixels a lookup
        // The run lists of the 16-bit sprites (sprite_spans.h), built at load and again on the
        // first draw after an edit.
        sprite_spans::SpanTable* spans = nullptr;
        bool spansStale = false;
    };

    void Construct();
    bool InUse(uint16_t book) const { return IsInUse(book) && book < entryCount_; }
    void FreeEntry(BookEntry* entry);
    // Palette sets: made for an embedded palette, or loaded by the book's palette name; a
    // failure is logged and leaves the book without a set.
    void AttachPaletteSets(uint16_t slot);
    void ReleasePaletteSet(BookEntry* entry);
    Palette* PaletteOfSet(uint16_t book) const;
    // The pixel pairs of `table` for the book, rebuilt whenever the table's contents differ from
    // the ones it was built from; null when it cannot be allocated.
    const uint32_t* QueryPairTable(uint16_t book, const uint16_t* table);
    // An edit of the book's sprites, slots or format: marks it modified and drops its run lists.
    void MarkEdited(BookEntry& entry);
    // The run list of a slot's sprite, rebuilding the book's lists after an edit; null for none.
    const sprite_spans::SpanList* QuerySpans(uint16_t book, uint16_t slot, const uint8_t* sprite,
                                             sprite_spans::SpanList* list);
    // The sprite to draw, after the checks every draw shares; null when there is nothing to draw.
    const uint8_t* LookUpSprite(uint16_t book, uint16_t slot, bool limitSlot) const;
    const uint8_t* PrepareSprite(uint16_t book, uint16_t slot, bool limitSlot);
    struct DrawSetup;
    // PrepareSprite, the target's view and colours, the hot spot and the rejection test.
    const uint8_t* BeginDraw(uint16_t book, uint16_t slot, uint32_t* flags, int32_t shift, bool limitSlot, int32_t* x,
                             int32_t* y, DrawSetup* setup);
    bool TargetView(const Canvas* canvas, PixelView* view) const;
    bool Setup(uint16_t book, DrawSetup* setup);
    void ReportUndrawable(uint16_t book, const uint8_t* sprite, int32_t depth);
    // The double-byte draws: `op` is a sprite_blit::DoubleByteOp; `place` applies the hot-spot
    // flags and the rejection test of the dispatchers.
    int DrawDoubleByte(int op, int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor,
                       const int32_t* clip, bool place);
    // Rewrites a book's data block without `removed` (a sprite of the book, or null) and with
    // `added` appended; the slot table follows. Nothing changes when the memory is not there.
    ERRORSTATUS RewriteData(BookEntry& entry, const uint8_t* removed, const uint8_t* added, uint32_t addedSize,
                            uint8_t** addedAt);
    uint32_t SpriteBytes(const BookEntry& entry, const uint8_t* sprite) const;
    bool SharedSprite(const BookEntry& entry, uint16_t slot) const;

    PaletteManager* paletteManager_ = nullptr;
    Canvas* source_ = nullptr;
    Canvas* tagSource_ = nullptr;
    Canvas* target_ = nullptr;
    Canvas* depth_ = nullptr;
    uint32_t compressorBufferLimit_ = kCompressorBufferLimit;
    bool remap_ = false;
    uint8_t remapTable_[256] = {};
    BookEntry* entries_ = nullptr;
    uint32_t entryCount_ = 0;
    uint32_t drawValue_ = 0;
    uint16_t drawPixel_ = 0;
    uint32_t drawColorFromIndex_ = 0;
    SpriteMetrics metrics_;
};
