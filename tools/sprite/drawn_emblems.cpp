/*
 * Draws race logos in two sizes, small icons and animated arrows. DrawEmblemPicture picks the
 * drawing function by the name's prefix and passes on the rest for it to parse. Shapes are point
 * tests that Fill samples and paints in call order, so the background has to be filled before the
 * sign on it. The smaller logo is not drawn anew: DrawForeignLogo has DrawLogo make the large one,
 * shrinks it and then changes its colours.
 */
#include "tools/sprite/drawn_emblems.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sprite_tool {

namespace {

constexpr float kPi = 3.14159265f;

uint32_t Bgr(float r, float g, float b) {
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(int(v + 0.5f), 0, 255)); };
    return c(r) | c(g) << 8 | c(b) << 16;
}

// Paints every pixel whose centre the test accepts, with a coverage-weighted mask edge.
template <typename Inside, typename Colour> void Fill(Picture* p, Inside inside, Colour colour) {
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            // Four samples per pixel, and one hit is enough to paint it; one to four hits give a
            // mask of 63, 127, 191 or 255.
            int hits = 0;
            for (int s = 0; s < 4; ++s)
                hits += inside(x + 0.25f + 0.5f * (s % 2), y + 0.25f + 0.5f * float(s / 2)) ? 1 : 0;
            if (hits == 0)
                continue;
            // The colour is replaced outright, even under partial coverage, while the mask keeps
            // its larger value, so a sign drawn on the disc leaves no holes in it.
            p->colors[p->Index(x, y)] = colour(float(x), float(y));
            p->mask[p->Index(x, y)] = std::max<uint8_t>(p->mask[p->Index(x, y)], uint8_t(hits * 255 / 4));
        }
}

bool InStar(float x, float y, float cx, float cy, float outer, float inner) {
    // The quarter turn puts a point of the star at the top, where sector is 0 and the edge is at
    // outer; halfway to the next point, at 0.5, it is at inner. Adding a full turn keeps fmod's
    // operand positive, as it would otherwise return negative sectors.
    const float a = std::atan2(y - cy, x - cx) + kPi / 2, d = std::hypot(x - cx, y - cy);
    const float sector = std::fmod(a + 2 * kPi, 2 * kPi / 5) / (2 * kPi / 5);
    const float edge = inner + (outer - inner) * std::fabs(1.0f - 2.0f * sector);
    return d <= edge;
}

// Coordinates are those of the 64-pixel logo, centred on (32, 32). A number without a case of its
// own gives a plain disc.
bool Sign(int shape, float x, float y) {
    const float cx = 32, cy = 32, dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
    switch (shape) {
    case 0:
        return d > 12 && d < 20;
    case 1:
        return std::fabs(dy - std::fabs(dx) * 0.9f + 4) < 6 && std::fabs(dx) < 18;
    case 2:
        return InStar(x, y, cx, cy, 21, 9);
    case 3:
        return (std::fabs(dy + std::fabs(dx) * 0.45f) < 4 + std::fabs(dx) * 0.2f && std::fabs(dx) < 22) || d < 6;
    case 4:
        return std::fabs(dx) + std::fabs(dy) < 20 && std::fabs(dx) + std::fabs(dy) > 9;
    case 5:
        return d < 19 && std::hypot(dx - 8, dy - 3) > 15;
    default:
        return d < 14;
    }
}

