// Palette files ("ZKLPAL" with a 14-byte header) and "PAL_" library blocks. Every count in the
// data is checked against the data and the 1024-byte colour table before it is used.
#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/pixel_format.h"

namespace {

// Six characters without a terminator, so sizeof gives exactly the bytes to compare and to write.
constexpr char kMagic[6] = {'Z', 'K', 'L', 'P', 'A', 'L'};
constexpr uint32_t kColorBytes = 768;

// Puts the value together byte by byte, low byte first, so neither the alignment of the data nor
// the byte order of the machine matters. The bytes 0, 3, 0, 0 give 768.
uint32_t ReadU32(const uint8_t* p) {
    return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Blocks of these two formats carry one more byte after the format word, so their colours start at
// byte 3 instead of 2.
bool HasFlagByte(uint16_t format) {
    return format == Palette::kFormatBGRX || format == Palette::kFormatRGBX;
}

} // namespace

// Keeps only the pointer, so the caller's data must stay valid until the last Load or until
// DissociateBuffer. A null pointer with a nonzero size is accepted here and refused by Load.
ERRORSTATUS Palette::AssociateBuffer(const uint8_t* data, unsigned long size) {
    if (size == 0) {
        error_ = kErrorEmptyBuffer;
        return ERRORSTATUS_FAILED;
    }
    attachedData_ = data;
    attachedSize_ = size;
    return ERRORSTATUS_OK;
}

void Palette::DissociateBuffer() {
    attachedData_ = nullptr;
    attachedSize_ = 0;
}

// Checks the whole header before SetNumTables, so a file refused for its magic, version or colour
// count leaves the current colours alone.
ERRORSTATUS Palette::Load() {
    if (!attachedData_) {
        error_ = kErrorNoData;
        DebugMessage("Palette load without data");
        return ERRORSTATUS_FAILED;
    }
    // The size is tested first, which also covers the fixed header offsets read further down.
    if (attachedSize_ < kFileHeaderSize || std::memcmp(attachedData_, kMagic, sizeof(kMagic)) != 0) {
        error_ = kErrorMagic;
        DebugMessage("Palette data is not a palette file");
        return ERRORSTATUS_FAILED;
    }
    const uint16_t version = static_cast<uint16_t>(attachedData_[6] | attachedData_[7] << 8);
    if (version > kFileVersion) {
        error_ = kErrorVersion;
        DebugMessageF("Palette file version %u is not supported", version);
        return ERRORSTATUS_FAILED;
    }
    const uint32_t count = ReadU32(attachedData_ + 10);
    if (count > kTableBytes) {
        error_ = kErrorBlockSize;
        DebugMessageF("Palette file claims %u colour bytes; a table holds at most %u", count, kTableBytes);
        return ERRORSTATUS_FAILED;
    }
    // The size check above keeps this subtraction from wrapping; adding the header size to a
    // claimed count is avoided altogether.
    if (count > attachedSize_ - kFileHeaderSize) {
        error_ = kErrorBlockSize;
        DebugMessageF("Palette file holds %lu colour bytes but claims %u", attachedSize_ - kFileHeaderSize, count);
        return ERRORSTATUS_FAILED;
    }
    SetNumTables(1);
    if (!tables_)
        return ERRORSTATUS_FAILED;
    // Gives a file with fewer colours a defined remainder: black, with entry 255 white. It must
    // come before the copy, which it would otherwise erase.
    Black(0);
    std::memcpy(tables_, attachedData_ + kFileHeaderSize, count);
    if (attachedData_[8] != 0) {
        format_ = kFormatNone;
        return ERRORSTATUS_FAILED;
    }
    format_ = kFormatRGB;
    return ERRORSTATUS_OK;
}

// Writes the header and the first 256 triples. The palette is left in RGB, so a caller that needs
// its former format has to convert it again.
ERRORSTATUS Palette::Save(std::FILE* file) {
    if (!file || !tables_) {
        error_ = kErrorWrite;
        return ERRORSTATUS_FAILED;
    }
    uint8_t header[kFileHeaderSize];
    std::memcpy(header, kMagic, sizeof(kMagic));
    header[6] = kFileVersion & 0xFF;
    header[7] = kFileVersion >> 8;
    header[8] = 0;
    header[9] = 255;
    // The count goes out low byte first, as ReadU32 expects it: 768 is stored as 0, 3, 0, 0.
    header[10] = kColorBytes & 0xFF;
    header[11] = (kColorBytes >> 8) & 0xFF;
    header[12] = 0;
    header[13] = 0;
    if (std::fwrite(header, 1, sizeof(header), file) != sizeof(header)) {
        error_ = kErrorWrite;
        return ERRORSTATUS_FAILED;
    }
    Convert(kFormatRGB);
    if (std::fwrite(tables_, 1, kColorBytes, file) != kColorBytes) {
        error_ = kErrorWrite;
        return ERRORSTATUS_FAILED;
    }
    return ERRORSTATUS_OK;
}

// Reads a format word, the flag byte where the format has one, then colours. The colours are RGB
// triples whatever the format word says; the word only names the format the palette ends up in. A
// full block without the flag byte has 770 bytes.
ERRORSTATUS Palette::PaletteFromBlock(const char* name, const uint8_t* data, unsigned long size) {
    if (!name || !data || size == 0) {
        ENGINE_ASSERT();
        error_ = kErrorBlockSize;
        return ERRORSTATUS_FAILED;
    }
    if (size < 2) {
        error_ = kErrorBlockSize;
        DebugMessage("Palette block too short");
        return ERRORSTATUS_FAILED;
    }
    const uint16_t blockFormat = static_cast<uint16_t>(data[0] | data[1] << 8);
    if (!(blockFormat >= kFormatRGB && blockFormat <= kFormatPixel32)) {
        error_ = kErrorBlockSize;
        DebugMessageF("Palette block has unknown format %u", blockFormat);
        return ERRORSTATUS_FAILED;
    }
    const unsigned long offset = HasFlagByte(blockFormat) ? 3 : 2;
    // A two-byte block of a flagged format would make the subtraction below wrap.
    if (size < offset) {
        error_ = kErrorBlockSize;
        DebugMessage("Palette block too short");
        return ERRORSTATUS_FAILED;
    }
    const unsigned long colorBytes = size - offset;
    if (colorBytes > kTableBytes) {
        error_ = kErrorBlockSize;
        DebugMessageF("Palette block holds %lu colour bytes", colorBytes);
        return ERRORSTATUS_FAILED;
    }
    SetNumTables(1);
    if (!tables_)
        return ERRORSTATUS_FAILED;
    if (HasFlagByte(blockFormat))
        flag_ = data[2];
    Black(0);
    std::memcpy(tables_, data + offset, colorBytes);
    format_ = kFormatRGB;
    // Display pixels of 16 bits depend on the display's format, so until that is derived the
    // palette stays in RGB and still counts as loaded.
    if (blockFormat == kFormatPixel16 && !DisplayPixelFormat().IsDerived())
        return ERRORSTATUS_OK;
    Convert(blockFormat);
    return ERRORSTATUS_OK;
}

// The counterpart of PaletteFromBlock. The conversion to RGB works on the palette itself, so both
// the failed allocation and the normal end convert back. The outputs are written only on success,
// and the block then belongs to the caller until ReleaseSaveBlock.
ERRORSTATUS Palette::RequestSaveBlock(uint8_t** block, unsigned long* size) {
    if (!block || !size) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    if (format_ == kFormatNone || !tables_) {
        error_ = kErrorNoColors;
        return ERRORSTATUS_FAILED;
    }
    const uint16_t remembered = format_;
    Convert(kFormatRGB);
    const uint32_t offset = HasFlagByte(remembered) ? 3 : 2;
    uint8_t* out = nullptr;
    if (BlockPool().Allocate(&out, offset + kColorBytes, __FILE__, __LINE__) != 0) {
        error_ = kErrorNoMemory;
        Convert(remembered);
        return ERRORSTATUS_FAILED;
    }
    // Stores the format the palette had, not the RGB layout of the bytes that follow, so that
    // reading the block restores it.
    out[0] = remembered & 0xFF;
    out[1] = remembered >> 8;
    if (offset == 3)
        out[2] = flag_;
    std::memcpy(out + offset, tables_, kColorBytes);
    Convert(remembered);
    *block = out;
    *size = offset + kColorBytes;
    return ERRORSTATUS_OK;
}

ERRORSTATUS Palette::ReleaseSaveBlock(uint8_t** block) {
    if (block && *block)
        BlockPool().Free(block);
    return ERRORSTATUS_OK;
}
