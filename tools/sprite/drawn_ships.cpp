/*
 * Draws ships from hull shapes kept in proportions rather than pixels. DrawShipPicture checks the
 * name, looks the hull up in Hulls, picks a length and creates a square canvas; a HullPainter then
 * turns hull coordinates into canvas points for the chosen facing and owner's colour. The hull
 * functions paint from the bottom up, so the order of their calls decides what covers what. The
 * outline is added last, before the canvas becomes the picture.
 */
#include "tools/sprite/drawn_ships.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "tools/sprite/picture_name.h"
#include "tools/sprite/shape_canvas.h"

namespace sprite_tool {

namespace {

// A point of a hull: u across (to the right), v along (the nose at +0.5, the tail at -0.5), both
// in lengths of the hull.
struct Local {
    // A radius or width in the hull functions uses the same unit, so one drawing serves all
    // picture sizes.
    double u, v;
};

// What the hull drawings paint with.
enum Tone { kBody, kDark, kCanopy, kMetal, kEngine };

// Keeps a plain pointer to the canvas and does not own it; the canvas must outlive the painter.
class HullPainter {
public:
    HullPainter(ShapeCanvas* canvas, double length, int facing, const Colour& owner)
        : canvas_(canvas), length_(length), owner_(owner) {
        const double angle = facing * 45.0 * M_PI / 180.0;
        // With y growing down the screen, facing 0 gives (0, 1), straight down, facing 2 gives
        // (-1, 0), left, and facing 4 gives (0, -1), up.
        forward_ = {-std::sin(angle), std::cos(angle)};
        right_ = {std::cos(angle), std::sin(angle)};
        centre_ = {canvas->Width() / 2.0, canvas->Height() / 2.0};
    }

    // The hull's middle falls on the canvas centre. For length 50 on a 58 pixel canvas at facing
    // 0, the nose (0, 0.5) lands at (29, 54), four pixels from the edge.
    Point2 Map(Local p) const {
        return {centre_.x + (p.u * right_.x + p.v * forward_.x) * length_,
                centre_.y + (p.u * right_.y + p.v * forward_.y) * length_};
    }
    // A shape given by its right half from the nose back, mirrored to the left.
    void Symmetric(const std::vector<Local>& half, Tone tone) {
        std::vector<Point2> points;
        for (const Local& p : half)
            points.push_back(Map(p));
        // Walks back from the tail to the nose to close the outline on the left. Points on the
        // axis are left out because their mirror image would repeat them: three points with the
        // first and last at u = 0 give a four-cornered shape.
        for (auto it = half.rbegin(); it != half.rend(); ++it)
            if (it->u != 0)
                points.push_back(Map({-it->u, it->v}));
        canvas_->FillPolygon(points, Paint(tone));
    }
    // A shape on the right and its mirror image on the left.
    void Pair(const std::vector<Local>& right, Tone tone) {
        // Two separate polygons, so that parts away from the axis are not joined across the hull.
        std::vector<Point2> a, b;
        for (const Local& p : right) {
            a.push_back(Map(p));
            b.push_back(Map({-p.u, p.v}));
        }
        canvas_->FillPolygon(a, Paint(tone));
        canvas_->FillPolygon(b, Paint(tone));
    }
    void Disc(Local at, double radius, Tone tone) { canvas_->FillDisc(Map(at), radius * length_, Paint(tone)); }
    // Removes what has been painted so far inside the disc; shapes drawn afterwards can fill it
    // again.
    void Hole(Local at, double radius) { canvas_->ClearDisc(Map(at), radius * length_); }
    void Engine(Local at, double radius) {
        canvas_->FillDisc(Map(at), radius * length_, Paint(kEngine));
        // The glow is centred one radius behind the engine, toward the tail: an engine at -0.48
        // with radius 0.045 glows around -0.525.
        canvas_->AddGlow(Map({at.u, at.v - radius}), radius * length_ * 2.2, Colour{255, 170, 60}, 0.6);
    }

private:
    // Body and dark parts follow the owner's colour; canopy, metal and engines look the same for
    // all owners.
    Colour Paint(Tone tone) const {
        switch (tone) {
        case kBody:
            return owner_;
        case kDark:
            return owner_.Scaled(0.55);
        case kCanopy:
            return Colour{200, 235, 255};
        case kMetal:
            return Colour{150, 160, 175};
        case kEngine:
            return Colour{255, 220, 150};
        }
        // Covers a value outside the enum, for which the switch has no case.
        return owner_;
    }

