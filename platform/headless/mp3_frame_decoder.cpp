/*
 * Measures an MPEG audio file by walking its frame headers, then plays it back as silence of the
 * same length; no audio data is decoded. Open loads the whole file into memory and passes it to
 * Scan, which sets the rate, the channel count and the total number of samples per channel. Read
 * relies on those results and moves a position towards the total, and Rewind sets that position
 * back to the start.
 */
#include "platform/headless/mp3_frame_decoder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

// Kilobits per second by version (MPEG-1, MPEG-2/2.5) and layer (I, II, III).
constexpr uint16_t kBitrates[2][3][16] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
                                           {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
                                           {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
                                          {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
                                           {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
                                           {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
constexpr uint32_t kRates[3] = {44100, 48000, 32000};

struct FrameHeader {
    uint32_t length = 0;
    uint32_t samples = 0;
    uint32_t rate = 0;
    uint16_t channels = 0;
};

// Reads four bytes, so the caller must make sure they are there. Reserved field values are
// refused, and so is bitrate index 0, which gives no rate to work out a length from.
bool ParseHeader(const uint8_t* at, FrameHeader& header) {
    if (at[0] != 0xFF || (at[1] & 0xE0) != 0xE0) {
        return false;
    }
    const int version = (at[1] >> 3) & 3; // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    const int layerBits = (at[1] >> 1) & 3;
    const int bitrateIndex = at[2] >> 4;
    const int rateIndex = (at[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return false;
    }
    const int layer = 4 - layerBits; // 1, 2 or 3
    const bool mpeg1 = version == 3;
    const uint32_t bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000u;
    uint32_t rate = kRates[rateIndex];
    // The table holds MPEG-1 rates; MPEG-2 runs at half of them and MPEG-2.5 at a quarter, so
    // 44100 becomes 22050 or 11025.
    if (version == 2) {
        rate /= 2;
    } else if (version == 0) {
        rate /= 4;
    }
    const uint32_t padding = (at[2] >> 1) & 1;
    if (layer == 1) {
        header.samples = 384;
        header.length = (12 * bitrate / rate + padding) * 4;
    } else if (layer == 2 || mpeg1) {
        header.samples = 1152;
        // For example, bytes FF FB 90 00 give MPEG-1 layer III at 128000 bits per second and 44100
        // Hz: 18432000 / 44100 rounds down to 417 bytes.
        header.length = 144 * bitrate / rate + padding;
    } else {
        header.samples = 576;
        header.length = 72 * bitrate / rate + padding;
    }
    header.rate = rate;
    header.channels = (at[3] >> 6) == 3 ? 1 : 2;
    return header.length >= 4;
}

} // namespace

bool Mp3FrameDecoder::Scan(const std::vector<uint8_t>& bytes) {
    rate_ = 0;
    channels_ = 0;
    total_ = 0;
    position_ = 0;
    size_t at = 0;
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        // The tag size holds seven bits per byte and leaves out the ten-byte tag header: 00 00 02
        // 01 is 257, so the scan starts at 267.
        const size_t tag = (static_cast<size_t>(bytes[6] & 0x7F) << 21) | ((bytes[7] & 0x7F) << 14) |
                           ((bytes[8] & 0x7F) << 7) | (bytes[9] & 0x7F);
        at = 10 + tag;
    }
    uint32_t frames = 0;
    bool skipFirst = false;
    uint64_t trim = 0;
    while (at + 4 <= bytes.size()) {
        FrameHeader header;
        // Until a first frame is found the scan moves on byte by byte; after that, a bad header or
        // a changed rate ends it.
        if (!ParseHeader(bytes.data() + at, header) || (rate_ != 0 && header.rate != rate_)) {
            if (frames > 0) {
                break; // trailing tags or junk after the last frame
            }
            ++at;
            continue;
        }
        if (at + header.length > bytes.size()) {
            break;
        }
        if (rate_ == 0) {
            rate_ = header.rate;
            channels_ = header.channels;
            // An encoder's "Xing"/"Info" frame is silent and not played; a LAME tag after it
            // gives the encoder delay and padding that a gapless decoder trims.
            const auto frameEnd = bytes.begin() + static_cast<std::ptrdiff_t>(at + header.length);
            for (const char* tag : {"Xing", "Info"}) {
                auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(at), frameEnd, tag, tag + 4);
                if (found == frameEnd) {
                    continue;
                }
                const size_t offset = static_cast<size_t>(found - bytes.begin());
                // The bound keeps the three gap bytes, 0x8D to 0x8F, inside this frame.
                if (offset + 0x90 <= at + header.length && std::memcmp(&bytes[offset + 0x78], "LAME", 4) == 0) {
                    const uint8_t* gap = &bytes[offset + 0x8D];
                    // Two 12-bit numbers share three bytes: 24 04 80 gives 576 and 1152, a trim of
                    // 1728.
                    trim = ((gap[0] << 4) | (gap[1] >> 4)) + (((gap[1] & 0x0F) << 8) | gap[2]);
                }
                skipFirst = true;
                break;
            }
        }
        if (frames > 0 || !skipFirst) {
            total_ += header.samples;
        }
        // The skipped frame counts here too, so a file holding nothing else still scans as valid,
        // with a total of 0.
        ++frames;
        at += header.length;
    }
    // The total is unsigned, so a trim larger than it must give 0 instead of wrapping.
    total_ = total_ > trim ? total_ - trim : 0;
    return frames > 0;
}

bool Mp3FrameDecoder::Open(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Scan(bytes);
}

// Counts are per channel: out needs room for the returned count times channels_ values. The count
// falls short at the end and is 0 from then on.
uint32_t Mp3FrameDecoder::Read(int16_t* out, uint32_t frames) {
    const uint64_t left = total_ - position_;
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(left, frames));
    std::fill(out, out + static_cast<size_t>(count) * channels_, static_cast<int16_t>(0));
    position_ += count;
    return count;
}

bool Mp3FrameDecoder::Rewind() {
    position_ = 0;
    return true;
}

} // namespace platform
