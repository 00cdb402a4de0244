/*
 * Draws a pie row by row with horizontal spans. Slice values are scaled and turned into
 * whole-degree angles, the angles into offsets on the rim, and the rows between those offsets are
 * filled and then outlined. Angle 0 points left and angles grow clockwise, so 90 is the top, 180
 * the right and 270 the bottom. Heights count upwards from the centre and are turned into screen
 * rows only when drawn. The slice count has to be set before values and colours, because the
 * setters refuse a slice outside it.
 */
#include "game/screens/widgets/pie_chart.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"

namespace {

uint32_t PieMessages(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

// A NaN gives 0 and other values are held within 32000 either way, because converting a NaN or an
// out-of-range double to int is undefined.
int Trunc(double v) {
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -32000.0, 32000.0));
}

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// One slice's geometry: the rim offsets of its start and end angles, and what each height gives.
struct Slice {
    // Centre in screen pixels and the vertical radius; k stretches the horizontal direction alone.
    int cx, cy, R;
    double k;
    // Offsets from the centre of the start point (xs, ys) and the end point (xe, ye) on the rim,
    // with y positive upwards.
    int xs, ys, xe, ye;

    // Half the ellipse's width at height v: R 100, k 1.5 and v 60 give 80 * 1.5 = 120. The max
    // keeps the root defined for a height beyond the radius.
    int HalfWidth(int v) const { return Trunc(std::sqrt(std::max(0.0, double(R) * R - double(v) * v)) * k); }
    // The rim's left edge at height v, truncated after the half width is taken from the centre
    // (truncating the half width first would put it a pixel to the right).
    int LeftRimAt(int v) const { return Trunc(cx - std::sqrt(std::max(0.0, double(R) * R - double(v) * v)) * k); }
    // Where the edge of offset (x, y) crosses height v; a horizontal edge meets its rim point.
    int Cross(int x, int y, int v) const { return y == 0 ? cx + x : Trunc(cx + double(x) * v / y); }
    int StartAt(int v) const { return Cross(xs, ys, v); }
    int EndAt(int v) const { return Cross(xe, ye, v); }
};

// Heights from a down to b, b excluded.
template <typename Row> void Run(int a, int b, Row row) {
    // Does nothing when a is not above b. The painter relies on this and calls it without first
    // checking that a part has rows.
    for (int v = a; v > b; --v)
        row(v);
}

// Tells which side of the light a line from the centre to (x, y) lies on, the border being the
// diagonal from upper left to lower right. (-50, 80) gives true and (-80, 50) false; a y of 0
// gives false.
bool Faces(int x, int y) {
    return (y > 0 && (x > 0 || -x < y)) || (y < 0 && -y < x);
}

} // namespace

// Without a parent no size is set here. With one, the size is taken over once, at construction.
classPieChart::classPieChart(MWin* parent, Canvas* canvas, SpriteManager* sprites) : MWin(parent), font_(sprites) {
    SetCanvas(canvas);
    SetSpriteManager(sprites);
    SetID(5);
    SetMessageCallback(PieMessages);
    SetPaintCallback(Paint);
    SetAlwaysRedraw(0);
    SetPosition(0, 0);
    if (parent)
        SetSize(parent->QueryWidth(), parent->QueryHeight());
}

// The arrays are left alone, so slices hidden by a smaller count come back with their old values
// and colours when the count grows again.
int classPieChart::SetSliceCount(int n) {
    if (n < 0 || n > kMaxSlices) {
        count_ = 0;
        return -1;
    }
    count_ = n;
    return 0;
}

// The value is stored as given, negative ones too; Scale treats those as 0 when the angles are
// computed.
int classPieChart::SetSliceValue(int slice, int32_t value) {
    if (slice < 0 || slice >= count_)
        return -1;
    values_[slice] = value;
    return 0;
}

int classPieChart::SetSliceColour(int slice, uint32_t bgr) {
    if (slice < 0 || slice >= count_)
        return -1;
    fill_[slice] = bgr;
    return 0;
}

int classPieChart::SetSliceSideColour(int slice, uint32_t bgr) {
    if (slice < 0 || slice >= count_)
        return -1;
    side_[slice] = bgr;
    return 0;
}

int classPieChart::SetSliceEdgeColour(int slice, uint32_t bgr) {
    if (slice < 0 || slice >= count_)
        return -1;
    edge_[slice] = bgr;
    return 0;
}

