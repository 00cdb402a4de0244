/*
 * Each picture is built the same way: a drawing function fills a Surface with palette indexes,
 * painting back to front, then moves the pixels into a Picture together with the palette. Shapes
 * never handle colours; Shade turns a ramp and a brightness into an index, and Palette gives that
 * index its colour. Pixels are replaced rather than blended, so the order of the drawing calls
 * decides what stays visible. Noise is a pure function of its arguments, so dither and stars come
 * out alike on each call. DrawEmpirePicture selects the drawing function by exact name.
 */
#include "tools/tiles/empire_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tile_art {

namespace {

// Palette ranges of 64 shades each: the navy deck, gold, cyan and the station's steel.
constexpr int kNavy = 0, kGold = 64, kCyan = 128, kSteel = 192, kRamp = 64;

// Packs red into the low byte and blue into bits 16 to 23, so Bgr(255, 0, 0) gives 0x0000FF. Each
// channel is rounded and clamped first, so an overshoot cannot spill into its neighbour.
uint32_t Bgr(float r, float g, float b) {
    auto c = [](float v) { return uint32_t(std::clamp(int(v + 0.5f), 0, 255)); };
    return c(b) << 16 | c(g) << 8 | c(r);
}

std::vector<uint32_t> Palette() {
    std::vector<uint32_t> palette(256, 0);
    for (int i = 0; i < kRamp; ++i) {
        // Dividing by 63 rather than 64 makes t reach exactly 1 on the last shade: gold ends at
        // index 127 with (220, 204, 46). The four ramps together fill all 256 entries.
        const float t = float(i) / (kRamp - 1);
        palette[kNavy + i] = Bgr(6 + 40 * t, 10 + 58 * t, 20 + 96 * t);
        palette[kGold + i] = Bgr(40 + 180 * t, 34 + 170 * t, 6 + 40 * t);
        palette[kCyan + i] = Bgr(6 + 80 * t, 24 + 170 * t, 34 + 200 * t);
        palette[kSteel + i] = Bgr(20 + 200 * t, 26 + 200 * t, 36 + 210 * t);
    }
    return palette;
}

// Turns a brightness of 0..1 into an index inside one ramp: Shade(kCyan, 0.5f) is 128 + 32 = 160.
// The clamp matters because a value past either end would otherwise land in the neighbouring ramp
// and change hue.
uint8_t Shade(int ramp, float t) {
    return uint8_t(ramp + std::clamp(int(t * (kRamp - 1) + 0.5f), 0, kRamp - 1));
}

// A little deterministic noise in 0..1 against banding on a 16-bit display.
float Noise(int x, int y) {
    // The unsigned products wrap by design, and the shifts mix high bits into the low byte that is
    // kept. The result is one of 256 levels, with both 0 and 1 possible.
    uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 2246822519u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return float((h ^ (h >> 13)) & 0xFF) / 255.0f;
}

struct Surface {
    int w, h;
    std::vector<uint8_t> pixels;
    Surface(int width, int height) : w(width), h(height), pixels(size_t(width) * height, 0) {}
    // Clips silently, which lets the shapes below run over the border without checks of their own.
    // A later write replaces an earlier one.
    void Set(int x, int y, uint8_t value) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            pixels[size_t(y) * w + x] = value;
    }
    // Draws only the outline; both corners are inclusive, hence the w - 1 and h - 1 at the
    // callers.
    void Box(int x0, int y0, int x1, int y1, uint8_t value) {
        for (int x = x0; x <= x1; ++x) {
            Set(x, y0, value);
            Set(x, y1, value);
        }
        for (int y = y0; y <= y1; ++y) {
            Set(x0, y, value);
            Set(x1, y, value);
        }
    }
    // A line one pixel wide, stepped along its longer axis.
    void Line(float x0, float y0, float x1, float y1, uint8_t value) {
        // The added 1 keeps the divisor above zero when both ends coincide, and makes each step
        // shorter than a pixel along the longer axis, so the line has no gaps.
        const int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = float(i) / steps;
            Set(int(x0 + (x1 - x0) * t + 0.5f), int(y0 + (y1 - y0) * t + 0.5f), value);
        }
    }
    void Ring(float cx, float cy, float radius, float width, int ramp, float light) {
        // The scanned box reaches a full width beyond the radius although only half a width is
        // painted, so truncating the bounds cuts nothing off. Radius 54 and width 9 paint
        // distances 49.5 to 58.5.
        for (int y = int(cy - radius - width); y <= int(cy + radius + width); ++y)
            for (int x = int(cx - radius - width); x <= int(cx + radius + width); ++x)
                if (std::fabs(std::hypot(x - cx, y - cy) - radius) <= width / 2) {
                    // Lit from the upper left.
                    const float lit = 0.5f + 0.5f * ((cx - x) + (cy - y)) / (2.0f * (radius + width));
                    // The lower limit keeps the side away from the light visible. With radius 54
                    // and width 9, lit runs from about 0.17 at the lower right to 0.83 at the
                    // upper left.
                    Set(x, y, Shade(ramp, light * std::clamp(lit, 0.15f, 1.0f)));
                }
    }
    void Disc(float cx, float cy, float radius, int ramp, float light) {
        for (int y = int(cy - radius); y <= int(cy + radius); ++y)
            for (int x = int(cx - radius); x <= int(cx + radius); ++x)
                if (std::hypot(x - cx, y - cy) <= radius) {
                    const float lit = 0.6f + 0.4f * ((cx - x) + (cy - y)) / (2.0f * radius);
                    Set(x, y, Shade(ramp, light * std::clamp(lit, 0.2f, 1.0f)));
                }
    }
};

