/*
 * Derives from a display's channel masks the shifts and five-bit masks the sprite code works with,
 * and keeps the whole masks beside them for saturated adding.
 */
#include "engine/sprites/pixel_format16.h"

namespace {

// The position of a channel's top five bits: its lowest set bit, one higher for six bits.
uint8_t TopFiveShift(uint16_t mask) {
    if (!mask)
        return 0;
    int low = 0;
    while (!(mask & (1u << low)))
        ++low;
    int width = 0;
    while (low + width < 16 && (mask & (1u << (low + width))))
        ++width;
    // Mask 0x07E0 has low 5 and width 6, so the result is 6; 0xF800 has width 5 and stays at 11.
    return static_cast<uint8_t>(width > 5 ? low + width - 5 : low);
}

} // namespace

PixelFormat16 PixelFormat16::FromMasks(uint16_t red, uint16_t green, uint16_t blue) {
    if (!red && !green && !blue)
        return Rgb565();
    PixelFormat16 format;
    format.redShift = TopFiveShift(red);
    format.greenShift = TopFiveShift(green);
    format.blueShift = TopFiveShift(blue);
    format.redMask = static_cast<uint16_t>(31u << format.redShift);
    format.greenMask = static_cast<uint16_t>(31u << format.greenShift);
    format.blueMask = static_cast<uint16_t>(31u << format.blueShift);
    format.redFull = red;
    format.greenFull = green;
    format.blueFull = blue;
    return format;
}

// The member defaults already describe 5-6-5, so one shared default object is enough.
const PixelFormat16& PixelFormat16::Rgb565() {
    static const PixelFormat16 format;
    return format;
}
