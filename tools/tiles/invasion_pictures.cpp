/*
 * Composes each picture on a Canvas of 8-bit indexes and hands it over with one palette common to
 * all of them. Background gradients go down first, then stars, ground and shapes, since each write
 * replaces the pixel beneath. Shade picks an index inside a colour ramp and Noise is a pure hash
 * of its arguments, so repeated calls give the same picture. DrawInvasionPicture matches three
 * fixed names and passes whatever follows the "tactic_" prefix to TacticEmblem, which has a
 * general emblem for tactics it has no drawing for.
 */
#include "tools/tiles/invasion_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tile_art {

namespace {

// Palette ranges of 64 shades each.
constexpr int kNavy = 0, kEarth = 64, kFire = 128, kSky = 192, kRamp = 64;

// Takes its arguments as red, green, blue but packs red into the low byte: Rgb(255, 0, 0) is
// 0x0000FF.
uint32_t Rgb(float r, float g, float b) {
    auto c = [](float v) { return uint32_t(std::clamp(int(v + 0.5f), 0, 255)); };
    return c(b) << 16 | c(g) << 8 | c(r);
}

// The ramps do not start at black: fire runs from (90, 40, 10) to (255, 230, 120). A brightness of
// 0 therefore still shows as the ramp's darkest colour, which matters wherever a shape fades out.
std::vector<uint32_t> Palette() {
    std::vector<uint32_t> palette(256, 0);
    for (int i = 0; i < kRamp; ++i) {
        const float t = float(i) / (kRamp - 1);
        palette[kNavy + i] = Rgb(4 + 40 * t, 8 + 60 * t, 20 + 110 * t);
        palette[kEarth + i] = Rgb(30 + 150 * t, 18 + 90 * t, 10 + 40 * t);
        palette[kFire + i] = Rgb(90 + 165 * t, 40 + 190 * t, 10 + 110 * t);
        palette[kSky + i] = Rgb(10 + 80 * t, 40 + 160 * t, 70 + 185 * t);
    }
    return palette;
}

// Shade(kFire, 0.85f) is 128 + 54 = 182. Clamping to 0..63 keeps a brightness outside 0..1 from
// slipping into the next ramp.
uint8_t Shade(int base, float t) {
    return uint8_t(base + std::clamp(int(t * (kRamp - 1) + 0.5f), 0, kRamp - 1));
}

// A small deterministic noise in 0..1, so big gradients do not band on a 16-bit display.
float Noise(int x, int y) {
    // x and y have different multipliers, so Noise(y, x) differs from Noise(x, y) in general;
    // Smoke uses the swapped form as a second value for the same pixel.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFF) / 255.0f;
}

struct Canvas {
    int w, h;
    std::vector<uint8_t> pixels;
    Canvas(int width, int height) : w(width), h(height), pixels(size_t(width) * height, 0) {}
    // Ignores points off the canvas, which lets glows, smoke and thick lines cross the border.
    void Set(int x, int y, uint8_t value) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            pixels[size_t(y) * w + x] = value;
    }
    // A soft disc of the ramp, brightest in the middle.
    void Glow(float cx, float cy, float radius, int ramp, float strength) {
        for (int y = int(cy - radius); y <= int(cy + radius); ++y)
            for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
                const float d = std::hypot(x - cx, y - cy) / radius;
                // The test also keeps 1 - d positive for the fractional power, which has no real
                // result for a negative base. The glow replaces what lies under it, so its edge
                // takes the ramp's darkest colour.
                if (d < 1.0f)
                    Set(x, y, Shade(ramp, strength * std::pow(1.0f - d, 1.4f)));
            }
    }
    // A wisp of smoke: dark pixels scattered thinner towards its edge.
    void Smoke(float cx, float cy, float radius, float density) {
        for (int y = int(cy - radius); y <= int(cy + radius); ++y)
            for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
                const float d = std::hypot(x - cx, y - cy) / radius;
                // The chance of a dark pixel falls from density in the middle to 0 at the edge.
                // Because the noise depends on the pixel and not on the puff, overlapping puffs
                // pick largely the same pixels, so a column stays speckled instead of filling up.
                if (d < 1.0f && Noise(x, y) < density * (1.0f - d))
                    Set(x, y, Shade(kEarth, 0.06f + 0.06f * Noise(y, x)));
            }
    }
    // A thick line of one shade.
    void Line(float x0, float y0, float x1, float y1, float width, uint8_t value) {
        // At least 1, so a line whose ends coincide does not divide by zero.
        const float length = std::max(1.0f, std::hypot(x1 - x0, y1 - y0));
        for (int y = int(std::min(y0, y1) - width); y <= int(std::max(y0, y1) + width); ++y)
            for (int x = int(std::min(x0, x1) - width); x <= int(std::max(x0, x1) + width); ++x) {
                // t marks the point of the segment nearest to the pixel; clamping it to 0..1 stops
                // the line at its ends and gives them round caps of half the width.
                const float t =
                    std::clamp(((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / (length * length), 0.0f, 1.0f);
                if (std::hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0))) <= width / 2)
                    Set(x, y, value);
            }
    }
    void Ring(float cx, float cy, float radius, float width, uint8_t value) {
        for (int y = int(cy - radius - width); y <= int(cy + radius + width); ++y)
            for (int x = int(cx - radius - width); x <= int(cx + radius + width); ++x)
                if (std::fabs(std::hypot(x - cx, y - cy) - radius) <= width / 2)
                    Set(x, y, value);
    }
};

