// A map's saved block and the block of a whole map list. Every size and count read from a
// block is checked against the bytes left before anything is allocated or copied.
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/little_endian.h"
#include "engine/core/mem_buffer.h"
#include "engine/core/mem_manager.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_manager.h"
#include "engine/render/tile_map.h"
#include "engine/render/tm_book_list.h"

namespace {

// 4 + 20 + 64 = 88 bytes. The name starts at byte 4 and the sixteen 32-bit fields at byte 24,
// which are the offsets FromBlock reads them from. A block shorter than this is refused before a
// field is read.
constexpr uint32_t kFixedSize = 4 + 20 + 16 * 4; // version, name, fields 3-18

// Returns no error: a failed write has to be found later through the buffer's QueryError, so
// whoever appends must test that before using the bytes.
void Append32(MemBuffer* buffer, uint32_t value) {
    uint8_t bytes[4];
    little_endian::Write32(bytes, value);
    buffer->Write(bytes, 4);
}

// Hands the finished bytes to the caller, who gives them back with Pool().Free as ListToBlock does
// with each map's part. On failure *data and *size are left alone, so the callers set them to null
// and 0 beforehand.
ERRORSTATUS TakeBuffer(MemBuffer* buffer, uint8_t** data, uint32_t* size) {
    void* bytes = nullptr;
    // Trimming comes before the error test, so that an error it raises is caught as well.
    buffer->TrimToSize();
    if (buffer->QueryError())
        return ERRORSTATUS_FAILED;
    buffer->QueryData(&bytes, size);
    // The buffer is a local of the caller and must let go of the bytes before it is destroyed, as
    // they outlive it.
    buffer->Detach();
    *data = static_cast<uint8_t*>(bytes);
    return ERRORSTATUS_OK;
}

// The square size, view centre, margins and zoom of a block (fields 7-14) within the bounds the
// view arithmetic needs; the map's pixel size too.
bool ViewFieldsSound(const uint32_t* f, int32_t w, int32_t h) {
    // The fields were read unsigned. As signed values, anything above 0x7FFFFFFF turns negative,
    // and the lower bound 0 then refuses it; only the view centre may be negative.
    const int32_t squareW = int32_t(f[5]), squareH = int32_t(f[6]);
    const int32_t centreX = int32_t(f[7]), centreY = int32_t(f[8]);
    const int32_t marginColumns = int32_t(f[9]), marginRows = int32_t(f[10]);
    const int32_t zoom = int32_t(f[11]);
    auto within = [](int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; };
    // The extent products are taken in 64 bits because a width times 4096 can pass 32 bits. With
    // squares of 4096 pixels, 131072 columns give exactly 1 << 29 and pass, while 131073 are
    // refused. A square size of 0 is accepted; PixelToColumn and PixelToRow test for it before
    // dividing.
    return within(squareW, 0, TileMap::kMaxSquarePixels) && within(squareH, 0, TileMap::kMaxSquarePixels) &&
           int64_t(w) * squareW <= TileMap::kMaxPixelExtent && int64_t(h) * squareH <= TileMap::kMaxPixelExtent &&
           within(centreX, -TileMap::kMaxPixelExtent, TileMap::kMaxPixelExtent) &&
           within(centreY, -TileMap::kMaxPixelExtent, TileMap::kMaxPixelExtent) &&
           within(marginColumns, 0, TileMap::kMaxMargin) && within(marginRows, 0, TileMap::kMaxMargin) &&
           within(zoom, 0, TileMap::kMaxZoom);
}

} // namespace

