// GDIFontHelper: the strip, its two passes, the hot spot and the BMP files.
#include "engine/render/gdi_font_helper.h"

#include <cstdio>
#include <string>

#include "engine/core/debug_log.h"
#include "platform/files.h"

namespace {

// One cell per character code, side by side in a single row. The product must fit in 16 bits.
constexpr uint16_t kStripWidth = GDIFontHelper::kCellWidth * GDIFontHelper::kCodes;
constexpr uint16_t kStripHeight = 32;
constexpr int32_t kHotSpotCode = 'N';

// points x dots per inch / 72, rounded to the nearest.
int32_t CellHeight(uint32_t points) {
    // Adding 36, half of 72, rounds the integer division: a product of 960 gives 996 / 72 = 13,
    // and 972, exactly 13.5, gives 14.
    return static_cast<int32_t>((points * GDIFontHelper::kDotsPerInch + 36) / 72);
}

// Scales one colour byte by coverage / 255, with 127 added for rounding. A byte of 200 at coverage
// 128 gives 25727 / 255 = 100; coverage 255 leaves the byte unchanged.
uint8_t Channel(uint32_t colour, int shift, uint32_t coverage) {
    return static_cast<uint8_t>((((colour >> shift) & 0xFF) * coverage + 127) / 255);
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first, so 0x12345678 is stored as 78 56 34 12, the little-endian order BMP headers use.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

GDIFontHelper::GDIFontHelper(GlyphRasterizer* rasterizer) : rasterizer_(rasterizer) {
    CreateStrip(kStripWidth, kStripHeight);
}

// Pixels lie row by row. The width is widened before multiplying so that the size is computed in
// size_t.
void GDIFontHelper::CreateStrip(uint16_t width, uint16_t height) {
    stripWidth_ = width;
    stripHeight_ = height;
    strip_.assign(static_cast<size_t>(width) * height, 0);
}

void GDIFontHelper::ClearStrip() {
    strip_.assign(strip_.size(), 0);
}

// Coordinates outside the strip read as 0, the same value as a cleared pixel, so callers may scan
// past the edges.
uint32_t GDIFontHelper::QueryPixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= stripWidth_ || y >= stripHeight_)
        return 0;
    return strip_[static_cast<size_t>(y) * stripWidth_ + x];
}

// Must succeed before DrawChar draws anything. The output folder is created even if the face
// cannot be selected. In that case the metrics and widths are zeroed, so none of the previous
// face's values remain.
bool GDIFontHelper::SetFont(const char* faceName, uint32_t points, uint32_t weight) {
    cellHeight_ = CellHeight(points);
    faceName_ = faceName ? faceName : "";
    const std::string face = "Font Gfx/" + faceName_;
    const std::string size = face + "/" + std::to_string(points) + " pt";
    folder_ = size + "/" + std::to_string(weight);
    platform::GameFiles().CreateDirectories(folder_);
    fontReady_ = rasterizer_ && rasterizer_->SelectFace(faceName_.c_str(), cellHeight_, static_cast<int32_t>(weight));
    metrics_ = fontReady_ ? rasterizer_->QueryMetrics() : GlyphFaceMetrics{};
    for (int32_t code = 0; code < kCodes; ++code)
        widths_[code] = fontReady_ ? rasterizer_->QueryAdvance(static_cast<uint8_t>(code)) : 0;
    DebugMessageF("Baseline for font %s: %ld", faceName_.c_str(),
                  static_cast<long>(metrics_.height - metrics_.descent));
    return fontReady_;
}

// Red goes into the low byte and blue into the third. Without a name the channels become nine
// digits, so 255, 128, 0 is called "255128000"; the padding keeps different colours from sharing a
// name.
void GDIFontHelper::SetColour(uint8_t red, uint8_t green, uint8_t blue, const char* name) {
    colour_ = red | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
    if (name) {
        colourName_ = name;
    } else {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03u%03u%03u", red, green, blue);
        colourName_ = digits;
    }
}

