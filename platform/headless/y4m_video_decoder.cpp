/*
 * Opens a movie, checks it and decodes it frame by frame from one file handle. Open parses the
 * header tokens, derives the fixed byte size of a frame, walks the file to count the whole frames
 * and seeks back to the first. After that each DecodeNext call reads one frame into the plane
 * buffer and converts it into the pixel buffer. DecodeNext and Rewind need the handle, so Open
 * must have succeeded first.
 */
#include "platform/headless/y4m_video_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Succeeds only when a newline is found, so text cut off by the end of the file counts as no line.
// The length cap ends the scan early in binary data without newlines.
bool ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') {
            return true;
        }
        if (line.size() > 4096) {
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    return false;
}

uint8_t Clamp(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

} // namespace

Y4mVideoDecoder::~Y4mVideoDecoder() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool Y4mVideoDecoder::Open(const std::filesystem::path& path, AudioMixer*) {
    file_ = std::fopen(path.c_str(), "rb");
    std::string header;
    if (file_ == nullptr || !ReadLine(file_, header) || header.rfind("YUV4MPEG2 ", 0) != 0) {
        return false;
    }
    size_t at = 10;
    while (at < header.size()) {
        size_t end = header.find(' ', at);
        if (end == std::string::npos) {
            end = header.size();
        }
        const std::string token = header.substr(at, end - at);
        at = end + 1;
        if (token.empty()) {
            continue;
        }
        const char* value = token.c_str() + 1;
        switch (token[0]) {
        case 'W':
            summary_.width = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
            break;
        case 'H':
            summary_.height = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
            break;
        case 'F': {
            char* colon = nullptr;
            // F30000:1001 gives 30000 over 1001; without a colon strtoul stops at the end of the
            // token and the denominator is 1.
            summary_.rateNumerator = static_cast<uint32_t>(std::strtoul(value, &colon, 10));
            summary_.rateDenominator = *colon == ':' ? static_cast<uint32_t>(std::strtoul(colon + 1, nullptr, 10)) : 1;
            break;
        }
        case 'C':
            if (token.rfind("C420", 0) == 0) {
                chroma_ = Chroma::k420;
            } else if (token == "C444") {
                chroma_ = Chroma::k444;
            } else if (token == "Cmono") {
                chroma_ = Chroma::kMono;
            } else {
                return false;
            }
            break;
        default:
            break;
        }
    }
    if (summary_.width == 0 || summary_.height == 0 || summary_.width > 8192 || summary_.height > 8192) {
        return false;
    }
    const size_t luma = static_cast<size_t>(summary_.width) * summary_.height;
    // Odd sizes round up, so a 5x3 movie in 4:2:0 has 15 luma bytes and two 3x2 chroma planes, 27
    // bytes a frame.
    const size_t chroma = chroma_ == Chroma::k420
                              ? static_cast<size_t>((summary_.width + 1) / 2) * ((summary_.height + 1) / 2)
                          : chroma_ == Chroma::k444 ? luma
                                                    : 0;
    frameBytes_ = luma + 2 * chroma;
    firstFrame_ = std::ftell(file_);
    // Count the frames: each is a "FRAME" line and a fixed number of bytes.
    std::string line;
    while (ReadLine(file_, line) && line.rfind("FRAME", 0) == 0) {
        if (std::fseek(file_, static_cast<long>(frameBytes_), SEEK_CUR) != 0) {
            break;
        }
        // fseek can move past the end of a file without failing, so the end is compared with the
        // position reached. A last frame that was cut short is not counted.
        const long here = std::ftell(file_);
        std::fseek(file_, 0, SEEK_END);
        const bool whole = std::ftell(file_) >= here;
        std::fseek(file_, here, SEEK_SET);
        if (!whole) {
            break;
        }
        ++summary_.frames;
    }
    planes_.resize(frameBytes_);
    pixels_.assign(luma, 0xFF000000u);
    return summary_.frames > 0 && Rewind();
}

bool Y4mVideoDecoder::Rewind() {
    return std::fseek(file_, firstFrame_, SEEK_SET) == 0;
}

// Returns false at the end of the file or on a short frame, and the pixels of the previous picture
// then stay in place.
bool Y4mVideoDecoder::DecodeNext() {
    std::string line;
    if (!ReadLine(file_, line) || line.rfind("FRAME", 0) != 0 ||
        std::fread(planes_.data(), 1, frameBytes_, file_) != frameBytes_) {
        return false;
    }
    const uint32_t w = summary_.width;
    const uint32_t h = summary_.height;
    const uint32_t cw = chroma_ == Chroma::k420 ? (w + 1) / 2 : w;
    const uint8_t* ys = planes_.data();
    const uint8_t* us = ys + static_cast<size_t>(w) * h;
    const uint8_t* vs =
        us + (chroma_ == Chroma::k420 ? static_cast<size_t>(cw) * ((h + 1) / 2) : static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            int u = 128;
            int v = 128;
            if (chroma_ != Chroma::kMono) {
                // In 4:2:0 a 2x2 block of pixels shares one chroma sample: pixel (5, 3) uses
                // column 2 of row 1.
                const size_t c =
                    chroma_ == Chroma::k420 ? static_cast<size_t>(y / 2) * cw + x / 2 : static_cast<size_t>(y) * w + x;
                u = us[c];
                v = vs[c];
            }
            // Fixed point with 8 fraction bits; the 128 added before the shift rounds. Y 81, U 90,
            // V 240 give c 19370, d -38, e 112: red is 65306 >> 8 = 255, green 0, and blue -1,
            // which Clamp raises to 0.
            const int c = 298 * (ys[static_cast<size_t>(y) * w + x] - 16);
            const int d = u - 128;
            const int e = v - 128;
            const uint8_t r = Clamp((c + 409 * e + 128) >> 8);
            const uint8_t g = Clamp((c - 100 * d - 208 * e + 128) >> 8);
            const uint8_t b = Clamp((c + 516 * d + 128) >> 8);
            pixels_[static_cast<size_t>(y) * w + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return true;
}

} // namespace platform
