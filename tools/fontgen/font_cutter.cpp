// Reading the generator's BMP strips and cutting them into glyph sprites.
#include "tools/fontgen/font_cutter.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/font.h"
#include "engine/render/gdi_font_helper.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "platform/files.h"

namespace {

using sprite_builder::Cell;
using sprite_builder::Picture;

// Assembles four bytes with the lowest first, as BMP stores its numbers. The last byte is cast
// before the shift, since 24 places could push it into an int's sign bit. The caller must make
// sure that at + 3 lies inside the bytes.
uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The coverage of a glyph pixel: the alpha pass is white text on black, so any channel is it.
uint32_t Coverage(uint32_t alphaPixel) {
    return alphaPixel & 0xFF;
}

uint16_t FilePixel(uint32_t bgr) {
    const PixelFormat16& format = PixelFormat16::Rgb565();
    return format.DisplayToFile(format.FromRgb(bgr));
}

// One glyph: the cell's columns [from, from + width), rows [0, height), with its shadow.
Picture CutGlyph(const Strip& colour, const Strip& alpha, int32_t from, int32_t width, int32_t height, bool shadow) {
    const int32_t grow = shadow ? 1 : 0;
    Picture picture(static_cast<uint16_t>(width + grow), static_cast<uint16_t>(height + grow));
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const bool inside = x < width && y < height;
            // The column and row added for the shadow must not read the strip here: the column
            // right of the glyph may hold the next cell's ink.
            const uint32_t a = inside ? Coverage(alpha.At(from + x, y)) : 0;
            const uint32_t under = shadow && x > 0 && y > 0 ? Coverage(alpha.At(from + x - 1, y - 1)) : 0;
            // Text over its shadow: the shadow is black, so only the coverage grows.
            const uint32_t total = a + under * (255 - a) / 255;
            sprite_builder::Pixel& pixel = picture.At(x, y);
            if (total == 0)
                continue;
            const uint16_t value = a ? FilePixel(colour.At(from + x, y)) : 0;
            // total cannot pass 255. For a = 100 and under = 51 it is 100 + 51 * 155 / 255 = 131,
            // so the pixel is kAlpha with factor 124, the share left to the background. Where a is
            // 0 only the shadow shows, and value is black.
            if (total >= 255) {
                pixel.cell = Cell::kOpaque;
                pixel.value = value;
            } else {
                pixel.cell = Cell::kAlpha;
                pixel.value = value;
                pixel.factor = static_cast<uint8_t>(255 - total);
            }
        }
    return picture;
}

} // namespace

bool ReadStrip(const std::string& name, Strip* strip) {
    std::FILE* file = platform::GameFiles().Open(name, "rb");
    if (!file)
        return false;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    // The two BMP headers take 14 + 40 bytes, so past this test each fixed offset below is in
    // range.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t offset = Read32(bytes, 10);
    const auto width = static_cast<int32_t>(Read32(bytes, 18));
    const auto height = static_cast<int32_t>(Read32(bytes, 22));
    const uint32_t bits = bytes[28] | bytes[29] << 8;
    // Negative heights, which BMP uses for rows stored top first, are refused, so the row flip
    // below fits every strip accepted.
    if (bits != 32 || Read32(bytes, 30) != 0 || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return false;
    const size_t needed = static_cast<size_t>(width) * height * 4;
    // offset is compared first, as the unsigned subtraction could otherwise wrap to a huge size.
    if (offset > bytes.size() || bytes.size() - offset < needed)
        return false;
    strip->width = width;
    strip->height = height;
    strip->pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Rows are stored bottom first: with height 3, y = 0 reads stored row 2. Four-byte
            // pixels need no row padding. Blue comes first in each pixel, so the bytes are
            // reordered to put red lowest.
            const size_t at = offset + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
            strip->pixels[static_cast<size_t>(y) * width + x] = bytes[at + 2] | bytes[at + 1] << 8 | bytes[at] << 16;
        }
    return true;
}

bool CutFontBook(const GDIFontHelper& helper, bool shadow, std::vector<uint8_t>* block) {
    Strip colour, alpha;
    if (!ReadStrip(helper.ColourFile(), &colour) || !ReadStrip(helper.AlphaFile(), &alpha))
        return false;
    // The strips must agree in size, because CutGlyph reads both at the same coordinates.
    if (colour.width != helper.QueryStripWidth() || alpha.width != colour.width || alpha.height != colour.height)
        return false;
    using namespace sprite_format;
    sprite_builder::BookSource source;
    source.format = kType16Compressed;
    source.flags = kBook16Bit | kBookCompressed | kBookAlphaRuns;
    source.sprites.resize(GDIFontHelper::kCodes);
    const int32_t height = std::min<int32_t>(helper.QueryCellHeight(), colour.height);
    for (int32_t code = 1; code < GDIFontHelper::kCodes; ++code) {
        const int32_t advance = helper.QueryWidth(static_cast<uint8_t>(code));
        // Skipped codes keep an empty slot, except the metrics slot, which is filled after the
        // loop and also records the blank's advance.
        if (code == ' ' || code == Font::kMetricsGlyph || advance <= 0)
            continue;
        // The generator centres each advance box on its cell.
        const int32_t cell = code * GDIFontHelper::kCellWidth;
        // If a cell were 32 wide, an advance of 11 would start at cell + 16 - 5 = cell + 11. An
        // advance of 40 would start at cell itself and be cut to 32, so no glyph reaches into a
        // neighbouring cell.
        const int32_t from = std::max(cell, cell + GDIFontHelper::kCellWidth / 2 - advance / 2);
        const int32_t width = std::min(advance, cell + GDIFontHelper::kCellWidth - from);
        const Picture glyph = CutGlyph(colour, alpha, from, width, height, shadow);
        source.sprites[code] = sprite_builder::EncodeSprite(glyph, kType16Compressed, source.flags);
    }
    // At least one column wide, even when the blank has no advance.
    Picture metrics(static_cast<uint16_t>(std::max(1, helper.QueryWidth(' '))), static_cast<uint16_t>(height));
    metrics.hotX = 0;
    metrics.hotY = static_cast<int16_t>(helper.QueryMetrics().ascent);
    source.sprites[Font::kMetricsGlyph] = sprite_builder::EncodeSprite(metrics, kType16Compressed, source.flags);
    *block = sprite_builder::BuildBlock(source);
    return true;
}