// Clips at the strip's edges and not at the cell's, so a glyph wider than its cell paints into its
// neighbours. Codes out of range, or a font that is not ready, draw nothing.
void GDIFontHelper::DrawChar(uint32_t code) {
    if (code >= static_cast<uint32_t>(kCodes) || !fontReady_)
        return;
    GlyphCoverage glyph;
    if (!rasterizer_->RenderGlyph(static_cast<uint8_t>(code), &glyph))
        return;
    // Centred on the cell's middle, top aligned: the advance box starts half its width left of it.
    const int32_t pen = static_cast<int32_t>(code) * kCellWidth + kCellWidth / 2 - widths_[code] / 2;
    for (int32_t row = 0; row < glyph.height; ++row) {
        const int32_t y = glyph.top + row;
        if (y < 0 || y >= stripHeight_)
            continue;
        for (int32_t column = 0; column < glyph.width; ++column) {
            const int32_t x = pen + glyph.left + column;
            const uint32_t coverage = glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
            if (x < 0 || x >= stripWidth_ || coverage == 0)
                continue;
            uint32_t& pixel = strip_[static_cast<size_t>(y) * stripWidth_ + x];
            // Opaque text over what is there, as a text call with a transparent background.
            const uint32_t keep = 255 - coverage;
            // The two weights add up to 255. Full coverage replaces the pixel, and white at
            // coverage 128 over black gives 128 in that channel.
            const auto mix = [&](int shift) {
                const uint32_t sum = Channel(colour_, shift, coverage) + Channel(pixel, shift, keep);
                return (sum > 255 ? 255 : sum) << shift;
            };
            pixel = mix(0) | mix(8) | mix(16);
        }
    }
}

// Scans the cell of 'N' from the top row down, left to right, for the first pixel exactly equal to
// the text colour; edge pixels blended to another value are passed over. The result is relative to
// the cell. If nothing matches, the previous hot spot stays.
void GDIFontHelper::FindHotSpot() {
    const int32_t first = kHotSpotCode * kCellWidth;
    for (int32_t row = 0; row < kCellWidth; ++row)
        for (int32_t column = first; column < first + kCellWidth; ++column)
            if (QueryPixel(column, row) == colour_) {
                hotSpotX_ = column - first;
                hotSpotY_ = row;
                DebugMessageF("Hotspot for %s %s is %ld %ld", folder_.c_str(), colourName_.c_str(),
                              static_cast<long>(hotSpotX_), static_cast<long>(hotSpotY_));
                return;
            }
}

void GDIFontHelper::DrawPass() {
    // Each pass starts from a black strip, so the alpha pass holds nothing of the colour pass.
    ClearStrip();
    for (uint32_t code = 0; code < 256; ++code)
        DrawChar(code);
}

// Draws the glyphs twice, first in the chosen colour and then in white. The hot spot must be found
// between the passes, while the strip and colour_ still belong to the colour pass.
void GDIFontHelper::Generate() {
    text_.clear();
    for (uint32_t code = 1; code < 256; ++code)
        text_ += static_cast<char>(code);
    DrawPass();
    FindHotSpot();
    SaveStrip(ColourFile());
    // DrawPass reads colour_, so it is swapped for white and put back at the end. White over black
    // leaves the coverage in all three channels, which makes the second image the alpha mask.
    const uint32_t colour = colour_;
    colour_ = kWhite;
    DrawPass();
    SaveStrip(AlphaFile());
    colour_ = colour;
}

bool GDIFontHelper::SaveStrip(const std::string& path) const {
    // A 32-bit BMP: no colour table, rows bottom-up, each pixel blue, green, red, 0.
    constexpr uint32_t kBits = 32;
    // BMP rows are padded to whole 32-bit units. At 32 bits a pixel this is exactly four bytes
    // times the width, so the loop below writes no padding.
    const uint32_t rowBytes = ((kBits * stripWidth_ + 31) & ~31u) / 8;
    const uint32_t imageSize = rowBytes * stripHeight_;
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    // The file size covers the 14-byte file header, the 40-byte info header and the pixels; the
    // pixel data therefore starts at byte 54.
    Put32(out, 14 + 40 + imageSize);
    Put32(out, 0);
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, stripWidth_);
    Put32(out, stripHeight_);
    Put16(out, 1);
    Put16(out, kBits);
    Put32(out, 0); // no compression
    Put32(out, imageSize);
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    // A positive height in the header means the bottom row comes first, hence the countdown.
    for (int32_t y = stripHeight_ - 1; y >= 0; --y)
        for (int32_t x = 0; x < stripWidth_; ++x) {
            const uint32_t pixel = QueryPixel(x, y);
            // The strip keeps red in the low byte, so the bytes go out in reverse: 0x00112233 is
            // written as 11 22 33 00.
            out.push_back(static_cast<uint8_t>(pixel >> 16));
            out.push_back(static_cast<uint8_t>(pixel >> 8));
            out.push_back(static_cast<uint8_t>(pixel));
            out.push_back(0);
        }
    std::FILE* file = platform::GameFiles().Open(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // The close is evaluated first, so the file is closed even after a short write, and a failure
    // while flushing counts as a failed save.
    return std::fclose(file) == 0 && written;
}