// Covers the whole surface, so it has to run before anything else is drawn. The noise adds at most
// 0.02, little more than one of the 64 shades, enough to break up the bands.
void Deck(Surface& s) {
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            s.Set(x, y, Shade(kNavy, 0.28f - 0.2f * float(y) / s.h + 0.02f * Noise(x, y)));
}

// The fixed second arguments 5, 9 and 2 give column, row and brightness separate noise sequences.
// Changing one rearranges or relights the stars in every picture that uses them.
void Stars(Surface& s, int count) {
    for (int i = 0; i < count; ++i)
        s.Set(int(Noise(i, 5) * (s.w - 1)), int(Noise(i, 9) * (s.h - 1)), Shade(kSteel, 0.35f + 0.6f * Noise(i, 2)));
}

// The tree's deck: two columns of entries joined to the middle by faint cyan lines, a gold frame.
Picture TechTreeBackground() {
    Surface s(kTechTreeWidth, kTechTreeHeight);
    Deck(s);
    Stars(s, 160);
    const float middleX = 363, middleY = 160;
    // Eight rows, 56 pixels apart, at y 110 to 502. Each has a short stub beside its column and a
    // fainter line that runs to a shared point, (239, 160) on the left and (487, 160) on the
    // right.
    for (int i = 0; i < 8; ++i) {
        const float y = 84 + 56 * i + 26;
        s.Line(225, y, 238, y, Shade(kCyan, 0.35f));
        s.Line(238, y, middleX - 124, middleY, Shade(kCyan, 0.22f));
        s.Line(489, y, 502, y, Shade(kCyan, 0.35f));
        s.Line(489, y, middleX + 124, middleY, Shade(kCyan, 0.22f));
    }
    // The frame: a gold inner line inside the lit and shadowed edge.
    s.Box(0, 0, s.w - 1, s.h - 1, Shade(kSteel, 0.05f));
    s.Box(1, 1, s.w - 2, s.h - 2, Shade(kCyan, 0.55f));
    // Four pixels in, so two pixels of deck show between the cyan and the gold line.
    s.Box(4, 4, s.w - 5, s.h - 5, Shade(kGold, 0.8f));
    // The pixels are moved out, not copied, so the surface must not be drawn on after this.
    return Picture{s.w, s.h, std::move(s.pixels), Palette()};
}

