/*
 * Keeps loaded sprite books and hands out what drawing needs from them: sprite records, pixel
 * tables made from palettes, span lists, the draw colour and remapped indices. The base class runs
 * the slots, and entries_ lies beside its table under the same index, so SetNumBooks resizes both
 * together. LoadBook fills an entry and FreeBook empties it, along with the tables it owns.
 * CachedTable makes pixel tables on first request and recognises them by palette address, so
 * RefreshPaletteTables has to run after a palette's colours change in place.
 */
#include "engine/sprites/sprite_manager.h"

#include <cstring>
#include <new>

#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/book_palette_ops.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/palette_manager.h"
#include "engine/sprites/display_format.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_runs.h"
#include "engine/sprites/sprite_spans.h"

namespace {

using namespace sprite_format;

// A macro rather than a function, so that __LINE__ is the line of the failed check.
#define SPRMAN_ASSERT() _AssertMsg("SPRMAN", __LINE__)

// A palette's colours in the file layout (red 11-15, green 6-10, blue 1-5).
void PaletteToFile(Palette* palette, uint16_t out[256]) {
    for (uint32_t i = 0; i < 256; ++i) {
        // Red is in the low byte here. Pure red 0x0000FF becomes 31 << 11 = 0xF800, and pure blue
        // 0xFF0000 becomes 31 << 1 = 0x003E; bit 0 stays clear.
        const uint32_t bgr = palette->QueryEntryRGB(i, palette->QueryCurrentTable());
        out[i] =
            static_cast<uint16_t>((((bgr >> 3) & 31) << 11) | (((bgr >> 11) & 31) << 6) | (((bgr >> 19) & 31) << 1));
    }
}

void BuildTable(const Palette* palette, uint16_t out[256]) {
    const PixelFormat16 format = CurrentDisplayFormat16();
    for (uint32_t i = 0; i < 256; ++i)
        out[i] = format.FromRgb(palette->QueryEntryRGB(i, palette->QueryCurrentTable()));
}

// Blue in the low byte, then green and red, as 32-bit canvases hold them.
void BuildTable(const Palette* palette, uint32_t out[256]) {
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t bgr = palette->QueryEntryRGB(i, palette->QueryCurrentTable());
        // Swaps the outer bytes and leaves green in place: 0x112233 becomes 0x332211.
        out[i] = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    }
}

// The table of `palette`, built when it is missing or was built from another palette.
template <class T> const T* CachedTable(const Palette* palette, T** table, const Palette** source) {
    if (!palette)
        return nullptr;
    // Compares the palette's address, not its colours. A palette edited in place still matches
    // until its source is cleared.
    if (*table && *source == palette)
        return *table;
    // A table left from another palette is filled again in its old memory, so allocation happens
    // once per table.
    if (!*table && DataManager::Pool().Allocate(table, static_cast<uint32_t>(sizeof(T)) * 256, __FILE__, __LINE__) != 0)
        return nullptr;
    BuildTable(palette, *table);
    *source = palette;
    return *table;
}

} // namespace

struct PairTable {
    uint16_t from[256]; // the table the pairs were made from
    // Indexed by two palette indices, high << 8 | low. The 65536 entries take 256 KB for each book
    // that asks for pairs.
    uint32_t pairs[65536];
};

namespace {

template <class T> void FreeTable(T** table) {
    if (*table)
        DataManager::Pool().Free(table);
}

} // namespace

SpriteManager::SpriteManager() {
    Construct();
}

SpriteManager::SpriteManager(Library* library, PaletteManager* paletteManager) : DataManager(library) {
    Construct();
    SetPaletteManager(paletteManager);
}

void SpriteManager::Construct() {
    // Book and default palettes are copied and deleted through these.
    InstallBookPaletteOps();
    blockType_ = kBlockType;
    // Called during construction, this is the class's own SetNumBooks, which sizes entries_ as
    // well as the base's table.
    SetNumBooks(kInitialBooks);
}

