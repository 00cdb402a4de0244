#include "tools/tiles/pcx_writer.h"

#include <cstdio>

namespace tile_art {
namespace {

void Put16(std::vector<uint8_t>* out, size_t at, int value) {
    (*out)[at] = uint8_t(value & 0xFF);
    (*out)[at + 1] = uint8_t((value >> 8) & 0xFF);
}

} // namespace

std::vector<uint8_t> EncodePcx(int width, int height, const std::vector<uint8_t>& pixels,
                               const std::vector<uint32_t>& palette) {
    // Rows are padded to an even byte count, as readers expect.
    const int bytesPerLine = (width + 1) & ~1;
    std::vector<uint8_t> out(128, 0);
    out[0] = 10; // manufacturer
    out[1] = 5;  // version with a 256-colour palette
    out[2] = 1;  // run-length coding
    out[3] = 8;  // bits per pixel
    Put16(&out, 8, width - 1);
    Put16(&out, 10, height - 1);
    Put16(&out, 12, 72);
    Put16(&out, 14, 72);
    out[65] = 1; // planes
    Put16(&out, 66, bytesPerLine);
    Put16(&out, 68, 1); // colour palette
    std::vector<uint8_t> row(size_t(bytesPerLine), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = pixels[size_t(y) * size_t(width) + size_t(x)];
        // Runs stop at the row's end and at 63; a value of 0xC0 or more is always a run.
        for (size_t i = 0; i < row.size();) {
            size_t n = 1;
            while (i + n < row.size() && row[i + n] == row[i] && n < 63)
                ++n;
            if (n > 1 || row[i] >= 0xC0)
                out.push_back(uint8_t(0xC0 | n));
            out.push_back(row[i]);
            i += n;
        }
    }
    out.push_back(12);
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        out.push_back(uint8_t(c & 0xFF));
        out.push_back(uint8_t((c >> 8) & 0xFF));
        out.push_back(uint8_t((c >> 16) & 0xFF));
    }
    return out;
}

bool WritePcxFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace tile_art
