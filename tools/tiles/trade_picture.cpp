/*
 * Computes the trade picture and its palette with formulas alone, reading no image data.
 * DrawTradePicture writes palette indexes, not colours, and TradePicturePalette supplies the
 * colours for the same ranges, so both must agree on the range bases and on the ramp length. The
 * picture is painted back to front in one buffer: field, lane, freighter, stars. Each later layer
 * simply overwrites the earlier ones.
 */
#include "tools/tiles/trade_picture.h"

#include <algorithm>
#include <cmath>

namespace tile_art {

namespace {

// Red goes in the low byte: the brightest gold, (255, 210, 70), becomes 0x46D2FF.
uint32_t Rgb(int r, int g, int b) {
    return uint32_t(std::clamp(b, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 |
           uint32_t(std::clamp(r, 0, 255));
}

// Rounds t to one of the 64 steps and clamps it, so a t outside 0 to 1 can't spill into the next
// colour range.
uint8_t Ramp(int base, float t) {
    return uint8_t(base + std::clamp(int(t * (kTradeRamp - 1) + 0.5f), 0, kTradeRamp - 1));
}

} // namespace

std::vector<uint32_t> TradePicturePalette() {
    // Entries 192 to 255 belong to no ramp and stay black.
    std::vector<uint32_t> palette(256, 0);
    for (int i = 0; i < kTradeRamp; ++i) {
        const float t = float(i) / (kTradeRamp - 1);
        palette[kTradeNavy + i] = Rgb(int(6 + 20 * t), int(10 + 28 * t), int(30 + 60 * t));
        palette[kTradeGold + i] = Rgb(int(90 + 165 * t), int(60 + 150 * t), int(10 + 60 * t));
        palette[kTradeGlow + i] = Rgb(int(40 + 215 * t), int(60 + 195 * t), int(110 + 145 * t));
    }
    return palette;
}

std::vector<uint8_t> DrawTradePicture() {
    const int w = kTradePictureWidth, h = kTradePictureHeight;
    std::vector<uint8_t> pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * w + x] = Ramp(kTradeNavy, 0.15f + 0.35f * float(y) / h);
    // The lane: dashes along the line between the stars, their ends softened.
    const float ax = float(kTradeStarA[0]), ay = float(kTradeStarA[1]);
    const float bx = float(kTradeStarB[0]), by = float(kTradeStarB[1]);
    const float length = std::hypot(bx - ax, by - ay);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Position along the lane as a fraction: 0 at star A, 1 at star B. Pixels beyond
            // either end are skipped.
            const float t = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (length * length);
            if (t < 0.0f || t > 1.0f)
                continue;
            // Perpendicular distance from the lane, from the cross product.
            const float d = std::fabs((x - ax) * (by - ay) - (y - ay) * (bx - ax)) / length;
            // Dashes and gaps are each 7 pixels long, measured along the lane.
            const bool dash = int(t * length / 7.0f) % 2 == 0;
            if (d < 1.6f && dash)
                pixels[size_t(y) * w + x] = Ramp(kTradeGold, 1.0f - d / 2.0f);
        }
    }
    // The freighter: a gold diamond half-way along the lane.
    const float fx = (ax + bx) / 2, fy = (ay + by) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // City-block distance is what makes the shape a diamond; at its rim, d = 6, the index
            // is 64 + 32 = 96.
            const float d = std::fabs(x - fx) + std::fabs(y - fy);
            if (d <= 6.0f)
                pixels[size_t(y) * w + x] = Ramp(kTradeGold, 1.0f - d / 12.0f);
        }
    // The stars: a bright core fading into a glow.
    for (const int* star : {kTradeStarA, kTradeStarB}) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float d = std::hypot(float(x - star[0]), float(y - star[1]));
                // The power makes the glow fall faster than a straight line: at d = 11 the step is
                // 21 of 63, not 32. The disc also covers the lane's ends.
                if (d < 22.0f)
                    pixels[size_t(y) * w + x] = Ramp(kTradeGlow, std::pow(1.0f - d / 22.0f, 1.6f));
            }
    }
    return pixels;
}

} // namespace tile_art
