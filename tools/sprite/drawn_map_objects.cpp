/*
 * Draws small pictures pixel by pixel from distances and angles, chosen by a name whose parts are
 * split at colons. DrawMapObjectPicture checks the numbers with Number before it calls a drawing
 * function; those functions index their colour tables unchecked, so the limits there and the table
 * sizes must change together. Each drawing function starts from a Blank canvas and colours it
 * through Light, which puts each layer over the earlier ones, so the order of calls decides what
 * stays visible.
 */
#include "tools/sprite/drawn_map_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace sprite_tool {

namespace {

struct Rgb {
    double r, g, b;
};

// Keeps empty parts: "order:" gives "order" and "", which Number then refuses. Even an empty name
// gives one part, so the first may be read without a check.
std::vector<std::string> Split(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = name.find(':', start)) != std::string::npos; start = at + 1)
        parts.push_back(name.substr(start, at - start));
    parts.push_back(name.substr(start));
    return parts;
}

// A small number in 0..most, or -1.
int Number(const std::string& text, int most) {
    // Two digits at most keep atoi far from overflow. A sign or a space is refused, but a leading
    // zero passes, so "07" reads as 7.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int value = std::atoi(text.c_str());
    return value <= most ? value : -1;
}

Picture Blank(int size) {
    Picture p(size, size);
    p.hotX = size / 2;
    p.hotY = size / 2;
    return p;
}

// Adds light of a colour at a strength 0..1: the mask takes the strongest, the colour mixes.
void Light(Picture* p, int x, int y, const Rgb& c, double a) {
    // Callers may pass points outside the picture. Dropping strengths under 0.04 also keeps outA
    // above zero for the division below.
    if (x < 0 || y < 0 || x >= p->width || y >= p->height || a < 0.04)
        return;
    a = std::min(a, 1.0);
    const size_t i = p->Index(x, y);
    const uint32_t old = p->colors[i];
    const double oldA = p->mask[i] / 255.0;
    // The old light shows through what the new leaves open: two layers of 0.5 give 0.5 + 0.5 * 0.5
    // = 0.75. The colour is weighted by the same shares, here two parts new to one part old.
    const double outA = a + oldA * (1 - a);
    auto mix = [&](double fresh, int shift) {
        const double before = double((old >> shift) & 0xFF);
        return uint32_t(std::clamp(std::lround((fresh * a + before * oldA * (1 - a)) / outA), 0L, 255L));
    };
    p->colors[i] = mix(c.r, 0) | mix(c.g, 8) << 8 | mix(c.b, 16) << 16;
    p->mask[i] = uint8_t(std::lround(outA * 255));
}

const Rgb kStarColours[7] = {{235, 240, 255}, {255, 236, 150}, {255, 176, 90}, {240, 96, 70},
                             {255, 214, 80},  {130, 170, 255}, {205, 130, 255}};

void DrawMapStar(int type, int frame, Picture* p) {
    *p = Blank(48);
    const Rgb halo = kStarColours[type - 1];
    // Frames 0 to 3 give a sine of 0, 1, 0 and -1, so a radius of 11 runs 11, 11.88, 11, 10.12 and
    // the loop closes smoothly.
    const double pulse = 1.0 + 0.08 * std::sin(frame * std::numbers::pi / 2);
    const double radius = (type == 5 ? 13.0 : type == 4 ? 9.0 : 11.0) * pulse;
    const double c = (p->width - 1) / 2.0;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const double r = std::hypot(x - c, y - c) / radius;
            const double glow = std::exp(-r * r * 1.6);
            const double core = std::exp(-r * r * 9.0);
            // Four faint rays along the axes give the glow a twinkle.
            const double ray = 0.35 * std::exp(-std::pow(std::min(std::fabs(x - c), std::fabs(y - c)), 2) / 1.2) *
                               std::max(0.0, 1.0 - r / 2.2);
            const double heat = std::clamp(core * 1.2, 0.0, 1.0);
            const Rgb colour{halo.r + (255 - halo.r) * heat, halo.g + (255 - halo.g) * heat,
                             halo.b + (255 - halo.b) * heat};
            Light(p, x, y, colour, glow * 0.9 + ray);
        }
}