SpriteManager::~SpriteManager() {
    // The books go first, while entries_ still exists, because FreeBook reads the entry of the
    // slot it frees. The loop below then clears whatever the entries still hold, and the array
    // itself goes last.
    ReleaseAllBooks();
    FreeReleasedBooks();
    FreeAllBooks();
    for (uint32_t i = 0; i < entryCount_; ++i)
        FreeEntry(&entries_[i]);
    if (entries_)
        Pool().Free(&entries_);
}

// Frees all that an entry owns and puts it back to its defaults. The reset comes last because
// ReleasePaletteSet still needs the set id. Slot state, names and memoryUsed_ are not touched;
// FreeBook looks after those.
void SpriteManager::FreeEntry(BookEntry* entry) {
    sprite_book::Free(&entry->book, &Pool());
    delete entry->palette;
    FreeTable(&entry->table);
    FreeTable(&entry->table32);
    FreeTable(&entry->setTable16);
    FreeTable(&entry->setTable32);
    FreeTable(&entry->pairs);
    sprite_spans::FreeTable(&entry->spans, &Pool());
    // A set left behind would go to the next book of the slot and never be purged.
    ReleasePaletteSet(entry);
    *entry = BookEntry{};
}

void SpriteManager::ReleasePaletteSet(BookEntry* entry) {
    if (entry->paletteSetId != kNone && paletteManager_)
        paletteManager_->ReleaseBook(entry->paletteSetId, 0);
    entry->paletteSetId = kNone;
    // The set's palette may be gone after the release, and a later one could have the same
    // address. Clearing the sources stops CachedTable from taking the old colours for the new
    // palette's; the table memory stays for reuse.
    entry->setSource16 = nullptr;
    entry->setSource32 = nullptr;
}

void SpriteManager::SetPaletteManager(PaletteManager* paletteManager) {
    // Setting the same manager again must not cost the books their sets.
    if (paletteManager == paletteManager_)
        return;
    // Set ids only mean something in the manager that gave them.
    for (uint32_t i = 0; i < entryCount_; ++i)
        ReleasePaletteSet(&entries_[i]);
    // Changed only after the loop, since ReleasePaletteSet gives the sets back through
    // paletteManager_. Books already loaded are left without a set; LoadBook attaches sets through
    // the new manager from here on.
    paletteManager_ = paletteManager;
}

void SpriteManager::SetNumBooks(uint32_t count) {
    // kNoSlot stands for no slot, so the highest usable index is kNoSlot - 1.
    if (count > kNoSlot)
        count = kNoSlot;
    BookEntry* fresh = nullptr;
    // The new array is obtained before anything is changed, so a failure here leaves books and
    // entries as they were. A count of 0 allocates nothing and fresh stays null.
    if (count && Pool().Allocate(&fresh, static_cast<uint32_t>(sizeof(BookEntry)) * count, __FILE__, __LINE__) != 0) {
        DebugMessage("Memory allocation error");
        return;
    }
    // Pool memory is raw, so each entry is constructed in place before it is assigned to or freed.
    for (uint32_t i = 0; i < count; ++i)
        new (&fresh[i]) BookEntry{};
    // The base frees the books beyond the new count through FreeBook, on the old entries.
    DataManager::SetNumBooks(count);
    if (capacity_ != count) {
        // The base could not resize: keep the entries matching its table.
        if (fresh)
            Pool().Free(&fresh);
        return;
    }
    // Going from 100 books to 60 keeps entries 0 to 59 and frees 60 to 99. Going from 60 to 100
    // keeps all 60, and the other 40 stay at their defaults.
    const uint32_t kept = count < entryCount_ ? count : entryCount_;
    // The copy takes over the entry's pointers. The old copies must therefore be dropped without
    // FreeEntry, which would free memory the new entries use.
    for (uint32_t i = 0; i < kept; ++i)
        fresh[i] = entries_[i];
    for (uint32_t i = kept; i < entryCount_; ++i)
        FreeEntry(&entries_[i]);
    if (entries_)
        Pool().Free(&entries_);
    entries_ = fresh;
    entryCount_ = count;
}

// ---- books

