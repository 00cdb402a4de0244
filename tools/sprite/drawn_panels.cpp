/*
 * Paints a bevelled panel with a gradient and a thin inner line, in one of two skins, as a band
 * that opens frame by frame. DrawPanelPicture checks the name and hands the skin and frame to
 * DrawPanel, which sets colour and mask only for the rows of the band.
 */
#include "tools/sprite/drawn_panels.h"

#include <algorithm>

#include "tools/sprite/picture_name.h"

namespace sprite_tool {

namespace {

// Packs red in the lowest byte. The clamp stops a channel pushed out of range by the noise from
// spilling into its neighbour.
uint32_t Bgr(int r, int g, int b) {
    return uint32_t(std::clamp(b, 0, 255)) << 16 | uint32_t(std::clamp(g, 0, 255)) << 8 |
           uint32_t(std::clamp(r, 0, 255));
}

struct Skin {
    int top[3], bottom[3], line[3];
};

// Standard: navy with a gold line; good: a green-tinted navy with a green line.
constexpr Skin kSkins[] = {
    {{18, 26, 44}, {8, 12, 22}, {206, 198, 25}},
    {{14, 34, 36}, {6, 16, 16}, {29, 161, 0}},
};

void DrawPanel(const Skin& skin, int frame, Picture* picture) {
    const int w = kShipPanelWidth, h = kShipPanelHeight;
    *picture = Picture(w, h);
    picture->hotX = (w - 1) / 2;
    picture->hotY = (h - 1) / 2;
    // The shown band grows from the middle row; the open frame is whole.
    const int whole = kShipPanelOpeningFrames - 1;
    // With 156 rows, frame 0 shows 156 * 1 / 6 = 26 of them, rows 65 to 90, and frame 5 shows all.
    const int shown = frame >= whole ? h : std::max(2, h * (frame + 1) / kShipPanelOpeningFrames);
    const int y0 = (h - shown) / 2, y1 = y0 + shown - 1;
    const bool lit = frame > whole;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < w; ++x) {
            // Measured over the full height, not the band, so a row keeps its shade while the
            // panel opens.
            const double t = double(y) / (h - 1);
            // A gradient from top to bottom with a level of noise against banding.
            const int noise = ((x * 7 + y * 13) % 3) - 1;
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = int(skin.top[i] + (skin.bottom[i] - skin.top[i]) * t) + noise;
            uint32_t colour = Bgr(c[0], c[1], c[2]);
            if (y == y0 || x == 0)
                colour = Bgr(70, 110, 150);
            else if (y == y1 || x == w - 1)
                colour = Bgr(2, 4, 8);
            else if (((y == y0 + 3 || y == y1 - 3) && x >= 3 && x <= w - 4) ||
                     ((x == 3 || x == w - 4) && y >= y0 + 3 && y <= y1 - 3)) {
                const double strength = lit ? 1.0 : 0.6;
                colour = Bgr(int(skin.line[0] * strength), int(skin.line[1] * strength), int(skin.line[2] * strength));
            }
            picture->colors[picture->Index(x, y)] = colour;
            picture->mask[picture->Index(x, y)] = 255;
        }
}

} // namespace

bool DrawPanelPicture(const std::string& name, Picture* picture) {
    const std::vector<std::string> parts = SplitPictureName(name);
    if (parts.size() != 3 || parts[0] != "shippanel" || parts[1].size() != 1 || parts[2].size() != 1)
        return false;
    // The size checks above make these single characters; one that is no digit lands outside the
    // ranges tested next.
    const int skin = parts[1][0] - '0', frame = parts[2][0] - '0';
    if (skin < 0 || skin > 1 || frame < 0 || frame > kShipPanelOpeningFrames)
        return false;
    DrawPanel(kSkins[skin], frame, picture);
    return true;
}

} // namespace sprite_tool
