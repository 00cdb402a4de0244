/*
 * Assembles complete sound files in memory as byte strings, so that tests need no stored samples.
 * WAVE numbers go through PutLe and MIDI numbers through PutBe, as the two formats have opposite
 * byte orders; Track wraps event bytes, and Midi puts a header before the finished tracks.
 */
#pragma once
// Builders of small WAVE and MIDI images for the sound tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace sound_test {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

inline void PutBe(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A PCM WAVE file; 16-bit samples are given as signed values, 8-bit ones as bytes.
inline std::string Wave(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<int32_t>& samples,
                        const std::string& extraChunk = "") {
    std::string data;
    for (int32_t s : samples) {
        // The cast keeps the two's complement bits, so -2 at 16 bits is written as FE FF.
        PutLe(data, static_cast<uint32_t>(s), bits / 8);
    }
    std::string out = "RIFF";
    // The size leaves out the first eight bytes: 4 for "WAVE", 24 for the format chunk, then the
    // extra chunk, the data header and the data. Two 16-bit samples give 40.
    PutLe(out, static_cast<uint32_t>(4 + 24 + extraChunk.size() + 8 + data.size()), 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * bits / 8, 4);
    PutLe(out, channels * bits / 8, 2);
    PutLe(out, bits, 2);
    out += extraChunk;
    out += "data";
    PutLe(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

// Seven bits go in each byte, highest group first, with the top bit set on all but the last: 200
// becomes 81 48.
inline std::string VarLength(uint32_t value) {
    std::string out;
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count > 0) {
        --count;
        out.push_back(static_cast<char>(groups[count] | (count > 0 ? 0x80 : 0)));
    }
    return out;
}

// A track chunk from raw event bytes (delta times included); an end-of-track is appended.
inline std::string Track(const std::string& events, bool endOfTrack = true) {
    std::string body = events;
    if (endOfTrack) {
        // The explicit length is needed because the bytes begin with a zero, which would end a
        // plain C string.
        body += std::string("\x00\xFF\x2F\x00", 4);
    }
    std::string out = "MTrk";
    PutBe(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

inline std::string Midi(uint16_t division, std::initializer_list<std::string> tracks, uint16_t format = 1) {
    std::string out = "MThd";
    PutBe(out, 6, 4);
    PutBe(out, format, 2);
    PutBe(out, static_cast<uint32_t>(tracks.size()), 2);
    PutBe(out, division, 2);
    for (const std::string& track : tracks) {
        out += track;
    }
    return out;
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

} // namespace sound_test
