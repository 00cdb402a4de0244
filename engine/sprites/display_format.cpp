/*
 * Turns the display's channel widths and shifts into masks for PixelFormat16, or gives 5-6-5 while
 * none are derived.
 */
#include "engine/sprites/display_format.h"

#include "engine/graphics/pixel_format.h"

PixelFormat16 CurrentDisplayFormat16() {
    const PixelFormat& display = DisplayPixelFormat();
    if (!display.IsDerived())
        return PixelFormat16::Rgb565();
    uint16_t masks[3];
    for (int c = 0; c < 3; ++c) {
        // A six-bit field starts one below its top five bits.
        const int low = display.width[c] > 5 ? display.shift[c] - (display.width[c] - 5) : display.shift[c];
        // Width 6 with shift 6 gives low 5, and 63 << 5 is 0x07E0.
        masks[c] = static_cast<uint16_t>(((1u << display.width[c]) - 1) << low);
    }
    return PixelFormat16::FromMasks(masks[0], masks[1], masks[2]);
}