ERRORSTATUS SpriteManager::LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) {
    uint16_t free = kNoSlot;
    if (FindFreeBookSlot(&free) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    if (free >= entryCount_)
        return Fail(kErrorNoSlot);
    BookEntry& entry = entries_[free];
    // Clears anything still in the entry, since Load writes over the book's pointers.
    FreeEntry(&entry);
    uint16_t code = 0;
    if (sprite_book::Load(name, data, size, &Pool(), CurrentDisplayFormat16(), &entry.book, &code) != 0)
        return Fail(code);
    // The slot is taken only once the load has succeeded, so a bad book leaves it free. The steps
    // below need it taken: the set name comes from the slot's book name, and RemapBook refuses a
    // slot not in use.
    TakeSlot(free, name, entry.book.count, 0);
    // Data bytes plus 4 for each sprite: 1000 bytes with 20 sprites count as 1080. FreeBook
    // subtracts by the same formula, so the two must change together. Added before PurgeBooks so
    // that the purge sees the new total.
    memoryUsed_ += entry.book.dataSize + 4u * entry.book.count;
    PurgeBooks();
    if (entry.book.palette) {
        entry.palette = new Palette();
        entry.palette->SetValuesFromRaw16(entry.book.palette, 0, 256);
    }
    entry.spans = sprite_spans::BuildTable(entry.book, &Pool());
    SetBookPaletteName(free, entry.book.paletteName);
    // Comes after the palette object is made and the name is set, as it builds a set from the
    // first.
    AttachPaletteSets(free);
    *slot = free;
    if (remap_)
        RemapBook(free);
    return ERRORSTATUS_OK;
}

void SpriteManager::FreeBook(uint16_t slot) {
    if (slot >= capacity_)
        return;
    // Read before ClearSlot wipes it; a kept slot gets its state back at the end.
    const uint8_t state = QueryBookState(slot);
    if (slot < entryCount_) {
        BookEntry& entry = entries_[slot];
        // Worked out before FreeEntry, which resets the book's size and count to their defaults.
        const uint32_t bytes = entry.book.dataSize + 4u * entry.book.count;
        // memoryUsed_ is held at 0 rather than allowed to go below it.
        memoryUsed_ = memoryUsed_ > bytes ? memoryUsed_ - bytes : 0;
        FreeEntry(&entry);
    }
    DeleteTagList(slot);
    ReleaseBookPalette(slot);
    std::memset(paletteNames_[slot], 0, kNameSize);
    ClearSlot(slot);
    if (state == kStateKept)
        SetBookState(slot, kStateKept);
}

ERRORSTATUS SpriteManager::RequestTagBlock(const uint8_t* data, uint32_t size, uint8_t** block, uint32_t* blockSize) {
    uint16_t code = 0;
    // A failure that comes with code 0 is returned as a plain failure, without going through Fail.
    if (sprite_book::CopyTagBlock(data, size, &Pool(), block, blockSize, &code) != 0)
        return code ? Fail(code) : ERRORSTATUS_FAILED;
    return ERRORSTATUS_OK;
}

void SpriteManager::ReleaseTagBlock(uint8_t** block) {
    if (block && *block)
        Pool().Free(block);
}

ERRORSTATUS SpriteManager::RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) {
    if (!InUse(slot))
        return Fail(kErrorBadBook);
    BookEntry& entry = entries_[slot];
    // What is written is the book as it stands: its palette object and its palette name.
    SpriteBook book = entry.book;
    // Lives on the stack and is pointed to by book.palette, which is good until this function
    // returns; BuildSaveBlock runs within that time.
    uint16_t colors[256];
    // The palette read at load is not written back. A book with no palette object is saved without
    // colours.
    book.palette = nullptr;
    if (entry.palette) {
        PaletteToFile(entry.palette, colors);
        book.palette = colors;
    }
    std::memcpy(book.paletteName, paletteNames_[slot], sizeof(book.paletteName));
    book.paletteName[sizeof(book.paletteName) - 1] = '\0';
    uint8_t* tags = nullptr;
    uint32_t tagSize = 0;
    // If the tag list cannot be turned into a block, the book is saved with no tags rather than
    // refused.
    if (tagLists_[slot] && BookTag::ListToBlock(tagLists_[slot], &tags, &tagSize) != ERRORSTATUS_OK) {
        tags = nullptr;
        tagSize = 0;
    }
    uint16_t code = 0;
    const ERRORSTATUS result =
        sprite_book::BuildSaveBlock(book, tags, tagSize, &Pool(), CurrentDisplayFormat16(), block, size, &code);
    // The tag block is temporary and is released whether or not the save block was built.
    if (tags)
        BookTag::ReleaseBlock(&tags);
    return result == ERRORSTATUS_OK ? ERRORSTATUS_OK : Fail(code);
}

