#include "engine/graphics/pixel_format.h"

#include <bit>

#include "engine/core/debug_log.h"

namespace {

PixelFormat g_format;

void DeriveChannel(uint32_t mask, uint16_t* width, uint16_t* shift) {
    if (mask == 0) {
        *width = 0;
        *shift = 0;
        return;
    }
    const int s = std::countr_zero(mask);
    const uint32_t field = mask >> s;
    if (field & 0x20) {
        *width = 6;
        *shift = static_cast<uint16_t>(s + 1);
    } else {
        *width = 5;
        *shift = static_cast<uint16_t>(s);
    }
}

uint32_t PackCounts(int a, int b, int c) {
    return (uint32_t(a) & 0xFF) | (uint32_t(b) & 0xFF) << 8 | (uint32_t(c) & 0xFF) << 16;
}

PixelFormat Derive(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    PixelFormat f;
    const uint32_t masks[3] = {redMask, greenMask, blueMask};
    for (int c = 0; c < 3; ++c) {
        DeriveChannel(masks[c], &f.width[c], &f.shift[c]);
        f.mask5[c] = static_cast<uint16_t>(31u << f.shift[c]);
    }
    const uint16_t used = f.mask5[0] | f.mask5[1] | f.mask5[2];
    f.unusedMask = static_cast<uint16_t>(~used);
    f.halfMask =
        static_cast<uint16_t>(~((16u << f.shift[0]) | (16u << f.shift[1]) | (16u << f.shift[2]) | f.unusedMask));
    f.lowMask = static_cast<uint16_t>((1u << f.shift[0]) | (1u << f.shift[1]) | (1u << f.shift[2]));
    const int r = f.shift[0], g = f.shift[1], b = f.shift[2];
    f.packedShiftA = PackCounts(16 - r, b, g);
    f.packedShiftB = PackCounts(24 - r, 8 - b < 0 ? 8 - b + 16 : 8 - b, 8 - g < 0 ? 8 - g + 16 : 8 - g);
    return f;
}

} // namespace

const PixelFormat& DisplayPixelFormat() {
    return g_format;
}

void ResetPixelFormat() {
    g_format = PixelFormat{};
}

const PixelFormat& ActivePixelFormat() {
    static const PixelFormat rgb565 = Derive(0xF800, 0x07E0, 0x001F);
    return g_format.IsDerived() ? g_format : rgb565;
}

void SetupPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    g_format = Derive(redMask, greenMask, blueMask);
    DebugMessageF("RGB in format %d:%d:%d, Masks reported as %x:%x:%x", g_format.width[0], g_format.width[1],
                  g_format.width[2], redMask, greenMask, blueMask);
}

uint16_t RGBToPixel16(uint32_t rgb) {
    const PixelFormat& f = ActivePixelFormat();
    return static_cast<uint16_t>((((rgb >> 3) << f.shift[0]) & f.mask5[0]) |
                                 (((rgb >> 11) << f.shift[1]) & f.mask5[1]) |
                                 (((rgb >> 19) << f.shift[2]) & f.mask5[2]));
}

uint32_t Pixel16ToRGB(uint16_t p) {
    const PixelFormat& f = ActivePixelFormat();
    return ((uint32_t(p & f.mask5[0]) >> f.shift[0]) << 3) | ((uint32_t(p & f.mask5[1]) >> f.shift[1]) << 11) |
           ((uint32_t(p & f.mask5[2]) >> f.shift[2]) << 19);
}

void SplitColor555(uint16_t color, int* red, int* green, int* blue) {
    if (red)
        *red = (color >> 11) & 31;
    if (green)
        *green = (color >> 6) & 31;
    if (blue)
        *blue = (color >> 1) & 31;
}

void SplitRGB16(uint16_t color, int* red, int* green, int* blue) {
    SplitColor555(color, red, green, blue);
}
