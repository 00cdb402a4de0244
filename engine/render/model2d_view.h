#pragma once
// A small view record of the model module: a point that eases toward a target, with a few
// settings kept beside it, and its block form.
#include <cstdint>

#include "engine/core/error_status.h"

class Model2DView {
public:
    static constexpr uint32_t kBlockSize = 48;

    // Snap: jump to the target; else move each coordinate a tenth of the way (at least 4), never
    // past the target.
    void Approach(int snap);
    void SetTarget(int32_t x, int32_t y, int32_t z) {
        target[0] = x;
        target[1] = y;
        target[2] = z;
    }
    // A block of kBlockSize bytes: a zero word, the settings and the current point.
    void ToBlock(uint8_t out[kBlockSize]) const;
    ERRORSTATUS FromBlock(const uint8_t* data, uint32_t size);

    int32_t enabled = 1;
    double scale[2] = {1.0, 2.0};
    int32_t steps[2] = {1, 1};
    float angle = 45.0f;
    int32_t current[3] = {};
    int32_t target[3] = {};
};