// Writes the fixed part, the book list, the brush list and then the cells row by row. FromBlock
// walks the same order and no part carries a tag, so a change to either must be made in both. On
// failure *data stays null and *size 0.
ERRORSTATUS TileMap::ToBlock(uint8_t** data, uint32_t* size) {
    *data = nullptr;
    *size = 0;
    MemBuffer buffer(&Pool());
    Append32(&buffer, kBlockVersion);
    buffer.Write(name_, kNameSize);
    // The order here is the index order of f[] in FromBlock: cellsPerSquare_ is f[0], layerMask_
    // is f[15].
    const uint32_t fields[] = {cellsPerSquare_,
                               uint32_t(width_),
                               uint32_t(height_),
                               defaultCode_,
                               secondCode_,
                               uint32_t(squarePixelWidth_),
                               uint32_t(squarePixelHeight_),
                               uint32_t(viewCentreX_),
                               uint32_t(viewCentreY_),
                               uint32_t(marginColumns_),
                               uint32_t(marginRows_),
                               uint32_t(zoom_),
                               uint32_t(baseWidth_),
                               uint32_t(baseHeight_),
                               flags_,
                               layerMask_};
    for (uint32_t field : fields)
        Append32(&buffer, field);

    uint8_t* part = nullptr;
    uint32_t partSize = 0;
    if (bookList_) {
        if (bookList_->ListToBlock(&part, &partSize) != ERRORSTATUS_OK) {
            DebugMessage("Failed to save the tile library list in TileMap::ToBlock");
            return ERRORSTATUS_FAILED;
        }
        buffer.Write(part, partSize);
        Pool().Free(&part);
    } else {
        // A zero takes the place of the book list, because FromBlock reads a list at this position
        // whether or not the map had books.
        Append32(&buffer, 0);
    }
    if (TileBrush::ActiveeeListToBlock(brushes_, &part, &partSize) != ERRORSTATUS_OK) {
        DebugMessage("Failed to save the tile brush list in TileMap::ToBlock");
        return ERRORSTATUS_FAILED;
    }
    buffer.Write(part, partSize);
    Pool().Free(&part);

    // Room for every cell at once: growing step by step would copy a large map's block over and
    // over.
    uint64_t cells = 0;
    // The layer mask has 32 bits, so cells from 32 on are stored regardless, and testing i >= 32
    // first avoids a shift past the width of the mask. With 3 cells and mask 0x5, cells 0 and 2
    // are stored: on a map of 100 x 50 squares that is 2 * 4 * 5000 = 40000 bytes.
    for (uint32_t i = 0; i < cellsPerSquare_; ++i)
        cells += (i >= 32 || (layerMask_ >> i) & 1) ? 1 : 0;
    const uint64_t bytes = cells * 4 * uint64_t(width_ > 0 ? width_ : 0) * uint64_t(height_ > 0 ? height_ : 0);
    // Reserve gets a 32-bit size, so a larger total skips it rather than being cut short by the
    // cast.
    if (bytes < UINT32_MAX)
        buffer.Reserve(uint32_t(bytes));
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            const uint32_t* square = QuerySquare(x, y);
            for (uint32_t i = 0; i < cellsPerSquare_; ++i)
                if (i >= 32 || (layerMask_ >> i) & 1)
                    Append32(&buffer, square[i]);
        }
    // The one place where errors of all the writes above are noticed.
    if (buffer.QueryError() || TakeBuffer(&buffer, data, size) != ERRORSTATUS_OK) {
        DebugMessage("An error occured when trying to save data in TileMap::ToBlock");
        return ERRORSTATUS_FAILED;
    }
    return ERRORSTATUS_OK;
}

