/*
 * Loads PCM sound from a WAVE image that may sit anywhere inside a larger file, and resamples it
 * to the mixer's layout. ParseWave walks the chunks through ReadBytes and Skip, which share the
 * running count `used` and refuse to go beyond the image's size, then fills the record and, unless
 * only the header is wanted, a pool block with the samples. ConvertWave takes such a record and
 * replaces its block with one of the requested channel count and rate. Both must be given the same
 * pool, since the block allocated by the first is freed by the second.
 */
#include "engine/media/wave_file.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"

namespace wave_file {

namespace {

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Reads exactly `count` bytes while staying inside the image.
bool ReadBytes(std::FILE* file, uint8_t* destination, uint32_t count, uint32_t& used, uint32_t size) {
    // `used` never exceeds `size`, so the subtraction cannot wrap, whereas used + count could
    // overflow for a huge count taken from the file.
    if (count > size - used) {
        return false;
    }
    if (std::fread(destination, 1, count, file) != count) {
        return false;
    }
    used += count;
    return true;
}

bool Skip(std::FILE* file, uint32_t count, uint32_t& used, uint32_t size) {
    // fseek may succeed beyond the end of the file, so the check against the image size comes
    // first, and a truncated file shows up at the next read.
    if (count > size - used || std::fseek(file, static_cast<long>(count), SEEK_CUR) != 0) {
        return false;
    }
    used += count;
    return true;
}

// 8-bit WAVE samples are unsigned with silence at 128, and 16-bit ones are signed. Both become
// signed values centred on 0, so byte 0 gives -128 and byte 255 gives 127.
int32_t SampleAt(const uint8_t* frame, uint16_t bits, int channel) {
    return bits == 8 ? static_cast<int32_t>(frame[channel]) - 128 : static_cast<int16_t>(Le16(frame + 2 * channel));
}

// The inverse of SampleAt. The value must already fit the sample size, since nothing is clamped
// here.
void StoreSample(uint8_t* frame, uint16_t bits, int channel, int32_t value) {
    if (bits == 8) {
        frame[channel] = static_cast<uint8_t>(value + 128);
    } else {
        frame[2 * channel] = static_cast<uint8_t>(value & 0xFF);
        frame[2 * channel + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
}

} // namespace

uint16_t ParseWave(std::FILE* file, uint32_t size, uint16_t mixerBits, MemManager& pool, WaveRecord& record,
                   bool headerOnly) {
    // The reset drops any data pointer without freeing it, so a record that still owns samples
    // must be released before it is parsed into again.
    record = WaveRecord{};
    const long start = std::ftell(file);
    uint32_t used = 0;
    uint8_t header[8];
    // Walk to the RIFF chunk of form WAVE.
    while (true) {
        if (size - used < 8) {
            return kErrorNotWave;
        }
        if (!ReadBytes(file, header, 8, used, size)) {
            return kErrorRead;
        }
        const uint32_t chunkSize = Le32(header + 4);
        if (std::memcmp(header, "RIFF", 4) == 0) {
            uint8_t form[4];
            if (!ReadBytes(file, form, 4, used, size)) {
                return kErrorRead;
            }
            if (std::memcmp(form, "WAVE", 4) == 0) {
                break;
            }
            // A RIFF chunk of another form is passed over like any other chunk.
            const uint64_t rest = uint64_t(chunkSize < 4 ? 4 : chunkSize) - 4 + (chunkSize & 1);
            // The four form bytes are already read, so they come off the chunk size, and an odd
            // size adds one pad byte: a size of 21 leaves 17 + 1 = 18 to skip.
            if (rest > 0xFFFFFFFFu || !Skip(file, static_cast<uint32_t>(rest), used, size)) {
                return kErrorNotWave;
            }
            continue;
        }
        const uint32_t skip = chunkSize + (chunkSize & 1);
        // The largest size is odd, so adding its pad byte would wrap `skip` to 0 and the walk
        // would carry on inside the chunk. It is refused instead.
        if (chunkSize == 0xFFFFFFFFu || !Skip(file, skip, used, size)) {
            return kErrorNotWave;
        }
    }
    if (!ReadBytes(file, header, 8, used, size)) {
        return kErrorRead;
    }
    // The format chunk has to follow the WAVE form directly; other chunks are accepted only after
    // it.
    if (std::memcmp(header, "fmt ", 4) != 0) {
        return kErrorNotWave;
    }
    const uint32_t formatSize = Le32(header + 4);
    uint8_t format[16];
    if (formatSize < 16 || !ReadBytes(file, format, 16, used, size)) {
        return kErrorRead;
    }
    record.formatTag = Le16(format);
    record.channels = Le16(format + 2);
    record.rate = Le32(format + 4);
    record.bits = Le16(format + 14);
    if (record.formatTag != 1 || record.bits != mixerBits || record.channels < 1 || record.channels > 2 ||
        record.rate == 0 || record.rate > 384000) {
        DebugError("Error loading unsupported WAV file.  Details follow:");
        DebugErrorF("Tag: %d (Need 1), channels %d (Need 1), FormatSpecific: %d (Need %d)", record.formatTag,
                    record.channels, record.bits, mixerBits);
        return kErrorUnsupported;
    }
    // Only the first 16 bytes are used. A longer format chunk has its extension passed over here,
    // and formatSize - 16 cannot wrap because shorter ones were refused above.
    if (!Skip(file, formatSize - 16, used, size)) {
        return kErrorRead;
    }
    // Any other chunks come before the data.
    while (true) {
        if (!ReadBytes(file, header, 8, used, size)) {
            return kErrorRead;
        }
        const uint32_t chunkSize = Le32(header + 4);
        if (std::memcmp(header, "data", 4) == 0) {
            if (chunkSize > size - used) {
                DebugErrorF("WAV data chunk of %u bytes holds only %u", chunkSize, size - used);
                return kErrorRead;
            }
            record.dataSize = chunkSize;
            break;
        }
        if (!Skip(file, chunkSize, used, size)) {
            return kErrorRead;
        }
    }
    const uint32_t align = static_cast<uint32_t>(record.channels) * (record.bits / 8);
    // Cuts a trailing partial frame, so later code can divide by the frame size exactly. For
    // 16-bit stereo, align is 4 and 1003 bytes become 1000. mixerBits must be at least 8, or align
    // would be 0.
    record.dataSize -= record.dataSize % align;
    record.dataOffset = static_cast<uint32_t>(start) + used;
    // The header-only result has a null data pointer, but dataSize and dataOffset are set, so the
    // samples can be read later from that position.
    if (headerOnly) {
        return 0;
    }
    // An empty data chunk still gets a one-byte block.
    if (pool.Allocate(&record.data, record.dataSize == 0 ? 1 : record.dataSize, __FILE__, __LINE__) != 0) {
        ENGINE_ASSERT();
        return kErrorNoMemory;
    }
    if (!ReadBytes(file, record.data, record.dataSize, used, size)) {
        pool.Free(&record.data);
        return kErrorRead;
    }
    return 0;
}

uint16_t ConvertWave(WaveRecord& record, uint16_t channels, uint32_t rate, MemManager& pool) {
    if (record.channels == channels && record.rate == rate) {
        return 0;
    }
    const uint16_t bytes = record.bits / 8;
    const uint32_t fromAlign = record.channels * bytes;
    const uint32_t toAlign = channels * bytes;
    const uint64_t fromFrames = record.dataSize / fromAlign;
    const uint64_t toFrames = fromFrames * rate / record.rate;
    // The size is worked out in 64 bits and limited to what a signed 32-bit value holds. On this
    // error and on a failed allocation the record keeps its old samples.
    if (toFrames * toAlign > 0x7FFFFFFFu) {
        return kErrorNoMemory;
    }
    const uint32_t toSize = static_cast<uint32_t>(toFrames * toAlign);
    uint8_t* converted = nullptr;
    if (pool.Allocate(&converted, toSize == 0 ? 1 : toSize, __FILE__, __LINE__) != 0) {
        ENGINE_ASSERT();
        return kErrorNoMemory;
    }
    for (uint64_t i = 0; i < toFrames; ++i) {
        // Linear interpolation between the two source frames around the target time.
        const uint64_t scaled = i * record.rate * 256 / rate;
        // The position has 8 fractional bits. From 22050 to 44100, output frame 3 gives 384, that
        // is source frame 1 and fraction 128, halfway to frame 2.
        const uint64_t at = scaled >> 8;
        const int32_t fraction = static_cast<int32_t>(scaled & 0xFF);
        const uint8_t* a = record.data + at * fromAlign;
        // The last source frame has no successor and is blended with itself. `at` stays below
        // fromFrames because toFrames was rounded down.
        const uint8_t* b = at + 1 < fromFrames ? a + fromAlign : a;
        int32_t values[2] = {0, 0};
        for (int c = 0; c < record.channels; ++c) {
            const int32_t va = SampleAt(a, record.bits, c);
            const int32_t vb = SampleAt(b, record.bits, c);
            values[c] = va + (vb - va) * fraction / 256;
        }
        uint8_t* out = converted + i * toAlign;
        if (channels == 1) {
            // Stereo to mono averages the two channels in 32 bits, where the sum cannot overflow.
            // Mono to stereo writes the one value twice.
            StoreSample(out, record.bits, 0, record.channels == 2 ? (values[0] + values[1]) / 2 : values[0]);
        } else {
            StoreSample(out, record.bits, 0, values[0]);
            StoreSample(out, record.bits, 1, record.channels == 2 ? values[1] : values[0]);
        }
    }
    // The old block is read until the loop ends, so it can be freed only here.
    pool.Free(&record.data);
    record.data = converted;
    record.dataSize = toSize;
    record.channels = channels;
    record.rate = rate;
    return 0;
}

} // namespace wave_file
