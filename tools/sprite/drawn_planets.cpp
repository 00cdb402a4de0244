/*
 * Renders planets as shaded spheres and draws the small production icons as flat shapes.
 * DrawPlanetPicture parses the name and passes the parts to DrawPlanet or DrawProductionIcon. For
 * a planet, four sample points in each pixel are lifted onto the unit sphere, coloured by Surface,
 * clouded, lit and averaged. The terrain comes from Hash through Noise to Fractal, which depend on
 * coordinates and a seed alone, so the same name gives the same picture each time.
 */
#include "tools/sprite/drawn_planets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "tools/sprite/shape_canvas.h"

namespace sprite_tool {

namespace {

// What a class looks like: two surface colours mixed by the terrain noise, the share of the
// second (sea) colour, bands, craters, clouds and the colour of the air (0: none).
struct Look {
    // Both are 0xBBGGRR, so red is the lowest byte.
    uint32_t land, sea;
    // The noise height below which a point is sea. Banded classes never use it, because Surface
    // returns before the comparison.
    double seaLevel;
    // Bands win over craters: with both set, Surface would return the banded colour before it
    // reaches the craters.
    bool bands, craters;
    // A cloud lies where the noise exceeds 1 - clouds: at 0.50 wherever it is above a half, at
    // 0.05 just on the rare peaks above 0.95.
    double clouds;
    // Besides tinting the limb, a nonzero value widens the margin around the planet to make room
    // for the glow.
    uint32_t air;
};

// 0xBBGGRR.
const Look kLooks[kPlanetClasses] = {
    {0x1A3AD0, 0x0A0A30, 0.45, false, true, 0.0, 0x000000},   // 0 molten
    {0x2050E0, 0x101018, 0.50, false, true, 0.0, 0x000000},   // 1 molten crust
    {0x404858, 0x202028, 0.30, false, true, 0.0, 0x000000},   // 2 dead rock
    {0x707880, 0x404448, 0.30, false, true, 0.0, 0x000000},   // 3 grey rock
    {0x4070A0, 0x30486A, 0.40, true, false, 0.0, 0x6090C0},   // 4 rust gas giant
    {0x507090, 0x304050, 0.35, false, true, 0.0, 0x000000},   // 5 brown rock
    {0x3C6078, 0x283C50, 0.30, false, true, 0.05, 0x80A0C0},  // 6 thin-aired rock
    {0x60A8D8, 0x4880B0, 0.35, false, true, 0.0, 0x90C0E0},   // 7 desert
    {0xA0A070, 0x706850, 0.40, true, false, 0.0, 0xC0B080},   // 8 pale gas giant
    {0x70B8E0, 0x5090C0, 0.30, false, false, 0.05, 0xA0D0F0}, // 9 dunes
    {0xF0E8E0, 0xC0A890, 0.40, false, true, 0.10, 0xF0E0D0},  // 10 ice
    {0xE8E0D8, 0x907050, 0.50, false, false, 0.15, 0xF0D8C0}, // 11 ice and sea
    {0xD08850, 0x905830, 0.45, true, false, 0.0, 0xE0A070},   // 12 blue gas giant
    {0x5888A8, 0x705030, 0.35, false, false, 0.20, 0xD0C0B0}, // 13 steppe
    {0x407090, 0x804818, 0.45, false, false, 0.25, 0xE0B080}, // 14 dry seas
    {0x508060, 0x8C5010, 0.50, false, false, 0.30, 0xF0C090}, // 15 tundra and sea
    {0x3C8050, 0x905018, 0.50, false, false, 0.30, 0xF0C090}, // 16 temperate
    {0x308848, 0xA05A10, 0.55, false, false, 0.35, 0xF0C080}, // 17 ocean world
    {0x289040, 0xA86010, 0.55, false, false, 0.35, 0xF8C880}, // 18
    {0x209838, 0xB06810, 0.55, false, false, 0.40, 0xF8D090}, // 19
    {0x20A030, 0xB87010, 0.55, false, false, 0.40, 0xF8D090}, // 20
    {0x18A040, 0xC07018, 0.50, false, false, 0.40, 0xF8D8A0}, // 21 garden
    {0x18A848, 0xC87818, 0.50, false, false, 0.40, 0xF8D8A0}, // 22
    {0x10B050, 0xD07820, 0.50, false, false, 0.45, 0xF8E0A8}, // 23
    {0x10B858, 0xD88020, 0.50, false, false, 0.45, 0xF8E0A8}, // 24
    {0x10C060, 0xE08828, 0.50, false, false, 0.45, 0xFFE8B0}, // 25
    {0x20D070, 0xE89030, 0.50, false, false, 0.50, 0xFFF0C0}, // 26 paradise
};

// A repeatable pseudo-random value from 0 to 1, both ends included, for one lattice point. The
// casts to unsigned let negative coordinates and large products wrap around, where signed overflow
// would be undefined.
double Hash(int x, int y, int z, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(z) * 2147483647u + static_cast<uint32_t>(seed) * 144665u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Eases 0..1 with zero slope at both ends, which hides the edges of the noise cells: 0.25 becomes
// about 0.156, and 0, 0.5 and 1 stay put.
double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

// Value noise in 3D, 0..1.
double Noise(double x, double y, double z, int seed) {
    // Floor and not a plain cast, because sphere coordinates go below zero: -0.3 belongs to cell
    // -1 with fraction 0.7, while truncation would put it in cell 0 with a negative fraction.
    const int xi = int(std::floor(x)), yi = int(std::floor(y)), zi = int(std::floor(z));
    const double fx = Smooth(x - xi), fy = Smooth(y - yi), fz = Smooth(z - zi);
    double v[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                v[i][j][k] = Hash(xi + i, yi + j, zi + k, seed);
    auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    // The eight corners are blended along x, then y; a is the near z face of the cell and b the
    // far one, joined last along z.
    const double a = lerp(lerp(v[0][0][0], v[1][0][0], fx), lerp(v[0][1][0], v[1][1][0], fx), fy);
    const double b = lerp(lerp(v[0][0][1], v[1][0][1], fx), lerp(v[0][1][1], v[1][1][1], fx), fy);
    return lerp(a, b, fz);
}

// Adds four layers of noise, each finer and half as strong as the one before. Layer n uses seed +
// n, so seeds less than four apart share layers.
double Fractal(double x, double y, double z, int seed) {
    double sum = 0, scale = 1, weight = 0.5;
    for (int octave = 0; octave < 4; ++octave) {
        sum += Noise(x * scale, y * scale, z * scale, seed + octave) * weight;
        scale *= 2.1;
        weight *= 0.5;
    }
    // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375; dividing by that brings the result
    // back to 0..1, which the sea level and cloud thresholds rely on.
    return sum / 0.9375;
}

// The unlit colour of a point on the unit sphere; DrawPlanet adds clouds, light and air
// afterwards.
Colour Surface(const Look& look, int kind, double x, double y, double z) {
    const Colour land = Colour::FromBgr(look.land), sea = Colour::FromBgr(look.sea);
    if (look.bands) {
        // Stripes follow y, about four and a half cycles from pole to pole. The noise shifts the
        // phase by up to 3 radians, which makes the stripes wavy.
        const double band = 0.5 + 0.5 * std::sin(y * 14.0 + 3.0 * Fractal(x * 2, y * 2, z * 2, kind));
        return sea.Mixed(land, band);
    }
    // Seeds seven apart keep the four layers of one class from overlapping those of the next.
    const double h = Fractal(x * 2.2 + kind, y * 2.2, z * 2.2, kind * 7);
    // Sea brightens toward the shore and land brightens with height. At sea level 0.5, the sea
    // runs from 0.85 to 1.0 and the land from 0.75 at the coast to 1.0 at the highest point.
    Colour c = h < look.seaLevel ? sea.Scaled(0.85 + 0.3 * h) : land.Scaled(0.75 + 0.5 * (h - look.seaLevel));
    if (look.craters) {
        // Craters: dark pits with a lit rim, on a coarse lattice of the sphere.
        for (int i = 0; i < 9; ++i) {
            // The places depend on the crater's index and the class alone, so all pixels see the
            // same nine craters.
            const double cx = Hash(i, kind, 1, 3) * 2 - 1, cy = Hash(i, kind, 2, 3) * 2 - 1;
            // Completes the centre to a point on the sphere, front or back by chance. Where cx and
            // cy already lie outside the unit circle, the max avoids the root of a negative number
            // and the centre stays off the sphere; at 0.9, 0.9 it is too far out to mark anything.
            const double cz = std::sqrt(std::max(0.0, 1 - cx * cx - cy * cy)) * (Hash(i, kind, 3, 3) < 0.5 ? 1 : -1);
            const double r = 0.08 + 0.12 * Hash(i, kind, 4, 3);
            // Distance is measured in space and not on the screen, so craters near the limb look
            // foreshortened.
            const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz));
            if (d < r * 0.8)
                c = c.Scaled(0.7);
            else if (d < r)
                c = c.Mixed(Colour{255, 255, 255}, 0.15);
        }
    }
    return c;
}

bool DrawPlanet(int kind, int size, Picture* picture) {
    if (kind < 0 || kind >= kPlanetClasses || size < 8 || size > 256)
        return false;
    const Look& look = kLooks[kind];
    // With air, a 96 pixel planet gets a margin of 4 and anything under 72 gets 2; without air,
    // one pixel is enough.
    const int margin = look.air ? std::max(2, size / 24) : 1;
    const int full = size + 2 * margin;
    *picture = Picture(full, full);
    picture->hotX = picture->hotY = full / 2;
    const double radius = size / 2.0, centre = full / 2.0;
    // Points toward the light: left, up (y grows down the screen) and toward the viewer. Its
    // length is very nearly 1, so the dot product below can serve directly as brightness.
    const double lx = -0.55, ly = -0.6, lz = 0.58;
    const Colour air = Colour::FromBgr(look.air);
    for (int py = 0; py < full; ++py)
        for (int px = 0; px < full; ++px) {
            Colour sum{};
            double covered = 0, glow = 0;
            for (int s = 0; s < 4; ++s) {
                // The samples sit at 0.25 and 0.75 of the pixel in both directions, measured from
                // the centre in planet radii.
                const double sx = (px + 0.25 + 0.5 * (s % 2) - centre) / radius;
                const double sy = (py + 0.25 + 0.5 * (s / 2) - centre) / radius;
                const double d2 = sx * sx + sy * sy;
                if (d2 > 1.0) {
                    const double d = std::sqrt(d2);
                    // The glow fades evenly from the planet's edge to the outer end of the margin.
                    // With a margin of 4, a sample one pixel out adds 0.75 of its quarter share.
                    if (look.air && d < 1.0 + double(margin) / radius)
                        glow += (1.0 - (d - 1.0) * radius / margin) * 0.25;
                    continue;
                }
                // Height of the visible half of the sphere above this point. On a unit sphere the
                // point is also its own normal, hence the plain dot product for the light.
                const double sz = std::sqrt(1.0 - d2);
                const double light = std::max(0.0, sx * lx + sy * ly + sz * lz);
                Colour c = Surface(look, kind, sx, sy, sz);
                // The larger factor on y squeezes the noise vertically, so clouds stretch along
                // the horizontal. They are mixed in before the light, so they darken on the night
                // side too.
                if (look.clouds > 0 && Fractal(sx * 3 + 11, sy * 5, sz * 3, kind + 40) > 1.0 - look.clouds)
                    c = c.Mixed(Colour{240, 240, 245}, 0.8);
                // The unlit side keeps 0.12 of its colour; full light gives about 1.07, which is
                // why the channels are clamped before packing.
                c = c.Scaled(0.12 + 0.95 * light);
                if (look.air)
                    c = c.Mixed(air, 0.45 * std::pow(1.0 - sz, 3.0)); // the limb in the air's colour
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                covered += 0.25;
            }
            const size_t i = picture->Index(px, py);
            if (covered >= 0.5) {
                // The average of the samples that hit, dimmed by their share, since the mask is
                // written fully on: a pixel with three hits gets 0.75 of its average colour.
                const Colour c = sum.Scaled(1.0 / (covered * 4.0)).Scaled(covered);
                // Without the clamp, a value above 255 would spill into the next channel's bits.
                const auto channel = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0)); };
                picture->colors[i] = channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16;
                picture->mask[i] = 255;
            } else if (glow >= 0.25) {
                // Reached also by a pixel with a single hit, whose surface colour is then dropped
                // for the glow. At most 0.6 of the air colour is used, so no clamp is needed.
                const Colour c = air.Scaled(std::min(1.0, glow) * 0.6);
                picture->colors[i] = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16;
                picture->mask[i] = 255;
            }
        }
    return true;
}