// Checks the book list, brush list and cell bytes first and changes the map afterwards. Bytes
// after the last cell are no error: *consumed tells the caller where this map ended, which is how
// ListFromBlock finds the next one. It stays 0 on failure.
ERRORSTATUS TileMap::FromBlock(const uint8_t* data, uint32_t size, uint32_t* consumed) {
    if (consumed)
        *consumed = 0;
    if (!data || size < kFixedSize) {
        DebugError("TileMap block too short");
        return ERRORSTATUS_FAILED;
    }
    if (little_endian::Read32(data) != kBlockVersion) {
        DebugError("Unknown TileMap version");
        return ERRORSTATUS_FAILED;
    }
    uint32_t f[16];
    for (int i = 0; i < 16; ++i)
        f[i] = little_endian::Read32(data + 24 + 4 * i);
    // A count of 0 is read as 1, and bit 0 of the layer mask is forced on below, so every square
    // has its code in cell 0 and that cell is read from the block.
    const uint32_t cells = f[0] ? f[0] : 1;
    const int32_t w = int32_t(f[1]), h = int32_t(f[2]);
    const uint32_t layerMask = f[15] | 1;
    // Stored cells per square: those the layer mask selects (every cell from 32 on).
    uint32_t storedCells = 0;
    // Must count as the saving loop in ToBlock does. With 40 cells and mask 0x3 this gives 2, and
    // the 8 cells from 32 on make it 10.
    for (uint32_t i = 0; i < cells && i < 32; ++i)
        storedCells += (layerMask >> i) & 1;
    if (cells > 32)
        storedCells += cells - 32;
    if (w < 0 || h < 0 || cells > 0xFFFF || uint64_t(w) * uint64_t(h) * cells * sizeof(uint32_t) > 0x7FFFFFFF) {
        DebugErrorF("TileMap block of %d x %d squares of %u cells refused", w, h, cells);
        return ERRORSTATUS_FAILED;
    }
    if (!ViewFieldsSound(f, w, h)) {
        DebugErrorF("TileMap block view refused: squares %d x %d px, centre %d,%d, margins %d,%d, zoom %d",
                    int32_t(f[5]), int32_t(f[6]), int32_t(f[7]), int32_t(f[8]), int32_t(f[9]), int32_t(f[10]),
                    int32_t(f[11]));
        return ERRORSTATUS_FAILED;
    }

    uint32_t at = kFixedSize;
    uint32_t used = 0;
    // The names are read into a list of their own and join the map's only once the block is sound.
    TMBookList* books = nullptr;
    // A failing read may still have filled part of the list, so it is deleted here too. Until the
    // names are merged further down, each error return has to delete it.
    if (TMBookList::ListFromBlock(data + at, size - at, &used, &books) != ERRORSTATUS_OK) {
        if (books)
            books->DeleteList();
        ENGINE_ASSERT();
        DebugError("TileMap block: damaged book list");
        return ERRORSTATUS_FAILED;
    }
    at += used;
    // Check that the brush list and every cell are there before the map is touched.
    const uint8_t* brushList = data + at;
    const uint32_t brushBytesLeft = size - at;
    {
        uint32_t probe = 0;
        if (brushBytesLeft < 2)
            probe = 1;
        else {
            // Walks the brush list without reading it into brushes: a 16-bit count, then per entry
            // two bytes and a zero-terminated name. One entry named "ab" starts at 2, its name at
            // 4, its terminator is at 6, and p ends at 7, the length of the list.
            const uint32_t count = little_endian::Read16(brushList);
            uint32_t p = 2;
            for (uint32_t i = 0; i < count && !probe; ++i) {
                // The name's start is compared with the bytes left before memchr runs, since the
                // length passed to it is unsigned and would wrap round.
                const void* end =
                    p + 2 < brushBytesLeft ? std::memchr(brushList + p + 2, 0, brushBytesLeft - p - 2) : nullptr;
                if (!end)
                    probe = 1;
                else
                    p = uint32_t(static_cast<const uint8_t*>(end) - brushList) + 1;
            }
            used = p;
        }
        if (probe) {
            if (books)
                books->DeleteList();
            DebugError("TileMap block: damaged brush list");
            return ERRORSTATUS_FAILED;
        }
    }
    const uint64_t cellBytes = uint64_t(w) * uint64_t(h) * storedCells * 4;
    if (uint64_t(at) + used + cellBytes > size) {
        if (books)
            books->DeleteList();
        DebugErrorF("TileMap block: %d x %d squares run past the block", w, h);
        return ERRORSTATUS_FAILED;
    }
    // The map's own list gets the names through AddBook, so the temporary list can be deleted
    // straight after.
    for (TMBookList* book = books; book; book = book->QueryNext())
        TMBookList::AddBook(bookList_, book->name, &bookList_);
    if (books)
        books->DeleteList();

    std::memcpy(name_, data + 4, kNameSize);
    // The block may hold 20 bytes without a terminator; at most 19 characters are kept.
    name_[kNameSize - 1] = 0;
    // The cell count has to be in place before NewMap, which is given only the width and height.
    SetSquareLayout(cells);
    defaultCode_ = f[3];
    secondCode_ = f[4];
    squarePixelWidth_ = int32_t(f[5]);
    squarePixelHeight_ = int32_t(f[6]);
    viewCentreX_ = int32_t(f[7]);
    viewCentreY_ = int32_t(f[8]);
    marginColumns_ = int32_t(f[9]);
    marginRows_ = int32_t(f[10]);
    zoom_ = int32_t(f[11]);
    baseWidth_ = int32_t(f[12]);
    baseHeight_ = int32_t(f[13]);
    flags_ = f[14];
    layerMask_ = layerMask;

    // The loop walks bookList_ itself, so the books are added with addToList 0: their names are in
    // the list already.
    for (TMBookList* book = bookList_; book; book = book->QueryNext())
        AddTileBook(book->name, 0);
    TileBrush::ResetIndexes(brushes_);
    uint32_t brushUsed = 0;
    TileBrush::ReadActiveList(brushes_, brushList, brushBytesLeft, &brushUsed, TileMapShared().tileManager,
                              TileMapShared().spriteManager);
    // Advances by the length the walk above measured, not by brushUsed, because the check that the
    // cells fit was made with that length.
    at += used;
    GenerateLookupTable();

    if (NewMap(w, h) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            uint32_t* square = QuerySquare(x, y);
            // Cells left out by the mask took no bytes, so they become 0 and the read position
            // stays put. With 3 cells and mask 0x5, stored values 7 and 9 load as 7, 0, 9.
            for (uint32_t i = 0; i < cellsPerSquare_; ++i) {
                if (i >= 32 || (layerMask_ >> i) & 1) {
                    square[i] = little_endian::Read32(data + at);
                    at += 4;
                } else {
                    square[i] = 0;
                }
            }
        }
    if (consumed)
        *consumed = at;
    return ERRORSTATUS_OK;
}

