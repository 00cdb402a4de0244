#pragma once
// Point lights for shading sprites on a map whose rows count double when distances are measured.
// Around a light lie 15 rings, the inner ring brightest; its radius class (0-31) sets their
// size. Levels are 0-14 at a point (LevelAt) and 1-15 in a light canvas of 16-bit cells, each
// covering 8 x 4 map pixels (0 for unlit cells). Lights are made, listed and deleted by their
// owner; InitLightTable must run before any is asked for a level.
#include <cstdint>

#include "engine/core/list_node.h"

class Canvas;
class MemManager;

class Light : public ListNode {
public:
    static constexpr uint16_t kClasses = 32;
    static constexpr int32_t kCellWidth = 8, kCellHeight = 4;

    // 0-14 at the map point.
    int32_t LevelAt(int32_t px, int32_t py) const;
    Light* QueryNext() const { return static_cast<Light*>(next_); }
    // Classes above 31 are taken as 31.
    uint16_t QueryClass() const { return radiusClass < kClasses ? radiusClass : kClasses - 1; }

    int32_t x = 0;
    int32_t y = 0;
    uint16_t radiusClass = 0;
};

// The module's pool, "Lights".
MemManager& LightsPool();
void InitLightTable();
// The squared distance under which ring k (1-15; 15 innermost) of a class begins, and the
// reach of the class in map pixels.
uint32_t QueryLightThreshold(uint16_t radiusClass, uint32_t ring);
uint32_t QueryLightExtent(uint16_t radiusClass);

// The brightest of the ambient level and every light of the list at the point, at most 14.
int32_t LightLevelAt(const Light* first, int32_t x, int32_t y, int32_t ambient);
// Raises the cells of a light canvas whose first cell lies at map pixel (left, top); cells are
// never lowered.
void RaiseLightLevels(const Light* first, int32_t left, int32_t top, Canvas* canvas);
void FillLightCanvas(uint32_t value, Canvas* canvas);
