#pragma once
// The blitters: one checked sprite of a book drawn at a canvas position, the pixel rule chosen by
// the book's format and flags, the sprite's type and the canvas depth. Placement by hot spot and
// rejection belong to the caller (SpriteManager); here (x, y) is where the sprite's top-left
// corner goes. Every call is clipped to `box`: a sprite wholly inside it runs through the walker
// without cuts, any other through the cutting one, so no call writes outside the box.
//
// 16-bit sprites are drawn onto 16-bit canvases only and palette-index sprites onto 8- or 16-bit
// canvases; any other pairing, and what is drawn elsewhere (32-bit canvases), is
// answered with kNotDrawn so that the caller can report it. Type-9 sprites are drawn plainly
// here (literals, alpha runs, highlight runs); their depth-tested forms are not.
#include <cstdint>

#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_spans.h"

namespace sprite_blit {

// What the blitters read of a book.
struct BookView {
    uint32_t format = 0;
    uint32_t flags = 0;
    const uint16_t* palette16 = nullptr;    // the book's palette, else the default, as display pixels
    const uint16_t* paletteSet16 = nullptr; // the book's palette set as display pixels, or null
    // Two display pixels for each pair of indices, from the table 8N sprites take (the set's,
    // else the palette's): pairs16[a | b << 8] = table[a] | table[b] << 16. Null when not built.
    const uint32_t* pairs16 = nullptr;
};

// The colours a draw may use.
struct DrawColors {
    const PixelFormat16* format = &PixelFormat16::Rgb565();
    uint16_t drawPixel = 0;   // highlight runs on 16-bit canvases
    uint8_t drawIndex = 0;    // highlight runs on 8-bit canvases
    uint16_t canvasPixel = 0; // the one colour on 16-bit canvases
    uint8_t canvasIndex = 0;  // the one colour on 8-bit canvases
    // 32-bit canvases (sprite_blit_effects.h): highlight runs, the one colour and the palette.
    uint32_t drawPixel32 = 0;
    uint32_t canvasPixel32 = 0;
    const uint32_t* palette32 = nullptr;
};

enum Result : int {
    kNotDrawn = 0, // no pixel rule for this sprite on this canvas (or no palette)
    kDrawn = 1,
};

// Draw flags read here: 0x4 highlight runs; 0x20 and 0x40 the one-colour ramps; 0x8 and 0x10
// the depth ramps. `spans` is the sprite's run list (sprite_spans.h), or null: a 16-bit sprite
// with one that lies wholly inside the box is drawn from it.
Result Blit(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, const ClipBox& box,
            const PixelView& view, const DrawColors& colors, const sprite_spans::SpanList* spans = nullptr);
Result BlitColored(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                   const ClipBox& box, const PixelView& view, const DrawColors& colors);
// Sprite column k lands on canvas column x + width - k: the image covers columns x + 1 to
// x + width. Types 6 and 8 only; type 6 draws no highlight runs.
Result BlitMirrored(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                    const ClipBox& box, const PixelView& view, const DrawColors& colors);
// Type 8 only: pixels land where the row's ramp depth from `base` is not below the depth view.
Result BlitDepthRamp(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags, uint16_t base,
                     const ClipBox& box, const PixelView& view, const PixelView& depth, const DrawColors& colors);

// A tiled rectangle of a pattern view and where the tiling starts (see sprite_painters.h).
struct Pattern {
    PixelView view;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t colPhase = 0, rowPhase = 0; // within the rectangle, 0 <= phase < size
};
// Type-6 sprites on 8-bit canvases (8-bit pattern) or 16-bit canvases (8-bit pattern through the
// book's palette); 8N sprites on 16-bit canvases (16-bit pattern). The rectangle must lie inside
// the pattern view.
Result BlitTextured(const uint8_t* sprite, const BookView& book, int32_t x, int32_t y, uint32_t flags,
                    const ClipBox& box, const PixelView& view, const DrawColors& colors, const Pattern& pattern);

// 1 when the sprite has an opaque pixel (literal or one-colour run) at (px, py) from its top-left.
int IsPixelSet(const uint8_t* sprite, const BookView& book, int32_t px, int32_t py);

} // namespace sprite_blit
