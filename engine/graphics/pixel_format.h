#pragma once
// The 16-bit pixel layout of the display, derived once from its channel masks, and the two
// colour conversions every part of the engine uses (0xBBGGRR values, red in the low byte).
// Each channel keeps its five most significant bits, so a six-bit green field always holds 0 in
// its lowest bit; the half and low masks below rely on that for 50% blends.
#include <cstdint>

struct PixelFormat {
    enum Channel { kRed = 0, kGreen = 1, kBlue = 2 };
    uint16_t width[3] = {0, 0, 0}; // 5 or 6 bits
    uint16_t shift[3] = {0, 0, 0}; // position of the channel's five most significant bits
    uint16_t mask5[3] = {0, 0, 0}; // 31 << shift
    uint16_t unusedMask = 0;       // bits outside every mask5
    uint16_t halfMask = 0;         // bits that stay meaningful after a shift right by one
    uint16_t lowMask = 0;          // the lowest bit of every mask5
    uint32_t packedShiftA = 0;     // 16 - red shift, blue shift, green shift (one count a byte)
    uint32_t packedShiftB = 0;     // 24 - red shift, 8 - blue shift, 8 - green shift (+16 when negative)

    bool IsDerived() const { return (mask5[kRed] | mask5[kGreen] | mask5[kBlue]) != 0; }
};

// The format derived from the display (all zero until the first 16-bit display set-up).
const PixelFormat& DisplayPixelFormat();
// The format conversions use: the display's, or the game's 5-6-5 while no display has given
// one, so tools and tests that draw into memory canvases without a display keep their colours.
const PixelFormat& ActivePixelFormat();
// Derives the format from the display's red, green and blue masks and logs it.
void SetupPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
// Forgets the format (tests).
void ResetPixelFormat();

uint16_t RGBToPixel16(uint32_t rgb);
uint32_t Pixel16ToRGB(uint16_t pixel);
// The 5-bit fields of a colour with red in bits 11-15, green 6-10 and blue 1-5.
void SplitColor555(uint16_t color, int* red, int* green, int* blue);
void SplitRGB16(uint16_t color, int* red, int* green, int* blue);
