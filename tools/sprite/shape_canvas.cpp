/*
 * Draws shapes onto a grid of floating-point pixels and turns the result into a Picture with a
 * hard mask. The fills, glows and beams work out a strength per pixel and hand it to Blend, which
 * also drops what falls off the canvas. ClearDisc and Outline change pixels directly and act on
 * what has been painted before them, so their place among the calls matters. ToPicture reads the
 * pixels without altering them.
 */
#include "tools/sprite/shape_canvas.h"

#include <algorithm>
#include <cmath>

namespace sprite_tool {

namespace {

constexpr int kSamples = 4;

// Even-odd test: a ray to the right of the sample flips the result at each edge it crosses, with j
// trailing i so that the last point joins the first. The first condition skips horizontal edges,
// which keeps the division from meeting a zero.
bool Inside(const std::vector<Point2>& points, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point2 &a = points[i], &b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

ShapeCanvas::ShapeCanvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {}

// Coverage grows towards 1: two coats of 0.5 leave a at 0.5 + 0.5 * 0.5 = 0.75. At checks no
// bounds, so the early return is what keeps overhanging shapes from writing outside pixels_.
void ShapeCanvas::Blend(int x, int y, const Colour& colour, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0)
        return;
    Pixel& p = At(x, y);
    alpha = std::min(alpha, 1.0);
    p.r = p.r * (1 - alpha) + colour.r * alpha;
    p.g = p.g * (1 - alpha) + colour.g * alpha;
    p.b = p.b * (1 - alpha) + colour.b * alpha;
    p.a = p.a + (1 - p.a) * alpha;
}

void ShapeCanvas::FillPolygon(const std::vector<Point2>& points, const Colour& colour, double opacity) {
    if (points.size() < 3)
        return;
    double left = width_, right = 0, top = height_, bottom = 0;
    for (const Point2& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int x0 = std::max(0, int(std::floor(left))), x1 = std::min(width_ - 1, int(std::ceil(right)));
    const int y0 = std::max(0, int(std::floor(top))), y1 = std::min(height_ - 1, int(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += Inside(points, x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way; 8 hits of 16 at opacity
            // 1 blend with alpha 0.5.
            Blend(x, y, colour, opacity * hits / double(kSamples * kSamples));
        }
}

void ShapeCanvas::FillDisc(Point2 centre, double radius, const Colour& colour, double opacity) {
    std::vector<Point2> ring;
    // The circle becomes a polygon: radius 10 gets 40 corners, radius 2 the minimum of 12.
    const int steps = std::max(12, int(radius * 4));
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        ring.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    FillPolygon(ring, colour, opacity);
}

void ShapeCanvas::ClearDisc(Point2 centre, double radius) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) < radius)
                At(x, y) = Pixel{};
}

void ShapeCanvas::AddGlow(Point2 centre, double radius, const Colour& colour, double strength) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const double d = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) / radius;
            // Halfway out, d = 0.5 leaves a quarter of the strength.
            if (d < 1)
                Blend(x, y, colour, strength * (1 - d) * (1 - d));
        }
}

void ShapeCanvas::AddBeam(Point2 from, Point2 to, double width, const Colour& colour, double strength) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length2 = dx * dx + dy * dy;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const double px = x + 0.5 - from.x, py = y + 0.5 - from.y;
            // t is the nearest point of the segment as a fraction of its length. The clamp rounds
            // off both ends, and equal end points give a disc instead of a division by zero.
            const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
            const double d = std::hypot(px - t * dx, py - t * dy) / width;
            if (d < 1)
                Blend(x, y, colour, strength * (1 - d * d));
        }
}

void ShapeCanvas::Outline(double shade, double light) {
    std::vector<Pixel> before = pixels_;
    const auto solid = [&](int x, int y) {
        // Off-canvas neighbours count as not solid, so a shape cut by the canvas border is
        // outlined there as well.
        return x >= 0 && y >= 0 && x < width_ && y < height_ && before[size_t(y) * width_ + x].a >= 0.5;
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (!solid(x, y))
                continue;
            Pixel& p = At(x, y);
            if (!solid(x - 1, y) || !solid(x + 1, y) || !solid(x, y - 1) || !solid(x, y + 1)) {
                p.r *= shade;
                p.g *= shade;
                p.b *= shade;
            } else if (!solid(x - 2, y) || !solid(x, y - 2)) {
                // All four neighbours are solid here, so this is the second pixel in from a left
                // or top edge, just inside the outline.
                p.r += (255 - p.r) * light;
                p.g += (255 - p.g) * light;
                p.b += (255 - p.b) * light;
            }
        }
}

Picture ShapeCanvas::ToPicture() const {
    Picture picture(width_, height_);
    picture.hotX = width_ / 2;
    picture.hotY = height_ / 2;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Pixel& p = At(x, y);
            // Pixels left out here keep the zero colour and zero mask from the Picture
            // constructor.
            if (p.a < 0.3)
                continue;
            const auto channel = [&](double v) { return uint32_t(std::lround(std::clamp(v * p.a, 0.0, 255.0))); };
            picture.colors[picture.Index(x, y)] = channel(p.r) | channel(p.g) << 8 | channel(p.b) << 16;
            picture.mask[picture.Index(x, y)] = 255;
        }
    return picture;
}

} // namespace sprite_tool
