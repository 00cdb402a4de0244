/*
 * Converts library file headers and block headers between their byte layout and plain structs, and
 * walks a whole file to list its blocks. The walk reads the file header first for the block count,
 * then steps from one block header to the next by adding the stored size, so each position depends
 * on the header before it. It reads headers but not the blocks' data. The encoders write the same
 * byte positions that the decoders read, so a change to one must be made in the other.
 */
#include "engine/core/library_format.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"

namespace {

constexpr char kMagic[6] = {'Z', 'K', 'L', 'L', 'I', 'B'};
constexpr char kBlockTag[6] = {'L', 'I', 'B', 'B', 'L', 'K'};

// Leaves the stream at its end, so the caller must seek before reading. A failed seek or tell
// gives 0, which makes the walk refuse a file that claims blocks.
uint64_t StreamLength(std::FILE* stream) {
    if (::fseeko(stream, 0, SEEK_END) != 0)
        return 0;
    off_t end = ::ftello(stream);
    return end < 0 ? 0 : uint64_t(end);
}

} // namespace

uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLE32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

void EncodeLibraryHeader(const _LIBHEADER& header, uint8_t out[kLibraryHeaderSize]) {
    std::memcpy(out, kMagic, sizeof(kMagic));
    out[6] = uint8_t(header.version);
    out[7] = uint8_t(header.version >> 8);
    out[8] = uint8_t(header.count);
    out[9] = uint8_t(header.count >> 8);
}

bool DecodeLibraryHeader(const uint8_t in[kLibraryHeaderSize], _LIBHEADER* header) {
    if (std::memcmp(in, kMagic, sizeof(kMagic)) != 0)
        return false;
    // The low byte comes first: version 259 is 0x0103 and is stored as 03 01.
    header->version = uint16_t(in[6] | in[7] << 8);
    header->count = uint16_t(in[8] | in[9] << 8);
    return true;
}

void SetBlockName(char field[kBlockNameSize], const char* name) {
    std::memset(field, 0, kBlockNameSize);
    if (name)
        std::strncpy(field, name, kBlockNameSize - 1);
}

void EncodeBlockHeader(const _LIBBLOCKHDR& header, uint8_t out[kBlockHeaderSize]) {
    std::memcpy(out, kBlockTag, sizeof(kBlockTag));
    WriteLE32(out + 6, header.storedSize);
    WriteLE32(out + 10, header.type);
    out[14] = header.compressed;
    std::memset(out + 15, 0, kBlockNameSize);
    std::memcpy(out + 15, header.name, strnlen(header.name, kBlockNameSize - 1));
}

bool DecodeBlockHeader(const uint8_t in[kBlockHeaderSize], _LIBBLOCKHDR* header) {
    if (std::memcmp(in, kBlockTag, sizeof(kBlockTag)) != 0)
        return false;
    header->storedSize = ReadLE32(in + 6);
    header->type = ReadLE32(in + 10);
    header->compressed = in[14];
    std::memset(header->name, 0, kBlockNameSize);
    std::memcpy(header->name, in + 15, strnlen(reinterpret_cast<const char*>(in + 15), kBlockNameSize - 1));
    return true;
}

// On a fault the vector keeps the blocks pushed before it, so callers must go by the returned
// code.
uint16_t WalkLibraryFile(std::FILE* stream, _LIBHEADER* header, std::vector<LibraryBlockInfo>* blocks,
                         const char* pathForLog) {
    const uint64_t length = StreamLength(stream);
    uint8_t bytes[kBlockHeaderSize];
    if (::fseeko(stream, 0, SEEK_SET) != 0 || std::fread(bytes, 1, kLibraryHeaderSize, stream) != kLibraryHeaderSize)
        return Library::kErrorHeader;
    if (!DecodeLibraryHeader(bytes, header) || header->version > kLibraryVersion)
        return Library::kErrorNotLibrary;
    uint64_t offset = kLibraryHeaderSize;
    for (uint32_t i = 0; i < header->count; ++i) {
        if (offset + kBlockHeaderSize > length || ::fseeko(stream, off_t(offset), SEEK_SET) != 0 ||
            std::fread(bytes, 1, kBlockHeaderSize, stream) != kBlockHeaderSize) {
            DebugMessageF("Library %s ends before its block %u of %u", pathForLog, i + 1, header->count);
            return Library::kErrorHeader;
        }
        LibraryBlockInfo info{uint32_t(offset), {}};
        if (!DecodeBlockHeader(bytes, &info.header))
            return Library::kErrorBlockTag;
        // Summed in 64 bits, so a stored size near 4 GB cannot wrap round to a small end. A header
        // at 10 with 12 stored bytes ends at 10 + 35 + 12 = 57, where the next header must start.
        const uint64_t end = offset + kBlockHeaderSize + info.header.storedSize;
        if (end > length || (info.header.compressed && info.header.storedSize < kCompressedPrefix)) {
            DebugMessageF("Library %s: block %s claims %u bytes beyond the end of the file", pathForLog,
                          info.header.name, info.header.storedSize);
            return Library::kErrorHeader;
        }
        if (blocks)
            blocks->push_back(info);
        offset = end;
    }
    return 0;
}
