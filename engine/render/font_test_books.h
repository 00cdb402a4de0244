#pragma once
// Small glyph books for the font tests: solid glyphs of known sizes, values and hot spots.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"

namespace font_test {

struct Glyph {
    uint16_t width, height;
    int16_t hotX, hotY;
    uint16_t value; // palette index, or a display pixel of 16-bit books
};

// 'a' 5 wide, 'b' 7, 'c' 12, 'w' 49, each 9 high with its own value; glyph 127 (4 x 10, hot spot
// (1, 7)) carries the metrics. Values keep clear of bit 5, which 16-bit books do not store. `extra` adds or replaces
// glyphs by slot.
inline std::map<uint16_t, Glyph> StandardGlyphs(const std::map<uint16_t, Glyph>& extra = {}) {
    std::map<uint16_t, Glyph> glyphs = {{'a', {5, 9, 0, 0, 0x11}},
                                        {'b', {7, 9, 0, 0, 0x42}},
                                        {'c', {12, 9, 0, 0, 0x13}},
                                        {'w', {49, 9, 0, 0, 0x44}},
                                        {127, {4, 10, 1, 7, 0x55}}};
    for (const auto& [slot, glyph] : extra)
        glyphs[slot] = glyph;
    return glyphs;
}

// An SPR1 block of the glyphs: format 8 (16-bit) or format 6 (palette indices, book flag 0x2).
inline std::vector<uint8_t> GlyphBlock(const std::map<uint16_t, Glyph>& glyphs, bool indexed,
                                       uint32_t extraBookFlags = 0) {
    using namespace sprite_format;
    sprite_builder::BookSource source;
    source.format = indexed ? kType256Uncompressed : kType16Uncompressed;
    source.flags = (indexed ? kBook8Bit : kBook16Bit) | extraBookFlags;
    const uint16_t count = static_cast<uint16_t>(glyphs.rbegin()->first + 1);
    source.sprites.resize(count);
    for (const auto& [slot, glyph] : glyphs) {
        sprite_builder::Picture picture(glyph.width, glyph.height);
        picture.hotX = glyph.hotX;
        picture.hotY = glyph.hotY;
        const uint16_t value = indexed ? glyph.value : PixelFormat16::Rgb565().DisplayToFile(glyph.value);
        for (auto& pixel : picture.pixels)
            pixel = {sprite_builder::Cell::kOpaque, value, 0, 0};
        source.sprites[slot] =
            sprite_builder::EncodeSprite(picture, static_cast<uint16_t>(source.format), source.flags);
    }
    return sprite_builder::BuildBlock(source);
}

} // namespace font_test