void DrawAnomaly(int graphicClass, Picture* p) {
    *p = Blank(48);
    const Rgb colours[10] = {{120, 255, 200}, {255, 120, 220}, {140, 160, 255}, {255, 200, 90},  {120, 230, 255},
                             {200, 255, 120}, {255, 130, 110}, {190, 140, 255}, {255, 255, 160}, {150, 255, 255}};
    const Rgb colour = colours[graphicClass];
    // The arms run 2, 3, 4 and repeat, so class 5 has 4. The count must be whole, or the cosine
    // below would show a seam where atan2 jumps from pi to -pi.
    const int arms = 2 + graphicClass % 3;
    const double c = (p->width - 1) / 2.0;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const double dx = x - c, dy = y - c, r = std::hypot(dx, dy);
            if (r > 21)
                continue;
            const double angle = std::atan2(dy, dx);
            // A crest lies where the angle equals r * 0.28, which winds the arms further round the
            // farther out they reach.
            const double spiral = std::cos(arms * (angle - r * 0.28));
            const double body = std::exp(-r * r / 160.0);
            const double a = body * (0.35 + 0.65 * std::max(0.0, spiral)) + 0.7 * std::exp(-r * r / 8.0);
            Light(p, x, y, colour, a);
        }
}

void DrawBracket(int frame, Picture* p) {
    *p = Blank(64);
    const Rgb gold{232, 214, 60};
    // Frames 0 to 3 give insets of 4, 5, 6 and 5, so the corners move in and back out.
    const int inset = 4 + (frame == 1 || frame == 3 ? 1 : frame == 2 ? 2 : 0);
    const int far = p->width - 1 - inset, arm = 12;
    const int corners[4][2] = {{inset, inset}, {far, inset}, {inset, far}, {far, far}};
    for (const auto& corner : corners) {
        const int sx = corner[0] == inset ? 1 : -1, sy = corner[1] == inset ? 1 : -1;
        for (int i = 0; i < arm; ++i)
            for (int t = 0; t < 2; ++t) {
                // Gold at full strength replaces what lies there. The dark strokes of steps 0 and
                // 1 fall on the other arm, and the gold of step 2 covers them again.
                Light(p, corner[0] + sx * i, corner[1] + sy * t, gold, 1.0);
                Light(p, corner[0] + sx * t, corner[1] + sy * i, gold, 1.0);
                // A dark edge keeps the bracket legible over bright stars.
                Light(p, corner[0] + sx * i, corner[1] + sy * 2, {20, 16, 4}, 0.6);
                Light(p, corner[0] + sx * 2, corner[1] + sy * i, {20, 16, 4}, 0.6);
            }
    }
}

void DrawCursor(int frame, Picture* p) {
    *p = Blank(40);
    const Rgb cyan{80, 220, 255};
    const double c = (p->width - 1) / 2.0, ring = 11.0 + frame;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const double r = std::hypot(x - c, y - c);
            Light(p, x, y, cyan, std::exp(-(r - ring) * (r - ring) / 1.4) * (1.0 - frame * 0.12));
            // The centre is 19.5, between two pixels, so the limit of 0.8 takes rows and columns
            // 19 and 20: a cross two pixels thick.
            if ((std::fabs(x - c) < 0.8 || std::fabs(y - c) < 0.8) && r < 6)
                Light(p, x, y, cyan, 0.9);
        }
}

void DrawExplosion(int frame, Picture* p) {
    *p = Blank(64);
    // Over frames 0 to 7 the radius grows from 6 to 28.4 while the strength falls from 1 to about
    // 0.18, still above zero in the last.
    const double c = (p->width - 1) / 2.0, radius = 6.0 + frame * 3.2, fade = 1.0 - frame / 8.5;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const double r = std::hypot(x - c, y - c) / radius;
            if (r > 1.6)
                continue;
            const double heat = std::exp(-r * r * 2.5);
            const Rgb colour{255, 120 + 135 * heat, 40 + 200 * heat * heat};
            Light(p, x, y, colour, std::exp(-r * r * 1.2) * fade);
        }
}