// A station seen from above: a ring with spokes about a lit hub, docking arms and a gold beacon.
Picture StarbasePicture() {
    Surface s(kStarbasePictureWidth, kStarbasePictureHeight);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            s.Set(x, y, Shade(kNavy, 0.1f + 0.03f * Noise(x, y)));
    Stars(s, 70);
    const float cx = s.w / 2.0f, cy = s.h / 2.0f;
    // Six spokes, 60 degrees apart. r walks along the spoke and w across it, using the
    // perpendicular (-sin, cos), for a width of five. The half-pixel step in r guards against
    // holes from truncation. The ends at 14 and 52 lie under the hub and the ring, which are
    // painted later.
    for (int k = 0; k < 6; ++k) {
        const float a = float(k) * 3.14159265f / 3.0f;
        for (float r = 14; r < 52; r += 0.5f)
            for (int w = -2; w <= 2; ++w)
                s.Set(int(cx + r * std::cos(a) - w * std::sin(a)), int(cy + r * std::sin(a) + w * std::cos(a)),
                      Shade(kSteel, 0.45f));
    }
    s.Ring(cx, cy, 54, 9, kSteel, 0.95f);
    s.Ring(cx, cy, 54, 2, kCyan, 0.9f);
    s.Disc(cx, cy, 16, kSteel, 1.0f);
    s.Disc(cx, cy, 6, kCyan, 1.0f);
    // The arms cover 62 to 95 pixels from the centre, outside the ring's edge at 58.5, and dim
    // from 0.55 to 0.22 towards their tips.
    for (int arm = -1; arm <= 1; arm += 2)
        for (int x = 0; x < 34; ++x)
            for (int w = -3; w <= 3; ++w)
                s.Set(int(cx + arm * (62 + x)), int(cy + w), Shade(kSteel, 0.55f - 0.01f * x));
    // Sits on the ring's centre line at the top, so it must follow both rings.
    s.Disc(cx, cy - 54, 4, kGold, 1.0f);
    return Picture{s.w, s.h, std::move(s.pixels), Palette()};
}

// The planet governors' page in its social mode: a governor's bust on a dark vignette, a head
// over broad shoulders with a gold collar and a cyan crest, lit from the upper left.
Picture GovernorPicture() {
    Surface s(kGovernorPictureWidth, kGovernorPictureHeight);
    const float cx = s.w / 2.0f;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            // Distance from a point at 45% of the height, in units of 75 pixels. Even the corners
            // stay below 1, so the vignette darkens smoothly without reaching a hard edge.
            const float d = std::hypot(x - cx, y - s.h * 0.45f) / (s.w * 0.75f);
            s.Set(x, y, Shade(kNavy, 0.34f * (1.0f - d) + 0.03f * Noise(x, y)));
        }
    // Shoulders: a wide rounded slab from the collar down, shaded across.
    for (int y = 58; y < s.h; ++y) {
        // The half width grows 1.6 pixels a row from 16 and stops at 44, reached at y 76. Shading
        // is measured against this same half width, so each row runs from light to dark across its
        // full span.
        const float half = std::min(44.0f, 16.0f + (y - 58) * 1.6f);
        for (int x = int(cx - half); x <= int(cx + half); ++x)
            s.Set(x, y, Shade(kSteel, 0.55f - 0.35f * (x - cx + half) / (2 * half) - 0.004f * (y - 58)));
    }
    // The gap in the middle widens from 3 to about 7 pixels each side, opening the collar
    // downwards.
    for (int y = 56; y < 64; ++y)
        for (int x = int(cx - 15); x <= int(cx + 15); ++x)
            if (std::fabs(x - cx) > 3 + (y - 56) * 0.6f)
                s.Set(x, y, Shade(kGold, 0.95f - 0.04f * (y - 56)));
    s.Disc(cx, 36, 17, kSteel, 0.95f);
    // The neck overwrites the bottom of the head and, on rows 56 and 57, the inner ends of the
    // collar, so it has to come after both.
    for (int y = 46; y < 58; ++y)
        for (int x = int(cx - 6); x <= int(cx + 6); ++x)
            s.Set(x, y, Shade(kSteel, 0.5f - 0.02f * (x - cx)));
    // The crest over the brow, and the eyes.
    for (int k = -2; k <= 2; ++k)
        s.Line(cx + k * 4, 22, cx + k * 7, 12 - std::abs(k) * 2, Shade(kCyan, 0.9f - 0.1f * std::abs(k)));
    // Five pixels each side, 4 to 8 from the centre, on the head's middle row.
    for (int side = -1; side <= 1; side += 2)
        for (int x = 0; x < 5; ++x)
            s.Set(int(cx + side * (4 + x)), 36, Shade(kCyan, 1.0f));
    s.Box(0, 0, s.w - 1, s.h - 1, Shade(kGold, 0.7f));
    return Picture{s.w, s.h, std::move(s.pixels), Palette()};
}

