/*
 * Turns a textual picture name into a drawn starbase or space resource. DrawStationPicture splits
 * the name, checks its fields, picks a canvas size and hands the canvas to one of three drawing
 * functions, which build the image from layered discs, beams, polygons and glows. Later shapes
 * cover earlier ones, so the order of the calls matters. The caller's picture is assigned only
 * after a name has been accepted, so a false result leaves it unchanged.
 */
#include "tools/sprite/drawn_stations.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tools/sprite/picture_name.h"
#include "tools/sprite/shape_canvas.h"

namespace sprite_tool {

namespace {

// A field 1 to 4 (or `most`) written as one digit.
int SmallNumber(const std::string& text, int most) {
    // 0 stands for a refused field, which is why no valid range may include it; "12" fails on its
    // length. `most` must stay a single digit.
    return text.size() == 1 && text[0] >= '1' && text[0] <= char('0' + most) ? text[0] - '0' : 0;
}

Point2 Around(Point2 centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

const Colour kMetal{150, 160, 175}, kWindow{200, 235, 255};

// `scale` 1 fills the map's 72-pixel picture with the largest base.
void DrawEcoBase(ShapeCanvas& c, int size, const Colour& owner, double scale) {
    const Point2 centre{c.Width() / 2.0, c.Height() / 2.0};
    // Size 1 gives a ring of 18 and 4 pods, size 4 a ring of 30 and 10 pods. With the pod radius
    // of 4.5 the largest reaches 34.5, just inside the 36 from centre to side of the 72-pixel
    // picture.
    const double ring = (14 + 4 * size) * scale;
    const int pods = 2 + 2 * size;
    for (int i = 0; i < pods; ++i) {
        // The eighth of a turn sets the four pods of size 1 between the four spokes.
        const double a = M_PI / 4 + i * 2 * M_PI / pods;
        c.FillDisc(Around(centre, ring, a), 4.5 * scale, owner.Scaled(0.55));
        c.FillDisc(Around(centre, ring, a), 2.2 * scale, kWindow);
    }
    // The ring goes over the pods and hides their inner halves. It is 5 wide and the pods reach
    // only 4.5 inward, so none shows in the hollow. The hollow must be cleared before the spokes
    // and hub are drawn in it.
    c.FillDisc(centre, ring, owner);
    c.ClearDisc(centre, ring - 5 * scale);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        c.AddBeam(centre, Around(centre, ring - 4 * scale, a), 1.6 * scale, kMetal, 0.9);
    }
    c.FillDisc(centre, (5 + size) * scale, owner.Scaled(0.55));
    c.FillDisc(centre, 2.5 * scale, kWindow);
}

void DrawBattleBase(ShapeCanvas& c, int level) {
    const Point2 centre{c.Width() / 2.0, c.Height() / 2.0};
    const Colour hull{90, 90, 105}, fire{255, 70, 40};
    const double ring = 20 + 3 * level;
    const int spikes = 4 + 2 * level;
    for (int i = 0; i < spikes; ++i) {
        const double a = i * 2 * M_PI / spikes;
        // The spikes' feet lie 3 inside the ring's edge, so the ring drawn next, 6 wide, covers
        // them and the spikes seem to grow out of it.
        c.FillPolygon({Around(centre, ring - 3, a - 0.18), Around(centre, ring + 8 + level, a),
                       Around(centre, ring - 3, a + 0.18)},
                      hull);
    }
    c.FillDisc(centre, ring, hull);
    c.ClearDisc(centre, ring - 6);
    c.FillDisc(centre, 8 + level, hull.Scaled(0.7));
    c.AddGlow(centre, 6 + 3 * level, fire, 0.4 + 0.15 * level);
}

const Colour kKindColours[] = {{120, 170, 255}, {255, 150, 60}, {120, 255, 170}, {255, 120, 220}, {190, 120, 255}};

void DrawResource(ShapeCanvas& c, int kind, double scale) {
    const Point2 centre{c.Width() / 2.0, c.Height() / 2.0};
    // `kind` counts from 1 and indexes the table unchecked; the caller has limited it to 1 to 5,
    // the table's length.
    const Colour& colour = kKindColours[kind - 1];
    c.AddGlow(centre, 18 * scale, colour, 0.5);
    // A fixed scatter of rocks, turned a little for each kind so the kinds look apart.
    const double turn = kind * 0.9;
    // The first rock has radius 0 and sits at the centre; the other six stand 60 degrees apart
    // around it.
    const double radii[] = {0, 9, 11, 8, 12, 10, 7};
    const double sizes[] = {5, 3.5, 3, 4, 2.5, 3, 2.5};
    for (int i = 0; i < 7; ++i) {
        const Point2 at = Around(centre, radii[i] * scale, turn + i * 2 * M_PI / 6);
        c.FillDisc(at, sizes[i] * scale, colour.Mixed(kMetal, 0.35));
    }
    c.Outline(0.4, 0.3);
}

// 0xBBGGRR of "RRGGBB", or false.
bool ReadColour(const std::string& text, Colour* colour) {
    if (text.size() != 6)
        return false;
    char* end = nullptr;
    // strtoul stops at the first character it cannot use, so "12G4FF" leaves `end` on the G and is
    // refused.
    const unsigned long rgb = std::strtoul(text.c_str(), &end, 16);
    if (*end)
        return false;
    *colour = Colour{double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)};
    return true;
}

} // namespace

bool DrawStationPicture(const std::string& name, Picture* picture) {
    const std::vector<std::string> parts = SplitPictureName(name);
    if ((parts.size() == 3 || (parts.size() == 4 && parts[3] == "icon")) && parts[0] == "ecobase") {
        const int size = SmallNumber(parts[1], 4);
        Colour owner;
        if (!size || !ReadColour(parts[2], &owner))
            return false;
        // The icon of lists and orbits is 24 pixels across, the ring and its pods inside it.
        const bool icon = parts.size() == 4;
        ShapeCanvas canvas(icon ? 24 : 72, icon ? 24 : 72);
        // 18.5 + 4 * size is the ring's radius plus a pod's at scale 1, so bases of every size
        // shrink to 11 pixels from the centre, leaving one of the icon's 12 for the outline. Size
        // 4 gets a scale of 11 / 34.5, about 0.32.
        DrawEcoBase(canvas, size, owner, icon ? 11.0 / (18.5 + 4 * size) : 1.0);
        canvas.Outline(0.45, 0.35);
        *picture = canvas.ToPicture();
        return true;
    }
    if (parts.size() == 2 && parts[0] == "battlebase") {
        const int level = SmallNumber(parts[1], 4);
        if (!level)
            return false;
        ShapeCanvas canvas(80, 80);
        DrawBattleBase(canvas, level);
        canvas.Outline(0.45, 0.35);
        *picture = canvas.ToPicture();
        return true;
    }
    if ((parts.size() == 2 || (parts.size() == 3 && parts[2] == "small")) && parts[0] == "resource") {
        const int kind = SmallNumber(parts[1], 5);
        if (!kind)
            return false;
        const bool small = parts.size() == 3;
        ShapeCanvas canvas(small ? 24 : 48, small ? 24 : 48);
        // DrawResource draws its own, fainter outline, so none is added here as it is for the
        // bases.
        DrawResource(canvas, kind, small ? 0.5 : 1.0);
        *picture = canvas.ToPicture();
        return true;
    }
    return false;
}

} // namespace sprite_tool
