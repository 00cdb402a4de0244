#pragma once
// The counters of the last sprite compression, which the compressors fill and the metrics report
// prints.
#include <cstdint>

struct SpriteMetrics {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t depth = 0;
    uint16_t format = 0;
    uint32_t size = 0;
    uint16_t blankSubRows = 0;
    uint16_t differentSubRows = 0;
    uint16_t highlightSubRows = 0;
    uint16_t depthTagSubRows = 0;
    uint16_t alphaSubRows = 0;
    uint32_t differentPixels = 0;
    uint32_t depthTagPixels = 0;
    uint32_t alphaPixels = 0;
    uint32_t bufferAdditions = 0;
    uint32_t bufferPixelMatches = 0;
    uint16_t bufferRunMatches = 0;
};