void SpriteManager::ReleaseSaveBlock(uint8_t** block) {
    if (block && *block)
        Pool().Free(block);
}

// ---- palettes

void SpriteManager::AttachPaletteSets(uint16_t slot) {
    BookEntry& entry = entries_[slot];
    if (!paletteManager_)
        return;
    char bookName[kNameSize] = {};
    QueryBookName(slot, bookName);
    // A book with its own palette gets a set named after it: "Trees" gives "TreesPal". If the set
    // cannot be made, the book stays loaded with paletteSetId at kNone.
    if (entry.palette) {
        char setName[kNameSize];
        SafeStrNCpy(setName, bookName, sizeof(setName));
        StrNCatSafe(setName, "Pal", sizeof(setName));
        uint16_t id = kNone;
        if (paletteManager_->CreatePaletteSet(setName, Palette::kColors, &id) != ERRORSTATUS_OK) {
            DebugErrorF("Unable to create palette for book %s", bookName);
        } else {
            entry.paletteSetId = id;
            paletteManager_->BuildShadeTables(entry.palette, id);
        }
    }
    if (entry.book.flags & kBookPaletteName) {
        uint16_t id = kNone;
        if (paletteManager_->LoadPalette(entry.book.paletteName, &id) != ERRORSTATUS_OK) {
            DebugErrorF("Unable to load tile palette %s", entry.book.paletteName);
        } else {
            // A block may carry both; the named set wins, and the one made above is let go.
            ReleasePaletteSet(&entry);
            entry.paletteSetId = id;
        }
    }
}

Palette* SpriteManager::PaletteOfSet(uint16_t book) const {
    // kNone is tested here, so callers may ask about a book without a set and get null.
    if (!paletteManager_ || book >= entryCount_ || entries_[book].paletteSetId == kNone)
        return nullptr;
    return paletteManager_->QueryBookPalette(entries_[book].paletteSetId);
}

Palette* SpriteManager::QueryBookPalette(uint16_t slot) {
    if (slot >= slotsInUse_)
        return nullptr;
    // Three sources in order: the palette that came with the book, the one the base holds for the
    // slot, then the palette of the attached set.
    if (slot < entryCount_ && entries_[slot].palette)
        return entries_[slot].palette;
    Palette* palette = DataManager::QueryBookPalette(slot);
    return palette ? palette : PaletteOfSet(slot);
}

uint16_t SpriteManager::QueryBookPaletteSetId(uint16_t book) const {
    return book < entryCount_ ? entries_[book].paletteSetId : kNone;
}

const uint32_t* SpriteManager::QueryBookPalette32(uint16_t book) {
    if (book == kNone || !InUse(book))
        return nullptr;
    BookEntry& entry = entries_[book];
    // The attached set is not tried here; its colours come from QueryBookPaletteSet32. The
    // returned table belongs to the entry and goes with it in FreeEntry.
    const Palette* palette = entry.palette ? entry.palette : DataManager::QueryBookPalette(book);
    return CachedTable(palette, &entry.table32, &entry.table32Source);
}

const uint16_t* SpriteManager::QueryBookPaletteSet16(uint16_t book) {
    if (book == kNone || !InUse(book))
        return nullptr;
    BookEntry& entry = entries_[book];
    // Set tables have their own memory and source, apart from the book palette's, so asking for
    // both in turn does not rebuild either.
    return CachedTable<uint16_t>(PaletteOfSet(book), &entry.setTable16, &entry.setSource16);
}

const uint32_t* SpriteManager::QueryBookPaletteSet32(uint16_t book) {
    if (book == kNone || !InUse(book))
        return nullptr;
    BookEntry& entry = entries_[book];
    return CachedTable<uint32_t>(PaletteOfSet(book), &entry.setTable32, &entry.setSource32);
}