// The order icons: a dark disc with a bright rim and a sign of the order in its colour.
void DrawOrder(int kind, Picture* p) {
    *p = Blank(32);
    const Rgb colours[11] = {{90, 220, 255},  {120, 180, 255}, {255, 90, 70},   {120, 255, 160},
                             {255, 120, 60},  {255, 220, 90},  {200, 140, 255}, {160, 230, 220},
                             {140, 200, 255}, {130, 255, 110}, {255, 236, 150}};
    const Rgb colour = colours[kind];
    const double c = (p->width - 1) / 2.0;
    const auto line = [&](double x0, double y0, double x1, double y1, double width) {
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const double dx = x1 - x0, dy = y1 - y0, len = dx * dx + dy * dy;
                // The nearest point of the segment, 0 at its start and 1 at its end; a segment of
                // no length counts as its start.
                const double t = len > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len, 0.0, 1.0) : 0.0;
                const double d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                // The width counts from the middle line, with a soft edge: a width of 1 is full up
                // to 0.5 away, half at 1, gone at 1.5.
                Light(p, x, y, colour, std::clamp(width - d + 0.5, 0.0, 1.0));
            }
    };
    // The width reaches to both sides of the radius, so a small ring with a wide stroke closes to
    // a dot, as radius 2 with width 1.5 does.
    const auto ring = [&](double cx, double cy, double radius, double width) {
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x)
                Light(p, x, y, colour,
                      std::clamp(width - std::fabs(std::hypot(x - cx, y - cy) - radius) + 0.5, 0.0, 1.0));
    };
    // The dark disc must come first, since the rim and the sign are laid over it.
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const double r = std::hypot(x - c, y - c);
            if (r < 15.0)
                Light(p, x, y, {10, 16, 32}, 0.9);
        }
    ring(c, c, 14.0, 0.9);
    switch (kind) {
    case 0: // Sentry: an eye
        ring(c, c, 6.0, 0.8);
        ring(c, c, 2.0, 1.5);
        break;
    case 1: // Guard: a shield
        line(c - 7, c - 6, c + 7, c - 6, 1.0);
        line(c - 7, c - 6, c, c + 8, 1.0);
        line(c + 7, c - 6, c, c + 8, 1.0);
        break;
    case 2: // Disband: a cross
        line(c - 7, c - 7, c + 7, c + 7, 1.2);
        line(c + 7, c - 7, c - 7, c + 7, 1.2);
        break;
    case 3: // AutoSurvey: radar arcs
        // These are whole rings about a point left of and below the centre. The outer one would
        // reach x = 9.5 - 11 = -1.5, and Light drops what passes the picture's edge.
        ring(c - 6, c + 6, 6.0, 0.7);
        ring(c - 6, c + 6, 11.0, 0.7);
        break;
    case 4: // AutoAttack: cross hairs
        ring(c, c, 7.0, 0.8);
        line(c, c - 11, c, c + 11, 0.7);
        line(c - 11, c, c + 11, c, 0.7);
        break;
    case 5: // AutoRetreat: an arrow back
        line(c + 8, c, c - 7, c, 1.0);
        line(c - 7, c, c - 1, c - 6, 1.0);
        line(c - 7, c, c - 1, c + 6, 1.0);
        break;
    case 6: // SectorSweep: a square swept by a line
        line(c - 7, c - 7, c + 7, c - 7, 0.7);
        line(c + 7, c - 7, c + 7, c + 7, 0.7);
        line(c + 7, c + 7, c - 7, c + 7, 0.7);
        line(c - 7, c + 7, c - 7, c - 7, 0.7);
        line(c - 7, c + 7, c + 7, c - 7, 1.0);
        break;
    case 7: // PlantSB: a station, a ring on a cross
        ring(c, c, 5.0, 0.9);
        line(c - 10, c, c + 10, c, 0.8);
        line(c, c - 10, c, c + 10, 0.8);
        break;
    case 8: // Orbit: a ring around a world
        ring(c, c, 9.0, 0.6);
        ring(c, c, 2.5, 2.0);
        break;
    case 9: // Colonize: a flag
        line(c - 5, c + 9, c - 5, c - 9, 0.9);
        line(c - 5, c - 9, c + 7, c - 5, 1.0);
        line(c + 7, c - 5, c - 5, c - 1, 1.0);
        break;
    default: // Auto: a path of three dots
        ring(c - 7, c + 4, 1.5, 1.2);
        ring(c, c - 3, 1.5, 1.2);
        ring(c + 7, c + 4, 1.5, 1.2);
        break;
    }
}

} // namespace

bool DrawMapObjectPicture(const std::string& name, Picture* picture) {
    const std::vector<std::string> parts = Split(name);
    if (parts.size() == 3 && parts[0] == "mapstar") {
        const int type = Number(parts[1], 7), frame = Number(parts[2], 3);
        // Number lets 0 through, so the test against 1 refuses type 0 as well as malformed text.
        if (type < 1 || frame < 0)
            return false;
        DrawMapStar(type, frame, picture);
        return true;
    }
    if (parts.size() != 2)
        return false;
    if (parts[0] == "order") {
        const int kind = Number(parts[1], 10);
        if (kind < 0)
            return false;
        DrawOrder(kind, picture);
        return true;
    }
    if (parts[0] == "anomaly") {
        const int graphicClass = Number(parts[1], 9);
        if (graphicClass < 0)
            return false;
        DrawAnomaly(graphicClass, picture);
        return true;
    }
    // An unknown kind also comes through here, with the limit 3, and is refused at the end.
    // Nothing is drawn before that, so a refused name leaves the picture as it was.
    const int frame = Number(parts[1], parts[0] == "explosion" ? 7 : 3);
    if (frame < 0)
        return false;
    if (parts[0] == "bracket")
        DrawBracket(frame, picture);
    else if (parts[0] == "cursor")
        DrawCursor(frame, picture);
    else if (parts[0] == "explosion")
        DrawExplosion(frame, picture);
    else
        return false;
    return true;
}

} // namespace sprite_tool