void Stars(Canvas& c, int below) {
    // One star per 90 pixels of the area above the given row, in integer arithmetic: 500 * 310 /
    // 90 makes 1722.
    for (int i = 0; i < c.w * below / 90; ++i) {
        const int x = int(Noise(i, 7) * (c.w - 1)), y = int(Noise(i, 11) * (below - 1));
        c.Set(x, y, Shade(kSky, 0.5f + 0.5f * Noise(i, 3)));
    }
}

// The planet from orbit: a blue world filling the lower part, its rim bright under the sun.
Picture OrbitView() {
    Canvas c(kInvasionSurfaceWidth, kInvasionSurfaceHeight);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            c.Set(x, y, Shade(kNavy, 0.05f + 0.08f * float(y) / c.h + 0.02f * Noise(x, y)));
    Stars(c, c.h);
    // The centre lies below the canvas at y 480.5 with radius 372, so only the cap shows: its top
    // is at about y 108, and the rim meets the left edge near y 205.
    const float cx = c.w * 0.5f, cy = c.h * 1.55f, r = c.h * 1.2f;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float d = std::hypot(x - cx, y - cy);
            // Beyond the six-pixel haze the sky and stars stay. Inside it they are overwritten, so
            // the stars have to be drawn before the planet.
            if (d > r + 6)
                continue;
            if (d > r) {
                c.Set(x, y, Shade(kSky, 0.9f * (1.0f - (d - r) / 6)));
                continue;
            }
            // Lit from the upper left, with bands of cloud.
            const float light = std::clamp(1.0f - (d / r) * 0.6f - (x - cx) / (2.5f * r), 0.0f, 1.0f);
            // Bands about 70 rows apart, bent by the inner sine by up to 3 radians, or some 33
            // rows. Below, cloud is multiplied by light, so it cannot brighten the dark side.
            const float cloud = 0.5f + 0.5f * std::sin(y * 0.09f + std::sin(x * 0.021f) * 3.0f);
            c.Set(x, y, Shade(kSky, 0.15f + 0.55f * light + 0.2f * cloud * light + 0.02f * Noise(x, y)));
        }
    return Picture{c.w, c.h, std::move(c.pixels), Palette()};
}

