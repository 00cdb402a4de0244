// SpriteManager's drawing of 8N sprites onto double-byte canvases (sprite_blit_double_byte.h):
// the three dispatchers, which place the sprite and reject what cannot reach the canvas, and the
// workers they and other callers reach directly. Every worker clips to the canvas, so even the
// unclipped ones never write outside it.
#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_blit_double_byte.h"
#include "engine/sprites/sprite_draw_setup.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/sprites/sprite_placement.h"

namespace {

using namespace sprite_format;
using sprite_blit::DoubleByteOp;

} // namespace

// The common path of the dispatchers and workers in these double-byte draws. With `place` the hot
// spot and the rejection test apply; without it (x, y) divided by `divisor` is the top-left corner
// as it stands. `op` travels as an int, since the class header does not include the blitter's
// enum, and is cast back for the blit.
int SpriteManager::DrawDoubleByte(int op, int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                  int32_t divisor, const int32_t* clip, bool place) {
    const uint8_t* sprite = PrepareSprite(book, slot, false);
    DrawSetup setup;
    // The zero test must stay ahead of the divisions below. A missing sprite ends the draw before
    // the target is set up.
    if (!sprite || !Setup(book, &setup) || divisor == 0)
        return 0;
    const SpriteHeader header = QuerySpriteHeader(sprite);
    if (place) {
        // The position is in units of `divisor` canvas pixels; the hot spot is in pixels.
        if (flags & kDrawAtHotSpot) {
            // Scaled up because the division below applies to the whole sum. With x 100, divisor 2
            // and hotX 10, x becomes 80 and then 40, which puts the hot spot on column 50, that is
            // 100 / 2.
            x -= divisor * header.hotX;
            y -= divisor * header.hotY;
        }
        if (flags & kDrawAddHotSpot) {
            x += header.hotX;
            y += header.hotY;
        }
    }
    // Integer division cuts toward zero, so with divisor 2 both 3 and -3 lose their half and give
    // 1 and -1. It has to precede the placement test, which compares with the canvas size in
    // pixels.
    x /= divisor;
    y /= divisor;
    // The hot spot is already applied, so Place is not given the draw flags. A sprite that misses
    // the canvas returns 0 without being reported as undrawable.
    if (place && !sprite_placement::Place(header, 0, 0, setup.view.width, setup.view.height, &x, &y))
        return 0;
    // A null clip stands for the whole canvas, so clipped and unclipped callers share this one
    // call.
    const auto result = sprite_blit::BlitDoubleByte(sprite, setup.book, static_cast<DoubleByteOp>(op), x, y,
                                                    ClipToView(setup.view, clip), setup.view);
    if (result != sprite_blit::kDrawn) {
        ReportUndrawable(book, sprite, setup.view.depth);
        return 0;
    }
    return 1;
}

// The one dispatcher that hands on the caller's divisor; the other two fix it at 1.
int SpriteManager::DrawSpriteIndexPair(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                       int32_t divisor, const int32_t* clip) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kIndexPair), x, y, book, slot, flags, divisor, clip, true);
}

// With divisor 1 the position is in plain canvas pixels: x 7 stays column 7 before the hot spot.
int SpriteManager::DrawSpriteByteCopy(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                      uint32_t /*unused*/, const int32_t* clip) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kByteCopy), x, y, book, slot, flags, 1, clip, true);
}

int SpriteManager::DrawSpriteIndexMax(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                      uint32_t /*unused*/, const int32_t* clip) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kIndexMax), x, y, book, slot, flags, 1, clip, true);
}

// Skips the hot spot and the rejection test: x 9 with divisor 2 starts the sprite at column 4,
// whatever the flags say.
int SpriteManager::IndexPair8NTo16(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                   int32_t divisor) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kIndexPair), x, y, book, slot, flags, divisor, nullptr, false);
}

int SpriteManager::IndexPair8NTo16Clipped(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                          int32_t divisor, const int32_t* clip) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kIndexPair), x, y, book, slot, flags, divisor, clip, false);
}

// Unlike DrawSpriteByteCopy it takes the divisor from the caller, so pass 1 for pixel positions; 0
// draws nothing.
int SpriteManager::ByteCopy8NTo16(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kByteCopy), x, y, book, slot, flags, divisor, nullptr, false);
}

int SpriteManager::ByteCopy8NTo16Clipped(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                         int32_t divisor, const int32_t* clip) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kByteCopy), x, y, book, slot, flags, divisor, clip, false);
}

// Without the rejection test, even a sprite wholly off the canvas goes on to the blitter, where
// the clip alone holds it back.
int SpriteManager::IndexMax8NTo16(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t divisor) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kIndexMax), x, y, book, slot, flags, divisor, nullptr, false);
}

int SpriteManager::IndexMax8NTo16Clipped(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                         int32_t divisor, const int32_t* clip) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kIndexMax), x, y, book, slot, flags, divisor, clip, false);
}

// None of the three dispatchers leads here, so a caller must take off the hot spot itself,
// multiplied by the divisor.
int SpriteManager::HalveLevel8NTo16(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                    int32_t divisor) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kHalveLevel), x, y, book, slot, flags, divisor, nullptr,
                          false);
}

// Has no unclipped twin; a null clip gives the whole canvas.
int SpriteManager::CopyLowByte8NTo16Clipped(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                            int32_t divisor, const int32_t* clip) {
    return DrawDoubleByte(static_cast<int>(DoubleByteOp::kCopyLowByte), x, y, book, slot, flags, divisor, clip, false);
}
