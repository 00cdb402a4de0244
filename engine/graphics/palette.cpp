/*
 * Stores colour tables in one block and converts them in place between storage formats. Decode
 * turns an entry into 8-bit channels and Encode writes them in another layout; Convert runs the
 * two over every table, so format_ describes all tables at once. Some methods switch the palette
 * to the layout they need: QueryRGB and SetRGB leave it in RGB, while the raw setters convert back
 * afterwards. QueryEntryRGB and BuildPixelTable16 decode without changing the palette.
 */
#include "engine/graphics/palette.h"

#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/palette_pool.h"
#include "engine/graphics/pixel_format.h"

namespace {

// The common form between Decode and Encode, so a new format needs one case in each instead of a
// converter for each pair.
struct Rgb {
    uint8_t r, g, b;
};

// Table entries are bytes; memcpy reads a 16-bit value from them without alignment or aliasing
// trouble, in the machine's byte order.
uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void Store16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

// Relies on the storage formats being numbered without gaps from kFormatRGB to kFormatPixel32;
// kFormatNone falls outside.
bool IsStorageFormat(uint16_t format) {
    return format >= Palette::kFormatRGB && format <= Palette::kFormatPixel32;
}

Rgb Decode(uint16_t format, const uint8_t* table, uint32_t i) {
    switch (format) {
    case Palette::kFormatRGB:
        return {table[i * 3], table[i * 3 + 1], table[i * 3 + 2]};
    case Palette::kFormatRGB6:
        // A stored 63 becomes 252, so full white does not come back as 255.
        return {uint8_t(table[i * 3] * 4), uint8_t(table[i * 3 + 1] * 4), uint8_t(table[i * 3 + 2] * 4)};
    case Palette::kFormatBGRX:
    case Palette::kFormatPixel32:
        return {table[i * 4 + 2], table[i * 4 + 1], table[i * 4]};
    case Palette::kFormatRGBX:
        return {table[i * 4], table[i * 4 + 1], table[i * 4 + 2]};
    case Palette::kFormatPixel16: {
        const uint32_t rgb = Pixel16ToRGB(Load16(table + i * 2));
        return {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)};
    }
    case Palette::kFormat555: {
        const uint16_t p = Load16(table + i * 2);
        // Five bits per channel move to the top of a byte and bit 0 is ignored: 0xFFFE gives 248,
        // 248, 248.
        return {uint8_t((p >> 11) << 3), uint8_t(((p & 0x7C0) >> 6) << 3), uint8_t(((p & 0x3E) >> 1) << 3)};
    }
    default:
        return {0, 0, 0};
    }
}

void Encode(uint16_t format, uint8_t* table, uint32_t i, Rgb c, uint8_t flag) {
    switch (format) {
    case Palette::kFormatRGB:
        table[i * 3] = c.r;
        table[i * 3 + 1] = c.g;
        table[i * 3 + 2] = c.b;
        break;
    case Palette::kFormatRGB6:
        table[i * 3] = c.r >> 2;
        table[i * 3 + 1] = c.g >> 2;
        table[i * 3 + 2] = c.b >> 2;
        break;
    case Palette::kFormatBGRX:
    case Palette::kFormatPixel32:
        table[i * 4] = c.b;
        table[i * 4 + 1] = c.g;
        table[i * 4 + 2] = c.r;
        // The two formats share the blue, green, red order and differ only in this byte.
        table[i * 4 + 3] = format == Palette::kFormatBGRX ? flag : 0;
        break;
    case Palette::kFormatRGBX:
        table[i * 4] = c.r;
        table[i * 4 + 1] = c.g;
        table[i * 4 + 2] = c.b;
        table[i * 4 + 3] = flag;
        break;
    case Palette::kFormatPixel16:
        Store16(table + i * 2, RGBToPixel16(c.r | uint32_t(c.g) << 8 | uint32_t(c.b) << 16));
        break;
    case Palette::kFormat555: {
        // Always through the display pixel, so the result depends on the display format.
        const PixelFormat& f = ActivePixelFormat();
        const uint16_t p = RGBToPixel16(c.r | uint32_t(c.g) << 8 | uint32_t(c.b) << 16);
        // mask5 and shift bring each display channel down to bit 0, then it is placed at bit 11, 6
        // or 1.
        Store16(table + i * 2, uint16_t(((p & f.mask5[0]) >> f.shift[0]) << 11 | ((p & f.mask5[1]) >> f.shift[1]) << 6 |
                                        ((p & f.mask5[2]) >> f.shift[2]) << 1));
        break;
    }
    default:
        break;
    }
}

} // namespace