// The battlefield: a rust-brown plain under a smoky sky, craters and fires across it.
Picture Battlefield() {
    Canvas c(kInvasionSurfaceWidth, kInvasionSurfaceHeight);
    const int horizon = c.h * 2 / 5;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (y < horizon)
                c.Set(x, y, Shade(kFire, 0.08f + 0.25f * float(y) / horizon + 0.03f * Noise(x, y)));
            else
                c.Set(x, y, Shade(kEarth, 0.2f + 0.45f * float(y - horizon) / (c.h - horizon) + 0.05f * Noise(x, y)));
        }
    // Hills on the horizon.
    for (int x = 0; x < c.w; ++x) {
        // The height swings between about -4 and 28 pixels. Where it is zero or less, top is not
        // above the horizon and the loop draws no hill in that column.
        const int top = horizon - int(12 + 10 * std::sin(x * 0.03f) + 6 * std::sin(x * 0.11f));
        for (int y = top; y < horizon; ++y)
            c.Set(x, y, Shade(kEarth, 0.12f));
    }
    // Craters: a dark bowl with a lit far rim.
    const float craters[][3] = {{90, 220, 28}, {300, 260, 36}, {410, 190, 20}, {200, 175, 14}};
    for (const auto& k : craters) {
        for (int y = int(k[1] - k[2] / 2); y <= int(k[1] + k[2] / 2); ++y)
            for (int x = int(k[0] - k[2]); x <= int(k[0] + k[2]); ++x) {
                // Scaling each axis by its own radius turns the ellipse into a unit circle, so d
                // is 1 on the rim. Only the outer fifth of the upper half is lit.
                const float d = std::hypot((x - k[0]) / k[2], (y - k[1]) / (k[2] / 2));
                if (d < 1.0f)
                    c.Set(x, y, Shade(kEarth, d > 0.8f && y < k[1] ? 0.75f : 0.05f + 0.1f * d));
            }
    }
    // Fires and their smoke columns.
    const float fires[][2] = {{140, 200}, {360, 230}, {250, 170}};
    for (const auto& f : fires) {
        // Each of the 40 puffs is 3 pixels higher and a little further right than the last,
        // growing in radius from 6 to about 23 while its density falls from 0.5 to 0.11.
        for (int i = 0; i < 40; ++i)
            c.Smoke(f[0] + 6 * std::sin(i * 0.7f) + 0.6f * i, f[1] - 3.0f * i, 6 + i * 0.45f, 0.5f - 0.01f * i);
        // After the smoke, so that the flame covers the foot of its own column.
        c.Glow(f[0], f[1], 12, kFire, 1.0f);
    }
    return Picture{c.w, c.h, std::move(c.pixels), Palette()};
}