// For edits that change a sprite's data. The spans describe the old rows, so they are dropped at
// once and made again by the next QuerySpans.
void SpriteManager::MarkEdited(BookEntry& entry) {
    entry.modified = 1;
    sprite_spans::FreeTable(&entry.spans, &Pool());
    entry.spansStale = true;
}

const sprite_spans::SpanList* SpriteManager::QuerySpans(uint16_t book, uint16_t slot, const uint8_t* sprite,
                                                        sprite_spans::SpanList* list) {
    // The index is not checked here; book must be below entryCount_.
    BookEntry& entry = entries_[book];
    if (entry.spansStale) {
        // Rebuilt here rather than after each edit, so that filling a book sprite by sprite
        // does not rebuild it once per sprite.
        entry.spans = sprite_spans::BuildTable(entry.book, &Pool());
        entry.spansStale = false;
    }
    // Returns the caller's own list when spans were found for this sprite, and null otherwise, so
    // the result lives as long as that list.
    return sprite_spans::QuerySpans(entry.spans, slot, sprite, entry.book.flags, list) ? list : nullptr;
}

const uint32_t* SpriteManager::QueryPairTable(uint16_t book, const uint16_t* table) {
    if (!table || !InUse(book))
        return nullptr;
    // The whole table is compared by content, not by address, so a table rewritten in place is
    // noticed without RefreshPaletteTables.
    BookEntry& entry = entries_[book];
    // 512 bytes compared per draw against 65536 entries rebuilt only when a palette changed.
    if (entry.pairs && std::memcmp(entry.pairs->from, table, sizeof(entry.pairs->from)) == 0)
        return entry.pairs->pairs;
    if (!entry.pairs &&
        DataManager::Pool().Allocate(&entry.pairs, static_cast<uint32_t>(sizeof(PairTable)), __FILE__, __LINE__) != 0)
        return nullptr;
    std::memcpy(entry.pairs->from, table, sizeof(entry.pairs->from));
    // The low index fills the low half. Pair 0x0102 holds table[2] in bits 0-15 and table[1] in
    // bits 16-31, so on a little-endian machine two index bytes read as one word give two pixels
    // in the same order.
    for (uint32_t high = 0; high < 256; ++high)
        for (uint32_t low = 0; low < 256; ++low)
            entry.pairs->pairs[high << 8 | low] = uint32_t(table[low]) | uint32_t(table[high]) << 16;
    return entry.pairs->pairs;
}

const uint16_t* SpriteManager::QueryBookPalette16(uint16_t book) {
    if (book == kNone || !InUse(book))
        return nullptr;
    BookEntry& entry = entries_[book];
    // palette16 is a table kept inside the book, and RefreshPaletteTables rebuilds it directly.
    // Other books go through the cache with the base's palette.
    if (entry.palette && entry.book.palette16)
        return entry.book.palette16;
    return CachedTable<uint16_t>(DataManager::QueryBookPalette(book), &entry.table, &entry.tableSource);
}

// To be called after palette colours or the display format change. Cached tables are only marked:
// with a null source, CachedTable fills them again on the next request, and their memory is kept.
void SpriteManager::RefreshPaletteTables() {
    for (uint32_t i = 0; i < entryCount_; ++i) {
        BookEntry& entry = entries_[i];
        entry.tableSource = nullptr;
        entry.table32Source = nullptr;
        entry.setSource16 = nullptr;
        entry.setSource32 = nullptr;
        // palette16 has no source to clear, because QueryBookPalette16 returns it as it is, so it
        // is rebuilt now.
        if (entry.palette && entry.book.palette16)
            BuildTable(entry.palette, entry.book.palette16);
    }
}

// ---- queries

ERRORSTATUS SpriteManager::QuerySpriteInfo(uint16_t book, uint16_t slot, uint16_t* width, uint16_t* height,
                                           int16_t* hotX, int16_t* hotY) {
    const uint8_t* sprite = QuerySprite(book, slot);
    if (!sprite)
        return ERRORSTATUS_FAILED;
    const SpriteHeader header = QuerySpriteHeader(sprite);
    // Each output is optional; a null pointer skips that field.
    if (width)
        *width = header.width;
    if (height)
        *height = header.height;
    if (hotX)
        *hotX = header.hotX;
    if (hotY)
        *hotY = header.hotY;
    return ERRORSTATUS_OK;
}

