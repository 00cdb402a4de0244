#include "tools/sprite/drawn_trade_icons.h"

#include <cmath>
#include <vector>

#include "tools/sprite/shape_canvas.h"

namespace sprite_tool {

namespace {

// The glyphs are laid out on a 24-pixel grid and scaled to the size asked for.
constexpr double kGrid = 24;
constexpr double kPi = 3.14159265358979;

// The palette's gold, orange, cyan, light blue and blue (0xBBGGRR).
const Colour kGold = Colour::FromBgr(0x19C6CE), kOrange = Colour::FromBgr(0x1995DF), kCyan = Colour::FromBgr(0xA58A33),
             kLightBlue = Colour::FromBgr(0xBF9104), kBlue = Colour::FromBgr(0xEC775C);

// A canvas drawn on in grid units, lit a little brighter for a chosen row.
class Glyph {
public:
    Glyph(ShapeCanvas& canvas, double scale, double light) : canvas_(canvas), scale_(scale), light_(light) {}
    void Polygon(std::vector<Point2> points, const Colour& colour) {
        for (Point2& p : points)
            p = {p.x * scale_, p.y * scale_};
        canvas_.FillPolygon(points, colour.Scaled(light_));
    }
    void Disc(Point2 centre, double radius, const Colour& colour) {
        canvas_.FillDisc({centre.x * scale_, centre.y * scale_}, radius * scale_, colour.Scaled(light_));
    }

private:
    ShapeCanvas& canvas_;
    double scale_, light_;
};

std::vector<Point2> Box(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

void Coin(Glyph& g) {
    g.Disc({12, 12}, 9.5, kGold);
    g.Disc({12, 12}, 7, kGold.Scaled(0.75));
    g.Disc({12, 12}, 5.5, kGold);
    // The mint mark: a small bar across the middle.
    g.Polygon(Box(9, 11, 15, 13), kGold.Scaled(0.7));
}

void Crate(Glyph& g) {
    g.Polygon(Box(4, 6, 20, 20), kOrange.Scaled(0.85));
    g.Polygon(Box(4, 6, 20, 9), kOrange);
    // The boards' cross brace.
    g.Polygon({{5, 19}, {7, 19}, {19, 10}, {17, 10}}, kOrange.Scaled(0.6));
    g.Polygon({{5, 10}, {7, 10}, {19, 19}, {17, 19}}, kOrange.Scaled(0.6));
}

void Scroll(Glyph& g) {
    g.Polygon(Box(5, 4, 17, 20), kCyan.Mixed(Colour{230, 230, 230}, 0.55));
    for (double y : {8.0, 11.0, 14.0})
        g.Polygon(Box(7, y, 15, y + 1), kCyan.Scaled(0.6));
    // The seal.
    g.Disc({17, 17}, 4, kOrange);
    g.Disc({17, 17}, 2, kOrange.Scaled(0.7));
}

void Star(Glyph& g) {
    std::vector<Point2> points;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 == 0 ? 10.5 : 4.3;
        points.push_back({12 + r * std::cos(a), 12.5 + r * std::sin(a)});
    }
    g.Polygon(points, kGold);
    g.Disc({12, 12.5}, 2.5, Colour{255, 250, 220});
}

// An ellipse of half-axes u and v about the centre, turned by a.
std::vector<Point2> Ellipse(double u, double v, double a) {
    std::vector<Point2> points;
    for (int i = 0; i < 36; ++i) {
        const double t = i * 2 * kPi / 36, x = u * std::cos(t), y = v * std::sin(t);
        points.push_back({12 + x * std::cos(a) - y * std::sin(a), 12 + x * std::sin(a) + y * std::cos(a)});
    }
    return points;
}

void Atom(Glyph& g) {
    for (int k = 0; k < 3; ++k) {
        g.Polygon(Ellipse(10, 3.6, k * kPi / 3), kLightBlue);
        g.Polygon(Ellipse(8.2, 1.9, k * kPi / 3), Colour{8, 12, 22});
    }
    g.Disc({12, 12}, 2.8, kOrange);
}

void Hull(Glyph& g) {
    g.Polygon({{12, 2}, {16, 12}, {21, 19}, {15, 18}, {12, 22}, {9, 18}, {3, 19}, {8, 12}}, kBlue);
    g.Polygon({{12, 6}, {14, 12}, {12, 15}, {10, 12}}, kCyan.Mixed(Colour{230, 240, 255}, 0.5));
}

} // namespace

bool DrawTradeIconPicture(const std::string& name, Picture* picture) {
    // "tradeicon:N", "tradeicon:small:N" or "tradeicon:lit:N".
    if (name.rfind("tradeicon:", 0) != 0 || name.size() < 11)
        return false;
    const std::string size = name.substr(10, name.size() - 11);
    const int kind = name.back() - '0';
    if (kind < 1 || kind > kTradeIconKinds || (size != "" && size != "small:" && size != "lit:"))
        return false;
    const int pixels = size.empty() ? kTradeIconSize : kTradeIconSmallSize;
    ShapeCanvas canvas(pixels, pixels);
    Glyph glyph(canvas, pixels / kGrid, size == "lit:" ? 1.3 : 1.0);
    void (*const draw[])(Glyph&) = {Coin, Crate, Scroll, Star, Atom, Hull};
    draw[kind - 1](glyph);
    canvas.Outline(0.25, 1.2);
    *picture = canvas.ToPicture();
    return true;
}

} // namespace sprite_tool