// A tactic's emblem on a dark field.
Picture TacticEmblem(const std::string& tactic) {
    Canvas c(kTacticWidth, kTacticHeight);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            c.Set(x, y, Shade(kNavy, 0.1f + 0.12f * float(y) / c.h + 0.02f * Noise(x, y)));
    const float cx = c.w / 2.0f, cy = c.h / 2.0f;
    const uint8_t gold = Shade(kFire, 0.85f), cyan = Shade(kSky, 0.8f);
    if (tactic == "assault") {
        // Chevrons 40 pixels apart with their points at x 115, 155 and 195, each made of two
        // strokes meeting at mid height.
        for (int i = 0; i < 3; ++i) {
            const float x = cx - 50 + 40 * i;
            c.Line(x, cy - 35, x + 30, cy, 10, gold);
            c.Line(x + 30, cy, x, cy + 35, 10, gold);
        }
    } else if (tactic == "bombardment") {
        // i % 3 staggers the impacts at y 80, 86 and 92.
        for (int i = 0; i < 6; ++i) {
            const float x = 50 + 35 * i;
            c.Line(x, 5, x + 20, 70 + 6 * (i % 3), 4, gold);
            c.Glow(x + 22, 80 + 6 * (i % 3), 14, kFire, 1.0f);
        }
        // Painted after the blasts, so the ground hides the part of each glow below y 96.
        for (int x = 0; x < c.w; ++x)
            for (int y = 96; y < c.h; ++y)
                c.Set(x, y, Shade(kEarth, 0.25f));
    } else if (tactic == "infiltration") {
        // Fourteen dots from x 30 to 230 along nearly one full sine wave. The target comes
        // afterwards because its ring overlaps the last dot.
        for (int i = 0; i < 14; ++i) {
            const float t = i / 13.0f;
            c.Glow(30 + t * 200, cy + 30 * std::sin(t * 6.0f), 5, kSky, 0.9f);
        }
        c.Ring(240, cy, 16, 4, gold);
        c.Line(224, cy, 256, cy, 3, gold);
        c.Line(240, cy - 16, 240, cy + 16, 3, gold);
    } else if (tactic == "siege") {
        c.Ring(cx, cy, 42, 6, gold);
        // Twelve glows, 30 degrees apart, on the ring's own radius of 42.
        for (int i = 0; i < 12; ++i) {
            const float a = i * 3.14159f / 6;
            c.Glow(cx + 42 * std::cos(a), cy + 42 * std::sin(a), 6, kFire, 1.0f);
        }
        // Bars 8 wide at a spacing of 12, leaving gaps of 4, with tops alternating by 6 pixels.
        for (int i = 0; i < 4; ++i)
            c.Line(cx - 18 + 12 * i, cy + 16, cx - 18 + 12 * i, cy - 4 - 6 * (i % 2), 8, cyan);
    } else if (tactic == "propaganda") {
        // Arcs of radius 35 to 140, each dimmer than the one inside it. One degree on the largest
        // is about 2.4 pixels, less than the glow's radius of 3, so the dots join into a line.
        for (int i = 1; i <= 4; ++i)
            for (int a = -40; a <= 40; ++a) {
                const float angle = a * 3.14159f / 180;
                c.Glow(60 + 35 * i * std::cos(angle), cy + 35 * i * std::sin(angle), 3, kSky, 1.0f - 0.15f * i);
            }
        c.Line(40, cy - 20, 40, cy + 20, 14, gold);
        c.Line(40, cy, 62, cy, 8, gold);
    } else {
        // A name outside the five above, including one that differs only in case, gets this emblem
        // instead of an empty picture.
        c.Ring(cx, cy, 38, 8, gold);
        c.Line(cx, cy - 30, cx, cy + 30, 8, cyan);
    }
    return Picture{c.w, c.h, std::move(c.pixels), Palette()};
}

// The graveyard: grave markers on a dark hill under a pale moon.
Picture Graveyard() {
    // The size is written here rather than as a named constant; the test expects the same 200 by
    // 150.
    Canvas c(200, 150);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            c.Set(x, y, Shade(kNavy, 0.1f + 0.15f * float(y) / c.h + 0.02f * Noise(x, y)));
    c.Glow(150, 35, 22, kSky, 0.9f);
    for (int x = 0; x < c.w; ++x) {
        const int top = 105 - int(12 * std::sin(x * 0.02f + 0.5f));
        for (int y = top; y < c.h; ++y)
            c.Set(x, y, Shade(kEarth, 0.1f));
    }
    for (int i = 0; i < 6; ++i) {
        // A step of 0.6 per stone equals the hill's 0.02 per pixel over the 30 pixels between
        // stones, so the row roughly follows the slope. Change both together. The stones overlap
        // the hill and must be drawn after it.
        const float x = 20 + 30 * i, y = 100 - 10 * std::sin(i * 0.6f + 0.5f);
        c.Line(x, y, x, y + 24, 4, Shade(kSky, 0.45f));
        c.Line(x - 7, y + 7, x + 7, y + 7, 4, Shade(kSky, 0.45f));
    }
    return Picture{c.w, c.h, std::move(c.pixels), Palette()};
}

} // namespace

Picture DrawInvasionPicture(const std::string& name) {
    if (name == "InvasionSurface_Blue")
        return OrbitView();
    if (name == "InvasionSurface00")
        return Battlefield();
    if (name == "Msg_Graveyard")
        return Graveyard();
    // rfind from position 0 is a plain prefix test, and the size check refuses a bare "tactic_".
    // "tactic_siege" passes on "siege".
    if (name.rfind("tactic_", 0) == 0 && name.size() > 7)
        return TacticEmblem(name.substr(7));
    return {};
}

} // namespace tile_art
