#include "tools/sprite/drawn_event_icons.h"

#include <cmath>

#include "tools/sprite/shape_canvas.h"

namespace sprite_tool {

namespace {

constexpr int kSize = 64;
constexpr double kPi = 3.14159265358979323846;

std::vector<Point2> Star(Point2 c, double outer, double inner, int points) {
    std::vector<Point2> out;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer, a = -kPi / 2 + i * kPi / points;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

void Emblem(ShapeCanvas& s, int kind) {
    const Colour ink = Colour::FromBgr(0xF0E0A0), accent = Colour::FromBgr(0x19C6CE);
    const Point2 c{32, 32};
    switch (kind) {
    case 1: // a domed building on a base
        s.FillPolygon({{16, 44}, {48, 44}, {48, 48}, {16, 48}}, ink);
        s.FillPolygon({{20, 44}, {20, 32}, {44, 32}, {44, 44}}, ink.Scaled(0.8));
        s.FillDisc({32, 32}, 10, ink);
        s.FillPolygon({{30, 18}, {34, 18}, {34, 24}, {30, 24}}, accent);
        break;
    case 2: // a ship's hull seen from above
        s.FillPolygon({{32, 12}, {42, 40}, {50, 50}, {32, 44}, {14, 50}, {22, 40}}, ink);
        s.AddGlow({32, 48}, 8, accent, 0.9);
        break;
    case 3: // a starbase ring
        s.FillDisc(c, 16, ink);
        s.ClearDisc(c, 10);
        s.FillDisc(c, 5, accent);
        break;
    case 4: // a research flask
        s.FillPolygon({{28, 14}, {36, 14}, {36, 28}, {46, 48}, {18, 48}, {28, 28}}, ink);
        s.FillPolygon({{23, 40}, {41, 40}, {46, 48}, {18, 48}}, accent);
        break;
    case 5: // a planet with its ring
        s.FillDisc(c, 13, ink.Scaled(0.9));
        s.FillPolygon({{10, 36}, {54, 26}, {54, 29}, {10, 39}}, accent);
        break;
    case 6: // a trade route between two stars
        s.AddBeam({16, 44}, {48, 20}, 2.5, accent, 1.0);
        s.FillDisc({16, 44}, 6, ink);
        s.FillDisc({48, 20}, 6, ink);
        break;
    default: // a warning star
        s.FillPolygon(Star(c, 18, 7, 5), Colour::FromBgr(0x3030FF));
        break;
    }
}

constexpr int kLargeResearchIcon = 96;

// The research fields 1..6: a badge in the field's colour with a star of its own number of points.
Picture ResearchIcon(int field, int size) {
    static constexpr uint32_t kFieldColours[7] = {0x808080, 0x3030E0, 0x19A0F0, 0x40C040,
                                                  0xE0A040, 0xC060C0, 0x40C0D0};
    ShapeCanvas s(size, size);
    const double c = size / 2.0, r = size / 2.0 - 1;
    s.FillDisc({c, c}, r, Colour::FromBgr(0x19C6CE));
    s.FillDisc({c, c}, r * 0.88, Colour::FromBgr(0x30201A));
    s.AddGlow({c * 0.8, c * 0.7}, r, Colour::FromBgr(kFieldColours[field]), 0.45);
    s.FillPolygon(Star({c, c}, r * 0.62, r * 0.28, field + 2), Colour::FromBgr(kFieldColours[field]));
    s.Outline(0.6, 1.2);
    Picture picture = s.ToPicture();
    // The list rows draw the small badge from its corner; the research window centres the large
    // one on its picture frame by the hot spot.
    if (size < kLargeResearchIcon)
        picture.hotX = picture.hotY = 0;
    return picture;
}

// A cog of twelve teeth about a hub, in the category's colour, on a dark disc.
Picture Gear(int colour) {
    static constexpr uint32_t kColours[kGearColours] = {0x90A0B0, 0x3040E0, 0x1990F0, 0xE0A040, 0x40C040, 0x30D0E0};
    constexpr int size = 40;
    ShapeCanvas s(size, size);
    const Point2 c{size / 2.0, size / 2.0};
    const Colour ink = Colour::FromBgr(kColours[colour]);
    s.FillDisc(c, 19, Colour::FromBgr(0x30201A));
    std::vector<Point2> cog;
    for (int i = 0; i < 48; ++i) {
        const double a = i * kPi / 24, r = (i / 2) % 2 ? 11.0 : 15.0;
        cog.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    s.FillPolygon(cog, ink);
    s.ClearDisc(c, 5);
    s.AddGlow({c.x - 4, c.y - 5}, 12, ink.Mixed(Colour::FromBgr(0xFFFFFF), 0.5), colour ? 0.4 : 0.15);
    s.Outline(0.6, 1.2);
    // Centred: the model windows place a frame by its hot spot.
    return s.ToPicture();
}

} // namespace

bool DrawGearPicture(const std::string& name, Picture* picture) {
    if (name.rfind("gear:", 0) != 0 || name.size() != 6)
        return false;
    const int colour = name[5] - '0';
    if (colour < 0 || colour >= kGearColours)
        return false;
    *picture = Gear(colour);
    return true;
}

bool DrawResearchIconPicture(const std::string& name, Picture* picture) {
    const bool small = name.rfind("research:small:", 0) == 0, large = name.rfind("research:large:", 0) == 0;
    if ((!small && !large) || name.size() != 16)
        return false;
    const int field = name[15] - '0';
    if (field < 1 || field > kResearchFields)
        return false;
    *picture = ResearchIcon(field, small ? 20 : kLargeResearchIcon);
    return true;
}

bool DrawEventIconPicture(const std::string& name, Picture* picture) {
    if (name.rfind("eventicon:", 0) != 0 || name.size() != 11)
        return false;
    const int kind = name[10] - '0';
    if (kind < 1 || kind > kEventIcons)
        return false;
    ShapeCanvas s(kSize, kSize);
    // The badge: a navy disc inside a gold rim, lit from the upper left.
    s.FillDisc({32, 32}, 30, Colour::FromBgr(0x19C6CE));
    s.FillDisc({32, 32}, 27, Colour::FromBgr(0x40281C));
    s.AddGlow({24, 22}, 26, Colour::FromBgr(0x966E46), 0.35);
    Emblem(s, kind);
    s.Outline(0.6, 1.2);
    *picture = s.ToPicture();
    picture->hotX = 0;
    picture->hotY = 0;
    return true;
}

} // namespace sprite_tool
