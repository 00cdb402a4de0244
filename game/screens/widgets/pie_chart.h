#pragma once
// A pie of up to 50 slices drawn straight onto its canvas as an ellipse (radius and horizontal
// stretch), each slice filled in its colour with its outline in two edge colours: light on the
// parts that face the upper left, dark on those that face the lower right.
#include <cstdint>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class classPieChart : public MWin {
public:
    static constexpr int kMaxSlices = 50;

    classPieChart(MWin* parent, Canvas* canvas, SpriteManager* sprites);

    // 0, or -1 (and the count 0) for a count above the limit.
    int SetSliceCount(int n);
    // -1 for a slice outside the count. Negative values count as 0.
    int SetSliceValue(int slice, int32_t value);
    int SetSliceColour(int slice, uint32_t bgr);
    int SetSliceSideColour(int slice, uint32_t bgr);
    int SetSliceEdgeColour(int slice, uint32_t bgr);
    void SetRadius(int32_t pixels) { radius_ = pixels; }
    void SetAspect(double aspect) { aspect_ = aspect; }

    int QuerySliceCount() const { return count_; }
    int32_t QuerySliceValue(int slice) const { return slice >= 0 && slice < count_ ? values_[slice] : 0; }
    // The whole-degree start and end angle of a slice as the painter computes them; false for a
    // slice that is not drawn (outside the count, or of value 0, or all values 0).
    bool QuerySliceAngles(int slice, int32_t* start, int32_t* end) const;

private:
    static void Paint(MWin* window);
    void Scale(int64_t* working, int64_t* total) const;

    int count_ = 0;
    int32_t values_[kMaxSlices] = {};
    uint32_t fill_[kMaxSlices] = {}, side_[kMaxSlices] = {}, edge_[kMaxSlices] = {};
    int32_t radius_ = 100;
    double aspect_ = 1.0;
    Font font_;
};
