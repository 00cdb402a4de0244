/*
 * Reads binary PPM files into Pictures and writes them back, with a key colour standing for
 * unpainted pixels. ReadPpm loads the whole file, uses ReadNumber for the three header fields,
 * checks the limits and the length, and only then replaces the picture; each failure leaves a
 * reason instead. Colours hold red in the lowest byte on both ways.
 */
#include "tools/sprite/picture.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace sprite_tool {

namespace {

// The next header number of a PPM, passing over white space and comments.
bool ReadNumber(const std::vector<uint8_t>& bytes, size_t* at, int* value) {
    while (*at < bytes.size()) {
        if (bytes[*at] == '#') {
            while (*at < bytes.size() && bytes[*at] != '\n')
                ++*at;
        } else if (std::isspace(bytes[*at])) {
            ++*at;
        } else {
            break;
        }
    }
    int64_t v = 0;
    size_t digits = 0;
    // Nine digits at most, so the value fits an int. A tenth digit stays unread and makes the
    // final test fail, so long numbers are refused, not cut.
    while (*at < bytes.size() && std::isdigit(bytes[*at]) && digits < 9) {
        v = v * 10 + (bytes[*at] - '0');
        ++*at;
        ++digits;
    }
    *value = static_cast<int>(v);
    return digits > 0 && (*at >= bytes.size() || !std::isdigit(bytes[*at]));
}

} // namespace

bool ReadPpm(const std::string& path, int64_t key, Picture* picture, std::string* reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *reason = "cannot open " + path;
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 2;
    int width = 0, height = 0, maxval = 0;
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
        *reason = path + " is not a binary PPM (P6)";
        return false;
    }
    if (!ReadNumber(bytes, &at, &width) || !ReadNumber(bytes, &at, &height) || !ReadNumber(bytes, &at, &maxval) ||
        at >= bytes.size()) {
        *reason = path + ": broken PPM header";
        return false;
    }
    // Only one byte may be skipped, since a first pixel byte of 10 or 32 would look like white
    // space too.
    ++at; // the single white-space byte before the pixels
    if (maxval != 255 || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        *reason = path + ": only 8-bit PPM pictures up to 4096 x 4096 are packed";
        return false;
    }
    const size_t need = size_t(width) * height * 3;
    // The header check left `at` inside the file before the step above, so it is at most the size
    // here and the subtraction cannot wrap.
    if (bytes.size() - at < need) {
        *reason = path + ": pixel data cut short";
        return false;
    }
    *picture = Picture(width, height);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint8_t* p = &bytes[at + 3 * i];
        const uint32_t bgr = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        picture->colors[i] = bgr;
        // A negative key means no colour is transparent and the whole picture is painted.
        // Otherwise the key has red lowest, like the pixels: 0x0000FF is pure red.
        picture->mask[i] = key >= 0 && bgr == uint32_t(key) ? 0 : 255;
    }
    return true;
}

bool WritePpm(const std::string& path, const Picture& picture, uint32_t key) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (size_t i = 0; i < picture.colors.size(); ++i) {
        // Reading the file with the same key restores the mask, provided no painted pixel has the
        // key's colour.
        const uint32_t bgr = picture.mask[i] ? picture.colors[i] : key;
        const char rgb[3] = {char(bgr & 0xFF), char((bgr >> 8) & 0xFF), char((bgr >> 16) & 0xFF)};
        out.write(rgb, 3);
    }
    // A file that could not be opened shows up only here: the writes to the failed stream do
    // nothing.
    return bool(out);
}

} // namespace sprite_tool
