/*
 * Paints one step of a turning four-rayed sparkle pixel by pixel. DrawStar replaces the picture,
 * then adds up ray light and central glow for each pixel within reach of the centre, and Blend
 * turns the balance of the two into a colour. Pixels outside the reach or too dim are skipped and
 * stay as the new Picture made them, so the mask follows the star's shape.
 */
#include "tools/sprite/drawn_star.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sprite_tool {

namespace {

struct Rgb {
    double r, g, b;
};

// White at the core, gold along the rays, orange at their tips.
Rgb Blend(double heat) {
    const Rgb white{255, 250, 235}, gold{206, 198, 25}, orange{223, 149, 25};
    const auto mix = [](const Rgb& a, const Rgb& b, double t) {
        return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
    };
    return heat > 0.5 ? mix(gold, white, (heat - 0.5) * 2) : mix(orange, gold, heat * 2);
}

} // namespace

void DrawStar(int frame, Picture* picture) {
    *picture = Picture(kStarSize, kStarSize);
    picture->hotX = kStarSize / 2;
    picture->hotY = kStarSize / 2;
    // Frame 4 of 8 stands at 45 degrees; frame 8 would repeat frame 0.
    const double turn = (std::numbers::pi / 2) * frame / kStarFrames;
    const double centre = (kStarSize - 1) / 2.0, reach = kStarSize / 2.0 - 1;
    for (int y = 0; y < kStarSize; ++y)
        for (int x = 0; x < kStarSize; ++x) {
            const double dx = x - centre, dy = y - centre;
            const double r = std::hypot(dx, dy) / reach;
            if (r >= 1)
                continue;
            // Distance to the nearest of the four rays, which taper toward their tips.
            const double angle = std::atan2(dy, dx) - turn;
            // The remainder folds the angle onto the nearest ray: 100 degrees and 80 degrees both
            // give 10.
            const double off = std::fabs(std::remainder(angle, std::numbers::pi / 2));
            const double across = std::sin(off) * r * reach;
            const double width = 0.6 + 3.2 * (1 - r);
            const double ray = std::exp(-across * across / (width * width)) * (1 - r);
            const double glow = 0.55 * std::exp(-r * r * 18);
            const double light = std::clamp(ray + glow, 0.0, 1.0);
            if (light < 0.08)
                continue;
            // Halfway along a ray the glow is nearly gone and ray is 0.5, so heat is about 0.26,
            // between orange and gold; at the core it is clamped to 1, white.
            const Rgb c = Blend(std::clamp(1.2 * glow / 0.55 + 0.5 * ray, 0.0, 1.0));
            const auto channel = [&](double v) { return uint32_t(std::lround(std::clamp(v * light, 0.0, 255.0))); };
            picture->colors[picture->Index(x, y)] = channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16;
            picture->mask[picture->Index(x, y)] = 255;
        }
}

} // namespace sprite_tool