bool DrawLogo(const std::string& shapeText, Picture* p) {
    // "RRGGBB:N"
    if (shapeText.size() < 8 || shapeText[6] != ':')
        return false;
    const std::string hex = shapeText.substr(0, 6);
    char* end = nullptr;
    // Parsing stops at the first character that is not hexadecimal, and *end then rejects the
    // text. "FF8000:2" gives red 255, green 128, blue 0 and the star.
    const unsigned long rgb = std::strtoul(hex.c_str(), &end, 16);
    if (!end || *end)
        return false;
    const int shape = std::atoi(shapeText.c_str() + 7);
    const float r = float((rgb >> 16) & 0xFF), g = float((rgb >> 8) & 0xFF), b = float(rgb & 0xFF);
    *p = Picture(64, 64);
    p->hotX = 32;
    p->hotY = 32;
    // The disc: dark, lit from the upper left, with a thin rim in the colour.
    Fill(
        p, [](float x, float y) { return std::hypot(x - 32, y - 32) < 30; },
        [&](float x, float y) {
            const float d = std::hypot(x - 32, y - 32);
            if (d > 27.5f)
                return Bgr(r * 0.8f, g * 0.8f, b * 0.8f);
            // Brightest at (24, 22), where the disc is {30, 38, 62}, and darker with distance from
            // there.
            const float light = 1.0f - std::hypot(x - 24, y - 22) / 50;
            return Bgr(8 + 22 * light, 12 + 26 * light, 22 + 40 * light);
        });
    Fill(
        p, [&](float x, float y) { return Sign(shape, x, y); },
        [&](float x, float y) {
            const float light = 1.1f - 0.35f * (x + y - 34) / 64;
            return Bgr(r * light, g * light, b * light);
        });
    return true;
}

// "RRGGBB:N:V": the logo of the foreign policy pages, 48 pixels, in one of four faces: 0 shown,
// 1 switched off (dark and grey), 2 the current race (a gold ring around it), 3 another race.
bool DrawForeignLogo(const std::string& text, Picture* p) {
    // The colon at index 8 limits the shape to one digit here, and the length guarantees a
    // character for the face.
    if (text.size() < 10 || text[8] != ':')
        return false;
    const int face = std::atoi(text.c_str() + 9);
    if (face < 0 || face > 3)
        return false;
    Picture large;
    // The colour is checked while drawing into large, so on failure p is still untouched.
    if (!DrawLogo(text.substr(0, 8), &large))
        return false;
    constexpr int kSize = 48;
    *p = Picture(kSize, kSize);
    p->hotX = p->hotY = kSize / 2;
    // Box-filtered from the 64-pixel logo, which leaves the sign crisp at the smaller size.
    const float scale = 64.0f / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int s = 0; s < 4; ++s) {
                // Each small pixel takes four samples 1.33 times further out: x 47 reaches 63.67,
                // which is cut to 63.
                const int sx = std::min(63, int((x + 0.25f + 0.5f * (s % 2)) * scale));
                const int sy = std::min(63, int((y + 0.25f + 0.5f * float(s / 2)) * scale));
                const float m = large.mask[large.Index(sx, sy)] / 255.0f;
                const uint32_t c = large.colors[large.Index(sx, sy)];
                // Colours are weighted by their mask and divided by the sum afterwards, so pixels
                // outside the logo don't tint its rim. Where the sum is 0 the pixel is skipped,
                // which also avoids dividing by zero.
                r += m * float(c & 0xFF);
                g += m * float((c >> 8) & 0xFF);
                b += m * float((c >> 16) & 0xFF);
                a += m;
            }
            if (a <= 0)
                continue;
            r /= a;
            g /= a;
            b /= a;
            if (face == 1) {
                // The mean of the channels at 45 percent: {255, 128, 0} becomes a grey of 57.
                const float grey = (r + g + b) / 3 * 0.45f;
                r = g = b = grey;
            } else if (face == 3) {
                r *= 0.8f;
                g *= 0.8f;
                b *= 0.8f;
            }
            p->colors[p->Index(x, y)] = Bgr(r, g, b);
            p->mask[p->Index(x, y)] = uint8_t(std::clamp(int(a / 4 * 255 + 0.5f), 0, 255));
        }
    // The ring comes last because it overlaps the logo's own rim, which lies at about 20.6 to 22.5
    // after shrinking.
    if (face == 2)
        Fill(
            p,
            [](float x, float y) {
                const float d = std::hypot(x - 24, y - 24);
                return d > 21.5f && d < 24.0f;
            },
            [](float, float) { return Bgr(223, 170, 40); });
    return true;
}