// Values scaled down by one factor so their sum times 360 stays in range; the sum in 64 bits.
void classPieChart::Scale(int64_t* working, int64_t* total) const {
    int64_t m = 0;
    for (int i = 0; i < count_; ++i) {
        working[i] = std::max<int32_t>(values_[i], 0);
        m = std::max(m, working[i]);
    }
    // The largest value decides the divisor, which leaves each value below 2000000. With a largest
    // value of 2000000000 the divisor is 2000, so a slice of 1500 becomes 0 and is not drawn.
    int64_t q = m / 1000000;
    if (q == 0)
        q = 1;
    *total = 0;
    for (int i = 0; i < count_; ++i) {
        working[i] /= q;
        *total += working[i];
    }
}

bool classPieChart::QuerySliceAngles(int slice, int32_t* start, int32_t* end) const {
    if (slice < 0 || slice >= count_)
        return false;
    int64_t working[kMaxSlices], total = 0;
    Scale(working, &total);
    if (total <= 0 || working[slice] == 0)
        return false;
    // Both angles come from the same running sum, so one slice ends exactly where the next begins
    // and rounding leaves no gap. Values 1, 2 and 4 give 0 to 51, 51 to 154 and 154 to 360.
    int64_t acc = 0;
    for (int i = 0; i < slice; ++i)
        acc += working[i];
    *start = static_cast<int32_t>(acc * 360 / total);
    *end = static_cast<int32_t>((acc + working[slice]) * 360 / total);
    return true;
}

