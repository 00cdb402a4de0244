#include "tools/tiles/tile_art.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace tile_art {
namespace {

// Palette layout: 0 deep space; 1-63 the blue nebula wash; 64-127 the violet wash; 128-255
// stars, four hues of 32 brightness steps each (white, yellow, orange, blue).
constexpr int kBlue = 1, kViolet = 64, kStars = 128, kSteps = 32;

uint32_t Rgb(double r, double g, double b) {
    auto c = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0) + 0.5); };
    return c(r) | c(g) << 8 | c(b) << 16;
}

struct Colour {
    double r, g, b;
};

constexpr Colour kSpace{6, 9, 18};
constexpr Colour kHues[4] = {{235, 240, 255}, {255, 236, 170}, {255, 180, 110}, {150, 185, 255}};

// Smooth periodic value noise over a kSide square: a lattice of `cells` per side, wrapped.
double Noise(int x, int y, int cells, const std::vector<double>& lattice) {
    const double fx = double(x) * cells / kSide, fy = double(y) * cells / kSide;
    const int x0 = int(fx), y0 = int(fy);
    const double tx = fx - x0, ty = fy - y0;
    auto at = [&](int i, int j) { return lattice[size_t(((j % cells) * cells) + (i % cells))]; };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * smooth(tx);
    const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * smooth(tx);
    return a + (b - a) * smooth(ty);
}

std::vector<double> Lattice(int cells) {
    std::vector<double> values(size_t(cells) * cells);
    for (double& v : values)
        v = Random() / double(kRandomMax);
    return values;
}

// Adds a star with a soft glow to a brightness field, wrapping at the edges.
void Star(std::vector<float>* light, std::vector<uint8_t>* hue, int cx, int cy, double peak, double radius, int h) {
    const int reach = int(std::ceil(radius * 3));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const double d2 = double(dx * dx + dy * dy);
            const double v = peak * std::exp(-d2 / (2 * radius * radius));
            if (v < 0.02)
                continue;
            const size_t i = size_t(((cy + dy + kSide) % kSide) * kSide + (cx + dx + kSide) % kSide);
            if (v > (*light)[i]) {
                (*light)[i] = float(std::min(1.0, v));
                (*hue)[i] = uint8_t(h);
            }
        }
}

uint8_t StarIndex(double brightness, int h) {
    return uint8_t(kStars + h * kSteps + std::clamp(int(brightness * (kSteps - 1) + 0.5), 0, kSteps - 1));
}

// Draws a star field into indexes over a background of `base` indexes.
std::vector<uint8_t> Compose(const std::vector<uint8_t>& base, const std::vector<float>& light,
                             const std::vector<uint8_t>& hue) {
    std::vector<uint8_t> out(base);
    for (size_t i = 0; i < out.size(); ++i) {
        // A star shows where it is brighter than the wash beneath it.
        if (light[i] > 0.08f)
            out[i] = StarIndex(light[i], hue[i]);
    }
    return out;
}

int RandomBelow(int n) {
    return Random() % n;
}

} // namespace

std::vector<uint32_t> SpacePalette() {
    std::vector<uint32_t> colours(256);
    colours[0] = Rgb(kSpace.r, kSpace.g, kSpace.b);
    for (int i = 0; i < 63; ++i) {
        const double t = (i + 1) / 63.0;
        colours[size_t(kBlue + i)] =
            Rgb(kSpace.r + (22 - kSpace.r) * t, kSpace.g + (44 - kSpace.g) * t, kSpace.b + (92 - kSpace.b) * t);
        colours[size_t(kViolet + i)] =
            Rgb(kSpace.r + (58 - kSpace.r) * t, kSpace.g + (30 - kSpace.g) * t, kSpace.b + (84 - kSpace.b) * t);
    }
    colours[127] = Rgb(58, 30, 84);
    for (int h = 0; h < 4; ++h)
        for (int s = 0; s < kSteps; ++s) {
            const double t = (s + 1) / double(kSteps);
            // Faint stars keep some of the sky; bright ones burn towards white.
            const double white = std::max(0.0, (t - 0.75) * 4) * 0.6;
            const Colour c = kHues[h];
            colours[size_t(kStars + h * kSteps + s)] = Rgb((c.r * t + kSpace.r * (1 - t)) * (1 - white) + 255 * white,
                                                           (c.g * t + kSpace.g * (1 - t)) * (1 - white) + 255 * white,
                                                           (c.b * t + kSpace.b * (1 - t)) * (1 - white) + 255 * white);
        }
    return colours;
}

