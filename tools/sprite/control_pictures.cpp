/*
 * Draws every picture by plain pixel arithmetic. One table pairs each name with a size, a hot spot
 * and a drawing function, and both public functions read it, so a new row is at once listed and
 * drawable. DrawControlPicture sizes the caller's picture before the drawing function runs,
 * because Face, Arrow and Gradient take their bounds from it. Pixels are written through Put,
 * which sets colour and mask together.
 */
#include "tools/sprite/control_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sprite_tool {

namespace {

struct Rgb {
    int r, g, b;
};

// Red goes into the lowest byte and blue into the third, so {52, 74, 108} becomes 0x6C4A34.
// Without the clamp an out-of-range channel would spill into its neighbours.
uint32_t Bgr(Rgb c) {
    auto clamp = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return clamp(c.r) | clamp(c.g) << 8 | clamp(c.b) << 16;
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
            static_cast<int>(a.b + (b.b - a.b) * t)};
}

Rgb Scale(Rgb c, double f) {
    return {static_cast<int>(c.r * f), static_cast<int>(c.g * f), static_cast<int>(c.b * f)};
}

// The look of the controls: navy faces, a light edge on top and left, a dark one below and right.
constexpr Rgb kFaceTop{52, 74, 108}, kFaceBottom{20, 30, 50}, kLight{70, 110, 150}, kShadow{2, 4, 8};
constexpr Rgb kGold{206, 198, 25}, kOrange{223, 149, 25}, kCyan{51, 138, 165}, kLightBlue{4, 145, 191};

// Points outside the picture are dropped, so shapes may overrun the border. A written pixel gets
// the full mask value, with no soft edge.
void Put(Picture* p, int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= p->width || y >= p->height)
        return;
    p->colors[p->Index(x, y)] = Bgr(c);
    p->mask[p->Index(x, y)] = 255;
}

// Inside a rectangle with corners cut to a radius of 3.
bool InRounded(int x, int y, int w, int h) {
    const int r = 3;
    // Measures from the nearest point of the rectangle inset by 3. The extra 0.3 admits (0, 2),
    // with a squared distance of 10 against 10.89, while (0, 0), (1, 0) and (0, 1) fall outside. A
    // point one step past a side is at least 4 away and fails too, which OnEdge relies on.
    const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
    const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= (r + 0.3) * (r + 0.3);
}

bool OnEdge(int x, int y, int w, int h) {
    return InRounded(x, y, w, h) && !(InRounded(x - 1, y, w, h) && InRounded(x + 1, y, w, h) &&
                                      InRounded(x, y - 1, w, h) && InRounded(x, y + 1, w, h));
}

enum class Look { kRaised, kPressed, kHot, kDisabled };

// A rounded button face with a vertical gradient and bevelled edges.
void Face(Picture* p, Look look) {
    const int w = p->width, h = p->height;
    const double darken = look == Look::kPressed ? 0.9 : 1.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InRounded(x, y, w, h))
                continue;
            // Row 0 gets the top colour and row h - 1 the bottom one; a single row would otherwise
            // divide by zero.
            Rgb c = Scale(Mix(kFaceTop, kFaceBottom, h > 1 ? double(y) / (h - 1) : 0), darken);
            if (look == Look::kDisabled) {
                const int grey = (c.r + c.g + c.b) / 3;
                c = {grey, grey, grey};
            }
            if (OnEdge(x, y, w, h)) {
                // The first two columns count as upper left, and in the upper half the first two
                // rows as well; two, because the cut corner leaves edge pixels such as (1, 1) one
                // step in. A pressed face swaps light and shadow and so looks sunken.
                const bool upperLeft = y < h / 2 ? (y <= 1 || x <= 1) : x <= 1;
                const bool lit = look == Look::kPressed ? !upperLeft : upperLeft;
                c = look == Look::kHot ? kGold : (lit ? kLight : kShadow);
            } else if (look == Look::kHot && OnEdge(x - 1, y, w, h) + OnEdge(x + 1, y, w, h) + OnEdge(x, y - 1, w, h) +
                                                     OnEdge(x, y + 1, w, h) >
                                                 0) {
                c = Mix(c, kGold, 0.35); // a soft glow inside the gold edge
            }
            Put(p, x, y, c);
        }
}

// A filled triangle in the middle of a small button, pointing in one of four directions.
enum class Towards { kUp, kDown, kLeft, kRight };

// Builds the triangle in slices along its axis. On a 16 by 16 button size is 5, so the slices are
// 1, 3, 5, 7 and 9 pixels wide. The shift moves it right and down alike.
void Arrow(Picture* p, Towards towards, Rgb colour, int shift) {
    const int w = p->width, h = p->height;
    const int size = std::min(w, h) / 3;
    const int cx = w / 2 + shift, cy = h / 2 + shift;
    for (int along = 0; along < size; ++along) {
        // Slices run towards higher coordinates, so up and left start at the tip, down and right
        // at the base.
        const bool narrowFirst = towards == Towards::kUp || towards == Towards::kLeft;
        const int half = narrowFirst ? along : size - 1 - along;
        for (int across = -half; across <= half; ++across) {
            const int a = along - size / 2;
            if (towards == Towards::kUp || towards == Towards::kDown)
                Put(p, cx + across, cy + a, colour);
            else
                Put(p, cx + a, cy + across, colour);
        }
    }
}

