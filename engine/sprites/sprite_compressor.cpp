/*
 * Codes a rectangle of a picture as one sprite record. Compress checks the source, trims blank
 * rows and columns at the top and left, then has Coder::Row append each row's runs; blank space at
 * the right and bottom is dropped by tracking the last column and row that held anything.
 * QueryMaskValue and IsHighlightPixel decide how a pixel is coded. The header is filled in last,
 * when the final size is known. After an error the output may hold a partial record, so callers
 * must go by the return code.
 */
#include "engine/sprites/sprite_compressor.h"

#include <algorithm>
#include <cstring>

#include "engine/sprites/sprite_format.h"

namespace sprite_compressor {

namespace {

using namespace sprite_format;

// Above 100 sub-rows a row is only reported through manySubRows; above 255 it fails, since its
// count is stored in one byte.
constexpr uint32_t kSubRowWarning = 100;
constexpr uint32_t kSubRowLimit = 255;

uint16_t PixelAt(const PixelView& view, int32_t x, int32_t y) {
    const uint8_t* row = view.Row(y);
    if (view.depth == 8)
        return row[x];
    uint16_t v;
    // Copied as bytes so that the row need not be aligned for 16-bit reads.
    std::memcpy(&v, row + 2 * x, 2);
    return v;
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Columns and rows passed to the methods are relative to x0 and y0, which Compress moves while it
// trims. The methods are const but still write metrics and alphaRuns through the `out` reference.
struct Coder {
    const Source& source;
    const Request& request;
    Output& out;
    uint16_t type;
    int32_t x0, y0, width, height;

    bool wide() const { return type != kType8N; }
    bool sized() const { return type != kType16Uncompressed; }
    uint16_t Pixel(int32_t c, int32_t r) const { return PixelAt(source.pixels, x0 + c, y0 + r); }
    uint8_t Mask(int32_t c, int32_t r) const { return QueryMaskValue(source, request.flags, x0 + c, y0 + r); }
    bool Highlight(int32_t c, int32_t r) const { return IsHighlightPixel(source, request.flags, x0 + c, y0 + r); }
    bool Opaque(int32_t c, int32_t r) const { return Mask(c, r) != 0; }
    // Something to store: an opaque pixel or a highlight pixel.
    bool Visible(int32_t c, int32_t r) const { return Opaque(c, r) || Highlight(c, r); }

    bool RowEmpty(int32_t r) const {
        for (int32_t c = 0; c < width; ++c)
            if (Visible(c, r))
                return false;
        return true;
    }
    bool ColumnEmpty(int32_t c) const {
        for (int32_t r = 0; r < height; ++r)
            if (Visible(c, r))
                return false;
        return true;
    }

    void PutValue(std::vector<uint8_t>& bytes, uint16_t v) const {
        if (wide())
            Put16(bytes, source.format.DisplayToFile(v));
        else
            bytes.push_back(static_cast<uint8_t>(v));
    }

    // Background share of a translucent pixel: 255 minus the mask value. For kType8N with a colour
    // table it is also capped by the brightest 5-bit channel m, so that m / 31 plus factor / 255
    // does not exceed 1. Mask 100 gives 155; with m = 21 the cap is 10 * 255 / 31 = 82, and 82 is
    // stored.
    uint8_t AlphaFactor(int32_t c, int32_t r) const {
        uint32_t factor = 255u - Mask(c, r);
        if (type == kType8N && source.colorTable) {
            const uint16_t color = source.colorTable[Pixel(c, r)];
            const uint32_t m = std::max({(color >> 11) & 31u, (color >> 6) & 31u, (color >> 1) & 31u});
            factor = std::min(factor, (31u - m) * 255u / 31u);
        }
        return static_cast<uint8_t>(factor);
    }

    void PutTags(std::vector<uint8_t>& bytes, int32_t c, int32_t r, int32_t n, uint32_t* subRows) const {
        if (!sized() || !source.tags)
            return;
        bytes.push_back(static_cast<uint8_t>(0x80 + n));
        for (int32_t i = 0; i < n; ++i) {
            const auto depth = static_cast<int16_t>(PixelAt(*source.tags, x0 + c + i, y0 + r));
            // Byte tags are clamped, so a depth of 300 is stored as 127 and does not wrap to 44.
            if (request.flags & kFlagByteTags)
                bytes.push_back(static_cast<uint8_t>(std::clamp<int32_t>(depth, -128, 127)));
            else
                Put16(bytes, static_cast<uint16_t>(depth));
        }
        ++*subRows;
        ++out.metrics.depthTagSubRows;
        out.metrics.depthTagPixels += static_cast<uint32_t>(n);
    }

    // Codes row r into `bytes`; 0 or an error code. `reached` grows to the last column stored.
    uint16_t Row(int32_t r, std::vector<uint8_t>& bytes, uint32_t* subRows, int32_t* reached) const {
        const uint32_t flags = request.flags;
        const bool alpha = sized() && (flags & kFlagAlphaRuns);
        int32_t c = 0;
        while (c < width) {
            // One pass adds at most two sub-rows, a run and its tags, so the count can still pass
            // 255 in the last pass; the test after the loop catches that.
            if (*subRows > kSubRowLimit)
                return kErrorSubRowOverflow;
            bool more = false;
            // Looks through the rest of the row before coding a blank run, so a transparent tail
            // costs no sub-row.
            for (int32_t k = c; k < width && !more; ++k)
                more = Visible(k, r);
            if (!more)
                break;
            auto count = [&](int32_t limit, auto test) {
                int32_t n = 0;
                while (c + n < width && n < limit && test(c + n))
                    ++n;
                return n;
            };
            // A pixel the mask hides can still be a highlight through source.keys, so both tests
            // are needed.
            int32_t n = count(63, [&](int32_t k) { return !Opaque(k, r) && !Highlight(k, r); });
            if (n > 0) {
                bytes.push_back(static_cast<uint8_t>(0xC0 + n));
                ++out.metrics.blankSubRows;
                ++*subRows;
                c += n;
                continue;
            }
            // Highlight runs stop at 31 pixels, so that books with alpha runs read them alike.
            n = count(31, [&](int32_t k) { return Highlight(k, r); });
            if (n > 0) {
                bytes.push_back(static_cast<uint8_t>(0x40 + n));
                ++out.metrics.highlightSubRows;
                ++*subRows;
                c += n;
                *reached = std::max(*reached, c);
                continue;
            }
            const uint16_t first = Pixel(c, r);
            if (type == kType16Uncompressed) {
                // A highlight pixel of the same value stays a highlight pixel.
                n = count(63, [&](int32_t k) { return Opaque(k, r) && !Highlight(k, r) && Pixel(k, r) == first; });
                if (n >= 3) {
                    bytes.push_back(static_cast<uint8_t>(0x80 + n));
                    PutValue(bytes, first);
                    // One-colour runs are counted in the depth tag metrics. The two do not mix in
                    // one sprite, as PutTags writes nothing for this type.
                    ++out.metrics.depthTagSubRows;
                    out.metrics.depthTagPixels += static_cast<uint32_t>(n);
                    ++*subRows;
                    c += n;
                    *reached = std::max(*reached, c);
                    continue;
                }
            }
            // The mask value is at least 1 here, because blank and highlight runs were taken
            // above. Without kFlagAlphaRuns, values 1 to 254 are stored as plain opaque pixels.
            const bool translucent = (flags & kFlagAlphaRuns) && Mask(c, r) != 255;
            const int32_t limit = translucent ? 31 : 63;
            n = 0;
            while (c + n < width && n < limit && Opaque(c + n, r) && !Highlight(c + n, r) &&
                   (!(flags & kFlagAlphaRuns) || (Mask(c + n, r) != 255) == translucent)) {
                ++n;
                // For 1 2 5 5 5 the third 5 brings n to 5, and n drops back to 2: the literal is 1
                // 2 and the next pass writes 0x83 for the fives. Three equal pixels at the very
                // start were already taken above, so n stays above 0.
                if (type == kType16Uncompressed && n >= 3 && Pixel(c + n - 1, r) == Pixel(c + n - 2, r) &&
                    Pixel(c + n - 2, r) == Pixel(c + n - 3, r)) {
                    n -= 3; // they start the next sub-row, a one-colour run
                    break;
                }
            }
            if (n <= 0)
                return kErrorSubRowOverflow; // nothing codes this pixel
            if (alpha && translucent) {
                bytes.push_back(static_cast<uint8_t>(0x60 + n));
                for (int32_t i = 0; i < n; ++i) {
                    PutValue(bytes, Pixel(c + i, r));
                    bytes.push_back(AlphaFactor(c + i, r));
                }
                // Set only when an alpha run is written, so a fully opaque sprite reports none
                // even if the flag allowed them.
                out.alphaRuns = true;
                ++out.metrics.alphaSubRows;
                out.metrics.alphaPixels += static_cast<uint32_t>(n);
            } else {
                bytes.push_back(static_cast<uint8_t>(n));
                for (int32_t i = 0; i < n; ++i)
                    PutValue(bytes, Pixel(c + i, r));
            }
            ++out.metrics.differentSubRows;
            out.metrics.differentPixels += static_cast<uint32_t>(n);
            ++*subRows;
            PutTags(bytes, c, r, n, subRows);
            c += n;
            *reached = std::max(*reached, c);
        }
        if (*subRows > kSubRowLimit)
            return kErrorSubRowOverflow;
        return 0;
    }
};

} // namespace

// The mask has two forms. With one of the three flags it is an image of one byte per pixel, which
// has to cover the requested rectangle; otherwise it is a table looked up by the pixel's low byte.
// Without a mask the value is 255 and maskTable still applies, so each pixel then gets
// maskTable[255].
uint8_t QueryMaskValue(const Source& source, uint32_t flags, int32_t x, int32_t y) {
    uint8_t value = 255;
    if (flags & (kFlagType8 | kFlagType9 | kFlagMaskImage)) {
        if (source.mask)
            value = source.mask[static_cast<size_t>(y) * source.maskPitch + static_cast<size_t>(x)];
    } else if (source.mask) {
        value = source.mask[PixelAt(source.pixels, x, y) & 0xFF];
    }
    if ((flags & kFlagMaskTable) && source.maskTable)
        value = source.maskTable[value];
    return value;
}

// A separate key plane decides alone, whatever the mask says. Without one the pixel is compared
// with source.key: with its low byte in 8-bit pictures, and with the key converted to the display
// format in 16-bit ones.
bool IsHighlightPixel(const Source& source, uint32_t flags, int32_t x, int32_t y) {
    if (flags & kFlagNoHighlight)
        return false;
    if (source.keys)
        return PixelAt(*source.keys, x, y) != 0;
    const uint16_t pixel = PixelAt(source.pixels, x, y);
    const bool match =
        source.pixels.depth == 8 ? pixel == (source.key & 0xFF) : pixel == source.format.FromRgb(source.key);
    // A key pixel the mask makes transparent is transparent: no run could store it otherwise.
    return match && QueryMaskValue(source, flags, x, y) != 0;
}

uint16_t Compress(const Source& source, const Request& request, Output* output) {
    Output& out = *output;
    out = Output{};
    const uint32_t flags = request.flags;
    // kFlagType8 wins over kFlagType9, and with neither the type is kType8N, the one that needs
    // 8-bit pixels.
    out.type = (flags & kFlagType8) ? kType16Uncompressed : (flags & kFlagType9) ? kType16Compressed : kType8N;
    const int wantDepth = out.type == kType8N ? 8 : 16;
    if (!source.pixels.pixels || source.pixels.depth != wantDepth) {
        out.message = "SpriteError: Wrong Source Depth";
        return kErrorBadSource;
    }
    if ((source.tags && source.tags->depth != 16) || (source.keys && source.keys->depth != 8)) {
        out.message = "SpriteError: Wrong Source Depth";
        return kErrorBadSource;
    }
    // PixelAt does no range check, so pixels, tags and keys must all cover the rectangle before
    // they are read.
    if (request.x < 0 || request.y < 0 || request.width < 0 || request.height < 0 ||
        request.x + request.width > source.pixels.width || request.y + request.height > source.pixels.height ||
        (source.tags &&
         (request.x + request.width > source.tags->width || request.y + request.height > source.tags->height)) ||
        (source.keys &&
         (request.x + request.width > source.keys->width || request.y + request.height > source.keys->height))) {
        out.message = "SpriteError: Out Of Bounds";
        return kErrorBadSource;
    }
    Coder coder{source, request, out, out.type, request.x, request.y, request.width, request.height};
    int16_t hotX = request.hotX, hotY = request.hotY;
    // The hot spot follows the trimmed corner: with hotY 10 and three blank rows on top it ends at
    // 7, or at 13 with kFlagHotSpotOut.
    const int16_t step = (flags & kFlagHotSpotOut) ? 1 : -1;
    if (!(flags & kFlagNoTrim)) {
        // Row 0 is tested again each time because y0 moves down. Rows go first: in a blank picture
        // the height reaches 0, and the column loop then does not run.
        while (coder.height > 0 && coder.RowEmpty(0)) {
            --coder.height;
            ++coder.y0;
            hotY = static_cast<int16_t>(hotY + step);
        }
        while (coder.width > 0 && coder.height > 0 && coder.ColumnEmpty(0)) {
            --coder.width;
            ++coder.x0;
            hotX = static_cast<int16_t>(hotX + step);
        }
        // With kFlagNoTrim a blank picture is no error; it yields a header with width and height
        // 0.
        if (coder.height == 0 || coder.width == 0) {
            out.message = "SpriteError: Blank Sprite";
            return kErrorBlankSprite;
        }
    }
    std::vector<uint8_t>& bytes = out.sprite;
    bytes.assign(kLongHeaderSize, 0);
    int32_t reached = 0;
    size_t end = bytes.size();
    int32_t rows = 0;
    for (int32_t r = 0; r < coder.height; ++r) {
        const size_t start = bytes.size();
        if (coder.sized())
            Put16(bytes, 0);
        bytes.push_back(0);
        uint32_t subRows = 0;
        const uint16_t code = coder.Row(r, bytes, &subRows, &reached);
        if (code) {
            out.message = "SpriteError: Sub-Row Overflow";
            return code;
        }
        if (subRows > kSubRowWarning)
            out.manySubRows = true;
        // The length includes its own two bytes and the count byte, so an empty sized row has
        // length 3; 300 is stored as 0x2C 0x01.
        const size_t length = bytes.size() - start;
        if (coder.sized()) {
            if (length > 0xFFFF) {
                out.message = "SpriteError: Row Too Long";
                return kErrorBadSource;
            }
            bytes[start] = static_cast<uint8_t>(length);
            bytes[start + 1] = static_cast<uint8_t>(length >> 8);
        }
        bytes[start + (coder.sized() ? 2 : 0)] = static_cast<uint8_t>(subRows);
        // Remembers the end of the last row that stored something. The resize below cuts off the
        // empty rows after it, while empty rows in between stay.
        if (subRows) {
            end = bytes.size();
            rows = r + 1;
        }
        // A limit of 0 means none. The test runs before empty bottom rows are cut, so they count
        // too.
        if (request.bufferLimit && bytes.size() > request.bufferLimit) {
            out.message = "SpriteError: Sprite Too Large";
            return kErrorBufferFull;
        }
    }
    bytes.resize(end);
    const auto put = [&](size_t at, uint16_t v) {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put(0, static_cast<uint16_t>(out.type | kLongHeaderBit));
    put(2, static_cast<uint16_t>(reached));
    put(4, static_cast<uint16_t>(rows));
    put(6, static_cast<uint16_t>(hotX));
    put(8, static_cast<uint16_t>(hotY));
    put(10, 1);
    out.depthTags = coder.sized() && source.tags != nullptr;
    SpriteMetrics& m = out.metrics;
    m.width = static_cast<uint16_t>(reached);
    m.height = static_cast<uint16_t>(rows);
    m.depth = out.type == kType8N ? 8 : 16;
    m.format = out.type;
    m.size = static_cast<uint32_t>(bytes.size());
    return 0;
}

} // namespace sprite_compressor
