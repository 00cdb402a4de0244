/*
 * Sorts points around a light into 15 rings by comparing squared distances with a table that
 * InitLightTable builds for each radius class. LevelAt reads the table for one point and
 * RaiseLightLevels for a grid of cells, so both agree on where a ring ends. Until the table is
 * built it holds zeros, and no point counts as lit.
 */
#include "engine/render/light.h"

#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"

namespace {

uint32_t g_thresholds[Light::kClasses][17];
uint32_t g_extent[Light::kClasses];

// Doubling dy before squaring gives the factor 4: 2 pixels down count as 16, the same as 4 across.
uint64_t Distance2(int64_t dx, int64_t dy) {
    return uint64_t(dx * dx + 4 * dy * dy);
}

} // namespace

MemManager& LightsPool() {
    static MemManager pool("Lights");
    return pool;
}

// Sums ring widths from the innermost outward. Class 0 has radius 2: ring 15 is 3 wide (2 * 15 /
// 15 + 1) and ring 14 adds 2, giving thresholds 9 and 25. The + 1 keeps each ring at least a pixel
// wide.
void InitLightTable() {
    for (uint32_t r = 0; r < Light::kClasses; ++r) {
        const uint32_t radius = 2 * (r + 1);
        uint32_t s = 0;
        for (uint32_t k = 15; k >= 1; --k) {
            s += radius * k / 15 + 1;
            g_thresholds[r][k] = s * s;
        }
        g_extent[r] = s;
        // Must follow the loop, which has just written ring 1. With ring 1 unbounded, the extent
        // alone ends a light's reach on a canvas.
        g_thresholds[r][0] = g_thresholds[r][1] = 0xFFFFFFFF;
        g_thresholds[r][16] = 0;
    }
}

uint32_t QueryLightThreshold(uint16_t radiusClass, uint32_t ring) {
    return radiusClass < Light::kClasses && ring <= 16 ? g_thresholds[radiusClass][ring] : 0;
}

uint32_t QueryLightExtent(uint16_t radiusClass) {
    return radiusClass < Light::kClasses ? g_extent[radiusClass] : 0;
}

int32_t Light::LevelAt(int32_t px, int32_t py) const {
    const uint64_t d2 = Distance2(int64_t(px) - x, int64_t(py) - y);
    const uint32_t* thresholds = g_thresholds[QueryClass()];
    // The first hit is the brightest. In class 0, 10 pixels across is 100: not under 81 (ring 12)
    // but under 121 (ring 11), hence level 10.
    for (int32_t n = 14; n >= 0; --n)
        if (d2 < thresholds[n + 1])
            return n;
    return 0;
}

int32_t LightLevelAt(const Light* first, int32_t x, int32_t y, int32_t ambient) {
    int32_t level = ambient < 0 ? 0 : ambient;
    if (ambient != 14) {
        for (const Light* light = first; light; light = light->QueryNext()) {
            const int32_t lit = light->LevelAt(x, y);
            if (lit > level)
                level = lit;
        }
    }
    return level > 14 ? 14 : level;
}

void RaiseLightLevels(const Light* first, int32_t left, int32_t top, Canvas* canvas) {
    if (!canvas || canvas->QueryDepth() != 16 || !canvas->QueryRowAddress(0))
        return;
    const int64_t width = int64_t(canvas->QueryWidth()) * Light::kCellWidth;
    const int64_t height = int64_t(canvas->QueryHeight()) * Light::kCellHeight;
    for (const Light* light = first; light; light = light->QueryNext()) {
        const uint32_t* thresholds = g_thresholds[light->QueryClass()];
        const int64_t extent = g_extent[light->QueryClass()];
        const int64_t cx = int64_t(light->x) - left, cy = int64_t(light->y) - top;
        // Rows every 4 pixels from the top of the reach, columns every 8 from its left edge up
        // to the light and from the light on, each sample standing for its cell.
        for (int64_t py = cy - extent / 2; py <= cy + extent / 2; py += Light::kCellHeight) {
            // Tested before the division, which rounds toward zero and would put row -3 into cell
            // row 0.
            if (py < 0 || py >= height)
                continue;
            uint16_t* row = reinterpret_cast<uint16_t*>(canvas->QueryRowAddress(int(py / Light::kCellHeight)));
            for (int side = 0; side < 2; ++side) {
                const int64_t from = side == 0 ? cx - extent : cx;
                const int64_t to = side == 0 ? cx - 1 : cx + extent;
                for (int64_t px = from; px <= to; px += Light::kCellWidth) {
                    if (px < 0 || px >= width)
                        continue;
                    const uint64_t d2 = Distance2(px - cx, py - cy);
                    uint16_t ring = 0;
                    // Thresholds shrink as k grows, so the count equals the highest ring holding
                    // the sample.
                    for (uint32_t k = 1; k <= 15; ++k)
                        if (thresholds[k] > d2)
                            ++ring;
                    uint16_t& cell = row[px / Light::kCellWidth];
                    if (cell < ring)
                        cell = ring;
                }
            }
        }
    }
}

void FillLightCanvas(uint32_t value, Canvas* canvas) {
    if (canvas)
        canvas->FillValue(value);
}
