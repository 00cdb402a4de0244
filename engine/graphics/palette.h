#pragma once
// A set of 256 colours in one or more colour tables, all kept in one of seven storage formats.
// The same object is the source of display palettes, the lookup table that turns 8-bit pixels
// into 16- or 32-bit ones, and the editable colour set of pictures, sprite books and palette
// sets. Palettes are read from palette files ("ZKLPAL") attached as memory, from "PAL_" library
// blocks or from raw colour arrays, and written back as either.
#include <cstdint>
#include <cstdio>

#include "engine/core/error_status.h"

class MemManager;
class Library;

class Palette {
public:
    // Storage formats of every table (entry i).
    enum Format : uint16_t {
        kFormatNone = 0,
        kFormatRGB = 1,     // 3 bytes: red, green, blue
        kFormatRGB6 = 2,    // 3 bytes: each channel / 4
        kFormatBGRX = 3,    // 4 bytes: blue, green, red, flag
        kFormatRGBX = 4,    // 4 bytes: red, green, blue, flag
        kFormatPixel16 = 5, // display pixel
        kFormat555 = 6,     // red bits 11-15, green 6-10, blue 1-5
        kFormatPixel32 = 7, // blue, green, red, 0
    };
    static constexpr uint32_t kTableBytes = 1024;
    static constexpr uint32_t kColors = 256;
    static constexpr uint32_t kFileHeaderSize = 14;
    static constexpr uint16_t kFileVersion = 257;

    static constexpr uint16_t kErrorNoMemory = 1001;
    static constexpr uint16_t kErrorNoData = 1326;
    static constexpr uint16_t kErrorVersion = 1327;
    static constexpr uint16_t kErrorWrite = 1328;
    static constexpr uint16_t kErrorMagic = 1329;
    static constexpr uint16_t kErrorEmptyBuffer = 1330;
    static constexpr uint16_t kErrorNoColors = 1331;
    static constexpr uint16_t kErrorBlockSize = 1332;

    Palette();
    explicit Palette(MemManager* memManager);
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;
    virtual ~Palette();

    virtual void Convert(uint16_t format);
    virtual void SetValuesFromRaw8(const uint8_t* rgb, uint32_t first, uint32_t count);
    virtual void SetValuesFromRaw16(const uint16_t* colors, uint32_t first, uint32_t count);

    // Colour tables.
    void SetNumTables(uint32_t count);
    ERRORSTATUS SetCurrentTable(uint32_t table);
    uint8_t* QueryColorTable() const;
    uint8_t* QueryTable(uint32_t table) const;
    uint32_t QueryNumTables() const { return tableCount_; }
    uint32_t QueryCurrentTable() const { return currentTable_; }
    void CopyTable(uint32_t from, uint32_t to);
    void CopyPaletteColors(const Palette* other);
    void QueryRGB(uint32_t index, uint8_t* red, uint8_t* green, uint8_t* blue, uint32_t table);
    void SetRGB(uint32_t index, uint8_t red, uint8_t green, uint8_t blue, uint32_t table);
    // The 0xBBGGRR value of an entry of a table, whatever the format; the palette is unchanged.
    uint32_t QueryEntryRGB(uint32_t index, uint32_t table) const;
    // The 256 display pixels of the current table, whatever the format; the palette is unchanged.
    void BuildPixelTable16(uint16_t out[256]) const;
    void Default16(uint32_t table);
    void Black(uint32_t table);

    // Colour effects on entries first .. first + count - 1 of one table.
    void Desaturate(uint32_t table, int percent, uint32_t first, uint32_t count);
    void Lighten(uint32_t table, int percent, uint32_t first, uint32_t count);
    void Darken(uint32_t table, int percent, uint32_t first, uint32_t count);
    void Colorize(uint32_t table, int percent, int red, int green, int blue, uint32_t first, uint32_t count);
    void Gradient(uint32_t table, uint32_t first, uint32_t count, int red1, int green1, int blue1, int red2, int green2,
                  int blue2);

    void SetName(const char* name);
    const char* QueryName() const { return name_; }
    void SetFlag(uint8_t flag) { flag_ = flag; }
    uint8_t QueryFlag() const { return flag_; }
    void SetMemManager(MemManager* memManager);
    void SetLibManager(Library* library);
    uint16_t QueryFormat() const { return format_; }
    uint16_t QueryError() const { return error_; }

    // Palette files and blocks.
    ERRORSTATUS AssociateBuffer(const uint8_t* data, unsigned long size);
    void DissociateBuffer();
    ERRORSTATUS Load();
    ERRORSTATUS Save(std::FILE* file);
    ERRORSTATUS PaletteFromBlock(const char* name, const uint8_t* data, unsigned long size);
    ERRORSTATUS RequestSaveBlock(uint8_t** block, unsigned long* size);
    ERRORSTATUS ReleaseSaveBlock(uint8_t** block);

private:
    MemManager& BlockPool() const;
    // Clamps a run of entries to the table; false when nothing is left.
    static bool ClampRange(uint32_t* first, uint32_t* count);
    template <class Effect> void ApplyEffect(uint32_t table, uint32_t first, uint32_t count, Effect effect);

    const uint8_t* attachedData_ = nullptr;
    unsigned long attachedSize_ = 0;
    uint8_t flag_ = 0;
    uint16_t error_ = 0;
    MemManager* memManager_ = nullptr;
    Library* library_ = nullptr;
    uint32_t tableCount_ = 0;
    uint32_t currentTable_ = 0;
    uint8_t* tables_ = nullptr;
    uint16_t format_ = kFormatRGB;
    char name_[20] = {};
};