// The Palette constructors allocate from this pool, so it is complete before a static palette is
// and is destroyed after it.
MemManager& PalettePool() {
    static MemManager pool("Palette");
    return pool;
}

Palette::Palette() {
    SetNumTables(1);
}

Palette::Palette(MemManager* memManager) : memManager_(memManager) {
    if (!memManager)
        ENGINE_ASSERT();
    SetNumTables(1);
}

Palette::~Palette() {
    DissociateBuffer();
    if (tables_)
        PalettePool().Free(&tables_);
}

MemManager& Palette::BlockPool() const {
    return memManager_ ? *memManager_ : PalettePool();
}

// Resizes by building a zeroed block, copying the tables that fit and only then freeing the old
// one. On failure the old tables and count stay and error_ is set. Going from 3 tables to 2 keeps
// the first 2048 bytes. Success makes table 0 current and invalidates pointers from QueryTable.
void Palette::SetNumTables(uint32_t count) {
    uint8_t* fresh = nullptr;
    if (count > 0) {
        if (count > 0xFFFF || PalettePool().Allocate(&fresh, count * kTableBytes, __FILE__, __LINE__) != 0) {
            DebugMessage("Unable to allocate palette colour tables");
            error_ = kErrorNoMemory;
            return;
        }
        std::memset(fresh, 0, size_t(count) * kTableBytes);
        if (tables_)
            std::memcpy(fresh, tables_, size_t(std::min(count, tableCount_)) * kTableBytes);
    }
    if (tables_)
        PalettePool().Free(&tables_);
    tables_ = fresh;
    tableCount_ = count;
    currentTable_ = 0;
}

ERRORSTATUS Palette::SetCurrentTable(uint32_t table) {
    if (table >= tableCount_)
        return ERRORSTATUS_FAILED;
    currentTable_ = table;
    return ERRORSTATUS_OK;
}

uint8_t* Palette::QueryColorTable() const {
    return QueryTable(currentTable_);
}

// Tables are 1024 bytes apart in every format, which leaves room for four-byte entries; RGB fills
// only the first 768. Table 2 starts at byte 2048.
uint8_t* Palette::QueryTable(uint32_t table) const {
    return tables_ && table < tableCount_ ? tables_ + size_t(table) * kTableBytes : nullptr;
}

void Palette::CopyTable(uint32_t from, uint32_t to) {
    if (from < tableCount_ && to < tableCount_ && from != to)
        std::memcpy(QueryTable(to), QueryTable(from), kTableBytes);
}

void Palette::CopyPaletteColors(const Palette* other) {
    if (!other || other == this)
        return;
    // The copied bytes are in the other palette's format, so format_ takes that value first and
    // Convert then brings them back to this palette's own. flag_ is set before that because Encode
    // writes it.
    const uint16_t previous = format_;
    SetNumTables(other->tableCount_);
    // Detects a failed resize. If the counts were equal anyway, the old tables have the right size
    // and the copy can go on.
    if (tableCount_ != other->tableCount_)
        return;
    if (tables_ && other->tables_)
        std::memcpy(tables_, other->tables_, size_t(tableCount_) * kTableBytes);
    SetName(other->name_);
    flag_ = other->flag_;
    format_ = other->format_;
    Convert(previous);
}

void Palette::Convert(uint16_t target) {
    if (target == kFormatNone)
        return;
    if (!IsStorageFormat(target)) {
        ENGINE_ASSERT();
        return;
    }
    if (!IsStorageFormat(format_)) {
        DebugMessage("Unknown Palette Format!!");
        return;
    }
    if (target == format_) {
        // Only the flag byte of the four-byte formats follows the current flag.
        if (target == kFormatBGRX || target == kFormatRGBX) {
            for (uint32_t t = 0; t < tableCount_; ++t) {
                uint8_t* table = QueryTable(t);
                for (uint32_t i = 0; i < kColors; ++i)
                    table[i * 4 + 3] = flag_;
            }
        }
        return;
    }
    // A whole table is decoded before any entry is written, because entry sizes differ: going from
    // 3 to 4 bytes, writing entry 0 covers byte 3, the red of entry 1.
    Rgb colors[kColors];
    for (uint32_t t = 0; t < tableCount_; ++t) {
        uint8_t* table = QueryTable(t);
        for (uint32_t i = 0; i < kColors; ++i)
            colors[i] = Decode(format_, table, i);
        for (uint32_t i = 0; i < kColors; ++i)
            Encode(target, table, i, colors[i], flag_);
    }
    format_ = target;
}