// Shapes are laid out on a 24 unit grid and scaled by k, so both sizes share the same coordinates.
// Later shapes cover earlier ones.
bool DrawProductionIcon(const std::string& kind, bool large, Picture* picture) {
    const int size = large ? 24 : 14;
    ShapeCanvas s(size, size);
    const double k = size / 24.0;
    auto p = [k](double x, double y) { return Point2{x * k, y * k}; };
    if (kind == "military") {
        const Colour gold = Colour::FromBgr(0x19C6CE);
        s.FillPolygon({p(12, 2), p(20, 18), p(12, 14), p(4, 18)}, gold);
        s.FillPolygon({p(10, 18), p(14, 18), p(14, 22), p(10, 22)}, Colour::FromBgr(0x1995DF));
    } else if (kind == "social") {
        const Colour cyan = Colour::FromBgr(0xA58A33);
        s.FillPolygon({p(3, 20), p(21, 20), p(21, 22), p(3, 22)}, cyan);
        s.FillPolygon({p(5, 20), p(5, 12), p(19, 12), p(19, 20)}, cyan.Scaled(0.8));
        // Drawn after the block so that the lower half of the disc lies over it and the upper half
        // rises above its top edge at 12.
        s.FillDisc(p(12, 12), 6 * k, Colour::FromBgr(0xE0C070));
    } else if (kind == "research") {
        const Colour green = Colour::FromBgr(0x02DE02);
        s.FillPolygon({p(10, 2), p(14, 2), p(14, 9), p(20, 21), p(4, 21), p(10, 9)}, Colour::FromBgr(0xC0E0C0));
        // The corners at 7 and 17 lie on the slanted sides of the shape beneath, whose edge from
        // 14, 9 to 20, 21 passes x = 17 at y = 15, so the green fills it from side to side.
        s.FillPolygon({p(7, 15), p(17, 15), p(20, 21), p(4, 21)}, green);
    } else {
        // An unknown kind leaves before the assignment below, so the caller's picture is
        // unchanged.
        return false;
    }
    s.Outline(0.5, 0.15);
    *picture = s.ToPicture();
    return true;
}

} // namespace