// Saves from this map to the end of the list, so call it on the first map to save them all. The
// count goes in front because the map blocks follow one another with no end mark.
ERRORSTATUS TileMap::ListToBlock(uint8_t** data, uint32_t* size) {
    *data = nullptr;
    *size = 0;
    MemBuffer buffer(&Pool());
    Append32(&buffer, uint32_t(CountList()));
    for (TileMap* map = this; map; map = map->QueryNext()) {
        uint8_t* part = nullptr;
        uint32_t partSize = 0;
        if (map->ToBlock(&part, &partSize) != ERRORSTATUS_OK) {
            DebugError("Error in saving a list of tile maps");
            return ERRORSTATUS_FAILED;
        }
        buffer.Write(part, partSize);
        Pool().Free(&part);
    }
    if (TakeBuffer(&buffer, data, size) != ERRORSTATUS_OK) {
        DebugError("Error in saving a list of tile maps");
        return ERRORSTATUS_FAILED;
    }
    return ERRORSTATUS_OK;
}

// This map only serves to make objects of its concrete class through CreateNew; it is neither
// changed nor put into the new list. A count of 0 succeeds with a null list.
ERRORSTATUS TileMap::ListFromBlock(const uint8_t* data, uint32_t size, uint32_t* consumed, TileMap** list) {
    if (consumed)
        *consumed = 0;
    *list = nullptr;
    if (!data || size < 4)
        return ERRORSTATUS_FAILED;
    const uint32_t count = little_endian::Read32(data);
    uint32_t at = 4;
    TileMap* head = nullptr;
    // Nothing is allocated from the count itself. Each map needs at least its fixed 88 bytes, so a
    // count too large for the block ends in a failed FromBlock.
    for (uint32_t i = 0; i < count; ++i) {
        TileMap* map = CreateNew();
        uint32_t used = 0;
        // The map joins the list before it is loaded, so that when FromBlock fails, deleting the
        // list frees it together with the maps loaded earlier. If CreateNew fails on the first
        // map, head is still null and the delete gets a null pointer, which does nothing.
        if (!map || (map->AddToList(&head), map->FromBlock(data + at, size - at, &used) != ERRORSTATUS_OK)) {
            DebugError("Error loading TileMap list from block");
            if (head)
                head->DeleteList();
            else
                delete map;
            return ERRORSTATUS_FAILED;
        }
        at += used;
    }
    if (consumed)
        *consumed = at;
    *list = head;
    return ERRORSTATUS_OK;
}
