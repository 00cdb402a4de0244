/*
 * Turns 256-colour palettes into tables of shaded colours and keeps them by slot. LoadPalette
 * looks for a held set of the name and otherwise fetches the library block for LoadBook, which
 * parses it, takes a slot through CreatePaletteSet and fills the levels with BuildShadeTables. The
 * per-slot arrays here run parallel to the slots of the base class, and SetNumBooks must keep both
 * in step. The byte count in memoryUsed_ has to follow each allocation and release of tables,
 * since purging works from shared accounts in the base.
 */
#include "engine/graphics/palette_manager.h"

#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/book_palette_ops.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/pixel_format.h"

namespace {

// Colour counts a set may have: item counts are 16-bit.
constexpr uint32_t kMaxColors = 0xFFFF;

template <class T> void FreeArray(T** array) {
    if (*array)
        DataManager::Pool().Free(array);
}

// A count of zero succeeds with a null array, so callers must go by the result and not the
// pointer. After a failure the pointer is null too, which lets cleanup code pass it to FreeArray.
// Zeroed entries mean a slot without tables.
template <class T> bool AllocateZeroed(T** array, uint32_t count) {
    *array = nullptr;
    if (count == 0)
        return true;
    if (DataManager::Pool().Allocate(array, uint32_t(sizeof(T)) * count, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        *array = nullptr;
        return false;
    }
    std::memset(*array, 0, sizeof(T) * count);
    return true;
}

uint32_t Level(uint32_t channel, uint32_t k) {
    // A channel of 200 gives 13 at level 0, 200 at level 14, and 300 at level 15, which is cut to
    // 255.
    const uint32_t value = k < 15 ? channel * (k + 1) / 15 : channel + channel / 2;
    return std::min<uint32_t>(value, 255);
}

} // namespace

MemManager& PaletteManager::PalettePool() {
    static MemManager pool("PaletteManager");
    return pool;
}

PaletteManager::PaletteManager() {
    Construct();
}

PaletteManager::PaletteManager(Library* library) : DataManager(library) {
    Construct();
}

void PaletteManager::Construct() {
    InstallBookPaletteOps();
    blockType_ = kBlockType;
    // This virtual call reaches the version in this class, because the constructor of
    // PaletteManager is already running.
    SetNumBooks(kInitialBooks);
}

PaletteManager::~PaletteManager() {
    ReleaseAllBooks();
    FreeReleasedBooks();
    // Catches slots that still own tables after the base has let go of its sets. It must run
    // before the arrays are freed, as FreeBook reads them.
    for (uint32_t slot = 0; slot < arrayCount_; ++slot) {
        if (rgbTables_[slot] || pixelTables_[slot])
            FreeBook(uint16_t(slot));
    }
    FreeArray(&rgbTables_);
    FreeArray(&pixelTables_);
    FreeArray(&tableSizes_);
    FreeArray(&changed_);
    arrayCount_ = 0;
}

void PaletteManager::SetNumBooks(uint32_t count) {
    // The base frees the sets beyond the new count through FreeBook, on the old arrays.
    DataManager::SetNumBooks(count);
    // The base decides the final capacity, so the arrays follow that and not the requested count.
    count = capacity_;
    if (count == arrayCount_ && rgbTables_)
        return;
    uint32_t** rgb = nullptr;
    uint16_t** pixels = nullptr;
    uint32_t* sizes = nullptr;
    uint8_t* changed = nullptr;
    // All four arrays are obtained before an old one is given up, so a failure keeps the old
    // arrays and arrayCount_. The capacity may then exceed arrayCount_, which is why the slot
    // methods test it besides IsInUse.
    if (!AllocateZeroed(&rgb, count) || !AllocateZeroed(&pixels, count) || !AllocateZeroed(&sizes, count) ||
        !AllocateZeroed(&changed, count)) {
        FreeArray(&rgb);
        FreeArray(&pixels);
        FreeArray(&sizes);
        FreeArray(&changed);
        DebugMessage("Memory allocation error");
        ENGINE_ASSERT();
        return;
    }
    // Only the pointers move to the new arrays; the tables they point to stay where they are, so
    // they must not be freed with the old arrays.
    const uint32_t kept = std::min(count, arrayCount_);
    for (uint32_t i = 0; i < kept; ++i) {
        rgb[i] = rgbTables_[i];
        pixels[i] = pixelTables_[i];
        sizes[i] = tableSizes_[i];
        changed[i] = changed_[i];
    }
    FreeArray(&rgbTables_);
    FreeArray(&pixelTables_);
    FreeArray(&tableSizes_);
    FreeArray(&changed_);
    rgbTables_ = rgb;
    pixelTables_ = pixels;
    tableSizes_ = sizes;
    changed_ = changed;
    arrayCount_ = count;
}

ERRORSTATUS PaletteManager::LoadPalette(const char* name, uint16_t* slot) {
    if (!name || !slot) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    // A set held under that name is shared, with a reference for the new user, so that a purge
    // cannot free it while it is in use; free slots only carry placeholder names.
    for (uint32_t i = 0; i < slotsInUse_; ++i) {
        const uint8_t state = states_[i] & kStateMask;
        if (state == kStateFree || state == 0)
            continue;
        // Matching ignores case. A hit in any other state is put back in use without reading the
        // library again.
        if (StrNICmp(bookNames_[i], name, kNameSize) == 0) {
            ++referenceCounts_[i];
            SetBookState(uint16_t(i), kStateInUse);
            *slot = uint16_t(i);
            return ERRORSTATUS_OK;
        }
    }
    void* data = nullptr;
    uint32_t size = 0;
    if (!library_ || library_->RequestLibrary(name, &data, &size) != ERRORSTATUS_OK) {
        DebugErrorF("Unable to load palette %s", name);
        return ERRORSTATUS_FAILED;
    }
    const ERRORSTATUS result = LoadBook(name, static_cast<const uint8_t*>(data), size, slot);
    // The library data is given back whether or not LoadBook succeeded; the set does not point
    // into it.
    library_->ReleaseLibrary(&data);
    return result;
}

// Parses the block before taking a slot, so bad data leaves no set behind. The palette is only a
// temporary and is deleted on each path.
ERRORSTATUS PaletteManager::LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) {
    Palette* palette = new Palette(&PalettePool());
    if (palette->PaletteFromBlock(name, data, size) != ERRORSTATUS_OK) {
        DebugErrorF("Unable to create palette from library data %s", name ? name : "");
        delete palette;
        return ERRORSTATUS_FAILED;
    }
    // BuildShadeTables passes this name on with the book palette, so it has to be set first.
    palette->SetName(name);
    if (CreatePaletteSet(name, Palette::kColors, slot) != ERRORSTATUS_OK) {
        DebugErrorF("Unable to create new palette set for %s", name ? name : "");
        delete palette;
        return ERRORSTATUS_FAILED;
    }
    BuildShadeTables(palette, *slot);
    delete palette;
    return ERRORSTATUS_OK;
}

