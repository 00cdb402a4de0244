#pragma once
// Palette sets: for each named palette, every colour precomputed at sixteen light levels, once
// as 0xBBGGRR values and once as 16-bit display pixels, so shaded drawing does one table lookup
// per pixel (entry colour * 16 + level). Level k < 15 is each channel * (k + 1) / 15, level 14
// the colour itself; level 15 is one and a half times the colour, capped at 255. Sets come
// from "PAL_" library blocks by name or are made by the sprite manager for books with their own
// palette. The book slots, references and library come from DataManager.
#include <cstdint>

#include "engine/core/data_manager.h"
#include "engine/core/library_format.h"

class Palette;

class PaletteManager : public DataManager {
public:
    static constexpr uint32_t kBlockType = MakeTypeId('P', 'A', 'L', '_');
    static constexpr uint32_t kInitialBooks = 256;
    static constexpr uint32_t kLevels = 16;
    static constexpr uint32_t kFullLevel = 14;

    static constexpr uint16_t kErrorNoMemory = 1381;
    static constexpr uint16_t kErrorNoFreeSlot = 1382;
    static constexpr uint16_t kErrorSetNotInUse = 1384;

    PaletteManager();
    explicit PaletteManager(Library* library);
    ~PaletteManager() override;

    void SetNumBooks(uint32_t count) override;
    void ReleaseTagBlock(uint8_t** /*block*/) override {}
    ERRORSTATUS LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) override;
    // Palette sets have no tags.
    ERRORSTATUS RequestTagBlock(const uint8_t*, uint32_t, uint8_t**, uint32_t*) override { return ERRORSTATUS_FAILED; }
    void FreeBook(uint16_t slot) override;
    ERRORSTATUS RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) override;
    void ReleaseSaveBlock(uint8_t** block) override;

    // The set of that name (any case), with one more reference, or loaded from its "PAL_" block.
    ERRORSTATUS LoadPalette(const char* name, uint16_t* slot);
    ERRORSTATUS CreatePaletteSet(const char* name, uint32_t count, uint16_t* slot);
    // Fills a set's levels from a palette (converted to 32-bit pixels on the way) and keeps a copy
    // of the palette as the set's book palette.
    void BuildShadeTables(Palette* palette, uint16_t slot);
    ERRORSTATUS ResizePaletteSet(uint16_t slot, uint32_t count);

    // Null (and an assertion entry) for a slot without a set.
    const uint32_t* QueryRGBTable(uint16_t slot) const;
    const uint16_t* QueryShadeTable(uint16_t slot) const;
    int QueryBookChanged(uint16_t slot) const;

    // The memory system of the manager's temporary palettes and save blocks, "PaletteManager".
    static MemManager& PalettePool();

private:
    void Construct();
    bool ReallocateTables(uint16_t slot, uint32_t count);

    uint32_t** rgbTables_ = nullptr;
    uint16_t** pixelTables_ = nullptr;
    uint32_t* tableSizes_ = nullptr;
    uint8_t* changed_ = nullptr;
    uint32_t arrayCount_ = 0;
};
