#pragma once
// The layout of the display's 16-bit pixels as the sprite code needs it: where the top five bits
// of each channel sit. Sprite books store 16-bit colours in one fixed file layout (red in bits
// 11-15, green 6-10, blue 1-5); books are converted to the display layout when loaded and back
// when saved. The blenders scale and add channels in this layout.
#include <cstdint>

struct PixelFormat16 {
    uint8_t redShift = 11; // position of each channel's top five bits
    uint8_t greenShift = 6;
    uint8_t blueShift = 0;
    uint16_t redMask = 0xF800; // each channel's top five bits
    uint16_t greenMask = 0x07C0;
    uint16_t blueMask = 0x001F;
    uint16_t redFull = 0xF800; // each whole channel
    uint16_t greenFull = 0x07E0;
    uint16_t blueFull = 0x001F;

    // The layout of a display with these channel masks (5-6-5 when they are 0).
    static PixelFormat16 FromMasks(uint16_t red, uint16_t green, uint16_t blue);
    static const PixelFormat16& Rgb565();

    uint16_t FileToDisplay(uint16_t file) const {
        return static_cast<uint16_t>((((file >> 11) & 31) << redShift) | (((file >> 6) & 31) << greenShift) |
                                     (((file >> 1) & 31) << blueShift));
    }
    uint16_t DisplayToFile(uint16_t pixel) const {
        return static_cast<uint16_t>((((pixel & redMask) >> redShift) << 11) |
                                     (((pixel & greenMask) >> greenShift) << 6) |
                                     (((pixel & blueMask) >> blueShift) << 1));
    }
    // 0xBBGGRR to a display pixel, each channel's top five bits.
    uint16_t FromRgb(uint32_t bgr) const {
        return static_cast<uint16_t>((((bgr >> 3) << redShift) & redMask) | (((bgr >> 11) << greenShift) & greenMask) |
                                     (((bgr >> 19) << blueShift) & blueMask));
    }
    // Each channel's five bits c become floor(c * factor / 256); every other bit is 0.
    uint16_t Scale(uint16_t pixel, uint32_t factor) const {
        const uint32_t r = (((pixel & redMask) >> redShift) * factor) >> 8;
        const uint32_t g = (((pixel & greenMask) >> greenShift) * factor) >> 8;
        const uint32_t b = (((pixel & blueMask) >> blueShift) * factor) >> 8;
        return static_cast<uint16_t>((r << redShift) | (g << greenShift) | (b << blueShift));
    }
    // Adds channel by channel, each capped at its largest value, so no carry reaches a neighbour.
    uint16_t AddSaturated(uint16_t a, uint16_t b) const {
        return static_cast<uint16_t>(AddChannel(a, b, redFull) | AddChannel(a, b, greenFull) |
                                     AddChannel(a, b, blueFull));
    }

private:
    static uint32_t AddChannel(uint16_t a, uint16_t b, uint16_t full) {
        const uint32_t sum = static_cast<uint32_t>(a & full) + static_cast<uint32_t>(b & full);
        return sum > full ? full : sum;
    }
};
