#pragma once
// A line graph of up to 20 series of up to 200 points, drawn straight onto its canvas: each shown
// series as a smoothed curve three pixels thick, all on the common scale of the largest value set
// since the last clear, with an optional white caption in the top-left corner.
#include <cstdint>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class classLineGraph : public MWin {
public:
    static constexpr int kMaxSeries = 20, kMaxPoints = 200;
    static constexpr size_t kCaptionSize = 50;

    classLineGraph(MWin* parent, Canvas* canvas, SpriteManager* sprites);

    void Clear();
    // 0, or -1 (and the count 0) for a count above the limit.
    int SetPointCount(int n);
    int SetSeriesCount(int n);
    // -1 for a series or point outside the counts.
    int SetValue(int series, int point, uint32_t value);
    int SetSeriesColour(int series, uint32_t bgr);
    int SetSeriesSecondColour(int series, uint32_t bgr);
    // Series from kMaxSeries up are ignored.
    void SetSeriesHidden(int series, int hidden);
    void SetLabelFont(const _FontDef& font) { captionFont_ = font; }
    // At most kCaptionSize - 1 characters are kept.
    void SetCaption(const char* text);
    static int QueryMaxPoints() { return kMaxPoints; }

    uint32_t QueryMaximum() const { return maximum_; }
    int QuerySeriesCount() const { return seriesCount_; }
    int QueryPointCount() const { return pointCount_; }
    // The smoothed height of a series at a plot column (what the painter draws), or -1 outside.
    int32_t QueryColumnHeight(int series, int column) const;

private:
    static void Paint(MWin* window);
    void DrawSeries(int series);
    int64_t PointHeight(int series, int point) const;

    int seriesCount_ = 0;
    uint32_t colour_[kMaxSeries] = {};
    uint32_t secondColour_[kMaxSeries] = {};
    uint8_t hidden_[kMaxSeries] = {};
    int pointCount_ = 0;
    uint32_t values_[kMaxSeries][kMaxPoints] = {};
    char caption_[kCaptionSize] = {};
    Font font_;
    _FontDef captionFont_;
    uint32_t maximum_ = 1;
};
