/*
 * Turns a rectangle of 8-bit pixels into one record: a 10-byte header, then for each row a count
 * byte followed by its sub-rows. Compress8 checks the source, trims blank top rows and left
 * columns by moving the Coder8 origin and the hot spot together, then codes row by row. Sizes and
 * counts are known only afterwards, so they are written as zeros and patched. A failure returns
 * early and may leave a partial record in the output, so callers must look at the return value
 * first.
 */
#include "engine/sprites/sprite_compressor8.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_format.h"

namespace sprite_compressor {

namespace {

using namespace sprite_format;

// The low six bits of a code byte hold the run length and the top two its kind: 0x01 to 0x3F
// literal, 0x41 to 0x7E highlight, 0xC1 to 0xFF skip. A length above 63 would spill into the kind
// bits.
constexpr int32_t kRunLimit = 63;
constexpr int32_t kHighlightLimit = 62;
constexpr uint32_t kSubRowWarning = 100;
// The sub-row count is stored in one byte, so 255 is the most a row can have; the warning level
// only sets manySubRows.
constexpr uint32_t kSubRowLimit = 255;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Set16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Coordinates passed to its methods count from x0, y0, so trimming needs no copy of pixels. The
// caller must have checked the rectangle, since Pixel does no bounds test.
struct Coder8 {
    const Source8& source;
    int32_t x0, y0, width, height;
    bool highlights;

    uint8_t Pixel(int32_t c, int32_t r) const { return source.pixels.Row(y0 + r)[x0 + c]; }
    bool Transparent(int32_t c, int32_t r) const { return source.transparent && source.transparent[Pixel(c, r)]; }
    bool Highlight(int32_t c, int32_t r) const { return highlights && Pixel(c, r) == source.key; }
    bool RowBlank(int32_t r) const {
        for (int32_t c = 0; c < width; ++c)
            if (!Transparent(c, r))
                return false;
        return true;
    }
    bool ColumnBlank(int32_t c) const {
        for (int32_t r = 0; r < height; ++r)
            if (!Transparent(c, r))
                return false;
        return true;
    }
    // One past the row's last pixel that is not transparent.
    int32_t RowEnd(int32_t r) const {
        int32_t end = width;
        while (end > 0 && Transparent(end - 1, r))
            --end;
        return end;
    }
};

} // namespace

uint16_t Compress8(const Source8& source, const Request& request, Output* output) {
    Output& out = *output;
    out = Output{};
    const PixelView& view = source.pixels;
    if (view.depth != 8 || request.width <= 0 || request.height <= 0 || request.x < 0 || request.y < 0 ||
        request.x + request.width > static_cast<int32_t>(view.width) ||
        request.y + request.height > static_cast<int32_t>(view.height)) {
        out.message = "SpriteError: Wrong Source Depth";
        return kErrorBadSource;
    }
    Coder8 coder{source, request.x, request.y, request.width, request.height, !(request.flags & kFlagNoHighlight)};
    int32_t hotX = request.hotX, hotY = request.hotY;

    // Leading blank rows, then columns; never more than are left behind them.
    for (int32_t removed = 0; removed < coder.height && coder.RowBlank(0); ++removed) {
        // The height shrinks as removed grows, so the loop stops about half way through: five
        // blank rows lose 3 and keep 2. The hot spot moves with the corner to stay on the same
        // source pixel.
        --coder.height;
        --hotY;
        ++coder.y0;
    }
    for (int32_t removed = 0; removed < coder.width && coder.ColumnBlank(0); ++removed) {
        --coder.width;
        --hotX;
        ++coder.x0;
    }

    std::vector<uint8_t>& bytes = out.sprite;
    bytes.reserve(kShortHeaderSize + static_cast<size_t>(coder.width + 1) * coder.height);
    Put16(bytes, kType256Uncompressed);
    Put16(bytes, 0);
    Put16(bytes, 0);
    Put16(bytes, static_cast<uint16_t>(hotX));
    Put16(bytes, static_cast<uint16_t>(hotY));

    SpriteMetrics& m = out.metrics;
    const size_t limit = request.bufferLimit ? request.bufferLimit : SIZE_MAX;
    int32_t spriteWidth = 0;
    int32_t rowsKept = 0;
    size_t keptSize = bytes.size();
    for (int32_t r = 0; r < coder.height; ++r) {
        // An index, not a pointer: long rows can outgrow the reserve and move the buffer.
        const size_t countAt = bytes.size();
        bytes.push_back(0);
        uint32_t subRows = 0;
        int32_t c = 0;
        const int32_t end = coder.RowEnd(r);
        while (c < end) {
            int32_t n = 0;
            // Transparency is tested before the key, so a transparent key index is skipped.
            // Whichever branch runs takes at least the current pixel, so c moves on with every
            // pass.
            if (coder.Transparent(c, r)) {
                while (n < kRunLimit && c + n < coder.width && coder.Transparent(c + n, r))
                    ++n;
                bytes.push_back(static_cast<uint8_t>(0xC0 + n));
                ++m.blankSubRows;
            } else if (coder.Highlight(c, r)) {
                while (n < kHighlightLimit && c + n < coder.width && coder.Highlight(c + n, r) &&
                       !coder.Transparent(c + n, r))
                    ++n;
                bytes.push_back(static_cast<uint8_t>(0x40 + n));
                ++m.highlightSubRows;
                spriteWidth = std::max(spriteWidth, c + n);
            } else {
                while (n < kRunLimit && c + n < coder.width && !coder.Transparent(c + n, r) &&
                       !coder.Highlight(c + n, r))
                    ++n;
                bytes.push_back(static_cast<uint8_t>(n));
                for (int32_t i = 0; i < n; ++i)
                    bytes.push_back(coder.Pixel(c + i, r));
                DebugMessageF("Diff length: %d", static_cast<int>(n));
                ++m.differentSubRows;
                m.differentPixels += static_cast<uint32_t>(n);
                spriteWidth = std::max(spriteWidth, c + n);
            }
            c += n;
            if (++subRows > kSubRowWarning)
                out.manySubRows = true;
            if (subRows > kSubRowLimit) {
                out.message = "SpriteError: Sub-Row Overflow";
                return kErrorSubRowOverflow;
            }
            if (bytes.size() >= limit) {
                out.message = "SpriteError: Buffer Full";
                return kErrorBufferFull;
            }
        }
        if (!subRows)
            ++m.blankSubRows;
        bytes[countAt] = static_cast<uint8_t>(subRows);
        // A blank row adds its count byte without entering the loop above, so the limit is tested
        // here as well.
        if (bytes.size() >= limit) {
            out.message = "SpriteError: Buffer Full";
            return kErrorBufferFull;
        }
        // Blank rows between drawn ones stay as a single 0 byte; the cut point moves only when a
        // row has drawn something.
        if (subRows) {
            rowsKept = r + 1;
            keptSize = bytes.size();
        }
    }
    // Blank rows at the bottom are not stored.
    bytes.resize(keptSize);
    Set16(bytes, 2, static_cast<uint16_t>(rowsKept ? spriteWidth : 0));
    Set16(bytes, 4, static_cast<uint16_t>(rowsKept));
    out.type = kType256Uncompressed;
    m.width = static_cast<uint16_t>(rowsKept ? spriteWidth : 0);
    m.height = static_cast<uint16_t>(rowsKept);
    m.depth = 8;
    m.format = kType256Uncompressed;
    m.size = static_cast<uint32_t>(bytes.size());
    return 0;
}

} // namespace sprite_compressor
