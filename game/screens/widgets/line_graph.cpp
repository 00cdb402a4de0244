/*
 * Stores series of values in fixed arrays and draws each one as a continuous curve, one plot
 * column at a time. Callers set the series and point counts first, because values and colours
 * outside them are refused. Painting goes from Paint to DrawSeries, which asks QueryColumnHeight
 * for a smoothed height per column; that in turn blends the scaled heights PointHeight gives for
 * neighbouring points. All series share one maximum, so their curves can be compared.
 */
#include "game/screens/widgets/line_graph.h"

#include <cstdio>

#include "engine/graphics/canvas.h"

namespace {

uint32_t GraphMessages(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

} // namespace

classLineGraph::classLineGraph(MWin* parent, Canvas* canvas, SpriteManager* sprites) : MWin(parent), font_(sprites) {
    SetCanvas(canvas);
    SetSpriteManager(sprites);
    SetID(5);
    SetMessageCallback(GraphMessages);
    SetPaintCallback(Paint);
    if (parent)
        parent->SetAlwaysRedraw(0);
    SetAlwaysRedraw(0);
    Clear();
}

void classLineGraph::Clear() {
    // One rather than zero keeps the scale divisible before a value is set. Series count, colours,
    // hidden flags and caption survive a clear.
    maximum_ = 1;
    pointCount_ = 0;
    for (auto& series : values_)
        for (uint32_t& v : series)
            v = 0;
}

int classLineGraph::SetPointCount(int n) {
    if (n < 0 || n > kMaxPoints) {
        // A refused count leaves no points, and Paint then draws no series.
        pointCount_ = 0;
        return -1;
    }
    pointCount_ = n;
    return 0;
}

int classLineGraph::SetSeriesCount(int n) {
    if (n < 0 || n > kMaxSeries) {
        seriesCount_ = 0;
        return -1;
    }
    seriesCount_ = n;
    return 0;
}

int classLineGraph::SetValue(int series, int point, uint32_t value) {
    if (series < 0 || series >= seriesCount_ || point < 0 || point >= pointCount_)
        return -1;
    values_[series][point] = value;
    // The maximum only rises: replacing the largest value with a smaller one keeps the old scale
    // until Clear.
    if (value > maximum_)
        maximum_ = value;
    return 0;
}

int classLineGraph::SetSeriesColour(int series, uint32_t bgr) {
    if (series < 0 || series >= seriesCount_)
        return -1;
    colour_[series] = bgr;
    return 0;
}

int classLineGraph::SetSeriesSecondColour(int series, uint32_t bgr) {
    if (series < 0 || series >= seriesCount_)
        return -1;
    secondColour_[series] = bgr;
    return 0;
}

void classLineGraph::SetSeriesHidden(int series, int hidden) {
    if (series >= 0 && series < kMaxSeries)
        hidden_[series] = hidden ? 1 : 0;
}

void classLineGraph::SetCaption(const char* text) {
    std::snprintf(caption_, sizeof caption_, "%s", text ? text : "");
}

// 64-bit: a height of a few hundred pixels times a value near 2^32 does not fit in 32 bits.
int64_t classLineGraph::PointHeight(int series, int point) const {
    // Ten pixels of the height are kept out of the plot. At height 110, a value of 50 under a
    // maximum of 200 gives 100 * 50 / 200 = 25.
    const int64_t plot = QueryHeight() - 10;
    return maximum_ ? plot * values_[series][point] / maximum_ : 0;
}

int32_t classLineGraph::QueryColumnHeight(int series, int i) const {
    // Point p sits at column p * W / N. Requiring fewer points than columns gives each point a
    // column of its own.
    const int64_t W = QueryWidth() - 10, N = pointCount_;
    if (series < 0 || series >= seriesCount_ || N <= 0 || N >= W || i < 0 || i >= W)
        return -1;
    int64_t b = i * N / W;
    if (b > N - 1)
        b = N - 1;
    // Weights fall with distance in columns: 100 on the point itself, 20 at five columns, and 0
    // beyond 100 because the division truncates.
    auto weight = [](int64_t d) { return d == 0 ? int64_t{100} : 100 / (d < 0 ? -d : d); };
    int64_t sum = 0, weights = 0;
    // The point at or before the column is blended with its neighbours on both sides, where they
    // exist. With W 100, N 10 and column 25, b is 2 and points 1, 2 and 3 lie 15, 5 and 5 columns
    // away, weighing 6, 20 and 20. Heights of 10, 20 and 30 then give 1060 / 46 = 23.
    if (b > 0) {
        const int64_t w = weight(i - (b - 1) * W / N);
        sum += w * PointHeight(series, static_cast<int>(b - 1));
        weights += w;
    }
    const int64_t w = weight(i - b * W / N);
    sum += w * PointHeight(series, static_cast<int>(b));
    weights += w;
    if (b + 1 < N) {
        const int64_t wn = weight((b + 1) * W / N - i);
        sum += wn * PointHeight(series, static_cast<int>(b + 1));
        weights += wn;
    }
    // When the points are far apart all the weights can be 0, hence the test before dividing.
    return static_cast<int32_t>(weights ? sum / weights : 0);
}

void classLineGraph::DrawSeries(int s) {
    Canvas* canvas = QueryCanvas();
    const int W = QueryWidth() - 10;
    // With this many points QueryColumnHeight returns -1 for every column, so there is no curve to
    // draw.
    if (!canvas || pointCount_ >= W)
        return;
    int16_t x0 = 0, y0 = 0;
    QueryScreenPosition(QueryX(), QueryY(), &x0, &y0);
    const int height = QueryHeight();
    canvas->SetRGBColor(colour_[s]);
    int previous = 0;
    for (int i = 0; i < W; ++i) {
        const int y = QueryColumnHeight(s, i);
        // Three rows make the line's thickness; the middle one, at offset 9, is the row the
        // joining code below aims at.
        for (int r = 8; r <= 10; ++r)
            canvas->PutPixel(x0 + 10 + i, y0 + height - y - r);
        if (i > 0 && y != previous) {
            const int step = previous > y ? 1 : -1;
            // Fills the vertical gap to the previous column so that steep parts stay joined. Going
            // from 8 to 5 it visits 5, 6 and 7, stopping before the height already drawn.
            for (int v = y; v != previous; v += step) {
                const int R = y0 + height - v - 9;
                canvas->PutPixel(x0 + 11 + i, R);
                canvas->PutPixel(x0 + 10 + i, R);
                canvas->PutPixel(x0 + 10 + i, R + 1);
                canvas->PutPixel(x0 + 9 + i, R);
            }
        }
        previous = y;
    }
}

void classLineGraph::Paint(MWin* window) {
    auto* graph = static_cast<classLineGraph*>(window);
    if (graph->pointCount_ != 0)
        for (int s = 0; s < graph->seriesCount_; ++s)
            if (!graph->hidden_[s])
                graph->DrawSeries(s);
    Canvas* canvas = graph->QueryCanvas();
    if (graph->caption_[0] && canvas) {
        int16_t x0 = 0, y0 = 0;
        graph->QueryScreenPosition(graph->QueryX(), graph->QueryY(), &x0, &y0);
        graph->font_.ActivateFont(&graph->captionFont_, 1);
        graph->font_.AssociateCanvas(canvas);
        // DrawSeries leaves its own colour on the canvas, so white is set again here, and the
        // caption lies over the curves.
        canvas->SetRGBColor(0xFFFFFF);
        graph->font_.PutString(x0 + 10, y0 + 10, graph->caption_, 1);
    }
}