// Red is in the low byte: 1, 2, 3 gives 0x030201. Zero means black as well as an index or table
// out of range.
uint32_t Palette::QueryEntryRGB(uint32_t index, uint32_t table) const {
    const uint8_t* t = QueryTable(table);
    if (!t || index >= kColors)
        return 0;
    const Rgb c = Decode(format_, t, index);
    return c.r | uint32_t(c.g) << 8 | uint32_t(c.b) << 16;
}

void Palette::BuildPixelTable16(uint16_t out[256]) const {
    const uint8_t* t = QueryColorTable();
    for (uint32_t i = 0; i < kColors; ++i) {
        if (!t)
            out[i] = 0;
        else if (format_ == kFormatPixel16)
            out[i] = Load16(t + i * 2);
        else
            out[i] = RGBToPixel16(QueryEntryRGB(i, currentTable_));
    }
}

// Converts the whole palette to RGB and leaves it so; the outputs stay untouched when index or
// table is out of range.
void Palette::QueryRGB(uint32_t index, uint8_t* red, uint8_t* green, uint8_t* blue, uint32_t table) {
    if (table >= tableCount_ || index >= kColors)
        return;
    Convert(kFormatRGB);
    const uint8_t* entry = QueryTable(table) + index * 3;
    if (red)
        *red = entry[0];
    if (green)
        *green = entry[1];
    if (blue)
        *blue = entry[2];
}

void Palette::SetRGB(uint32_t index, uint8_t red, uint8_t green, uint8_t blue, uint32_t table) {
    if (table >= tableCount_ || index >= kColors)
        return;
    Convert(kFormatRGB);
    uint8_t* entry = QueryTable(table) + index * 3;
    entry[0] = red;
    entry[1] = green;
    entry[2] = blue;
}

// The first test keeps kColors - *first from wrapping. First 250 with count 10 becomes count 6.
bool Palette::ClampRange(uint32_t* first, uint32_t* count) {
    if (*first >= kColors || *count == 0)
        return false;
    *count = std::min(*count, kColors - *first);
    return true;
}

void Palette::SetValuesFromRaw8(const uint8_t* rgb, uint32_t first, uint32_t count) {
    // The 64-bit sum cannot wrap: first 1 with count 0xFFFFFFFF would give 0 in 32 bits and pass.
    // After the assertion a run that is too long is cut and still stored.
    if (!rgb || count == 0 || first + uint64_t(count) > kColors) {
        ENGINE_ASSERT();
        if (!rgb || !ClampRange(&first, &count))
            return;
    }
    if (!tables_)
        return;
    // The colours go into table 0, whatever the current table is.
    const uint16_t previous = format_;
    Convert(kFormatRGB);
    std::memcpy(tables_ + first * 3, rgb, size_t(count) * 3);
    Convert(previous);
}

void Palette::SetValuesFromRaw16(const uint16_t* colors, uint32_t first, uint32_t count) {
    if (!colors || count == 0 || first + uint64_t(count) > kColors) {
        ENGINE_ASSERT();
        if (!colors || !ClampRange(&first, &count))
            return;
    }
    if (!tables_)
        return;
    // The input words are already in the 555 layout, so they are stored unchanged between the two
    // conversions, again in table 0.
    const uint16_t previous = format_;
    Convert(kFormat555);
    for (uint32_t i = 0; i < count; ++i)
        Store16(tables_ + (first + i) * 2, colors[i]);
    Convert(previous);
}

void Palette::SetName(const char* name) {
    // Clears the whole array so no tail of a longer name remains; name must therefore not point
    // into name_. Null gives an empty name.
    std::memset(name_, 0, sizeof(name_));
    if (name)
        SafeStrNCpy(name_, name, sizeof(name_));
}

// Null is stored too and makes BlockPool fall back to PalettePool. The colour tables are
// unaffected, as they come from PalettePool in either case.
void Palette::SetMemManager(MemManager* memManager) {
    if (!memManager)
        ENGINE_ASSERT();
    memManager_ = memManager;
}

void Palette::SetLibManager(Library* library) {
    if (!library)
        ENGINE_ASSERT();
    library_ = library;
}
