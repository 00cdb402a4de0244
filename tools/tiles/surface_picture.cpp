/*
 * Paints a small landscape into an 8-bit picture with its own palette, chosen by the number at the
 * end of the requested name. The number picks a row of the colour table and also shifts the noise,
 * the waves of the hills and the star's place, so numbers that share a row still differ. The
 * palette is filled first as four ramps; then each pixel is settled as sky or ground, and Ramp
 * turns a brightness into an index inside one ramp. A name that fails the checks returns before a
 * size or pixel is set.
 */
#include "tools/tiles/surface_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tile_art {

namespace {

constexpr int kRamp = 64;
// First index of each ramp. Spaced kRamp apart, the four fill the 256 entries exactly, and the
// last step is 192 + 63 = 255, which still fits a byte.
constexpr int kSky = 0, kGround = 64, kLight = 128, kStar = 192;

struct Rgb {
    float r, g, b;
};

// The look of a class: the ground's dark and light colours and the sky's top and horizon.
struct SurfaceLook {
    Rgb groundLow, groundHigh, skyTop, skyLow;
    float hills;
};

constexpr SurfaceLook kLooks[] = {
    {{40, 34, 30}, {140, 118, 96}, {6, 8, 20}, {60, 50, 60}, 0.8f},          // rock
    {{90, 60, 24}, {230, 180, 100}, {30, 40, 80}, {200, 150, 90}, 0.35f},    // desert
    {{6, 30, 70}, {60, 150, 200}, {20, 50, 110}, {150, 190, 230}, 0.1f},     // ocean
    {{120, 140, 170}, {240, 248, 255}, {10, 20, 50}, {120, 150, 190}, 0.5f}, // ice
    {{90, 60, 110}, {220, 170, 120}, {40, 20, 60}, {190, 120, 90}, 0.15f},   // gas bands
    {{40, 10, 6}, {250, 110, 20}, {20, 4, 4}, {120, 30, 10}, 0.9f},          // lava
    {{10, 50, 16}, {90, 180, 70}, {30, 70, 130}, {160, 210, 220}, 0.6f},     // jungle
    {{30, 30, 34}, {110, 110, 116}, {2, 2, 6}, {30, 30, 40}, 0.7f},          // barren
};

uint32_t Pack(const Rgb& c) {
    auto channel = [](float v) { return uint32_t(std::clamp(int(v + 0.5f), 0, 255)); };
    return channel(c.b) << 16 | channel(c.g) << 8 | channel(c.r);
}

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The clamp keeps a t outside 0..1 from spilling into the neighbouring ramp. Ramp(kStar, 0.9f) is
// 192 + int(56.7 + 0.5) = 249.
uint8_t Ramp(int base, float t) {
    return uint8_t(base + std::clamp(int(t * (kRamp - 1) + 0.5f), 0, kRamp - 1));
}

// A small fixed noise, so the same picture comes out on every build.
float Noise(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

} // namespace

Picture DrawSurfacePicture(const std::string& name) {
    Picture picture;
    const std::string prefix = "SurfaceClass";
    // One or two characters must follow the prefix, so the digits checked below are too few to
    // overflow atoi.
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 2)
        return picture;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return picture;
    const int number = std::atoi(name.c_str() + prefix.size());
    if (number < 0 || number > 26)
        return picture;
    // The looks repeat every 8 numbers: 26 takes row 2, the ocean.
    const SurfaceLook& look = kLooks[number % 8];
    const uint32_t seed = uint32_t(number) + 1;
    const int w = kSurfaceWidth, h = kSurfaceHeight;
    picture.width = w;
    picture.height = h;
    picture.palette.assign(256, 0);
    for (int i = 0; i < kRamp; ++i) {
        const float t = float(i) / (kRamp - 1);
        picture.palette[kSky + i] = Pack(Mix(look.skyTop, look.skyLow, t));
        picture.palette[kGround + i] = Pack(Mix(look.groundLow, look.groundHigh, t));
        picture.palette[kLight + i] = Pack(Mix(look.groundHigh, {255, 250, 230}, t * 0.6f));
        picture.palette[kStar + i] = Pack(Mix(look.skyLow, {255, 248, 220}, t));
    }
    picture.pixels.assign(size_t(w) * h, 0);
    const float horizon = h * 0.55f;
    // The star low in the sky, left of the middle.
    const float sx = w * (0.25f + 0.04f * float(number % 5)), sy = horizon - 40.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t& pixel = picture.pixels[size_t(y) * w + x];
            // Hills: two waves and a little noise along the horizon.
            const float ridge = horizon - look.hills * (18.0f * std::sin(x * 0.045f + number) +
                                                        9.0f * std::sin(x * 0.13f + number * 2.0f) + 6.0f);
            if (y < ridge) {
                const float d = std::hypot(x - sx, y - sy);
                if (d < 14.0f)
                    pixel = Ramp(kStar, 1.0f);
                else if (d < 40.0f)
                    pixel = Ramp(kStar, (40.0f - d) / 26.0f * 0.8f);
                else
                    pixel = Ramp(kSky, float(y) / ridge + (Noise(x, y, seed) - 0.5f) * 0.03f);
                // The shifted seed makes these points independent of the sky's grain; they pass
                // for about 0.15% of pixels and keep 20 rows clear of the ridge.
                if (Noise(x, y, seed + 99) > 0.9985f && y < ridge - 20)
                    pixel = Ramp(kStar, 0.9f);
                continue;
            }
            // The ground darkens toward the viewer; the crest catches the light of the star.
            const float depth = (y - ridge) / (h - ridge + 1.0f);
            const float crest = std::max(0.0f, 1.0f - (y - ridge) / 6.0f);
            // Dividing the coordinates gives each block 3 wide and 2 high one shared value, at
            // most 0.125 either way.
            const float grain = (Noise(x / 3, y / 2, seed) - 0.5f) * 0.25f;
            if (crest > 0.0f && x < sx + 60)
                pixel = Ramp(kLight, crest * 0.8f);
            else
                pixel = Ramp(kGround, std::clamp(0.85f - depth * 0.7f + grain, 0.0f, 1.0f));
        }
    }
    return picture;
}

} // namespace tile_art