const uint8_t* SpriteManager::QuerySprite(uint16_t book, uint16_t slot) const {
    if (!InUse(book))
        return nullptr;
    return sprite_book::QuerySprite(entries_[book].book, slot);
}

SpriteBookFormat SpriteManager::QueryBookFormat(uint16_t book) const {
    if (!InUse(book)) {
        // Asking for the format of a slot not in use is a caller's mistake and is reported, unlike
        // in QuerySprite, which quietly returns null.
        SPRMAN_ASSERT();
        return {};
    }
    return {entries_[book].book.format, entries_[book].book.flags};
}

uint8_t SpriteManager::QueryBookModified(uint16_t book) const {
    return InUse(book) ? entries_[book].modified : 0;
}

// ---- colours

void SpriteManager::SetDrawColor(uint32_t bgr) {
    // Both forms are stored: the colour as given, and the same colour as a pixel of the current
    // display format. The pixel is worked out now, so it has to be set again if the format
    // changes.
    drawValue_ = bgr;
    drawPixel_ = CurrentDisplayFormat16().FromRgb(bgr);
}

void SpriteManager::SetDrawColorIndex(uint32_t index) {
    // The index is stored whole, but only its low 8 bits choose the colour: 300 is stored as 300
    // and looks up entry 44. Without a global palette the colour is 0, black.
    drawValue_ = index;
    Palette* palette = Canvas::QueryGlobalPalette();
    drawColorFromIndex_ = palette ? palette->QueryEntryRGB(index & 0xFF, 0) : 0;
    drawPixel_ = CurrentDisplayFormat16().FromRgb(drawColorFromIndex_);
}

// ---- remap

void SpriteManager::SetRemapTable(const uint8_t* table) {
    // The table is copied, so the caller may free it afterwards. Null turns remapping off. Books
    // already loaded do not change here; LoadBook remaps those that come later.
    remap_ = table != nullptr;
    if (table)
        std::memcpy(remapTable_, table, sizeof(remapTable_));
}

// Rewrites pixels in place, so a second call maps the mapped values again: with 3 -> 5 and 5 -> 9,
// a pixel of 3 becomes 5 and then 9.
void SpriteManager::RemapBook(uint16_t book) {
    if (!InUse(book) || !remap_) {
        SPRMAN_ASSERT();
        return;
    }
    BookEntry& entry = entries_[book];
    for (uint16_t slot = 0; slot < entry.book.count; ++slot) {
        uint8_t* sprite = entry.book.sprites[slot];
        if (!sprite)
            continue;
        const SpriteHeader header = QuerySpriteHeader(sprite);
        // Sprites of other types are left as they are, since the walk below reads type 6 rows.
        if (header.type != kType256Uncompressed)
            continue;
        const uint8_t* row = sprite + header.headerSize;
        for (uint32_t r = 0; r < header.height; ++r) {
            // ForEachRun returns the start of the next row, so the rows have to be walked in
            // order.
            row = ForEachRun<Format6>(row, entry.book.flags, [&](const SpriteRun& run) {
                // The run points into this sprite through a const pointer; its offset from sprite
                // gives the same byte through the writable one.
                uint8_t* data = sprite + (run.data - sprite);
                if (run.kind == RunKind::kFill || run.kind == RunKind::kLiteral)
                    for (uint32_t i = 0; i < run.bytes; ++i)
                        data[i] = remapTable_[data[i]];
            });
        }
    }
    // Set directly and not through MarkEdited: pixel values were changed but no run lengths, so
    // the spans are kept.
    entry.modified = 1;
}

// ---- metrics

