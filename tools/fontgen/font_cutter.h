#pragma once
// Cuts the font generator's two strips into a font sprite book: glyph c in slot c, cut to its
// advance width and the cell height, coloured from the colour strip and see-through by the alpha
// strip (16-bit sprites with alpha runs). Glyph 127 carries the font's metrics: its width is the
// blank's advance, its height the cell, its hot spot the letter spacing (0) and the baseline.
// With a shadow every glyph gets a dark copy one pixel down and right beneath it.
#include <cstdint>
#include <string>
#include <vector>

class GDIFontHelper;

struct Strip {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // 0x00BBGGRR, top row first

    uint32_t At(int32_t x, int32_t y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : pixels[static_cast<size_t>(y) * width + x];
    }
};

// Reads a 32-bit uncompressed BMP file through the game's files; false when it is not one.
bool ReadStrip(const std::string& name, Strip* strip);

// The SPR1 block of the font whose strips the helper has just written; false when a strip
// cannot be read or does not match the helper's strip size.
bool CutFontBook(const GDIFontHelper& helper, bool shadow, std::vector<uint8_t>* block);
