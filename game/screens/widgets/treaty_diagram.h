#pragma once
// The lines between the six major empires of the foreign treaties screen: for every pair of shown
// empires and every shown treaty kind that the pair has signed, a line in the kind's colour
// between the two end points stored for the pair. Drawn through its own sub-canvas over the
// parent's area, so no line leaves it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/windows/mwin.h"

class classTreatyDiagram : public MWin {
public:
    static constexpr int kEmpires = 6, kKinds = 4;
    enum Spread : int { kSpreadNone = 0, kSpreadRight = 1, kSpreadLeft = 2, kSpreadUp = 3, kSpreadDown = 4 };
    struct Line {
        int16_t x1, y1, x2, y2;
        uint32_t colour;
    };

    classTreatyDiagram(MWin* parent, Canvas* canvas, SpriteManager* sprites);
    ~classTreatyDiagram() override;

    // The end point of kind k's line of empire i towards empire j, in the diagram's coordinates.
    // With a spread and kind 0, kinds 1..3 get points 2, 4 and 6 pixels aside in its direction.
    void SetLinePoints(int i, int j, int k, int16_t x, int16_t y, int spread);
    void SetTreaty(int i, int j, int k, int signed_);
    void SetKindShown(int k, int shown);
    void SetEmpireShown(int i, int shown);
    // The lines DrawLines puts down (a stored point with a 0 coordinate leaves its line out).
    std::vector<Line> ComputeLines() const;
    void DrawLines();
    void Show() override;

private:
    static void Paint(MWin* window);
    static bool Valid(int i, int j, int k) {
        return i >= 0 && i < kEmpires && j >= 0 && j < kEmpires && k >= 0 && k < kKinds;
    }

    struct Point {
        int16_t x = 0, y = 0;
    };
    Point points_[kEmpires][kEmpires][kKinds] = {};
    uint8_t treaties_[kEmpires][kEmpires][kKinds] = {};
    uint8_t kinds_[kKinds] = {1, 1, 1, 1};
    uint8_t empires_[kEmpires] = {1, 0, 0, 0, 0, 0};
    std::unique_ptr<Canvas> canvas_;
};