void classPieChart::Paint(MWin* window) {
    auto* pie = static_cast<classPieChart*>(window);
    Canvas* canvas = pie->QueryCanvas();
    if (!canvas)
        return;
    int16_t x0 = 0, y0 = 0;
    pie->QueryScreenPosition(pie->QueryX(), pie->QueryY(), &x0, &y0);
    // This text is for a count of 0. Slices whose values are all 0 pass this test, are skipped one
    // by one below, and leave the chart blank.
    if (pie->count_ == 0) {
        _FontDef def;
        if (FTDataManager* fonts = MWinQueryDataManager())
            fonts->FindFont("Arial10", &def);
        pie->font_.ActivateFont(&def, 1);
        pie->font_.AssociateCanvas(canvas);
        canvas->SetRGBColor(0xFFFFFF);
        pie->font_.PutString(x0 + 10, y0 + pie->QueryHeight() / 2, "No Elements", 1);
        return;
    }
    Slice g{};
    g.cx = x0 + pie->QueryWidth() / 2;
    g.cy = y0 + pie->QueryHeight() / 2;
    g.R = std::max(0, pie->radius_);
    g.k = pie->aspect_;
    // The turn by 90 degrees puts angle 0 on the left. With R 100 and k 1, angle 0 gives (-100,
    // 0), 90 gives (0, 100), 180 gives (100, 0) and 270 gives (0, -100).
    auto offsets = [&](int32_t angle, int* x, int* y) {
        *x = Trunc(g.R * g.k * std::sin((angle - 90) * kDegree));
        *y = Trunc(g.R * std::cos((angle - 90) * kDegree));
    };
    // Clipped spans and pixels: a radius larger than the canvas stays inside it.
    auto span = [&](int a, int b, int v) { canvas->DrawHLine(std::min(a, b), std::max(a, b), g.cy - v); };
    auto pixel = [&](int x, int v) { canvas->PutPixel(x, g.cy - v); };
    // All fills come before any outline. In a single pass the fill of a slice could paint over the
    // outline of its neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < pie->count_; ++i) {
            int32_t S = 0, E = 0;
            if (!pie->QuerySliceAngles(i, &S, &E))
                continue;
            offsets(S, &g.xs, &g.ys);
            offsets(E, &g.xe, &g.ye);
            const int xs = g.xs, ys = g.ys, xe = g.xe, ye = g.ye, R = g.R, cx = g.cx;
            // c1 is for the parts of the outline that face the upper left, c2 for those that face
            // the lower right.
            const uint32_t c1 = pie->side_[i], c2 = pie->edge_[i];
            if (pass == 0) {
                canvas->SetRGBColor(pie->fill_[i]);
                // The slice holds the top of the pie: rows above both its edges run from rim to
                // rim. Two equal slices show the split: the first (0 to 180) is filled here alone,
                // in rows R to 1, and the second (180 to 360) by the bottom case alone, from row 0
                // down.
                if (S < 90 && 90 < E)
                    Run(R, std::max(ys, ye), [&](int v) { span(cx - g.HalfWidth(v), cx + g.HalfWidth(v), v); });
                // Upper half, rows between the heights of the two edges. If the start is higher,
                // the slice runs from its start edge to the right rim, otherwise from the left rim
                // to its end edge.
                if (ys != ye) {
                    if (ye < ys && ys > 0)
                        Run(ys, std::max(ye, 0), [&](int v) { span(g.StartAt(v), cx + g.HalfWidth(v), v); });
                    else
                        Run(ye, std::max(ys, 0), [&](int v) { span(cx - g.HalfWidth(v), g.EndAt(v), v); });
                }
                // Rows nearer the centre than both rim points are bounded by the two edges. The
                // upper half stops above row 0 and the lower half begins with it, so row 0 is not
                // filled twice.
                if (ys > 0 && ye > 0)
                    Run(std::min(ys, ye), 0, [&](int v) { span(g.StartAt(v), g.EndAt(v), v); });
                if (ys < 0 && ye < 0)
                    Run(0, std::max(ys, ye), [&](int v) { span(g.StartAt(v), g.EndAt(v), v); });
                // The same as in the upper half with the sides exchanged: a lower start means the
                // slice reaches the left rim.
                if (ys != ye) {
                    if (ys < ye && ys < 0)
                        Run(std::min(ye, 0), ys, [&](int v) { span(g.StartAt(v), g.LeftRimAt(v) + 1, v); });
                    else
                        Run(std::min(ys, 0), ye, [&](int v) { span(cx + g.HalfWidth(v), g.EndAt(v), v); });
                }
                if (S < 270 && 270 < E)
                    Run(std::min(ys, ye), -R, [&](int v) { span(cx + g.HalfWidth(v), cx - g.HalfWidth(v) + 1, v); });
                continue;
            }
            auto left = [&](int v, uint32_t c) {
                canvas->SetRGBColor(c);
                pixel(cx - g.HalfWidth(v), v);
            };
            auto right = [&](int v, uint32_t c) {
                canvas->SetRGBColor(c);
                pixel(cx + g.HalfWidth(v), v);
            };
            // The outline follows the same cases as the fill, but sets just the rim pixels. On the
            // upper right the colour changes where the half width reaches the height: with R 100
            // and k 1, row 71 has half width 70 and takes c1, row 70 has 71 and takes c2.
            if (S < 90 && 90 < E)
                Run(R, std::max(ys, ye), [&](int v) {
                    left(v, c1);
                    right(v, g.HalfWidth(v) < v ? c1 : c2);
                });
            if (ys != ye) {
                if (ye < ys && ys > 0)
                    Run(ys, std::max(ye, 0), [&](int v) { right(v, g.HalfWidth(v) < v ? c1 : c2); });
                else
                    Run(ye, std::max(ys, 0), [&](int v) { left(v, c1); });
                if (ys < ye && ys < 0)
                    Run(std::min(ye, 0), ys, [&](int v) { left(v, std::abs(v) < std::abs(g.HalfWidth(v)) ? c1 : c2); });
                else
                    Run(std::min(ys, 0), ye, [&](int v) { right(v, c2); });
            }
            if (S < 270 && 270 < E)
                Run(std::min(ys, ye), -R, [&](int v) {
                    left(v, std::abs(v) < std::abs(g.HalfWidth(v)) ? c1 : c2);
                    right(v, c2);
                });
            // The slice lies clockwise of its start edge and anticlockwise of its end edge, so the
            // same direction takes opposite colours in the two roles. At the top, a start edge is
            // the slice's left side and an end edge its right side.
            canvas->SetRGBColor(Faces(xs, ys) ? c1 : c2);
            canvas->DrawLine(g.cx, g.cy, g.cx + xs, g.cy - ys);
            canvas->SetRGBColor(Faces(xe, ye) ? c2 : c1);
            // The end edge moves one pixel into its own slice, because the next slice draws its
            // start edge along the unmoved line and would cover it. A flat edge moves up or down,
            // a steep one sideways.
            if (std::abs(ye) < std::abs(xe)) {
                const int d = xe <= 0 ? 1 : -1;
                canvas->DrawLine(g.cx, g.cy + d, g.cx + xe, g.cy + d - ye);
            } else {
                const int d = ye <= 0 ? 1 : -1;
                canvas->DrawLine(g.cx + d, g.cy, g.cx + xe + d, g.cy - ye);
            }
        }
    }
}
