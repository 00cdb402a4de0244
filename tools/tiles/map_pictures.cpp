/*
 * Fills a field with a noisy wash and scattered stars, then adds the palette that suits the
 * picture. DrawMapPicture chooses size, wash depth, star count and seed for each name; Field does
 * the drawing and leaves the palette empty for its caller. Each Field call starts its own
 * generator, so no picture depends on which others were drawn before.
 */
#include "tools/tiles/map_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tile_art {

namespace {

// Palette: 0-127 the navy wash, 128-191 the starlight ramp, 192-255 the grid lines.
constexpr int kWash = 0, kWashSteps = 128, kLight = 128, kLightSteps = 64, kGrid = 192, kGridSteps = 64;

// Red goes into the low byte and blue into bits 16 to 23, after rounding and clamping.
uint32_t Rgb(double r, double g, double b) {
    auto c = [](double v) { return uint32_t(std::clamp(int(std::lround(v)), 0, 255)); };
    return c(b) << 16 | c(g) << 8 | c(r);
}

// Brightness scales only the wash. Stars and grid keep their colours, so 0.6 dims the sky without
// dimming the stars.
std::vector<uint32_t> Palette(double brightness) {
    std::vector<uint32_t> palette(256, 0);
    for (int i = 0; i < kWashSteps; ++i) {
        const double t = double(i) / (kWashSteps - 1);
        palette[kWash + i] = Rgb((6 + 30 * t) * brightness, (10 + 34 * t) * brightness, (24 + 70 * t) * brightness);
    }
    for (int i = 0; i < kLightSteps; ++i) {
        const double t = double(i) / (kLightSteps - 1);
        palette[kLight + i] = Rgb(60 + 195 * t, 70 + 185 * t, 100 + 150 * t);
    }
    for (int i = 0; i < kGridSteps; ++i) {
        const double t = double(i) / (kGridSteps - 1);
        palette[kGrid + i] = Rgb(20 + 31 * t, 40 + 98 * t, 60 + 105 * t);
    }
    return palette;
}

// The engine's 15-bit generator, so the pictures are the same on every machine.
struct Draws {
    uint32_t seed;
    int Next() {
        // The state wraps modulo 2^32 and 15 of its upper bits are returned, 0 to 32767. Seed 7
        // gives 61 first.
        seed = seed * 214013u + 2531011u;
        return int((seed >> 16) & 0x7FFF);
    }
};

// A smooth value noise in 0..1 over a few octaves.
double Nebula(double x, double y) {
    double v = 0, scale = 1, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
        // Dividing the coordinates by the halving scale doubles the frequency with each octave.
        // Each term lies in 0..1, and dividing by the summed weights, 1.875, keeps the result
        // there.
        v += scale * (0.5 + 0.25 * std::sin(x * 0.021 / scale + 1.7 * octave) * std::cos(y * 0.017 / scale - octave) +
                      0.25 * std::sin((x + y) * 0.013 / scale + 0.9 * octave));
        total += scale;
        scale *= 0.5;
    }
    return v / total;
}

Picture Field(int width, int height, double washDepth, int stars, uint32_t seed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t(width) * height, 0);
    Draws draws{seed};
    // Takes one draw per pixel in row order before the stars are placed, so a change of size or
    // loop order also moves the stars.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A little dither hides the banding of the 16-bit display.
            const double n = Nebula(x, y) * washDepth + (draws.Next() % 3 - 1) * 0.01;
            // The dither is about one step of the 128. The clamp keeps its negative values, and
            // any overshoot, inside the wash range.
            p.pixels[size_t(y) * width + x] = uint8_t(kWash + std::clamp(int(n * (kWashSteps - 1)), 0, kWashSteps - 1));
        }
    for (int i = 0; i < stars; ++i) {
        const int x = draws.Next() % width, y = draws.Next() % height;
        const int level = draws.Next() % kLightSteps;
        p.pixels[size_t(y) * width + x] = uint8_t(kLight + level);
        // Only levels 51 to 63 spill light to the right and below, at a third of their level: 60
        // gives 20. The bounds test stops the spill from wrapping to the next row or leaving the
        // buffer.
        if (level > 50 && x + 1 < width && y + 1 < height) {
            p.pixels[size_t(y) * width + x + 1] = uint8_t(kLight + level / 3);
            p.pixels[size_t(y + 1) * width + x] = uint8_t(kLight + level / 3);
        }
    }
    return p;
}

} // namespace

Picture DrawMapPicture(const std::string& name) {
    if (name == "gridlines") {
        Picture p = Field(kMiniMapPictureSize, kMiniMapPictureSize, 0.55, 90, 7);
        p.palette = Palette(1.0);
        return p;
    }
    if (name == "Space1") {
        Picture p = Field(kMiniMapPictureSize, kMiniMapPictureSize, 0.12, 160, 11);
        p.palette = Palette(0.6);
        return p;
    }
    if (name == "TacticalMap") {
        // The grid is drawn over the finished field, so its lines cut through stars. Every 31
        // pixels gives 24 columns across the width of 744; the line index is 192 + 12 = 204.
        Picture p = Field(kTacticalPictureWidth, kTacticalPictureHeight, 0.5, 700, 13);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (x % 31 == 0 || y % 31 == 0)
                    p.pixels[size_t(y) * p.width + x] = uint8_t(kGrid + kGridSteps / 5);
        p.palette = Palette(1.0);
        return p;
    }
    return {};
}

} // namespace tile_art