// A hull seen from above, pointing right (+1) or left (-1), in the ramp.
void Hull(Surface& s, float cx, float cy, int facing, int ramp) {
    for (int y = int(cy - 9); y <= int(cy + 9); ++y)
        for (int x = int(cx - 16); x <= int(cx + 16); ++x) {
            // Multiplying by facing makes u positive towards the nose whichever way the ship
            // points, so one outline serves both directions.
            const float u = facing * (x - cx), v = std::fabs(y - cy);
            // The half width tapers from 8 at the stern to 0 at the nose, with 3 more behind u =
            // -10 for the flared tail. The loop's nine rows cut that flare flat. The comparison y
            // > cy counts as 0 or 1 and darkens the lower half.
            if (v <= 8.0f * (16 - u) / 32 + (u < -10 ? 3 : 0))
                s.Set(x, y, Shade(ramp, 0.85f - 0.3f * v / 9 - 0.1f * (y > cy)));
        }
    s.Line(cx - facing * 16, cy, cx + facing * 14, cy, Shade(kSteel, 0.95f));
}

// Its military mode: two ships trading places along two curved gold arrows.
Picture SwapPicture() {
    Surface s(kGovernorPictureWidth, kGovernorPictureHeight);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            s.Set(x, y, Shade(kNavy, 0.14f + 0.03f * Noise(x, y)));
    Stars(s, 30);
    Hull(s, 26, 26, 1, kCyan);
    Hull(s, s.w - 26.0f, s.h - 26.0f, -1, kSteel);
    const float cx = s.w / 2.0f, cy = s.h / 2.0f;
    for (int side = -1; side <= 1; side += 2) {
        // side flips both x and y, so the second arrow is the first turned by half a circle. A
        // step of 0.01 at radius 30 moves about 0.3 pixels, leaving no gaps.
        for (float a = 0.35f; a < 2.8f; a += 0.01f) {
            const float r = 30;
            const float x = cx + side * r * std::cos(a), y = cy - side * r * std::sin(a) * 0.7f;
            s.Set(int(x), int(y), Shade(kGold, 0.9f));
            s.Set(int(x), int(y) + 1, Shade(kGold, 0.6f));
        }
        // Repeats the arc's formula at its end angle; the arrowhead stays attached only while 2.8
        // matches the loop's limit.
        const float tipX = cx + side * 30 * std::cos(2.8f), tipY = cy - side * 30 * std::sin(2.8f) * 0.7f;
        s.Line(tipX, tipY, tipX + side * 5, tipY - side * 5, Shade(kGold, 0.95f));
        s.Line(tipX, tipY, tipX + side * 6, tipY + side * 2, Shade(kGold, 0.95f));
    }
    s.Box(0, 0, s.w - 1, s.h - 1, Shade(kGold, 0.7f));
    return Picture{s.w, s.h, std::move(s.pixels), Palette()};
}

} // namespace

Picture DrawEmpirePicture(const std::string& name) {
    if (name == "DomGov_Governor01")
        return GovernorPicture();
    if (name == "DomGov_MilSwap01")
        return SwapPicture();
    if (name == "TechTreeScreenBG")
        return TechTreeBackground();
    if (name == "Starbase_Med01")
        return StarbasePicture();
    // EncodePicture in the tool tests for empty pixels to decide whether to try the next group of
    // pictures.
    return {};
}

} // namespace tile_art