// Replaces both tables of a slot and keeps the colours that fit. The old tables are freed only
// after both new ones exist, so a failure changes nothing. Growing from 8 to 300 colours copies 8
// * 16 levels and leaves the rest zero, that is black.
bool PaletteManager::ReallocateTables(uint16_t slot, uint32_t count) {
    uint32_t* rgb = nullptr;
    uint16_t* pixels = nullptr;
    if (!AllocateZeroed(&rgb, count * kLevels) || !AllocateZeroed(&pixels, count * kLevels)) {
        FreeArray(&rgb);
        FreeArray(&pixels);
        return false;
    }
    const uint32_t oldCount = tableSizes_[slot] / (kLevels * 4);
    const uint32_t kept = std::min(count, oldCount) * kLevels;
    if (rgbTables_[slot])
        std::memcpy(rgb, rgbTables_[slot], kept * 4);
    if (pixelTables_[slot])
        std::memcpy(pixels, pixelTables_[slot], kept * 2);
    FreeArray(&rgbTables_[slot]);
    FreeArray(&pixelTables_[slot]);
    rgbTables_[slot] = rgb;
    pixelTables_[slot] = pixels;
    // Only the 32-bit table is counted, 64 bytes a colour, so 256 colours add 16384. The minimum
    // keeps the unsigned total from wrapping below zero.
    memoryUsed_ = memoryUsed_ - std::min(memoryUsed_, tableSizes_[slot]) + count * kLevels * 4;
    tableSizes_[slot] = count * kLevels * 4;
    return true;
}

ERRORSTATUS PaletteManager::CreatePaletteSet(const char* name, uint32_t count, uint16_t* slot) {
    if (!slot || count == 0 || count > kMaxColors) {
        ENGINE_ASSERT();
        return Fail(kErrorNoMemory);
    }
    uint16_t free = kNoSlot;
    if (FindFreeBookSlot(&free) != ERRORSTATUS_OK || free >= arrayCount_)
        return Fail(kErrorNoFreeSlot);
    // ReallocateTables takes the old colour count from this size, so a new set has to start from
    // zero.
    tableSizes_[free] = 0;
    if (!ReallocateTables(free, count))
        return Fail(kErrorNoMemory);
    // The slot is taken only once its tables exist, so failed memory leaves it free. The purge
    // comes last, when the new set is marked and its bytes are counted.
    TakeSlot(free, name, uint16_t(count), 0);
    changed_[free] = 1;
    PurgeBooks();
    *slot = free;
    return ERRORSTATUS_OK;
}

