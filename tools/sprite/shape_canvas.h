#pragma once
// A small drawing surface for pictures drawn by code: anti-aliased polygons, discs and glows
// painted over transparency in floating point, then turned into a sprite picture (edges that are
// mostly transparent drop out; the rest keep their colour darkened by their coverage, as if seen
// against deep space).
#include <cstdint>
#include <vector>

#include "tools/sprite/picture.h"

namespace sprite_tool {

struct Point2 {
    double x, y;
};

// 0xBBGGRR as three channels 0..255.
struct Colour {
    double r = 0, g = 0, b = 0;
    static Colour FromBgr(uint32_t bgr) { return {double(bgr & 0xFF), double((bgr >> 8) & 0xFF), double(bgr >> 16)}; }
    Colour Scaled(double f) const { return {r * f, g * f, b * f}; }
    Colour Mixed(const Colour& o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
};

class ShapeCanvas {
public:
    ShapeCanvas(int width, int height);

    // Paints over what is there with the given opacity, 4 × 4 samples a pixel.
    void FillPolygon(const std::vector<Point2>& points, const Colour& colour, double opacity = 1.0);
    void FillDisc(Point2 centre, double radius, const Colour& colour, double opacity = 1.0);
    // Makes a disc transparent again (the hole of a ring).
    void ClearDisc(Point2 centre, double radius);
    // Adds light that falls off from the centre (a glow); `radius` is where it fades out.
    void AddGlow(Point2 centre, double radius, const Colour& colour, double strength);
    // Adds light along a segment, fading out `width` pixels to either side.
    void AddBeam(Point2 from, Point2 to, double width, const Colour& colour, double strength);
    // Darkens the painted pixels that touch transparency by `shade`, lightens those whose upper
    // left neighbour is transparent by `light` (the outline and the lit edge).
    void Outline(double shade, double light);
    // The picture with its hot spot at the centre.
    Picture ToPicture() const;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    struct Pixel {
        double r = 0, g = 0, b = 0, a = 0;
    };
    void Blend(int x, int y, const Colour& colour, double alpha);
    Pixel& At(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
    const Pixel& At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

    int width_, height_;
    std::vector<Pixel> pixels_;
};

} // namespace sprite_tool