std::vector<uint8_t> DrawSpace01() {
    SeedRandom(0x5A01);
    // The nebula: two octaves of wrapped noise for the blue wash, another for the violet one.
    const std::vector<double> blue4 = Lattice(4), blue8 = Lattice(8), violet4 = Lattice(4), dither = Lattice(64);
    std::vector<uint8_t> base(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double b = std::pow(0.65 * Noise(x, y, 4, blue4) + 0.35 * Noise(x, y, 8, blue8), 2.2);
            const double v = std::pow(Noise(x, y, 4, violet4), 3.0);
            // A little noise hides banding in the wash on 16-bit screens.
            const double grain = (Noise(x, y, 64, dither) - 0.5) * 0.06;
            const double level = std::max(b, v) + grain;
            const int step = std::clamp(int(level * 40), 0, 62);
            base[size_t(y) * kSide + x] = step == 0 ? 0 : uint8_t((v > b ? kViolet : kBlue) + step - 1);
        }
    std::vector<float> light(base.size(), 0.0f);
    std::vector<uint8_t> hue(base.size(), 0);
    // Three layers: many faint points, fewer mid stars, a handful of bright ones with glows.
    for (int i = 0; i < 700; ++i)
        Star(&light, &hue, RandomBelow(kSide), RandomBelow(kSide), 0.15 + 0.25 * Random() / kRandomMax, 0.45,
             RandomBelow(4));
    for (int i = 0; i < 120; ++i)
        Star(&light, &hue, RandomBelow(kSide), RandomBelow(kSide), 0.45 + 0.3 * Random() / kRandomMax, 0.7,
             RandomBelow(4));
    for (int i = 0; i < 14; ++i)
        Star(&light, &hue, RandomBelow(kSide), RandomBelow(kSide), 0.9 + 0.1 * Random() / kRandomMax, 1.2,
             RandomBelow(4));
    return Compose(base, light, hue);
}

namespace {

// The star layer's brightness and hue fields: bright stars with halos in a few tiles only; the
// other tiles stay empty so the layer below shows through them.
void StarLayerLight(std::vector<float>* light, std::vector<uint8_t>* hue) {
    SeedRandom(0x5A02);
    light->assign(size_t(kSide) * kSide, 0.0f);
    hue->assign(light->size(), 0);
    const int tiles[][2] = {{0, 0}, {2, 1}, {1, 3}, {3, 2}, {3, 0}};
    for (const auto& t : tiles) {
        const int cx = t[0] * kTile + 12 + RandomBelow(kTile - 24);
        const int cy = t[1] * kTile + 12 + RandomBelow(kTile - 24);
        const int h = RandomBelow(4);
        Star(light, hue, cx, cy, 0.6, 4.5, h); // halo
        Star(light, hue, cx, cy, 1.0, 1.6, h); // hot core
    }
}

} // namespace

std::vector<uint8_t> DrawStarLayer01() {
    std::vector<float> light;
    std::vector<uint8_t> hue;
    StarLayerLight(&light, &hue);
    return Compose(std::vector<uint8_t>(light.size(), 0), light, hue);
}

AlphaFrame DrawStarLayerTile(int tile) {
    std::vector<float> light;
    std::vector<uint8_t> hue;
    StarLayerLight(&light, &hue);
    const std::vector<uint32_t> palette = SpacePalette();
    const int left = (tile % kPattern) * kTile, top = (tile / kPattern) * kTile;
    AlphaFrame out;
    out.colors.assign(size_t(kTile) * kTile, 0);
    out.alpha.assign(out.colors.size(), 0);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const size_t at = size_t(top + y) * kSide + size_t(left + x);
            // The halo fades into the sky by its opacity, not by darkening toward it.
            const double t = std::clamp((light[at] - 0.02) / 0.5, 0.0, 1.0);
            out.colors[size_t(y) * kTile + x] = palette[StarIndex(std::max(0.5, double(light[at])), hue[at])];
            out.alpha[size_t(y) * kTile + x] = uint8_t(std::lround(255 * t * t * (3 - 2 * t)));
        }
    return out;
}

FogFrame DrawFogEdge(int frame) {
    const int run = frame / 16, mask = frame % 16;
    // Unexplored space is near-black; the unseen border is a lighter veil.
    const double strength = run == 1 ? 0.55 : 1.0;
    const uint32_t colour = run == 1 ? Rgb(10, 14, 26) : Rgb(2, 4, 8);
    FogFrame out;
    out.colors.assign(size_t(kTile) * kTile, colour);
    out.alpha.assign(out.colors.size(), 0);
    const double corner[4] = {(mask & 1) ? 1.0 : 0.0, (mask & 2) ? 1.0 : 0.0, (mask & 4) ? 1.0 : 0.0,
                              (mask & 8) ? 1.0 : 0.0};
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const double u = (x + 0.5) / kTile, v = (y + 0.5) / kTile;
            // The corners' fog spread over the square, then feathered.
            const double top = corner[0] + (corner[1] - corner[0]) * u;
            const double bottom = corner[2] + (corner[3] - corner[2]) * u;
            const double value = top + (bottom - top) * v;
            const double t = std::clamp((value - 0.35) / 0.65, 0.0, 1.0);
            const double soft = t * t * (3 - 2 * t);
            out.alpha[size_t(y) * kTile + x] = uint8_t(std::lround(255 * strength * soft));
        }
    return out;
}

} // namespace tile_art