void SpriteManager::AddMetrics(SpriteMetrics* sum, const SpriteMetrics* added) {
    // A null on either side makes the call do nothing.
    if (!sum || !added)
        return;
    // The casts keep 16-bit fields to 16 bits, so 40000 + 30000 is stored as 4464. The pixel
    // totals and size are added in their own types.
    sum->width = static_cast<uint16_t>(sum->width + added->width);
    sum->height = static_cast<uint16_t>(sum->height + added->height);
    sum->depth = static_cast<uint16_t>(sum->depth + added->depth);
    sum->format = static_cast<uint16_t>(sum->format + added->format);
    sum->size += added->size;
    sum->blankSubRows = static_cast<uint16_t>(sum->blankSubRows + added->blankSubRows);
    sum->differentSubRows = static_cast<uint16_t>(sum->differentSubRows + added->differentSubRows);
    sum->highlightSubRows = static_cast<uint16_t>(sum->highlightSubRows + added->highlightSubRows);
    sum->depthTagSubRows = static_cast<uint16_t>(sum->depthTagSubRows + added->depthTagSubRows);
    sum->alphaSubRows = static_cast<uint16_t>(sum->alphaSubRows + added->alphaSubRows);
    sum->differentPixels += added->differentPixels;
    sum->depthTagPixels += added->depthTagPixels;
    sum->alphaPixels += added->alphaPixels;
    sum->bufferAdditions += added->bufferAdditions;
    sum->bufferPixelMatches += added->bufferPixelMatches;
    sum->bufferRunMatches = static_cast<uint16_t>(sum->bufferRunMatches + added->bufferRunMatches);
}

void SpriteManager::LogSpriteMetrics(const SpriteMetrics* record) {
    // Null logs the manager's own metrics_.
    const SpriteMetrics& m = record ? *record : metrics_;
    DebugMessage("--== Sprite Metrics ==--");
    switch (m.format) {
    case kType256Uncompressed:
        DebugMessage("Format               256 Uncompressed");
        break;
    case kType256Transparent:
        DebugMessage("Format               256 Transparent");
        break;
    case kType16Uncompressed:
        DebugMessage("Format               16-bit Uncompressed");
        break;
    case kType16Compressed:
        DebugMessage("Format               16-bit Compressed");
        break;
    case kType8N:
        DebugMessage("Format               8-bit Compressed");
        break;
    // AddMetrics adds format numbers too, so a total may hold a value that is no type, such as 10
    // + 10 = 20. No format line is logged for it.
    default:
        break;
    }
    DebugMessageF("Width                %d", m.width);
    DebugMessageF("Height               %d", m.height);
    DebugMessageF("Depth                %d", m.depth);
    DebugMessageF("Size                 %d", static_cast<int>(m.size));
    DebugMessageF("Sub Row Blank        %d", m.blankSubRows);
    DebugMessageF("Sub Row Different    %d", m.differentSubRows);
    DebugMessageF("Sub Row Highlight    %d", m.highlightSubRows);
    DebugMessageF("Sub Row Z Buffer     %d", m.depthTagSubRows);
    DebugMessageF("Sub Row A Buffer     %d", m.alphaSubRows);
    DebugMessageF("Pix Buffer Additions %d", static_cast<int>(m.bufferAdditions));
    DebugMessageF("Buffer Matches Pix   %d", static_cast<int>(m.bufferPixelMatches));
    DebugMessageF("Buffer Matches Runs  %d", m.bufferRunMatches);
    DebugMessageF("Total New Memory     %d", static_cast<int>(m.bufferAdditions + m.size));
    // Averages are logged only for kinds that occur, which also keeps the divisor from being 0.
    // For example, 120 pixels in 8 runs log as 15.0.
    if (m.differentSubRows)
        DebugMessageF("Avg Diff Run Size %f", static_cast<double>(m.differentPixels) / m.differentSubRows);
    if (m.depthTagSubRows)
        DebugMessageF("Avg Z    Run Size %f", static_cast<double>(m.depthTagPixels) / m.depthTagSubRows);
    if (m.alphaSubRows)
        DebugMessageF("Avg A    Run Size %f", static_cast<double>(m.alphaPixels) / m.alphaSubRows);
    if (m.bufferRunMatches)
        DebugMessageF("Avg Match Run Size %f", static_cast<double>(m.bufferPixelMatches) / m.bufferRunMatches);
    DebugMessage("--== Metrics End ==--");
}