void PaletteManager::BuildShadeTables(Palette* palette, uint16_t slot) {
    if (!palette || !IsInUse(slot) || slot >= arrayCount_ || !rgbTables_[slot]) {
        ENGINE_ASSERT();
        return;
    }
    // The book palette is stored before the conversion below, so it keeps the format the caller's
    // palette came in. The caller's palette itself stays in 32-bit pixels afterwards.
    SetBookPalette(slot, palette, 0, palette->QueryName());
    palette->Convert(Palette::kFormatPixel32);
    const uint8_t* table = palette->QueryColorTable();
    if (!table)
        return;
    // A set smaller than a palette takes only its own colours.
    const uint32_t colors = std::min<uint32_t>(itemCounts_[slot], Palette::kColors);
    uint32_t* rgb = rgbTables_[slot];
    uint16_t* pixels = pixelTables_[slot];
    for (uint32_t i = 0; i < colors; ++i) {
        // Entries of 32-bit pixels hold blue first, while the tables built below have red in the
        // low byte.
        const uint32_t b = table[i * 4], g = table[i * 4 + 1], r = table[i * 4 + 2];
        for (uint32_t k = 0; k < kLevels; ++k) {
            const uint32_t value = Level(r, k) | Level(g, k) << 8 | Level(b, k) << 16;
            rgb[i * kLevels + k] = value;
            pixels[i * kLevels + k] = RGBToPixel16(value);
        }
    }
}

ERRORSTATUS PaletteManager::ResizePaletteSet(uint16_t slot, uint32_t count) {
    if (!IsInUse(slot) || slot >= arrayCount_)
        return Fail(kErrorSetNotInUse);
    if (count == itemCounts_[slot])
        return ERRORSTATUS_OK;
    if (count == 0 || count > kMaxColors || !ReallocateTables(slot, count))
        return Fail(kErrorNoMemory);
    // Item counts are 16-bit, and the check against kMaxColors keeps this cast from losing bits.
    itemCounts_[slot] = uint16_t(count);
    PurgeBooks();
    changed_[slot] = 1;
    return ERRORSTATUS_OK;
}

// Copes with a slot that has no tables: null arrays are skipped and a size of zero takes nothing
// off the total.
void PaletteManager::FreeBook(uint16_t slot) {
    if (slot >= arrayCount_)
        return;
    FreeArray(&rgbTables_[slot]);
    FreeArray(&pixelTables_[slot]);
    memoryUsed_ -= std::min(memoryUsed_, tableSizes_[slot]);
    tableSizes_[slot] = 0;
    changed_[slot] = 0;
    ClearSlot(slot);
}

ERRORSTATUS PaletteManager::RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) {
    if (!block || !size || !IsInUse(slot) || slot >= arrayCount_ || !rgbTables_[slot])
        return Fail(kErrorSetNotInUse);
    // Built on PalettePool so that ReleaseSaveBlock can return the block to the same pool after
    // this palette is gone.
    Palette palette(&PalettePool());
    palette.Convert(Palette::kFormatPixel32);
    uint8_t* table = palette.QueryColorTable();
    const uint32_t colors = std::min<uint32_t>(itemCounts_[slot], Palette::kColors);
    for (uint32_t i = 0; i < colors; ++i) {
        // Level 14 is the colour itself, so nothing is lost by rebuilding the palette from it.
        // Colours from 256 on have no place in a palette and are not saved.
        const uint32_t value = rgbTables_[slot][i * kLevels + kFullLevel];
        table[i * 4] = uint8_t(value >> 16);
        table[i * 4 + 1] = uint8_t(value >> 8);
        table[i * 4 + 2] = uint8_t(value);
        table[i * 4 + 3] = 0;
    }
    unsigned long blockSize = 0;
    if (palette.RequestSaveBlock(block, &blockSize) != ERRORSTATUS_OK)
        return Fail(palette.QueryError());
    *size = uint32_t(blockSize);
    return ERRORSTATUS_OK;
}

void PaletteManager::ReleaseSaveBlock(uint8_t** block) {
    if (block && *block)
        PalettePool().Free(block);
}

// The pointer goes stale when the set is resized or freed, because both give up the table.
const uint32_t* PaletteManager::QueryRGBTable(uint16_t slot) const {
    if (slot >= arrayCount_ || !rgbTables_[slot]) {
        ENGINE_ASSERT();
        return nullptr;
    }
    return rgbTables_[slot];
}

const uint16_t* PaletteManager::QueryShadeTable(uint16_t slot) const {
    if (slot >= arrayCount_ || !pixelTables_[slot]) {
        ENGINE_ASSERT();
        return nullptr;
    }
    return pixelTables_[slot];
}

// CreatePaletteSet and ResizePaletteSet raise this mark and FreeBook clears it; reading it does
// not.
int PaletteManager::QueryBookChanged(uint16_t slot) const {
    if (!IsInUse(slot) || slot >= arrayCount_) {
        ENGINE_ASSERT();
        return 0;
    }
    return changed_[slot];
}
