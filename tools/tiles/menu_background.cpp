/*
 * Paints a night sky in two passes: stars are gathered in a brightness field, then each pixel
 * becomes either a star shade or a mix of sky gradient and nebula. MenuPalette and
 * DrawMenuBackground share the index layout set by the constants below, so the two must change
 * together. The lattices, stars and dither all draw from one random sequence, which
 * DrawMenuBackground restarts; adding or moving a draw alters everything after it.
 */
#include "tools/tiles/menu_background.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace tile_art {
namespace {

// Palette layout: 0-191 sky, 16 gradient rows of 12 nebula steps; 192-255 stars, 64 brightness steps.
constexpr int kRows = 16, kNebula = 12, kStars = kRows * kNebula, kStarSteps = 64;

struct Colour {
    double r, g, b;
};
constexpr Colour kTop{18, 26, 44}, kBottom{8, 12, 22}, kNebulaTint{46, 34, 92}, kStarTint{200, 215, 255};

// Clamping comes before the added 0.5, so the cast rounds and 255 stays 255. Red is the low byte.
uint32_t Rgb(double r, double g, double b) {
    auto c = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0) + 0.5); };
    return c(r) | c(g) << 8 | c(b) << 16;
}

double Random01() {
    return Random() / double(kRandomMax);
}

// Smooth value noise over the picture on a lattice of `cells` columns.
struct Noise {
    int cells, rows;
    std::vector<double> lattice;
    // Two spare columns and extra rows leave room for the x0 + 1 and y0 + 1 neighbours read by At.
    // rows has to stay declared before lattice, whose size uses it.
    explicit Noise(int c) : cells(c), rows(c * kMenuHeight / kMenuWidth + 2), lattice(size_t((c + 2) * (rows + 1))) {
        for (double& v : lattice)
            v = Random01();
    }
    double At(int x, int y) const {
        // Both axes are divided by the width, which keeps the lattice cells square.
        const double fx = double(x) * cells / kMenuWidth, fy = double(y) * cells / kMenuWidth;
        const int x0 = int(fx), y0 = int(fy);
        const double tx = fx - x0, ty = fy - y0;
        auto at = [&](int i, int j) { return lattice[size_t(j * (cells + 2) + i)]; };
        // The curve is flat at 0 and 1, so neighbouring cells join without creases.
        auto smooth = [](double t) { return t * t * (3 - 2 * t); };
        const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * smooth(tx);
        const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * smooth(tx);
        return a + (b - a) * smooth(ty);
    }
};

// Adds a star with a soft glow to the brightness field.
void Star(std::vector<float>* light, int cx, int cy, double peak, double radius) {
    // At three radii the glow has fallen to about 1% of its peak, so cutting it there does not
    // show.
    const int reach = int(std::ceil(radius * 3));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = cx + dx, y = cy + dy;
            if (x < 0 || y < 0 || x >= kMenuWidth || y >= kMenuHeight)
                continue;
            const double v = peak * std::exp(-double(dx * dx + dy * dy) / (2 * radius * radius));
            float& at = (*light)[size_t(y) * kMenuWidth + size_t(x)];
            // Takes the brighter value instead of adding, so crowded stars do not merge into a
            // blot and the field stays within 1.
            at = float(std::min(1.0, std::max(double(at), v)));
        }
}

} // namespace

std::vector<uint32_t> MenuPalette() {
    std::vector<uint32_t> colours(256);
    for (int row = 0; row < kRows; ++row) {
        const double t = row / double(kRows - 1);
        const Colour sky{kTop.r + (kBottom.r - kTop.r) * t, kTop.g + (kBottom.g - kTop.g) * t,
                         kTop.b + (kBottom.b - kTop.b) * t};
        for (int n = 0; n < kNebula; ++n) {
            const double s = n / double(kNebula - 1);
            colours[size_t(row * kNebula + n)] =
                Rgb(sky.r + kNebulaTint.r * s, sky.g + kNebulaTint.g * s, sky.b + kNebulaTint.b * s);
        }
    }
    for (int s = 0; s < kStarSteps; ++s) {
        // Counting from s + 1 keeps the faintest star above the sky colour and brings the last to
        // exactly 1, pure white. The blend to white starts above 0.7, from s = 44.
        const double t = (s + 1) / double(kStarSteps);
        // Faint stars keep some of the sky; the brightest burn white.
        const double white = std::max(0.0, (t - 0.7) / 0.3);
        colours[size_t(kStars + s)] = Rgb((kTop.r + (kStarTint.r - kTop.r) * t) * (1 - white) + 255 * white,
                                          (kTop.g + (kStarTint.g - kTop.g) * t) * (1 - white) + 255 * white,
                                          (kTop.b + (kStarTint.b - kTop.b) * t) * (1 - white) + 255 * white);
    }
    return colours;
}

std::vector<uint8_t> DrawMenuBackground() {
    // Has to precede the lattices, which draw random values as they are constructed.
    SeedRandom(0x55B6);
    const Noise broad(5), fine(13), wisps(29);
    std::vector<float> light(size_t(kMenuWidth) * kMenuHeight, 0.0f);
    for (int i = 0; i < 1800; ++i) {
        // Cubing makes bright stars rare: a draw of 0.5 gives b = 0.125, a peak of about 0.34 and
        // a radius of about 0.51.
        const double b = std::pow(Random01(), 3.0);
        Star(&light, Random() % kMenuWidth, Random() % kMenuHeight, 0.25 + 0.75 * b, 0.45 + 0.5 * b);
    }
    // A few large stars at full brightness, with radii from 1.4 to 3.
    for (int i = 0; i < 24; ++i)
        Star(&light, Random() % kMenuWidth, Random() % kMenuHeight, 1.0, 1.4 + 1.6 * Random01());

    std::vector<uint8_t> out(size_t(kMenuWidth) * kMenuHeight);
    for (int y = 0; y < kMenuHeight; ++y)
        for (int x = 0; x < kMenuWidth; ++x) {
            const size_t i = size_t(y) * kMenuWidth + size_t(x);
            // Fainter light counts as sky, so glows end here and the star shades in use begin at
            // step 8.
            if (light[i] > 0.12f) {
                out[i] = uint8_t(kStars + std::clamp(int(light[i] * (kStarSteps - 1) + 0.5), 0, kStarSteps - 1));
                continue;
            }
            // The nebula lies across the upper left to the lower right, thinning away from that band.
            const double band = std::exp(-std::pow((double(y) / kMenuHeight - 0.25 - 0.5 * x / kMenuWidth) / 0.3, 2));
            const double cloud = 0.55 * broad.At(x, y) + 0.3 * fine.At(x, y) + 0.15 * wisps.At(x, y);
            // The power pushes middling noise down, 0.5 to about 0.19, leaving separate clouds
            // rather than an even haze.
            const double nebula = std::clamp(std::pow(cloud, 2.4) * band * 1.6, 0.0, 1.0);
            // Random dither between neighbouring steps keeps the gradients from banding on 16-bit screens.
            const int row = std::clamp(int(y * (kRows - 1.0) / (kMenuHeight - 1) + Random01()), 0, kRows - 1);
            const int n = std::clamp(int(nebula * (kNebula - 1) + Random01()), 0, kNebula - 1);
            out[i] = uint8_t(row * kNebula + n);
        }
    return out;
}

} // namespace tile_art
