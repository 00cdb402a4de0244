/*
 * Paints a small shield with a trooper on it, the shield's fill showing how many quarters of a
 * unit the icon stands for. DrawTroopPicture checks the name before it touches the picture, then
 * paints in two passes: the shield with its edge, fill and dark empty part, and over it the
 * trooper. InShield gives the shape for both the body and the edge, and Put writes colour and mask
 * together.
 */
#include "tools/sprite/drawn_troops.h"

#include <algorithm>
#include <cmath>

namespace sprite_tool {

namespace {

constexpr int kWidth = 18, kHeight = 22;

// Clamping before the shifts keeps a channel that is out of range from spilling into its
// neighbour's byte.
uint32_t Bgr(int r, int g, int b) {
    return static_cast<uint32_t>(std::clamp(r, 0, 255)) | static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8 |
           static_cast<uint32_t>(std::clamp(b, 0, 255)) << 16;
}

void Put(Picture* p, int x, int y, uint32_t bgr) {
    if (x < 0 || y < 0 || x >= p->width || y >= p->height)
        return;
    p->colors[p->Index(x, y)] = bgr;
    p->mask[p->Index(x, y)] = 255;
}

// The shield: straight sides that narrow to a point at the bottom.
bool InShield(int x, int y) {
    // Row 12 is still 8.5 to each side; row 21, the last, has 0.85, which leaves the two middle
    // pixels.
    const double half = y < 12 ? 8.5 : 8.5 * (1.0 - (y - 12) / 10.0);
    return std::abs(x + 0.5 - kWidth / 2.0) <= half;
}

} // namespace

bool DrawTroopPicture(const std::string& name, Picture* picture) {
    const bool attacker = name.rfind("troop:att:", 0) == 0;
    if (!attacker && name.rfind("troop:def:", 0) != 0)
        return false;
    // Both prefixes are 10 characters long, so one cut serves attackers and defenders.
    const std::string tail = name.substr(10);
    if (tail.size() != 1 || tail[0] < '1' || tail[0] > '4')
        return false;
    const int quarters = tail[0] - '0';
    *picture = Picture(kWidth, kHeight);
    picture->hotX = 0;
    picture->hotY = 0;
    const int r = attacker ? 206 : 51, g = attacker ? 198 : 138, b = attacker ? 25 : 165;
    // The shield fills from the bottom up to the quarters the icon stands for.
    const int filledFrom = kHeight - (kHeight * quarters) / 4;
    // One to four quarters start the fill at rows 17, 11, 6 and 0, as the division drops
    // fractions.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!InShield(x, y))
                continue;
            // A pixel is on the edge when a direct neighbour lies outside; this is tested before
            // the fill, so the bright rim shows at any strength.
            const bool edge = !InShield(x - 1, y) || !InShield(x + 1, y) || !InShield(x, y - 1) || !InShield(x, y + 1);
            const double shade = 1.0 - 0.35 * y / kHeight;
            if (edge)
                Put(picture, x, y, Bgr(r + 40, g + 40, b + 40));
            else if (y >= filledFrom)
                Put(picture, x, y,
                    Bgr(static_cast<int>(r * shade), static_cast<int>(g * shade), static_cast<int>(b * shade)));
            else
                Put(picture, x, y, Bgr(20, 30, 50));
        }
    // The trooper: a dark helmet and shoulders over the shield's face.
    for (int y = 4; y < 17; ++y)
        for (int x = 4; x < 14; ++x) {
            const double dx = x + 0.5 - 9, dy = y + 0.5 - 8;
            const bool helmet = dx * dx + dy * dy <= 12.0 && y < 10;
            const bool visor = y == 8 && std::abs(dx) < 2.5;
            // The shoulders widen from four pixels in row 12 to ten in row 15, where the loop's
            // columns stop them.
            const bool shoulders = y >= 12 && std::abs(dx) <= 2.0 + (y - 12);
            // The visor lies inside the helmet's disc, so it must be tested first or the dark
            // helmet would cover it.
            if (visor)
                Put(picture, x, y, Bgr(240, 240, 240));
            else if (helmet || shoulders)
                Put(picture, x, y, Bgr(8, 12, 20));
        }
    return true;
}

} // namespace sprite_tool