// The picture is replaced before the kind is compared, so its old content is gone even when the
// result is false.
bool DrawIcon(const std::string& kind, Picture* p) {
    *p = Picture(26, 24);
    p->hotX = 13;
    p->hotY = 12;
    const uint32_t gold = Bgr(223, 170, 40), cyan = Bgr(90, 190, 230), dark = Bgr(10, 14, 24);
    if (kind == "offence") {
        Fill(
            p, [](float x, float y) { return std::fabs((x - 4) - (y - 2) * 0.95f) < 2.2f && x > 4 && x < 21; },
            [&](float, float) { return gold; });
        Fill(
            p, [](float x, float y) { return std::fabs((x - 4) + (y - 22) * 0.95f) < 1.8f && x > 3 && x < 11; },
            [&](float, float) { return cyan; });
    } else if (kind == "defense") {
        Fill(
            p,
            [](float x, float y) {
                // The shield is 9 wide to each side down to y 12, then tapers: 4.5 at y 17.5 and 0
                // at y 23. Below that half is negative and no point passes.
                const float half = y < 12 ? 9.0f : 9.0f * (1.0f - (y - 12) / 11.0f);
                return y > 2 && std::fabs(x - 13) <= half;
            },
            [&](float x, float y) { return std::fabs(x - 13) < 1.5f || std::fabs(y - 9) < 1.5f ? dark : cyan; });
    } else if (kind == "tech") {
        for (int i = 0; i < 3; ++i) {
            const float a = i * kPi / 3;
            Fill(
                p,
                [a](float x, float y) {
                    const float dx = x - 13, dy = y - 12;
                    const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
                    const float e = std::hypot(u / 11, v / 4);
                    return e < 1.0f && e > 0.72f;
                },
                [&](float, float) { return cyan; });
        }
        Fill(
            p, [](float x, float y) { return std::hypot(x - 13, y - 12) < 2.8f; }, [&](float, float) { return gold; });
    } else {
        return false;
    }
    return true;
}

bool DrawArrows(int frame, Picture* p) {
    *p = Picture(120, 44);
    p->hotX = 60;
    p->hotY = 22;
    for (int i = 0; i < 3; ++i) {
        // Each figure is a hollow diamond centred on (x0 + 14, 22), 15 to each side and 18 up and
        // down. They stand 34 apart and move 6 to the right per frame.
        const float x0 = 12 + 34 * i + 6 * frame;
        // Steps through 0.55, 0.7 and 0.85: frame 0 gives the three in that order, frame 1 gives
        // 0.7, 0.85, 0.55.
        const float bright = 0.55f + 0.15f * ((i + frame) % 3);
        Fill(
            p,
            [x0](float x, float y) {
                return std::fabs(y - 22) < 18 - std::fabs(x - x0 - 14) * 1.2f &&
                       std::fabs(y - 22) > 10 - std::fabs(x - x0 - 14) * 1.2f;
            },
            [&](float, float) { return Bgr(20 * bright, 230 * bright, 40 * bright); });
    }
    return true;
}

} // namespace

bool DrawEmblemPicture(const std::string& name, Picture* picture) {
    // rfind with position 0 tests the start of the name alone, so "flogo:" doesn't match here.
    if (name.rfind("logo:", 0) == 0)
        return DrawLogo(name.substr(5), picture);
    if (name.rfind("flogo:", 0) == 0)
        return DrawForeignLogo(name.substr(6), picture);
    if (name.rfind("icon:", 0) == 0)
        return DrawIcon(name.substr(5), picture);
    if (name.rfind("arrows:", 0) == 0 && name.size() == 8 && name[7] >= '0' && name[7] <= '3')
        return DrawArrows(name[7] - '0', picture);
    return false;
}

} // namespace sprite_tool
