#pragma once
// An array of fixed-size elements over a memory pool; new elements read as zeros.
#include <cstdint>

#include "engine/core/error_status.h"

class MemManager;

class GrowableArray {
public:
    GrowableArray(MemManager* pool, uint32_t elementSize, uint32_t initialCount);
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;
    ~GrowableArray();

    // Keeps the first min(old, n) elements and zero-fills the rest; 0 frees the data.
    ERRORSTATUS SetCount(uint32_t count);
    ERRORSTATUS Grow() { return SetCount(count_ + growthStep_); }
    ERRORSTATUS Grow(uint32_t count) { return SetCount(count_ + count); }
    void SetGrowthStep(uint32_t step) { growthStep_ = step; }
    // Copies one element value into elements first..last inclusive.
    void Fill(uint32_t first, uint32_t last, const void* element);

    uint32_t QueryCount() const { return count_; }
    uint32_t QueryElementSize() const { return elementSize_; }
    void* QueryData() const { return data_; }
    void* QueryElement(uint32_t index) const;

private:
    MemManager* pool_;
    uint32_t elementSize_;
    uint32_t count_ = 0;
    uint32_t growthStep_ = 10;
    uint8_t* data_ = nullptr;
};