    ShapeCanvas* canvas_;
    // In pixels; Map and the radii multiply by it.
    double length_;
    Colour owner_;
    Point2 forward_{0, 1}, right_{1, 0}, centre_{0, 0};
};

// A warship: a pointed body with swept wings, engines at the tail and, on the larger hulls,
// turrets along the spine.
struct Warship {
    // Measured from the axis to one side, as is wingSpan, so the full width is twice the value.
    double bodyWidth;
    double wingSpan;
    // Where the front edge of the wing meets the body, as a v coordinate. Not used when flatWing
    // is set.
    double wingAt;
    int engines;
    int turrets;
    // Draws body and wings as a single flat panel in place of a body with separate wings.
    bool flatWing = false;
};

void DrawWarship(HullPainter& p, const Warship& w) {
    const double b = w.bodyWidth;
    if (w.flatWing) {
        // The tail's middle point at -0.36 lies ahead of the corners at -0.5, which cuts a notch
        // into the rear edge.
        p.Symmetric({{0, 0.5}, {w.wingSpan, -0.38}, {w.wingSpan * 0.7, -0.5}, {0, -0.36}}, kBody);
        p.Symmetric({{0, 0.3}, {b, -0.2}, {0, -0.3}}, kDark);
    } else {
        // The wings go first and start at 0.9 of the body's half width, so the body drawn next
        // overlaps their roots and leaves no gap.
        p.Pair({{b * 0.9, w.wingAt},
                {w.wingSpan, w.wingAt - 0.3},
                {w.wingSpan, w.wingAt - 0.42},
                {b * 0.9, w.wingAt - 0.34}},
               kDark);
        p.Symmetric({{0, 0.5}, {b * 0.55, 0.3}, {b, 0.05}, {b, -0.42}, {b * 0.7, -0.5}, {0, -0.46}}, kBody);
        p.Symmetric({{0, 0.1}, {b * 0.45, -0.05}, {b * 0.45, -0.4}, {0, -0.44}}, kDark);
    }
    p.Symmetric({{0, 0.38}, {b * 0.3, 0.26}, {b * 0.3, 0.16}, {0, 0.12}}, kCanopy);
    // Turrets step back from just ahead of the middle: three of them sit at 0.02, -0.12 and -0.26.
    for (int i = 0; i < w.turrets; ++i)
        p.Disc({0, 0.02 - 0.14 * i}, b * 0.28, kMetal);
    for (int i = 0; i < w.engines; ++i) {
        // A lone engine sits on the axis, which also avoids dividing by zero. Otherwise they
        // spread evenly from -0.6 to 0.6 of the body's half width; three give -0.6, 0 and 0.6.
        const double u = w.engines == 1 ? 0.0 : b * (-0.6 + 1.2 * i / (w.engines - 1));
        p.Engine({u, -0.48}, 0.045);
    }
}

// A rounded body between two side pods, which podAt moves along the hull; -0.05 puts them from
// 0.13 back to -0.31.
void DrawPod(HullPainter& p, double podAt, bool large) {
    p.Pair({{0.16, podAt + 0.18}, {0.34, podAt + 0.1}, {0.34, podAt - 0.2}, {0.16, podAt - 0.26}}, kDark);
    p.Symmetric({{0, 0.5}, {0.16, 0.4}, {0.22, 0.1}, {0.2, -0.38}, {0.1, -0.48}, {0, -0.48}}, kBody);
    p.Disc({0, 0.05}, large ? 0.15 : 0.12, kCanopy);
    // The smaller disc in the body's colour leaves a canopy ring 0.05 wide at both sizes.
    p.Disc({0, 0.05}, large ? 0.1 : 0.07, kBody);
    if (large)
        p.Disc({0, -0.22}, 0.1, kCanopy);
    p.Engine({-0.1, -0.47}, 0.05);
    p.Engine({0.1, -0.47}, 0.05);
}

// The dark hull goes down first and shows through between the lighter containers.
void DrawCargo(HullPainter& p, double width, int containers) {
    p.Symmetric({{0, 0.5}, {width * 0.7, 0.44}, {width, 0.3}, {width, -0.46}, {0, -0.46}}, kDark);
    p.Symmetric({{0, 0.5}, {width * 0.7, 0.44}, {width * 0.8, 0.3}, {0, 0.3}}, kBody);
    p.Symmetric({{0, 0.46}, {width * 0.4, 0.42}, {width * 0.4, 0.36}, {0, 0.36}}, kCanopy);
    // The containers share 0.72 of the length. With three, each takes 0.24 and they begin at 0.26,
    // 0.02 and -0.22; the 0.03 taken off each end is the dark gap.
    const double step = 0.72 / containers;
    for (int i = 0; i < containers; ++i) {
        const double top = 0.26 - i * step;
        p.Symmetric({{0, top}, {width * 0.9, top}, {width * 0.9, top - step + 0.03}, {0, top - step + 0.03}}, kBody);
    }
    p.Engine({-width * 0.5, -0.47}, 0.05);
    p.Engine({width * 0.5, -0.47}, 0.05);
}

void DrawDishShip(HullPainter& p, double dish) {
    p.Symmetric({{0, 0.3}, {0.1, 0.2}, {0.12, -0.4}, {0.06, -0.48}, {0, -0.48}}, kBody);
    p.Pair({{0.1, -0.1}, {0.32, -0.3}, {0.32, -0.42}, {0.1, -0.34}}, kDark);
    // Centred at 0.28, a dish of 0.22 just reaches the nose at 0.5; a larger one would stick out
    // beyond the hull's length.
    p.Disc({0, 0.28}, dish, kMetal);
    p.Disc({0, 0.28}, dish * 0.55, kBody);
    p.Disc({0, 0.28}, dish * 0.15, kCanopy);
    p.Engine({0, -0.47}, 0.05);
}

void DrawWorkShip(HullPainter& p, bool mines) {
    // The two arms reach from the nose back to 0.1, and the body, whose front is at 0.2, covers
    // their rear ends.
    p.Pair({{0.12, 0.5}, {0.22, 0.5}, {0.24, 0.1}, {0.14, 0.1}}, kMetal);
    p.Symmetric({{0, 0.2}, {0.3, 0.2}, {0.3, -0.44}, {0, -0.44}}, kBody);
    p.Symmetric({{0, 0.12}, {0.2, 0.12}, {0.2, -0.1}, {0, -0.1}}, kDark);
    p.Disc({0, 0.02}, 0.07, kCanopy);
    // The three discs are 0.09 apart and 0.10 across, so they overlap slightly and read as one
    // row.
    if (mines)
        for (int i = 0; i < 3; ++i)
            p.Disc({0, -0.18 - 0.09 * i}, 0.05, kMetal);
    p.Engine({-0.18, -0.44}, 0.05);
    p.Engine({0.18, -0.44}, 0.05);
}

void DrawStarbase(HullPainter& p) {
    for (int i = 0; i < 4; ++i) {
        // Places the modules on the diagonals, clear of the beams, which run along the axes.
        const double a = M_PI / 4 + i * M_PI / 2;
        const Local at{0.38 * std::cos(a), 0.38 * std::sin(a)};
        p.Disc(at, 0.1, kDark);
        p.Disc(at, 0.05, kCanopy);
    }
    // Covers the inner part of the modules, which reach from 0.28 to 0.48, so they seem to grow
    // out of the ring.
    p.Disc({0, 0}, 0.4, kBody);
    // Must come after the ring's disc and before the beams and hub, which it would otherwise
    // erase.
    p.Hole({0, 0}, 0.28);
    // The beams extend to 0.3, just past the hole's radius of 0.28, so they join the ring.
    p.Symmetric({{0, 0.3}, {0.04, 0.3}, {0.04, -0.3}, {0, -0.3}}, kMetal);
    p.Symmetric({{0, 0.04}, {0.3, 0.04}, {0.3, -0.04}, {0, -0.04}}, kMetal);
    p.Disc({0, 0}, 0.12, kDark);
    p.Disc({0, 0}, 0.06, kCanopy);
}

// Fins and tail are painted before the body, which hides where they join. Unlike the other ships
// that move by engines, it gets no engine glow.
void DrawShark(HullPainter& p) {
    p.Pair({{0.1, 0.05}, {0.36, -0.14}, {0.3, -0.2}, {0.1, -0.08}}, kDark);
    p.Pair({{0.04, -0.34}, {0.24, -0.5}, {0.16, -0.5}, {0.02, -0.42}}, kDark);
    p.Symmetric({{0, 0.5}, {0.1, 0.44}, {0.16, 0.3}, {0.16, 0.0}, {0.08, -0.3}, {0.04, -0.44}, {0, -0.46}}, kBody);
    p.Pair({{0.06, 0.36}, {0.1, 0.34}, {0.1, 0.3}, {0.06, 0.3}}, kCanopy);
}

using HullDrawing = std::function<void(HullPainter&)>;

// A drawing and its normal length. The big picture and the icon replace the length and use the
// drawing alone.
struct Hull {
    // The length in pixels.
    int length;
    HullDrawing draw;
};

// Looked up by the exact hull name from the picture's name. The lambdas capture nothing, so the
// table can be shared between calls.
const std::map<std::string, Hull>& Hulls() {
    static const std::map<std::string, Hull> hulls = {
        {"colony", {50, [](HullPainter& p) { DrawPod(p, -0.05, false); }}},
        {"colonyark", {70, [](HullPainter& p) { DrawPod(p, -0.05, true); }}},
        {"survey", {44, [](HullPainter& p) { DrawDishShip(p, 0.16); }}},
        {"sensorpicket", {44, [](HullPainter& p) { DrawDishShip(p, 0.22); }}},
        {"constructor", {50, [](HullPainter& p) { DrawWorkShip(p, false); }}},
        {"minelayer", {50, [](HullPainter& p) { DrawWorkShip(p, true); }}},
        {"starbase", {80, [](HullPainter& p) { DrawStarbase(p); }}},
        {"freighter", {46, [](HullPainter& p) { DrawCargo(p, 0.2, 3); }}},
        {"tradeship", {52, [](HullPainter& p) { DrawCargo(p, 0.24, 4); }}},
        {"transport", {50, [](HullPainter& p) { DrawCargo(p, 0.3, 2); }}},
        {"heavytransport", {62, [](HullPainter& p) { DrawCargo(p, 0.34, 3); }}},
        {"scout",
         {34,
          [](HullPainter& p) {
              // The values fill Warship in the order of its fields: half width 0.1, wings out to
              // 0.3, wing root at -0.05, one engine and no turrets.
              DrawWarship(p, {0.1, 0.3, -0.05, 1, 0});
          }}},
        {"corvette",
         {42,
          [](HullPainter& p) {
              DrawWarship(p, {0.12, 0.34, -0.02, 1, 0});
          }}},
        {"frigate",
         {48,
          [](HullPainter& p) {
              DrawWarship(p, {0.13, 0.38, 0.0, 2, 1});
          }}},
        {"ranger",
         {50,
          [](HullPainter& p) {
              DrawWarship(p, {0.11, 0.44, 0.08, 2, 0});
          }}},
        {"missileboat",
         {42,
          [](HullPainter& p) {
              DrawWarship(p, {0.16, 0.26, -0.1, 1, 2});
          }}},
        {"destroyer",
         {56,
          [](HullPainter& p) {
              DrawWarship(p, {0.13, 0.36, 0.0, 2, 2});
          }}},
        {"battlecruiser",
         {64,
          [](HullPainter& p) {
              DrawWarship(p, {0.14, 0.4, 0.05, 3, 2});
          }}},
        {"battleship",
         {70,
          [](HullPainter& p) {
              DrawWarship(p, {0.17, 0.4, 0.02, 3, 3});
          }}},
        {"battlehammer",
         {74,
          [](HullPainter& p) {
              DrawWarship(p, {0.2, 0.36, 0.1, 3, 3});
          }}},
        {"dreadnought",
         {82,
          [](HullPainter& p) {
              DrawWarship(p, {0.18, 0.44, 0.04, 4, 4});
          }}},
        {"phoenix",
         {68,
          [](HullPainter& p) {
              DrawWarship(p, {0.12, 0.48, 0.2, 3, 2});
          }}},
        {"overlord",
         {90,
          [](HullPainter& p) {
              DrawWarship(p, {0.2, 0.46, 0.08, 4, 5});
          }}},
        {"stealthraider",
         {54,
          [](HullPainter& p) {
              // The 0 for wingAt has no effect here, as the last value selects the flat wing.
              DrawWarship(p, {0.12, 0.44, 0, 2, 0, true});
          }}},
        {"spaceshark", {70, [](HullPainter& p) { DrawShark(p); }}},
    };
    return hulls;
}

// A colour too dark to read against space is lifted.
Colour Readable(uint32_t bgr) {
    Colour c = Colour::FromBgr(bgr);
    // Weighted brightness, with green counting most. Below 70 the grey is mixed in by the
    // shortfall: black becomes the full grey, 35 is mixed half and half, and near 70 the change
    // fades out without a jump.
    const double light = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return light < 70 ? c.Mixed(Colour{140, 140, 150}, (70 - light) / 70) : c;
}

} // namespace

bool DrawShipPicture(const std::string& name, Picture* picture) {
    const std::vector<std::string> parts = SplitPictureName(name);
    const bool big = parts.size() == 5 && parts[4] == "big";
    const bool icon = parts.size() == 4 && parts[3] == "icon";
    // The count is tested first, so the parts are indexed only once they are known to exist. An
    // icon has no big form, since icon requires exactly four parts.
    if ((parts.size() != 4 && !big) || parts[0] != "ship" || parts[2].size() != 6 || (parts[3].size() != 1 && !icon))
        return false;
    const auto hull = Hulls().find(parts[1]);
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(parts[2].c_str(), &end, 16);
    // Any single character gets this far; one that is not 0 to 7 yields a number outside the range
    // checked below.
    const int facing = icon ? kIconFacing : parts[3][0] - '0';
    if (hull == Hulls().end() || *end || facing < 0 || facing >= kShipFacings)
        return false;
    // Swaps red and blue for Colour::FromBgr: 2020FF, a blue, becomes 0xFF2020.
    const uint32_t bgr = uint32_t((rgb >> 16) & 0xFF) | uint32_t(rgb & 0xFF00) | uint32_t((rgb & 0xFF) << 16);
    // The big picture fills the extended ship data window's frame, whatever the hull's size; every
    // icon is the same size whatever the hull's: the lists line them up.
    const int length = big ? kBigShipLength : icon ? kIconSize - 4 : hull->second.length;
    // Leaves four pixels on each side of the hull for the outline and engine glow; the icon has
    // two.
    const int size = icon ? kIconSize : length + 8;
    ShapeCanvas canvas(size, size);
    HullPainter painter(&canvas, length, facing, Readable(bgr));
    hull->second.draw(painter);
    // Runs after the whole hull is painted, so that the outline follows the finished silhouette
    // and not the single parts.
    canvas.Outline(0.45, 0.35);
    *picture = canvas.ToPicture();
    return true;
}

} // namespace sprite_tool
