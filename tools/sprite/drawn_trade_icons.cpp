#include "tools/sprite/drawn_trade_icons.h"

#include <cmath>
#include <vector>

#include "tools/sprite/shape_canvas.h"

namespace sprite_tool {

namespace {

constexpr int kSize = 24;
constexpr double kPi = 3.14159265358979;

// The palette's gold, orange, cyan, light blue and blue (0xBBGGRR).
const Colour kGold = Colour::FromBgr(0x19C6CE), kOrange = Colour::FromBgr(0x1995DF), kCyan = Colour::FromBgr(0xA58A33),
             kLightBlue = Colour::FromBgr(0xBF9104), kBlue = Colour::FromBgr(0xEC775C);

std::vector<Point2> Box(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

void Coin(ShapeCanvas& c) {
    c.FillDisc({12, 12}, 9.5, kGold);
    c.FillDisc({12, 12}, 7, kGold.Scaled(0.75));
    c.FillDisc({12, 12}, 5.5, kGold);
    // The mint mark: a small bar across the middle.
    c.FillPolygon(Box(9, 11, 15, 13), kGold.Scaled(0.7));
}

void Crate(ShapeCanvas& c) {
    c.FillPolygon(Box(4, 6, 20, 20), kOrange.Scaled(0.85));
    c.FillPolygon(Box(4, 6, 20, 9), kOrange);
    // The boards' cross brace.
    c.FillPolygon({{5, 19}, {7, 19}, {19, 10}, {17, 10}}, kOrange.Scaled(0.6));
    c.FillPolygon({{5, 10}, {7, 10}, {19, 19}, {17, 19}}, kOrange.Scaled(0.6));
}

void Scroll(ShapeCanvas& c) {
    c.FillPolygon(Box(5, 4, 17, 20), kCyan.Mixed(Colour{230, 230, 230}, 0.55));
    for (double y : {8.0, 11.0, 14.0})
        c.FillPolygon(Box(7, y, 15, y + 1), kCyan.Scaled(0.6));
    // The seal.
    c.FillDisc({17, 17}, 4, kOrange);
    c.FillDisc({17, 17}, 2, kOrange.Scaled(0.7));
}

void Star(ShapeCanvas& c) {
    std::vector<Point2> points;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 == 0 ? 10.5 : 4.3;
        points.push_back({12 + r * std::cos(a), 12.5 + r * std::sin(a)});
    }
    c.FillPolygon(points, kGold);
    c.FillDisc({12, 12.5}, 2.5, Colour{255, 250, 220});
}

void Atom(ShapeCanvas& c) {
    for (int k = 0; k < 3; ++k) {
        const double a = k * kPi / 3;
        std::vector<Point2> ring;
        for (int i = 0; i < 36; ++i) {
            const double t = i * 2 * kPi / 36, u = 10 * std::cos(t), v = 3.6 * std::sin(t);
            ring.push_back({12 + u * std::cos(a) - v * std::sin(a), 12 + u * std::sin(a) + v * std::cos(a)});
        }
        c.FillPolygon(ring, kLightBlue);
        std::vector<Point2> hole;
        for (int i = 0; i < 36; ++i) {
            const double t = i * 2 * kPi / 36, u = 8.2 * std::cos(t), v = 1.9 * std::sin(t);
            hole.push_back({12 + u * std::cos(a) - v * std::sin(a), 12 + u * std::sin(a) + v * std::cos(a)});
        }
        c.FillPolygon(hole, Colour{8, 12, 22});
    }
    c.FillDisc({12, 12}, 2.8, kOrange);
}

void Hull(ShapeCanvas& c) {
    c.FillPolygon({{12, 2}, {16, 12}, {21, 19}, {15, 18}, {12, 22}, {9, 18}, {3, 19}, {8, 12}}, kBlue);
    c.FillPolygon({{12, 6}, {14, 12}, {12, 15}, {10, 12}}, kCyan.Mixed(Colour{230, 240, 255}, 0.5));
}

} // namespace

bool DrawTradeIconPicture(const std::string& name, Picture* picture) {
    if (name.rfind("tradeicon:", 0) != 0 || name.size() != 11)
        return false;
    const int kind = name[10] - '0';
    if (kind < 1 || kind > kTradeIconKinds)
        return false;
    ShapeCanvas canvas(kSize, kSize);
    void (*const draw[])(ShapeCanvas&) = {Coin, Crate, Scroll, Star, Atom, Hull};
    draw[kind - 1](canvas);
    canvas.Outline(0.25, 1.2);
    *picture = canvas.ToPicture();
    return true;
}

} // namespace sprite_tool
