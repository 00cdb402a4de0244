/*
 * Turns a name made of a kind and a level into a small icon. DrawEconomyIconPicture checks the
 * whole name before it touches the picture, then calls the function for that kind. Those functions
 * describe shapes as yes-or-no tests on a point, and Paint samples the tests to colour and outline
 * them. Later shapes are painted over earlier ones.
 */
#include "tools/sprite/drawn_economy_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sprite_tool {

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr float kPi = 3.14159265f;

uint32_t Bgr(float r, float g, float b) {
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(int(v + 0.5f), 0, 255)); };
    return c(r) | c(g) << 8 | c(b) << 16;
}

using Shape = std::function<bool(float, float)>;

// Coverage of four sub-samples of the pixel, 0..4.
int Coverage(const Shape& inside, int x, int y, float grow) {
    // A sample that misses is tried again at eight points on a circle of radius grow, which
    // thickens the shape by about that much. With grow 0 the ring is skipped.
    int hits = 0;
    for (int s = 0; s < 4; ++s) {
        const float px = x + 0.25f + 0.5f * (s % 2), py = y + 0.25f + 0.5f * float(s / 2);
        bool hit = inside(px, py);
        for (int k = 0; grow > 0 && !hit && k < 8; ++k)
            hit = inside(px + grow * std::cos(k * kPi / 4), py + grow * std::sin(k * kPi / 4));
        hits += hit ? 1 : 0;
    }
    return hits;
}

// The shape in its colour, lit from the upper left, over a one-pixel dark outline.
void Paint(Picture* p, const Shape& inside, float r, float g, float b) {
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const int body = Coverage(inside, x, y, 0), edge = Coverage(inside, x, y, 1.2f);
            if (edge == 0)
                continue;
            const size_t i = p->Index(x, y);
            const float light = 1.15f - 0.4f * float(x + y) / float(kWidth + kHeight);
            // A pixel takes the colour just when all four samples are inside; partly covered ones
            // join the outline.
            p->colors[i] = body == 4 ? Bgr(r * light, g * light, b * light) : Bgr(4, 6, 12);
            // One to four hits give 63, 127, 191 and 255. Taking the maximum stops a later shape's
            // soft edge from thinning an earlier mask.
            p->mask[i] = std::max<uint8_t>(p->mask[i], uint8_t(edge * 255 / 4));
        }
}

void Military(int level, Picture* p) {
    // Chevrons stacked from the bottom up, the newest on top.
    for (int i = 0; i <= level; ++i) {
        // The peaks lie at 20, 13 and 6; with arms 4.5 thick this leaves 2.5 for the outlines
        // between them.
        const float top = 20.0f - 7.0f * float(i);
        Paint(
            p,
            [top](float x, float y) {
                const float dx = std::fabs(x - 20), v = y - (top + dx * 0.55f);
                return dx < 13 && v >= 0 && v < 4.5f;
            },
            223, 170, 40);
    }
}

void Social(int level, Picture* p) {
    // A city rising: a wide hall, then a tower to each side of it.
    const struct { float x0, x1, top; } blocks[] = {{13, 27, 13}, {6, 13, 8}, {27, 34, 4}};
    for (int i = 0; i <= level; ++i) {
        // The caller limits level to 0 to 2, which keeps the index within the three blocks.
        const auto b = blocks[i];
        Paint(
            p, [b](float x, float y) { return x >= b.x0 && x < b.x1 && y >= b.top && y < 27; }, 90, 190, 230);
    }
}

void Research(int level, Picture* p) {
    Paint(
        p, [](float x, float y) { return std::hypot(x - 20, y - 15) < 3.2f; }, 223, 170, 40);
    for (int i = 0; i <= level; ++i) {
        const float a = float(i) * kPi / 3;
        Paint(
            p,
            [a](float x, float y) {
                const float dx = x - 20, dy = y - 15;
                // Turns the point into the axes of an ellipse tilted by 0, 60 or 120 degrees; the
                // orbit is the band from 0.78 to 1 of its half-axes 16 and 6.
                const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
                const float e = std::hypot(u / 16, v / 6);
                return e < 1.0f && e > 0.78f;
            },
            90, 190, 230);
    }
}

} // namespace

bool DrawEconomyIconPicture(const std::string& name, Picture* picture) {
    // "deicon:KKK:N"
    if (name.rfind("deicon:", 0) != 0 || name.size() != 12 || name[10] != ':')
        return false;
    // The length test above makes index 11 valid, and a character that is no digit lands outside
    // the range.
    const int level = name[11] - '0';
    if (level < 0 || level >= kEconomyIconLevels)
        return false;
    const std::string kind = name.substr(7, 3);
    void (*draw)(int, Picture*) = kind == "mil"   ? Military
                                  : kind == "soc" ? Social
                                  : kind == "res" ? Research
                                                  : nullptr;
    if (!draw)
        return false;
    *picture = Picture(kWidth, kHeight);
    picture->hotX = kWidth / 2;
    picture->hotY = kHeight / 2;
    draw(level, picture);
    return true;
}

} // namespace sprite_tool
