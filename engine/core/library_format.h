#pragma once
// The resource-library file format: a 10-byte file header ("ZKLLIB", version, block count)
// followed by blocks, each a 35-byte header ("LIBBLK", stored size, type, compressed flag, name)
// and its data. A compressed block's data is its 4-byte uncompressed size and the LZSS stream.
// All integers are little-endian; records are read and written field by field.
#include <cstdint>
#include <cstdio>
#include <vector>

inline constexpr uint32_t MakeTypeId(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

inline constexpr uint32_t kTypeAll = MakeTypeId('2', 'A', 'L', 'L');
inline constexpr uint32_t kTypeFile = MakeTypeId('F', 'I', 'L', 'E');

inline constexpr uint16_t kLibraryVersion = 259;
inline constexpr uint32_t kLibraryHeaderSize = 10;
inline constexpr uint32_t kBlockHeaderSize = 35;
inline constexpr uint32_t kBlockNameSize = 20;
inline constexpr uint32_t kCompressedPrefix = 4;

struct _LIBHEADER {
    uint16_t version = kLibraryVersion;
    uint16_t count = 0;
};

struct _LIBBLOCKHDR {
    uint32_t storedSize = 0;
    uint32_t type = 0;
    uint8_t compressed = 0;
    char name[kBlockNameSize] = {}; // always terminated
};

void EncodeLibraryHeader(const _LIBHEADER& header, uint8_t out[kLibraryHeaderSize]);
// False when the magic is wrong.
bool DecodeLibraryHeader(const uint8_t in[kLibraryHeaderSize], _LIBHEADER* header);
void EncodeBlockHeader(const _LIBBLOCKHDR& header, uint8_t out[kBlockHeaderSize]);
// False when the tag is wrong. The name keeps at most 19 characters.
bool DecodeBlockHeader(const uint8_t in[kBlockHeaderSize], _LIBBLOCKHDR* header);
void SetBlockName(char field[kBlockNameSize], const char* name);

uint32_t ReadLE32(const uint8_t* p);
void WriteLE32(uint8_t* p, uint32_t value);

// One block found by walking a library file.
struct LibraryBlockInfo {
    uint32_t headerOffset;
    _LIBBLOCKHDR header;
};

// Walks every block header of an open library file, checking each against the file's length.
// 0 with the blocks, or the library error code of the first fault.
uint16_t WalkLibraryFile(std::FILE* stream, _LIBHEADER* header, std::vector<LibraryBlockInfo>* blocks,
                         const char* pathForLog);

// The largest size an LZSS stream of that many bytes can decode to; larger claims are damage.
inline uint64_t LargestExpansion(uint32_t streamSize) {
    return uint64_t(streamSize) * 24u + 64u;
}
