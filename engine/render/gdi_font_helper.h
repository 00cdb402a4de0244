#pragma once
// The font generator: renders character codes 0-254 of one face, size, weight and colour into a
// strip of 32-pixel cells, finds the strip's hot spot from the letter N, and writes two BMP files
// into a folder tree named after the font ("Font Gfx/<face>/<points> pt/<weight>"): the colour
// pass "<colour>-c.bmp", drawn against black, and the alpha pass "<colour>-a.bmp", drawn in
// white, whose grey level is each pixel's coverage. The font tool cuts the two into a sprite
// book. The glyphs come from a GlyphRasterizer; folders and files go through the game's files.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/glyph_rasterizer.h"

class GDIFontHelper {
public:
    static constexpr int32_t kCellWidth = 32;
    static constexpr int32_t kCodes = 255;
    static constexpr int32_t kDotsPerInch = 96;
    static constexpr uint32_t kWhite = 0xFFFFFF;

    explicit GDIFontHelper(GlyphRasterizer* rasterizer);
    GDIFontHelper(const GDIFontHelper&) = delete;
    GDIFontHelper& operator=(const GDIFontHelper&) = delete;
    ~GDIFontHelper() = default;

    void CreateStrip(uint16_t width, uint16_t height);
    // False when the rasterizer has no such face (the steps that follow then do nothing).
    bool SetFont(const char* faceName, uint32_t points, uint32_t weight);
    void SetColour(uint8_t red, uint8_t green, uint8_t blue, const char* name);
    void DrawChar(uint32_t code);
    void FindHotSpot();
    void Generate();
    bool SaveStrip(const std::string& path) const;

    // The strip as 0x00BBGGRR values, top row first.
    uint32_t QueryPixel(int32_t x, int32_t y) const;
    uint16_t QueryStripWidth() const { return stripWidth_; }
    uint16_t QueryStripHeight() const { return stripHeight_; }
    int32_t QueryCellHeight() const { return cellHeight_; }
    int32_t QueryWidth(uint8_t code) const { return code < kCodes ? widths_[code] : 0; }
    const GlyphFaceMetrics& QueryMetrics() const { return metrics_; }
    const std::string& QueryFolder() const { return folder_; }
    const std::string& QueryColourName() const { return colourName_; }
    const std::string& QueryText() const { return text_; }
    int32_t QueryHotSpotX() const { return hotSpotX_; }
    int32_t QueryHotSpotY() const { return hotSpotY_; }
    // The two files Generate writes.
    std::string ColourFile() const { return folder_ + "/" + colourName_ + "-c.bmp"; }
    std::string AlphaFile() const { return folder_ + "/" + colourName_ + "-a.bmp"; }

private:
    void ClearStrip();
    void DrawPass();

    GlyphRasterizer* rasterizer_;
    bool fontReady_ = false;
    std::string text_;
    std::string faceName_;
    int32_t widths_[kCodes] = {};
    uint16_t stripWidth_ = 0;
    uint16_t stripHeight_ = 0;
    GlyphFaceMetrics metrics_;
    int32_t cellHeight_ = 0;
    std::string folder_;
    std::string colourName_;
    uint32_t colour_ = 0;
    std::vector<uint32_t> strip_;
    int32_t hotSpotX_ = 0;
    int32_t hotSpotY_ = 0;
};