void Gradient(Picture* p, Rgb left, Rgb right) {
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            Rgb c = Mix(left, right, p->width > 1 ? double(x) / (p->width - 1) : 0);
            // A lighter top row and a darker bottom row give the band some relief; a picture one
            // row high gets both changes.
            if (y == 0)
                c = Mix(c, {255, 255, 255}, 0.3);
            if (y == p->height - 1)
                c = Scale(c, 0.6);
            Put(p, x, y, c);
        }
}

struct Drawing {
    const char* name;
    int width, height, hotX, hotY;
    std::function<void(Picture*)> draw;
};

const std::vector<Drawing>& Drawings() {
    static const std::vector<Drawing> drawings = {
        {"button_up", 112, 26, 0, 0, [](Picture* p) { Face(p, Look::kRaised); }},
        {"button_down", 112, 26, 0, 0, [](Picture* p) { Face(p, Look::kPressed); }},
        {"button_hot", 112, 26, 0, 0, [](Picture* p) { Face(p, Look::kHot); }},
        {"arrow_up", 16, 16, 0, 0,
         [](Picture* p) {
             // The face has to come first: Put overwrites, so it would cover the arrow.
             Face(p, Look::kRaised);
             Arrow(p, Towards::kUp, kLightBlue, 0);
         }},
        {"arrow_up_down", 16, 16, 0, 0,
         [](Picture* p) {
             Face(p, Look::kPressed);
             Arrow(p, Towards::kUp, kCyan, 1);
         }},
        {"arrow_down", 16, 16, 0, 0,
         [](Picture* p) {
             Face(p, Look::kRaised);
             Arrow(p, Towards::kDown, kLightBlue, 0);
         }},
        {"arrow_down_down", 16, 16, 0, 0,
         [](Picture* p) {
             Face(p, Look::kPressed);
             Arrow(p, Towards::kDown, kCyan, 1);
         }},
        {"arrow_left", 16, 16, 0, 0,
         [](Picture* p) {
             Face(p, Look::kRaised);
             Arrow(p, Towards::kLeft, kLightBlue, 0);
         }},
        {"arrow_left_down", 16, 16, 0, 0,
         [](Picture* p) {
             Face(p, Look::kPressed);
             Arrow(p, Towards::kLeft, kCyan, 1);
         }},
        {"arrow_right", 16, 16, 0, 0,
         [](Picture* p) {
             Face(p, Look::kRaised);
             Arrow(p, Towards::kRight, kLightBlue, 0);
         }},
        {"arrow_right_down", 16, 16, 0, 0,
         [](Picture* p) {
             Face(p, Look::kPressed);
             Arrow(p, Towards::kRight, kCyan, 1);
         }},
        // Thumbs: drawn with their hot spot on the centre of the thumb box; three grip lines.
        {"thumb", 16, 22, 8, 11,
         [](Picture* p) {
             Face(p, Look::kRaised);
             for (int i = -1; i <= 1; ++i)
                 for (int x = 4; x < 12; ++x) {
                     // The light and dark pairs fall on rows 7 and 8, 10 and 11, 13 and 14.
                     Put(p, x, 10 + 3 * i, kLight);
                     Put(p, x, 11 + 3 * i, kShadow);
                 }
         }},
        {"thumb_wide", 22, 16, 11, 8,
         [](Picture* p) {
             Face(p, Look::kRaised);
             for (int i = -1; i <= 1; ++i)
                 for (int y = 4; y < 12; ++y) {
                     Put(p, 10 + 3 * i, y, kLight);
                     Put(p, 11 + 3 * i, y, kShadow);
                 }
         }},
        {"gauge_fill", 200, 12, 100, 6, [](Picture* p) { Gradient(p, kOrange, kGold); }},
        {"level_fill", 200, 12, 100, 6, [](Picture* p) { Gradient(p, kCyan, kLightBlue); }},
        // The focus cursor: an orange pointer whose tip is its hot spot.
        {"focus", 8, 11, 8, 5,
         [](Picture* p) {
             for (int y = 0; y < 11; ++y) {
                 // The row's last pixel moves from 2 in row 0 to 7 in row 5 and back to 2 in row
                 // 10. The hot spot (8, 5) is thus the right border of the tip pixel (7, 5).
                 const int reach = std::min(7, 5 - std::abs(y - 5) + 2);
                 for (int x = 0; x <= reach; ++x)
                     Put(p, x, y, x == reach ? kGold : kOrange);
             }
         }},
        // A tile of the deck: near-black navy with a little noise against banding.
        {"panel", 32, 32, 0, 0,
         [](Picture* p) {
             for (int y = 0; y < 32; ++y)
                 for (int x = 0; x < 32; ++x) {
                     // The remainder is 0 to 2, so the noise is -1 to 1. At (1, 1), 20 ^ 1 is 21,
                     // which gives -1 and the colour {11, 17, 31}. The fixed formula yields the
                     // same tile on each call.
                     const int noise = ((x * 7 + y * 13) ^ (x * y)) % 3 - 1;
                     Put(p, x, y, {12 + noise, 18 + noise, 32 + noise});
                 }
         }},
    };
    return drawings;
}

} // namespace

const std::vector<std::string>& ControlPictureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Drawing& d : Drawings())
            list.push_back(d.name);
        return list;
    }();
    return names;
}

// The name must match exactly; for an unknown one the picture stays as it was.
bool DrawControlPicture(const std::string& name, Picture* picture) {
    for (const Drawing& d : Drawings()) {
        if (name != d.name)
            continue;
        *picture = Picture(d.width, d.height);
        picture->hotX = d.hotX;
        picture->hotY = d.hotY;
        d.draw(picture);
        return true;
    }
    return false;
}

} // namespace sprite_tool