bool DrawPlanetPicture(const std::string& name, Picture* picture) {
    if (name.rfind("planet:", 0) == 0) {
        const size_t colon = name.find(':', 7);
        if (colon == std::string::npos)
            return false;
        char* end = nullptr;
        const long kind = std::strtol(name.c_str() + 7, &end, 10);
        // The number must run right up to the colon, so "planet:1x:48" is refused.
        if (end != name.c_str() + colon)
            return false;
        const long size = std::strtol(name.c_str() + colon + 1, &end, 10);
        // Text after the size is refused. A missing size reads as 0 and fails DrawPlanet's lower
        // limit of 8.
        if (*end)
            return false;
        return DrawPlanet(int(kind), int(size), picture);
    }
    if (name.rfind("prodicon:", 0) == 0) {
        const size_t colon = name.find(':', 9);
        if (colon == std::string::npos)
            return false;
        // Takes everything after the second colon, so a further part makes the comparison fail. In
        // "prodicon:social:large" that colon is at 15, and the six characters from 9 on are the
        // kind.
        const std::string size = name.substr(colon + 1);
        if (size != "large" && size != "small")
            return false;
        return DrawProductionIcon(name.substr(9, colon - 9), size == "large", picture);
    }
    return false;
}

} // namespace sprite_tool
