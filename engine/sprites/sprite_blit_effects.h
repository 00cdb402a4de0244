#pragma once
// The blitters of the remaining sprite formats and effects, beside sprite_blit.h and with its
// conventions ((x, y) is the top-left corner, every call is clipped to `box`): type-9 sprites on
// type-9 sprites in one colour on 16-bit canvases, 8N sprites on 32-bit canvases, the shaded, shadow and highlight
// passes of 8N sprites, and the depth-tested drawing and depth writing of types 9 and 10.
#include <cstdint>

#include "engine/sprites/sprite_blit.h"

namespace sprite_blit {

struct Colors32 {
    uint32_t drawPixel = 0;   // highlight runs
    uint32_t canvasPixel = 0; // the one colour
};

// Type 9 in the canvas colour (ramps with draw flag 0x20); alpha entries are passed over.
Result Blit16NColored(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                      const ClipBox& box, const PixelView& view, const DrawColors& colors);

// Type 10 on a 32-bit canvas through a table of 256 32-bit pixels.
Result Blit8NTo32(const uint8_t* sprite, const BookView& book, const uint32_t* table, int32_t x, int32_t y,
                  uint32_t flags, const ClipBox& box, const PixelView& view, const Colors32& colors);
Result Blit8NTo32Colored(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                         const ClipBox& box, const PixelView& view, const Colors32& colors);

// Type 10 on a 16-bit canvas at a light level: `shade` is the palette set's table of 16 levels a
// colour; `level` is clamped to 0-15.
Result Shade8N(const uint8_t* sprite, const BookView& book, const uint16_t* shade, int32_t level, int32_t x, int32_t y,
               uint32_t flags, const ClipBox& box, const PixelView& view, const DrawColors& colors);
// Darkens the canvas by a quarter under the sprite's pixels. A depth tag ends the draw (it is
// logged) before the row holding it.
Result Shadow8N(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, const ClipBox& box,
                const PixelView& view, const DrawColors& colors);
// Only the highlight runs, in the draw pixel.
Result Highlight8N(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, const ClipBox& box,
                   const PixelView& view, const DrawColors& colors);

// Types 9 and 10 on a 16-bit canvas where each literal pixel's tagged depth (base + entry) is
// not below the depth view; a literal without a tag is not drawn, alpha runs are not drawn.
Result BlitDepthTagged(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, uint16_t base,
                       const ClipBox& box, const PixelView& view, const PixelView& depth, const DrawColors& colors);
// Types 9 and 10 where the row's ramp depth (draw flags 0x8 and 0x10) is not below the depth view.
Result BlitDepthRampN(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, uint16_t base,
                      const ClipBox& box, const PixelView& view, const PixelView& depth, const DrawColors& colors);
// Writes base + entry of each depth tag into the (depth) view under its literal's pixels;
// highlight runs take the draw pixel with draw flag 0x4.
Result WriteDepthN(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, uint16_t base,
                   const ClipBox& box, const PixelView& view, const DrawColors& colors);

} // namespace sprite_blit
