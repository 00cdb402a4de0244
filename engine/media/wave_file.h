#pragma once
// Reading WAVE sound files for the mixer: the chunk walk to the format and data chunks, with
// every size checked against the bytes that are really there, and the conversion of the sample
// data to the mixer's channel count and rate (a file in another format would otherwise play at
// the wrong pitch). Samples must already have the mixer's bits per sample.
#include <cstdint>
#include <cstdio>

class MemManager;

struct WaveRecord {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    uint32_t dataSize = 0;
    uint16_t volume = 64;
    uint8_t* data = nullptr; // owned by the caller, from the pool given to ParseWave
    uint32_t dataOffset = 0; // file position of the first sample byte
};

namespace wave_file {

inline constexpr uint16_t kErrorNoMemory = 1001;
inline constexpr uint16_t kErrorRead = 1007;
inline constexpr uint16_t kErrorNotWave = 2001;
inline constexpr uint16_t kErrorUnsupported = 2002;

// Parses the WAVE image of `size` bytes at the file's current position. Returns 0, or one of the
// error codes above (logged). With headerOnly no sample data is read.
uint16_t ParseWave(std::FILE* file, uint32_t size, uint16_t mixerBits, MemManager& pool, WaveRecord& record,
                   bool headerOnly);

// Converts the record's data in place to `channels` and `rate` (same bits); 0 or kErrorNoMemory.
uint16_t ConvertWave(WaveRecord& record, uint16_t channels, uint32_t rate, MemManager& pool);

} // namespace wave_file
